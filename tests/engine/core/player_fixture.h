// What the engine tests share: a scratch folder as the current folder, the
// probe command registered, scenario files written there, and recording
// scenes for every scene id.
#pragma once
#include <gtest/gtest.h>
#include <array>
#include <string>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "foundation/CurrentDirectoryGuard.h"
#include "support/ProbeCommand.h"
#include "support/RecordingScene.h"
#include "support/ScriptFile.h"
#include "support/TempFolder.h"
#include "support/TestNovelPlayer.h"

namespace tovrel_test {

class PlayerTest : public testing::Test {
protected:
    PlayerTest() : m_Here(m_Folder.Path()) {
        ProbeCommand::Register();
        ProbeCommand::Journal().clear();
    }

    // Probe commands numbered 0 to Count - 1, "@start" at Start.
    static ScriptFile Scenario(int Count, int Start = 0) {
        ScriptFile File;
        File.Labels["@start"] = Start;
        for (int i = 0; i < Count; ++i) File.Commands.push_back(i);
        return File;
    }

    static void Load(TestNovelPlayer& Player, const ScriptFile& File, const char* Name = "scenario.dat") {
        File.Write(Name);
        nsTovrelLib::BaseIOStream Stream;
        ASSERT_TRUE(Player.LoadScript(Name, &Stream));
    }

    // A recording scene for each id 0 to 5, named by its id; the log of their
    // installation is dropped.
    std::array<RecordingScene*, 6> InstallScenes(TestNovelPlayer& Player) {
        std::array<RecordingScene*, 6> Scenes;
        for (int ID = 0; ID < 6; ++ID) Scenes[ID] = new RecordingScene(std::to_string(ID), &SceneLog);
        Player.SetNormalScene(Scenes[0]);
        Player.SetBackLogScene(Scenes[1]);
        Player.SetSaveScene(Scenes[2]);
        Player.SetLoadScene(Scenes[3]);
        Player.SetConfigScene(Scenes[4]);
        Player.SetMenuScene(Scenes[5]);
        SceneLog.clear();
        return Scenes;
    }

    // The normal scene runs the current command once a frame.
    static void RunCommands(TestNovelPlayer& Player, RecordingScene* Scene) {
        Scene->OnUpdate = [&Player] { Player.CommandList().Run(); };
    }

    static std::vector<std::string> Frame(const std::string& Scene, int DrawnID) {
        return {Scene + ".BeginFrame", Scene + ".Update", Scene + ".Draw@" + std::to_string(DrawnID),
                Scene + ".EndFrame"};
    }

    std::vector<std::string> SceneLog;

private:
    TempFolder m_Folder;
    nsTovrelLib::CurrentDirectoryGuard m_Here;
};

}  // namespace tovrel_test
