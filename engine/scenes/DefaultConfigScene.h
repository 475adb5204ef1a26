// The settings screen: sliders for the auto-mode speed, the text speed and
// the three default volumes, choice buttons for the screen mode and force
// skip. Every change goes straight to the manager that keeps the setting;
// the screen keeps none of its own and reads them all back every frame.
#pragma once
#include "core/IScene_Base.h"
#include "scenes/UICBarDraw.h"
#include "scenes/UICButtonDraw.h"

namespace nsTovrelLib::nsScene {

class DefaultConfigScene : public IScene_Base {
public:
    enum Bar { kAutoSpeed, kTextSpeed, kBGMVolume, kSEVolume, kVoiceVolume, kBars };
    enum ButtonIndex { kWindowMode, kFullScreen, kForceSkipOn, kForceSkipOff, kBack, kButtons };

    DefaultConfigScene();

    void Reset() override;
    void BeginFrame() override;
    void Update() override;
    void Draw() override;
    void EndFrame() override;
    // Hands the engine on to every bar and button as well.
    void SetNovelEngine(NovelPlayer* Engine) override;

    // A bar's rate to its setting.
    virtual void ApplyAutoSpeed();
    virtual void ApplyTextSpeed();
    virtual void ApplyBGMVolume();
    virtual void ApplySEVolume();
    virtual void ApplyVoiceVolume();
    // Every bar's rate from its setting; a setting beyond what its bar can
    // show puts the knob at that end.
    virtual void RefreshBars();

    const nsComponent::UICBarDraw& GetBar(int Index) const { return m_Bars[Index]; }

protected:
    nsComponent::UICBarDraw m_Bars[kBars];
    nsComponent::UICButtonDraw m_Buttons[kButtons];
};

}  // namespace nsTovrelLib::nsScene
