/*
 * Lays out five bars and five buttons once in the constructor. On each Update the bars and buttons
 * read the input, and any bar that moved writes its rate through its Apply method into the manager
 * that owns the setting. RefreshBars then reads every setting back into the bars. Because the
 * read-back follows the writes in the same frame, a knob snaps to whatever rate its stored setting
 * converts back to. SetNovelEngine must run before Update or Draw, since the bars and buttons get
 * the engine only from it.
 */
#include "scenes/DefaultConfigScene.h"

#include <algorithm>
#include <cstdint>

#include "core/NovelPlayer.h"
#include "foundation/MakeRect.h"
#include "managers/BaseDrawManager.h"
#include "managers/BaseInputManager.h"
#include "managers/ISoundManager.h"
#include "managers/ITextManager.h"
#include "scenes/GameScreen.h"

namespace nsTovrelLib::nsScene {
namespace {

constexpr const char* kFont = "ＭＳ ゴシック";
constexpr unsigned int kFontSize = 20;
constexpr unsigned int kMaxRate = 10000;

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kSilver = RGB(192, 192, 192);
const COLORREF kGrey = RGB(128, 128, 128);
const COLORREF kBlack = RGB(0, 0, 0);

struct ButtonLayout {
    int X, Y, Width, Height;
    const char* Caption;
};

// Indexed by ButtonIndex, so the rows must stay in the enum's order; one row too many fails to
// compile, while a missing row would leave a zeroed layout.
const ButtonLayout kButtonLayout[DefaultConfigScene::kButtons] = {
    {70, 440, 150, 30, "ウインドウ"}, {240, 440, 150, 30, "フルスクリーン"}, {410, 440, 150, 30, "する"},
    {580, 440, 150, 30, "しない"},    {620, 495, 120, 30, "戻る"},
};

struct Label {
    const char* Text;
    int X, Y;
};

// The first five labels sit 5 pixels above the bar rows from the constructor: bar i is at y 75 +
// 60 * i, so the voice bar (i = 4) is at 315 and its label at 310. The last two labels head the
// button rows at y 440.
const Label kLabels[] = {
    {"オート速度", 60, 70}, {"テキスト表示速度", 60, 130}, {"BGM", 60, 190},           {"SE", 60, 250},
    {"音声", 60, 310},      {"画面設定", 190, 410},        {"強制スキップ", 435, 410},
};

// A setting that a script, a plug-in or an old env.dat put beyond the bar's
// reach shows at the bar's end instead of stopping the program; the setting
// itself stays until the user moves the bar.
unsigned int ToRate(int64_t Rate) { return static_cast<unsigned int>(std::clamp<int64_t>(Rate, 0, kMaxRate)); }

}  // namespace

DefaultConfigScene::DefaultConfigScene() {
    for (int i = 0; i < kBars; ++i) {
        m_Bars[i].SetRect(MakeRect(240, 75 + 60 * i, 500, 10), MakeRect(-5, -15, 10, 30), 255);
        m_Bars[i].SetFrameWidth(1);
        m_Bars[i].SetSE("", "");
        m_Bars[i].SetFillColor(kBlack, kBlack, kBlack, kBlack);
        m_Bars[i].SetFrameColor(kWhite, kSilver, kGrey, kGrey);
    }
    for (int i = 0; i < kButtons; ++i) {
        const ButtonLayout& At = kButtonLayout[i];
        m_Buttons[i].SetRect(MakeRect(At.X, At.Y, At.Width, At.Height), 255);
        m_Buttons[i].SetFrameWidth(1);
        m_Buttons[i].SetSE("", "");
        m_Buttons[i].SetText(At.Caption, kFont, kFontSize);
        m_Buttons[i].SetTextColor(kWhite, kSilver, kGrey, kGrey);
        m_Buttons[i].SetFillColor(kBlack, kBlack, kBlack, kBlack);
        m_Buttons[i].SetFrameColor(kWhite, kSilver, kGrey, kGrey);
    }
}

void DefaultConfigScene::Reset() {}
void DefaultConfigScene::BeginFrame() {}
void DefaultConfigScene::EndFrame() {}

void DefaultConfigScene::SetNovelEngine(NovelPlayer* Engine) {
    IScene_Base::SetNovelEngine(Engine);
    for (nsComponent::UICBarDraw& Bar : m_Bars) Bar.SetNovelEngine(Engine);
    for (nsComponent::UICButtonDraw& Button : m_Buttons) Button.SetNovelEngine(Engine);
}

void DefaultConfigScene::ApplyAutoSpeed() {
    // A full bar, rate 10000, gives 10000 * 3 / 10 = 3000, the top of the range the text manager
    // clamps auto speed to on load; the integer division drops remainders, so rate 5001 gives
    // 1500.
    m_Engine->GetTextManager()->SetAutoSpeed(static_cast<int>(m_Bars[kAutoSpeed].GetRate() * 3 / 10));
}

void DefaultConfigScene::ApplyTextSpeed() {
    // Rate 10000 gives a text speed of 500, and every rate from 140 to 159 gives 7.
    m_Engine->GetDrawManager()->SetDefaultTextSpeed(static_cast<int>(m_Bars[kTextSpeed].GetRate() / 20));
}

void DefaultConfigScene::ApplyBGMVolume() {
    m_Engine->GetSoundManager()->SetDefaultBGMVolume(static_cast<int>(m_Bars[kBGMVolume].GetRate()));
}

void DefaultConfigScene::ApplySEVolume() {
    m_Engine->GetSoundManager()->SetDefaultSEVolume(static_cast<int>(m_Bars[kSEVolume].GetRate()));
}

void DefaultConfigScene::ApplyVoiceVolume() {
    m_Engine->GetSoundManager()->SetDefaultVoiceVolume(static_cast<int>(m_Bars[kVoiceVolume].GetRate()));
}

void DefaultConfigScene::RefreshBars() {
    nsSoundManager::ISoundManager& Sound = *m_Engine->GetSoundManager();
    // The inverse conversions are widened to 64 bits so that a huge stored setting cannot overflow
    // before ToRate clamps it. Worked through: auto speed 1500 gives 1500 * 10 / 3 = 5000, and
    // text speed 7 gives 140, so a bar dragged to 5001 shows 5000 once this runs.
    m_Bars[kAutoSpeed].SetRate(ToRate(int64_t{m_Engine->GetTextManager()->GetAutoSpeed()} * 10 / 3));
    m_Bars[kTextSpeed].SetRate(ToRate(int64_t{m_Engine->GetDrawManager()->GetDefaultTextSpeed()} * 20));
    m_Bars[kBGMVolume].SetRate(ToRate(Sound.GetDefaultBGMVolume()));
    m_Bars[kSEVolume].SetRate(ToRate(Sound.GetDefaultSEVolume()));
    m_Bars[kVoiceVolume].SetRate(ToRate(Sound.GetDefaultVoiceVolume()));
}

void DefaultConfigScene::Update() {
    NovelPlayer& Engine = *m_Engine;
    BaseInputManager& In = Engine.Input();
    In.Update();
    In.CountDownWait();

    // A bar answers true on its press and on every frame of its drag. While
    // no script volume is in force the sound playing takes the new default
    // at once; otherwise it is heard once the script gives its volume up.
    nsSoundManager::ISoundManager& Sound = *Engine.GetSoundManager();
    if (m_Bars[kAutoSpeed].Update()) ApplyAutoSpeed();
    if (m_Bars[kTextSpeed].Update()) ApplyTextSpeed();
    if (m_Bars[kBGMVolume].Update()) {
        ApplyBGMVolume();
        if (Sound.IsDefaultBGMVolume()) Sound.SetBGMVolumeAndApply(-1);
    }
    if (m_Bars[kSEVolume].Update()) {
        ApplySEVolume();
        if (Sound.IsDefaultSEVolume()) Sound.SetSEVolumeAndApply(-1);
    }
    if (m_Bars[kVoiceVolume].Update()) {
        ApplyVoiceVolume();
        if (Sound.IsDefaultVoiceVolume()) Sound.SetVoiceVolumeAndApply(-1);
    }

    nsDrawManager::IDrawManager& Draw = *Engine.GetDrawManager();
    nsTextManager::ITextManager& Text = *Engine.GetTextManager();
    // Each choice acts only when it would change the setting, so pressing the choice already in
    // force does nothing even if its button answered.
    if (m_Buttons[kWindowMode].Update() && Draw.IsFullScreen()) Draw.SetFullScreen(false);
    if (m_Buttons[kFullScreen].Update() && !Draw.IsFullScreen()) Draw.SetFullScreen(true);
    if (m_Buttons[kForceSkipOn].Update() && !Text.GetForceSkip()) Text.SetForceSkip(true);
    if (m_Buttons[kForceSkipOff].Update() && Text.GetForceSkip()) Text.SetForceSkip(false);
    const bool Back = m_Buttons[kBack].Update();
    // The pop does not end this Update: the bars are still refreshed and the buttons re-enabled,
    // and Draw skips any frame in which the current scene ID is not SCENE_CONFIG.
    if (Back || In.IsReturnConfig()) Engine.PopSceneID();

    RefreshBars();
    // The button of the choice in force cannot be pressed again.
    const bool FullScreen = Draw.IsFullScreen();
    m_Buttons[kWindowMode].SetDisable(!FullScreen);
    m_Buttons[kFullScreen].SetDisable(FullScreen);
    const bool ForceSkip = Text.GetForceSkip();
    m_Buttons[kForceSkipOn].SetDisable(ForceSkip);
    m_Buttons[kForceSkipOff].SetDisable(!ForceSkip);
}

void DefaultConfigScene::Draw() {
    NovelPlayer& Engine = *m_Engine;
    if (Engine.GetSceneID() != SCENE_CONFIG) return;
    nsDrawManager::BaseDrawManager& Draw = Engine.Drawing();
    GameScreen(Engine).DrawDimmed();
    for (const Label& L : kLabels) Draw.DrawFreeText(L.Text, L.X, L.Y, 255, kFont, kFontSize, kWhite, false, false, 0);
    for (nsComponent::UICBarDraw& Bar : m_Bars) Bar.Draw();
    for (nsComponent::UICButtonDraw& Button : m_Buttons) Button.Draw();
    Draw.Present();
}

}  // namespace nsTovrelLib::nsScene
