// Script file names found on disk: separators, code page, case, names from
// UTF-8 makefiles and native folders, and the streams that open by them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "foundation/CurrentDirectoryGuard.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"
#include "win32/CodePage.h"
#include "win32/NativeFileName.h"

namespace {

namespace fs = std::filesystem;
using tovrel_test::TempFolder;
using Names = std::vector<std::string>;

// 表 is 95 5C in code page 932: its second byte is a "\".
const std::string kHyo = "表";
// The UTF-8 bytes of 日本 read as code page 932, written back in UTF-8: the
// name a UTF-8 makefile's 日本 is misread as.
const std::string kMisread = Cp932ToUtf8(U8("日本"));
// ﾃソ is C3 83 5C in code page 932; as UTF-8 the same bytes are "Ã\".
const std::string kTeSo = "ﾃソ";

// A folder as a game copied from Windows, and files a Linux tool wrote.
class NativeFileNames : public ::testing::Test {
protected:
    NativeFileNames() {
        for (const char* Folder : {"Data/BGM", U8("Data/音声"), U8("日本"), U8("ゲーム"), "both", U8("あ"), U8("表"),
                                   "A", U8("ﾃソ"), U8("Ã")})
            fs::create_directories(m_Root / Folder);
        for (const std::string& File :
             {std::string("Data/BGM/Title.ogg"), std::string(U8("Data/音声/表.wav")), std::string("Data/Same.txt"),
              std::string("Data/same.txt"), std::string(U8("日本.obj")), std::string(U8("日本/x.obj")),
              std::string(U8("ゲーム/a.txt")), std::string(U8("ā.TXT")), std::string(U8("both/日本.obj")),
              "both/" + kMisread + ".obj", std::string(U8("あ/start.obj")), std::string(U8("表/start.obj")),
              std::string("A/start.obj"), std::string(U8("ﾃソ/x.png")), std::string(U8("Ã/x.png")),
              std::string(U8("Ã/y.png"))})
            m_Root.Write(File, File);
    }

    std::string Root() const { return m_Root.Path(); }

    TempFolder m_Root;
};

TEST(FileNameSplit, SeparatorsOutsideDoubleByteCharacters) {
    struct Case {
        std::string Name;
        Names Levels;
        bool Rooted, Trailing;
    } Cases[] = {
        {"a\\b/c.txt", {"a", "b", "c.txt"}, false, false},
        {"\\a\\\\b\\", {"a", "b"}, true, true},
        {"/a", {"a"}, true, false},
        {kHyo + "\\" + kHyo, {kHyo, kHyo}, false, false},  // no cut at 表's second byte
        {"x\x83", {"x\x83"}, false, false},                // a lead byte at the very end
        {"x\x83/y", {"x\x83", "y"}, false, false},         // "/" is never a second byte
        // UTF-8 (あ is E3 81 82): no byte of it takes a separator with it.
        {U8("あ/START.OBJ"), {U8("あ"), "START.OBJ"}, false, false},
        {U8("あ\\start.obj"), {U8("あ"), "start.obj"}, false, false},
        {U8("\\表\\"), {U8("表")}, true, true},
        {"", {}, false, false},
        {"\\", {}, true, true},
    };
    for (const Case& C : Cases) {
        bool Rooted = !C.Rooted, Trailing = !C.Trailing;
        EXPECT_EQ(SplitFileName(C.Name, &Rooted, &Trailing), C.Levels) << C.Name;
        EXPECT_EQ(Rooted, C.Rooted) << C.Name;
        EXPECT_EQ(Trailing, C.Trailing) << C.Name;
    }
}

TEST(FileNameSplit, ANameThatAlsoReadsAsUtf8InOtherLevelsHasBothReadingsCodePage932First) {
    ASSERT_EQ(kTeSo, "\xC3\x83\x5C");
    struct Case {
        std::string Name;
        std::vector<Names> Levels;  // of each reading, in order
        std::vector<bool> Trailing;
    } Cases[] = {
        {kTeSo + "/x.png", {{kTeSo, "x.png"}, {U8("Ã"), "x.png"}}, {false, false}},
        // あ is E3 81 82: its last byte and a "\\" make a code page 932 character.
        {U8("あ\\start.obj"), {{std::string(U8("あ")) + "\\start.obj"}, {U8("あ"), "start.obj"}}, {false, false}},
        {U8("あ\\"), {{std::string(U8("あ")) + "\\"}, {U8("あ")}}, {false, true}},
        // One reading only: the same levels either way, or no UTF-8 at all.
        {U8("あ/START.OBJ"), {{U8("あ"), "START.OBJ"}}, {false}},
        {U8("表\\start.obj"), {{U8("表"), "start.obj"}}, {false}},
        {kHyo + "\\" + kHyo, {{kHyo, kHyo}}, {false}},
        {"a\\b/", {{"a", "b"}}, {true}},
    };
    for (const Case& C : Cases) {
        const std::vector<FileNameReading> Readings = FileNameReadings(C.Name);
        ASSERT_EQ(Readings.size(), C.Levels.size()) << C.Name;
        for (size_t I = 0; I < Readings.size(); ++I) {
            EXPECT_EQ(Readings[I].Levels, C.Levels[I]) << C.Name << " reading " << I;
            EXPECT_EQ(Readings[I].EndsWithSeparator, C.Trailing[I]) << C.Name << " reading " << I;
        }
    }
}

TEST(FileNameSplit, ALevelStandsForItsUtf8FormThenItsOwnBytes) {
    EXPECT_EQ(NativeNamesOfLevel("Title.ogg"), (Names{"Title.ogg"}));
    EXPECT_EQ(NativeNamesOfLevel(kHyo + ".wav"), (Names{U8("表.wav"), kHyo + ".wav"}));
    // UTF-8 that also reads as code page 932 keeps its own bytes second.
    EXPECT_EQ(NativeNamesOfLevel(U8("日本")), (Names{kMisread, U8("日本")}));
    // Not code page 932 at all: only its own bytes.
    const std::string Macron = U8("ā");
    EXPECT_EQ(NativeNamesOfLevel(Macron), (Names{Macron}));
    EXPECT_EQ(NativeNamesOfLevel(U8("ゲーム")), (Names{U8("ゲーム")}));
}

TEST_F(NativeFileNames, EveryKindOfNameFindsItsFile) {
    struct Case {
        std::string Name;      // as a script or makefile writes it
        std::string Expected;  // below the root
    } Cases[] = {
        {"\\Data\\BGM\\Title.ogg", "/Data/BGM/Title.ogg"},
        {"/data/bgm/TITLE.OGG", "/Data/BGM/Title.ogg"},
        {"\\DATA/bgm\\title.Ogg", "/Data/BGM/Title.ogg"},
        {"\\data\\音声\\" + kHyo + ".WAV", U8("/Data/音声/表.wav")},
        {"\\Data\\same.txt", "/Data/same.txt"},
        // Two entries a case-blind disk could not hold: neither is taken.
        {"\\Data\\SAME.txt", "/Data/SAME.txt"},
        {"\\data\\BGM\\..\\bgm\\title.ogg", "/Data/BGM/../BGM/Title.ogg"},
        {"\\data\\bgm\\", "/Data/BGM/"},
        // A UTF-8 makefile's name: it reads as code page 932, but only its
        // own bytes are on disk.
        {U8("/日本.obj"), U8("/日本.obj")},
        {U8("/日本.OBJ"), U8("/日本.obj")},
        // Not code page 932: its own bytes, then regardless of case.
        {U8("/ā.txt"), U8("/ā.TXT")},
        // Native folders, whether or not they read as code page 932.
        {U8("/日本/x.obj"), U8("/日本/x.obj")},
        {U8("/ゲーム/A.txt"), U8("/ゲーム/a.txt")},
        // When both are there, the code page 932 reading wins.
        {U8("/both/日本.obj"), "/both/" + kMisread + ".obj"},
        // A UTF-8 makefile's folders, whatever their last byte.
        {U8("/あ/START.OBJ"), U8("/あ/start.obj")},
        {U8("/あ\\start.obj"), U8("/あ/start.obj")},
        {U8("/表/START.OBJ"), U8("/表/start.obj")},
        {U8("/表\\start.obj"), U8("/表/start.obj")},
        {"/A\\START.OBJ", "/A/start.obj"},
        // Names still to be made get their UTF-8 form.
        {"\\Data\\新規.dat", U8("/Data/新規.dat")},
        {"\\Data\\無い\\none.wav", U8("/Data/無い/none.wav")},
        // Code page 932 that also reads as UTF-8 in other levels: the entry
        // that is there, the code page 932 reading first, and for a name to
        // be made the reading that gets further.
        {"/" + kTeSo + "/x.png", U8("/ﾃソ/x.png")},
        {"\\" + kTeSo + "\\X.PNG", U8("/ﾃソ/x.png")},
        {U8("/Ã\\y.png"), U8("/Ã/y.png")},
        {"/" + kTeSo + "/new.png", U8("/ﾃソ/new.png")},
        {U8("/Ã\\new.png"), U8("/Ã/new.png")},
    };
    for (const Case& C : Cases) EXPECT_EQ(NativeFileName(Root() + C.Name), Root() + C.Expected) << C.Expected;

    EXPECT_EQ(NativeFileName(""), "");
    nsTovrelLib::CurrentDirectoryGuard Here(Root());
    EXPECT_EQ(NativeFileName("data\\bgm\\title.ogg"), "Data/BGM/Title.ogg");
    EXPECT_EQ(NativeFileName(".\\DATA\\音声"), U8("./Data/音声"));
    EXPECT_EQ(NativeFileName(kTeSo + "/x.png"), U8("ﾃソ/x.png"));
    // Shown as the reading that names the file.
    EXPECT_EQ(FileNameForDisplay(kTeSo + "/x.png"), U8("ﾃソ/x.png"));
    const std::string Utf8Only = U8("Ã\\y.png");  // Ã has no code page 932 form: not in the macro text
    EXPECT_EQ(FileNameForDisplay(Utf8Only), Utf8Only);
}

TEST_F(NativeFileNames, FolderEntriesAreExactFirstThenTheOneCaseBlindMatch) {
    const std::string Data = Root() + "/Data";
    EXPECT_EQ(FindFolderEntry(Data, {"bgm"}), "BGM");
    EXPECT_EQ(FindFolderEntry(Data, {"Same.txt"}), "Same.txt");
    EXPECT_EQ(FindFolderEntry(Data, {"SAME.TXT"}), std::nullopt);
    EXPECT_EQ(FindFolderEntry(Data, {"none", "BGM"}), "BGM");
    // An exact second name beats a case-blind first one.
    EXPECT_EQ(FindFolderEntry(Data, {"bgm", "Same.txt"}), "Same.txt");
    EXPECT_EQ(FindFolderEntry(Root() + "/missing", {"x"}), std::nullopt);
}

TEST(FileNameDisplay, NamesReadAsTheirAuthorWroteThem) {
    const std::pair<std::string, std::string> Cases[] = {
        {"日本.obj", U8("日本.obj")},                                // a code page 932 makefile
        {U8("日本.obj"), U8("日本.obj")},                            // a UTF-8 one
        {U8("ā.obj"), U8("ā.obj")},                                  // beyond code page 932
        {"data\\a.obj", "data\\a.obj"},   {"a\xFF", U8("a\uFFFD")},  // neither: what can be read of it
    };
    for (const auto& [Name, Shown] : Cases) EXPECT_EQ(FileNameForDisplay(Name), Shown) << Shown;
}

TEST_F(NativeFileNames, StreamsOpenByTheRule) {
    nsTovrelLib::BaseIOStream Stream;
    ASSERT_TRUE(Stream.Open((Root() + "\\data\\音声\\" + kHyo + ".WAV").c_str(), "rb"));
    char Head[4] = {};
    Stream.Read(Head, 4);
    EXPECT_EQ(std::string(Head, 4), "Data");
    EXPECT_TRUE(Stream.Close());

    // A new name is made under its UTF-8 form; an old one keeps its case.
    ASSERT_TRUE(Stream.Open((Root() + "\\Data\\新規.dat").c_str(), "wb"));
    EXPECT_TRUE(Stream.Close());
    EXPECT_TRUE(fs::exists(Root() + U8("/Data/新規.dat")));
    ASSERT_TRUE(Stream.Open((Root() + "\\DATA\\BGM\\TITLE.OGG").c_str(), "wb"));
    Stream.WriteInt(1);
    EXPECT_TRUE(Stream.Close());
    EXPECT_EQ(fs::file_size(Root() + "/Data/BGM/Title.ogg"), 4u);
    EXPECT_FALSE(fs::exists(Root() + "/Data/BGM/TITLE.OGG"));

    EXPECT_FALSE(Stream.Open(nullptr, "rb"));
    EXPECT_FALSE(Stream.Open("x", nullptr));
    EXPECT_FALSE(Stream.IsOpen());
}

}  // namespace
