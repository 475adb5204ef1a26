/*
 * Turns the window's mouse events into per-frame snapshots. OnMouseEvent routes each event to the
 * On* operations, which only record the latest position, queue button changes and sum the wheel.
 * Update, called once a frame, moves queued state into the snapshot fields, and the queries read
 * only those fields, so their answers stay fixed between two Update calls. The constructor
 * installs the object as the thread's sink, and the destructor restores the previous sink only
 * while this one is still installed.
 */
#include "CFixMouse.h"

#include <algorithm>
#include <climits>

CFixMouse::CFixMouse() : m_PreviousSink(GetKitMouseEvents()) { SetKitMouseEvents(this); }

CFixMouse::~CFixMouse() {
    if (GetKitMouseEvents() == this) SetKitMouseEvents(m_PreviousSink);
}

void CFixMouse::OnMouseEvent(const KitMouseEvent& Event) {
    switch (Event.Type) {
        case KitMouseEvent::Motion: OnMotion(Event.X, Event.Y); break;
        case KitMouseEvent::ButtonDown:
        case KitMouseEvent::ButtonUp:
            // Any other button only tells where the pointer is.
            if (Event.Button < KitMouseEvent::Left || Event.Button > KitMouseEvent::Right) {
                OnMotion(Event.X, Event.Y);
                break;
            }
            // Subtracting Left gives the index into m_Buttons; values outside Left..Right were
            // turned into motion above.
            OnButton(static_cast<KitMouseButton>(Event.Button - KitMouseEvent::Left),
                     Event.Type == KitMouseEvent::ButtonDown, Event.X, Event.Y);
            break;
        case KitMouseEvent::WheelMoved: OnWheel(Event.Wheel); break;
        case KitMouseEvent::Enter: OnEnter(); break;
        case KitMouseEvent::Leave: OnLeave(); break;
        case KitMouseEvent::FocusLost: OnFocusLost(); break;
    }
}

void CFixMouse::OnMotion(int X, int Y) {
    m_X = X;
    m_Y = Y;
    // A motion inside the client area means the pointer is back, even if
    // the enter event was lost.
    if (X >= 0 && Y >= 0 && X < m_Width && Y < m_Height) m_Left = false;
}

void CFixMouse::OnButton(KitMouseButton Button, bool Down, int X, int Y) {
    OnMotion(X, Y);
    ButtonState& B = m_Buttons[static_cast<int>(Button)];
    // A change is compared with the last queued state, or the shown one when nothing is queued, so
    // repeated downs or ups add nothing. A press and release between two frames queue [down, up]:
    // the next Update shows down and the one after shows up, so the click is not lost.
    bool Last = B.Pending.empty() ? B.Shown : B.Pending.back();
    if (Down == Last) return;
    // When the queue is full it collapses to the latest state, kept only if that differs from what
    // is shown.
    if (B.Pending.size() >= kMaxPending) {
        B.Pending.clear();
        if (Down != B.Shown) B.Pending.push_back(Down);
        return;
    }
    B.Pending.push_back(Down);
}

void CFixMouse::OnWheel(int Notches) {
    // The sum is kept in 64 bits and clamped to int, so many notches cannot overflow; 3 notches
    // give 360.
    m_WheelSum = std::clamp<int64_t>(m_WheelSum + int64_t(Notches) * kWheelNotch, INT_MIN, INT_MAX);
}

void CFixMouse::OnEnter() { m_Left = false; }

void CFixMouse::OnLeave() { m_Left = true; }

void CFixMouse::OnFocusLost() {
    for (ButtonState& B : m_Buttons) {
        B.Pending.clear();
        B.Shown = false;
    }
}

void CFixMouse::SetClientSize(int Width, int Height) {
    m_Width = Width;
    m_Height = Height;
}

bool CFixMouse::IsOutside() const { return m_Left || m_X < 0 || m_Y < 0 || m_X >= m_Width || m_Y >= m_Height; }

void CFixMouse::Update() {
    bool Outside = IsOutside();
    for (int I = 0; I < kButtons; ++I) {
        ButtonState& B = m_Buttons[I];
        if (!B.Pending.empty()) {
            // Only one queued change per button is taken each snapshot.
            B.Shown = B.Pending.front();
            B.Pending.pop_front();
        }
        B.Before = B.Now;
        // Outside the client area the left and right buttons count as up.
        B.Now = B.Shown && !(Outside && I != static_cast<int>(KitMouseButton::Middle));
    }
    m_SnapX = m_X;
    m_SnapY = m_Y;
    m_Wheel = static_cast<int>(m_WheelSum);
    m_WheelSum = 0;
    if (m_Snapshots < 2) ++m_Snapshots;
}

bool CFixMouse::IsHold(KitMouseButton Button) const { return m_Buttons[static_cast<int>(Button)].Now; }

bool CFixMouse::IsPush(KitMouseButton Button) const {
    const ButtonState& B = m_Buttons[static_cast<int>(Button)];
    return m_Snapshots >= 2 && B.Now && !B.Before;
}

bool CFixMouse::IsRelease(KitMouseButton Button) const {
    const ButtonState& B = m_Buttons[static_cast<int>(Button)];
    return m_Snapshots >= 2 && !B.Now && B.Before;
}

void CFixMouse::GetXY(int* X, int* Y) const {
    if (X) *X = m_SnapX;
    if (Y) *Y = m_SnapY;
}

int CFixMouse::GetWheelDelta() const { return m_Wheel; }
