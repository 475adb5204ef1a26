/*
 * Emulates a Direct3D 9 device in software. Frames are drawn into an in-memory back buffer of
 * 32-bit pixels, filled by Clear through pixman. Present copies that buffer into the front buffer
 * and streams it into an SDL texture, using the renderer's logical size to scale it and add bars.
 * Create and Reset both go through ApplyParameters, which binds the window, fixes the buffer size
 * and resets the viewport and device state. The device counts owner and child references
 * separately: the last owner frees the SDL renderer and texture, and the object is deleted only
 * when both counts reach zero. A device becomes lost only when a full-screen window is minimised
 * or a test script says so; after that, Reset must succeed before Present works again.
 */
#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include "d3d9/D3D9TestHooks.h"
#include "d3d9/D3D9Window.h"
#include "d3d9/Direct3D9.h"
#include "sdl/WindowLoss.h"

// Holds a counted reference on the Direct3D object, given back in the destructor, so it outlives
// every device made from it.
IDirect3DDevice9::IDirect3DDevice9(IDirect3D9* d3d, D3DDEVTYPE type, HWND focusWindow, DWORD behavior)
    : m_D3D(d3d), m_Type(type), m_FocusWindow(focusWindow), m_Behavior(behavior) {
    m_D3D->AddRef();
}

IDirect3DDevice9::~IDirect3DDevice9() {
    // Often already done when the owners reached zero; running it again does nothing, because
    // ReleasePresentation clears every handle it frees.
    ReleasePresentation();
    m_D3D->Release();
}

HRESULT IDirect3DDevice9::Create(IDirect3D9* d3d, UINT, D3DDEVTYPE type, HWND focusWindow, DWORD behavior,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) {
    // The device starts with one owner reference, so the Release on failure deletes it, and
    // *device is left as it was.
    auto* made = new IDirect3DDevice9(d3d, type, focusWindow, behavior);
    HRESULT hr = made->ApplyParameters(params);
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    *device = made;
    return D3D_OK;
}

// Returns owner and child references together, which is the count a caller sees.
uint32_t IDirect3DDevice9::AddRef() { return ++m_OwnerRefs + m_ChildRefs; }

uint32_t IDirect3DDevice9::Release() {
    // Once the owners are gone, extra Releases change nothing and report the children still
    // holding on.
    if (m_OwnerRefs == 0) return m_ChildRefs;
    --m_OwnerRefs;
    uint32_t left = m_OwnerRefs + m_ChildRefs;
    // Presentation goes with the last owner even while children remain. With 1 owner and 2
    // children, Release returns 2 and frees the renderer, but the object lives until both children
    // let go.
    if (m_OwnerRefs == 0) ReleasePresentation();
    if (left == 0) delete this;
    return left;
}

void IDirect3DDevice9::AddChildRef() { ++m_ChildRefs; }

void IDirect3DDevice9::ReleaseChildRef() {
    if (m_ChildRefs == 0) return;
    --m_ChildRefs;
    // The last child to leave deletes the object only after every owner has already gone.
    if (m_OwnerRefs == 0 && m_ChildRefs == 0) delete this;
}

// Lets go of the window's renderer while the window is still there; once
// SDL has destroyed the window, the renderer went with it. A display whose
// connection was lost is left as it is.
void IDirect3DDevice9::ReleasePresentation() {
    // An ID that still maps to the same pointer tells a live window from one SDL has destroyed.
    bool alive = m_Window && !IsDisplayLost() && SDL_WasInit(SDL_INIT_VIDEO) &&
                 SDL_GetWindowFromID(m_WindowID) == m_Window;
    if (alive) {
        if (m_Streaming) SDL_DestroyTexture(m_Streaming);
        if (m_Renderer && m_OwnRenderer) SDL_DestroyRenderer(m_Renderer);
    }
    // Handles are cleared whether or not they were freed, so none is kept after its window is
    // gone.
    m_Streaming = nullptr;
    m_Renderer = nullptr;
    m_OwnRenderer = false;
    m_Window = nullptr;
    m_WindowID = 0;
    m_StreamingWidth = m_StreamingHeight = 0;
}

HRESULT IDirect3DDevice9::ApplyParameters(D3DPRESENT_PARAMETERS* params) {
    if (!params) return D3DERR_INVALIDCALL;
    const D3DFORMAT f = params->BackBufferFormat;
    // These are the only accepted formats; UNKNOWN becomes X8R8G8B8 further down.
    if (f != D3DFMT_X8R8G8B8 && f != D3DFMT_X1R5G5B5 && f != D3DFMT_R5G6B5 && f != D3DFMT_A8R8G8B8 &&
        f != D3DFMT_UNKNOWN)
        return D3DERR_INVALIDCALL;
    HWND handle = params->hDeviceWindow ? params->hDeviceWindow : m_FocusWindow;
    SDL_Window* window = D3D9ResolveWindow(handle);
    // A different window drops the old window's renderer and streaming texture before the new one
    // is bound.
    if (window != m_Window) {
        ReleasePresentation();
        m_Window = window;
        m_WindowID = window ? SDL_GetWindowID(window) : 0;
    }
    UINT width = params->BackBufferWidth, height = params->BackBufferHeight;
    if (width > 16384 || height > 16384) return D3DERR_INVALIDCALL;
    // Placed first: a windowed back buffer of 0 takes the size the window
    // has back.
    if (window) PlaceWindow(params->Windowed);
    // For example, a zero-by-zero request on an 800x600 window gives an 800x600 back buffer.
    if (window && (width == 0 || height == 0)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (width == 0) width = UINT(std::max(w, 0));
        if (height == 0) height = UINT(std::max(h, 0));
    }
    // Without a window, a zero size cannot be filled in and is rejected.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return D3DERR_INVALIDCALL;
    // Made with the device, not at the first frame: making a renderer adds
    // to SDL's hints, which SDL's threads read unguarded.
    if (window) MakeRenderer();
    // The chosen size and defaults are written back into the caller's parameters.
    params->BackBufferWidth = width;
    params->BackBufferHeight = height;
    if (params->BackBufferFormat == D3DFMT_UNKNOWN) params->BackBufferFormat = D3DFMT_X8R8G8B8;
    if (params->BackBufferCount == 0) params->BackBufferCount = 1;
    m_Params = *params;
    // Every Create or Reset discards the old contents and starts from opaque black.
    m_BackBuffer.assign(size_t(width) * height, 0xFF000000u);
    m_Viewport = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
    // A successful apply is what takes a device out of Lost or NotReset.
    m_State = State::Usable;
    m_InScene = false;
    return D3D_OK;
}

// Full screen is the window over the whole display; windowed, it goes
// back to where it was.
void IDirect3DDevice9::PlaceWindow(bool windowed) {
    if (!windowed) m_Placement.Cover(m_Window);
    else m_Placement.Uncover(m_Window);
}

// Reuses a renderer the window already has, without owning it, or makes a software one that
// ReleasePresentation will destroy. Returns false when neither exists.
bool IDirect3DDevice9::MakeRenderer() {
    if (m_Renderer) return true;
    m_Renderer = SDL_GetRenderer(m_Window);
    m_OwnRenderer = false;
    if (!m_Renderer) {
        m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
        m_OwnRenderer = m_Renderer != nullptr;
    }
    return m_Renderer != nullptr;
}

// The one real loss: a full-screen device whose window was minimised.
void IDirect3DDevice9::WatchWindow() {
    // Windowed devices are never lost, and a destroyed window is not looked at.
    if (!m_Window || m_Params.Windowed) return;
    if (SDL_GetWindowFromID(m_WindowID) != m_Window) return;
    bool minimised = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0;
    // Minimising moves Usable to Lost; restoring moves Lost to NotReset, which lasts until a Reset
    // succeeds.
    if (minimised && m_State == State::Usable) m_State = State::Lost;
    if (!minimised && m_State == State::Lost) m_State = State::NotReset;
}

HRESULT IDirect3DDevice9::TestCooperativeLevel() {
    auto& hooks = D3D9Hooks();
    ++hooks.CooperativeCalls;
    // A scripted answer takes the place of the window check and sets the state to match it.
    if (!hooks.CooperativeScript.empty()) {
        HRESULT hr = hooks.CooperativeScript.front();
        hooks.CooperativeScript.pop_front();
        if (hr == D3DERR_DEVICELOST) m_State = State::Lost;
        if (hr == D3DERR_DEVICENOTRESET) m_State = State::NotReset;
        return hr;
    }
    WatchWindow();
    switch (m_State) {
        case State::Lost: return D3DERR_DEVICELOST;
        case State::NotReset: return D3DERR_DEVICENOTRESET;
        default: return D3D_OK;
    }
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params) {
    auto& hooks = D3D9Hooks();
    ++hooks.ResetCalls;
    if (!params) return D3DERR_INVALIDCALL;
    if (!hooks.ResetScript.empty()) {
        HRESULT hr = hooks.ResetScript.front();
        hooks.ResetScript.pop_front();
        if (hr == D3DERR_DEVICELOST) m_State = State::Lost;
        else if (FAILED(hr)) m_State = State::NotReset;
        if (FAILED(hr)) return hr;
    } else {
        WatchWindow();
        // Reset fails while the window is still minimised; from NotReset or Usable it goes on to
        // apply the parameters.
        if (m_State == State::Lost) return D3DERR_DEVICELOST;
    }
    return ApplyParameters(params);
}

RECT IDirect3DDevice9::GetClipRect() const {
    // The viewport as a half-open rectangle, so X=10 with Width=100 gives left 10 and right 110.
    RECT r{LONG(m_Viewport.X), LONG(m_Viewport.Y), LONG(m_Viewport.X + m_Viewport.Width),
           LONG(m_Viewport.Y + m_Viewport.Height)};
    r.right = std::min<LONG>(r.right, LONG(m_Params.BackBufferWidth));
    r.bottom = std::min<LONG>(r.bottom, LONG(m_Params.BackBufferHeight));
    return r;
}

// The Z and stencil values are ignored because no depth buffer is kept.
HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
    if (!(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) return D3DERR_INVALIDCALL;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_Params.EnableAutoDepthStencil) return D3DERR_INVALIDCALL;
    // While the device is not usable, or when only depth or stencil was asked for, Clear succeeds
    // without drawing.
    if (!CanDraw() || !(flags & D3DCLEAR_TARGET)) return D3D_OK;
    const RECT clip = GetClipRect();
    // Alpha is forced opaque, so every cleared pixel matches the X8R8G8B8 buffer.
    const uint32_t value = color | 0xFF000000u;
    auto fill = [&](RECT r) {
        // Each rectangle is cut to the clip, so (-5,-5,20,20) on a 640x480 viewport fills 20x20
        // pixels. pixman's stride is given in 32-bit words, which is the buffer width.
        r.left = std::max(r.left, clip.left);
        r.top = std::max(r.top, clip.top);
        r.right = std::min(r.right, clip.right);
        r.bottom = std::min(r.bottom, clip.bottom);
        if (r.left >= r.right || r.top >= r.bottom) return;
        pixman_fill(m_BackBuffer.data(), int(m_Params.BackBufferWidth), 32, r.left, r.top, r.right - r.left,
                    r.bottom - r.top, value);
    };
    // With no rectangles, the whole viewport is filled.
    if (count == 0 || !rects) fill(clip);
    else
        for (DWORD i = 0; i < count; ++i) fill(RECT{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene() {
    // Scenes only set a flag, and nesting one scene inside another is rejected.
    if (m_InScene) return D3DERR_INVALIDCALL;
    m_InScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
    if (!m_InScene) return D3DERR_INVALIDCALL;
    m_InScene = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT* sourceRect, const RECT*, HWND, const void*) {
    ++D3D9Hooks().PresentCalls;
    WatchWindow();
    // NotReset also reports DEVICELOST here, so a frame is shown only after a successful Reset.
    if (m_State != State::Usable) return D3DERR_DEVICELOST;
    // The front buffer is copied before the window checks, so it holds the frame even when nothing
    // is shown.
    m_FrontBuffer = m_BackBuffer;
    if (!m_Window || IsDisplayLost() || SDL_GetWindowFromID(m_WindowID) != m_Window) return D3D_OK;
    const int w = int(m_Params.BackBufferWidth), h = int(m_Params.BackBufferHeight);
    m_Placement.Settle(m_Window);
    if (!MakeRenderer()) return D3D_OK;
    SDL_Rect shown{0, 0, w, h};
    if (sourceRect) {
        // For example, a source of (-10,0,5000,300) on a 640x480 buffer shows (0,0,640,300). An
        // empty result shows the whole buffer.
        const int left = std::clamp<int>(sourceRect->left, 0, w), top = std::clamp<int>(sourceRect->top, 0, h);
        const int right = std::clamp<int>(sourceRect->right, left, w);
        const int bottom = std::clamp<int>(sourceRect->bottom, top, h);
        if (right > left && bottom > top) shown = SDL_Rect{left, top, right - left, bottom - top};
    }
    // The streaming texture is remade whenever the back buffer size has changed.
    if (!m_Streaming || m_StreamingWidth != w || m_StreamingHeight != h) {
        if (m_Streaming) SDL_DestroyTexture(m_Streaming);
        m_Streaming = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        m_StreamingWidth = w;
        m_StreamingHeight = h;
        if (!m_Streaming) return D3D_OK;
        SDL_SetTextureBlendMode(m_Streaming, SDL_BLENDMODE_NONE);
    }
    // The pitch is the full row in bytes, matching the buffer's packed layout.
    SDL_UpdateTexture(m_Streaming, nullptr, m_BackBuffer.data(), w * 4);
    // The logical size scales and letterboxes the picture, and maps the
    // pointer's events back into its pixels.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(m_Renderer, &logicalW, &logicalH);
    // Only the shown part is given as the logical size, so it fills the window with its aspect
    // kept.
    if (logicalW != shown.w || logicalH != shown.h) SDL_RenderSetLogicalSize(m_Renderer, shown.w, shown.h);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
    SDL_RenderCopy(m_Renderer, m_Streaming, &shown, nullptr);
    // The wait comes before the present, so each frame appears on the paced beat.
    WaitForRetrace();
    SDL_RenderPresent(m_Renderer);
    return D3D_OK;
}

// A window presents once per refresh of its display unless the immediate
// interval was asked for; the software renderer has no retrace of its own,
// so the wait is kept by the clock. Drivers without a display do not wait.
void IDirect3DDevice9::WaitForRetrace() {
    if (!m_Params.Windowed || m_Params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0) return;
    SDL_DisplayMode mode{};
    int refresh = 60;
    // Refresh falls back to 60 Hz when the display reports none.
    if (SDL_GetWindowDisplayMode(m_Window, &mode) == 0 && mode.refresh_rate > 0) refresh = mode.refresh_rate;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    // For example, a frequency of 10,000,000 at 60 Hz gives a period of 166,666 ticks.
    const Uint64 period = frequency / Uint64(refresh);
    Uint64 now = SDL_GetPerformanceCounter();
    // A late frame starts the beat again instead of rushing to catch up.
    if (m_NextRetrace == 0 || now > m_NextRetrace + period) m_NextRetrace = now;
    while (now < m_NextRetrace) {
        // Sleeps until about a millisecond before the deadline, then spins on the counter for the
        // rest.
        const Uint64 ms = (m_NextRetrace - now) * 1000 / frequency;
        if (ms > 1) SDL_Delay(Uint32(ms - 1));
        now = SDL_GetPerformanceCounter();
    }
    // The next deadline steps from the last one rather than from now, so the frames stay evenly
    // spaced.
    m_NextRetrace += period;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    switch (state) {
        case D3DRS_ZENABLE: m_ZEnable = value; break;
        case D3DRS_MULTISAMPLEANTIALIAS: m_MultiSampleAntialias = value; break;
        case D3DRS_BLENDOP: m_BlendOp = value; break;
        case D3DRS_SRCBLEND: m_SrcBlend = value; break;
        case D3DRS_DESTBLEND: m_DestBlend = value; break;
        case D3DRS_ALPHABLENDENABLE: m_AlphaBlendEnable = value; break;
        default: return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value) return D3DERR_INVALIDCALL;
    switch (state) {
        case D3DRS_ZENABLE: *value = m_ZEnable; break;
        case D3DRS_MULTISAMPLEANTIALIAS: *value = m_MultiSampleAntialias; break;
        case D3DRS_BLENDOP: *value = m_BlendOp; break;
        case D3DRS_SRCBLEND: *value = m_SrcBlend; break;
        case D3DRS_DESTBLEND: *value = m_DestBlend; break;
        case D3DRS_ALPHABLENDENABLE: *value = m_AlphaBlendEnable; break;
        default: return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport || D3D9Hooks().FailViewport) return D3DERR_INVALIDCALL;
    // The sums are done in 64 bits, so a huge X plus Width cannot wrap around and pass the check.
    if (uint64_t(viewport->X) + viewport->Width > m_Params.BackBufferWidth ||
        uint64_t(viewport->Y) + viewport->Height > m_Params.BackBufferHeight)
        return D3DERR_INVALIDCALL;
    m_Viewport = *viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = m_Viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE,
                                        IDirect3DSurface9** surface) {
    // Only swap chain 0 and buffer 0 exist. Each call makes a new surface, which the caller must
    // Release.
    if (swapChain != 0 || backBuffer != 0 || !surface) return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface9(this);
    return D3D_OK;
}

// Accepted and has no effect.
HRESULT IDirect3DDevice9::SetDialogBoxMode(BOOL) { return D3D_OK; }

HRESULT IDirect3DDevice9::GetDirect3D(IDirect3D9** d3d) {
    if (!d3d) return D3DERR_INVALIDCALL;
    // The caller receives its own reference and must Release it.
    m_D3D->AddRef();
    *d3d = m_D3D;
    return D3D_OK;
}

// A surface is a child reference, so it keeps the device object alive but not its window.
IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* device) : m_Device(device) { m_Device->AddChildRef(); }
IDirect3DSurface9::~IDirect3DSurface9() { m_Device->ReleaseChildRef(); }

// Lock flags are ignored. The pointer goes into the live back buffer, so writes change the next
// frame.
HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    if (!locked) return D3DERR_INVALIDCALL;
    const int w = m_Device->GetBackBufferWidth(), h = m_Device->GetBackBufferHeight();
    size_t offset = 0;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > w || rect->bottom > h || rect->left >= rect->right ||
            rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        // For example, top 2 and left 3 on a 640-wide buffer start 1283 pixels in; the pitch stays
        // the full row.
        offset = size_t(rect->top) * size_t(w) + size_t(rect->left);
    }
    locked->Pitch = w * 4;
    locked->pBits = m_Device->GetBackBufferPixels() + offset;
    return D3D_OK;
}

// Nothing was copied, so there is nothing to write back.
HRESULT IDirect3DSurface9::UnlockRect() { return D3D_OK; }

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{m_Device->GetPresentParameters().BackBufferFormat,
                            D3DRTYPE_SURFACE,
                            0,
                            D3DPOOL_DEFAULT,
                            UINT(m_Device->GetBackBufferWidth()),
                            UINT(m_Device->GetBackBufferHeight())};
    return D3D_OK;
}
