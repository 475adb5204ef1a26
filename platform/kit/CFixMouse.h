// The kit's mouse snapshot. It is the mouse-event sink of the thread that
// made it: the window's dispatch hands it the events as they come, and
// Update, once a frame, fixes what the frame's questions see: the buttons
// of this snapshot and of the one before, the position and the wheel turned
// since the last snapshot.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

#include "KitMouseEvents.h"

enum class KitMouseButton { Left = 0, Middle = 1, Right = 2 };

class CFixMouse : public IKitMouseEvents {
public:
    // One wheel notch, as the snapshot counts it.
    static constexpr int kWheelNotch = 120;

    CFixMouse();
    // Gives the thread's sink back to the one before.
    ~CFixMouse() override;
    CFixMouse(const CFixMouse&) = delete;
    CFixMouse& operator=(const CFixMouse&) = delete;

    // One event of the window's dispatch, passed to the operations below.
    void OnMouseEvent(const KitMouseEvent& Event) override;

    // Positions are in client coordinates of the picture (the window's
    // coordinates taken back through any scaling).
    void OnMotion(int X, int Y);
    void OnButton(KitMouseButton Button, bool Down, int X, int Y);
    // Notches, positive when turned away from the user.
    void OnWheel(int Notches);
    void OnEnter();
    void OnLeave();
    // The window lost the mouse: every button counts as up.
    void OnFocusLost();
    // The client area, 800 x 600 unless told.
    void SetClientSize(int Width, int Height);

    // Takes a new snapshot.
    void Update();

    // Down in the latest snapshot.
    bool IsHold(KitMouseButton Button) const;
    // Down in the latest snapshot and up in the one before; never before the
    // second snapshot.
    bool IsPush(KitMouseButton Button) const;
    // Up in the latest snapshot and down in the one before; never before the
    // second snapshot.
    bool IsRelease(KitMouseButton Button) const;
    void GetXY(int* X, int* Y) const;
    // Wheel turned between the last two snapshots, kWheelNotch a notch.
    int GetWheelDelta() const;

private:
    static constexpr int kButtons = 3;
    // Changes a snapshot has not yet shown, kept so that a press and
    // release between two snapshots still show as a click; beyond this
    // many only the latest state counts.
    static constexpr size_t kMaxPending = 8;

    struct ButtonState {
        bool Shown = false;        // the state the snapshots have reached
        std::deque<bool> Pending;  // later states, oldest first
        bool Now = false;          // in the latest snapshot
        bool Before = false;       // in the one before
    };

    bool IsOutside() const;

    IKitMouseEvents* m_PreviousSink;
    ButtonState m_Buttons[kButtons];
    int m_X = 0, m_Y = 0;          // as the events have it
    int m_SnapX = 0, m_SnapY = 0;  // in the latest snapshot
    int64_t m_WheelSum = 0;        // since the latest snapshot
    int m_Wheel = 0;               // in the latest snapshot
    bool m_Left = false;           // the pointer left the window
    int m_Width = 800, m_Height = 600;
    unsigned m_Snapshots = 0;  // counted up to 2
};
