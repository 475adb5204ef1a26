// The DirectInput stand-in over SDL: state layouts, the mouse and keyboard
// fed from SDL events, the foreground rules, joysticks over SDL's virtual
// joysticks.
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstddef>
#include <vector>
#include "dinput/DInputTestHooks.h"
#include "dinput/dinput.h"

namespace {

// Any non-null value serves as the window: no window sits behind it, but `SetCooperativeLevel`
// refuses a null window with `DISCL_FOREGROUND` (see the levels table), so foreground devices need
// one.
HWND FakeWindow() { return reinterpret_cast<HWND>(uintptr_t(0x1000)); }

// `SDL_PushEvent` takes a non-const pointer, so the event is copied first. A failed push is a
// fatal failure, but it returns only from this helper, so the calling test goes on.
void Push(const SDL_Event& e) {
    SDL_Event copy = e;
    ASSERT_GE(SDL_PushEvent(&copy), 0) << SDL_GetError();
}

// Only the button and its state are set; window, click count and coordinates stay zero, since the
// mouse state reads just the button.
void PushButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
}

// One notch is 120 in `lZ`, and a flipped wheel counts negatively: 1 + 2 - 1 gives 2 notches, or
// 240.
void PushWheel(Sint32 y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    Push(e);
}

// Only relative motion is filled in, since the device state holds deltas and not positions.
void PushMotion(Sint32 dx, Sint32 dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Push(e);
}

void PushFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
}

class DirectInputTest : public testing::Test {
protected:
    // Resetting the hooks first puts the foreground state back after a test that changed it.
    // Flushing afterwards drops SDL events queued before the test, so new devices start empty.
    void SetUp() override {
        dinput_test::Reset();
        void* out = nullptr;
        ASSERT_EQ(DirectInput8Create(nullptr, 0x0800, IID_IDirectInput8A, &out, nullptr), DI_OK);
        m_Input = static_cast<IDirectInput8A*>(out);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Devices are released before the interface that made them, and stray events are flushed so
    // they cannot reach the next test.
    void TearDown() override {
        for (IDirectInputDevice8A* d : m_Devices) d->Release();
        if (m_Input) m_Input->Release();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        dinput_test::Reset();
    }

    // A device set up as the player sets up its keyboard and mouse.
    IDirectInputDevice8A* Open(REFGUID guid, const DIDATAFORMAT& format,
                               DWORD level = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND) {
        // `EXPECT` rather than `ASSERT`, because a fatal assertion cannot return a value. The
        // device is recorded before the later steps, so `TearDown` releases it even if one of them
        // fails.
        IDirectInputDevice8A* device = nullptr;
        EXPECT_EQ(m_Input->CreateDevice(guid, &device, nullptr), DI_OK);
        if (!device) return nullptr;
        m_Devices.push_back(device);
        EXPECT_EQ(device->SetDataFormat(&format), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(FakeWindow(), level), DI_OK);
        EXPECT_EQ(device->Acquire(), DI_OK);
        return device;
    }

    DIMOUSESTATE2 ReadMouse(IDirectInputDevice8A* mouse) {
        DIMOUSESTATE2 s;
        // Filling with `0xCC` makes any field the call leaves unwritten fail the comparisons,
        // instead of passing because it happened to be zero.
        std::memset(&s, 0xCC, sizeof s);
        EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DI_OK);
        return s;
    }

    // Released in `TearDown`; devices come first, then this.
    IDirectInput8A* m_Input = nullptr;
    std::vector<IDirectInputDevice8A*> m_Devices;
};

// `DIMOUSESTATE2` is three `LONG`s (12 bytes) plus 8 button bytes, which gives 20. `DIJOYSTATE` is
// six axes (24 bytes), two sliders (to 32), four POV `DWORD`s (to 48) and 32 buttons, which gives
// 80.
TEST(DirectInputLayout, StatesHaveTheirByteLayout) {
    EXPECT_EQ(sizeof(DIMOUSESTATE2), 20u);
    EXPECT_EQ(offsetof(DIMOUSESTATE2, lZ), 8u);
    EXPECT_EQ(offsetof(DIMOUSESTATE2, rgbButtons), 12u);
    EXPECT_EQ(sizeof(DIJOYSTATE), 80u);
    EXPECT_EQ(offsetof(DIJOYSTATE, rglSlider), 24u);
    EXPECT_EQ(offsetof(DIJOYSTATE, rgdwPOV), 32u);
    EXPECT_EQ(offsetof(DIJOYSTATE, rgbButtons), 48u);
    EXPECT_EQ(c_dfDIKeyboard.dwDataSize, 256u);
    EXPECT_EQ(c_dfDIMouse2.dwDataSize, 20u);
    EXPECT_EQ(c_dfDIJoystick.dwDataSize, 80u);
    EXPECT_EQ(joyGetNumDevs(), 16u);
}

TEST_F(DirectInputTest, CreationChecksVersionAndInterface) {
    // The output is preset to a non-null value so the test can prove a failed creation clears it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8A, &out, nullptr), DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0800, GUID_SysMouse, &out, nullptr), DIERR_NOINTERFACE);
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0800, IID_IDirectInput8A, nullptr, nullptr), DIERR_INVALIDPARAM);
    IDirectInputDevice8A* device = reinterpret_cast<IDirectInputDevice8A*>(1);
    // An interface GUID is not a device, so creation is refused and the output is cleared.
    EXPECT_EQ(m_Input->CreateDevice(IID_IDirectInput8A, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
}

TEST_F(DirectInputTest, MouseStateComesFromSdlEventsAndMotionIsClearedOnRead) {
    IDirectInputDevice8A* mouse = Open(GUID_SysMouse, c_dfDIMouse2);
    // The second mouse opens before any event, so both devices must see the same accumulated
    // input.
    IDirectInputDevice8A* other = Open(GUID_SysMouse, c_dfDIMouse2);
    ASSERT_TRUE(mouse && other);

    PushMotion(5, -3);
    PushMotion(2, 10);
    PushWheel(1);
    PushWheel(2);
    PushWheel(1, true);  // a flipped wheel turns the other way
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_RIGHT, true);
    PushButton(SDL_BUTTON_X2, true);
    DIMOUSESTATE2 s = ReadMouse(mouse);
    // Motion is summed: x = 5 + 2 = 7 and y = -3 + 10 = 7.
    EXPECT_EQ(s.lX, 7);
    EXPECT_EQ(s.lY, 7);
    EXPECT_EQ(s.lZ, 240);
    // Left, right, middle, X1, X2: the order of the state, not SDL's numbering.
    const BYTE held[8] = {0x80, 0x80, 0, 0, 0x80, 0, 0, 0};
    // SDL numbers left 1, middle 2, right 3, X1 4 and X2 5. Left, right and X2 therefore land at
    // indices 0, 1 and 4.
    EXPECT_EQ(std::memcmp(s.rgbButtons, held, 8), 0);
    // Each device has the motion since its own last read.
    EXPECT_EQ(ReadMouse(other).lZ, 240);

    // Buttons stay as they are; motion was handed out.
    PushButton(SDL_BUTTON_RIGHT, false);
    // Right goes up and middle goes down, so the held pattern becomes left, middle and X2.
    PushButton(SDL_BUTTON_MIDDLE, true);
    s = ReadMouse(mouse);
    EXPECT_EQ(s.lX, 0);
    EXPECT_EQ(s.lY, 0);
    EXPECT_EQ(s.lZ, 0);
    const BYTE next[8] = {0x80, 0, 0x80, 0, 0x80, 0, 0, 0};
    EXPECT_EQ(std::memcmp(s.rgbButtons, next, 8), 0);

    // A single notch down reads -120, and the next read is zero again because reading hands the
    // delta out.
    PushWheel(-1);
    EXPECT_EQ(ReadMouse(mouse).lZ, -120);
    EXPECT_EQ(ReadMouse(mouse).lZ, 0);
}

TEST_F(DirectInputTest, KeyboardStateHasTheTopBitOfHeldKeys) {
    IDirectInputDevice8A* keyboard = Open(GUID_SysKeyboard, c_dfDIKeyboard);
    ASSERT_NE(keyboard, nullptr);
    // The same event is reused, so the key-up carries Escape's scancode. Only A stays down, and it
    // appears at its `DIK_` index, not at its SDL scancode.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    Push(e);
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Push(e);
    e.type = SDL_KEYUP;
    Push(e);
    BYTE keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(256, keys), DI_OK);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(keys[i], i == DIK_A ? 0x80 : 0) << i;
}

TEST_F(DirectInputTest, FormatsAndLevelsAreChecked) {
    // Created by hand, without `Open`, so each step before acquisition can be checked on its own.
    IDirectInputDevice8A* mouse = nullptr;
    ASSERT_EQ(m_Input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
    m_Devices.push_back(mouse);
    // Acquisition needs a data format first, and a keyboard format on a mouse is refused.
    EXPECT_EQ(mouse->Acquire(), DIERR_INVALIDPARAM) << "no data format yet";
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DI_OK);

    struct {
        HWND window;
        DWORD flags;
        HRESULT result;
    } levels[] = {
        {FakeWindow(), DISCL_NONEXCLUSIVE | DISCL_EXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {FakeWindow(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {FakeWindow(), DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {FakeWindow(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
    };
    // Exactly one of `DISCL_EXCLUSIVE` or `DISCL_NONEXCLUSIVE` must be given, and at most one of
    // foreground or background. A null window passes only for background use. The last row leaves
    // the device at foreground level with the fake window.
    for (const auto& l : levels) EXPECT_EQ(mouse->SetCooperativeLevel(l.window, l.flags), l.result) << l.flags;

    DIMOUSESTATE2 s;
    EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_NOTACQUIRED);
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    // A second `Acquire` reports `DI_NOEFFECT`, and the format cannot change while acquired.
    EXPECT_EQ(mouse->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DIERR_ACQUIRED);
    EXPECT_EQ(mouse->GetDeviceState(16, &s), DIERR_INVALIDPARAM) << "the old 16-byte state";
    EXPECT_EQ(mouse->GetDeviceState(sizeof s, nullptr), DIERR_INVALIDPARAM);
    // A mouse has nothing to poll, so `Poll` on it reports `DI_NOEFFECT`.
    EXPECT_EQ(mouse->Poll(), DI_NOEFFECT);
    EXPECT_EQ(mouse->Unacquire(), DI_OK);
    EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_NOTACQUIRED);
}

TEST_F(DirectInputTest, LosingTheFocusTakesTheDevicesAndWhatWasHeld) {
    IDirectInputDevice8A* mouse = Open(GUID_SysMouse, c_dfDIMouse2);
    IDirectInputDevice8A* keyboard = Open(GUID_SysKeyboard, c_dfDIKeyboard);
    // A background device keeps its acquisition across focus changes.
    IDirectInputDevice8A* always = Open(GUID_SysMouse, c_dfDIMouse2, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    ASSERT_TRUE(mouse && keyboard && always);
    // Input from before the loss: left is held and the wheel has three notches pending.
    PushButton(SDL_BUTTON_LEFT, true);
    PushWheel(3);

    PushFocus(false);
    EXPECT_FALSE(dinput_test::IsForeground());
    // In the background nothing reaches the devices.
    PushButton(SDL_BUTTON_RIGHT, true);
    PushWheel(1);

    DIMOUSESTATE2 s;
    // The loss is reported once as `DIERR_INPUTLOST`. After that the device is simply unacquired,
    // and while the application is in the background it cannot be acquired again.
    EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_INPUTLOST);
    EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_NOTACQUIRED);
    EXPECT_EQ(mouse->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
    BYTE keys[256];
    EXPECT_EQ(keyboard->GetDeviceState(256, keys), DIERR_INPUTLOST);
    // A background device still reads, and sees all up and no motion.
    s = ReadMouse(always);
    EXPECT_EQ(s.lZ, 0);
    for (BYTE b : s.rgbButtons) EXPECT_EQ(b, 0);

    PushFocus(true);
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    // After the return, the right press and the notch pushed while in the background stay unseen.
    s = ReadMouse(mouse);
    EXPECT_EQ(s.lZ, 0);
    for (BYTE b : s.rgbButtons) EXPECT_EQ(b, 0);

    // A loss and a return between two reads still loses the acquisition.
    dinput_test::SetForeground(false);
    dinput_test::SetForeground(true);
    EXPECT_EQ(mouse->GetDeviceState(sizeof s, &s), DIERR_INPUTLOST);
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    PushButton(SDL_BUTTON_MIDDLE, true);
    // Middle is index 2 in the state's button order.
    EXPECT_EQ(ReadMouse(mouse).rgbButtons[2], 0x80);
}

// SDL's virtual joystick stands in for a pad: two axes, three buttons, a hat.
class VirtualJoystickTest : public DirectInputTest {
protected:
    // A fatal assertion in the base `SetUp` returns only from that method. `HasFailure` stops here
    // before a virtual pad is attached to a broken fixture.
    void SetUp() override {
        DirectInputTest::SetUp();
        ASSERT_FALSE(HasFailure());
        // Two axes, three buttons, one hat.
        m_Index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 3, 1);
        ASSERT_GE(m_Index, 0) << SDL_GetError();
        m_Pad = SDL_JoystickOpen(m_Index);
        ASSERT_NE(m_Pad, nullptr);
    }
    void TearDown() override {
        // The devices are released before the SDL pad they read is closed and detached.
        DirectInputTest::TearDown();
        if (m_Pad) SDL_JoystickClose(m_Pad);
        SDL_JoystickDetachVirtual(m_Index);
    }
    // Each listed instance is copied, and the walk continues.
    static BOOL Collect(const DIDEVICEINSTANCEA* device, void* context) {
        static_cast<std::vector<DIDEVICEINSTANCEA>*>(context)->push_back(*device);
        return DIENUM_CONTINUE;
    }
    // Records how many objects took the range and the type of the object that refused it.
    struct RangeSetter {
        IDirectInputDevice8A* device;
        std::vector<DWORD> refused;
        int set = 0;
    };
    static BOOL SetRange(const DIDEVICEOBJECTINSTANCEA* object, void* context) {
        auto* s = static_cast<RangeSetter*>(context);
        DIPROPRANGE range{};
        range.diph.dwSize = sizeof range;
        range.diph.dwHeaderSize = sizeof range.diph;
        // `DIPH_BYID` picks the object by its `dwType`. The headers carry both sizes so the
        // property can be checked against `DIPROPRANGE`.
        range.diph.dwObj = object->dwType;
        range.diph.dwHow = DIPH_BYID;
        range.lMin = -1000;
        range.lMax = 1000;
        if (FAILED(s->device->SetProperty(DIPROP_RANGE, &range.diph))) {
            s->refused.push_back(object->dwType);
            // Stops the walk at the first refusal, so at most one type is ever recorded.
            return DIENUM_STOP;
        }
        ++s->set;
        return DIENUM_CONTINUE;
    }
    int m_Index = -1;
    SDL_Joystick* m_Pad = nullptr;
};

TEST_F(VirtualJoystickTest, PadIsListedAndReadInItsRange) {
    std::vector<DIDEVICEINSTANCEA> pads;
    ASSERT_EQ(m_Input->EnumDevices(DI8DEVCLASS_GAMECTRL, &Collect, &pads, DIEDFL_ATTACHEDONLY), DI_OK);
    ASSERT_EQ(pads.size(), 1u);
    std::vector<DIDEVICEINSTANCEA> all;
    ASSERT_EQ(m_Input->EnumDevices(DI8DEVCLASS_ALL, &Collect, &all, DIEDFL_ATTACHEDONLY), DI_OK);
    // Every class lists three devices: keyboard, mouse, then the pad.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].guidInstance, GUID_SysKeyboard);
    EXPECT_EQ(all[1].guidInstance, GUID_SysMouse);

    IDirectInputDevice8A* pad = nullptr;
    ASSERT_EQ(m_Input->CreateDevice(pads[0].guidInstance, &pad, nullptr), DI_OK);
    m_Devices.push_back(pad);
    ASSERT_EQ(pad->SetDataFormat(&c_dfDIJoystick), DI_OK);
    ASSERT_EQ(pad->SetCooperativeLevel(FakeWindow(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    // Both axes take the range; the first button refuses it and ends the walk.
    RangeSetter setter{pad, {}, 0};
    ASSERT_EQ(pad->EnumObjects(&SetRange, &setter, DIDFT_ALL), DI_OK);
    EXPECT_EQ(setter.set, 2);
    ASSERT_EQ(setter.refused.size(), 1u);
    // A button has no range, so button 0 refuses it and ends the walk after the two axes.
    EXPECT_EQ(setter.refused[0], DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(0));
    ASSERT_EQ(pad->Acquire(), DI_OK);

    struct {
        Sint16 x, y;
        LONG dx, dy;
    } axes[] = {{0, 0, 0, 0}, {-32768, 32767, -1000, 1000}, {16384, -16384, 500, -500}};
    for (const auto& a : axes) {
        SDL_JoystickSetVirtualAxis(m_Pad, 0, a.x);
        SDL_JoystickSetVirtualAxis(m_Pad, 1, a.y);
        SDL_JoystickSetVirtualButton(m_Pad, 2, SDL_PRESSED);
        SDL_JoystickSetVirtualHat(m_Pad, 0, SDL_HAT_LEFT);
        // Joystick state is read through `Poll`, after the virtual pad has been changed.
        ASSERT_EQ(pad->Poll(), DI_OK);
        DIJOYSTATE s;
        ASSERT_EQ(pad->GetDeviceState(sizeof s, &s), DI_OK);
        EXPECT_EQ(s.lX, a.dx);
        EXPECT_EQ(s.lY, a.dy);
        EXPECT_EQ(s.rgbButtons[0], 0);
        EXPECT_EQ(s.rgbButtons[2], 0x80);
        // POV is given in hundredths of a degree, so left is 270° or 27000. The second POV, which
        // the pad lacks, reads `0xFFFFFFFF`.
        EXPECT_EQ(s.rgdwPOV[0], 27000u);
        EXPECT_EQ(s.rgdwPOV[1], 0xFFFFFFFFu);
    }
}

}  // namespace
