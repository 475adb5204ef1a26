#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PathHelpers.h"
#include "ResourcePath.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using tovrel_test::TempFolder;

// Names are code page 932 bytes: 表 is 95 5C (a "\" as its second byte),
// ア is 83 41 (an "A"), ｱ is the single byte B1.
const std::string kHyo = "\x95\x5C";
const std::string kA = "\x83\x41";
// ﾃソ is C3 83 5C: as UTF-8, "Ã" and a "\".
const std::string kTeSo = "\xC3\x83\x5C";

// Restores the base folder after a test that changes it.
class BaseFolderGuard {
public:
    BaseFolderGuard() : m_Saved(GetCurrentFolder()) {}
    ~BaseFolderGuard() { SetCurrentFolder(m_Saved); }

private:
    std::string m_Saved;
};

TEST(PathHelpers, FoldCaseTouchesOnlySingleByteLetters) {
    const std::pair<std::string, std::string> Cases[] = {
        {"ABC" + kHyo, "abc" + kHyo}, {kA + "A", kA + "a"},    // the "A" inside ア stays
        {"IMG\\A.BMP", "img\\a.bmp"}, {"\xB1Z@[", "\xB1z@["},  // half-width kana and the bytes around A to Z
        {"X\x83", "x\x83"},                                    // a lead byte at the very end
    };
    for (auto [In, Expected] : Cases) {
        FoldCase(In);
        EXPECT_EQ(In, Expected);
    }
}

TEST(PathHelpers, FileNameAndSuffixStepOverDoubleByteCharacters) {
    struct Case {
        std::string Path, Pure, Suffix;
    } Cases[] = {
        {"img\\a.bmp", "a.bmp", "bmp"},
        {"img/sub\\A.KGA", "A.KGA", "KGA"},
        {"img\\" + kHyo + ".bmp", kHyo + ".bmp", "bmp"},  // no cut at 表's second byte
        {kHyo + "x", kHyo + "x", ""},
        {"a.dir\\file", "file", ""},
        {"a.b.mid", "a.b.mid", "mid"},
        {"dir\\", "", ""},
        {"", "", ""},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(GetPureFileName(C.Path), C.Pure) << C.Path;
        EXPECT_EQ(GetSuffix(C.Path), C.Suffix) << C.Path;
    }
}

TEST(PathHelpers, ParentFolder) {
    struct Case {
        std::string Path, After;
        int Result;
    } Cases[] = {
        {"", "", 1},
        {"C:\\game\\img\\", "C:\\game\\", 0},
        {"a\\b\\c.x", "a\\b\\", 0},
        {"a/b/", "a/", 0},
        {"C:\\", "C:\\", 1},
        {"abc", "abc\\", 0},
        {"x\\" + kHyo, "x\\", 0},  // 表 does not end in a separator
        {kHyo + "\\", kHyo + "\\", 1},
        {"\\\\", "\\\\", 1},
        {"\\\\srv\\share\\", "\\\\srv\\share\\", 1},
        {"\\\\srv\\share\\dir\\", "\\\\srv\\share\\", 0},
        {"\\\\srv\\share\\a.bmp", "\\\\srv\\share\\", 0},
    };
    for (Case C : Cases) {
        std::string Path = C.Path;
        EXPECT_EQ(ToParentFolder(Path), C.Result) << C.Path;
        EXPECT_EQ(Path, C.After) << C.Path;
    }
}

TEST(PathHelpers, BaseFolderAlwaysEndsWithASeparator) {
    BaseFolderGuard Guard;
    SetCurrentFolder("/x/game");
    EXPECT_EQ(GetCurrentFolder(), "/x/game/");
    SetCurrentFolder("/x/game/");
    EXPECT_EQ(GetCurrentFolder(), "/x/game/");
    SetCurrentFolder("rel");
    EXPECT_EQ(GetCurrentFolder().front(), '/');
    EXPECT_EQ(GetCurrentFolder().substr(GetCurrentFolder().size() - 5), "/rel/");
}

TEST(ResourcePaths, NamesResolveAgainstTheBaseFolder) {
    BaseFolderGuard Guard;
    SetCurrentFolder("/x/game/");
    const std::pair<std::string, std::string> Cases[] = {
        {"img/a.bmp", "/x/game/img/a.bmp"},
        {"img\\a.bmp", "/x/game/img/a.bmp"},
        {"..\\x.bmp", "/x/x.bmp"},
        {"../../../../y.bmp", "/y.bmp"},  // the root stays the root
        {"./x.bmp", "/x/game/x.bmp"},
        {".\\..\\x.bmp", "/x/x.bmp"},
        {"\\x.bmp", "/x/game/x.bmp"},
        {"/x.bmp", "/x/game/x.bmp"},
        {"img\\\\a.bmp", "/x/game/img/a.bmp"},
        {kHyo + "\\a.bmp", U8("/x/game/表/a.bmp")},
        {kHyo + "/a.bmp", U8("/x/game/表/a.bmp")},
        {"C:\\x.bmp", "C:\\x.bmp"},  // nothing here to resolve against
        {"\\\\srv\\x.bmp", "\\\\srv\\x.bmp"},
    };
    for (const auto& [Name, Full] : Cases) EXPECT_EQ(MakeFullPath(Name), Full) << Name;

    ResourcePath Path;
    EXPECT_FALSE(Path.Make("C:\\x.bmp"));
    EXPECT_FALSE(Path.Make("\\\\srv\\x.bmp"));
    EXPECT_FALSE(Path.Make("img\\"));
    EXPECT_FALSE(Path.Make(""));
    EXPECT_FALSE(Path.Make("..\\"));
}

TEST(ResourcePaths, ArchiveLevelsRunFromTheInnermostFolderToBelowTheRoot) {
    ResourcePath Path;
    ASSERT_TRUE(Path.Make("img\\" + kHyo + ".bmp", "/x/game/"));
    const auto Levels = Path.ArchiveLevels();
    ASSERT_EQ(Levels.size(), 3u);
    EXPECT_EQ(Levels[0].Folders, 3u);  // /x/game/img.dat
    EXPECT_EQ(Levels[0].Entry, kHyo + ".bmp");
    EXPECT_EQ(Levels[1].Folders, 2u);  // /x/game.dat
    EXPECT_EQ(Levels[1].Entry, "img\\" + kHyo + ".bmp");
    EXPECT_EQ(Levels[2].Folders, 1u);  // /x.dat
    EXPECT_EQ(Levels[2].Entry, "game\\img\\" + kHyo + ".bmp");

    // A file just below the root has no archive to look in.
    ASSERT_TRUE(Path.Make("..\\..\\a.bmp", "/x/game/"));
    EXPECT_TRUE(Path.ArchiveLevels().empty());

    // A base folder name with no code page 932 form only leaves out the
    // levels whose entry names would need it.
    const std::string NoCp932Form = U8("/x/ā/");
    ASSERT_TRUE(Path.Make("img\\a.bmp", NoCp932Form));
    const auto Some = Path.ArchiveLevels();
    ASSERT_EQ(Some.size(), 2u);
    EXPECT_EQ(Some[0].Entry, "a.bmp");
    EXPECT_EQ(Some[1].Entry, "img\\a.bmp");
    EXPECT_EQ(Some[1].Folders, 2u);
}

TEST(ResourcePaths, PiecesAreFoundOnDiskByTheFileNameRule) {
    TempFolder Disk;
    const std::string Base = U8("ā");
    fs::create_directories(Disk / (Base + "/Img"));
    Disk.Write(Base + "/Img/A.bmp", "a");
    Disk.Write(Base + "/Img/" + U8("表.bmp"), "hyo");
    Disk.Write(Base + ".DAT", "archive");

    ResourcePath Path;
    ASSERT_TRUE(Path.Make("img\\a.BMP", Disk / Base));
    EXPECT_EQ(Path.Find(), Disk / (Base + "/Img/A.bmp"));
    // The archive that stands in for the base folder, beside it.
    const size_t BaseFolders = Path.Pieces().size() - 2;
    EXPECT_EQ(Path.Find(BaseFolders, ".dat"), Disk / (Base + ".DAT"));
    ASSERT_TRUE(Path.Make("IMG\\" + kHyo + ".bmp", Disk / Base));
    EXPECT_EQ(Path.Find(), Disk / (Base + "/Img/" + U8("表.bmp")));
    ASSERT_TRUE(Path.Make("img\\b.bmp", Disk / Base));
    EXPECT_EQ(Path.Find(), std::nullopt);
    EXPECT_EQ(Path.Find(0), std::nullopt);
}

// A code page 932 name that also reads as UTF-8 in other levels finds the
// file that is there, the code page 932 reading first; a UTF-8 name keeps
// its folders whatever their last byte reads as in code page 932.
TEST(ResourcePaths, ANameThatReadsBothWaysFindsTheFileThatIsThere) {
    TempFolder Disk;
    for (const char* Folder : {U8("ﾃソ"), U8("Ã"), U8("あ")}) fs::create_directories(Disk / Folder);
    for (const char* File : {U8("ﾃソ/x.bmp"), U8("Ã/x.bmp"), U8("Ã/y.bmp"), U8("あ/start.obj")}) Disk.Write(File, File);

    const std::pair<std::string, std::string> Cases[] = {
        {kTeSo + "/x.bmp", U8("/ﾃソ/x.bmp")},       {kTeSo + "\\X.BMP", U8("/ﾃソ/x.bmp")},
        {U8("Ã\\y.bmp"), U8("/Ã/y.bmp")},           {U8("あ/START.OBJ"), U8("/あ/start.obj")},
        {U8("あ\\start.obj"), U8("/あ/start.obj")},
    };
    ResourcePath Path;
    for (const auto& [Name, Found] : Cases) {
        ASSERT_TRUE(Path.Make(Name, Disk.Path())) << Found;
        EXPECT_EQ(Path.Find(), Disk.Path() + Found);
    }
    // In an archive beside the folder, the entry of the code page 932 name.
    ASSERT_TRUE(Path.Make(kTeSo + "/z.bmp", Disk.Path()));
    EXPECT_EQ(Path.Find(), std::nullopt);
    ASSERT_FALSE(Path.ArchiveLevels().empty());
    EXPECT_EQ(Path.ArchiveLevels()[1].Entry, kTeSo + "\\z.bmp");
}

}  // namespace
