/*
 * Keeps the one shared input state that SDL's event watch feeds and the devices read. Take runs
 * under m_Lock for each event: focus events set or clear the foreground, and in the foreground,
 * mouse motion and wheel add into every registered Motion while buttons and keys set shared byte
 * arrays. Devices copy keys out with GetKeys and take mouse motion with TakeMouse, which also
 * clears it. A focus loss clears everything and bumps the loss serial. Tests reach the same state
 * through the dinput_test functions.
 */
#include "dinput/InputEventState.h"
#include <algorithm>
#include <climits>
#include "dinput/DInputTestHooks.h"

namespace {

// One notch of the wheel, as Windows counts it.
constexpr int64_t kWheelNotch = 120;

// Motion accumulates in 64 bits and is clamped only when handed out, e.g. X at 3000000000 reads as
// 2147483647.
LONG ClampLong(int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

InputEventState& InputEventState::Instance() {
    // The instance is never deleted, so no destructor runs at exit and a device released late
    // still finds it.
    static InputEventState* state = new InputEventState;  // outlives every device
    return *state;
}

void InputEventState::Watch() {
    // SDL forgets its watches when its event loop stops, so the watch is put
    // in again each time the subsystem is taken up.
    SDL_DelEventWatch(&InputEventState::OnEvent, this);
    SDL_AddEventWatch(&InputEventState::OnEvent, this);
}

int InputEventState::OnEvent(void* Self, SDL_Event* Event) {
    static_cast<InputEventState*>(Self)->Take(*Event);
    // SDL ignores a watch's return value, and the event still goes on to the queue.
    return 1;
}

int InputEventState::MouseButtonIndex(uint8_t SdlButton) {
    switch (SdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        // SDL buttons 1..5 map in order to 0..4, and 6..8 map onto 5..7 (e.g. 7 gives 6), filling
        // the eight button slots. Anything else is -1, and Take drops it.
        default: return SdlButton >= 6 && SdlButton <= 8 ? SdlButton - 1 : -1;
    }
}

BYTE InputEventState::KeyCode(SDL_Scancode Code) {
    // A..Z
    static const BYTE letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (Code >= SDL_SCANCODE_A && Code <= SDL_SCANCODE_Z) return letters[Code - SDL_SCANCODE_A];
    // SDL numbers 1..9 then 0 consecutively, so SDL_SCANCODE_0 gets 0x02 + 9 = 0x0B.
    if (Code >= SDL_SCANCODE_1 && Code <= SDL_SCANCODE_0) return BYTE(0x02 + (Code - SDL_SCANCODE_1));
    // F11 and F12 are listed below because their codes do not follow F10's.
    if (Code >= SDL_SCANCODE_F1 && Code <= SDL_SCANCODE_F10) return BYTE(0x3B + (Code - SDL_SCANCODE_F1));
    switch (Code) {
        case SDL_SCANCODE_ESCAPE: return DIK_ESCAPE;
        case SDL_SCANCODE_RETURN: return DIK_RETURN;
        case SDL_SCANCODE_BACKSPACE: return 0x0E;
        case SDL_SCANCODE_TAB: return 0x0F;
        case SDL_SCANCODE_SPACE: return DIK_SPACE;
        case SDL_SCANCODE_LCTRL: return DIK_LCONTROL;
        case SDL_SCANCODE_RCTRL: return 0x9D;
        case SDL_SCANCODE_LSHIFT: return DIK_LSHIFT;
        case SDL_SCANCODE_RSHIFT: return 0x36;
        case SDL_SCANCODE_LALT: return 0x38;
        case SDL_SCANCODE_RALT: return 0xB8;
        case SDL_SCANCODE_F11: return 0x57;
        case SDL_SCANCODE_F12: return 0x58;
        case SDL_SCANCODE_UP: return DIK_UP;
        case SDL_SCANCODE_LEFT: return DIK_LEFT;
        case SDL_SCANCODE_RIGHT: return DIK_RIGHT;
        case SDL_SCANCODE_DOWN: return DIK_DOWN;
        // 0 means unmapped. Take skips it, so slot 0 of the key state is never set.
        default: return 0;
    }
}

void InputEventState::Take(const SDL_Event& Event) {
    // A watch runs on whichever thread pushes the event, so the lock orders it against device
    // reads.
    std::lock_guard<std::mutex> hold(m_Lock);
    if (Event.type == SDL_WINDOWEVENT) {
        if (Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // A loss counts only while in the foreground, so repeated loss events bump the serial
            // once.
            if (m_Foreground) LoseFocusLocked();
        } else if (Event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            m_Foreground = true;
        }
        // Window events end here; none of them is device input.
        return;
    }
    // A press inside the window brings it to the foreground, and counts:
    // after another window took the focus and went, there may be no focus
    // event at all (no window manager), only the pointer and its clicks.
    if (Event.type == SDL_MOUSEBUTTONDOWN && Event.button.windowID != 0) m_Foreground = true;
    // In the background the devices see nothing.
    if (!m_Foreground) return;
    switch (Event.type) {
        case SDL_MOUSEMOTION:
            // Each registered mouse gets the same deltas, so two mouse devices each read the full
            // movement since their own last read.
            for (Motion* m : m_Mice) {
                m->X += Event.motion.xrel;
                m->Y += Event.motion.yrel;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int i = MouseButtonIndex(Event.button.button);
            if (i >= 0) m_Buttons[i] = Event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
            break;
        }
        case SDL_MOUSEWHEEL: {
            int64_t y = Event.wheel.y;
            // A flipped wheel reports inverted, so y is negated back. One notch up then adds 120
            // to each Wheel.
            if (Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            for (Motion* m : m_Mice) m->Wheel += y * kWheelNotch;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key down sets 0x80 and key up clears it, as the keyboard state reads.
            if (BYTE k = KeyCode(Event.key.keysym.scancode)) m_Keys[k] = Event.type == SDL_KEYDOWN ? 0x80 : 0;
            break;
        default: break;
    }
}

// The caller holds m_Lock. Bumping the serial makes a device acquired before now report
// DIERR_INPUTLOST at its next check, even if the focus came back first.
void InputEventState::LoseFocusLocked() {
    // What happens while another window has the focus is not ours: nothing
    // stays held and no motion is kept for the next read.
    m_Foreground = false;
    ++m_LossSerial;
    std::fill(std::begin(m_Buttons), std::end(m_Buttons), BYTE(0));
    std::fill(std::begin(m_Keys), std::end(m_Keys), BYTE(0));
    for (Motion* m : m_Mice) *m = Motion{};
}

bool InputEventState::IsForeground() {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Foreground;
}

uint32_t InputEventState::LossSerial() {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_LossSerial;
}

void InputEventState::SetForeground(bool Foreground) {
    std::lock_guard<std::mutex> hold(m_Lock);
    // This takes the same path as a real focus event, so a test's loss also clears state and bumps
    // the serial.
    if (!Foreground && m_Foreground) LoseFocusLocked();
    if (Foreground) m_Foreground = true;
}

void InputEventState::AddMouse(Motion* Mouse) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Mice.push_back(Mouse);
}

void InputEventState::RemoveMouse(Motion* Mouse) {
    std::lock_guard<std::mutex> hold(m_Lock);
    // Erase-remove drops every copy of the pointer and does nothing when it is absent.
    m_Mice.erase(std::remove(m_Mice.begin(), m_Mice.end(), Mouse), m_Mice.end());
}

void InputEventState::TakeMouse(Motion* Mouse, DIMOUSESTATE2* State) {
    std::lock_guard<std::mutex> hold(m_Lock);
    State->lX = ClampLong(Mouse->X);
    State->lY = ClampLong(Mouse->Y);
    State->lZ = ClampLong(Mouse->Wheel);
    // Buttons are shared and copied as they stand. Only the motion belongs to this device, and
    // clearing it makes the next read give only new movement.
    std::copy(std::begin(m_Buttons), std::end(m_Buttons), State->rgbButtons);
    *Mouse = Motion{};
}

void InputEventState::GetKeys(BYTE Keys[256]) {
    std::lock_guard<std::mutex> hold(m_Lock);
    std::copy(std::begin(m_Keys), std::end(m_Keys), Keys);
}

void InputEventState::Reset() {
    std::lock_guard<std::mutex> hold(m_Lock);
    // Foreground, inputs and test failures return to their start. The loss serial and the
    // registered mice stay, so live devices keep working.
    m_Foreground = true;
    std::fill(std::begin(m_Buttons), std::end(m_Buttons), BYTE(0));
    std::fill(std::begin(m_Keys), std::end(m_Keys), BYTE(0));
    for (Motion* m : m_Mice) *m = Motion{};
    m_Faults.clear();
}

void InputEventState::FailCall(const std::string& Name, HRESULT Result) {
    std::lock_guard<std::mutex> hold(m_Lock);
    // A second call for the same name replaces the result.
    m_Faults[Name] = Result;
}

HRESULT InputEventState::Fault(const std::string& Name) {
    std::lock_guard<std::mutex> hold(m_Lock);
    auto it = m_Faults.find(Name);
    // Names without an entry succeed, e.g. "Mouse.Acquire" until a test sets it.
    return it == m_Faults.end() ? DI_OK : it->second;
}

namespace dinput_test {

// These test entry points each forward to the single instance.
void Reset() { InputEventState::Instance().Reset(); }
void SetForeground(bool Foreground) { InputEventState::Instance().SetForeground(Foreground); }
bool IsForeground() { return InputEventState::Instance().IsForeground(); }
void FailCall(const std::string& Name, HRESULT Result) { InputEventState::Instance().FailCall(Name, Result); }

}  // namespace dinput_test
