/*
 * Answers an IDirect3D9's device-selection queries on top of SDL for a single adapter, 0. It
 * offers X8R8G8B8, X1R5G5B5 and R5G6B5 back buffers, D24S8 as the only depth format, and
 * multisampling only where tests allow it. Each answer is first checked against the process-wide
 * test hooks, so a test can refuse it. Modes come from SDL's display or from the hooks' own list.
 * CreateDevice records every behaviour it is asked for, checks caps and refusals, and hands off to
 * IDirect3DDevice9::Create.
 */
#include "d3d9/Direct3D9.h"
#include <SDL.h>
#include <algorithm>
#include "d3d9/D3D9TestHooks.h"
#include "d3d9/D3D9Window.h"
#include "win32/gui/SdlStartup.h"
#include "win32/gui/WinSdlBridge.h"

D3D9TestHooks& D3D9Hooks() {
    // Never destroyed: process-wide objects may release their device after
    // the other statics are gone.
    static D3D9TestHooks* hooks = new D3D9TestHooks;
    return *hooks;
}

namespace {
D3D9WindowResolver g_Resolver = GetSdlWindow;

bool IsBackBufferFormat(D3DFORMAT f) { return f == D3DFMT_X8R8G8B8 || f == D3DFMT_X1R5G5B5 || f == D3DFMT_R5G6B5; }
}  // namespace

void SetD3D9WindowResolver(D3D9WindowResolver resolver) { g_Resolver = resolver; }
// A null handle or null resolver gives a null window, and the device then keeps its frames in
// memory.
SDL_Window* D3D9ResolveWindow(HWND window) { return (g_Resolver && window) ? g_Resolver(window) : nullptr; }

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    // The SDK version must match exactly; otherwise creation answers null, as it does under
    // FailCreate.
    if (sdkVersion != D3D_SDK_VERSION || D3D9Hooks().FailCreate) return nullptr;
    SetSdlHints();
    // Video is initialised only when it is not running yet; a failed initialisation also answers
    // null.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return new IDirect3D9();
}

IDirect3D9::IDirect3D9() = default;
IDirect3D9::~IDirect3D9() = default;

HRESULT IDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
    if (D3D9Hooks().FailCaps.count(type)) return D3DERR_NOTAVAILABLE;
    *caps = D3DCAPS9{type, adapter, 8192, 8192};
    return D3D_OK;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
    if (D3D9Hooks().FailDisplayMode) return D3DERR_NOTAVAILABLE;
    SDL_DisplayMode desktop{};
    // When SDL cannot report the desktop mode, 1024 by 768 at 60 Hz is reported instead.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = 1024, desktop.h = 768, desktop.refresh_rate = 60;
    *mode = D3DDISPLAYMODE{UINT(desktop.w), UINT(desktop.h), UINT(desktop.refresh_rate), D3DFMT_X8R8G8B8};
    return D3D_OK;
}

// The back buffer is always 32-bit in memory; the 16-bit formats are refused
// unless a test accepts them, so the selection finds X8R8G8B8 first anyway.
HRESULT IDirect3D9::CheckDeviceType(UINT adapter, D3DDEVTYPE, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                                    BOOL windowed) {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    // Both the adapter format and the back-buffer format must be one of the three accepted here.
    // A8R8G8B8 is refused as a back buffer, although CheckDeviceFormat accepts it.
    if (!IsBackBufferFormat(adapterFormat) || !IsBackBufferFormat(backBufferFormat)) return D3DERR_NOTAVAILABLE;
    const auto& refused = windowed ? D3D9Hooks().RefuseWindowed : D3D9Hooks().RefuseFullScreen;
    if (refused.count(backBufferFormat)) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT IDirect3D9::CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                                      D3DFORMAT checkFormat) {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (D3D9Hooks().RefuseFormat.count(checkFormat)) return D3DERR_NOTAVAILABLE;
    // RefuseFormat is checked first, so a test can refuse even D24S8. For depth-stencil use, only
    // D24S8 passes.
    if (usage & D3DUSAGE_DEPTHSTENCIL) return checkFormat == D3DFMT_D24S8 ? D3D_OK : D3DERR_NOTAVAILABLE;
    // Any other usage accepts the back-buffer formats and A8R8G8B8.
    return (IsBackBufferFormat(checkFormat) || checkFormat == D3DFMT_A8R8G8B8) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT depthFormat) {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    if (D3D9Hooks().RefuseDepthMatch || depthFormat != D3DFMT_D24S8) return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT IDirect3D9::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE type,
                                               DWORD* qualityLevels) {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    // D3DMULTISAMPLE_NONE always passes; every accepted type reports one quality level.
    if (type != D3DMULTISAMPLE_NONE && !D3D9Hooks().MultiSample.count(type)) return D3DERR_NOTAVAILABLE;
    if (qualityLevels) *qualityLevels = 1;
    return D3D_OK;
}

std::vector<D3DDISPLAYMODE> IDirect3D9::Modes(D3DFORMAT format) {
    std::vector<D3DDISPLAYMODE> modes;
    // A format outside the back-buffer set has no modes, so GetAdapterModeCount answers 0 for it.
    if (!IsBackBufferFormat(format)) return modes;
    if (D3D9Hooks().UseModes) {
        for (const auto& m : D3D9Hooks().Modes)
            if (m.Format == format || m.Format == D3DFMT_UNKNOWN) modes.push_back(m);
        return modes;
    }
    // The display's own modes, one per size.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        // The first refresh rate SDL lists for a size is kept: 1920x1080 at 144 and at 60 Hz gives
        // one entry at 144.
        bool seen = std::any_of(modes.begin(), modes.end(),
                                [&](const D3DDISPLAYMODE& d) { return d.Width == UINT(m.w) && d.Height == UINT(m.h); });
        if (!seen) modes.push_back(D3DDISPLAYMODE{UINT(m.w), UINT(m.h), UINT(m.refresh_rate), format});
    }
    return modes;
}

UINT IDirect3D9::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
    return adapter == 0 ? UINT(Modes(format).size()) : 0;
}

HRESULT IDirect3D9::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* mode) {
    if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
    // The list is rebuilt on each call, so an index refers to the modes as they are now.
    auto modes = Modes(format);
    if (index >= modes.size()) return D3DERR_INVALIDCALL;
    *mode = modes[index];
    return D3D_OK;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) {
    // Recorded before any check, so refused and invalid calls appear in the list too.
    D3D9Hooks().CreateDeviceBehaviors.push_back(behaviorFlags);
    if (adapter != 0 || !params || !device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    // Any flag shared with RefuseBehavior refuses the device, which lets a test refuse chosen
    // vertex-processing flags.
    if (behaviorFlags & D3D9Hooks().RefuseBehavior) return D3DERR_NOTAVAILABLE;
    D3DCAPS9 caps;
    // A device type refused through FailCaps also fails creation, with D3DERR_NOTAVAILABLE.
    if (FAILED(GetDeviceCaps(adapter, type, &caps))) return D3DERR_NOTAVAILABLE;
    return IDirect3DDevice9::Create(this, adapter, type, focusWindow, behaviorFlags, params, device);
}
