// The safe write keeps what it replaces: links, modes, other names of the
// file, and it puts the file and its folder on disk in the right order.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "foundation/IOStreamFunctions.h"
#include "support/KillAtSystemCall.h"
#include "support/TempFolder.h"
#include "win32/SafeFileWrite.h"

namespace {

namespace fs = std::filesystem;
using nsTovrelLib::BaseIOStream;
using nsTovrelLib::IIOStream;
using nsTovrelLib::WriteFileSafely;
using tovrel_test::ReadFileBytes;
using tovrel_test::TempFolder;
using tovrel_test::WriteFileBytes;

// While Recording, every fsync and rename this program makes is noted in
// order: "sync file", "sync folder", "rename".
bool g_Recording = false;
std::vector<std::string> g_Steps;

}  // namespace

extern "C" int fsync(int Fd) {
    using Sync = int (*)(int);
    static const Sync Next = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    struct stat Info;
    if (g_Recording && ::fstat(Fd, &Info) == 0) g_Steps.push_back(S_ISDIR(Info.st_mode) ? "sync folder" : "sync file");
    return Next(Fd);
}

extern "C" int rename(const char* From, const char* To) {
    using Rename = int (*)(const char*, const char*);
    static const Rename Next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    if (g_Recording) g_Steps.push_back("rename");
    return Next(From, To);
}

namespace {

// A close that reports a failed write, after the file was written whole.
class FailingCloseStream : public BaseIOStream {
public:
    bool Close() override {
        BaseIOStream::Close();
        return false;
    }
};

class SafeWrite : public testing::Test {
protected:
    bool Write(const std::string& Name, const std::string& Bytes, IIOStream* Through = nullptr) {
        BaseIOStream Stream;
        const bool Written = WriteFileSafely(Through ? Through : &Stream, (Dir / Name).c_str(),
                                             [&](IIOStream* S) { S->Write(Bytes.data(), int(Bytes.size())); });
        EXPECT_FALSE(Stream.IsOpen());
        return Written;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> Names;
        for (const auto& Entry : fs::directory_iterator(Dir.Path())) Names.push_back(Entry.path().filename());
        std::sort(Names.begin(), Names.end());
        return Names;
    }
    static mode_t ModeOf(const std::string& Path) {
        struct stat Info;
        EXPECT_EQ(::stat(Path.c_str(), &Info), 0) << Path;
        return Info.st_mode & 07777;
    }

    TempFolder Dir;
};

TEST_F(SafeWrite, ALinkIsWrittenThroughToItsTargetWhichKeepsItsMode) {
    fs::create_directory(Dir / "real");
    WriteFileBytes(Dir / "real/scenario.dat", "old");
    ::chmod((Dir / "real/scenario.dat").c_str(), 0660);
    fs::create_symlink("real/scenario.dat", Dir / "scenario.dat");
    fs::create_symlink(Dir / "scenario.dat", Dir / "chained.dat");  // a link to the link, by full path

    ASSERT_TRUE(Write("scenario.dat", "new"));
    EXPECT_TRUE(fs::is_symlink(Dir / "scenario.dat"));
    EXPECT_EQ(ReadFileBytes(Dir / "real/scenario.dat"), "new");
    EXPECT_EQ(ModeOf(Dir / "real/scenario.dat"), 0660u);
    ASSERT_TRUE(Write("chained.dat", "newer"));
    EXPECT_TRUE(fs::is_symlink(Dir / "chained.dat"));
    EXPECT_EQ(ReadFileBytes(Dir / "real/scenario.dat"), "newer");

    // A dangling link makes its target.
    fs::create_symlink("real/env.dat", Dir / "env.dat");
    ASSERT_TRUE(Write("env.dat", "made"));
    EXPECT_TRUE(fs::is_symlink(Dir / "env.dat"));
    EXPECT_EQ(ReadFileBytes(Dir / "real/env.dat"), "made");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"chained.dat", "env.dat", "real", "scenario.dat"}));
    size_t InReal = 0;
    for ([[maybe_unused]] const auto& Entry : fs::directory_iterator(Dir / "real")) ++InReal;
    EXPECT_EQ(InReal, 2u) << "no temporary file is left beside the target";

    // A loop of links leads nowhere: nothing is written.
    fs::create_symlink("loop.b", Dir / "loop.a");
    fs::create_symlink("loop.a", Dir / "loop.b");
    EXPECT_FALSE(Write("loop.a", "x"));
    EXPECT_TRUE(fs::is_symlink(Dir / "loop.a"));
}

TEST_F(SafeWrite, ModesOfOldAndNewFiles) {
    WriteFileBytes(Dir / "global.dat", "old");
    ::chmod((Dir / "global.dat").c_str(), 0604);
    ASSERT_TRUE(Write("global.dat", "new"));
    EXPECT_EQ(ModeOf(Dir / "global.dat"), 0604u);

    const mode_t Saved = ::umask(027);
    const bool Made = Write("kidoku.dat", "new");
    ::umask(Saved);
    ASSERT_TRUE(Made);
    EXPECT_EQ(ModeOf(Dir / "kidoku.dat"), 0640u);  // as fopen would make it

    // A file the user made read-only stays as it is.
    if (::geteuid() != 0) {
        WriteFileBytes(Dir / "locked.dat", "old");
        ::chmod((Dir / "locked.dat").c_str(), 0444);
        EXPECT_FALSE(Write("locked.dat", "new"));
        EXPECT_EQ(ReadFileBytes(Dir / "locked.dat"), "old");
    }
    EXPECT_EQ(Entries().size(), ::geteuid() != 0 ? 3u : 2u);
}

TEST_F(SafeWrite, AHardLinkedFileIsRewrittenInPlace) {
    WriteFileBytes(Dir / "Save00.dat", "the old contents, longer than the new");
    fs::create_hard_link(Dir / "Save00.dat", Dir / "backup.dat");
    ::chmod((Dir / "Save00.dat").c_str(), 0640);
    struct stat Before;
    ASSERT_EQ(::stat((Dir / "Save00.dat").c_str(), &Before), 0);

    ASSERT_TRUE(Write("Save00.dat", "new"));
    struct stat After;
    ASSERT_EQ(::stat((Dir / "Save00.dat").c_str(), &After), 0);
    EXPECT_EQ(After.st_ino, Before.st_ino);
    EXPECT_EQ(After.st_nlink, 2u);
    EXPECT_EQ(ReadFileBytes(Dir / "backup.dat"), "new");
    EXPECT_EQ(After.st_mode & 07777, 0640u);
    ASSERT_TRUE(Write("Save00.dat", std::string(100000, 'x')));
    EXPECT_EQ(ReadFileBytes(Dir / "backup.dat"), std::string(100000, 'x'));

    // A failed write touches neither name.
    FailingCloseStream Failing;
    EXPECT_FALSE(Write("Save00.dat", "lost", &Failing));
    EXPECT_EQ(ReadFileBytes(Dir / "backup.dat"), std::string(100000, 'x'));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Save00.dat", "backup.dat"}));

    // No room for the copy of the old contents: the file is not touched.
    rlimit Saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Saved), 0);
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Saved;
    Small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    const bool Written = Write("Save00.dat", "short");
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);
    EXPECT_FALSE(Written);
    EXPECT_EQ(ReadFileBytes(Dir / "backup.dat"), std::string(100000, 'x'));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Save00.dat", "backup.dat"}));
}

TEST_F(SafeWrite, TheTemporaryNameCollidesWithNothing) {
    WriteFileBytes(Dir / "scenario.dat", "old");
    fs::create_directory(Dir / "scenario.dat.tmp");
    WriteFileBytes(Dir / "scenario.dat.tmp/inside", "kept");
    ASSERT_TRUE(Write("scenario.dat", "new"));
    EXPECT_EQ(ReadFileBytes(Dir / "scenario.dat"), "new");
    EXPECT_EQ(ReadFileBytes(Dir / "scenario.dat.tmp/inside"), "kept");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"scenario.dat", "scenario.dat.tmp"}));

    // A folder in the target's place is not replaced.
    fs::create_directory(Dir / "env.dat");
    EXPECT_FALSE(Write("env.dat", "new"));
    EXPECT_TRUE(fs::is_directory(Dir / "env.dat"));
}

// A save removes the temporary files that killed saves of the same file
// left, and nothing else: not the user's files of similar names, not those
// of another file, not a folder.
TEST_F(SafeWrite, ASaveRemovesWhatKilledSavesOfTheSameFileLeft) {
    WriteFileBytes(Dir / "Save00.dat", "old");
    for (const char* Left : {"Save00.dat.tovrel-AbC123", "Save00.dat.tovrel-zz9ZZ0"}) WriteFileBytes(Dir / Left, "x");
    const std::vector<std::string> Kept = {
        "Save00.dat.backup",        "Save00.dat.tovrel-",       "Save00.dat.tovrel-AbC12", "Save00.dat.tovrel-AbC1234",
        "Save00.dat.tovrel-AbC_23", "Save01.dat.tovrel-AbC123", "save00.dat.tovrel-AbC123"};
    for (const std::string& Name : Kept) WriteFileBytes(Dir / Name, "mine");
    fs::create_directory(Dir / "Save00.dat.tovrel-FOLDER");
    ASSERT_TRUE(Write("Save00.dat", "new"));
    std::vector<std::string> Expected = Kept;
    Expected.push_back("Save00.dat");
    Expected.push_back("Save00.dat.tovrel-FOLDER");
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Entries(), Expected);
    for (const std::string& Name : Kept) EXPECT_EQ(ReadFileBytes(Dir / Name), "mine") << Name;
}

TEST_F(SafeWrite, AScriptNameReplacesTheFileItNames) {
    WriteFileBytes(Dir / "Save01.dat", "old");
    BaseIOStream Stream;
    ASSERT_TRUE(WriteFileSafely(&Stream, (Dir.Path() + "\\SAVE01.DAT").c_str(),
                                [](IIOStream* S) { S->Write("new", 3); }));
    EXPECT_EQ(ReadFileBytes(Dir / "Save01.dat"), "new");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Save01.dat"}));
}

TEST_F(SafeWrite, TheNewFileReachesTheDiskBeforeTheRenameAndTheFolderAfter) {
    WriteFileBytes(Dir / "env.dat", "old");
    g_Steps.clear();
    g_Recording = true;
    const bool Replaced = Write("env.dat", "new");
    g_Recording = false;
    ASSERT_TRUE(Replaced);
    EXPECT_EQ(g_Steps, (std::vector<std::string>{"sync file", "rename", "sync folder"}));

    // In place: the new contents and a copy of the old are on disk, with
    // their names, before the file itself is rewritten and synced.
    fs::create_hard_link(Dir / "env.dat", Dir / "other.dat");
    g_Steps.clear();
    g_Recording = true;
    const bool Rewritten = Write("env.dat", "newer");
    g_Recording = false;
    ASSERT_TRUE(Rewritten);
    EXPECT_EQ(g_Steps, (std::vector<std::string>{"sync file", "sync file", "rename", "sync folder", "sync file"}));
    EXPECT_EQ(ReadFileBytes(Dir / "other.dat"), "newer");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"env.dat", "other.dat"}));
}

// Every name under Folder, its subfolders' entries as "folder/name".
std::vector<std::string> TreeOf(const std::string& Folder) {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::recursive_directory_iterator(Folder))
        Names.push_back(Entry.path().lexically_relative(Folder).string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

// A save slot as a user may keep it: a plain file, a symbolic link to one in
// another folder, or a file with a second hard link.
struct KeptSlot {
    enum Kind { Plain, SymbolicLink, HardLink } Kind;
    const char* What;
    std::function<void(const TempFolder&, const std::string&)> Make;
    std::vector<std::string> Tree;  // what the folder holds after a save
};

// The slot's links are as they were made, and every name of it reads Bytes.
void ExpectSlotHolds(const KeptSlot& Slot, const TempFolder& Dir, const std::string& Bytes) {
    EXPECT_EQ(ReadFileBytes(Dir / "Save00.dat"), Bytes);
    if (Slot.Kind == KeptSlot::HardLink) {
        struct stat Named, Other;
        ASSERT_EQ(::stat((Dir / "Save00.dat").c_str(), &Named), 0);
        ASSERT_EQ(::stat((Dir / "Save00.hard").c_str(), &Other), 0);
        EXPECT_EQ(Named.st_ino, Other.st_ino);
        EXPECT_EQ(Named.st_nlink, 2u);
    } else if (Slot.Kind == KeptSlot::SymbolicLink) {
        EXPECT_TRUE(fs::is_symlink(Dir / "Save00.dat"));
        EXPECT_EQ(fs::read_symlink(Dir / "Save00.dat"), "real/Save00.dat");
    }
}

// A save killed at any one of its system calls (at each that may change a
// file, which leaves every state a kill can leave): once the file is read, or
// saved again without success, it holds its old or its new contents and its
// links; the next save, good or failed, leaves nothing of the killed one.
TEST(SafeWriteKilled, AtAnySystemCallTheFileIsOldOrNewAndNothingIsLeftBehind) {
    const std::string Old(3000, 'o'), New(1000, 'n'), Newer = "newer";
    const KeptSlot Slots[] = {
        {KeptSlot::Plain,
         "a plain file",
         [](const TempFolder& Dir, const std::string& Bytes) { WriteFileBytes(Dir / "Save00.dat", Bytes); },
         {"Save00.dat"}},
        {KeptSlot::SymbolicLink,
         "a symbolic link to a file of another folder",
         [](const TempFolder& Dir, const std::string& Bytes) {
             fs::create_directory(Dir / "real");
             WriteFileBytes(Dir / "real/Save00.dat", Bytes);
             fs::create_symlink("real/Save00.dat", Dir / "Save00.dat");
         },
         {"Save00.dat", "real", "real/Save00.dat"}},
        {KeptSlot::HardLink,
         "a file with a second hard link",
         [](const TempFolder& Dir, const std::string& Bytes) {
             WriteFileBytes(Dir / "Save00.dat", Bytes);
             fs::create_hard_link(Dir / "Save00.dat", Dir / "Save00.hard");
         },
         {"Save00.dat", "Save00.hard"}},
    };
    // After the kill, the file is read, or saved again by a save that fails
    // at its close.
    enum class Next { Read, FailedSave };
    for (const KeptSlot& Slot : Slots) {
        SCOPED_TRACE(Slot.What);
        int Torn = 0;  // kills that left neither the old nor the new contents until put back
        for (Next Then : {Next::Read, Next::FailedSave}) {
            SCOPED_TRACE(Then == Next::Read ? "read next" : "saved next, without success");
            tovrel_test::KillOutcome Outcome = tovrel_test::KillOutcome::Killed;
            long Call = 1;
            for (; Outcome == tovrel_test::KillOutcome::Killed; ++Call) {
                SCOPED_TRACE("killed at call " + std::to_string(Call) + " that may change a file");
                ASSERT_LT(Call, 5000) << "the save never ends";
                TempFolder Dir;
                Slot.Make(Dir, Old);
                Outcome = tovrel_test::RunKilledAtSystemCall(Call, [&] {
                    BaseIOStream Stream;
                    WriteFileSafely(&Stream, (Dir / "Save00.dat").c_str(),
                                    [&](IIOStream* S) { S->Write(New.data(), int(New.size())); });
                });
                if (Outcome == tovrel_test::KillOutcome::NotTraceable) GTEST_SKIP() << "ptrace is not allowed here";
                ASSERT_NE(Outcome, tovrel_test::KillOutcome::Failed);

                const std::string Left = ReadFileBytes(Dir / "Save00.dat");
                if (Left != Old && Left != New) ++Torn;
                if (Then == Next::Read) {
                    EXPECT_TRUE(RollBackInterruptedWrite((Dir / "Save00.dat").c_str()));
                } else {
                    FailingCloseStream Failing;
                    EXPECT_FALSE(WriteFileSafely(&Failing, (Dir / "Save00.dat").c_str(),
                                                 [&](IIOStream* S) { S->Write(Newer.data(), int(Newer.size())); }));
                    EXPECT_EQ(TreeOf(Dir.Path()), Slot.Tree);
                }
                const std::string Read = ReadFileBytes(Dir / "Save00.dat");
                if (Outcome == tovrel_test::KillOutcome::Finished) EXPECT_EQ(Read, New);
                else
                    EXPECT_TRUE(Read == Old || Read == New)
                        << Read.size() << " bytes, beginning with " << Read.substr(0, 1);
                ExpectSlotHolds(Slot, Dir, Read);

                BaseIOStream Stream;
                EXPECT_TRUE(WriteFileSafely(&Stream, (Dir / "Save00.dat").c_str(),
                                            [&](IIOStream* S) { S->Write(Newer.data(), int(Newer.size())); }));
                ExpectSlotHolds(Slot, Dir, Newer);
                EXPECT_EQ(TreeOf(Dir.Path()), Slot.Tree);
                if (testing::Test::HasFailure()) return;
            }
            EXPECT_GT(Call, 5) << "a save changes files in more calls than that";
        }
        if (Slot.Kind == KeptSlot::HardLink) {
            EXPECT_GT(Torn, 0) << "no kill fell into the rewrite";
        }
    }
}

}  // namespace
