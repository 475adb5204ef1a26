/*
 * Implements every DirectInput device as one class switched on its kind: keyboard and mouse states
 * come from the shared InputEventState, and joystick state comes straight from the SDL joystick it
 * was given. A caller sets a data format, may set a cooperative level, then acquires before Poll
 * or GetDeviceState, and both of those check the acquisition first. Joystick axes are scaled into
 * per-axis ranges that SetProperty changes and GetProperty reports. EnumObjects lists each axis,
 * button and hat with its offset in the state structure. Several calls first ask the test fault
 * table whether to fail.
 */
#include "dinput/DirectInputDevice.h"
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include "dinput/InputEventState.h"

namespace {

// The fault table key joins the kind's name and the call, e.g. "Joystick.Poll", so a test can make
// one call of one kind of device fail.
HRESULT Fault(const DirectInputDevice& Device, const char* Call) {
    return InputEventState::Instance().Fault(std::string(Device.Name()) + "." + Call);
}

// The hat's direction in hundredths of a degree clockwise from up.
DWORD PovOf(Uint8 Hat) {
    // Only the eight single directions map to angles. Anything else, such as a centred hat, gives
    // 0xFFFFFFFF, the same value ReadJoystick writes for hats the stick lacks.
    switch (Hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return 0xFFFFFFFFu;
    }
}

}  // namespace

// Every axis range starts at 0..65535 until SetProperty narrows it. A mouse registers its Motion
// here so the event watch adds movement into it from now on.
DirectInputDevice::DirectInputDevice(IDirectInput8A* Owner, Kind Kind, SDL_Joystick* Joystick)
    : m_Owner(Owner), m_Kind(Kind), m_Joystick(Joystick) {
    m_Owner->AddRef();
    std::fill(std::begin(m_RangeMin), std::end(m_RangeMin), 0);
    std::fill(std::begin(m_RangeMax), std::end(m_RangeMax), 65535);
    if (m_Kind == Kind::Mouse) InputEventState::Instance().AddMouse(&m_Motion);
}

// The Motion is unregistered first so the event watch never writes into it after this object is
// freed. The owner is released last because it made this device.
DirectInputDevice::~DirectInputDevice() {
    if (m_Kind == Kind::Mouse) InputEventState::Instance().RemoveMouse(&m_Motion);
    if (m_Joystick) SDL_JoystickClose(m_Joystick);
    m_Owner->Release();
}

const char* DirectInputDevice::Name() const {
    switch (m_Kind) {
        case Kind::Keyboard: return "Keyboard";
        case Kind::Mouse: return "Mouse";
        default: return "Joystick";
    }
}

DWORD DirectInputDevice::AddRef() { return ++m_Refs; }

DWORD DirectInputDevice::Release() {
    // The count goes into a local before delete, so nothing of the freed object is read
    // afterwards.
    DWORD left = --m_Refs;
    if (left == 0) delete this;
    return left;
}

HRESULT DirectInputDevice::SetDataFormat(const DIDATAFORMAT* Format) {
    if (HRESULT hr = Fault(*this, "SetDataFormat"); FAILED(hr)) return hr;
    if (!Format) return DIERR_INVALIDPARAM;
    if (m_Acquired) return DIERR_ACQUIRED;
    const DIDATAFORMAT* wanted = m_Kind == Kind::Keyboard ? &c_dfDIKeyboard
                                 : m_Kind == Kind::Mouse  ? &c_dfDIMouse2
                                                          : &c_dfDIJoystick;
    // Only the one format each kind of device knows how to fill.
    if (Format->dwSize != wanted->dwSize || Format->dwDataSize != wanted->dwDataSize) return DIERR_INVALIDPARAM;
    // Only the sizes are compared, and this kind's own format object is stored rather than the
    // caller's.
    m_Format = wanted;
    return DI_OK;
}

HRESULT DirectInputDevice::SetCooperativeLevel(HWND hWnd, DWORD Flags) {
    if (HRESULT hr = Fault(*this, "SetCooperativeLevel"); FAILED(hr)) return hr;
    bool exclusive = Flags & DISCL_EXCLUSIVE, shared = Flags & DISCL_NONEXCLUSIVE;
    bool foreground = Flags & DISCL_FOREGROUND, background = Flags & DISCL_BACKGROUND;
    // Exactly one of each pair must be set. Flags 0x03 (both sharing bits) or 0x04 alone make a
    // pair equal and are refused, while 0x06 (non-exclusive, foreground) passes if a window is
    // given.
    if (exclusive == shared || foreground == background) return DIERR_INVALIDPARAM;
    if (foreground && !hWnd) return DIERR_INVALIDPARAM;
    // The level cannot change under an acquisition; Unacquire comes first.
    if (m_Acquired) return DIERR_ACQUIRED;
    m_hWnd = hWnd;
    m_Flags = Flags;
    return DI_OK;
}

// Only foreground devices can lose the acquisition. The serial comparison catches a focus loss
// followed by a regain between two reads, which IsForeground alone would miss. Clearing the flag
// makes the caller Acquire again.
HRESULT DirectInputDevice::CheckAcquired() {
    if (!m_Acquired) return DIERR_NOTACQUIRED;
    if (m_Flags & DISCL_FOREGROUND) {
        InputEventState& state = InputEventState::Instance();
        if (!state.IsForeground() || state.LossSerial() != m_AcquiredSerial) {
            m_Acquired = false;
            return DIERR_INPUTLOST;
        }
    }
    return DI_OK;
}

HRESULT DirectInputDevice::Acquire() {
    if (HRESULT hr = Fault(*this, "Acquire"); FAILED(hr)) return hr;
    if (!m_Format) return DIERR_INVALIDPARAM;
    // A lapsed acquisition fails CheckAcquired, which clears the flag, so the call goes on to
    // acquire afresh instead of reporting no effect.
    if (m_Acquired && CheckAcquired() == DI_OK) return DI_NOEFFECT;
    InputEventState& state = InputEventState::Instance();
    if ((m_Flags & DISCL_FOREGROUND) && !state.IsForeground()) return DIERR_OTHERAPPHASPRIO;
    m_Acquired = true;
    // Recording the serial ties this acquisition to the current focus period.
    m_AcquiredSerial = state.LossSerial();
    return DI_OK;
}

HRESULT DirectInputDevice::Unacquire() {
    if (!m_Acquired) return DI_NOEFFECT;
    m_Acquired = false;
    return DI_OK;
}

HRESULT DirectInputDevice::Poll() {
    // The acquisition is checked before the fault table, so a lost device reports DIERR_INPUTLOST
    // even when a test set a failure for Poll.
    if (HRESULT hr = CheckAcquired(); FAILED(hr)) return hr;
    if (HRESULT hr = Fault(*this, "Poll"); FAILED(hr)) return hr;
    // Keyboard and mouse states are kept current by the event watch, so only a joystick needs SDL
    // to refresh its state.
    if (m_Kind != Kind::Joystick) return DI_NOEFFECT;
    SDL_JoystickUpdate();
    return DI_OK;
}

HRESULT DirectInputDevice::GetDeviceState(DWORD Size, void* Data) {
    if (!Data) return DIERR_INVALIDPARAM;
    if (HRESULT hr = CheckAcquired(); FAILED(hr)) return hr;
    if (HRESULT hr = Fault(*this, "GetDeviceState"); FAILED(hr)) return hr;
    // m_Format is set here because Acquire refuses without it and SetDataFormat refuses while
    // acquired. A buffer of any other size is refused before anything is written.
    if (Size != m_Format->dwDataSize) return DIERR_INVALIDPARAM;
    switch (m_Kind) {
        case Kind::Keyboard: InputEventState::Instance().GetKeys(static_cast<BYTE*>(Data)); break;
        case Kind::Mouse: InputEventState::Instance().TakeMouse(&m_Motion, static_cast<DIMOUSESTATE2*>(Data)); break;
        case Kind::Joystick: ReadJoystick(static_cast<DIJOYSTATE*>(Data)); break;
    }
    return DI_OK;
}

// Mouse axes are X, Y and the wheel. Joystick counts are clamped to the slots the state holds, and
// a negative SDL count becomes 0.
int DirectInputDevice::AxisCount() const {
    if (m_Kind == Kind::Mouse) return 3;
    if (m_Kind != Kind::Joystick) return 0;
    return std::clamp(SDL_JoystickNumAxes(m_Joystick), 0, kAxes);
}

// The caps match the arrays they index: 32 joystick buttons in DIJOYSTATE, 8 in DIMOUSESTATE2 and
// 256 keys.
int DirectInputDevice::ButtonCount() const {
    if (m_Kind == Kind::Mouse) return 8;
    if (m_Kind == Kind::Keyboard) return 256;
    return std::clamp(SDL_JoystickNumButtons(m_Joystick), 0, 32);
}

int DirectInputDevice::PovCount() const {
    if (m_Kind != Kind::Joystick) return 0;
    return std::clamp(SDL_JoystickNumHats(m_Joystick), 0, 4);
}

void DirectInputDevice::ReadJoystick(DIJOYSTATE* State) {
    // Zeroing first leaves buttons past ButtonCount released. Every axis slot is filled, and
    // absent axes count as raw 0.
    std::memset(State, 0, sizeof *State);
    LONG axes[kAxes] = {};
    for (int i = 0; i < kAxes; ++i) {
        int64_t raw = i < AxisCount() ? SDL_JoystickGetAxis(m_Joystick, i) : 0;
        // -32768..32767 onto the range, the middle of SDL's scale on the middle.
        int64_t span = int64_t(m_RangeMax[i]) - m_RangeMin[i];
        // With a range of -1000..1000, raw -32768 gives -1000 and raw 32767 gives -1000 +
        // 65535*2000/65535 = 1000. Raw 0 gives -1000 + 32768*2000/65535 = -1000 + 1000 = 0. The
        // product is taken in 64 bits since it can exceed 32.
        axes[i] = LONG(m_RangeMin[i] + (raw + 32768) * span / 65535);
    }
    State->lX = axes[0];
    State->lY = axes[1];
    State->lZ = axes[2];
    State->lRx = axes[3];
    State->lRy = axes[4];
    State->lRz = axes[5];
    State->rglSlider[0] = axes[6];
    State->rglSlider[1] = axes[7];
    // Hats the stick lacks read as centred.
    for (int i = 0; i < 4; ++i)
        State->rgdwPOV[i] = i < PovCount() ? PovOf(SDL_JoystickGetHat(m_Joystick, i)) : 0xFFFFFFFFu;
    // A pressed button reads 0x80 and a released one 0.
    for (int i = 0; i < ButtonCount(); ++i) State->rgbButtons[i] = SDL_JoystickGetButton(m_Joystick, i) ? 0x80 : 0;
}

HRESULT DirectInputDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA Callback, void* Context, DWORD Flags) {
    if (!Callback) return DIERR_INVALIDPARAM;
    if (HRESULT hr = Fault(*this, "EnumObjects"); FAILED(hr)) return hr;
    // DIDFT_ALL is 0 and takes everything. Any other flags pass each kind sharing a bit, so
    // DIDFT_AXIS (3) takes both the mouse's relative and the joystick's absolute axes.
    auto wanted = [Flags](DWORD kind) { return Flags == DIDFT_ALL || (Flags & kind); };
    DIDEVICEOBJECTINSTANCEA object{};
    object.dwSize = sizeof object;
    auto offer = [&](DWORD type, DWORD offset, const char* name, int n) {
        // The kind and instance are joined, e.g. joystick button 2 is 0x04 | 0x200 = 0x204, which
        // SetProperty and GetProperty take apart again. A callback returning DIENUM_STOP ends the
        // listing, yet EnumObjects still returns DI_OK.
        object.dwType = type | DIDFT_MAKEINSTANCE(DWORD(n));
        object.dwOfs = offset;
        std::snprintf(object.tszName, sizeof object.tszName, "%s %d", name, n);
        return Callback(&object, Context) != DIENUM_STOP;
    };
    // Axes come first, so that a caller stopping at the first object that
    // refuses a range has set every axis.
    DWORD axisKind = m_Kind == Kind::Mouse ? DIDFT_RELAXIS : DIDFT_ABSAXIS;
    // Axis i sits at offset 4*i, the LONG fields that open both DIJOYSTATE and DIMOUSESTATE2. A
    // keyboard has no axes.
    if (wanted(axisKind))
        for (int i = 0; i < AxisCount(); ++i)
            if (!offer(axisKind, DWORD(i * 4), "Axis", i)) return DI_OK;
    if (wanted(DIDFT_PSHBUTTON)) {
        // Button offsets start at the state's button array. For the keyboard they are the key
        // codes themselves, from 0 up.
        DWORD base = m_Kind == Kind::Joystick ? offsetof(DIJOYSTATE, rgbButtons)
                     : m_Kind == Kind::Mouse  ? offsetof(DIMOUSESTATE2, rgbButtons)
                                              : 0;
        for (int i = 0; i < ButtonCount(); ++i)
            if (!offer(DIDFT_PSHBUTTON, base + DWORD(i), "Button", i)) return DI_OK;
    }
    // POV i is the i-th DWORD of rgdwPOV.
    if (wanted(DIDFT_POV))
        for (int i = 0; i < PovCount(); ++i)
            if (!offer(DIDFT_POV, DWORD(offsetof(DIJOYSTATE, rgdwPOV) + 4 * i), "POV", i)) return DI_OK;
    return DI_OK;
}

HRESULT DirectInputDevice::SetProperty(REFGUID Property, const DIPROPHEADER* Header) {
    if (!Header || Header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    if (Property != DIPROP_RANGE) return DIERR_UNSUPPORTED;
    if (Header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
    if (m_Kind != Kind::Joystick) return DIERR_UNSUPPORTED;
    if (m_Acquired) return DIERR_ACQUIRED;
    const auto* range = reinterpret_cast<const DIPROPRANGE*>(Header);
    if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
    // By default the range applies to the whole device, meaning every axis it has.
    int first = 0, last = AxisCount();
    if (Header->dwHow == DIPH_BYID) {
        // The low byte is the kind, so id 0x204 gives kind 4 and instance 2. An existing button or
        // hat cannot take a range (DIERR_UNSUPPORTED), and a missing one is DIERR_NOTFOUND.
        DWORD kind = Header->dwObj & 0xFF;
        int n = int(DIDFT_GETINSTANCE(Header->dwObj));
        if (kind & DIDFT_BUTTON) return n < ButtonCount() ? DIERR_UNSUPPORTED : DIERR_NOTFOUND;
        if ((kind & DIDFT_POV) && n < PovCount()) return DIERR_UNSUPPORTED;
        if (!(kind & DIDFT_AXIS) || n >= AxisCount()) return DIERR_NOTFOUND;
        first = n;
        last = n + 1;
    } else if (Header->dwHow == DIPH_BYOFFSET) {
        // By offset only axis slots qualify: dwObj 8 selects axis 2 (lZ), while 6 or any offset
        // past the last axis is DIERR_NOTFOUND.
        if (Header->dwObj % 4 || Header->dwObj / 4 >= DWORD(AxisCount())) return DIERR_NOTFOUND;
        first = int(Header->dwObj / 4);
        last = first + 1;
    } else if (Header->dwHow != DIPH_DEVICE || Header->dwObj != 0) {
        return DIERR_INVALIDPARAM;
    }
    // Axes beyond AxisCount are never touched, so they keep their earlier ranges.
    for (int i = first; i < last; ++i) {
        m_RangeMin[i] = range->lMin;
        m_RangeMax[i] = range->lMax;
    }
    return DI_OK;
}

HRESULT DirectInputDevice::GetProperty(REFGUID Property, DIPROPHEADER* Header) {
    if (!Header || Header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    if (Property != DIPROP_RANGE) return DIERR_UNSUPPORTED;
    // Only a lookup by id is answered, one axis at a time.
    if (Header->dwSize != sizeof(DIPROPRANGE) || Header->dwHow != DIPH_BYID) return DIERR_INVALIDPARAM;
    if (m_Kind != Kind::Joystick) return DIERR_UNSUPPORTED;
    int n = int(DIDFT_GETINSTANCE(Header->dwObj));
    // The low two bits test for an axis, so a relative or an absolute axis id passes. The instance
    // must be an axis the stick has.
    if (!(Header->dwObj & DIDFT_AXIS) || n >= AxisCount()) return DIERR_NOTFOUND;
    auto* range = reinterpret_cast<DIPROPRANGE*>(Header);
    range->lMin = m_RangeMin[n];
    range->lMax = m_RangeMax[n];
    return DI_OK;
}
