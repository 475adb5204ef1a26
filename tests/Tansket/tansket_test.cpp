/*
 * Drives the Tansket_d linker as a process over makefiles that list object files. It checks the
 * linker's staged debug dumps, error lines and summary, and reads the written scenario.dat back
 * through NovelEditor. Link writes the makefile into the test folder and runs it. LoadScenario
 * loads a file into a fresh NovelEditor and copies out its label and symbol maps and its command
 * types, so a link's result is compared by content rather than by bytes. The tests cover label
 * relocation, undefined and duplicate names, symbol kinds, makefile line endings, object name and
 * path handling, an unwritable output and the final wait for Enter.
 */
#include "support/ToolTest.h"

#include <filesystem>

#include "core/NovelEditor.h"
#include "foundation/BaseIOStream.h"
#include "foundation/ICmd_Base.h"

using namespace tovrel_test;

namespace {

// The linker's own lines.
const std::string kDebugHeader = U8("\n/***********デバッグ用***********/\n");
// The linker's star rules differ in length from the printer's and from each other, so each has its
// own constant. kCommandHeader, with its leading newline, appears in dumps of single objects,
// while the merged dump of two or more objects uses kMergedCommandHeader.
const std::string kObjectRule = "\n/******************************/\n";
const std::string kLabelHeader = U8("/**********ラベル名**********/\n※負数の場合は未定義\n");
const std::string kSectionEnd = "/****************************/\n";
const std::string kSymbolHeader =
    U8("/*********シンボル名*********/\n1：内部変数\n2：外部変数\n3：ボタン名\n4：スプライト名\n※負数の場合は未定義\n");
const std::string kCommandHeader = U8("\n/*************命令***********/\n");
const std::string kMergedCommandHeader = U8("/*************命令***********/\n");
const std::string kObjectEnd = "/******************************/\n";
const std::string kDumpEnd = "\n/********************************/\n";
const std::string kDone = U8("\nリンク終了\n");
const std::string kUsage = U8("メイクファイルひとつを、実行ファイルのアイコンにドラッグ＆ドロップしてください！\n");

// The summary after a refused link counts every error line: Aborted(2) gives the text with "2件".
std::string Aborted(int Errors) { return U8("\nリンク中断（") + std::to_string(Errors) + U8("件のエラー）\n"); }

class TansketTest : public ToolTest {
protected:
    // Writes the makefile and links it from the test's folder.
    ToolResult Link(const std::string& MakeFile, const std::string& Name = "link.mak") {
        Dir.Write(Name, MakeFile);
        return Run("Tansket_d", {Dir / Name});
    }

    // scenario.dat read back through the link-time engine.
    struct Loaded {
        // Labels and Symbols map each name to its value as the engine's heaps hold them, and Types
        // keeps one command type per command in list order.
        nsTovrelLib::SingleHeap::Map Labels, Symbols;
        std::vector<unsigned> Types;
    };
    bool LoadScenario(Loaded& Out, const std::string& Path) {
        nsTovrelLib::NovelEditor E(nullptr);
        nsTovrelLib::BaseIOStream Stream;
        // A load failure returns false, so callers can ASSERT on it instead of comparing empty
        // maps.
        if (!E.LoadScript(Path, &Stream)) return false;
        Out.Labels = E.m_LabelHeap.GetMap();
        Out.Symbols = E.m_SymbolHeap.GetMap();
        // Only each command's type is kept, so comparisons check command order and kind but not
        // payloads.
        for (nsTovrelLib::ICmd_Base* Command : E.m_CommandHeap.GetList()) Out.Types.push_back(Command->GetType());
        return true;
    }
};

// A clean pair: a refers to @sub and to the global v, which b provides.
constexpr char kA[] = "@start:\ncall @sub\nend\nsymbol v -2\n";
// b defines @sub and declares v, so linking a then b settles both of a's references.
constexpr char kB[] = "@sub:\nset global v 1\nreturn\nsymbol v 2\n";

}  // namespace

TEST_F(TansketTest, CleanLinkPrintsEveryDumpAndWritesAScenarioThatLoadsBack) {
    Object("a.obj", kA);
    Object("b.obj", kB);
    const ToolResult R = Link("a.obj\r\nb.obj\r\n");
    ASSERT_TRUE(R.Exited);
    EXPECT_EQ(R.ExitCode, 0);

    // a's and b's symbol sections differ only in v's value, -2 for the reference and 2 for the
    // declaration.
    const std::string ASymbols = kSymbolHeader + U8("v：-2\n") + kSectionEnd;
    const std::string BSymbols = kSymbolHeader + U8("v：2\n") + kSectionEnd;
    // The stages print in a fixed order: the object dump, the label check, the symbol check, the
    // merged dump, then the output line and kDone. After the label check, a's undefined @sub (-1)
    // is gone. After the symbol check, a's reference v (-2) is gone and b keeps v (2). In the
    // merged script @sub moves from 0 to 2 because a's two commands come first, and the symbol
    // table is b's alone.
    const std::string Expected =
        U8("\nオブジェクトファイルをチェック中...\n") +
        // Every table of every object.
        kDebugHeader + kObjectRule + "a.obj\n" + kLabelHeader + U8("@start：0\n@sub：-1\n") + kSectionEnd + ASymbols +
        kCommandHeader + U8("   0：call @sub\n   1：end\n") + kSectionEnd + kObjectEnd + kObjectRule + "b.obj\n" +
        kLabelHeader + U8("@sub：0\n") + kSectionEnd + BSymbols + kCommandHeader +
        U8("   0：set global v (1)\n   1：return\n") + kSectionEnd + kObjectEnd + kDumpEnd +
        // The labels after their check: a's reference is settled.
        U8("\nラベルをチェック中...\n") + kDebugHeader + kObjectRule + "a.obj\n" + kLabelHeader + U8("@start：0\n") +
        kSectionEnd + kObjectEnd + kObjectRule + "b.obj\n" + kLabelHeader + U8("@sub：0\n") + kSectionEnd + kObjectEnd +
        kDumpEnd +
        // The symbols after theirs: a global referred to as a global.
        U8("\nシンボルをチェック中...\n") + kDebugHeader + kObjectRule + "a.obj\n" + kSymbolHeader + kSectionEnd +
        kObjectEnd + kObjectRule + "b.obj\n" + BSymbols + kObjectEnd + kDumpEnd +
        // The merged script, b's label moved behind a's two commands.
        kDebugHeader + kObjectRule + "scenario.dat\n" + kLabelHeader + U8("@start：0\n@sub：2\n") + kSectionEnd +
        BSymbols + kMergedCommandHeader + U8("   0：call @sub\n   1：end\n   2：set global v (1)\n   3：return\n") +
        kSectionEnd + kObjectEnd + kDumpEnd + U8("\nscenario.datの出力に成功しました！\n") + kDone;
    EXPECT_EQ(R.Out, Expected);
    // The linker is a debug program: the plug-in loader reports.
    EXPECT_NE(R.Err.find(U8("basic.soは利用可能なプラグインです！")), std::string::npos);

    Loaded S;
    ASSERT_TRUE(LoadScenario(S, Dir / "scenario.dat"));
    EXPECT_EQ(S.Labels, (nsTovrelLib::SingleHeap::Map{{"@start", 0}, {"@sub", 2}}));
    EXPECT_EQ(S.Symbols, (nsTovrelLib::SingleHeap::Map{{"v", 2}}));
    // One type per merged command, in merged order: a's two commands, then b's two.
    EXPECT_EQ(S.Types, (std::vector<unsigned>{3, 8, 5, 4}));

    // The printer shows the same tables as the merged dump.
    const ToolResult Printed = Run("Orrendu", {Dir / "scenario.dat"});
    // Cutting at the last debug header keeps only the merged dump. Its command and label lines
    // must equal what Orrendu prints for the written file.
    EXPECT_EQ(LinesStartingWith(Printed.Out, "   "), LinesStartingWith(R.Out.substr(R.Out.rfind(kDebugHeader)), "   "));
    EXPECT_EQ(LinesStartingWith(Printed.Out, "@"), LinesStartingWith(R.Out.substr(R.Out.rfind(kDebugHeader)), "@"));
}

TEST_F(TansketTest, LabelsMoveByTheCommandsOfTheObjectsBeforeThem) {
    Object("a.obj", "@start:\nwait 1\nwait 2\n@a2:\nwait 3\n");
    Object("b.obj", "@b0:\nwait 1\nwait 2\nwait 3\nwait 4\n@b4:\nwait 5\n");
    Object("empty.obj", "");
    Object("c.obj", "wait 1\n@c1:\nwait 2\n");
    // a has three commands, so b starts at 3 and @b4 lands at 3+4=7. empty.obj adds nothing, so c
    // starts at 3+5=8 and @c1 lands at 8+1=9. The total is 3+5+0+2=10 commands.
    ASSERT_EQ(Link("a.obj\r\nb.obj\r\nempty.obj\r\nc.obj\r\n").ExitCode, 0);
    Loaded S;
    ASSERT_TRUE(LoadScenario(S, Dir / "scenario.dat"));
    EXPECT_EQ(S.Labels, (nsTovrelLib::SingleHeap::Map{{"@start", 0}, {"@a2", 2}, {"@b0", 3}, {"@b4", 7}, {"@c1", 9}}));
    EXPECT_EQ(S.Types.size(), 10u);
}

TEST_F(TansketTest, OneObjectIsWrittenAsItIsUnderTheScenarioName) {
    Object("only.obj", "@start:\nend\nsymbol s 4\n");
    const ToolResult R = Link("only.obj\r\n");
    const std::string Final = R.Out.substr(R.Out.rfind(kDebugHeader));
    // With a single object, the final dump uses the per-object command header with its leading
    // newline, under the name scenario.dat.
    EXPECT_EQ(Final, kDebugHeader + kObjectRule + "scenario.dat\n" + kLabelHeader + U8("@start：0\n") + kSectionEnd +
                         kSymbolHeader + U8("s：4\n") + kSectionEnd + kCommandHeader + U8("   0：end\n") + kSectionEnd +
                         kObjectEnd + kDumpEnd + U8("\nscenario.datの出力に成功しました！\n") + kDone);
    Loaded S;
    ASSERT_TRUE(LoadScenario(S, Dir / "scenario.dat"));
    EXPECT_EQ(S.Types, (std::vector<unsigned>{8}));
}

// Objects are written in order. Errors lists each expected error line in the order the output
// prints them.
struct Refused {
    const char* Name;
    std::vector<std::pair<const char*, const char*>> Objects;  // file name, description
    const char* MakeFile;
    std::vector<const char*> Errors;  // every error line, in order
};

TEST_F(TansketTest, FaultyObjectsAreRefusedWithTheirTextsAndLeaveScenarioAlone) {
    // For a label defined twice, the later object is reported first, then the earlier one. A
    // symbol referred to with the wrong kind (s declared 4, referred to as -3) is reported once,
    // against the declaring object.
    const std::vector<Refused> Cases = {
        {"undefined label",
         {{"a.obj", "@start:\njump @nowhere\n"}},
         "a.obj\r\n",
         {U8("エラー：'@nowhere'は未定義のラベルです！（a.obj）\n")}},
        {"any negative label value is undefined",
         {{"a.obj", "@start:\nend\nlabel @odd -2\n"}},
         "a.obj\r\n",
         {U8("エラー：'@odd'は未定義のラベルです！（a.obj）\n")}},
        {"label defined twice",
         {{"a.obj", "@start:\nend\n"}, {"b.obj", "@start:\nend\n"}},
         "a.obj\r\nb.obj\r\n",
         {U8("エラー：'@start'は重複定義のラベルです！（b.obj）\n"),
          U8("エラー：'@start'は重複定義のラベルです！（a.obj）\n")}},
        {"sprite referred to as a button",
         {{"a.obj", "@start:\nend\nsymbol s 4\n"}, {"b.obj", "end\nsymbol s -3\n"}},
         "a.obj\r\nb.obj\r\n",
         {U8("エラー：'s'の定義が異なります！（a.obj）\n")}},
        {"undefined symbol",
         {{"a.obj", "@start:\nend\nsymbol g -2\n"}},
         "a.obj\r\n",
         {U8("エラー：'g'は未定義のシンボルです！（a.obj）\n")}},
        {"symbol declared twice with different kinds",
         {{"a.obj", "@start:\nend\nsymbol v 1\n"}, {"b.obj", "end\nsymbol v 2\n"}},
         "a.obj\r\nb.obj\r\n",
         {U8("エラー：'v'は重複定義のシンボルです！（b.obj）\n"),
          U8("エラー：'v'は重複定義のシンボルです！（a.obj）\n")}},
        // Errors come by object, then by name within the object, then by the
        // other object they name.
        {"labels across three objects",
         {{"a.obj", "@start:\njump @nowhere\njump @m\n@z:\nend\n"},
          {"b.obj", "@m:\njump @z\n"},
          {"c.obj", "@z:\njump @nowhere\n"}},
         "a.obj\r\nb.obj\r\nc.obj\r\n",
         {U8("エラー：'@nowhere'は未定義のラベルです！（a.obj）\n"),
          U8("エラー：'@z'は重複定義のラベルです！（c.obj）\n"),
          U8("エラー：'@nowhere'は未定義のラベルです！（c.obj）\n"),
          U8("エラー：'@z'は重複定義のラベルです！（a.obj）\n")}},
        // A reference is settled by the first object that declares the name,
        // which alone reports a clash of kinds.
        {"symbols across three objects",
         {{"a.obj", "@start:\nend\nsymbol s 3\nsymbol v 1\n"},
          {"b.obj", "end\nsymbol s -4\nsymbol v -2\n"},
          {"c.obj", "end\nsymbol s 3\nsymbol u -1\n"}},
         "a.obj\r\nb.obj\r\nc.obj\r\n",
         {U8("エラー：'s'の定義が異なります！（a.obj）\n"), U8("エラー：'s'は重複定義のシンボルです！（c.obj）\n"),
          U8("エラー：'s'は重複定義のシンボルです！（a.obj）\n"),
          U8("エラー：'u'は未定義のシンボルです！（c.obj）\n")}},
        {"no start", {{"a.obj", "end\n"}}, "a.obj\r\n", {U8("エラー：@startが存在しません！\n")}},
        {"one object missing among three",
         {{"a.obj", "@start:\nend\n"}, {"b.obj", "end\n"}},
         "a.obj\r\nmissing.obj\r\nb.obj\r\n",
         {U8("エラー：'missing.obj'はオブジェクトファイルでないか存在しません！\n")}},
        {"empty line in the makefile",
         {{"a.obj", "@start:\nend\n"}},
         "a.obj\r\n\r\na.obj\r\n",
         {U8("エラー：''はオブジェクトファイルでないか存在しません！\n")}},
        {"a scenario is no object",
         {{"a.obj", "@start:\nend\n"}},
         "old.dat\r\n",
         {U8("エラー：'old.dat'はオブジェクトファイルでないか存在しません！\n")}},
    };
    // Each case gets its own TempFolder, so no case sees another's objects or scenario.
    for (const Refused& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TempFolder Folder;
        for (const auto& [Name, Description] : Case.Objects) Object(Name, Description, false, Folder.Path());
        // old.dat serves two purposes: the last case names it in its makefile, and its bytes
        // become the earlier scenario.dat in the second run.
        Object("old.dat", "@start:\nend\n", true, Folder.Path());
        const std::string Old = Folder.Read("old.dat");
        Folder.Write("link.mak", Case.MakeFile);

        // First run: no scenario.dat exists beforehand, and a refused link must not create one.
        const ToolResult Fresh = Run("Tansket_d", {Folder / "link.mak"});
        ASSERT_TRUE(Fresh.Exited);
        EXPECT_EQ(Fresh.ExitCode, 0);
        std::vector<std::string> Expected(Case.Errors.begin(), Case.Errors.end());
        EXPECT_EQ(LinesStartingWith(Fresh.Out, U8("エラー：")), Expected);
        // The summary's count must equal the number of error lines printed.
        EXPECT_TRUE(EndsWith(Fresh.Out, Aborted(int(Expected.size())))) << Fresh.Out;
        EXPECT_FALSE(Folder.Exists("scenario.dat"));

        // Second run: a scenario.dat is already there. The output must be the same and the file
        // untouched, so a refused link never overwrites it.
        std::filesystem::copy_file(Folder / "old.dat", Folder / "scenario.dat");
        const ToolResult Again = Run("Tansket_d", {Folder / "link.mak"});
        EXPECT_EQ(Again.Out, Fresh.Out);
        EXPECT_EQ(Folder.Read("scenario.dat"), Old);
    }
}

// A missing object stops the link before the label check. The object dump is still printed,
// including b.obj after the missing name, and the run ends with the dump rule and one counted
// error.
TEST_F(TansketTest, AMissingObjectStopsTheChecksButTheOthersAreStillShown) {
    Object("a.obj", "@start:\nend\n");
    Object("b.obj", "wait 5\n");
    const ToolResult R = Link("a.obj\r\nmissing.obj\r\nb.obj\r\n");
    EXPECT_NE(R.Out.find(kObjectRule + "a.obj\n"), std::string::npos);
    EXPECT_NE(R.Out.find(kObjectRule + "b.obj\n" + kLabelHeader + kSectionEnd + kSymbolHeader + kSectionEnd +
                         kCommandHeader + U8("   0：wait 5\n")),
              std::string::npos);
    EXPECT_EQ(R.Out.find(U8("ラベルをチェック中")), std::string::npos);
    EXPECT_TRUE(EndsWith(R.Out, kDumpEnd + Aborted(1)));
}

// Kinds 1 and 2 accept each other: g is declared 2 and referred to as -1, and l is declared 1 and
// referred to as -2. The merged table keeps the declared values.
TEST_F(TansketTest, VariablesMayBeReferredToAsTheOtherKindOfVariable) {
    Object("a.obj", "@start:\nend\nsymbol g 2\nsymbol l -2\n");
    Object("b.obj", "end\nsymbol g -1\nsymbol l 1\n");
    const ToolResult R = Link("a.obj\r\nb.obj\r\n");
    EXPECT_TRUE(EndsWith(R.Out, kDone)) << R.Out;
    Loaded S;
    ASSERT_TRUE(LoadScenario(S, Dir / "scenario.dat"));
    EXPECT_EQ(S.Symbols, (nsTovrelLib::SingleHeap::Map{{"g", 2}, {"l", 1}}));
}

TEST_F(TansketTest, CrLfLfAndCrMakefilesGiveTheSameLink) {
    Object("a.obj", kA);
    Object("b.obj", kB);
    std::string Out, Scenario;
    // The makefiles use CRLF, LF, LF with no final newline, and a bare CR followed by CRLF. The
    // first run's output and scenario bytes are the reference for the other three.
    for (const char* MakeFile : {"a.obj\r\nb.obj\r\n", "a.obj\nb.obj\n", "a.obj\nb.obj", "a.obj\rb.obj\r\n"}) {
        SCOPED_TRACE(MakeFile);
        // Removing scenario.dat before each link means a file left by an earlier iteration cannot
        // pass the comparison.
        std::filesystem::remove(Dir / "scenario.dat");
        const ToolResult R = Link(MakeFile);
        EXPECT_TRUE(EndsWith(R.Out, kDone));
        if (Out.empty()) {
            Out = R.Out;
            Scenario = Dir.Read("scenario.dat");
            continue;
        }
        EXPECT_EQ(R.Out, Out);
        EXPECT_EQ(Dir.Read("scenario.dat"), Scenario);
    }
}

TEST_F(TansketTest, AMakefileItCannotReadEndsWithoutASummary) {
    Dir.Write("empty.mak", "");
    for (const char* Name : {"empty.mak", "missing.mak"}) {
        SCOPED_TRACE(Name);
        const ToolResult R = Run("Tansket_d", {Dir / Name});
        ASSERT_TRUE(R.Exited);
        EXPECT_EQ(R.ExitCode, 0);
        // An empty or missing makefile prints just the path as given plus the read-failure text,
        // with no summary.
        EXPECT_EQ(R.Out, Dir / Name + U8("の読み込みに失敗！\n"));
    }
}

TEST_F(TansketTest, RelativeAndAbsoluteMakefilePathsWorkFromAnyFolder) {
    std::filesystem::create_directory(Dir / "game");
    Object("a.obj", kA, false, Dir / "game");
    Object("b.obj", kB, false, Dir / "game");
    Dir.Write("game/link.mak", "a.obj\r\nb.obj\r\n");

    // Objects are found relative to the makefile's folder, and scenario.dat is written beside the
    // makefile, not in the working folder.
    const ToolResult Relative = Run("Tansket_d", {"game/link.mak"}, Dir.Path());
    EXPECT_TRUE(EndsWith(Relative.Out, kDone)) << Relative.Out;
    EXPECT_TRUE(Dir.Exists("game/scenario.dat"));
    EXPECT_FALSE(Dir.Exists("scenario.dat"));

    std::filesystem::remove(Dir / "game/scenario.dat");
    // The absolute path and the bare name run from other working folders and must write to the
    // same place.
    const ToolResult Absolute = Run("Tansket_d", {Dir / "game/link.mak"}, "/");
    EXPECT_TRUE(EndsWith(Absolute.Out, kDone));
    EXPECT_TRUE(Dir.Exists("game/scenario.dat"));

    std::filesystem::remove(Dir / "game/scenario.dat");
    const ToolResult Bare = Run("Tansket_d", {"link.mak"}, Dir / "game");
    EXPECT_TRUE(EndsWith(Bare.Out, kDone));
    EXPECT_TRUE(Dir.Exists("game/scenario.dat"));

    const ToolResult Missing = Run("Tansket_d", {"game/missing.mak"}, Dir.Path());
    // A missing makefile is shown by the relative path it was given.
    EXPECT_EQ(Missing.Out, U8("game/missing.makの読み込みに失敗！\n"));
}

TEST_F(TansketTest, ObjectNamesFollowTheFileNameRuleAndShowAsWritten) {
    // Stored as a Linux tool stores them: UTF-8 names, "/" between folders.
    std::filesystem::create_directories(Dir / "data");
    Object("data/a.obj", kA);
    Object("b.obj", kB);
    // The object is written under an ASCII name and then renamed, so its contents are kB's.
    std::filesystem::rename(Dir / "b.obj", Dir / U8("日本.obj"));
    const std::string Hyo = U8("日本.obj");

    struct Case {
        const char* Name;
        std::string MakeFile;  // as its author saved it
    } Cases[] = {
        {"code page 932, Windows separators", "data\\A.OBJ\r\n日本.obj\r\n"},
        {"UTF-8", std::string("data/a.obj\n") + U8("日本.obj") + "\n"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::filesystem::remove(Dir / "scenario.dat");
        const ToolResult R = Link(C.MakeFile);
        EXPECT_TRUE(EndsWith(R.Out, kDone)) << R.Out;
        EXPECT_NE(R.Out.find(kObjectRule + Hyo + "\n"), std::string::npos) << R.Out;
        EXPECT_TRUE(Dir.Exists("scenario.dat"));
    }

    // Names of files that are not there read as written too.
    const ToolResult Missing = Link("欠番.obj\r\n" + std::string(U8("ā.obj")) + "\r\n");
    const std::vector<std::string> NotThere = {U8("エラー：'欠番.obj'はオブジェクトファイルでないか存在しません！\n"),
                                               U8("エラー：'ā.obj'はオブジェクトファイルでないか存在しません！\n")};
    EXPECT_EQ(LinesStartingWith(Missing.Out, U8("エラー：")), NotThere);
    // And so does the object a label error names.
    Object("c.obj", "@start:\njump @nowhere\n");
    std::filesystem::rename(Dir / "c.obj", Dir / U8("ā.obj"));
    const ToolResult Undefined = Link(std::string(U8("ā.obj")) + "\n");
    const std::vector<std::string> Unknown = {U8("エラー：'@nowhere'は未定義のラベルです！（ā.obj）\n")};
    EXPECT_EQ(LinesStartingWith(Undefined.Out, U8("エラー：")), Unknown);
}

// A UTF-8 makefile's folders, whatever their last byte reads as in code page
// 932: あ ends in 82, a lead byte there, and 表's second byte is a "\".
TEST_F(TansketTest, ObjectsInFoldersOfAnyNameAreFoundEitherSeparatorAndCase) {
    for (const char* Folder : {U8("あ"), U8("表"), "A"}) {
        std::filesystem::create_directory(Dir / Folder);
        Object("start.obj", "@start:\nend\n", false, Dir / Folder);
        // Upper case with a slash, a backslash, and lower case with a slash must each find
        // start.obj in every folder.
        for (const char* Line : {"/START.OBJ", "\\start.obj", "/start.obj"}) {
            const std::string MakeFile = Folder + std::string(Line) + "\n";
            SCOPED_TRACE(MakeFile);
            std::filesystem::remove(Dir / "scenario.dat");
            const ToolResult R = Link(MakeFile);
            EXPECT_TRUE(EndsWith(R.Out, kDone)) << R.Out;
            EXPECT_TRUE(Dir.Exists("scenario.dat"));
        }
    }
}

// A code page 932 makefile's name that also reads as UTF-8 in other levels:
// ﾃソ is C3 83 5C, as UTF-8 "Ã" and a "\". The object that is there is
// linked, the code page 932 reading first, and shown as that reading.
TEST_F(TansketTest, ACodePage932NameThatAlsoReadsAsUtf8FindsItsObject) {
    for (const char* Folder : {U8("ﾃソ"), U8("Ã")}) std::filesystem::create_directory(Dir / Folder);
    Object("x.obj", "@start:\nend\n", false, Dir / U8("ﾃソ"));
    // ﾃソ holds a good object and Ã holds one with an undefined label. A link that picked Ã's x.obj
    // would abort instead of ending with kDone.
    Object("x.obj", "@start:\njump @nowhere\n", false, Dir / U8("Ã"));
    // Each pair is the makefile line as written and the name the dump must show.
    const std::pair<const char*, const char*> Lines[] = {{"ﾃソ/x.obj", U8("ﾃソ/x.obj")},
                                                         {"ﾃソ\\X.OBJ", U8("ﾃソ\\X.OBJ")}};
    for (const auto& [Line, Shown] : Lines) {
        SCOPED_TRACE(Shown);
        std::filesystem::remove(Dir / "scenario.dat");
        const ToolResult R = Link(Line + std::string("\r\n"));
        EXPECT_TRUE(EndsWith(R.Out, kDone)) << R.Out;
        EXPECT_NE(R.Out.find(kObjectRule + Shown + "\n"), std::string::npos) << R.Out;
        EXPECT_TRUE(Dir.Exists("scenario.dat"));
    }
    // Only the UTF-8 reading is there: that one is taken.
    Object("y.obj", "@start:\nend\n", false, Dir / U8("Ã"));
    std::filesystem::remove(Dir / "scenario.dat");
    // Ã is the only folder holding y.obj, so this line can resolve only through that folder.
    const ToolResult R = Link(std::string(U8("Ã\\y.obj")) + "\n");
    EXPECT_TRUE(EndsWith(R.Out, kDone)) << R.Out;
    EXPECT_TRUE(Dir.Exists("scenario.dat"));
}

TEST_F(TansketTest, AMakefilePathBeyondCodePage932IsShownAsItIs) {
    const std::string Folder = Dir / U8("ā");
    std::filesystem::create_directory(Folder);
    // The folder name ā is passed straight through, and the failure line shows the path unchanged.
    const ToolResult R = Run("Tansket_d", {Folder + "/missing.mak"});
    EXPECT_EQ(R.Out, Folder + U8("/missing.makの読み込みに失敗！\n"));
}

TEST_F(TansketTest, AScenarioThatCannotBeWrittenIsOneError) {
    Object("a.obj", "@start:\nend\n");
    // A folder named scenario.dat makes the write fail. That counts as one error in the summary,
    // and the folder is left as it was.
    std::filesystem::create_directory(Dir / "scenario.dat");
    const ToolResult R = Link("a.obj\r\n");
    EXPECT_TRUE(EndsWith(R.Out, U8("\nエラー：scenario.datの出力に失敗しました！\n") + Aborted(1))) << R.Out;
    EXPECT_TRUE(std::filesystem::is_directory(Dir / "scenario.dat"));
}

TEST_F(TansketTest, AnythingButOneArgumentPrintsTheUsageOnly) {
    for (const std::vector<std::string>& Args : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
        SCOPED_TRACE(Args.size());
        const ToolResult R = Run("Tansket_d", Args);
        ASSERT_TRUE(R.Exited);
        EXPECT_EQ(R.ExitCode, 0);
        EXPECT_EQ(R.Out, kUsage);
        // The plug-ins were loaded before the command line was looked at.
        EXPECT_NE(R.Err.find(U8("basic.soは利用可能なプラグインです！")), std::string::npos);
    }
}

TEST_F(TansketTest, WaitsForEnterAfterTheSummaryAndEndOfInputEndsTheWait) {
    Object("a.obj", "@start:\nend\n");
    Dir.Write("link.mak", "a.obj\r\n");
    ToolRun Held;
    Held.Program = ProgramPath("Tansket_d");
    Held.Args = {Dir / "link.mak"};
    Held.HoldUntilOutputEndsWith = kDone;
    const ToolResult R = RunTool(Held);
    EXPECT_TRUE(R.WaitedForInput);
    ASSERT_TRUE(R.Exited);
    EXPECT_EQ(R.ExitCode, 0);

    // The same run is repeated with no hold and empty input, so end of file must end the wait.
    Held.HoldUntilOutputEndsWith.clear();
    Held.Input = "";
    const ToolResult Ended = RunTool(Held);
    ASSERT_TRUE(Ended.Exited);
    EXPECT_EQ(Ended.ExitCode, 0);
}

TEST_F(TansketTest, EveryMergedCommandIsReleasedByTheEngineThatHoldsIt) {
    // Two objects of probe commands (type 900, no payload), so that they are
    // merged; each probe says at its release whose list it is in.
    const std::string Probes = std::string(".obj\1\0\0\0\xbf\x8c\x8b\x9e\x8d\x8b\0\0\0\0\0", 19) +
                               std::string("\2\0\0\0\x84\3\0\0\x84\3\0\0\0\0\0\0", 16);
    Dir.Write("a.obj", Probes);
    // b.obj gets its own 8-byte header followed by the probe commands from the rest of Probes.
    Dir.Write("b.obj", std::string(".obj\0\0\0\0", 8) + Probes.substr(19));
    Dir.Write("link.mak", "a.obj\r\nb.obj\r\n");
    ToolRun Call;
    // This run uses the linker built beside the probe plug-in rather than the usual test program.
    Call.Program = std::string(TOVREL_TEST_PLUGIN_ROOT) + "/owner_probe/Tansket_d";
    Call.Args = {Dir / "link.mak"};
    const ToolResult R = RunTool(Call);
    ASSERT_TRUE(R.Exited);
    EXPECT_EQ(R.ExitCode, 0) << R.Err;
    EXPECT_NE(R.Out.find(U8("scenario.datの出力に成功しました！")), std::string::npos) << R.Out;
    // Each object is read once: what its commands print while they load goes
    // to the log of the makefile's folder, everything after to the console.
    const std::string Log = Dir.Read("error.log");
    // Four load lines go to error.log and none to the console. Four releases by the owning engine
    // go to the console, none go to the log, and no command is released by another engine.
    EXPECT_EQ(LinesStartingWith(Log, "loaded").size(), 4u) << Log;
    EXPECT_TRUE(LinesStartingWith(Log, "released").empty()) << Log;
    EXPECT_TRUE(LinesStartingWith(R.Out, "loaded").empty()) << R.Out;
    EXPECT_EQ(LinesStartingWith(R.Out, "released by its owner").size(), 4u) << R.Out;
    EXPECT_TRUE(LinesStartingWith(R.Out, "released by another").empty()) << R.Out;
}
