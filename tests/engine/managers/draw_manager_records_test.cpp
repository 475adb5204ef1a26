/*
 * Checks the byte layout of the draw manager's two records, and how they load back, by writing
 * them through BaseIOStream to a file in a temporary folder. I32, Byte, Str and Rect build the
 * expected bytes by hand. The environment record holds a full-screen flag followed by the default
 * text speed. The save-slot record holds every drawing setting plus the active choice. The tests
 * cover exact layouts, a full round trip with a marker written after the record, how out-of-range
 * speeds are handled, and files that are cut short or whose choice count has been rewritten.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "foundation/IOStreamFunctions.h"
#include "foundation/MakeRect.h"
#include "managers/BaseDrawManager.h"
#include "support/RecordingDrawManager.h"
#include "support/TempFolder.h"

using namespace nsTovrelLib;
using tovrel_test::RecordingDrawManager;
using tovrel_test::SettingsOf;
using tovrel_test::TempFolder;
using tovrel_test::WithoutFields;
using Lines = std::vector<std::string>;
using Bytes = std::string;

namespace {

// Passed as both limits when filling a line or section, so a single token never reaches a limit.
constexpr unsigned kNoLimit = 4294967295u;

// Writes the lowest byte first, so I32(123) is 7B 00 00 00. A negative int converts modulo 2^32,
// so I32(-1) is four 0xFF bytes.
Bytes I32(uint32_t V) { return Bytes{char(V), char(V >> 8), char(V >> 16), char(V >> 24)}; }
Bytes Byte(uint8_t V) { return Bytes(1, char(V)); }
Bytes Str(const std::string& Text) {
    Bytes Out;
    // Every character is stored bit-inverted, but the terminating zero is not inverted, so Str("")
    // is the single byte 0.
    for (char C : Text) Out.push_back(char(~C));
    return Out + '\0';
}
Bytes Rect(int L, int T, int R, int B) { return I32(L) + I32(T) + I32(R) + I32(B); }

// "ＭＳ ゴシック" as code page 932 stores it.
const Bytes kGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

// Builds a section of one line that holds one token with the given size.
TextTokenSection Section(const char* Chars, unsigned Width = 30, unsigned Height = 20) {
    TextToken Token;
    Token.Text = Chars;
    Token.Width = Width;
    Token.Height = Height;
    TextTokenLine Line;
    Line.push_back(Token, kNoLimit);
    TextTokenSection S;
    S.push_back(Line, kNoLimit, kNoLimit);
    return S;
}

// A manager far from its defaults, with a choice shown and box 1 held.
void ChangeEverything(nsDrawManager::BaseDrawManager& M) {
    M.SetTextSpeed(7);
    M.SetTextWindowShow(false);
    M.SetTextWindowForceShow(true);
    M.SetTextWindow(MakeRect(1, 2, 3, 4), RGB(1, 2, 3), 100, 4, RGB(4, 5, 6));
    // Sets both the rectangle form and the picture form of the text window, so that both groups
    // differ from their defaults.
    M.SetTextWindow("window.png", 11, 12, 90, MakeRect(0, 0, 64, 32));
    M.SetRubyFont("ruby");
    M.SetRubyFontSize(9);
    M.SetTextPosition(-5, 6);
    M.SetTextWidth(600);
    M.SetTextHeight(90);
    M.SetTextColor(RGB(9, 8, 7));
    M.SetTextFont("text");
    M.SetTextFontSize(21);
    M.SetNamePosition(7, -8);
    M.SetNameWidth(650);
    M.SetNameHeight(30);
    M.SetNameColor(RGB(7, 8, 9));
    M.SetNameFont("name");
    M.SetNameFontSize(22);
    M.SetText(Section("message", 120, 25));
    M.SetName(Section("speaker", 70, 22));
    M.SetTextCursorMode(2);
    M.SetTextCursorShow(true, false, true, false);
    M.SetTextCursorNone("none.png", 1, 5, 10, MakeRect(0, 0, 1, 1), true);
    M.SetTextCursorClick("click.png", 2, 6, 20, MakeRect(1, 1, 2, 2), false);
    M.SetTextCursorGoNext("next.png", 3, 7, 30, MakeRect(2, 2, 3, 3), true);
    M.SetTextCursorBackLog("log.png", 4, 8, 40, MakeRect(3, 3, 4, 4), false);
    M.SetSelectFontSize(18);
    M.SetSelectFont("select");
    M.SetSelectWidth(400);
    M.SetSelectHeight(30);
    M.SetSelectTextColor(RGB(1, 1, 1));
    M.SetSelectTextColorOnCursor(RGB(2, 2, 2));
    M.SetSelectTextColorOnHold(RGB(3, 3, 3));
    M.SetSelectBottomMargin(150);
    M.SetSelectOnClickSE("click.wav");
    M.SetSelectOnCursorSE("cursor.wav");
    M.SetSelectWindow(5, RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), 200, 3, RGB(0, 10, 0), RGB(0, 20, 0),
                      RGB(0, 30, 0));
    M.SetSelectWindow("choice.png", 150, MakeRect(0, 0, 100, 20), MakeRect(0, 20, 100, 40), MakeRect(0, 40, 100, 60));
    const TextTokenSection Choices[2] = {Section("yes"), Section("no")};
    // SetSelect sizes the choice lists to two, which the writes to index 1 below rely on.
    M.SetSelect("answer", 2, Choices);
    M.m_SelectState = 102;
    M.m_SelectIsOnCursor[1] = true;
    M.m_SelectIsHold[1] = true;
    M.SetBackColor(RGB(50, 60, 70));
    // The background and clear colours are given different values so that the record shows them as
    // separate fields.
    M.SetClearColor(RGB(70, 60, 50));
}

// Not in a save slot, or restored cleared.
const Lines kNotInSaveSlot = {"m_GraphicList", "m_DefaultTextSpeed", "m_IsTextWindowForceShow", "m_SelectIsHold",
                              "m_SelectIsOnCursor"};

class DrawManagerRecordTest : public testing::Test {
protected:
    // Reads the file back raw only after the stream is closed, so the result is exactly what Write
    // produced.
    Bytes Encode(const std::function<void(IIOStream*)>& Write) {
        BaseIOStream Stream;
        EXPECT_TRUE(Stream.Open(m_Path.c_str(), "wb"));
        Write(&Stream);
        EXPECT_TRUE(Stream.Close());
        std::ifstream In(m_Path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(In), {});
    }

    // Runs Read over a file holding Content; answers whether a read came up
    // short.
    bool Decode(const Bytes& Content, const std::function<void(IIOStream*)>& Read) {
        // The temporary ofstream is closed at the end of this statement, before BaseIOStream opens
        // the same path.
        std::ofstream(m_Path, std::ios::binary | std::ios::trunc) << Content;
        BaseIOStream Stream;
        EXPECT_TRUE(Stream.Open(m_Path.c_str(), "rb"));
        Read(&Stream);
        // Taken before Close, while the stream still holds its read state.
        const bool Short = Stream.ReadFailed();
        EXPECT_TRUE(Stream.Close());
        return Short;
    }

    TempFolder m_Temp;
    // Declared after m_Temp, so the folder already exists when this path is built from it.
    std::string m_Path = m_Temp / "record.bin";
};

}  // namespace

// Byte(1) + I32(123) gives five bytes. Apply only decides whether SetFullScreen is called; the
// speed is taken either way.
TEST_F(DrawManagerRecordTest, EnvironmentRecordIsFlagThenSpeed) {
    RecordingDrawManager Saved;
    Saved.SetFullScreen(true);
    Saved.SetDefaultTextSpeed(123);
    const Bytes File = Encode([&](IIOStream* S) { Saved.SaveEnvironmentData(S); });
    EXPECT_EQ(File, Byte(1) + I32(123));

    for (bool Apply : {true, false}) {
        SCOPED_TRACE(Apply ? "applied" : "not applied");
        RecordingDrawManager Loaded;
        EXPECT_FALSE(Decode(File, [&](IIOStream* S) { Loaded.LoadEnvironmentData(S, Apply); }));
        EXPECT_EQ(Loaded.GetDefaultTextSpeed(), 123);
        EXPECT_EQ(Loaded.CallsOf("SetFullScreen"), Apply ? Lines{"SetFullScreen(true)"} : Lines{});
    }
}

// A speed above 500 is capped to 500, and a negative speed gives 60, while zero is kept.
// I32(0xFFFFFFFF) reads as -1, so it gives 60. A speed cut to two bytes also leaves 60, but the
// flag read before it is still applied. Any nonzero flag, such as 2, counts as true.
TEST_F(DrawManagerRecordTest, EnvironmentSpeedOutsideWhatTheSettingsShowIsNotTaken) {
    struct Case {
        const char* What;
        Bytes File;
        int Speed;
        const char* FullScreen;
    };
    const Case Cases[] = {
        {"highest", Byte(0) + I32(500), 500, "SetFullScreen(false)"},
        {"above the highest", Byte(1) + I32(501), 500, "SetFullScreen(true)"},
        {"far above", Byte(0) + I32(0x7FFFFFFF), 500, "SetFullScreen(false)"},
        {"negative", Byte(0) + I32(0xFFFFFFFF), 60, "SetFullScreen(false)"},
        {"most negative", Byte(0) + I32(0x80000000), 60, "SetFullScreen(false)"},
        {"zero", Byte(2) + I32(0), 0, "SetFullScreen(true)"},
        {"speed cut off", Byte(1) + I32(77).substr(0, 2), 60, "SetFullScreen(true)"},
        {"empty", Bytes(), 60, "SetFullScreen(false)"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        RecordingDrawManager M;
        // The short-read answer is ignored because the last two cases fail on purpose.
        Decode(C.File, [&](IIOStream* S) { M.LoadEnvironmentData(S, true); });
        EXPECT_EQ(M.GetDefaultTextSpeed(), C.Speed);
        EXPECT_EQ(M.CallsOf("SetFullScreen"), Lines{C.FullScreen});
    }
}

// Starts from defaults and changes only the fields whose place in the record would otherwise be
// ambiguous. Group numbers in the trailing comments count the record's fields.
TEST_F(DrawManagerRecordTest, SaveRecordLaysOutEveryGroupInOrder) {
    RecordingDrawManager M;
    M.SetRubyFontSize(11);
    M.SetSelectFontSize(19);
    M.SetTextCursorMode(3);
    M.SetTextCursorNone("", 1, 5, 255, MakeRect(0, 0, 0, 0), false);
    M.SetTextCursorClick("", 2, 6, 255, MakeRect(0, 0, 0, 0), false);
    M.SetTextCursorGoNext("", 3, 7, 255, MakeRect(0, 0, 0, 0), false);
    M.SetTextCursorBackLog("", 4, 8, 255, MakeRect(0, 0, 0, 0), false);
    M.SetSelectOnClickSE("k");
    M.SetSelectOnCursorSE("u");
    M.SetBackColor(RGB(1, 2, 3));
    M.SetClearColor(RGB(4, 5, 6));

    Bytes Expected;
    Expected += I32(-1) + Byte(1) + Byte(0) + Byte(255) + Str("") + I32(0) + I32(0);  // 1 to 6
    Expected += Rect(0, 0, 0, 0) + Rect(25, 425, 775, 575) + I32(0) + I32(0xFFFFFF);  // 7, 8
    Expected += I32(1) + Str(kGothic) + I32(11);                                      // 9, 10
    // The first two pairs are the default text and name positions that the frame test also draws
    // at: 35,470 and 35,435.
    Expected += I32(35) + I32(470) + I32(35) + I32(435) + I32(700) + I32(95) + I32(700) + I32(35);
    Expected += I32(0xFFFFFF) + I32(0xFFFFFF) + Str(kGothic) + Str(kGothic) + I32(25) + I32(25);
    Expected += I32(0) + I32(0) + I32(3);                                               // 16, 17
    Expected += Bytes(4, '\0') + Str("") + Str("") + Str("") + Str("");                 // 18, 19
    // All four cursors' X offsets (1 to 4) come before their Y offsets (5 to 8), rather than as
    // X,Y pairs per cursor.
    Expected += I32(1) + I32(2) + I32(3) + I32(4) + I32(5) + I32(6) + I32(7) + I32(8);  // 20: X, then Y
    Expected += Bytes(4, '\xFF');                                                       // 21
    for (int i = 0; i < 4; ++i) Expected += Rect(0, 0, 0, 0);                           // 22
    Expected += Bytes(4, '\0') + I32(-1) + Str("") + I32(0);                            // 23 to 26
    Expected += I32(19) + Str(kGothic) + I32(500) + I32(25);                            // 27, 28
    Expected += I32(0xFFFFFF) + I32(0xC0C0C0) + I32(0x808080) + I32(175);               // 29, 30
    Expected += Str("k") + Str("u");                                                    // 31: click first
    Expected += Byte(0) + Byte(255) + Str("");                                          // 32
    for (int i = 0; i < 3; ++i) Expected += Rect(0, 0, 0, 0);                           // 33
    Expected += I32(10) + I32(0) + I32(0) + I32(0) + I32(1);                            // 34 to 36
    Expected += I32(0xFFFFFF) + I32(0xC0C0C0) + I32(0x808080);                          // 37
    // The background colour RGB(1, 2, 3) packs to 0x030201 and comes before the clear colour.
    Expected += I32(0x030201) + I32(0x060504);                                          // 38
    EXPECT_EQ(Encode([&](IIOStream* S) { M.SaveLocalData(S); }), Expected);
}

TEST_F(DrawManagerRecordTest, SaveSlotRestoresEverySettingAndTheChoiceWithClearFlags) {
    RecordingDrawManager Saved;
    ChangeEverything(Saved);
    // Reading this marker back unchanged after LoadLocalData proves the loader took no more and no
    // fewer bytes than the saver wrote.
    const int kAfter = 0x5A5A5A5A;
    const Bytes File = Encode([&](IIOStream* S) {
        Saved.SaveLocalData(S);
        WriteValue(S, kAfter);
    });

    // Another choice is active where the save is loaded.
    RecordingDrawManager Loaded;
    // Loaded starts with its own speed, three choices and a hold flag set. The asserts below show
    // that the speed survives the load, while the choices and flags are replaced.
    Loaded.SetDefaultTextSpeed(44);
    const TextTokenSection Other[3] = {Section("x"), Section("y"), Section("z")};
    Loaded.SetSelect("other", 3, Other);
    Loaded.m_SelectIsHold[0] = true;
    int After = 0;
    EXPECT_FALSE(Decode(File, [&](IIOStream* S) {
        Loaded.LoadLocalData(S);
        ReadValue(S, After);
    }));
    EXPECT_EQ(After, kAfter);  // the reader took exactly what the writer wrote

    // Every setting except the excluded fields must match; the text, name and choice contents are
    // compared separately below.
    EXPECT_EQ(WithoutFields(SettingsOf(Loaded), kNotInSaveSlot), WithoutFields(SettingsOf(Saved), kNotInSaveSlot));
    EXPECT_TRUE(Loaded.m_Text == Saved.m_Text);
    EXPECT_TRUE(Loaded.m_Name == Saved.m_Name);
    ASSERT_EQ(Loaded.m_SelectChoices.size(), 2u);
    EXPECT_TRUE(Loaded.m_SelectChoices[1] == Saved.m_SelectChoices[1]);
    EXPECT_EQ(Loaded.m_SelectIsHold, std::vector<bool>(2, false));
    EXPECT_EQ(Loaded.m_SelectIsOnCursor, std::vector<bool>(2, false));
    EXPECT_EQ(Loaded.GetDefaultTextSpeed(), 44);
    // Saved had force-show on, but it is not taken from the slot.
    EXPECT_FALSE(Loaded.IsTextWindowForceShow());
    // Each picture name is loaded as it is read.
    EXPECT_EQ(Loaded.CallsOf("_LoadGraphic"),
              Lines({"_LoadGraphic(window.png)", "_LoadGraphic(none.png)", "_LoadGraphic(click.png)",
                     "_LoadGraphic(next.png)", "_LoadGraphic(log.png)", "_LoadGraphic(choice.png)"}));
}

TEST_F(DrawManagerRecordTest, DamagedSaveRecordNeitherOverrunsNorBreaksTheChoiceLists) {
    RecordingDrawManager Saved;
    ChangeEverything(Saved);
    const TextTokenSection Two[2] = {Section("yes"), Section("no")};
    // Replaces the choice with one whose result name is easy to find in the bytes.
    Saved.SetSelect("MARK", 2, Two);
    const Bytes File = Encode([&](IIOStream* S) { Saved.SaveLocalData(S); });

    // Cut off anywhere.
    for (size_t Length = 0; Length < File.size(); ++Length) {
        RecordingDrawManager M;
        EXPECT_TRUE(Decode(File.substr(0, Length), [&](IIOStream* S) { M.LoadLocalData(S); })) << Length;
        EXPECT_EQ(M.m_SelectIsHold.size(), M.m_SelectChoices.size()) << Length;
        EXPECT_EQ(M.m_SelectIsOnCursor.size(), M.m_SelectChoices.size()) << Length;
        EXPECT_LE(M.m_SelectChoices.size(), 2u) << Length;
    }

    // The choice count follows the result name.
    const size_t Count = File.find(Str("MARK")) + Str("MARK").size();
    ASSERT_EQ(File.substr(Count, 4), I32(2));
    const Bytes Sections = File.substr(Count + 4, File.find(I32(18) + Str("select"), Count) - Count - 4);

    // A negative count reads no choice, and the fields after it still line up.
    RecordingDrawManager Negative;
    // The choice sections are dropped and -5 is written in place of the count. Since the rest of
    // the record then lines up, the whole file reads without a short read.
    const Bytes NoChoices = File.substr(0, Count) + I32(-5) + File.substr(Count + 4 + Sections.size());
    EXPECT_FALSE(Decode(NoChoices, [&](IIOStream* S) { Negative.LoadLocalData(S); }));
    EXPECT_TRUE(Negative.m_SelectChoices.empty());
    EXPECT_TRUE(Negative.m_SelectIsHold.empty());
    Lines Skipped = kNotInSaveSlot;
    Skipped.push_back("m_SelectChoices");
    EXPECT_EQ(WithoutFields(SettingsOf(Negative), Skipped), WithoutFields(SettingsOf(Saved), Skipped));

    // A huge count stops at the end of the file.
    RecordingDrawManager Huge;
    // The count claims 0x7FFFFFFF choices, but only the two sections follow, so loading stops at
    // the end of the file with a short read and keeps those two.
    EXPECT_TRUE(Decode(File.substr(0, Count) + I32(0x7FFFFFFF) + Sections,
                       [&](IIOStream* S) { Huge.LoadLocalData(S); }));
    EXPECT_EQ(Huge.m_SelectChoices.size(), 2u);
    EXPECT_EQ(Huge.m_SelectIsHold.size(), 2u);
}
