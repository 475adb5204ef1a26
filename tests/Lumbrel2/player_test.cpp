// Lumbrel2 as a whole: the shipped program, copied with the plug-ins into a
// fresh game folder and run there on SDL's dummy drivers, read back through
// its exit code, its standard error and the files it leaves.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "support/ChunkPictures.h"
#include "support/DecodingLoop.h"
#include "support/Eventually.h"
#include "support/HostilePictures.h"
#include "support/ObjectFixture.h"
#include "support/ReportRecorder.h"
#include "support/RunTool.h"
#include "support/TempFolder.h"

namespace {

using tovrel_test::TempFolder;

// A little work, then the end of the game.
const char kGame[] = R"(@start:
set local a 1
set global g 7
wait 3
end
)";

// Waits on its message until the player is closed from outside.
const char kEndless[] = R"(@start:
message "待っています"
end
)";

bool Has(const std::string& Text, const char* Utf8) { return Text.find(Utf8) != std::string::npos; }

class Lumbrel2Test : public testing::Test {
protected:
    void SetUp() override {
        nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
        ASSERT_EQ(nsTovrelLib::Registries().PFactoryMap.count(1), 1u) << "basic plug-in not found";
        // The program and its plug-ins, as an installed game would have them.
        ASSERT_TRUE(Copy(std::string(TOVREL_PROGRAM_DIR) + "/Lumbrel2", Program.Path() + "/Lumbrel2"));
        chmod((Program / "Lumbrel2").c_str(), 0755);
        DIR* Folder = opendir(TOVREL_PROGRAM_DIR);
        ASSERT_NE(Folder, nullptr);
        while (dirent* Entry = readdir(Folder)) {
            const std::string Name = Entry->d_name;
            if (Name.size() > 3 && Name.compare(Name.size() - 3, 3, ".so") == 0)
                EXPECT_TRUE(Copy(std::string(TOVREL_PROGRAM_DIR) + "/" + Name, Program / Name));
        }
        closedir(Folder);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Each test its own single-instance lock, apart from any other run.
        setenv("XDG_RUNTIME_DIR", Locks.Path().c_str(), 1);
    }
    void TearDown() override { nsTovrelLib::UnloadPlugins(); }

    static bool Copy(const std::string& From, const std::string& To) {
        const std::string Bytes = tovrel_test::ReadFileBytes(From);
        if (Bytes.empty()) return false;
        tovrel_test::WriteFileBytes(To, Bytes);
        return true;
    }

    void WriteScenario(const char* Description) {
        std::string Error;
        ASSERT_TRUE(tovrel_test::ObjectFixture::Write(Description, Game / "scenario.dat", true, Error)) << Error;
    }

    tovrel_test::ToolResult Play() {
        tovrel_test::ToolRun Call;
        Call.Program = Program / "Lumbrel2";
        Call.Folder = Game.Path();
        Call.Input = "";
        return RunTool(Call);
    }

    pid_t Launch() {
        pid_t Child = fork();
        if (Child == 0) {
            if (chdir(Game.Path().c_str()) != 0) _exit(127);
            if (!freopen("stderr.txt", "w", stderr)) _exit(127);
            const std::string Path = Program / "Lumbrel2";
            execl(Path.c_str(), Path.c_str(), nullptr);
            _exit(127);
        }
        return Child;
    }

    // True once Child has mapped a plug-in of the program's folder: by then it
    // holds the lock, has its window and has loaded its plug-ins.
    bool WaitForPlugins(pid_t Child) {
        const std::string Prefix = Program.Path() + "/";
        bool Mapped = false;
        tovrel_test::Eventually([&] {
            const std::string Maps = tovrel_test::ReadFileBytes("/proc/" + std::to_string(Child) + "/maps");
            for (size_t At = Maps.find(Prefix); At != std::string::npos; At = Maps.find(Prefix, At + 1)) {
                const size_t End = Maps.find('\n', At);
                const std::string Path = Maps.substr(At, End - At);
                if (Path.size() > 3 && Path.compare(Path.size() - 3, 3, ".so") == 0) return Mapped = true;
            }
            int Status = 0;
            return waitpid(Child, &Status, WNOHANG) == Child;
        });
        return Mapped;
    }

    static int ExitCodeOf(pid_t Child) {
        int Status = 0;
        if (tovrel_test::Eventually([&] { return waitpid(Child, &Status, WNOHANG) == Child; }))
            return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
        kill(Child, SIGKILL);
        waitpid(Child, &Status, 0);
        return -2;
    }

    void ExpectSystemFiles() {
        EXPECT_EQ(Game.Read("global.dat").substr(0, 4), ".gsv");
        EXPECT_EQ(Game.Read("kidoku.dat").substr(0, 4), ".ksv");
        EXPECT_EQ(Game.Read("env.dat").substr(0, 4), ".env");
    }
    void ExpectNoSystemFiles() {
        for (const char* Name : {"global.dat", "kidoku.dat", "env.dat"}) EXPECT_FALSE(Game.Exists(Name)) << Name;
    }

    tovrel_test::ReportRecorder Quiet;  // the plug-in loader's reports in this process
    TempFolder Program, Game, Locks;
};

TEST_F(Lumbrel2Test, PlaysToTheEndOfTheScriptAndSavesTheSystemFiles) {
    WriteScenario(kGame);
    const tovrel_test::ToolResult Run = Play();
    ASSERT_TRUE(Run.Exited) << Run.Err;
    EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
    EXPECT_FALSE(Has(Run.Err, U8("終了しますか？"))) << "the script's end closes without a question";
    EXPECT_FALSE(Has(Run.Err, U8("エラー！"))) << Run.Err;
    ExpectSystemFiles();
    // The global variable went into global.dat.
    EXPECT_NE(Game.Read("global.dat").find('g'), std::string::npos);

    // A second run starts from the files the first one left.
    const tovrel_test::ToolResult Again = Play();
    EXPECT_EQ(Again.ExitCode, 0) << Again.Err;
    ExpectSystemFiles();
}

TEST_F(Lumbrel2Test, ScenarioThatIsNoScenarioStopsBeforeAnythingStarts) {
    struct Case {
        const char* What;
        std::string Bytes;  // empty: no file
    } Cases[] = {{"missing", ""}, {"three bytes", ".sc"}, {"object file", std::string(".obj\0\0\0\0", 8)}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        if (!C.Bytes.empty()) Game.Write("scenario.dat", C.Bytes);
        const tovrel_test::ToolResult Run = Play();
        ASSERT_TRUE(Run.Exited);
        EXPECT_EQ(Run.ExitCode, 0);
        EXPECT_EQ(Run.Err, U8("エラー！: scenario.datの読み込みに失敗しました！\n"));
        ExpectNoSystemFiles();
    }
}

TEST_F(Lumbrel2Test, ScenarioThatFailsToLoadAfterTheProbeSavesNothing) {
    Game.Write("scenario.dat", ".scr\x05");  // the magic, then a table cut short
    const tovrel_test::ToolResult Run = Play();
    ASSERT_TRUE(Run.Exited);
    EXPECT_EQ(Run.ExitCode, 0);
    EXPECT_TRUE(Has(Run.Err, U8("エラー！: scenario.datの読み込みに失敗しました！\n"))) << Run.Err;
    ExpectNoSystemFiles();
}

TEST_F(Lumbrel2Test, SecondStartIsRefusedWhileTheFirstRunsOn) {
    WriteScenario(kEndless);
    const pid_t First = Launch();
    ASSERT_TRUE(WaitForPlugins(First));

    const tovrel_test::ToolResult Second = Play();
    ASSERT_TRUE(Second.Exited);
    EXPECT_EQ(Second.ExitCode, 0);
    EXPECT_EQ(Second.Err, U8("エラー！: 多重起動は禁止されています！\n"));

    EXPECT_EQ(waitpid(First, nullptr, WNOHANG), 0) << "the first one runs on";
    ASSERT_EQ(kill(First, SIGTERM), 0);
    EXPECT_EQ(ExitCodeOf(First), 0);

    // The lock went with the first.
    WriteScenario(kGame);
    EXPECT_EQ(Play().ExitCode, 0);
}

// A damaged or huge picture fails to load as a missing one does, at once: the
// game plays to its end, and a stop signal that comes while the pictures
// load closes the player as soon as it comes.
TEST_F(Lumbrel2Test, HostileBackgroundsFailToLoadAndAStopSignalStillCloses) {
    const std::string Backgrounds = "@start:\n" + tovrel_test::HostileBackgroundLines(Game);
    WriteScenario((Backgrounds + "wait 3\nend\n").c_str());
    const tovrel_test::ToolResult Played = Play();
    ASSERT_TRUE(Played.Exited) << Played.Err;
    EXPECT_EQ(Played.ExitCode, 0) << Played.Err;
    ExpectSystemFiles();

    for (const char* Name : {"global.dat", "kidoku.dat", "env.dat"}) unlink((Game / Name).c_str());
    WriteScenario((Backgrounds + "message \"待っています\"\nend\n").c_str());
    const pid_t Player = Launch();
    ASSERT_TRUE(WaitForPlugins(Player));
    ASSERT_EQ(kill(Player, SIGTERM), 0);
    EXPECT_EQ(ExitCodeOf(Player), 0);
    ExpectSystemFiles();
}

// Stopped while it decodes one picture after another, in the rows of a
// large one or in the text chunks of a small one, the player closes as a
// confirmed close does: without a question, its files saved.
TEST_F(Lumbrel2Test, AStopSignalClosesThePlayerBusyInItsDecoder) {
    for (const std::string& Png : {std::string(), tovrel_test::PngAfterTextChunks()}) {
        SCOPED_TRACE(Png.empty() ? "rows" : "text chunks");
        for (const char* Name : {"global.dat", "kidoku.dat", "env.dat"}) unlink((Game / Name).c_str());
        WriteScenario(tovrel_test::DecodingLoopScenario(Game, Png).c_str());
        const pid_t Player = Launch();
        ASSERT_TRUE(WaitForPlugins(Player));
        ASSERT_TRUE(tovrel_test::WaitForDecoding(Player)) << Game.Read("stderr.txt");
        ASSERT_EQ(kill(Player, SIGTERM), 0);
        EXPECT_EQ(ExitCodeOf(Player), 0);
        EXPECT_FALSE(Has(Game.Read("stderr.txt"), U8("終了しますか？"))) << Game.Read("stderr.txt");
        ExpectSystemFiles();
    }
}

// Stopped while it reads a large picture file (one refused only once it was
// read, shown again and again) or decodes the largest valid bitmap, the
// player closes as a confirmed close does: without a question, its files
// saved.
TEST_F(Lumbrel2Test, AStopSignalClosesThePlayerWhileItReadsOrDecodesALargePicture) {
    const long long Flood = 30 << 20;  // blocks of two bytes: 60 MiB
    const struct {
        const char* What;
        std::string Scenario;
        long long ReadFirst;
    } Cases[] = {
        {"bitmap", tovrel_test::ShowingScenario(Game, "big.bmp", tovrel_test::MakeGreyBitmap(4096, 2048)), 8 << 20},
        {"read", tovrel_test::LoadingLoopScenario(Game, "flood.gif", tovrel_test::GifAfterLongComment(Flood)),
         2 * Flood},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        for (const char* Name : {"global.dat", "kidoku.dat", "env.dat"}) unlink((Game / Name).c_str());
        WriteScenario(C.Scenario.c_str());
        const pid_t Player = Launch();
        ASSERT_TRUE(WaitForPlugins(Player));
        ASSERT_TRUE(tovrel_test::WaitForBytesRead(Player, C.ReadFirst)) << Game.Read("stderr.txt");
        ASSERT_EQ(kill(Player, SIGTERM), 0);
        EXPECT_EQ(ExitCodeOf(Player), 0);
        EXPECT_FALSE(Has(Game.Read("stderr.txt"), U8("終了しますか？"))) << Game.Read("stderr.txt");
        ExpectSystemFiles();
    }
}

TEST_F(Lumbrel2Test, StopSignalsCloseWithoutAQuestionAndSave) {
    WriteScenario(kEndless);
    for (int Signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(Signal);
        for (const char* Name : {"global.dat", "kidoku.dat", "env.dat"}) unlink((Game / Name).c_str());
        const pid_t Player = Launch();
        ASSERT_TRUE(WaitForPlugins(Player));
        ASSERT_EQ(kill(Player, Signal), 0);
        EXPECT_EQ(ExitCodeOf(Player), 0);
        EXPECT_FALSE(Has(Game.Read("stderr.txt"), U8("終了しますか？"))) << Game.Read("stderr.txt");
        ExpectSystemFiles();
    }
}

}  // namespace
