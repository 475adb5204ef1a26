/*
 * Lays out one button per Entry in a column and hands the engine to each button through
 * SetNovelEngine. On each Update, every clicked entry goes to Choose, which changes a mode or the
 * scene stack and reports whether the stack moved. That report decides whether the right press may
 * still pop the menu in the same frame.
 */
#include "scenes/DefaultMenuScene.h"

#include "core/NovelPlayer.h"
#include "foundation/MakeRect.h"
#include "managers/BaseDrawManager.h"
#include "managers/BaseInputManager.h"
#include "managers/ISoundManager.h"
#include "managers/ITextManager.h"
#include "scenes/GameScreen.h"
#include "win32/MessageBox.h"

namespace nsTovrelLib::nsScene {
namespace {

constexpr const char* kCaptions[DefaultMenuScene::ENTRY_COUNT] = {
    "オート", "スキップ", "セーブ", "ロード", "環境設定", "ゲーム終了", "ゲームに戻る",
};

}  // namespace

DefaultMenuScene::DefaultMenuScene() {
    const COLORREF White = RGB(255, 255, 255), Silver = RGB(192, 192, 192), Grey = RGB(128, 128, 128);
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        nsComponent::UICButtonDraw& Button = m_Buttons[i];
        Button.SetFrameWidth(1);
        // Entry i sits at y 10 + 35 * i, so the last entry, RETURN (i = 6), starts at 220, and the
        // 30-pixel buttons leave 5-pixel gaps.
        Button.SetRect(MakeRect(640, 10 + 35 * i, 150, 30), 255);
        Button.SetSE("", "");
        Button.SetText(kCaptions[i], "ＭＳ ゴシック", 20);
        Button.SetFillColor(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0));
        Button.SetTextColor(White, Silver, Grey, Grey);
        Button.SetFrameColor(White, Silver, Grey, Grey);
    }
}

void DefaultMenuScene::SetNovelEngine(NovelPlayer* Engine) {
    IScene_Base::SetNovelEngine(Engine);
    for (nsComponent::UICButtonDraw& Button : m_Buttons) Button.SetNovelEngine(Engine);
}

void DefaultMenuScene::Reset() {}
void DefaultMenuScene::BeginFrame() {}
void DefaultMenuScene::EndFrame() {}

// The message box blocks until it is answered, and any answer but Yes counts as No.
bool DefaultMenuScene::Confirm() {
    return MessageBoxA(m_Engine->GetWindowHandle(), "終了しますか？", "確認", MB_YESNO) == IDYES;
}

bool DefaultMenuScene::Choose(int Entry) {
    NovelPlayer& Engine = *m_Engine;
    nsTextManager::ITextManager& Text = *Engine.GetTextManager();
    switch (Entry) {
        // Auto and skip toggle their mode and pop the menu, returning straight to the script.
        case AUTO:
            Text.SetAutoMode(!Text.GetAutoMode());
            Engine.PopSceneID();
            return true;
        case SKIP:
            Text.SetSkipMode(!Text.GetSkipMode());
            Engine.PopSceneID();
            return true;
        // Save, load and settings are pushed over the menu, so leaving them comes back here.
        case SAVE: Engine.PushSceneID(SCENE_SAVE); return true;
        case LOAD: Engine.PushSceneID(SCENE_LOAD); return true;
        case CONFIG: Engine.PushSceneID(SCENE_CONFIG); return true;
        case EXIT: {
            // A declined exit leaves the stack as it was, so the right press is still honoured
            // this frame; sounds stop before the exit scene is pushed.
            if (!Confirm()) return false;
            nsSoundManager::ISoundManager& Sound = *Engine.GetSoundManager();
            Sound.StopBGM();
            Sound.StopAllSE();
            Sound.StopAllVoice();
            Engine.PushSceneID(SCENE_EXIT);
            return true;
        }
        case RETURN: Engine.PopSceneID(); return true;
    }
    // An index outside the enum does nothing and reports an unchanged stack.
    return false;
}

void DefaultMenuScene::Update() {
    BaseInputManager& In = m_Engine->Input();
    In.Update();
    In.CountDownWait();

    // Every button sees the pointer each frame, whatever an earlier one did.
    bool StackChanged = false;
    for (int i = 0; i < ENTRY_COUNT; ++i)
        if (m_Buttons[i].Update() && Choose(i)) StackChanged = true;

    // Once an entry has moved the stack, a right press in the same frame
    // would take away the scene the entry just opened (or the exit it asked
    // for), or pop the normal scene.
    if (!StackChanged && In.IsReturnMenu()) m_Engine->PopSceneID();
}

void DefaultMenuScene::Draw() {
    NovelPlayer& Engine = *m_Engine;
    if (Engine.GetSceneID() != SCENE_MENU) return;
    GameScreen(Engine).DrawDimmed();
    for (nsComponent::UICButtonDraw& Button : m_Buttons) Button.Draw();
    Engine.Drawing().Present();
}

}  // namespace nsTovrelLib::nsScene
