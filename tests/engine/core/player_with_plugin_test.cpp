// The player engine running a scenario of the basic plug-in's commands, as a
// player does: one command a frame from "@start" to the end of the script.
#include <gtest/gtest.h>

#include "engine/core/player_fixture.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "support/ObjectFixture.h"
#include "support/TestClock.h"

namespace tovrel_test {
namespace {

using namespace nsTovrelLib;

constexpr const char* kScenario = R"(
@start:
set global seen 7
text "Alice" "Hello"
call @sub
wait 20
end
@sub:
set local here 3
return
)";

class PlayerWithPlugin : public PlayerTest {
protected:
    void SetUp() override {
        LoadPluginsFrom(TOVREL_PROGRAM_DIR);
        ASSERT_EQ(Registries().PFactoryMap.count(1), 1u) << "basic plug-in not found";
    }
    void TearDown() override { UnloadPlugins(); }

    static void Write(const char* Description, const char* Name, bool Script) {
        std::string Error;
        ASSERT_TRUE(ObjectFixture::Write(Description, Name, Script, Error)) << Error;
    }

    // Frames of 10 ms until the script asks to close; -1 when it does not
    // within Limit.
    int FramesToClose(TestNovelPlayer& Player, int Limit = 50) {
        for (int Frame = 1; Frame <= Limit; ++Frame) {
            Clock.Advance(10);
            Player.Update();
            if (Player.CloseCalls > 0) return Frame;
        }
        return -1;
    }

    TestClock Clock;
};

TEST_F(PlayerWithPlugin, ScenarioRunsFromStartToItsEndAndAgainAfterReset) {
    Write(kScenario, "scenario.dat", true);
    TestNovelPlayer Player;
    BaseIOStream Stream;
    ASSERT_TRUE(Player.LoadScript("scenario.dat", &Stream));
    auto Scenes = InstallScenes(Player);
    RunCommands(Player, Scenes[SCENE_NORMAL]);

    ASSERT_GT(FramesToClose(Player), 0);
    EXPECT_EQ(Player.GetSceneID(), SCENE_EXIT);
    EXPECT_EQ(Player.GlobalMap(), (SingleHeap::Map{{"seen", 7}}));
    EXPECT_EQ(Player.LocalMap(), (SingleHeap::Map{{"here", 3}}));
    EXPECT_GT(Player.GetDrawManager()->GetText().size(), 0u);
    // The close is asked for every frame while the id stays.
    Player.Update();
    EXPECT_EQ(Player.CloseCalls, 2);

    Player.Reset();
    EXPECT_EQ(Player.GlobalMap(), (SingleHeap::Map{{"seen", 7}}));
    EXPECT_TRUE(Player.LocalMap().empty());
    EXPECT_EQ(Player.GetSceneID(), SCENE_NORMAL);
    Player.CloseCalls = 0;
    EXPECT_GT(FramesToClose(Player), 0);
    EXPECT_EQ(Player.LocalMap(), (SingleHeap::Map{{"here", 3}}));
}

TEST_F(PlayerWithPlugin, LinkedObjectJumpsBackIntoTheScenario) {
    Write(kScenario, "scenario.dat", true);
    Write("@more:\ntext \"\" \"more\"\njump @start\n", "more.obj", false);
    TestNovelPlayer Player;
    BaseIOStream Stream;
    ASSERT_TRUE(Player.LoadScript("scenario.dat", &Stream));
    const size_t Before = Player.CommandList().GetList().size();

    ASSERT_TRUE(Player.LinkObject("more.obj", &Stream));
    EXPECT_EQ(Player.LabelMap().at("@more"), static_cast<int>(Before));
    EXPECT_EQ(Player.CommandList().GetList().size(), Before + 2);
    EXPECT_STREQ(Player.ScriptFileNames(), "scenario.dat, more.obj");

    auto Scenes = InstallScenes(Player);
    RunCommands(Player, Scenes[SCENE_NORMAL]);
    Player.Update();  // the first frame starts the script
    Player.JumpToLabel("@more");
    Player.Update();
    Player.Update();
    EXPECT_EQ(Player.GetCommandHeap()->GetIterator(), 0);
}

}  // namespace
}  // namespace tovrel_test
