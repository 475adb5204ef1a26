/*
 * Runs the Orrendu printer as a separate process on object and scenario files made in the test
 * folder, and checks its console output, stderr, exit code and wait for Enter. Expected output is
 * built from the header constants, so most tests compare the whole stream byte for byte. Every
 * case here exits with code 0 except a command type with no plug-in, including read failures and a
 * wrong argument count.
 */
#include "support/ToolTest.h"

using namespace tovrel_test;

namespace {

// The printer's own star lines (they differ from the linker's).
const std::string kLabelHeader = U8("\n/***********ラベル名***********/\n※負数の場合は未定義\n");
const std::string kSymbolHeader = U8(
    "\n/**********シンボル名**********/\n1：内部変数\n2：外部変数\n3：ボタン名\n4：スプライト名\n※負数の場合は未定義\n");
const std::string kCommandHeader = U8("\n/*************命令*************/\n");
const std::string kSectionEnd = "/******************************/\n";
const std::string kDone = U8("\n正常終了\n");
const std::string kReadFailed = U8("\nファイルの読み込みに失敗しました！\n");
const std::string kUsage = U8(
    "オブジェクトファイルひとつかスクリプトファイルひとつを、実行ファイルのアイコンにドラッグ＆ドロップしてください！\n");

using OrrenduTest = ToolTest;

}  // namespace

TEST_F(OrrenduTest, PrintsAnObjectFileWithItsReferences) {
    const std::string Path = Object("a.obj",
                                    "@start:\n"
                                    "text \"ミナ\" \"やあ\"\n"
                                    "jump @far\n"
                                    "symbol x 1\n"
                                    "symbol b -3\n");
    const ToolResult R = Run("Orrendu", {Path});
    ASSERT_TRUE(R.Exited);
    EXPECT_EQ(R.ExitCode, 0);
    // Labels and symbols are listed sorted by name, not in file order: @far comes before @start
    // and b before x. The undefined @far shows -1, and commands are numbered from 0, right-aligned
    // to four characters.
    EXPECT_EQ(R.Out, U8("\nオブジェクトファイルの読み込みに成功！\n") + kLabelHeader + U8("@far：-1\n@start：0\n") +
                         kSectionEnd + kSymbolHeader + U8("b：-3\nx：1\n") + kSectionEnd + kCommandHeader +
                         U8("   0：text \"ミナ\" \"やあ\"\n   1：jump @far\n") + kSectionEnd + kDone);
    // A release program: the plug-in loader says nothing.
    EXPECT_EQ(R.Err, "");
}

TEST_F(OrrenduTest, ScenarioFileIsTriedAsAnObjectFirstThenReadAsAScenario) {
    // A tag followed by twelve zero bytes is no object, so the printer falls back to reading it as
    // a scenario. Its expected output is all three sections with nothing in them.
    Dir.Write("empty.dat", std::string(".scr") + std::string(12, '\0'));
    const ToolResult Empty = Run("Orrendu", {Dir / "empty.dat"});
    EXPECT_EQ(Empty.ExitCode, 0);
    EXPECT_EQ(Empty.Out, U8("\nスクリプトファイルの読み込みに成功！\n") + kLabelHeader + kSectionEnd + kSymbolHeader +
                             kSectionEnd + kCommandHeader + kSectionEnd + kDone);

    const std::string Path = Object("scenario.dat", "@start:\nwait 1000\nend\n", true);
    const ToolResult R = Run("Orrendu", {Path});
    EXPECT_EQ(R.ExitCode, 0);
    // Only command lines start with three spaces, so this compares the command listing alone.
    EXPECT_EQ(LinesStartingWith(R.Out, "   "), (std::vector<std::string>{U8("   0：wait 1000\n"), U8("   1：end\n")}));
    EXPECT_TRUE(EndsWith(R.Out, kDone));
}

TEST_F(OrrenduTest, AFileItCannotReadPrintsOnlyTheFailure) {
    Object("whole.obj", "@start:\ntext \"abc\"\nsymbol v 2\n");
    const std::string Whole = Dir.Read("whole.obj");
    // Dropping the last two bytes cuts an otherwise valid object. "short" is shorter than a tag,
    // and text.txt holds a makefile line. Each of these, and the missing file, must print the
    // failure line and nothing else.
    Dir.Write("cut.obj", Whole.substr(0, Whole.size() - 2));
    Dir.Write("short", ".sc");
    Dir.Write("text.txt", "start.obj\r\n");
    for (const char* Name : {"missing.obj", "cut.obj", "short", "text.txt"}) {
        SCOPED_TRACE(Name);
        const ToolResult R = Run("Orrendu", {Dir / Name});
        ASSERT_TRUE(R.Exited);
        EXPECT_EQ(R.ExitCode, 0);
        EXPECT_EQ(R.Out, kReadFailed);
    }
}

TEST_F(OrrenduTest, AnythingButOneArgumentPrintsTheUsageOnly) {
    const std::string Path = Object("a.obj", "end\n");
    // Both an empty argument list and a valid path given twice print only the usage text.
    for (const std::vector<std::string>& Args : {std::vector<std::string>{}, std::vector<std::string>{Path, Path}}) {
        SCOPED_TRACE(Args.size());
        const ToolResult R = Run("Orrendu", Args);
        ASSERT_TRUE(R.Exited);
        EXPECT_EQ(R.ExitCode, 0);
        EXPECT_EQ(R.Out, kUsage);
    }
}

TEST_F(OrrenduTest, WaitsForEnterAfterEverythingWasShownAndEndOfInputEndsTheWait) {
    const std::string Path = Object("a.obj", "end\n");
    ToolRun Held;
    Held.Program = ProgramPath("Orrendu");
    Held.Args = {Path};
    // The harness holds until kDone has been printed and then reports whether the program waited
    // for input. The second run supplies empty input, so end of file has to end the wait.
    Held.HoldUntilOutputEndsWith = kDone;
    const ToolResult R = RunTool(Held);
    EXPECT_TRUE(R.WaitedForInput);
    ASSERT_TRUE(R.Exited);
    EXPECT_EQ(R.ExitCode, 0);

    ToolRun NoInput;
    NoInput.Program = ProgramPath("Orrendu");
    NoInput.Args = {Path};
    NoInput.Input = "";
    const ToolResult Ended = RunTool(NoInput);
    ASSERT_TRUE(Ended.Exited);
    EXPECT_EQ(Ended.ExitCode, 0);
    EXPECT_TRUE(EndsWith(Ended.Out, kDone));
}

TEST_F(OrrenduTest, ACommandTypeWithoutItsPlugInEndsTheProgramWithItsMessage) {
    // An object file with one command of type 999.
    Dir.Write("999.obj", std::string(".obj\0\0\0\0\1\0\0\0\xe7\3\0\0\0\0\0\0", 20));
    const ToolResult R = Run("Orrendu", {Dir / "999.obj"});
    ASSERT_TRUE(R.Exited);
    // This is the one failure here with a nonzero exit code. The message goes to stderr, and the
    // success line must never be printed.
    EXPECT_NE(R.ExitCode, 0);
    EXPECT_NE(R.Err.find(U8("不正な命令です！（CommandType = 999）")), std::string::npos) << R.Err;
    EXPECT_EQ(R.Out.find(U8("正常終了")), std::string::npos);
}
