// A horizontal slider: a track and a knob whose point moves along the
// track's middle line with the rate, 0 at the left edge and 10000 at the
// right. A left press over the track or the knob takes the rate under the
// pointer, and the drag goes on while the pointer stays over either.
#pragma once
#include <string>

#include "scenes/IUIComponent.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
class NovelPlayer;
}

namespace nsTovrelLib::nsComponent {

class UICBarDraw : public IUIComponent {
public:
    UICBarDraw();
    explicit UICBarDraw(NovelPlayer* Engine);

    void Draw() override;
    // True on the frame of the press and on every frame of the drag: the rate
    // may have changed.
    bool Update() override;
    int GetType() override { return 0; }

    void SetNovelEngine(NovelPlayer* Engine) { m_Engine = Engine; }
    void SetDisable(bool Disable) { m_IsDisable = Disable; }
    bool IsDisable() const { return m_IsDisable; }
    void SetFrameWidth(int FrameWidth) { m_FrameWidth = FrameWidth; }
    // KnobRect is relative to the knob point.
    void SetRect(RECT BarRect, RECT KnobRect, BYTE Alpha);
    void SetSE(const std::string& OnCursorSE, const std::string& OnClickSE);
    void SetFillColor(COLORREF Normal, COLORREF OnCursor, COLORREF OnHold, COLORREF Disable);
    void SetFrameColor(COLORREF Normal, COLORREF OnCursor, COLORREF OnHold, COLORREF Disable);
    // 0 to 10000; more ends the program.
    void SetRate(unsigned int Rate);
    unsigned int GetRate() const { return m_Rate; }

protected:
    // The knob rectangle placed at the knob point of the current rate.
    RECT KnobBox() const;
    bool IsUnderPointer(int X, int Y) const;
    unsigned int RateAt(int X) const;

    NovelPlayer* m_Engine;  // not owned
    bool m_IsDisable;
    unsigned int m_Rate;
    int m_FrameWidth;
    RECT m_BarRect;
    RECT m_KnobRect;
    BYTE m_Alpha;
    std::string m_OnCursorSE;
    std::string m_OnClickSE;
    COLORREF m_FillColor[UI_LOOK_COUNT];
    COLORREF m_FrameColor[UI_LOOK_COUNT];
    bool m_IsOnCursor;
    bool m_IsHold;  // the knob is being dragged
};

}  // namespace nsTovrelLib::nsComponent
