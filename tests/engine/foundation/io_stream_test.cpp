/*
 * Tests the engine's binary stream: BaseIOStream reading and writing files in a per-test temporary
 * folder, MemoryIOStream holding its bytes in memory, and the free helpers for values, strings,
 * maps and text tokens. Expected files are built from I32 (four bytes, low first), Byte and Str
 * (each text byte complemented, plus a plain 0). Encode captures what a write produces, and OpenOn
 * feeds bytes back for reading. A read past the end leaves its target as it was and sets
 * ReadFailed until the next Open. Any operation on a closed stream, and opening an open stream,
 * are expected to end the process.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "foundation/Expression.h"
#include "foundation/IOStreamFunctions.h"
#include "foundation/MemoryIOStream.h"

#include "foundation/Button.h"
#include "foundation/DrawTask.h"
#include "foundation/EffectData.h"
#include "foundation/Record.h"
#include "foundation/Sprite.h"
#include "foundation/TextTokenSection.h"
#include "foundation/Token.h"
#include "foundation/UpdateData.h"
#include "foundation/vector_mystr.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace nsTovrelLib;
using namespace nsTovrelLib::nsTaskManager;
using tovrel_test::TempFolder;

namespace {

using Bytes = std::string;
using namespace std::string_literals;

// A fresh folder of its own for each test.
class IOStreamTest : public testing::Test {
protected:
    // Every file a test makes goes into its own temporary folder, which lets a test count the
    // folder's entries afterwards.
    std::string PathOf(const char* Name) const { return (m_Folder / Name).string(); }

    // What Write puts into a file.
    Bytes Encode(const std::function<void(IIOStream*)>& Write) {
        // Encode always uses the same name and opens it with "wb", so each call truncates the
        // previous result. EXPECT is used rather than ASSERT because gtest's ASSERT macros cannot
        // appear in a function that returns a value.
        const std::string Path = PathOf("encoded.bin");
        BaseIOStream Stream;
        EXPECT_TRUE(Stream.Open(Path.c_str(), "wb"));
        Write(&Stream);
        // Close comes before ReadAll so that bytes still buffered in the stream reach the file.
        EXPECT_TRUE(Stream.Close());
        return ReadAll(Path);
    }

    // Opens a stream on a file holding Content.
    void OpenOn(BaseIOStream& Stream, const Bytes& Content) {
        const std::string Path = PathOf("input.bin");
        WriteAll(Path, Content);
        // A failed ASSERT here returns only from OpenOn; the calling test keeps running.
        ASSERT_TRUE(Stream.Open(Path.c_str(), "rb"));
    }

    static Bytes ReadAll(const std::string& Path) {
        std::ifstream In(Path, std::ios::binary);
        // istreambuf_iterator skips no whitespace, so every byte comes back; {} is the
        // end-of-stream iterator.
        return Bytes(std::istreambuf_iterator<char>(In), {});
    }
    static void WriteAll(const std::string& Path, const Bytes& Content) {
        // The temporary ofstream is destroyed at the end of the statement, which flushes and
        // closes the file before the caller opens it.
        std::ofstream(Path, std::ios::binary) << Content;
    }

    TempFolder m_Temp;
    // m_Folder is initialized from m_Temp, which works only because m_Temp is declared first and
    // members are built in declaration order.
    fs::path m_Folder = m_Temp.Path();
};

// Bytes come low first: I32(0x01020304) gives 04 03 02 01, and I32(uint32_t(-3)) gives FD FF FF
// FF.
Bytes I32(uint32_t V) { return Bytes{char(V), char(V >> 8), char(V >> 16), char(V >> 24)}; }
Bytes Byte(uint8_t V) { return Bytes(1, char(V)); }
// The stored form of an ASCII text, complemented byte by byte.
Bytes Str(const std::string& Text) {
    // For example, Str("a") is 9E 00, since ~0x61 is 0x9E; only the terminator stays plain.
    Bytes Out;
    for (char C : Text) Out.push_back(char(~C));
    return Out + '\0';
}

// Builds one line holding one text token that carries one ruby token, with distinct field values
// so that each field's place can be picked out in the stored bytes.
TextTokenSection SampleSection() {
    RubyTextToken Ruby;
    Ruby.Text = "b";
    Ruby.Size = 8;
    Ruby.A = 0x80;
    Ruby.IsItalic = true;
    Ruby.Width = 10;
    Ruby.Height = 12;
    TextToken Token;
    Token.Text = "a";
    Token.Size = 16;
    Token.Color = 0xFF;
    Token.A = 0xFF;
    Token.IsBold = true;
    Token.Width = 20;
    Token.Height = 24;
    Token.Ruby.push_back(Ruby);
    Token.Degree = 90.0f;
    TextTokenLine Line;
    Line.push_back(Token, 1000);
    TextTokenSection Section;
    Section.push_back(Line, 1000, 1000);
    return Section;
}

// Degree 0.5 is stored as the float bits 3F000000. Only strArg[0] and strArg[9] are non-empty, so
// the interleaving of nArg and strArg shows in the byte test.
DrawTask SampleTask() {
    DrawTask Task;
    Task.A = 0x80;
    Task.X = 1;
    Task.Y = 2;
    Task.Z = -3;
    Task.IsShow = true;
    Task.BltType = 4;
    Task.Degree = 0.5f;
    Task.RectPos = {5, 6, 7, 8};
    Task.RectColor = 0x00112233;
    Task.SrcRect = {9, 10, 11, 12};
    Task.FileName = "f";
    Task.ScalingX = 1.0f;
    Task.ScalingY = 2.0f;
    Task.ZZ = 13;
    Task.Type = 14;
    for (int k = 0; k < 10; ++k) Task.nArg[k] = 100 + k;
    Task.strArg[0] = "x";
    Task.strArg[9] = "y";
    return Task;
}

void ExpectSameArgs(const DrawTask& A, const DrawTask& B) {
    for (int k = 0; k < 10; ++k) {
        // The index is streamed into each message so that a failure names its argument slot.
        EXPECT_EQ(A.nArg[k], B.nArg[k]) << k;
        EXPECT_STREQ(A.strArg[k].c_str(), B.strArg[k].c_str()) << k;
    }
}

}  // namespace

// Each case is written, compared with its stored form, then read into a mystr already holding
// "old" to show that a read replaces the earlier text. The text byte 0xFF complements to 0x00, the
// terminator, so the written string stops after "ab".
TEST_F(IOStreamTest, StringsAreStoredComplementedWithAPlainTerminator) {
    struct Case {
        Bytes Text, Stored, ReadBack;
    } Cases[] = {
        {"abc", "\x9E\x9D\x9C\x00"s, "abc"},
        {"", "\x00"s, ""},
        {"ab\xFF"
         "cd",
         "\x9E\x9D\x00"s, "ab"},        // 0xFF cannot be stored: the text ends there
        {"表", "\x6A\xA3\x00"s, "表"},  // CP932 95 5C
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(Encode([&](IIOStream* S) { S->WriteCString(C.Text.c_str()); }), C.Stored) << C.Text;
        BaseIOStream In;
        OpenOn(In, C.Stored);
        mystr Back("old");
        In.ReadString(Back);
        EXPECT_STREQ(Back.c_str(), C.ReadBack.c_str());
        EXPECT_FALSE(In.ReadFailed());
    }
}

// A file from elsewhere may hold a stored 0xFF (a text byte 0): the text
// ends there and the rest of the string is skipped, whether the string lies
// whole in the stream's block or across two; the string's buffer follows
// the rules of an assignment.
TEST_F(IOStreamTest, AStoredZeroByteEndsTheTextAndTheNextValueLinesUp) {
    // Stored is 9E 9D for "ab", FF for a text byte 0, 9C 9B for "cd", the terminator, then 7. The
    // reader must skip from FF through the terminator so that ReadInt finds 7.
    const Bytes Stored = "\x9E\x9D\xFF\x9C\x9B"s + '\0' + I32(7);  // "ab", then a text byte 0, "cd"
    // With Before at 65533 or 65535 the string straddles offset 65536; at 65536 it starts exactly
    // there.
    for (const size_t Before : {size_t(0), size_t(100), size_t(65533), size_t(65535), size_t(65536)}) {
        SCOPED_TRACE(Before);
        BaseIOStream In;
        // A string of Before bytes in all, so that the next one starts at Before.
        const Bytes Leading = Before == 0 ? Bytes() : Bytes(Before - 1, '\x9E') + '\0';
        OpenOn(In, Leading + Stored + Stored + Str("longer text"));
        if (Before > 0) In.ReadCString(std::vector<char>(kStringBufferSize).data());
        mystr Text("xyz");
        // The buffer's address is kept to check that a text which fits is read into the same
        // storage.
        const char* const Buffer = Text.c_str();
        int Value = 0;
        In.ReadString(Text);
        In.ReadInt(&Value);
        EXPECT_STREQ(Text.c_str(), "ab");
        EXPECT_EQ(Text.c_str(), Buffer);  // shorter: kept
        // Capacity 4 is "xyz" plus its terminator; "ab" needs only 3, so nothing is reallocated.
        EXPECT_EQ(Text.m_Capacity, 4u);
        EXPECT_EQ(Value, 7);
        mystr Fresh;
        In.ReadString(Fresh);
        In.ReadInt(&Value);
        EXPECT_STREQ(Fresh.c_str(), "ab");
        EXPECT_EQ(Fresh.m_Capacity, 3u);  // longer: exactly its size
        In.ReadString(Text);
        EXPECT_STREQ(Text.c_str(), "longer text");
        // "longer text" is 11 bytes, so the new buffer is 12: its size plus the terminator.
        EXPECT_EQ(Text.m_Capacity, 12u);
        EXPECT_FALSE(In.ReadFailed());
    }
}

// Wherever the first stored 0x00 or 0xFF falls in a string, and whatever
// bytes around it look like (0x01 and 0xFE border on both), the text is
// what lies before it.
TEST_F(IOStreamTest, TheTextEndsAtTheFirstStoredEndWhereverItLies) {
    // After a stored 0x00 the string simply ends. After 0xFF, the tail 80 7F FE and its terminator
    // follow and must be skipped before the integer 9 is read.
    for (const char End : {'\x00', '\xFF'}) {
        for (size_t Before = 0; Before < 20; ++Before) {
            SCOPED_TRACE(std::to_string(int(End)) + " after " + std::to_string(Before));
            Bytes Text;
            // Even positions hold 0xFE and odd ones 0x01, so for example Before=3 stores FE 01 FE.
            for (size_t i = 0; i < Before; ++i) Text += char(i % 2 ? 0x01 : 0xFE);
            const Bytes Stored = Text + End + (End == '\0' ? "" : "\x80\x7F\xFE"s + '\0') + I32(9);
            BaseIOStream In;
            OpenOn(In, Stored);
            mystr Read;
            int Next = 0;
            In.ReadString(Read);
            In.ReadInt(&Next);
            ASSERT_EQ(Read.size(), Before);
            // Text holds stored bytes here, so each character read back is its complement.
            for (size_t i = 0; i < Before; ++i) ASSERT_EQ(Read.c_str()[i], char(~Text[i]));
            // A fresh mystr gets a capacity of exactly its length plus the terminator.
            EXPECT_EQ(Read.m_Capacity, Before + 1);
            EXPECT_EQ(Next, 9);
            EXPECT_FALSE(In.ReadFailed());
        }
    }
}

// Each value is written, then read back with the matching type. The expected bytes show long and
// unsigned long taking four bytes even where long is eight, as on LP64 systems, so the layout does
// not depend on that width. 1.0f is the float bits 3F800000, low byte first; unsigned char and
// bool take one byte each.
TEST_F(IOStreamTest, PlainValuesAreLittleEndianAndLongsTakeFourBytes) {
    const Bytes Stored = Encode([](IIOStream* S) {
        WriteValue(S, -2);
        WriteValue(S, 0x01020304u);
        WriteValue(S, -5L);
        WriteValue(S, 0xFFFFFFFFUL);
        WriteValue(S, 1.0f);
        WriteValue(S, static_cast<unsigned char>(7));
        WriteValue(S, true);
        S->WriteInt(0x7F);
    });
    EXPECT_EQ(Stored,
              "\xFE\xFF\xFF\xFF"
              "\x04\x03\x02\x01"
              "\xFB\xFF\xFF\xFF"
              "\xFF\xFF\xFF\xFF"
              "\x00\x00\x80\x3F"
              "\x07"
              "\x01"
              "\x7F\x00\x00\x00"s);

    BaseIOStream In;
    OpenOn(In, Stored);
    int I = 0, Last = 0;
    unsigned U = 0;
    long L = 0;
    unsigned long UL = 0;
    float F = 0;
    unsigned char C = 0;
    bool B = false;
    ReadValue(&In, I);
    ReadValue(&In, U);
    ReadValue(&In, L);
    ReadValue(&In, UL);
    ReadValue(&In, F);
    ReadValue(&In, C);
    ReadValue(&In, B);
    In.ReadInt(&Last);
    EXPECT_EQ(I, -2);
    EXPECT_EQ(U, 0x01020304u);
    EXPECT_EQ(L, -5L);
    EXPECT_EQ(UL, 0xFFFFFFFFUL);
    EXPECT_EQ(F, 1.0f);
    EXPECT_EQ(C, 7);
    EXPECT_TRUE(B);
    EXPECT_EQ(Last, 0x7F);
    EXPECT_FALSE(In.ReadFailed());
}

// The file has three bytes: the bool takes the first, leaving two, too few for an int.
TEST_F(IOStreamTest, ReadsPastTheEndLeaveTheirTargetsAndAreRemembered) {
    BaseIOStream In;
    OpenOn(In, "\x02\x01\x00"s);
    bool B = false;
    ReadValue(&In, B);  // any byte but 0 is true, held as a proper bool
    // The raw byte must be exactly 1; a 0x02 copied into a bool would compare as true yet not be a
    // valid bool representation.
    EXPECT_EQ(*reinterpret_cast<unsigned char*>(&B), 1);
    EXPECT_FALSE(In.ReadFailed());

    int I = 1234;
    In.ReadInt(&I);  // two bytes left
    EXPECT_EQ(I, 1234);
    // Once set, ReadFailed stays set, and later reads leave their targets as they were. A string
    // target is the exception: it comes back empty, not "old".
    EXPECT_TRUE(In.ReadFailed());
    float F = 3.5f;
    ReadValue(&In, F);
    EXPECT_EQ(F, 3.5f);
    mystr S("old");
    In.ReadString(S);
    EXPECT_STREQ(S.c_str(), "");
    // Failed reads do not make Close fail.
    EXPECT_TRUE(In.Close());

    // Opening again starts afresh.
    OpenOn(In, I32(5));
    In.ReadInt(&I);
    EXPECT_EQ(I, 5);
    EXPECT_FALSE(In.ReadFailed());
}

// Names are written in std::map order, which compares characters as unsigned char, so 0x82 sorts
// after ASCII. Reading a count of 3 with "b" twice keeps b=7 and yields two entries, and the "old"
// entry present beforehand is removed.
TEST_F(IOStreamTest, MapIsStoredInByteOrderOfNamesAndTheFirstOfTwoEqualNamesStays) {
    std::map<std::string, int> Map;
    Map["b"] = 2;
    Map["\x82\xA0"] = 3;  // a double-byte name sorts after every ASCII one
    Map["a"] = 1;
    EXPECT_EQ(Encode([&](IIOStream* S) { WriteStringIntMap(S, Map); }),
              I32(3) + Str("a") + I32(1) + Str("b") + I32(2) + Str("\x82\xA0") + I32(3));

    BaseIOStream In;
    OpenOn(In, I32(3) + Str("b") + I32(7) + Str("a") + I32(1) + Str("b") + I32(9));
    std::map<std::string, int> Back{{"old", 5}};
    ReadStringIntMap(&In, Back);
    EXPECT_EQ(Back, (std::map<std::string, int>{{"a", 1}, {"b", 7}}));
}

TEST_F(IOStreamTest, DrawTaskBytesInterleaveTheArgumentsAfterZZAndType) {
    const DrawTask Task = SampleTask();
    // The bytes run: A as one byte; X, Y, Z; IsShow as one byte; BltType; Degree bits; RectPos;
    // RectColor; an empty text section's count 0; SrcRect; FileName; ScalingX 1.0 and ScalingY 2.0
    // as float bits; ZZ and Type. Then, for k from 0 to 9, nArg[k] is followed by strArg[k].
    Bytes Expected = Byte(0x80) + I32(1) + I32(2) + I32(uint32_t(-3)) + Byte(1) + I32(4) + I32(0x3F000000) /* 0.5 */ +
                     I32(5) + I32(6) + I32(7) + I32(8) + I32(0x00112233) + I32(0) /* no text */ + I32(9) + I32(10) +
                     I32(11) + I32(12) + Str("f") + I32(0x3F800000) + I32(0x40000000) + I32(13) + I32(14);
    for (int k = 0; k < 10; ++k) Expected += I32(100 + k) + Str(k == 0 ? "x" : k == 9 ? "y" : "");
    const Bytes Stored = Encode([&](IIOStream* S) { S->WriteDrawTask(Task); });
    EXPECT_EQ(Stored, Expected);

    BaseIOStream In;
    OpenOn(In, Stored);
    DrawTask Back;
    Back.Text = SampleSection();  // reading replaces what was there
    In.ReadDrawTask(Back);
    // == and ExpectSameArgs together cover the fields and both argument arrays.
    EXPECT_TRUE(Back == Task);
    ExpectSameArgs(Back, Task);
    EXPECT_FALSE(In.ReadFailed());
}

TEST_F(IOStreamTest, TextAndPatternRecordBytes) {
    // The text token keeps its Degree after its ruby, unlike the ruby token.
    const Bytes RubyBytes =
        Str("b") + I32(8) + I32(0) + Str("") + Byte(0x80) + Byte(0) + Byte(1) + I32(10) + I32(12) + I32(0);
    const Bytes TokenBytes = Str("a") + I32(16) + I32(0xFF) + Str("") + Byte(0xFF) + Byte(1) + Byte(0) + I32(20) +
                             I32(24) + I32(1) + RubyBytes + I32(0x42B40000) /* 90 */;
    // A section is its line count, then each line's token count; the 1000 values passed to
    // push_back do not appear in the bytes.
    EXPECT_EQ(Encode([](IIOStream* S) { S->WriteTextTokenSection(SampleSection()); }), I32(1) + I32(1) + TokenBytes);

    EffectData Effect;
    Effect.Type = 1;
    Effect.Time = 2;
    Effect.Color = 3;
    Effect.nArg[0] = 5;
    Effect.strArg[0] = "a";
    Effect.nArg[1] = 6;
    // The layout is Type, Time and Color, then ten pairs of nArg and strArg, with unset pairs
    // stored as 0 and an empty string.
    Bytes Expected = I32(1) + I32(2) + I32(3) + I32(5) + Str("a") + I32(6) + Str("");
    for (int k = 2; k < 10; ++k) Expected += I32(0) + Str("");
    EXPECT_EQ(Encode([&](IIOStream* S) { S->WriteEffectData(Effect); }), Expected);

    UpdateData Update;
    Update.Type = 1;
    Update.Time = 2;
    Update.Color = 3;
    Update.nArg[0] = 5;
    Update.strArg[0] = "a";
    Update.nArg[1] = 6;
    // UpdateData is stored in the same layout, so the same bytes are expected.
    EXPECT_EQ(Encode([&](IIOStream* S) { S->WriteUpdateData(Update); }), Expected);

    Token T;
    T.Type = 4;
    T.SubType = -1;
    T.Aux = 77;  // not stored
    T.Value = 9;
    T.Name = "v";
    Expression Expr;
    Expr.push_back(T);
    // The bytes are count 1, Type 4, SubType -1 as FF FF FF FF, Value 9 and Name "v"; Aux 77
    // leaves no trace.
    EXPECT_EQ(Encode([&](IIOStream* S) { S->WriteExpression(Expr); }),
              I32(1) + I32(4) + I32(uint32_t(-1)) + I32(9) + Str("v"));
}

namespace {

// Every record once, in one file, then a last integer.
struct RecordSet {
    Expression Expr;
    vector_mystr Strings;
    TextTokenSection Section;
    nsTextManager::Record Backlog;
    Sprite Pages;
    Button Btn;
    EffectData Effect;
    UpdateData Update;
    int Last = 0;

    // Symbol's Aux and Nested are set but not stored, so the read-back check finds them unset.
    // Strings include an empty and a multibyte entry, Pages[1] holds a whole text section, and
    // Btn.Sprite[0] stays default.
    void Fill() {
        Token Number;
        Number.Type = 0;
        Number.Value = 12;
        Token Symbol;
        Symbol.Type = 4;
        Symbol.Name = "x";
        Symbol.Aux = 3;
        Symbol.Nested.push_back(Number);
        Expr.push_back(Number);
        Expr.push_back(Symbol);
        Strings.push_back("one");
        Strings.push_back("");
        Strings.push_back("三");
        Section = SampleSection();
        Backlog.Text = SampleSection();
        Backlog.Name.push_back(TextTokenLine(), 100, 100);
        Backlog.Strings.push_back("s");
        Pages[0] = SampleTask();
        Pages[1].Text = SampleSection();
        Pages[1].nArg[9] = -1;
        Btn.IsHold = true;
        Btn.IsEnable = true;
        Btn.ClickRect = {-1, -2, 3, 4};
        for (int P = 0; P < 2; ++P)
            for (int St = 0; St < 4; ++St) Btn.SrcRect[P][St] = {P, St, 10 * P + St, 20};
        Btn.DestLabel = "@go";
        Btn.OnClickSE = "click.wav";
        Btn.OnCursorSE = "cursor.wav";
        Btn.Sprite[1] = SampleTask();
        Effect.Type = 2;
        Effect.strArg[3] = "e";
        Update.Time = 500;
        Update.nArg[9] = 9;
        Last = 0x5A5A;
    }
    // Records carry no tags, so Read must call the readers in exactly this order. The trailing
    // Last shows whether every reader took exactly the bytes its writer put.
    void Write(IIOStream* S) const {
        S->WriteExpression(Expr);
        S->WriteStringVector(Strings);
        S->WriteTextTokenSection(Section);
        S->WriteRecord(Backlog);
        S->WriteSprite(Pages);
        S->WriteButton(Btn);
        S->WriteEffectData(Effect);
        S->WriteUpdateData(Update);
        S->WriteInt(Last);
    }
    void Read(IIOStream* S) {
        S->ReadExpression(Expr);
        S->ReadStringVector(Strings);
        S->ReadTextTokenSection(Section);
        S->ReadRecord(Backlog);
        S->ReadSprite(Pages);
        S->ReadButton(Btn);
        S->ReadEffectData(Effect);
        S->ReadUpdateData(Update);
        S->ReadInt(&Last);
    }
};

}  // namespace

TEST_F(IOStreamTest, EveryRecordComesBackAsItWas) {
    RecordSet Out;
    Out.Fill();
    const Bytes Stored = Encode([&](IIOStream* S) { Out.Write(S); });

    BaseIOStream In;
    OpenOn(In, Stored);
    RecordSet Back;
    // A leftover "stale" would show up as a fourth string if ReadStringVector appended.
    Back.Strings.push_back("stale");  // readers clear what was there
    Back.Read(&In);
    EXPECT_FALSE(In.ReadFailed());
    int Extra = 0;
    In.ReadInt(&Extra);
    EXPECT_TRUE(In.ReadFailed()) << "each reader took exactly its own bytes";

    ASSERT_EQ(Back.Expr.size(), 2u);
    EXPECT_EQ(Back.Expr.at(0).Type, 0);
    EXPECT_EQ(Back.Expr.at(0).Value, 12);
    EXPECT_EQ(Back.Expr.at(1).Type, 4);
    // Fill never set SubType, yet it reads back as -1.
    EXPECT_EQ(Back.Expr.at(1).SubType, -1);
    EXPECT_STREQ(Back.Expr.at(1).Name.c_str(), "x");
    EXPECT_EQ(Back.Expr.at(1).Aux, -1);  // neither is stored
    EXPECT_TRUE(Back.Expr.at(1).Nested.empty());

    ASSERT_EQ(Back.Strings.size(), 3u);
    EXPECT_STREQ(Back.Strings.at(0).c_str(), "one");
    EXPECT_STREQ(Back.Strings.at(1).c_str(), "");
    EXPECT_STREQ(Back.Strings.at(2).c_str(), "三");

    EXPECT_TRUE(Back.Section == Out.Section);
    EXPECT_TRUE(Back.Backlog.Text == Out.Backlog.Text);
    EXPECT_TRUE(Back.Backlog.Name == Out.Backlog.Name);
    ASSERT_EQ(Back.Backlog.Strings.size(), 1u);
    EXPECT_STREQ(Back.Backlog.Strings.at(0).c_str(), "s");

    for (int P = 0; P < 2; ++P) {
        EXPECT_TRUE(Back.Pages[P] == Out.Pages[P]) << P;
        ExpectSameArgs(Back.Pages[P], Out.Pages[P]);
    }

    EXPECT_TRUE(Back.Btn.IsHold);
    // IsOnCursor was never set in Fill and reads back false.
    EXPECT_FALSE(Back.Btn.IsOnCursor);
    EXPECT_TRUE(Back.Btn.IsEnable);
    EXPECT_EQ(Back.Btn.ClickRect.left, -1);
    EXPECT_EQ(Back.Btn.ClickRect.bottom, 4);
    for (int P = 0; P < 2; ++P)
        for (int St = 0; St < 4; ++St) {
            EXPECT_EQ(Back.Btn.SrcRect[P][St].left, P);
            EXPECT_EQ(Back.Btn.SrcRect[P][St].top, St);
            EXPECT_EQ(Back.Btn.SrcRect[P][St].right, 10 * P + St);
        }
    EXPECT_STREQ(Back.Btn.DestLabel.c_str(), "@go");
    EXPECT_STREQ(Back.Btn.OnClickSE.c_str(), "click.wav");
    EXPECT_STREQ(Back.Btn.OnCursorSE.c_str(), "cursor.wav");
    EXPECT_TRUE(Back.Btn.Sprite[0] == Out.Btn.Sprite[0]);
    EXPECT_TRUE(Back.Btn.Sprite[1] == Out.Btn.Sprite[1]);
    ExpectSameArgs(Back.Btn.Sprite[1], Out.Btn.Sprite[1]);

    EXPECT_EQ(Back.Effect.Type, 2);
    EXPECT_STREQ(Back.Effect.strArg[3].c_str(), "e");
    EXPECT_EQ(Back.Update.Time, 500u);
    EXPECT_EQ(Back.Update.nArg[9], 9);
    EXPECT_EQ(Back.Last, 0x5A5A);
}

// Every prefix, from empty to one byte short, is read as a whole RecordSet. Each read must end
// with ReadFailed set, and the loop finishes only if no cut crashes or hangs a reader.
TEST_F(IOStreamTest, EveryCutOfAFileIsNoticedAndReadsCleanly) {
    RecordSet Out;
    Out.Fill();
    const Bytes Stored = Encode([&](IIOStream* S) { Out.Write(S); });
    for (size_t Length = 0; Length < Stored.size(); ++Length) {
        BaseIOStream In;
        OpenOn(In, Stored.substr(0, Length));
        RecordSet Back;
        Back.Read(&In);
        ASSERT_TRUE(In.ReadFailed()) << "cut at " << Length;
    }
}

TEST_F(IOStreamTest, AHugeCountStopsAtTheEndOfTheFile) {
    // 0x7FFFFFFF elements cannot fit after a four-byte count, so each reader must stop at end of
    // file instead of looping or reserving that many.
    const Bytes Huge = I32(0x7FFFFFFF);
    struct Case {
        const char* Name;
        Bytes Element;
        std::function<unsigned(IIOStream*)> Read;  // answers the number of elements kept
    } Cases[] = {
        {"vector_mystr", Str("a"),
         [](IIOStream* S) {
             vector_mystr V;
             S->ReadStringVector(V);
             return V.size();
         }},
        {"Expression", I32(0) + I32(0) + I32(1) + Str(""),
         [](IIOStream* S) {
             Expression E;
             S->ReadExpression(E);
             return E.size();
         }},
        {"TextTokenSection", I32(0),
         [](IIOStream* S) {
             TextTokenSection T;
             S->ReadTextTokenSection(T);
             return T.size();
         }},
        {"map", Str("a") + I32(1),
         [](IIOStream* S) {
             std::map<std::string, int> M;
             ReadStringIntMap(S, M);
             return unsigned(M.size());
         }},
    };
    for (const Case& C : Cases) {
        // Each case runs with nothing after the count, and again with one whole element. That one
        // element is kept, while the attempt at a second finds no bytes and is dropped.
        for (const Bytes& Tail : {Bytes(), C.Element}) {
            BaseIOStream In;
            OpenOn(In, Huge + Tail);
            EXPECT_EQ(C.Read(&In), Tail.empty() ? 0u : 1u) << C.Name;  // the cut element is dropped
            EXPECT_TRUE(In.ReadFailed()) << C.Name;
        }
    }
}

// A lying count makes no more than a few elements ready ahead of the file,
// also for the lines inside a section.
TEST_F(IOStreamTest, AHugeCountMakesFewElementsReady) {
    const Bytes Huge = I32(0x7FFFFFFF);
    BaseIOStream In;
    // The count is followed by one token: Type 0, SubType 0, Value 1 and an empty Name. Capacity
    // stays bounded despite the claimed count.
    OpenOn(In, Huge + I32(0) + I32(0) + I32(1) + Str(""));
    Expression E;
    In.ReadExpression(E);
    EXPECT_EQ(E.size(), 1u);
    EXPECT_LE(E.m_Capacity, kMaxElementsAhead);
    ASSERT_TRUE(In.Close());

    // The section count is 1; its line then claims 0x7FFFFFFF tokens but holds only the start of
    // one token, "a".
    OpenOn(In, I32(1) + Huge + Str("a"));
    TextTokenSection T;
    In.ReadTextTokenSection(T);
    EXPECT_TRUE(In.ReadFailed());
    ASSERT_EQ(T.m_Capacity, 1u);
    EXPECT_LE(T.m_Items[0]->m_Capacity, kMaxElementsAhead);  // the line cut short, kept for reuse
    ASSERT_TRUE(In.Close());
}

// Writes the count, then Count tokens, each with Type 4, SubType -1, Value i and Name "t" followed
// by i, for example "t2" for i=2.
Bytes StoredExpression(int Count) {
    Bytes Out = I32(uint32_t(Count));
    for (int i = 0; i < Count; ++i) Out += I32(4) + I32(uint32_t(-1)) + I32(uint32_t(i)) + Str("t" + std::to_string(i));
    return Out;
}

// A container read ends as that many pushes would: the array grown by
// doubling, the slots past the count in their reset state, and the element
// objects kept from one read to the next.
TEST_F(IOStreamTest, AContainerReadGrowsAsItsPushesWouldAndKeepsItsElements) {
    BaseIOStream In;
    // Three expressions of 5, 3 and 9 tokens are stored back to back and read into the same
    // Expression.
    OpenOn(In, StoredExpression(5) + StoredExpression(3) + StoredExpression(9));
    Expression E;
    E.push_back(Token());
    E.at(0).Aux = 7;
    // First is the heap object behind slot 0, checked to stay the same object after the read.
    Token* const First = E.m_Items[0];

    In.ReadExpression(E);
    ASSERT_EQ(E.size(), 5u);
    // 8 is the first power of two not below 5, and 16 the first not below 9, as growth by doubling
    // gives.
    EXPECT_EQ(E.m_Capacity, 8u);
    EXPECT_EQ(E.m_Items[0], First);
    EXPECT_EQ(E.at(0).Aux, -1);  // not stored: a read token has it unset
    // All eight slots are saved, including those past the size, to show that they are reused
    // rather than replaced.
    std::vector<Token*> Objects(E.m_Items, E.m_Items + 8);

    In.ReadExpression(E);
    ASSERT_EQ(E.size(), 3u);
    EXPECT_EQ(E.m_Capacity, 8u);
    EXPECT_EQ(std::vector<Token*>(E.m_Items, E.m_Items + 8), Objects);
    EXPECT_EQ(E.at(2).Type, 4);
    EXPECT_EQ(E.at(2).SubType, -1);
    EXPECT_EQ(E.at(2).Value, 2);
    EXPECT_STREQ(E.at(2).Name.c_str(), "t2");
    // Slots 3 and 4 held t3 and t4 from the first read, yet now show the reset values Type -1,
    // Value 0 and an empty Name, like slots 5 to 7.
    for (unsigned i = 3; i < 8; ++i) {
        EXPECT_EQ(E.m_Items[i]->Type, -1) << i;
        EXPECT_EQ(E.m_Items[i]->Value, 0) << i;
        EXPECT_STREQ(E.m_Items[i]->Name.c_str(), "") << i;
    }

    In.ReadExpression(E);
    ASSERT_EQ(E.size(), 9u);
    EXPECT_EQ(E.m_Capacity, 16u);
    // After growing to 16, the first eight objects are unchanged: only the array of pointers was
    // reallocated, not the tokens.
    EXPECT_EQ(std::vector<Token*>(E.m_Items, E.m_Items + 8), Objects);
    EXPECT_STREQ(E.at(8).Name.c_str(), "t8");
    EXPECT_FALSE(In.ReadFailed());
}

// The stream reads ahead in blocks; strings, values and tokens that straddle
// a block come back whole.
TEST_F(IOStreamTest, AFileOfManyBlocksReadsBackWhole) {
    Bytes File;
    std::vector<std::string> Texts;
    // String lengths are i*977 mod 1500, for example 977 for i=1 and 454 for i=2, so strings of
    // varied length fall across block edges; each is followed by its index.
    for (int i = 0; i < 400; ++i) {
        Texts.emplace_back(size_t(i * 977 % 1500), char('a' + i % 26));
        File += Str(Texts.back()) + I32(uint32_t(i));
    }
    // The file ends with 20000 tokens and a 70000-byte text, which reads back as 65534 bytes
    // before the closing 42.
    File += StoredExpression(20000) + Bytes(70000, '\x9E') + '\0' + I32(42);
    BaseIOStream In;
    OpenOn(In, File);
    for (int i = 0; i < 400; ++i) {
        mystr Text;
        int Value = -1;
        In.ReadString(Text);
        In.ReadInt(&Value);
        // ASSERT stops at the first mismatch, since after one misread every later value would be
        // misaligned too.
        ASSERT_EQ(Text.c_str(), Texts[size_t(i)]) << i;
        ASSERT_EQ(Value, i);
    }
    Expression E;
    In.ReadExpression(E);
    ASSERT_EQ(E.size(), 20000u);
    for (unsigned i = 0; i < E.size(); ++i) {
        ASSERT_EQ(E.at(i).Value, int(i));
        ASSERT_EQ(E.at(i).Name.c_str(), "t" + std::to_string(i));
    }
    mystr Long;
    int Last = 0;
    In.ReadString(Long);
    In.ReadInt(&Last);
    EXPECT_EQ(Long.size(), 65534u);
    EXPECT_EQ(Last, 42);
    EXPECT_FALSE(In.ReadFailed());
}

TEST_F(IOStreamTest, LongStringsKeep65534BytesAndTheNextValueLinesUp) {
    // Per copy, 70000 - 65534 = 4466 bytes are skipped to reach the terminator before 42.
    const Bytes Long = Bytes(70000, '\x9E') + '\0' + I32(42);  // 70000 times 'a'
    BaseIOStream In;
    OpenOn(In, Long + Long + Long);
    int Next = 0;

    // The buffer is filled with 'z' so that an unterminated or short result would show.
    std::vector<char> Buffer(kStringBufferSize, 'z');  // exactly what the slot asks for
    In.ReadCString(Buffer.data());
    EXPECT_EQ(std::string(Buffer.data()), std::string(65534, 'a'));
    In.ReadInt(&Next);
    EXPECT_EQ(Next, 42);

    mystr Str;
    In.ReadString(Str);
    EXPECT_EQ(Str.size(), 65534u);
    In.ReadInt(&Next);
    EXPECT_EQ(Next, 42);

    std::string Std;
    ReadStdString(&In, Std);
    EXPECT_EQ(Std, std::string(65534, 'a'));
    // Next is reset to 0 so that the 42 is known to come from this read, not from a leftover.
    Next = 0;
    In.ReadInt(&Next);
    EXPECT_EQ(Next, 42);
    EXPECT_FALSE(In.ReadFailed());

    // Written, such a text is cut so that the reader can hold it.
    const std::string Text(70000, 'a');
    EXPECT_EQ(Encode([&](IIOStream* S) { S->WriteCString(Text.c_str()); }), Bytes(65534, '\x9E') + '\0');
}

// The readers reuse their buffers: a shorter string after a longer one, an
// empty one and one cut by the end of the file keep nothing of the one
// before.
TEST_F(IOStreamTest, EachStringReadKeepsNothingOfTheOneBefore) {
    // Each copy holds 300 'a's, "bc", an empty string, then ~'d' with no terminator. Doubled, that
    // 'd' runs into the second copy's 300 'a's, so eight reads give 300 'a's, "bc", "", 'd' plus
    // 300 'a's, "bc", "", a "d" cut by end of file, and "" past it.
    const Bytes Strings = Bytes(300, '\x9E') + '\0' + "\x9D\x9C" + '\0' + '\0' + "\x9B";  // a x 300, "bc", "", "d..."
    // Both ReadString into a mystr and ReadStdString into a std::string must give the same
    // sequence.
    for (const bool Std : {false, true}) {
        BaseIOStream In;
        OpenOn(In, Strings + Strings);
        std::vector<std::string> Read;
        for (int i = 0; i < 8; ++i) {
            std::string Text;
            if (Std) {
                ReadStdString(&In, Text);
            } else {
                mystr Str;
                In.ReadString(Str);
                Text = Str.c_str();
            }
            Read.push_back(Text);
        }
        const std::string A300(300, 'a');
        EXPECT_EQ(Read, (std::vector<std::string>{A300, "bc", "", "d" + A300, "bc", "", "d", ""})) << Std;
        EXPECT_TRUE(In.ReadFailed());
    }
}

TEST_F(IOStreamTest, AFailedWriteIsNoGoodClose) {
    // /dev/full accepts the open but fails every write for lack of space.
    for (int Size : {4, 100000}) {  // caught by the flush at close, or by the write itself
        BaseIOStream Stream;
        ASSERT_TRUE(Stream.Open("/dev/full", "wb"));
        const std::string Data(Size, 'x');
        Stream.Write(Data.data(), Size);
        // Close reports the failure and still closes the stream.
        EXPECT_FALSE(Stream.Close()) << Size;
        EXPECT_FALSE(Stream.IsOpen());
        EXPECT_TRUE(Stream.Close());  // nothing open any more
    }
}

TEST_F(IOStreamTest, AStreamDeletedThroughTheInterfaceClosesItsFile) {
    const std::string Path = PathOf("owned.bin");
    // Deleting through IIOStream* runs BaseIOStream's destructor only if IIOStream's destructor is
    // virtual; the file holding 7 afterwards shows that it ran and flushed.
    IIOStream* Stream = new BaseIOStream;
    ASSERT_TRUE(Stream->Open(Path.c_str(), "wb"));
    Stream->WriteInt(7);
    delete Stream;
    EXPECT_EQ(ReadAll(Path), I32(7));
}

TEST_F(IOStreamTest, SafeWriteReplacesTheFileOnlyWhenAllOfItWasWritten) {
    const std::string Target = PathOf("save.dat");
    WriteAll(Target, "old");
    BaseIOStream Stream;
    const auto WriteBig = [](IIOStream* S) {
        const std::string Big(1000, 'n');
        S->Write(Big.data(), int(Big.size()));
    };

    // The file system refuses more than 64 bytes per file for a moment.
    rlimit Saved;
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignoring it
    // makes the write fail instead. The limit and handler are restored right after the write so
    // that the rest of the test can write freely.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Saved), 0);
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Saved;
    Small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    // The write goes beyond 64 bytes and fails, so WriteFileSafely must report false and leave the
    // target holding "old".
    const bool Written = WriteFileSafely(&Stream, Target.c_str(), WriteBig);
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_FALSE(Written);
    EXPECT_EQ(ReadAll(Target), "old");
    EXPECT_FALSE(Stream.IsOpen());
    // The folder can hold only save.dat because this test never called Encode or OpenOn.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Folder), fs::directory_iterator()), 1)
        << "the temporary file is gone";

    // A target whose folder does not exist gives false.
    EXPECT_FALSE(WriteFileSafely(&Stream, PathOf("no/such/folder.dat").c_str(), WriteBig));

    EXPECT_TRUE(WriteFileSafely(&Stream, Target.c_str(), WriteBig));
    EXPECT_EQ(ReadAll(Target), std::string(1000, 'n'));
    EXPECT_FALSE(Stream.IsOpen());
    // After a success, save.dat is still the only entry, so no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Folder), fs::directory_iterator()), 1);
}

TEST(MemoryStream, ReadsBackWhatWasWrittenLastAndNoticesItsEnd) {
    MemoryIOStream Stream;
    // Reading before anything was written fails at once and leaves Value at 5.
    ASSERT_TRUE(Stream.Open(nullptr, "rb"));  // nothing written yet: nothing to read
    int Value = 5;
    Stream.ReadInt(&Value);
    EXPECT_TRUE(Stream.ReadFailed());
    EXPECT_EQ(Value, 5);
    EXPECT_TRUE(Stream.Close());

    // Each "wb" open starts the bytes anew: after round 2, Bytes() holds only round 2's int and
    // "abc".
    for (int Round : {1, 2}) {
        ASSERT_TRUE(Stream.Open(nullptr, "wb"));
        Stream.WriteInt(Round);
        Stream.WriteCString("abc");
        EXPECT_TRUE(Stream.Close());
        EXPECT_EQ(Stream.Bytes(), I32(Round) + "\x9E\x9D\x9C" + std::string(1, '\0'));
    }
    ASSERT_TRUE(Stream.Open(nullptr, "rb"));
    Stream.ReadInt(&Value);
    char Text[kStringBufferSize];
    Stream.ReadCString(Text);
    EXPECT_FALSE(Stream.ReadFailed());
    EXPECT_EQ(Value, 2);
    EXPECT_STREQ(Text, "abc");
    // After the int and the string the stream is at its end, so this ReadInt fails.
    Stream.ReadInt(&Value);
    EXPECT_TRUE(Stream.ReadFailed());
    EXPECT_TRUE(Stream.Close());
}

TEST(IOStreamDeathTest, EveryOperationOnAClosedStreamStops) {
    // These are static so that the captureless lambdas below can name them: a lambda with no
    // captures may use variables of static storage duration.
    static mystr S;
    static vector_mystr V;
    static Expression E;
    static TextTokenSection T;
    static DrawTask D;
    static Sprite Sp;
    static Button B;
    static EffectData Ef;
    static UpdateData Up;
    static nsTextManager::Record R;
    static RubyTextToken RT;
    static RubyTextTokenLine RL;
    static TextToken TT;
    static TextTokenLine TL;
    static std::string Std;
    static std::map<std::string, int> M;
    static int I;
    static bool Flag;
    static char Buffer[kStringBufferSize];
    const std::function<void(IIOStream*)> Operations[] = {
        [](IIOStream* X) { X->WriteInt(1); },
        [](IIOStream* X) { X->WriteCString("a"); },
        [](IIOStream* X) { X->Write("a", 1); },
        [](IIOStream* X) { X->ReadInt(&I); },
        [](IIOStream* X) { X->ReadCString(Buffer); },
        [](IIOStream* X) { X->Read(Buffer, 1); },
        [](IIOStream* X) { X->WriteString(S); },
        [](IIOStream* X) { X->WriteStringVector(V); },
        [](IIOStream* X) { X->WriteExpression(E); },
        [](IIOStream* X) { X->WriteTextTokenSection(T); },
        [](IIOStream* X) { X->ReadString(S); },
        [](IIOStream* X) { X->ReadStringVector(V); },
        [](IIOStream* X) { X->ReadExpression(E); },
        [](IIOStream* X) { X->ReadTextTokenSection(T); },
        [](IIOStream* X) { X->WriteDrawTask(D); },
        [](IIOStream* X) { X->WriteSprite(Sp); },
        [](IIOStream* X) { X->WriteButton(B); },
        [](IIOStream* X) { X->WriteEffectData(Ef); },
        [](IIOStream* X) { X->WriteUpdateData(Up); },
        [](IIOStream* X) { X->ReadDrawTask(D); },
        [](IIOStream* X) { X->ReadSprite(Sp); },
        [](IIOStream* X) { X->ReadButton(B); },
        [](IIOStream* X) { X->ReadEffectData(Ef); },
        [](IIOStream* X) { X->ReadUpdateData(Up); },
        [](IIOStream* X) { X->WriteRecord(R); },
        [](IIOStream* X) { X->ReadRecord(R); },
        [](IIOStream* X) { ReadValue(X, I); },
        [](IIOStream* X) { WriteValue(X, Flag); },
        [](IIOStream* X) { ReadStdString(X, Std); },
        [](IIOStream* X) { WriteStdString(X, Std); },
        [](IIOStream* X) { ReadStringIntMap(X, M); },
        [](IIOStream* X) { WriteStringIntMap(X, M); },
        [](IIOStream* X) { ReadRubyTextToken(X, RT); },
        [](IIOStream* X) { WriteRubyTextToken(X, RT); },
        [](IIOStream* X) { ReadRubyTextTokenLine(X, RL); },
        [](IIOStream* X) { WriteRubyTextTokenLine(X, RL); },
        [](IIOStream* X) { ReadTextToken(X, TT); },
        [](IIOStream* X) { WriteTextToken(X, TT); },
        [](IIOStream* X) { ReadTextTokenLine(X, TL); },
        [](IIOStream* X) { WriteTextTokenLine(X, TL); },
    };
    int Index = 0;
    for (const auto& Operation : Operations) {
        // EXPECT_EXIT runs each operation in a child process on a never-opened stream and expects
        // an exit with EXIT_FAILURE and the given message on stderr; Index names the operation
        // that failed.
        EXPECT_EXIT(
            {
                BaseIOStream Closed;
                Operation(&Closed);
            },
            testing::ExitedWithCode(EXIT_FAILURE), U8("エラー！: ファイルがオープンされていません！"))
            << "operation " << Index;
        ++Index;
    }
}

TEST(IOStreamDeathTest, OpeningAnOpenStreamStops) {
    // The first Open on /dev/null succeeds, so only the second one, on an already open stream, can
    // end the process.
    EXPECT_EXIT(
        {
            BaseIOStream Stream;
            Stream.Open("/dev/null", "rb");
            Stream.Open("/dev/null", "rb");
        },
        testing::ExitedWithCode(EXIT_FAILURE), U8("エラー！: ファイルは既にオープンされています！"));
}
