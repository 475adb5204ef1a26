// The scenes a new player engine comes with: one default scene per id, each
// reached the way the user reaches it, and each replaceable.
#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scenes/SystemSceneTest.h"
#include "scenes/DefaultBackLogScene.h"
#include "scenes/DefaultConfigScene.h"
#include "scenes/DefaultLoadScene.h"
#include "scenes/DefaultMenuScene.h"
#include "scenes/DefaultNormalScene.h"
#include "scenes/DefaultSaveScene.h"
#include "support/RecordingScene.h"

namespace tovrel_test {
namespace {

using namespace nsTovrelLib;
using Stack = std::vector<int>;

class DefaultScenes : public SystemSceneTest {
protected:
    // A click on entry i of the menu.
    std::vector<std::string> Entry(int i) { return Click(715, 25 + 35 * i); }
};

bool Draws(const std::vector<std::string>& Drawn, const std::string& Text) {
    const std::vector<std::string> Texts = TextsOf(Drawn);
    return std::find(Texts.begin(), Texts.end(), Text) != Texts.end();
}

// Every id from the normal scene to the menu has its default scene, given
// this engine; the script starts in the normal scene.
TEST_F(DefaultScenes, EveryIdHasItsDefaultScene) {
    ScenePlayer& Player = Start("@start:\nmessage \"hi\"\nend\n");
    const std::vector<std::pair<nsScene::IScene_Base*, const std::type_info*>> Expected = {
        {Player.m_NormalScene, &typeid(nsScene::DefaultNormalScene)},
        {Player.m_BackLogScene, &typeid(nsScene::DefaultBackLogScene)},
        {Player.m_SaveScene, &typeid(nsScene::DefaultSaveScene)},
        {Player.m_LoadScene, &typeid(nsScene::DefaultLoadScene)},
        {Player.m_ConfigScene, &typeid(nsScene::DefaultConfigScene)},
        {Player.m_MenuScene, &typeid(nsScene::DefaultMenuScene)},
    };
    for (const auto& [Scene, Type] : Expected) {
        ASSERT_NE(Scene, nullptr);
        EXPECT_EQ(typeid(*Scene), *Type);
    }
    EXPECT_EQ(Player.SceneStack(), (Stack{SCENE_NORMAL}));
    EXPECT_TRUE(Draws(Frame(), "hi@35,470 0xFFFFFF"));
}

// From the menu the user reaches the save, load and settings screens, each
// drawn over the game; each goes back to the menu. The save and load
// screens come back on the page last shown, each on its own, until the
// engine is reset.
TEST_F(DefaultScenes, MenuOpensTheSystemScenesWhichKeepTheirPages) {
    ScenePlayer& Player = Start("@start:\nmessage \"hi\"\nend\n");
    Frames(2);
    Frame({.M = true});
    ASSERT_EQ(Player.SceneStack(), (Stack{SCENE_NORMAL, SCENE_MENU}));
    Frame();

    struct Case {
        int Entry;
        int ID;
        const char* Drawn;
    };
    for (const Case& C :
         std::vector<Case>{{nsScene::DefaultMenuScene::SAVE, SCENE_SAVE, "Save@240,80 0xFFFFFF"},
                           {nsScene::DefaultMenuScene::LOAD, SCENE_LOAD, "Load@240,80 0xFFFFFF"},
                           {nsScene::DefaultMenuScene::CONFIG, SCENE_CONFIG, "オート速度@60,70 0xFFFFFF"}}) {
        Entry(C.Entry);
        EXPECT_EQ(Player.SceneStack(), (Stack{SCENE_NORMAL, SCENE_MENU, C.ID}));
        const std::vector<std::string> Drawn = Frame();
        EXPECT_TRUE(Draws(Drawn, "hi@35,470 0xFFFFFF"));
        EXPECT_TRUE(Draws(Drawn, C.Drawn));
        Frame({.R = true});
        EXPECT_EQ(Player.SceneStack(), (Stack{SCENE_NORMAL, SCENE_MENU}));
        Frame();
    }

    Entry(nsScene::DefaultMenuScene::SAVE);
    Click(290, 310);  // page 6
    Frame({.R = true});
    Entry(nsScene::DefaultMenuScene::SAVE);
    EXPECT_TRUE(Draws(Frame(), "60：----/--/-- --:--@370,90 0xFFFFFF"));
    Frame({.R = true});
    Entry(nsScene::DefaultMenuScene::LOAD);
    EXPECT_TRUE(Draws(Frame(), "00：----/--/-- --:--@370,90 0xFFFFFF"));

    Player.Reset();
    Player.PushSceneID(SCENE_SAVE);
    Frames(2);
    EXPECT_TRUE(Draws(Frame(), "00：----/--/-- --:--@370,90 0xFFFFFF"));
}

// A scene installed for an id takes the default's place: the engine calls
// it from then on.
TEST_F(DefaultScenes, AnInstalledSceneReplacesTheDefault) {
    ScenePlayer& Player = Start("@start:\nmessage \"hi\"\nend\n");
    std::vector<std::string> Log;
    int Destroyed = 0;
    Player.SetSaveScene(new RecordingScene("save", &Log, &Destroyed));
    Player.PushSceneID(SCENE_SAVE);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Log, (std::vector<std::string>{"save.SetNovelEngine", "save.BeginFrame", "save.Update", "save.Draw@2",
                                             "save.EndFrame"}));
    m_Player.reset();
    EXPECT_EQ(Destroyed, 1);
}

}  // namespace
}  // namespace tovrel_test
