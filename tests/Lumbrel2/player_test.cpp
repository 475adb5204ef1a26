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
#include <fstream>
#include <string>
#include <vector>

#include "Lumbrel/SoundFiles.h"
#include "support/ChunkPictures.h"
#include "support/DecodingLoop.h"
#include "support/Eventually.h"
#include "support/HostilePictures.h"
#include "support/PlayerProcessTest.h"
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

// Music that loops under a message that waits until the player is closed.
const char kMusicUnderAMessage[] = R"(@start:
bgm play music.wav
message "待っています"
end
)";

size_t CountOf(const std::string& Text, const std::string& Part) {
    size_t Count = 0;
    for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1)) ++Count;
    return Count;
}

// How often the thread named Name of process Pid gave up the processor to
// wait; -1 while it has no such thread.
long WaitsOfThread(pid_t Pid, const std::string& Name) {
    const std::string Tasks = "/proc/" + std::to_string(Pid) + "/task";
    DIR* Folder = opendir(Tasks.c_str());
    if (!Folder) return -1;
    long Waits = -1;
    while (dirent* Entry = readdir(Folder)) {
        const std::string Task = Tasks + "/" + Entry->d_name;
        if (tovrel_test::ReadFileBytes(Task + "/comm") != Name + "\n") continue;
        std::ifstream Status(Task + "/status");
        for (std::string Line; std::getline(Status, Line);)
            if (Line.rfind("voluntary_ctxt_switches:", 0) == 0) Waits = std::stol(Line.substr(24));
    }
    closedir(Folder);
    return Waits;
}

using tovrel_test::Has;

class Lumbrel2Test : public tovrel_test::PlayerProcessTest {
protected:
    Lumbrel2Test() : PlayerProcessTest(TOVREL_PROGRAM_DIR) {}

    void SetUp() override {
        PlayerProcessTest::SetUp();
        if (HasFatalFailure()) return;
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

    static bool Copy(const std::string& From, const std::string& To) {
        const std::string Bytes = tovrel_test::ReadFileBytes(From);
        if (Bytes.empty()) return false;
        tovrel_test::WriteFileBytes(To, Bytes);
        return true;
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

    void ExpectSystemFiles() {
        EXPECT_EQ(Game.Read("global.dat").substr(0, 4), ".gsv");
        EXPECT_EQ(Game.Read("kidoku.dat").substr(0, 4), ".ksv");
        EXPECT_EQ(Game.Read("env.dat").substr(0, 4), ".env");
    }
    void ExpectNoSystemFiles() {
        for (const char* Name : {"global.dat", "kidoku.dat", "env.dat"}) EXPECT_FALSE(Game.Exists(Name)) << Name;
    }

    TempFolder Program, Locks;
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
        EXPECT_EQ(Run.ExitCode, 1);
        EXPECT_EQ(Run.Err, U8("エラー！: scenario.datの読み込みに失敗しました！\n"));
        ExpectNoSystemFiles();
    }
}

TEST_F(Lumbrel2Test, ScenarioThatFailsToLoadAfterTheProbeSavesNothing) {
    Game.Write("scenario.dat", ".scr\x05");  // the magic, then a table cut short
    const tovrel_test::ToolResult Run = Play();
    ASSERT_TRUE(Run.Exited);
    EXPECT_EQ(Run.ExitCode, 1);
    EXPECT_TRUE(Has(Run.Err, U8("エラー！: scenario.datの読み込みに失敗しました！\n"))) << Run.Err;
    ExpectNoSystemFiles();
}

// A start that cannot play says so in a box, then in its exit status, so that
// a script that starts the player learns of it. Sound and input are made to
// fail in a build of the player that is told to.
TEST_F(Lumbrel2Test, EachStartThatCannotPlayEndsWithStatusOneAfterItsBox) {
    const struct Case {
        const char* What;
        std::string Scenario;  // empty: no file; "game": a playable one
        const char* VideoDriver;
        const char* Failure;  // null: the shipped player; else the device its test build fails
        const char* Box;
    } Cases[] = {
        {"no scenario", "", "dummy", nullptr, U8("scenario.datの読み込みに失敗しました！")},
        {"no graphics", "game", "no-such-driver", nullptr, U8("DirectX Graphicsの初期化に失敗しました！")},
        {"no sound", "game", "dummy", "sound", U8("DirectSoundの初期化に失敗しました！")},
        {"no input", "game", "dummy", "input", U8("DirectInputの初期化に失敗しました！")},
        {"script that does not load", ".scr\x05", "dummy", nullptr, U8("scenario.datの読み込みに失敗しました！")},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        unlink((Game / "scenario.dat").c_str());
        if (C.Scenario == "game") WriteScenario(kGame);
        else if (!C.Scenario.empty()) Game.Write("scenario.dat", C.Scenario);
        setenv("SDL_VIDEODRIVER", C.VideoDriver, 1);
        tovrel_test::ToolRun Call;
        Call.Program = C.Failure ? std::string(TOVREL_PROGRAM_DIR) + "/Lumbrel2_failing" : Program / "Lumbrel2";
        if (C.Failure) Call.Args = {C.Failure};
        Call.Folder = Game.Path();
        Call.Input = "";
        const tovrel_test::ToolResult Run = RunTool(Call);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(Run.Exited) << Run.Err;
        EXPECT_EQ(Run.ExitCode, 1) << Run.Err;
        EXPECT_TRUE(Has(Run.Err, (U8("エラー！: ") + std::string(C.Box) + "\n").c_str())) << Run.Err;
        EXPECT_EQ(CountOf(Run.Err, U8("エラー！")), 1u) << Run.Err;
        ExpectNoSystemFiles();
    }
}

// Without any sound device the player plays in silence: no box, one line
// on standard error, the music streamed on a device that keeps time, and
// the files saved at the end. Tried with an audio driver that does not
// exist and with ALSA that finds no card.
TEST_F(Lumbrel2Test, WithoutASoundDeviceTheGamePlaysSilently) {
    Game.Write("music.wav", tovrel_test::MakeWave(2000));
    Game.Write("no-card.conf", "");
    WriteScenario(kMusicUnderAMessage);
    const struct Case {
        const char* What;
        const char* AudioDriver;
        const char* AlsaConfig;  // null: the system's
    } Cases[] = {{"no such driver", "no-such-driver", nullptr}, {"ALSA without a card", "alsa", "no-card.conf"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        for (const char* Name : {"global.dat", "kidoku.dat", "env.dat"}) unlink((Game / Name).c_str());
        setenv("SDL_AUDIODRIVER", C.AudioDriver, 1);
        if (C.AlsaConfig) setenv("ALSA_CONFIG_PATH", (Game / C.AlsaConfig).c_str(), 1);
        const pid_t Player = Launch();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("ALSA_CONFIG_PATH");
        ASSERT_TRUE(WaitForPlugins(Player)) << Game.Read("stderr.txt");
        // The feeder waits for the device's notifications: it waits again
        // and again only while the silent device's cursor moves on.
        long First = -1;
        EXPECT_TRUE(tovrel_test::Eventually([&] { return (First = WaitsOfThread(Player, "bgm feeder")) >= 0; }));
        EXPECT_TRUE(tovrel_test::Eventually([&] { return WaitsOfThread(Player, "bgm feeder") >= First + 3; }))
            << "the music's feeder is not woken";
        EXPECT_GE(WaitsOfThread(Player, "silent sound"), 0) << "no silent device";
        ASSERT_EQ(kill(Player, SIGTERM), 0);
        EXPECT_EQ(ExitCodeOf(Player), 0);
        const std::string Err = Game.Read("stderr.txt");
        EXPECT_EQ(CountOf(Err, "Lumbrel2: no sound device ("), 1u) << Err;
        EXPECT_EQ(CountOf(Err, "): playing without sound\n"), 1u) << Err;
        EXPECT_FALSE(Has(Err, U8("エラー！"))) << Err;
        ExpectSystemFiles();
    }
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
