// A framed text button. It is over the pointer when the pointer is in its
// rectangle widened by the frame; a click is a left press that starts over
// it and a release over it, the pointer never having left it in between.
#pragma once
#include <string>

#include "scenes/IUIComponent.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
class NovelPlayer;
}

namespace nsTovrelLib::nsComponent {

class UICButtonDraw : public IUIComponent {
public:
    UICButtonDraw();
    explicit UICButtonDraw(NovelPlayer* Engine);

    void Draw() override;
    // True on the frame of the release that completes a click.
    bool Update() override;
    int GetType() override { return 1; }

    void SetNovelEngine(NovelPlayer* Engine) { m_Engine = Engine; }
    // A disabled button keeps its flags as they were until it is enabled.
    void SetDisable(bool Disable) { m_IsDisable = Disable; }
    bool IsDisable() const { return m_IsDisable; }
    void SetFrameWidth(int FrameWidth) { m_FrameWidth = FrameWidth; }
    void SetRect(RECT Rect, BYTE Alpha);
    // An empty name plays nothing.
    void SetSE(const std::string& OnCursorSE, const std::string& OnClickSE);
    void SetText(const std::string& Text, const std::string& FontName, unsigned int FontSize);
    void SetTextColor(COLORREF Normal, COLORREF OnCursor, COLORREF OnHold, COLORREF Disable);
    void SetFillColor(COLORREF Normal, COLORREF OnCursor, COLORREF OnHold, COLORREF Disable);
    void SetFrameColor(COLORREF Normal, COLORREF OnCursor, COLORREF OnHold, COLORREF Disable);
    // Narrows the hit box to HitBox, edges included, for buttons laid edge
    // to edge, whose framed boxes would overlap.
    void SetHitBox(RECT HitBox);

protected:
    bool IsUnderPointer(int X, int Y) const;

    NovelPlayer* m_Engine;  // not owned
    bool m_IsDisable;
    int m_FrameWidth;  // drawn outside the rectangle; widens the hit box too
    RECT m_Rect;
    BYTE m_Alpha;  // of everything drawn
    std::string m_OnCursorSE;
    std::string m_OnClickSE;
    std::string m_Text;
    std::string m_FontName;
    unsigned int m_FontSize;
    COLORREF m_TextColor[UI_LOOK_COUNT];
    COLORREF m_FillColor[UI_LOOK_COUNT];
    COLORREF m_FrameColor[UI_LOOK_COUNT];
    bool m_IsOnCursor;  // the pointer was over it at the last Update
    bool m_IsHold;      // a press that began over it goes on
    bool m_HasHitBox;   // m_HitBox, not the framed rectangle, takes the pointer
    RECT m_HitBox;
};

}  // namespace nsTovrelLib::nsComponent
