// Update patterns, screen effects and draw-task kinds of a plug-in, called by
// their numbers, and the numbers nobody registered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/PluginLoader.h"
#include "foundation/PluginRegistry.h"
#include "managers/ITMAccessor.h"
#include "managers/TaskManager.h"
#include "support/FakeNovelEngine.h"
#include "support/FatalReport.h"
#include "support/RecordingDrawManager.h"
#include "support/ReportRecorder.h"

using namespace nsTovrelLib::nsTaskManager;
using tovrel_test::FakeNovelEngine;
using tovrel_test::FatalBox;
using tovrel_test::PrintBoxesWithOwner;
using tovrel_test::RecordingDrawManager;

namespace {

// The plug-in's numbers.
constexpr int kTurnPage = 5;
constexpr int kCountingEffect = 6;
constexpr int kFirstStepOnlyEffect = 8;
// A draw-task kind that the plug-in handles through its own hook rather than one of the built-in
// types.
constexpr uint32_t kRectangleKind = 9;

class PluginPatterns : public testing::Test {
protected:
    void SetUp() override {
        // Keeps the loader's notes out of the test output while it is in scope.
        tovrel_test::ReportRecorder Quiet;  // the loader's notes
        nsTovrelLib::LoadPluginsFrom(std::string(TOVREL_TEST_PLUGIN_ROOT) + "/patterns");
        // Stops the fixture right away if the plug-in did not load, rather than letting later
        // tests end in fatal exits.
        ASSERT_EQ(nsTovrelLib::Registries().PUpdateMap.count(kTurnPage), 1u);
        // The engine and the task manager point at each other, because pattern functions receive
        // the engine and reach the task manager through it.
        Engine.SetTaskManager(&TM);
        Engine.SetDrawManager(&Draw);
        Engine.SetWindowHandle(Window);
        TM.SetNovelEngine(&Engine);
    }
    void TearDown() override {
        // Cleared before unloading so the global accessor, set by some tests to this fixture's
        // engine, is not left pointing at it in the next test.
        SetTMAccessor(nullptr);
        nsTovrelLib::UnloadPlugins();
    }

    void SetUpdate(int Type, uint32_t Time = 0) {
        UpdateData Data;
        Data.Type = Type;
        Data.Time = Time;
        TM.SetUpdateData(Data);
    }
    void SetEffect(int Type) {
        EffectData Data;
        Data.Type = Type;
        TM.SetEffectData(Data);
    }
    // The three effect steps in the order a frame runs them.
    void RunEffects() {
        TM.RunEffectBeforeDraw();
        TM.RunEffectBeforeTextWindow();
        TM.RunEffectAfterTextWindow();
    }
    // Each task as its file name and alpha, which keeps the expected lists short.
    std::vector<std::string> List() const {
        std::vector<std::string> Lines;
        for (const DrawTask& T : TM.m_TaskList)
            Lines.push_back(std::string(T.FileName.c_str()) + " a=" + std::to_string(T.A));
        return Lines;
    }

    // A fake handle, only compared with the owner of the fatal message box.
    const HWND Window = reinterpret_cast<HWND>(0x5150);
    FakeNovelEngine Engine;
    RecordingDrawManager Draw;
    TaskManager TM;
};

using PluginPatternsDeathTest = PluginPatterns;

DrawTask Background(const char* FileName) {
    DrawTask Task;
    Task.Type = TYPE_GRAPHIC;
    Task.IsShow = true;
    Task.FileName = FileName;
    Task.SrcRect = {0, 0, 800, 600};
    return Task;
}

}  // namespace

// Old background on the front page and new on the back; with Time 2 the first run shows the new
// page at the halfway alpha 127, and the second completes it at 255, resets the type to 0 and
// copies the front into the back.
TEST_F(PluginPatterns, UpdatePatternTurnsThePageThenHandsBackToTheBuiltInOne) {
    TM.SetBG(Background("old.png"));
    SetTMAccessor(&Engine);
    GetTMAccessor()->FlipPage();
    TM.SetBG(Background("new.png"));  // waits on the back page
    SetUpdate(kTurnPage, 2);

    TM.RunUpdatePattern();
    EXPECT_EQ(List(), (std::vector<std::string>{"old.png a=255", "new.png a=127"}));
    EXPECT_EQ(TM.UpdateI[0], 1);
    EXPECT_EQ(TM.GetUpdateType(), kTurnPage);

    TM.RunUpdatePattern();
    EXPECT_EQ(List(), (std::vector<std::string>{"old.png a=255", "new.png a=255"}));
    EXPECT_EQ(TM.GetUpdateType(), 0);
    EXPECT_EQ(TM.UpdateI[0], 0);
    EXPECT_TRUE(TM.m_BG[0] == TM.m_BG[1]);

    TM.RunUpdatePattern();  // the built-in pattern, showing the new front
    EXPECT_EQ(List(), (std::vector<std::string>{"new.png a=255"}));
}

// The counting effect adds one to EffectI in each of the first three steps, so two runs give 2, 2,
// 2 and the fourth entry stays 0; effect type 0 leaves all four unchanged.
TEST_F(PluginPatterns, EachEffectStepCallsItsOwnRegistryAndNoEffectCallsNone) {
    SetEffect(kCountingEffect);
    RunEffects();
    RunEffects();
    EXPECT_EQ(std::vector<int>(TM.EffectI, TM.EffectI + 4), (std::vector<int>{2, 2, 2, 0}));

    SetEffect(0);
    RunEffects();
    EXPECT_EQ(std::vector<int>(TM.EffectI, TM.EffectI + 4), (std::vector<int>{2, 2, 2, 0}));
}

// The hook turns nArg into a rectangle: left is nArg[0], bottom is nArg[3] and the colour is
// nArg[4], so 1, 4 and 5 here, even though the task has alpha 0.
TEST_F(PluginPatterns, PluginKindEntersTheListOnlyAsItsHookDecides) {
    DrawTask Task;  // hidden and transparent: not for the accessor to judge
    Task.Type = kRectangleKind;
    Task.A = 0;
    for (int i = 0; i < 5; ++i) Task.nArg[i] = i + 1;

    SetTMAccessor(&Engine);
    GetTMAccessor()->PushTaskList(Task);
    ASSERT_EQ(TM.m_TaskList.size(), 1u);
    const DrawTask& Rect = TM.m_TaskList[0];
    EXPECT_EQ(Rect.Type, TYPE_RECT);
    EXPECT_EQ(Rect.RectPos.left, 1);
    EXPECT_EQ(Rect.RectPos.bottom, 4);
    EXPECT_EQ(Rect.RectColor, 5u);

    // The built-in pattern hands a sprite of that kind to the same hook.
    TM.AddSprite("k");
    // A value different from the first push shows that the list entry came from the sprite.
    Task.nArg[0] = -7;
    TM.SetSpriteDrawTask("k", Task);
    GetTMAccessor()->FlipPage();
    TM.RunUpdatePattern();
    ASSERT_EQ(TM.m_TaskList.size(), 1u);
    EXPECT_EQ(TM.m_TaskList[0].RectPos.left, -7);
}

namespace {
// A global counter, reset at the start of the test because it outlives each test.
int g_Replacements = 0;
void Replacement(nsTovrelLib::INovelEngine*) { ++g_Replacements; }
}  // namespace

TEST_F(PluginPatterns, PatternRegisteredUnderZeroReplacesTheBuiltInOne) {
    g_Replacements = 0;
    RegisterPUpdate(0, &Replacement);
    DrawTask Stale = Background("stale.png");
    TM.m_TaskList.push_back(Stale);
    // The stale entry survives, because the replacement ran instead of the built-in pattern, which
    // rebuilds the list from the pages.
    TM.RunUpdatePattern();
    EXPECT_EQ(g_Replacements, 1);
    EXPECT_EQ(List(), (std::vector<std::string>{"stale.png a=255"}));
}

TEST_F(PluginPatternsDeathTest, UnregisteredNumbersStopTheProgram) {
    struct Case {
        std::function<void()> Run;
        const char* Text;
    };
    // Types 7 and -1 are registered nowhere; effect 8 is registered only for the step before
    // drawing.
    const std::vector<Case> Cases = {
        {[&] { SetUpdate(7), TM.RunUpdatePattern(); }, U8("不正な更新パターンです！（m_UpdateData.Type=7）")},
        {[&] { SetUpdate(-1), TM.RunUpdatePattern(); }, U8("不正な更新パターンです！（m_UpdateData.Type=-1）")},
        {[&] { SetEffect(7), TM.RunEffectBeforeDraw(); },
         U8("不正な効果パターンです！（各種描画前）（m_EffectData.Type=7）")},
        // Registered for the first step only: that step runs, the next stops.
        {[&] { SetEffect(kFirstStepOnlyEffect), RunEffects(); },
         U8("不正な効果パターンです！（各種描画後（テキストウインドウ描画前））（m_EffectData.Type=8）")},
        {[&] { SetEffect(kFirstStepOnlyEffect), TM.RunEffectAfterTextWindow(); },
         U8("不正な効果パターンです！（各種描画後（テキストウインドウ描画後））（m_EffectData.Type=8）")},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        // The comma runs PrintBoxesWithOwner and then the case inside the child process, which
        // must exit with EXIT_FAILURE after showing a box owned by Window with the expected text.
        EXPECT_EXIT((PrintBoxesWithOwner(), C.Run()), testing::ExitedWithCode(EXIT_FAILURE), FatalBox(Window, C.Text));
    }
}
