/*
 * Runs a slider whose whole state is a rate from 0 to kMaxRate. KnobBox places the knob from the
 * rate, and RateAt turns a pointer column back into a rate. Update moves between pressing and
 * dragging using the input manager's flags. Draw paints the track and the knob in one look picked
 * from the live pointer.
 */
#include "scenes/UICBarDraw.h"

#include <cstdint>

#include "core/NovelPlayer.h"
#include "foundation/Reporting.h"
#include "managers/BaseDrawManager.h"
#include "managers/ClampToInt32.h"
#include "managers/IInputManager.h"
#include "managers/ISoundManager.h"
#include "scenes/UIHitBox.h"
#include "scenes/UIPointerLook.h"

namespace nsTovrelLib::nsComponent {

namespace {
constexpr unsigned int kMaxRate = 10000;
}

UICBarDraw::UICBarDraw() : UICBarDraw(nullptr) {}

// The rate starts at 5000, the middle of the track, and alpha stays 0 until SetRect gives one.
UICBarDraw::UICBarDraw(NovelPlayer* Engine)
    : m_Engine(Engine),
      m_IsDisable(false),
      m_Rate(5000),
      m_FrameWidth(1),
      m_BarRect{0, 0, 0, 0},
      m_KnobRect{0, 0, 0, 0},
      m_Alpha(0),
      m_FillColor{RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
      m_FrameColor{RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128)},
      m_IsOnCursor(false),
      m_IsHold(false) {}

void UICBarDraw::SetRect(RECT BarRect, RECT KnobRect, BYTE Alpha) {
    m_BarRect = BarRect;
    m_KnobRect = KnobRect;
    m_Alpha = Alpha;
}

void UICBarDraw::SetSE(const std::string& OnCursorSE, const std::string& OnClickSE) {
    m_OnCursorSE = OnCursorSE;
    m_OnClickSE = OnClickSE;
}

void UICBarDraw::SetFillColor(COLORREF Normal, COLORREF OnCursor, COLORREF OnHold, COLORREF Disable) {
    SetLookColors(m_FillColor, Normal, OnCursor, OnHold, Disable);
}

void UICBarDraw::SetFrameColor(COLORREF Normal, COLORREF OnCursor, COLORREF OnHold, COLORREF Disable) {
    SetLookColors(m_FrameColor, Normal, OnCursor, OnHold, Disable);
}

void UICBarDraw::SetRate(unsigned int Rate) {
    if (Rate > kMaxRate) {
        RuntimeError(m_Engine ? m_Engine->GetWindowHandle() : nullptr, "UICBarDraw::SetRate(unsigned int Rate)");
    }
    m_Rate = Rate;
}

RECT UICBarDraw::KnobBox() const {
    // With a track from 100 to 300 and rate 5000, the point is 100 + 200 * 5000 / 10000 = 200. A
    // track from top 10 to bottom 30 gives a middle of 20, so knob {-5, -10, 5, 10} lands at {195,
    // 10, 205, 30}.
    const int64_t PointX = m_BarRect.left + (int64_t(m_BarRect.right) - m_BarRect.left) * m_Rate / kMaxRate;
    const int64_t PointY = m_BarRect.top + (int64_t(m_BarRect.bottom) - m_BarRect.top) / 2;
    return {ClampToInt32(PointX + m_KnobRect.left), ClampToInt32(PointY + m_KnobRect.top),
            ClampToInt32(PointX + m_KnobRect.right), ClampToInt32(PointY + m_KnobRect.bottom)};
}

bool UICBarDraw::IsUnderPointer(int X, int Y) const {
    // The knob can reach past the track's ends, so both boxes take the pointer.
    return IsInFramedBox(m_BarRect, m_FrameWidth, X, Y) || IsInFramedBox(KnobBox(), m_FrameWidth, X, Y);
}

unsigned int UICBarDraw::RateAt(int X) const {
    if (X < m_BarRect.left) return 0;
    if (X > m_BarRect.right) return kMaxRate;
    // Only a track without width is left here with right == left (== X).
    const int64_t Width = int64_t(m_BarRect.right) - m_BarRect.left;
    if (Width <= 0) return 0;
    // A pointer at 150 on a track from 100 to 300 gives 50 * 10000 / 200 = 2500.
    return static_cast<unsigned int>((int64_t(X) - m_BarRect.left) * kMaxRate / Width);
}

bool UICBarDraw::Update() {
    // Disabled, the bar keeps its cursor and hold flags unchanged and reports nothing.
    if (m_IsDisable) return false;
    IInputManager& Input = *m_Engine->GetInputManager();
    int X = 0, Y = 0;
    Input.GetMousePos(&X, &Y);
    FollowPointer(*m_Engine, IsUnderPointer(X, Y), m_OnCursorSE, m_IsOnCursor);

    if (m_IsHold) {
        // Off both boxes the drag ends with the rate it had.
        m_IsHold = m_IsOnCursor && Input.IsHoldUI();
        // Releasing the button ends the drag as well; only the press plays the click sound.
        if (m_IsHold) SetRate(RateAt(X));
        return m_IsHold;
    }
    if (m_IsOnCursor && Input.IsPushUI()) {
        SetRate(RateAt(X));
        m_Engine->GetSoundManager()->PlaySE(m_OnClickSE.c_str());
        // The press frame itself returns true, since the rate has just moved.
        m_IsHold = true;
    }
    return m_IsHold;
}

void UICBarDraw::Draw() {
    IInputManager& Input = *m_Engine->GetInputManager();
    nsDrawManager::BaseDrawManager& Drawing = m_Engine->Drawing();
    const int Look = PickLook(Input, m_IsDisable, [this](int X, int Y) { return IsUnderPointer(X, Y); });

    const unsigned Frame = DrawnFrameWidth(m_FrameWidth);
    Drawing.DrawBox(m_BarRect, m_FillColor[Look], m_Alpha, Frame, m_FrameColor[Look]);
    Drawing.DrawBox(KnobBox(), m_FillColor[Look], m_Alpha, Frame, m_FrameColor[Look]);
}

}  // namespace nsTovrelLib::nsComponent
