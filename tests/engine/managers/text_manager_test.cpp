/*
 * Tests the text manager's read-mode flags, its backlog of records with a cursor counted from the
 * newest, its list of read ids, and the three byte layouts it saves and loads. MakeRecord builds a
 * record whose first token text names it, and TextOf and StringsOf read that back. AddRecords adds
 * "r1" to "rN", so cursor 1 then reads rN and cursor N reads r1. The TextManagerFiles fixture
 * gives each test a temporary folder and one BaseIOStream shared by every save and load, and the
 * tests check that each load or save leaves that stream closed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/BaseIOStream.h"
#include "managers/TextManager.h"
#include "support/VirtualSlot.h"

namespace {

using nsTovrelLib::BaseIOStream;
using nsTovrelLib::nsTextManager::ITextManager;
using nsTovrelLib::nsTextManager::Record;
using nsTovrelLib::nsTextManager::TextManager;
namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

#if defined(TOVREL_VIRTUAL_SLOTS)
using tovrel_test::ExpectInOrder;
using tovrel_test::VirtualSlot;

// Built only with TOVREL_VIRTUAL_SLOTS: each operation of the interface is looked up by its slot,
// and the list gives the order those slots must follow from slot 0.
TEST(TextManager, PlugInsFindEveryOperationAtItsSlot) {
    const std::vector<long> Slots = {
        VirtualSlot(&ITextManager::GetSkipMode),      VirtualSlot(&ITextManager::SetSkipMode),
        VirtualSlot(&ITextManager::GetForceSkip),     VirtualSlot(&ITextManager::SetForceSkip),
        VirtualSlot(&ITextManager::GetAutoMode),      VirtualSlot(&ITextManager::SetAutoMode),
        VirtualSlot(&ITextManager::GetAutoSpeed),     VirtualSlot(&ITextManager::SetAutoSpeed),
        VirtualSlot(&ITextManager::GetMaxRecord),     VirtualSlot(&ITextManager::SetMaxRecord),
        VirtualSlot(&ITextManager::AddKidoku),        VirtualSlot(&ITextManager::IsKidoku),
        VirtualSlot(&ITextManager::MoveRecordCursor), VirtualSlot(&ITextManager::GetRecordCursor),
        VirtualSlot(&ITextManager::SetRecordCursor),  VirtualSlot(&ITextManager::ClearRecord),
        VirtualSlot(&ITextManager::IsEmptyRecord),    VirtualSlot(&ITextManager::GetRecordData),
        VirtualSlot(&ITextManager::AddRecord),
    };
    ExpectInOrder(Slots, 0);
    // The size check pins the list at 19 entries, so dropping an entry fails here as well as in
    // the order check.
    EXPECT_EQ(Slots.size(), 19u);
}
#endif

// A record told apart from the others by its texts.
Record MakeRecord(const std::string& Text, const std::string& Name = "", std::vector<std::string> Strings = {}) {
    Record R;
    nsTovrelLib::TextToken Token;
    Token.Text = Text.c_str();
    // Each character counts 12 wide at size 24, so "r12" is 36 wide; the tests here compare texts,
    // not sizes.
    Token.Size = 24;
    Token.Width = 12 * static_cast<uint32_t>(Text.size());
    Token.Height = 24;
    nsTovrelLib::TextTokenLine Line;
    Line.push_back(Token, UINT_MAX);
    R.Text.push_back(Line, UINT_MAX, UINT_MAX);
    if (!Name.empty()) {
        // The name line reuses Line and Token: clearing Line leaves only the name token, while the
        // token keeps the size and the width taken from the message text.
        Line.clear();
        Token.Text = Name.c_str();
        Line.push_back(Token, UINT_MAX);
        R.Name.push_back(Line, UINT_MAX, UINT_MAX);
    }
    // Strings are appended in the given order, empty ones included, which the save-slot round trip
    // relies on with {"a", "", "c"}.
    for (const std::string& S : Strings) R.Strings.push_back(S.c_str());
    return R;
}

// A record with no text line reads as ""; otherwise only the first token of the first line is
// taken, which is all MakeRecord puts there.
std::string TextOf(const Record& R) { return R.Text.empty() ? "" : R.Text.at(0).at(0).Text.c_str(); }

std::vector<std::string> StringsOf(const Record& R) {
    std::vector<std::string> Result;
    for (unsigned i = 0; i < R.Strings.size(); ++i) Result.push_back(R.Strings.at(i).c_str());
    return Result;
}

void AddRecords(TextManager& Texts, int Count) {
    // Numbering restarts at 1 on each call, so two calls give r1, r2, r1, r2 rather than
    // continuing.
    for (int i = 1; i <= Count; ++i) Texts.AddRecord(MakeRecord("r" + std::to_string(i)));
}

TEST(TextManager, StartsWithModesOffAnEmptyBacklogAndTheDefaultSettings) {
    TextManager Texts;
    EXPECT_FALSE(Texts.GetSkipMode());
    EXPECT_FALSE(Texts.GetForceSkip());
    EXPECT_FALSE(Texts.GetAutoMode());
    EXPECT_EQ(Texts.GetAutoSpeed(), 1500);
    EXPECT_EQ(Texts.GetMaxRecord(), 256);
    EXPECT_TRUE(Texts.IsEmptyRecord());
    EXPECT_EQ(Texts.GetRecordCursor(), 0u);
}

// The cursor runs from 1, the newest record, to the record count, the oldest, and both Set and
// Move clamp into that range. With five records, setting 9 or UINT_MAX gives 5, setting 0 gives 1,
// and moves of INT_MIN or INT_MAX stop at 1 and 5 without wrapping.
TEST(TextManager, TheCursorStopsAtEitherEndOfTheBacklog) {
    struct Case {
        const char* What;
        unsigned Start;
        bool Move;  // else Set
        // Held as int64_t so one column carries both UINT_MAX for Set and INT_MIN for Move; each
        // branch casts it back to its own type.
        int64_t Value;
        unsigned Want;
    };
    const Case Cases[] = {
        {"set 0", 3, false, 0, 1},
        {"set past the oldest", 3, false, 9, 5},
        {"set the largest", 3, false, UINT_MAX, 5},
        {"one older at the oldest", 5, true, +1, 5},
        {"one newer at the newest", 1, true, -1, 1},
        {"one older", 2, true, +1, 3},
        {"one newer", 2, true, -1, 1},
        {"far newer", 2, true, -5, 1},
        {"newest of all", 4, true, INT_MIN, 1},
        {"oldest of all", 1, true, INT_MAX, 5},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        TextManager Texts;
        AddRecords(Texts, 5);
        Texts.SetRecordCursor(C.Start);
        ASSERT_EQ(Texts.GetRecordCursor(), C.Start);
        if (C.Move) Texts.MoveRecordCursor(static_cast<int>(C.Value));
        else Texts.SetRecordCursor(static_cast<unsigned>(C.Value));
        EXPECT_EQ(Texts.GetRecordCursor(), C.Want);
        // The cursor counts from the newest record, r5.
        EXPECT_EQ(TextOf(Texts.GetRecordData()), "r" + std::to_string(6 - C.Want));
    }

    // With no records the cursor stays 0 whatever is set or moved, rather than being clamped up to
    // 1.
    TextManager Empty;
    for (unsigned Cursor : {0u, 1u, 7u}) {
        Empty.SetRecordCursor(Cursor);
        EXPECT_EQ(Empty.GetRecordCursor(), 0u) << "set " << Cursor;
    }
    Empty.MoveRecordCursor(+1);
    EXPECT_EQ(Empty.GetRecordCursor(), 0u);
}

TEST(TextManager, TheBacklogKeepsTheNewestRecordsUpToItsCapacity) {
    TextManager Texts;
    // One past the default capacity of 256: r1 is dropped, so the oldest kept, at cursor 256, is
    // r2.
    AddRecords(Texts, 257);
    Texts.SetRecordCursor(1);
    EXPECT_EQ(TextOf(Texts.GetRecordData()), "r257");
    Texts.SetRecordCursor(1000);
    EXPECT_EQ(Texts.GetRecordCursor(), 256u);
    EXPECT_EQ(TextOf(Texts.GetRecordData()), "r2");

    // A lower capacity waits for the next record.
    Texts.SetMaxRecord(3);
    // Lowering the capacity does not trim at once: all 256 records are still there.
    Texts.SetRecordCursor(1000);
    EXPECT_EQ(Texts.GetRecordCursor(), 256u);
    // The add trims to the new capacity after taking r258, leaving r256, r257 and r258, so the
    // clamp stops at 3 and the oldest is r256.
    Texts.AddRecord(MakeRecord("r258"));
    Texts.SetRecordCursor(1000);
    EXPECT_EQ(Texts.GetRecordCursor(), 3u);
    EXPECT_EQ(TextOf(Texts.GetRecordData()), "r256");

    TextManager None;
    // A capacity of 0 keeps nothing, so every add is dropped at once.
    None.SetMaxRecord(0);
    AddRecords(None, 2);
    EXPECT_TRUE(None.IsEmptyRecord());

    TextManager Unbounded;
    // A negative capacity sets no limit: all 300 records stay.
    Unbounded.SetMaxRecord(-1);
    AddRecords(Unbounded, 300);
    Unbounded.SetRecordCursor(1000);
    EXPECT_EQ(Unbounded.GetRecordCursor(), 300u);
}

// A full backlog makes room with its oldest record: the new one must come
// in whole, with nothing left of the old, even when it is read from the
// backlog itself.
TEST(TextManager, AFullBacklogTakesEachNewRecordWholeAndInOrder) {
    TextManager Texts;
    Texts.SetMaxRecord(3);
    Texts.AddRecord(MakeRecord("old", "speaker", {"voice.ogg", "extra"}));
    AddRecords(Texts, 2);
    // Trace: old, r1 and r2 fill the three places; plain then drops old, leaving r1, r2, plain,
    // oldest first.
    Texts.AddRecord(MakeRecord("plain"));
    Texts.SetRecordCursor(1);
    EXPECT_EQ(TextOf(Texts.GetRecordData()), "plain");
    // Nothing of the dropped record's name or strings carries over into the record that took its
    // place.
    EXPECT_TRUE(Texts.GetRecordData().Name.empty());
    EXPECT_TRUE(StringsOf(Texts.GetRecordData()).empty());

    // named drops r1, leaving r2, plain, named; each case then adds back the record at its cursor,
    // counted on the backlog the previous case left.
    Texts.AddRecord(MakeRecord("named", "Mina", {"a"}));
    const struct {
        unsigned int Cursor;                // the record added again, counted from the newest
        std::vector<std::string> Expected;  // oldest first afterwards
    } Cases[] = {
        {3, {"plain", "named", "r2"}},  // the oldest, which makes the room
        {2, {"named", "r2", "named"}},
        {1, {"r2", "named", "named"}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Cursor);
        Texts.SetRecordCursor(Case.Cursor);
        // The argument is read from the backlog itself; at cursor 3 it is the oldest record, the
        // very one this add drops to make room.
        Texts.AddRecord(Texts.GetRecordData());
        std::vector<std::string> Order;
        // Reads cursors 3, 2 and 1, so Order lists the backlog oldest first; the unsigned loop
        // ends when Cursor reaches 0.
        for (unsigned int Cursor = 3; Cursor >= 1; --Cursor) {
            Texts.SetRecordCursor(Cursor);
            Order.push_back(TextOf(Texts.GetRecordData()));
        }
        EXPECT_EQ(Order, Case.Expected);
    }
    // The newest is the second copy of named, which still carries its string and its speaker name.
    Texts.SetRecordCursor(1);
    EXPECT_EQ(StringsOf(Texts.GetRecordData()), std::vector<std::string>{"a"});
    EXPECT_EQ(Texts.GetRecordData().Name.at(0).at(0).Text.c_str(), std::string("Mina"));
}

TEST(TextManager, AStaleCursorStillReadsWithinTheBacklog) {
    // Before any placement the cursor is 0; the newest record is read.
    TextManager Texts;
    AddRecords(Texts, 2);
    // Adds do not move a cursor that was never placed; cursor 0 reads the newest, as cursor 1
    // would.
    EXPECT_EQ(Texts.GetRecordCursor(), 0u);
    EXPECT_EQ(TextOf(Texts.GetRecordData()), "r2");

    // Beyond a backlog that was trimmed under it: the oldest is read, and
    // the cursor itself is left for the scene to place.
    AddRecords(Texts, 3);
    // The second AddRecords restarts at r1, so the backlog is r1, r2, r1, r2, r3, and cursor 5 is
    // its oldest, the first r1.
    Texts.SetRecordCursor(5);
    Texts.SetMaxRecord(2);
    // Capacity 2 trims the backlog to r3 and last; the cursor stays at 5, past the end, and
    // reading there falls back to the oldest, r3.
    Texts.AddRecord(MakeRecord("last"));
    EXPECT_EQ(Texts.GetRecordCursor(), 5u);
    EXPECT_EQ(TextOf(Texts.GetRecordData()), "r3");
}

TEST(TextManager, ReadingAnEmptyBacklogIsFatal) {
    TextManager Texts;
    // The process must end with EXIT_FAILURE and output naming the method; the parentheses are
    // escaped because the third argument is a regular expression.
    EXPECT_EXIT(Texts.GetRecordData(), testing::ExitedWithCode(EXIT_FAILURE), "TextManager::GetRecordData\\(\\)");
    AddRecords(Texts, 1);
    // ClearRecord leaves the backlog in the same fatal-to-read state as a new manager.
    Texts.ClearRecord();
    EXPECT_EXIT(Texts.GetRecordData(), testing::ExitedWithCode(EXIT_FAILURE), "TextManager::GetRecordData\\(\\)");
}

TEST(TextManager, InitTurnsTheModesOffAndEmptiesOnlyTheBacklog) {
    TextManager Texts;
    // Every setting is moved off its default first, so the checks can tell what Init resets from
    // what it keeps.
    Texts.SetSkipMode(true);
    Texts.SetAutoMode(true);
    Texts.SetForceSkip(true);
    Texts.SetAutoSpeed(700);
    Texts.SetMaxRecord(10);
    Texts.AddKidoku(42);
    AddRecords(Texts, 4);
    Texts.SetRecordCursor(3);

    Texts.Init();
    EXPECT_FALSE(Texts.GetSkipMode());
    EXPECT_FALSE(Texts.GetAutoMode());
    EXPECT_TRUE(Texts.IsEmptyRecord());
    // The cursor was placed before the backlog was emptied.
    EXPECT_EQ(Texts.GetRecordCursor(), 1u);
    EXPECT_TRUE(Texts.GetForceSkip());
    EXPECT_EQ(Texts.GetAutoSpeed(), 700);
    EXPECT_EQ(Texts.GetMaxRecord(), 10);
    EXPECT_TRUE(Texts.IsKidoku(42));
}

// Files in a folder of their own, removed afterwards.
class TextManagerFiles : public testing::Test {
protected:
    // The folder name joins the test name and the process id, so tests and concurrent runs do not
    // share files; remove_all first clears anything left by an earlier run that ended before
    // TearDown.
    void SetUp() override {
        const auto* Info = testing::UnitTest::GetInstance()->current_test_info();
        m_Folder =
            fs::temp_directory_path() / (std::string("tovrel_text_") + Info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    std::string PathOf(const std::string& Name) const { return (m_Folder / Name).string(); }

    void WriteFile(const std::string& Name, const Bytes& Content) const {
        // An ofstream opened without app truncates, so rewriting the same name inside a loop
        // replaces the old content entirely.
        std::ofstream Out(PathOf(Name), std::ios::binary);
        Out.write(reinterpret_cast<const char*>(Content.data()), static_cast<std::streamsize>(Content.size()));
    }

    Bytes ReadFile(const std::string& Name) const {
        std::ifstream In(PathOf(Name), std::ios::binary);
        // Reads every byte of the file; a missing file yields an empty vector.
        return Bytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    // A kidoku.dat of the given count field and ids.
    static Bytes KidokuFile(int32_t Count, const std::vector<uint32_t>& Ids) {
        // Four magic bytes, then a 4-byte count, then one 4-byte id per entry.
        Bytes File = {'.', 'k', 's', 'v'};
        // Low byte first: 300 is written as 2C 01 00 00.
        auto Put = [&File](uint32_t Value) {
            for (int i = 0; i < 4; ++i) File.push_back(static_cast<unsigned char>(Value >> (8 * i)));
        };
        // The count goes through uint32_t, so -4 lands as its two's-complement bytes FC FF FF FF.
        Put(static_cast<uint32_t>(Count));
        for (uint32_t Id : Ids) Put(Id);
        return File;
    }

    fs::path m_Folder;
    BaseIOStream m_Stream;
};

TEST_F(TextManagerFiles, TheReadTextListRoundTripsInItsOrderWithTheFilesDuplicates) {
    TextManager Texts;
    // Saving an empty list still writes the magic and a count of 0.
    EXPECT_TRUE(Texts.SaveKidokuData(PathOf("empty.dat"), &m_Stream));
    EXPECT_EQ(ReadFile("empty.dat"), KidokuFile(0, {}));

    // Adding keeps the first of each id in its place: 7, 3, 7, -1, 3, 0 saves as 7, 3, -1, 0 with
    // a count of 4, and -1 is written as all ones.
    for (int Id : {7, 3, 7, -1, 3, 0}) Texts.AddKidoku(Id);
    EXPECT_TRUE(Texts.SaveKidokuData(PathOf("kidoku.dat"), &m_Stream));
    EXPECT_EQ(ReadFile("kidoku.dat"), KidokuFile(4, {7, 3, 0xFFFFFFFF, 0}));

    WriteFile("dups.dat", KidokuFile(3, {5, 5, 9}));
    TextManager Loaded;
    // The id added before loading is gone afterwards, so a load replaces the list instead of
    // merging into it.
    Loaded.AddKidoku(100);
    ASSERT_TRUE(Loaded.LoadKidokuData(PathOf("dups.dat"), &m_Stream));
    EXPECT_FALSE(Loaded.IsKidoku(100));
    EXPECT_TRUE(Loaded.IsKidoku(5));
    EXPECT_TRUE(Loaded.IsKidoku(9));
    ASSERT_TRUE(Loaded.SaveKidokuData(PathOf("again.dat"), &m_Stream));
    // Duplicates read from a file are kept in file order and written back with the same count of
    // 3.
    EXPECT_EQ(ReadFile("again.dat"), KidokuFile(3, {5, 5, 9}));

    // A count of zero or below is an empty list.
    WriteFile("negative.dat", KidokuFile(-4, {}));
    // A count of -4 loads as success with an empty list, so 5 from the previous load is gone.
    ASSERT_TRUE(Loaded.LoadKidokuData(PathOf("negative.dat"), &m_Stream));
    EXPECT_FALSE(Loaded.IsKidoku(5));
    EXPECT_FALSE(m_Stream.IsOpen());
}

TEST_F(TextManagerFiles, AMissingForeignOrDamagedReadTextListChangesNothing) {
    Bytes ShortMagic = {'.', 'k', 's'};
    Bytes Cut = KidokuFile(3, {1, 2, 3});
    // Three ids take 12 bytes after the count; cutting 2 leaves the last id with only 2 of its 4
    // bytes.
    Cut.resize(Cut.size() - 2);
    const struct {
        const char* What;
        Bytes Content;
    } Cases[] = {
        {"wrong magic", {'.', 'g', 's', 'v', 0, 0, 0, 0}},
        {"empty file", {}},
        {"short magic", ShortMagic},
        {"no count", {'.', 'k', 's', 'v'}},
        {"fewer ids than counted", KidokuFile(3, {1, 2})},
        {"last id cut short", Cut},
        {"huge count", KidokuFile(0x7FFFFFFF, {1, 2})},
    };
    // Each damaged file must fail, close the stream and leave the earlier list of one id, 77, as
    // it was, which the resave proves byte for byte.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TextManager Texts;
        Texts.AddKidoku(77);
        WriteFile("kidoku.dat", C.Content);
        EXPECT_FALSE(Texts.LoadKidokuData(PathOf("kidoku.dat"), &m_Stream));
        EXPECT_FALSE(m_Stream.IsOpen());
        EXPECT_TRUE(Texts.IsKidoku(77));
        EXPECT_FALSE(Texts.IsKidoku(1));
        ASSERT_TRUE(Texts.SaveKidokuData(PathOf("after.dat"), &m_Stream));
        EXPECT_EQ(ReadFile("after.dat"), KidokuFile(1, {77}));
    }
    TextManager Texts;
    // A missing file fails to load, and a save into a folder that does not exist fails rather than
    // creating it.
    EXPECT_FALSE(Texts.LoadKidokuData(PathOf("missing.dat"), &m_Stream));
    EXPECT_FALSE(Texts.SaveKidokuData(PathOf("no/such/folder/kidoku.dat"), &m_Stream));
    EXPECT_FALSE(m_Stream.IsOpen());
}

TEST_F(TextManagerFiles, TheBacklogRoundTripsThroughASaveSlotPart) {
    TextManager Texts;
    Texts.AddRecord(MakeRecord("first", "", {}));
    Texts.AddRecord(MakeRecord("second", "speaker", {"a", "", "c"}));
    Texts.AddRecord(MakeRecord("third", "other", {"z"}));
    ASSERT_TRUE(m_Stream.Open(PathOf("slot.dat").c_str(), "wb"));
    Texts.SaveLocalData(&m_Stream);
    ASSERT_TRUE(m_Stream.Close());
    const Bytes Saved = ReadFile("slot.dat");
    ASSERT_GE(Saved.size(), 4u);
    // The part opens with the record count as a little-endian 4-byte value: three records give 03
    // 00 00 00.
    EXPECT_EQ(Bytes(Saved.begin(), Saved.begin() + 4), (Bytes{3, 0, 0, 0}));

    // The loading side had its own backlog, modes and cursor.
    TextManager Loaded;
    Loaded.SetMaxRecord(2);
    AddRecords(Loaded, 2);
    Loaded.SetRecordCursor(2);
    Loaded.SetSkipMode(true);
    Loaded.SetAutoMode(true);
    ASSERT_TRUE(m_Stream.Open(PathOf("slot.dat").c_str(), "rb"));
    // The load turns both modes off and replaces the backlog, but leaves the cursor at the
    // loader's own 2.
    EXPECT_TRUE(Loaded.LoadLocalData(&m_Stream));
    ASSERT_TRUE(m_Stream.Close());
    EXPECT_FALSE(Loaded.GetSkipMode());
    EXPECT_FALSE(Loaded.GetAutoMode());
    EXPECT_EQ(Loaded.GetRecordCursor(), 2u);

    // Loaded whole although above the capacity, oldest first, field by field.
    for (unsigned Cursor = 1; Cursor <= 3; ++Cursor) {
        Texts.SetRecordCursor(Cursor);
        Loaded.SetRecordCursor(Cursor);
        ASSERT_EQ(Loaded.GetRecordCursor(), Cursor);
        const Record& Want = Texts.GetRecordData();
        const Record& Got = Loaded.GetRecordData();
        // Text and Name compare through their own operator==, strings through StringsOf, so the
        // empty middle string of "second" must come back too.
        EXPECT_TRUE(Got.Text == Want.Text) << "cursor " << Cursor;
        EXPECT_TRUE(Got.Name == Want.Name) << "cursor " << Cursor;
        EXPECT_EQ(StringsOf(Got), StringsOf(Want)) << "cursor " << Cursor;
    }
    // The next record trims to the capacity.
    Loaded.AddRecord(MakeRecord("fourth"));
    Loaded.SetRecordCursor(1000);
    // Adding fourth trims the three loaded records plus the new one to capacity 2: third and
    // fourth, with third the oldest.
    EXPECT_EQ(Loaded.GetRecordCursor(), 2u);
    EXPECT_EQ(TextOf(Loaded.GetRecordData()), "third");
}

TEST_F(TextManagerFiles, ACutSaveSlotPartLeavesTheBacklogAsItWas) {
    TextManager Texts;
    AddRecords(Texts, 3);
    ASSERT_TRUE(m_Stream.Open(PathOf("slot.dat").c_str(), "wb"));
    Texts.SaveLocalData(&m_Stream);
    ASSERT_TRUE(m_Stream.Close());
    // Dropping the last 3 bytes leaves the final record incomplete.
    fs::resize_file(PathOf("slot.dat"), fs::file_size(PathOf("slot.dat")) - 3);

    TextManager Loaded;
    Loaded.AddRecord(MakeRecord("mine"));
    Loaded.SetSkipMode(true);
    ASSERT_TRUE(m_Stream.Open(PathOf("slot.dat").c_str(), "rb"));
    EXPECT_FALSE(Loaded.LoadLocalData(&m_Stream));
    ASSERT_TRUE(m_Stream.Close());
    // The failed load changes neither the skip mode nor the backlog, which still holds only mine.
    EXPECT_TRUE(Loaded.GetSkipMode());
    Loaded.SetRecordCursor(1000);
    EXPECT_EQ(Loaded.GetRecordCursor(), 1u);
    EXPECT_EQ(TextOf(Loaded.GetRecordData()), "mine");
}

TEST_F(TextManagerFiles, TheSettingsPartIsNineBytesAndLoadsWithinTheSpeedRange) {
    TextManager Texts;
    Texts.SetForceSkip(true);
    Texts.SetAutoSpeed(2000);
    Texts.SetMaxRecord(300);
    ASSERT_TRUE(m_Stream.Open(PathOf("env.dat").c_str(), "wb"));
    Texts.SaveEnvironmentData(&m_Stream);
    ASSERT_TRUE(m_Stream.Close());
    // One byte for the force flag, then speed and capacity as little-endian 4-byte values: 2000 is
    // D0 07 and 300 is 2C 01.
    EXPECT_EQ(ReadFile("env.dat"), (Bytes{1, 0xD0, 0x07, 0, 0, 0x2C, 0x01, 0, 0}));

    const struct {
        Bytes Content;
        bool Read;
        bool ForceSkip;
        int AutoSpeed;
        int MaxRecord;
    } Cases[] = {
        {{1, 0xD0, 0x07, 0, 0, 0x2C, 0x01, 0, 0}, true, true, 2000, 300},
        // Any non-zero byte is true; the speed is kept to what its bar shows.
        {{2, 0x88, 0x13, 0, 0, 0, 0, 0, 0}, true, true, 3000, 0},
        {{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, false, 0, -1},
        // Cut short: nothing changes.
        {{1, 0xD0, 0x07, 0, 0, 0x2C, 0x01, 0}, false, false, 1500, 256},
    };
    // Each case loads into a fresh manager, so the cut case shows the defaults 1500 and 256; 5000
    // (88 13) loads as 3000 and all-ones bytes give speed 0, while the capacity is taken as read,
    // even -1.
    for (const auto& C : Cases) {
        WriteFile("env.dat", C.Content);
        TextManager Loaded;
        ASSERT_TRUE(m_Stream.Open(PathOf("env.dat").c_str(), "rb"));
        EXPECT_EQ(Loaded.LoadEnvironmentData(&m_Stream), C.Read);
        ASSERT_TRUE(m_Stream.Close());
        EXPECT_EQ(Loaded.GetForceSkip(), C.ForceSkip);
        EXPECT_EQ(Loaded.GetAutoSpeed(), C.AutoSpeed);
        EXPECT_EQ(Loaded.GetMaxRecord(), C.MaxRecord);
    }
}

}  // namespace
