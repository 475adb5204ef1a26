// The desktop player as a whole: the headless build of the same shell, run as
// a process in a fresh game folder with the plug-ins of the programs' folder,
// driven frame by frame and read back through its transcript and its files.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/kit/KitFixtures.h"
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

const std::string kPlayer = std::string(TOVREL_PROGRAM_DIR) + "/Lumbrel_d_headless";
const std::string kLogHeader = "/-----出力結果-----/\n";  // CP932, as the logs hold it

// A message that waits for a click, two variables and the end of the game.
const char kGame[] = R"(@start:
message "こんにちは"
set local a 1
set global g 7
end
)";

// Stays on its message until the player is closed from outside.
const char kEndless[] = R"(@start:
message "待っています"
end
)";

using tovrel_test::Has;

class PlayerTest : public tovrel_test::PlayerProcessTest {
protected:
    PlayerTest() : PlayerProcessTest(TOVREL_PROGRAM_DIR) {}

    // Runs the player to its end with the driver script (UTF-8); answers the
    // exit code.
    int Play(const char* Driver, const std::string& Name = "run") {
        Game.Write(Name + ".drv", Driver);
        tovrel_test::ToolRun Call;
        Call.Program = kPlayer;
        Call.Args = {Name + ".drv", Name + ".txt"};
        Call.Folder = Game.Path();
        Call.Input = "";
        tovrel_test::ToolResult Result = RunTool(Call);
        EXPECT_TRUE(Result.Exited) << Result.Err;
        return Result.ExitCode;
    }

    // Starts the player in the background.
    pid_t Launch(const char* Driver, const std::string& Name) {
        Game.Write(Name + ".drv", Driver);
        const std::string DriverFile = Name + ".drv", TranscriptFile = Name + ".txt";
        pid_t Child = fork();
        if (Child == 0) {
            if (chdir(Game.Path().c_str()) != 0) _exit(127);
            execl(kPlayer.c_str(), kPlayer.c_str(), DriverFile.c_str(), TranscriptFile.c_str(), nullptr);
            _exit(127);
        }
        return Child;
    }

    // Waits until the transcript of Name holds Utf8 (a safety limit only).
    bool WaitFor(const std::string& Name, const char* Utf8) {
        return tovrel_test::Eventually([&] { return Has(Transcript(Name), Utf8); });
    }

    std::string Transcript(const std::string& Name = "run") { return Game.Read(Name + ".txt"); }

    // The red level at (4, 4) of the shot Shot; -1 when it cannot be read.
    int MiddleLevel(const char* Shot) {
        SDL_Surface* Read = SDL_LoadBMP((Game / Shot).c_str());
        if (!Read) return -1;
        SDL_Surface* Rgb = SDL_ConvertSurfaceFormat(Read, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(Read);
        if (!Rgb) return -1;
        const int Level = static_cast<const uint8_t*>(Rgb->pixels)[4 * Rgb->pitch + 4 * 3];
        SDL_FreeSurface(Rgb);
        return Level;
    }
};

TEST_F(PlayerTest, PlaysToTheEndOfTheScriptAndLeavesTheSystemFilesAndLogs) {
    WriteScenario(kGame);
    // At ten frames a second the page is whole (five characters, 60 ms
    // apart) by the time of the click.
    ASSERT_EQ(Play("max-frames 500\n"
                   "frame-rate 10\n"
                   "at 3 shot three.bmp\n"
                   "at 5 mouse 400 300 L\n"
                   "at 7 mouse 400 300 -\n"),
              0);
    const std::string Run = Transcript();
    EXPECT_TRUE(Has(Run, U8("\nloop\n"))) << Run;
    EXPECT_FALSE(Has(Run, U8("max-frames"))) << "the script's end closed the player";
    EXPECT_FALSE(Has(Run, U8("caption=確認"))) << "no question on the script's close";
    EXPECT_TRUE(Has(Run, U8("shot three.bmp 800x600")));
    // Saved while the engine lives, the commands released before the engine
    // goes, the plug-ins freed last.
    EXPECT_TRUE(Has(Run, U8("way-out saved\nway-out commands released\nway-out engine deleted\n"
                            "way-out plug-ins unloaded\n")))
        << Run;
    EXPECT_TRUE(Has(Run, U8("debug <内部変数>\ndebug a：1\ndebug <外部変数>\ndebug g：7\n"))) << Run;
    EXPECT_TRUE(Has(Run, U8("\nexit 0\n")));

    EXPECT_EQ(Game.Read("global.dat").substr(0, 4), ".gsv");
    EXPECT_EQ(Game.Read("kidoku.dat").substr(0, 4), ".ksv");
    EXPECT_EQ(Game.Read("env.dat").substr(0, 4), ".env");
    // The message waited at index 0; the rest ran one command a frame.
    EXPECT_EQ(Game.Read("CmdList.log"), kLogHeader +
                                            "   0：message \"\" \"こんにちは\"\n   1：set local a (1)\n"
                                            "   2：set global g (7)\n   3：end\n");
    // Nothing of these changed: each log is its header line alone.
    for (const char* Untouched :
         {"EffectPattern.log", "EffectTempVar.log", "UpdatePattern.log", "UpdateTempVar.log", "DrawTaskList.log"})
        EXPECT_EQ(Game.Read(Untouched), kLogHeader) << Untouched;

    // The shot is the frame with the text window: 800 x 600 and not one colour.
    const std::string Shot = Game.Read("three.bmp");
    ASSERT_GT(Shot.size(), 54u);
    auto Int32At = [&](size_t At) {
        return int32_t(uint8_t(Shot[At]) | uint8_t(Shot[At + 1]) << 8 | uint8_t(Shot[At + 2]) << 16 |
                       uint32_t(uint8_t(Shot[At + 3])) << 24);
    };
    EXPECT_EQ(Int32At(18), 800);
    EXPECT_EQ(std::abs(Int32At(22)), 600);
    const std::string Pixels = Shot.substr(size_t(Int32At(10)));
    EXPECT_NE(Pixels.find_first_not_of(Pixels[0]), std::string::npos);
}

TEST_F(PlayerTest, ScenarioThatIsNoScenarioStopsBeforeAnythingStarts) {
    struct Case {
        const char* What;
        const char* Bytes;  // null: no file
    } Cases[] = {{"missing", nullptr}, {"three bytes", ".sc"}, {"object file", ".obj\0\0\0\0"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        if (C.Bytes) Game.Write("scenario.dat", std::string(C.Bytes, C.Bytes == Cases[2].Bytes ? 8 : 3));
        ASSERT_EQ(Play("max-frames 5\n"), 1);
        const std::string Run = Transcript();
        EXPECT_EQ(
            Run, U8("start\n"
                    "box owner=none caption=エラー！ buttons=ok answer=ok text=scenario.datの読み込みに失敗しました！\n"
                    "frames 0 presents 0\nexit 1\n"))
            << "no window, no plug-in, no loop";
        EXPECT_FALSE(Game.Exists("global.dat"));
    }
}

TEST_F(PlayerTest, ScenarioThatFailsToLoadAfterTheProbeClosesAndStillSaves) {
    Game.Write("scenario.dat", ".scr\x05");  // the magic, then a table cut short
    ASSERT_EQ(Play("max-frames 50\n"), 1);
    const std::string Run = Transcript();
    EXPECT_TRUE(Has(Run, U8("box owner=window caption=エラー！ buttons=ok answer=ok "
                            "text=scenario.datの読み込みに失敗しました！\nloop\nway-out saved\n")))
        << Run;
    EXPECT_TRUE(Has(Run, U8("frames 0 ")));
    EXPECT_TRUE(Game.Exists("global.dat"));
    EXPECT_TRUE(Game.Exists("env.dat"));
}

TEST_F(PlayerTest, NoWindowMeansNoGame) {
    WriteScenario(kGame);
    ASSERT_EQ(Play("video no-such-driver\nmax-frames 5\n"), 1);
    EXPECT_EQ(Transcript(),
              U8("start\n"
                 "box owner=none caption=エラー！ buttons=ok answer=ok text=ウィンドウを作成できませんでした！\n"
                 "frames 0 presents 0\nexit 1\n"));
    EXPECT_FALSE(Game.Exists("global.dat"));
}

// A start that cannot play says so in a box, then in its exit status, so that
// a script that starts the player learns of it; the box comes as before.
TEST_F(PlayerTest, EachStartThatCannotPlayEndsWithStatusOneAfterItsBox) {
    const struct Case {
        const char* What;
        std::string Scenario;  // empty: no file; "game": a playable one
        const char* Driver;
        const char* Box;  // the box's line in the transcript
    } Cases[] = {
        {"no scenario", "", "max-frames 5\n",
         U8("box owner=none caption=エラー！ buttons=ok answer=ok text=scenario.datの読み込みに失敗しました！\n")},
        {"no window", "game", "video no-such-driver\nmax-frames 5\n",
         U8("box owner=none caption=エラー！ buttons=ok answer=ok text=ウィンドウを作成できませんでした！\n")},
        {"script that does not load", ".scr\x05", "max-frames 50\n",
         U8("box owner=window caption=エラー！ buttons=ok answer=ok text=scenario.datの読み込みに失敗しました！\n")},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        unlink((Game / "scenario.dat").c_str());
        if (C.Scenario == "game") WriteScenario(kGame);
        else if (!C.Scenario.empty()) Game.Write("scenario.dat", C.Scenario);
        EXPECT_EQ(Play(C.Driver), 1);
        const std::string Run = Transcript();
        EXPECT_TRUE(Has(Run, C.Box)) << Run;
        const std::string Error = U8("caption=エラー！");
        EXPECT_EQ(Run.find(Error), Run.rfind(Error)) << "one error box: " << Run;
        EXPECT_TRUE(Has(Run, "\nexit 1\n")) << Run;
    }
}

TEST_F(PlayerTest, UserCloseAsksAndOnlyYesCloses) {
    WriteScenario(kEndless);
    ASSERT_EQ(Play(U8("hold\n"
                      "answer 確認 no\n"
                      "answer 確認 yes\n"
                      "at 5 close\n"
                      "at 9 close\n")),
              0);
    const std::string Run = Transcript();
    const std::string Box = U8("box owner=window caption=確認 buttons=yesno answer=");
    EXPECT_TRUE(Has(Run, (U8("close 5\n") + Box + U8("no text=終了しますか？\n")).c_str())) << Run;
    EXPECT_TRUE(Has(Run, (U8("close 9\n") + Box + U8("yes text=終了しますか？\nway-out saved\n")).c_str())) << Run;
    EXPECT_TRUE(Has(Run, U8("frames 8 ")));
    EXPECT_TRUE(Game.Exists("kidoku.dat"));
}

TEST_F(PlayerTest, SecondStartRaisesTheFirstAndEndsAThirdRunsAgain) {
    WriteScenario(kEndless);
    pid_t First = Launch("hold\non-raise close\n", "first");
    ASSERT_TRUE(WaitFor("first", U8("\nloop\n"))) << Transcript("first");

    ASSERT_EQ(Play("max-frames 3\n", "second"), 0);
    EXPECT_EQ(Transcript("second"), U8("start\nframes 0 presents 0\nexit 0\n")) << "no box, no plug-in, no window";

    EXPECT_EQ(ExitCodeOf(First), 0);
    EXPECT_TRUE(Has(Transcript("first"), U8("\nraise\nway-out saved\n"))) << Transcript("first");

    ASSERT_EQ(Play("max-frames 3\n", "third"), 0);
    EXPECT_TRUE(Has(Transcript("third"), U8("\nloop\n"))) << "the guard went with the first";
}

TEST_F(PlayerTest, TerminationSignalClosesWithoutAQuestionAndSaves) {
    WriteScenario(kGame);
    pid_t Player = Launch("hold\n", "run");
    ASSERT_TRUE(WaitFor("run", U8("\nloop\n"))) << Transcript();
    ASSERT_EQ(kill(Player, SIGTERM), 0);
    EXPECT_EQ(ExitCodeOf(Player), 0);
    const std::string Run = Transcript();
    EXPECT_FALSE(Has(Run, U8("caption=確認"))) << Run;
    EXPECT_TRUE(Has(Run, U8("way-out saved\n"))) << Run;
    EXPECT_TRUE(Has(Run, U8("\nexit 0\n"))) << Run;
    EXPECT_EQ(Game.Read("global.dat").substr(0, 4), ".gsv");
}

// A damaged or huge picture fails to load as a missing one does, at once: the
// game goes on, and a stop signal that comes while the pictures load closes
// the player as soon as it comes.
TEST_F(PlayerTest, HostileBackgroundsFailToLoadAndAStopSignalStillCloses) {
    WriteScenario(("@start:\n" + tovrel_test::HostileBackgroundLines(Game) + "message \"待っています\"\nend\n")
                      .c_str());
    ASSERT_EQ(Play("max-frames 20\n"), 0);
    EXPECT_TRUE(Has(Transcript(), U8("\nexit 0\n"))) << Transcript();

    pid_t Player = Launch("hold\n", "held");
    ASSERT_TRUE(WaitFor("held", U8("\nloop\n"))) << Transcript("held");
    ASSERT_EQ(kill(Player, SIGTERM), 0);
    EXPECT_EQ(ExitCodeOf(Player), 0);
    EXPECT_TRUE(Has(Transcript("held"), U8("way-out saved\n"))) << Transcript("held");
}

// Stopped while it decodes one picture after another, in the rows of a
// large one or in the text chunks of a small one, the player closes as a
// confirmed close does: without a question, its files saved.
TEST_F(PlayerTest, AStopSignalClosesThePlayerBusyInItsDecoder) {
    for (const auto& [Run, Png] : {std::pair{"held", std::string()}, {"in-text", tovrel_test::PngAfterTextChunks()}}) {
        SCOPED_TRACE(Run);
        unlink((Game / "global.dat").c_str());
        WriteScenario(tovrel_test::DecodingLoopScenario(Game, Png).c_str());
        pid_t Player = Launch("hold\n", Run);
        ASSERT_TRUE(WaitFor(Run, U8("\nloop\n"))) << Transcript(Run);
        ASSERT_TRUE(tovrel_test::WaitForDecoding(Player)) << Transcript(Run);
        ASSERT_EQ(kill(Player, SIGTERM), 0);
        EXPECT_EQ(ExitCodeOf(Player), 0);
        const std::string Held = Transcript(Run);
        EXPECT_FALSE(Has(Held, U8("caption=確認"))) << Held;
        EXPECT_TRUE(Has(Held, U8("way-out saved\n"))) << Held;
        EXPECT_EQ(Game.Read("global.dat").substr(0, 4), ".gsv");
    }
}

// Stopped while it reads a large picture file (one refused only once it was
// read, shown again and again) or decodes the largest valid bitmap, the
// player closes as a confirmed close does: without a question, its files
// saved.
TEST_F(PlayerTest, AStopSignalClosesThePlayerWhileItReadsOrDecodesALargePicture) {
    const long long Flood = 30 << 20;  // blocks of two bytes: 60 MiB
    const struct {
        const char* Run;
        std::string Scenario;
        long long ReadFirst;
    } Cases[] = {
        {"bitmap", tovrel_test::ShowingScenario(Game, "big.bmp", tovrel_test::MakeGreyBitmap(4096, 3072)), 8 << 20},
        {"read", tovrel_test::LoadingLoopScenario(Game, "flood.gif", tovrel_test::GifAfterLongComment(Flood)),
         2 * Flood},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Run);
        unlink((Game / "global.dat").c_str());
        WriteScenario(C.Scenario.c_str());
        pid_t Player = Launch("hold\n", C.Run);
        ASSERT_TRUE(WaitFor(C.Run, U8("\nloop\n"))) << Transcript(C.Run);
        ASSERT_TRUE(tovrel_test::WaitForBytesRead(Player, C.ReadFirst)) << Transcript(C.Run);
        ASSERT_EQ(kill(Player, SIGTERM), 0);
        EXPECT_EQ(ExitCodeOf(Player), 0);
        const std::string Held = Transcript(C.Run);
        EXPECT_FALSE(Has(Held, U8("caption=確認"))) << Held;
        EXPECT_TRUE(Has(Held, U8("way-out saved\n"))) << Held;
        EXPECT_EQ(Game.Read("global.dat").substr(0, 4), ".gsv");
    }
}

// A cross-fade of 1000 ms from the empty screen to a white picture: the
// clock, not the frame count, sets how far it is. The fade begins in frame 2
// (the second command); at 30 and at 300 frames a second it is half-way at
// 500 ms, not quite there a frame before 1000 ms and over at 1000 ms.
TEST_F(PlayerTest, CrossFadeTakesItsMillisecondsAtAnyFrameRate) {
    WriteScenario(
        "@start:\n"
        "bg white.bmp 0 0 255 0 0 8 8\n"
        "show 1000\n"
        "wait 100000\n");
    Game.Write("white.bmp", tovrel_test::MakeBMP24(8, 8, std::vector<uint32_t>(64, 0xFFFFFF)));
    const struct {
        int Rate;
        int Half, Before, End;  // frames: 500 ms in, the frame before 1000 ms, 1000 ms in
    } Cases[] = {{30, 17, 31, 32}, {300, 152, 301, 302}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Rate);
        const std::string Driver = "max-frames " + std::to_string(C.End + 2) + "\nframe-rate " +
                                   std::to_string(C.Rate) + "\nat 2 shot start.bmp\nat " + std::to_string(C.Half) +
                                   " shot half.bmp\nat " + std::to_string(C.Before) + " shot before.bmp\nat " +
                                   std::to_string(C.End) + " shot end.bmp\n";
        ASSERT_EQ(Play(Driver.c_str()), 0);
        // The white of the picture's middle, as far as the fade has come.
        EXPECT_EQ(MiddleLevel("start.bmp"), 0);
        EXPECT_NEAR(MiddleLevel("half.bmp"), 127, 2);
        EXPECT_GT(MiddleLevel("before.bmp"), 200);
        EXPECT_LT(MiddleLevel("before.bmp"), 255);
        EXPECT_EQ(MiddleLevel("end.bmp"), 255);
    }
}

// A picture named in code page 932 whose name also reads as UTF-8 in other
// levels (ﾃソ is C3 83 5C, as UTF-8 "Ã" and a "\"): the one that the code
// page 932 reading names is shown, though the UTF-8 reading names one too.
// A UTF-8 name keeps its folder whatever its last byte reads as (あ ends in
// 82, a lead byte in code page 932).
TEST_F(PlayerTest, APictureWhoseNameAlsoReadsAsUtf8IsTheOneItsScriptNames) {
    for (const char* Folder : {U8("ﾃソ"), U8("Ã"), U8("あ")}) std::filesystem::create_directory(Game / Folder);
    const std::string White = tovrel_test::MakeBMP24(8, 8, std::vector<uint32_t>(64, 0xFFFFFF));
    Game.Write(U8("ﾃソ/x.bmp"), White);
    Game.Write(U8("Ã/x.bmp"), tovrel_test::MakeBMP24(8, 8, std::vector<uint32_t>(64, 0x404040)));
    Game.Write(U8("あ/y.bmp"), White);
    for (const std::string Name : {std::string("ﾃソ/x.bmp"), std::string(U8("あ/Y.BMP"))}) {
        SCOPED_TRACE(Name);
        WriteScenario(("@start:\nbg " + Name + " 0 0 255 0 0 8 8\nshow 0\nwait 100000\n").c_str());
        ASSERT_EQ(Play("max-frames 6\nat 5 shot shown.bmp\n"), 0);
        EXPECT_EQ(MiddleLevel("shown.bmp"), 255);
    }
}

}  // namespace
