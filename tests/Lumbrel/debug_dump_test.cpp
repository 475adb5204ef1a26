// The debug dumps over a test engine: what each writes, when it stays
// silent, and the bytes of the log files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "BufferingStream.h"
#include "DebugDump.h"
#include "foundation/CommandHeap.h"
#include "foundation/TextTokenSection.h"
#include "kit/CDbg.h"
#include "managers/ITMAccessor.h"
#include "managers/TaskManager.h"
#include "support/ProbeCommand.h"
#include "support/RecordingTextStream.h"
#include "support/TempFolder.h"
#include "support/TestNovelPlayer.h"

using nsTovrelLib::nsTaskManager::DrawTask;
using tovrel_test::RecordingTextStream;

namespace {

// SetUp registers the probe command type before any test creates one. It also points the global
// accessor at this fixture's engine, so the Current… helpers and GetTMAccessor read the same
// engine the tests change.
class DumpTest : public testing::Test {
protected:
    void SetUp() override {
        tovrel_test::ProbeCommand::Register();
        SetTMAccessor(&Engine);
    }
    // Appends a probe command to the engine's list; the dump writes it as "probe" followed by
    // Number.
    void AddProbe(int Number) {
        Engine.CommandList().AddCommand(nsTovrelLib::CreateCommand(tovrel_test::ProbeCommand::kType), Number);
    }
    nsTovrelLib::nsTaskManager::TaskManager& Tasks() { return Engine.Tasks(); }

    tovrel_test::TestNovelPlayer Engine;
    RecordingTextStream Log;
};

// Builds a text section with one line for each inner list and one token for each word, passing the
// same limits to every push.
nsTovrelLib::TextTokenSection Section(std::initializer_list<std::initializer_list<const char*>> Lines) {
    nsTovrelLib::TextTokenSection Result;
    for (auto& Words : Lines) {
        nsTovrelLib::TextTokenLine Line;
        for (const char* Word : Words) {
            nsTovrelLib::TextToken Token;
            Token.Text = Word;
            Line.push_back(Token, 100000);
        }
        Result.push_back(Line, 100000, 100000);
    }
    return Result;
}

// Last holds the command index seen most recently, and CmdList returns true only when it writes a
// line. For example, at index 0 it writes "   0：probe 7", with the index right-aligned in four
// places.
TEST_F(DumpTest, CommandIndexIsLoggedOnceWhenItChangesAndOnlyWithinTheList) {
    AddProbe(7);
    AddProbe(8);
    int Last = -1;
    auto& Commands = Engine.CommandList();

    EXPECT_FALSE(nsDebugDump::CmdList(Engine, Log, Last));  // still -1: nothing
    Commands.SetIterator(0);
    EXPECT_TRUE(nsDebugDump::CmdList(Engine, Log, Last));
    EXPECT_FALSE(nsDebugDump::CmdList(Engine, Log, Last));  // unchanged
    EXPECT_EQ(Log.Text(), "   0：probe 7\n");

    // An index past the end, or -1, still updates Last but writes nothing. Because Last was
    // updated, moving back to index 1 counts as a change and gets logged.
    Commands.SetIterator(2);  // moved past the last command
    EXPECT_FALSE(nsDebugDump::CmdList(Engine, Log, Last));
    EXPECT_EQ(Last, 2);
    Commands.SetIterator(-1);
    EXPECT_FALSE(nsDebugDump::CmdList(Engine, Log, Last));
    Commands.SetIterator(1);
    EXPECT_TRUE(nsDebugDump::CmdList(Engine, Log, Last));
    Commands.PopIterator();  // no index at all
    EXPECT_FALSE(nsDebugDump::CmdList(Engine, Log, Last));
    EXPECT_EQ(Log.Text(), "   0：probe 7\n   1：probe 8\n");
}

// Last starts as the initial pattern, so an untouched pattern writes nothing. Any change writes
// the heading and then every field: Type, Time, the colour as three columns of width 3, all ten
// nArg and all ten strArg.
TEST_F(DumpTest, PatternRecordIsWrittenWholeWithColourColumns) {
    auto Last = nsDebugDump::InitialEffectPattern();
    EXPECT_FALSE(nsDebugDump::Pattern(nsDebugDump::CurrentEffectPattern(), "<画面効果パターンのパラメータ>\n", Log,
                                      Last));

    auto* Effect = GetTMAccessor()->GetEffectData();
    Effect->Type = 3;
    Effect->Time = 0xFFFFFFFFu;  // printed as a signed number
    Effect->Color = RGB(255, 128, 0);
    Effect->nArg[9] = -5;
    Effect->strArg[0] = "布";
    EXPECT_TRUE(nsDebugDump::Pattern(nsDebugDump::CurrentEffectPattern(), "<画面効果パターンのパラメータ>\n", Log,
                                     Last));
    std::string Expected = "<画面効果パターンのパラメータ>\n\tType = 3;\n\tTime = -1;\n\tColor = (255, 128,   0);\n";
    for (int i = 0; i < 10; ++i) Expected += "\tnArg[" + std::to_string(i) + "] = " + (i == 9 ? "-5" : "0") + ";\n";
    for (int i = 0; i < 10; ++i) Expected += "\tstrArg[" + std::to_string(i) + "] = " + (i == 0 ? "布" : "") + ";\n";
    EXPECT_EQ(Log.Text(), Expected);

    // The previous call copied the written pattern into Last, so the same pattern compares equal
    // and writes nothing.
    Log.Clear();
    EXPECT_FALSE(nsDebugDump::Pattern(nsDebugDump::CurrentEffectPattern(), "-\n", Log, Last));
    Effect->strArg[9] = "x";  // a string alone is a change
    EXPECT_TRUE(nsDebugDump::Pattern(nsDebugDump::CurrentEffectPattern(), "-\n", Log, Last));
}

// The update group prints its doubles with %f, its colours as three width-3 columns, and its Dw
// values as signed numbers, so 0x80000000 prints as -2147483648. Its first line is UpdateI[0].
TEST_F(DumpTest, TemporariesFormatDoublesInFullAndTreatAStandingNaNAsUnchanged) {
    nsDebugDump::TempVarCopy Last;
    auto* Access = GetTMAccessor();
    *Access->GetUpdateD(1) = 1e308;
    *Access->GetUpdateC(3) = RGB(1, 22, 255);
    *Access->GetUpdateS(2) = "あ";
    *Access->GetUpdateDw(0) = 0x80000000u;
    EXPECT_TRUE(nsDebugDump::TempVars(nsDebugDump::CurrentUpdateTempVars(), "Update", Log, Last));
    const std::string& Text = Log.Text();
    EXPECT_EQ(Text.rfind("<画面更新用一時変数>\n\tUpdateI[0] = 0;\n", 0), 0u);
    // With %f, 1e308 prints 309 integer digits plus ".000000", so the line fits in 400 bytes.
    char Big[400];
    std::snprintf(Big, sizeof Big, "\tUpdateD[1] = %f;\n", 1e308);
    EXPECT_NE(Text.find(Big), std::string::npos);
    EXPECT_NE(Text.find("\tUpdateD[0] = 0.000000;\n"), std::string::npos);
    EXPECT_NE(Text.find("\tUpdateC[3] = (  1,  22, 255);\n"), std::string::npos);
    EXPECT_NE(Text.find("\tUpdateS[2] = あ;\n"), std::string::npos);
    EXPECT_NE(Text.find("\tUpdateDw[0] = -2147483648;\n"), std::string::npos);
    EXPECT_NE(Text.find("\tUpdateBy[3] = 0;\n"), std::string::npos);

    *Access->GetEffectD(0) = std::numeric_limits<double>::quiet_NaN();
    // The effect group keeps its own copy of its last values, so its first call counts as a change
    // even though the update group was already logged.
    nsDebugDump::TempVarCopy EffectLast;
    Log.Clear();
    EXPECT_TRUE(nsDebugDump::TempVars(nsDebugDump::CurrentEffectTempVars(), "Effect", Log, EffectLast));
    EXPECT_EQ(Log.Text().rfind("<画面効果用一時変数>\n\tEffectI[0] = 0;\n", 0), 0u);
    // A NaN that stays in place counts as unchanged, even though NaN never compares equal to
    // itself.
    EXPECT_FALSE(nsDebugDump::TempVars(nsDebugDump::CurrentEffectTempVars(), "Effect", Log, EffectLast));
}

// Every line starts with the ">" prefix. Booleans print as True or False, and each type prints its
// own fields. A type the dump does not name, such as 77, prints as a number together with its
// plug-in arguments.
TEST_F(DumpTest, DrawTaskOfEachKind) {
    DrawTask Rect;
    Rect.Type = DrawTask::TYPE_RECT;
    Rect.IsShow = true;
    Rect.Z = 4;
    Rect.A = 200;
    Rect.RectPos = {1, 2, 3, 4};
    Rect.Degree = 0;
    DrawTask Text;
    Text.Type = DrawTask::TYPE_TEXT;
    Text.IsShow = false;
    Text.X = -1;
    Text.Text = Section({{"a", "b"}, {"c"}});
    Text.Degree = 90.5f;
    DrawTask Picture;
    Picture.Type = DrawTask::TYPE_GRAPHIC;
    Picture.FileName = "bg\\朝.png";
    Picture.SrcRect = {0, 0, 800, 600};
    Picture.ScalingX = 1.5f;
    Picture.ScalingY = 2;
    Picture.BltType = 4;
    DrawTask Plugin;
    Plugin.Type = 77;
    Plugin.nArg[2] = 9;
    Plugin.strArg[1] = "p";

    for (const DrawTask* Task : {&Rect, &Text, &Picture, &Plugin}) DumpDrawTask(*Task, &Log, ">");
    const std::string& Out = Log.Text();
    std::string ExpectedRect =
        "><描画タスク>\n>\tType = TYPE_RECT;\n>\tIsShow = True;\n>\tZ = 4;\n>\tA = 200;\n>\tZZ = 0;\n"
        ">\tBltType = 0;\n>\tRectPos = (1, 2, 3, 4);\n>\tDegree = 0.000000;\n";
    EXPECT_EQ(Out.substr(0, ExpectedRect.size()), ExpectedRect);
    // Text tasks print X, Y, Z and A as one tuple. A keeps its default value here, which the test
    // reads back from the task.
    EXPECT_NE(Out.find(">\tType = TYPE_TEXT;\n>\tIsShow = False;\n>\t(X, Y, Z, A) = (-1, 0, 0, " +
                       std::to_string(Text.A) + ");\n"),
              std::string::npos);
    // Tokens within a line are joined together, and each line ends with a literal backslash-n, so
    // {"a","b"},{"c"} becomes "ab\nc\n".
    EXPECT_NE(Out.find(">\tText = ab\\nc\\n;\n>\tDegree = 90.500000;\n"), std::string::npos);
    EXPECT_NE(Out.find(">\tFileName = bg\\朝.png;\n>\tSrcRect = (0, 0, 800, 600);\n>\tScalingX = 1.500000;\n"
                       ">\tScalingY = 2.000000;\n"),
              std::string::npos);
    EXPECT_NE(Out.find(">\tBltType = 4;\n"), std::string::npos);
    EXPECT_NE(Out.find(">\tType = 77;\n"), std::string::npos);
    EXPECT_NE(Out.find(">\tnArg[2] = 9;\n"), std::string::npos);
    EXPECT_NE(Out.find(">\tstrArg[1] = p;\n"), std::string::npos);
    EXPECT_STREQ(JoinTextSection(nsTovrelLib::TextTokenSection()), "");
}

// Last starts empty and equal to the empty task list. Each logged task is indented one extra tab
// below the list's EffectType and UpdateType lines.
TEST_F(DumpTest, DrawTaskListIsLoggedWhenATaskOrTheLengthChanges) {
    std::vector<DrawTask> Last;
    EXPECT_FALSE(nsDebugDump::DrawTaskList(Engine, Log, Last));  // empty as remembered
    DrawTask Task;
    Task.Type = DrawTask::TYPE_RECT;
    Tasks().GetTaskList().push_back(Task);
    EXPECT_TRUE(nsDebugDump::DrawTaskList(Engine, Log, Last));
    EXPECT_EQ(Log.Text().rfind(
                  "<描画タスクリスト>\n\tEffectType = 0;\n\tUpdateType = 0;\n\t<描画タスク>\n\t\tType = TYPE_RECT;\n",
                  0),
              0u);
    Log.Clear();
    EXPECT_FALSE(nsDebugDump::DrawTaskList(Engine, Log, Last));
    Tasks().GetTaskList()[0].nArg[0] = 1;  // plug-in arguments take no part in the comparison
    EXPECT_FALSE(nsDebugDump::DrawTaskList(Engine, Log, Last));
    Tasks().GetTaskList()[0].X = 1;
    EXPECT_TRUE(nsDebugDump::DrawTaskList(Engine, Log, Last));
    // Emptying the list is a length change, so the header is written alone.
    Tasks().GetTaskList().clear();
    Log.Clear();
    EXPECT_TRUE(nsDebugDump::DrawTaskList(Engine, Log, Last));
    EXPECT_EQ(Log.Text(), "<描画タスクリスト>\n\tEffectType = 0;\n\tUpdateType = 0;\n");
}

// Local and Global hold the last values shown. Within each heap, lines come in name order: "a"
// comes before "b" even though "b" was set first.
TEST_F(DumpTest, VariablesRefreshTheDebugWindowOnlyOnAChange) {
    CDbg Window;
    nsTovrelLib::SingleHeap::Map Local, Global;
    EXPECT_FALSE(nsDebugDump::Variables(Engine, Window, Local, Global));
    Engine.GetLocalVariableHeap()->Set("b", 2);
    Engine.GetLocalVariableHeap()->Set("a", -1);
    Engine.GetGlobalVariableHeap()->Set("g", 5);
    EXPECT_TRUE(nsDebugDump::Variables(Engine, Window, Local, Global));
    std::vector<std::string> Expected = {"<内部変数>", "a：-1", "b：2", "<外部変数>", "g：5"};
    EXPECT_EQ(Window.Lines(), Expected);

    // Setting a variable to the value it already has is not a change, so the window still shows
    // only the five lines written so far.
    Engine.GetLocalVariableHeap()->Set("a", -1);  // the same value
    EXPECT_FALSE(nsDebugDump::Variables(Engine, Window, Local, Global));
    EXPECT_EQ(Window.TotalWritten(), 5);
    Engine.GetGlobalVariableHeap()->Set("g", 6);
    EXPECT_TRUE(nsDebugDump::Variables(Engine, Window, Local, Global));
    Expected.back() = "g：6";
    EXPECT_EQ(Window.Lines(), Expected);  // cleared first, not appended
}

// Files are written only when the stream is destroyed, and the header line is written even when
// nothing was printed. A single print of 2000 characters is cut to 1024. A stream whose folder
// does not exist takes prints without failing the test.
TEST(BufferingStreamTest, WritesHeaderAndTextAtDestructionAndCutsLongLines) {
    tovrel_test::TempFolder Folder;
    {
        BufferingStream Empty((Folder / "Empty.log").c_str(), 102400);
        BufferingStream Log((Folder / "Log.log").c_str(), 102400);
        Log.Print("%4d：", 3);
        Log.Print("%s", std::string(2000, 'x').c_str());
        BufferingStream Nowhere((Folder / "no/such/folder.log").c_str(), 0);
        Nowhere.Print("lost");
        EXPECT_FALSE(Folder.Exists("Log.log"));  // nothing on disk while it lives
    }
    EXPECT_EQ(Folder.Read("Empty.log"), "/-----出力結果-----/\n");
    EXPECT_EQ(Folder.Read("Log.log"), "/-----出力結果-----/\n   3：" + std::string(1024, 'x'));
}

// With a cap of 10, the five lines "0\n" to "4\n" fill exactly ten bytes. After them come one
// empty line and a closing "/-----" line, and the remaining prints are dropped, keeping the file
// under 200 bytes.
TEST(BufferingStreamTest, StopsAtItsCapWithOneClosingLine) {
    tovrel_test::TempFolder Folder;
    {
        BufferingStream Log((Folder / "Capped.log").c_str(), 0, 10);
        for (int i = 0; i < 1000; ++i) Log.Print("%d\n", i % 10);
    }
    std::string Text = Folder.Read("Capped.log");
    std::string Header = "/-----出力結果-----/\n";
    ASSERT_EQ(Text.rfind(Header + "0\n1\n2\n3\n4\n\n/-----", 0), 0u) << Text;
    EXPECT_EQ(Text.find("5\n"), std::string::npos);
    EXPECT_LT(Text.size(), 200u);
}

}  // namespace
