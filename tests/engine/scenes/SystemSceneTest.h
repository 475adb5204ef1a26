// A player engine running a small scenario of the basic plug-in in a fresh
// current folder, for the scenes that the menu opens over the script: a
// test opens one with PushSceneID, as the menu does, and drives it frame by
// frame with mouse snapshots.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/BaseIOStream.h"
#include "foundation/CurrentDirectoryGuard.h"
#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "support/ObjectFixture.h"
#include "support/ReportRecorder.h"
#include "support/TempFolder.h"
#include "support/TestClock.h"
#include "support/TestNovelPlayer.h"

namespace tovrel_test {

// The engine's scenes, open to the tests.
class ScenePlayer : public TestNovelPlayer {
public:
    using NovelPlayer::m_BackLogScene;
    using NovelPlayer::m_ConfigScene;
    using NovelPlayer::m_LoadScene;
    using NovelPlayer::m_MenuScene;
    using NovelPlayer::m_NormalScene;
    using NovelPlayer::m_SaveScene;
};

class SystemSceneTest : public testing::Test {
protected:
    SystemSceneTest() : m_Here(m_Folder.Path()) { Answer(IDNO); }

    void SetUp() override {
        nsTovrelLib::LoadPluginsFrom(TOVREL_PROGRAM_DIR);
        ASSERT_TRUE(nsTovrelLib::Registries().PFactoryMap.count(18)) << "basic plug-in not found";
    }
    // The commands go with the engine, before the plug-in that made them.
    void TearDown() override {
        m_Player.reset();
        nsTovrelLib::UnloadPlugins();
    }

    ScenePlayer& Start(const char* Description) {
        std::string Error;
        EXPECT_TRUE(ObjectFixture::Write(Description, "scenario.dat", true, Error)) << Error;
        m_Player = std::make_unique<ScenePlayer>();
        nsTovrelLib::BaseIOStream Stream;
        EXPECT_TRUE(m_Player->LoadScript("scenario.dat", &Stream));
        // Pages show whole at once: the reveal has tests of its own.
        m_Player->GetDrawManager()->SetTextSpeed(0);
        return *m_Player;
    }

    // From here on every question is answered with Answer (IDYES or IDNO).
    void Answer(int Reply) {
        m_Boxes.reset();
        m_Boxes.emplace(Reply);
    }
    const std::vector<RecordedBox>& Boxes() const { return m_Boxes->Boxes(); }

    // One engine frame with this mouse; the drawing primitives it called and
    // the present, in order.
    std::vector<std::string> Frame(const MouseSnapshot& Mouse = {}) {
        m_Clock.Advance(kFrameTime);
        m_Player->Input().Queue(Mouse);
        m_Player->Draw().ClearCalls();
        m_Player->Update();
        std::vector<std::string> Drawn;
        for (const std::string& Call : m_Player->Draw().Calls())
            if (Call[0] == '_' || Call == "Present()") Drawn.push_back(Call);
        return Drawn;
    }
    void Frames(int Count) {
        for (int i = 0; i < Count; ++i) Frame();
    }
    // A left press at (X, Y) and its release there, with R the right button
    // in the frame of the release; the frame of the release is answered.
    std::vector<std::string> Click(int X, int Y, bool R = false) {
        Frame({.L = true, .X = X, .Y = Y});
        return Frame({.R = R, .X = X, .Y = Y});
    }

    int Current() { return m_Player->CommandList().GetIterator(); }

    TempFolder m_Folder;
    nsTovrelLib::CurrentDirectoryGuard m_Here;
    std::optional<ReportRecorder> m_Boxes;
    std::unique_ptr<ScenePlayer> m_Player;
    // Each frame takes this long on the clock, which stands still otherwise.
    static constexpr DWORD kFrameTime = 10;
    TestClock m_Clock;
};

// The texts drawn with _DrawFreeText among Drawn, each as
// "text@x,y colour".
inline std::vector<std::string> TextsOf(const std::vector<std::string>& Drawn) {
    std::vector<std::string> Texts;
    const std::string Prefix = "_DrawFreeText(";
    for (const std::string& Call : Drawn) {
        if (Call.rfind(Prefix, 0) != 0) continue;
        // text, x, y, alpha, font, size, colour, ...
        std::vector<std::string> Parts;
        std::string Rest = Call.substr(Prefix.size());
        for (size_t At; (At = Rest.find(", ")) != std::string::npos; Rest = Rest.substr(At + 2))
            Parts.push_back(Rest.substr(0, At));
        Texts.push_back(Parts[0] + "@" + Parts[1] + "," + Parts[2] + " " + Parts[6]);
    }
    return Texts;
}

}  // namespace tovrel_test
