/*
 * Runs a framed text button whose two flags give three states: idle, pointed at and pressed.
 * Update moves between these states using the input manager's push, hold and click flags, and
 * reports a finished click. Draw paints the box and the centred text in one look, which it picks
 * from the live pointer and not from those flags.
 */
#include "scenes/UICButtonDraw.h"

#include <cstdint>

#include "core/NovelPlayer.h"
#include "managers/BaseDrawManager.h"
#include "managers/ClampToInt32.h"
#include "managers/IInputManager.h"
#include "managers/ISoundManager.h"
#include "scenes/UIHitBox.h"
#include "scenes/UIPointerLook.h"

namespace nsTovrelLib::nsComponent {

UICButtonDraw::UICButtonDraw() : UICButtonDraw(nullptr) {}

// The font name and size match what the slot scenes pass, and alpha stays 0 until SetRect gives
// one.
UICButtonDraw::UICButtonDraw(NovelPlayer* Engine)
    : m_Engine(Engine),
      m_IsDisable(false),
      m_FrameWidth(1),
      m_Rect{0, 0, 0, 0},
      m_Alpha(0),
      m_FontName("ＭＳ ゴシック"),
      m_FontSize(20),
      m_TextColor{RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128)},
      m_FillColor{RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
      m_FrameColor{RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128)},
      m_IsOnCursor(false),
      m_IsHold(false),
      m_HasHitBox(false),
      m_HitBox{0, 0, 0, 0} {}

void UICButtonDraw::SetRect(RECT Rect, BYTE Alpha) {
    m_Rect = Rect;
    m_Alpha = Alpha;
}

void UICButtonDraw::SetSE(const std::string& OnCursorSE, const std::string& OnClickSE) {
    m_OnCursorSE = OnCursorSE;
    m_OnClickSE = OnClickSE;
}

void UICButtonDraw::SetText(const std::string& Text, const std::string& FontName, unsigned int FontSize) {
    m_Text = Text;
    m_FontName = FontName;
    m_FontSize = FontSize;
}

void UICButtonDraw::SetTextColor(COLORREF Normal, COLORREF OnCursor, COLORREF OnHold, COLORREF Disable) {
    SetLookColors(m_TextColor, Normal, OnCursor, OnHold, Disable);
}

void UICButtonDraw::SetFillColor(COLORREF Normal, COLORREF OnCursor, COLORREF OnHold, COLORREF Disable) {
    SetLookColors(m_FillColor, Normal, OnCursor, OnHold, Disable);
}

void UICButtonDraw::SetFrameColor(COLORREF Normal, COLORREF OnCursor, COLORREF OnHold, COLORREF Disable) {
    SetLookColors(m_FrameColor, Normal, OnCursor, OnHold, Disable);
}

void UICButtonDraw::SetHitBox(RECT HitBox) {
    m_HitBox = HitBox;
    m_HasHitBox = true;
}

bool UICButtonDraw::IsUnderPointer(int X, int Y) const {
    // A hit box replaces the framed rectangle and ignores the frame width, so it is taken exactly
    // as given.
    if (m_HasHitBox) return IsInFramedBox(m_HitBox, 0, X, Y);
    return IsInFramedBox(m_Rect, m_FrameWidth, X, Y);
}

bool UICButtonDraw::Update() {
    // A disabled button keeps m_IsOnCursor and m_IsHold as they were, plays nothing and never
    // reports a click.
    if (m_IsDisable) return false;
    IInputManager& Input = *m_Engine->GetInputManager();
    int X = 0, Y = 0;
    Input.GetMousePos(&X, &Y);
    FollowPointer(*m_Engine, IsUnderPointer(X, Y), m_OnCursorSE, m_IsOnCursor);

    if (m_IsHold) {
        // Leaving the box cancels the press for good.
        m_IsHold = m_IsOnCursor && Input.IsHoldUI();
        // Uses the flag from this frame's FollowPointer, so a release counts only while the
        // pointer is still over the button.
        return m_IsOnCursor && Input.IsClickUI();
    }
    if (m_IsOnCursor && Input.IsPushUI()) {
        m_Engine->GetSoundManager()->PlaySE(m_OnClickSE.c_str());
        // The press frame returns false; a click can only be reported on a later frame, in the
        // hold branch.
        m_IsHold = true;
    }
    return false;
}

void UICButtonDraw::Draw() {
    IInputManager& Input = *m_Engine->GetInputManager();
    nsDrawManager::BaseDrawManager& Drawing = m_Engine->Drawing();
    const int Look = PickLook(Input, m_IsDisable, [this](int X, int Y) { return IsUnderPointer(X, Y); });

    Drawing.DrawBox(m_Rect, m_FillColor[Look], m_Alpha, DrawnFrameWidth(m_FrameWidth), m_FrameColor[Look]);

    // Centred on the assumption that a byte is half a character cell, which
    // holds for the engine's double-byte text.
    const int64_t Width = int64_t(m_Rect.right) - m_Rect.left;
    const int64_t Height = int64_t(m_Rect.bottom) - m_Rect.top;
    // A one-byte caption "3" at size 20 counts as 10 pixels wide; in a 40 by 40 button it starts
    // 15 right of the left edge and 10 below the top.
    const int64_t TextWidth = int64_t(m_Text.size()) * m_FontSize / 2;
    const int64_t X = m_Rect.left + FloorDiv(Width - TextWidth, 2);
    const int64_t Y = m_Rect.top + FloorDiv(Height - int64_t(m_FontSize), 2);
    // Position and size are clamped to the int range after the 64-bit arithmetic.
    Drawing.DrawFreeText(m_Text, ClampToInt32(X), ClampToInt32(Y), m_Alpha, m_FontName, ClampToInt32(m_FontSize),
                         m_TextColor[Look], false, false, 0.0f);
}

}  // namespace nsTovrelLib::nsComponent
