// What the DirectInput devices read: the mouse buttons and the motion since
// the last read, the keyboard, and whether the window is in the foreground.
// Fed by an SDL event watch, so every event that reaches SDL's queue counts,
// whoever pumps it (the window's message queue, or a test's SDL_PushEvent).
#pragma once
#include <SDL.h>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "dinput/dinput.h"

class InputEventState {
public:
    static InputEventState& Instance();

    // Installs the event watch (once, however often it is called).
    void Watch();

    bool IsForeground();
    // Counts focus losses: a device acquired before the last loss has lost it.
    uint32_t LossSerial();
    void SetForeground(bool Foreground);

    // Each mouse device has its own motion since its last read: it is
    // registered while the device lives.
    struct Motion {
        int64_t X = 0;
        int64_t Y = 0;
        int64_t Wheel = 0;
    };
    void AddMouse(Motion* Mouse);
    void RemoveMouse(Motion* Mouse);
    // Fills the mouse state and clears the motion it hands out.
    void TakeMouse(Motion* Mouse, DIMOUSESTATE2* State);
    void GetKeys(BYTE Keys[256]);

    void Reset();

    void FailCall(const std::string& Name, HRESULT Result);
    // DI_OK unless a test made the call fail.
    HRESULT Fault(const std::string& Name);

    // SDL's mouse button number to the index in the mouse state, or -1.
    static int MouseButtonIndex(uint8_t SdlButton);
    // SDL's scan code to the keyboard state's code, or 0.
    static BYTE KeyCode(SDL_Scancode Code);

private:
    InputEventState() = default;
    static int OnEvent(void* Self, SDL_Event* Event);
    void Take(const SDL_Event& Event);
    void LoseFocusLocked();

    std::mutex m_Lock;
    bool m_Foreground = true;
    uint32_t m_LossSerial = 0;
    BYTE m_Buttons[8] = {};
    std::vector<Motion*> m_Mice;
    BYTE m_Keys[256] = {};
    std::map<std::string, HRESULT> m_Faults;
};
