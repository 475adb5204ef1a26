/*
 * Owns the window and the Direct3D 9 device. Init registers a window class under the title and
 * creates the window. InitD3D then chooses back-buffer, depth, render-texture, multisample and
 * display-mode settings for both windowed and full-screen use, creates the device, and builds a
 * white texture and a sprite. DrawSprite begins a scene and a sprite batch lazily, and Present
 * ends both and shows the frame. AppIdle recovers a lost device and trims the text cache, while
 * MsgProc tracks activation and releases the device on WM_DESTROY.
 */
#include "graphics/DX9TGraphic.h"

#include <cstdlib>
#include "DX9TTrace.h"
#include "win32/WinTime.h"
#include "win32/gui/WinWindow.h"

namespace nsDX9T::nsGraphics {

namespace {
// With no sizing border or maximise box, the user cannot resize the window away from the windowed
// back-buffer size. The same style both sizes the frame and restores it after full screen.
constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Tried in this order, with the first accepted one taken, for both back buffers and for
// render-target textures.
constexpr D3DFORMAT kBackBufferFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};
}  // namespace

DX9TGraphic::DX9TGraphic()
    : m_hWnd(nullptr),
      m_hInstance(nullptr),
      m_Active(false),
      m_SceneBegun(false),
      m_SpriteBegun(false),
      m_DeviceLost(false),
      m_Width(0),
      m_Height(0),
      m_FullScreen(false),
      m_WantDepthStencil(false),
      m_WantMultiSample(false),
      m_WindowRect{0, 0, 0, 0},
      m_D3D(nullptr),
      m_Device(nullptr),
      m_PresentParams{},
      m_WindowedParams{},
      m_FullScreenParams{},
      m_RenderTextureFormatWindowed(D3DFMT_UNKNOWN),
      m_RenderTextureFormatFullScreen(D3DFMT_UNKNOWN),
      m_Sprite(nullptr),
      m_WhiteTexture(nullptr),
      m_TextCache(0) {}

DX9TGraphic::~DX9TGraphic() {
    // A window that was never destroyed still holds its device.
    ReleaseD3D();
    m_TextCache.Clear();
    if (m_hInstance) UnregisterClassA(m_Title.c_str(), m_hInstance);
}

bool DX9TGraphic::Init(HINSTANCE Instance, const char* Title, WNDPROC WndProc, int Width, int Height,
                       unsigned CacheLimitBytes, bool FullScreen, bool WantDepthStencil, bool WantMultiSample,
                       HICON Icon, HCURSOR Cursor, HICON SmallIcon) {
    // m_Hinstance marks an Init that has started. It is set before anything can fail, so after a
    // failed Init a second call is refused as well.
    if (m_hInstance) {
        DX9TTrace("Failed : DX9TGraphic::Init Already Initialized\n");
        return false;
    }
    m_hInstance = Instance;
    // A null title becomes empty. The title also names the window class, which the destructor
    // unregisters by the same string.
    m_Title = Title ? Title : "";
    m_FullScreen = FullScreen;
    m_WantDepthStencil = WantDepthStencil;
    m_WantMultiSample = WantMultiSample;
    m_Width = Width;
    m_Height = Height;
    m_TextCache.SetLimit(CacheLimitBytes);
    // Starts as the wanted client area; InitApp grows it to the outer frame and centres it.
    m_WindowRect = RECT{0, 0, Width, Height};
    if (!InitApp(m_Title.c_str(), WndProc, Icon, Cursor, SmallIcon)) {
        DX9TTrace("Failed : DX9TGraphic::Init InitApp\n");
        return false;
    }
    if (!InitD3D()) {
        DX9TTrace("Failed : DX9TGraphic::Init InitD3D\n");
        return false;
    }
    return true;
}

bool DX9TGraphic::InitApp(const char* Title, WNDPROC WndProc, HICON Icon, HCURSOR Cursor, HICON SmallIcon) {
    WNDCLASSEXA Class{};
    Class.cbSize = sizeof Class;
    Class.style = CS_CLASSDC;
    Class.lpfnWndProc = WndProc;
    Class.hInstance = m_hInstance;
    Class.hIcon = Icon;
    Class.hCursor = Cursor;
    Class.lpszClassName = Title;
    Class.hIconSm = SmallIcon;
    if (!RegisterClassExA(&Class)) {
        DX9TTrace("Failed : DX9TGraphic::InitApp() RegisterClassEx\n");
        return false;
    }

    // Centred on the desktop in both modes, so that a later switch to a
    // window has its place.
    RECT Desktop{};
    GetWindowRect(GetDesktopWindow(), &Desktop);
    // Example: on a 1920 by 1080 desktop, with a frame that makes an 800 by 600 client area 806 by
    // 629, Left is (1920 - 806) / 2 = 557 and Top is (1080 - 629) / 2 = 225.
    AdjustWindowRect(&m_WindowRect, kWindowedStyle, FALSE);
    const LONG W = m_WindowRect.right - m_WindowRect.left;
    const LONG H = m_WindowRect.bottom - m_WindowRect.top;
    const LONG Left = (Desktop.right - W) / 2;
    const LONG Top = (Desktop.bottom - H) / 2;
    m_WindowRect = RECT{Left, Top, Left + W, Top + H};

    // Full screen starts as a frameless popup at 0,0, exactly m_Width by m_Height.
    if (m_FullScreen)
        m_hWnd =
            CreateWindowExA(0, Title, Title, WS_POPUP, 0, 0, m_Width, m_Height, nullptr, nullptr, m_hInstance, nullptr);
    else
        m_hWnd = CreateWindowExA(0, Title, Title, kWindowedStyle, m_WindowRect.left, m_WindowRect.top, W, H, nullptr,
                                 nullptr, m_hInstance, nullptr);
    if (!m_hWnd) {
        DX9TTrace("Failed : DX9TGraphic::InitApp() CreateWindow\n");
        return false;
    }
    ShowWindow(m_hWnd, SW_SHOW);
    UpdateWindow(m_hWnd);
    return true;
}

bool DX9TGraphic::InitD3D() {
    m_D3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!m_D3D) {
        DX9TTrace("Failed : DX9TGraphic::InitD3D() Direct3DCreate9\n");
        return false;
    }
    UINT Adapter = D3DADAPTER_DEFAULT;
    D3DDEVTYPE Type = D3DDEVTYPE_HAL;
    if (!SelectD3DDevice(&Adapter, &Type)) {
        DX9TTrace("Failed : DX9TGraphic::InitD3D() SelectD3DDevice\n");
        return false;
    }
    // SelectD3DDevice fills both parameter sets. The device starts with the set for the current
    // mode, and SetFullScreen later copies in the other one for a Reset.
    m_PresentParams = m_FullScreen ? m_FullScreenParams : m_WindowedParams;

    // Mixed, hardware and software vertex processing are tried in that order, and the first device
    // that is created is kept.
    const DWORD Behaviors[] = {D3DCREATE_MIXED_VERTEXPROCESSING, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING};
    bool Created = false;
    for (DWORD Behavior : Behaviors) {
        if (SUCCEEDED(m_D3D->CreateDevice(Adapter, Type, m_hWnd, Behavior, &m_PresentParams, &m_Device))) {
            Created = true;
            break;
        }
    }
    if (!Created) {
        m_Device = nullptr;
        DX9TTrace("Failed : DX9TGraphic::InitD3D() CreateDevice\n");
        return false;
    }

    // The viewport covers the whole back buffer of the chosen mode, with depth from 0 to 1.
    D3DVIEWPORT9 Viewport{0, 0, m_PresentParams.BackBufferWidth, m_PresentParams.BackBufferHeight, 0.0f, 1.0f};
    if (FAILED(m_Device->SetViewport(&Viewport))) {
        DX9TTrace("Failed : DX9TGraphic::InitD3D() SetViewport\n");
        return false;
    }

    // A 2 by 2 opaque white texture. FillRect stretches one texel of it, so the sprite colour
    // alone decides the fill.
    if (FAILED(D3DXCreateTexture(m_Device, 2, 2, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_WhiteTexture))) {
        m_WhiteTexture = nullptr;
        DX9TTrace("Failed : DX9TGraphic::InitD3D() D3DXCreateTexture\n");
        return false;
    }
    D3DLOCKED_RECT Locked{};
    // D3DLOCK_DISCARD is tried first, and a plain lock only if it is refused; Init stops only when
    // both fail.
    if (FAILED(m_WhiteTexture->LockRect(0, &Locked, nullptr, D3DLOCK_DISCARD)) &&
        FAILED(m_WhiteTexture->LockRect(0, &Locked, nullptr, 0))) {
        DX9TTrace("Failed : DX9TGraphic::InitD3D() LockRect\n");
        return false;
    }
    auto* Row0 = static_cast<DWORD*>(Locked.pBits);
    // Pitch is in bytes and may be wider than two pixels, so row 1 is found by byte offset.
    auto* Row1 = reinterpret_cast<DWORD*>(static_cast<BYTE*>(Locked.pBits) + Locked.Pitch);
    Row0[0] = Row0[1] = Row1[0] = Row1[1] = 0xFFFFFFFFu;
    m_WhiteTexture->UnlockRect(0);

    if (FAILED(D3DXCreateSprite(m_Device, &m_Sprite))) {
        m_Sprite = nullptr;
        DX9TTrace("Failed : DX9TGraphic::InitD3D() D3DXCreateSprite\n");
        return false;
    }
    // Lets GDI dialogs show over the device. Its result is not checked, so Init succeeds whether
    // or not the mode is taken.
    m_Device->SetDialogBoxMode(TRUE);
    return true;
}

// HAL is tried first, and REF only when the HAL caps cannot be read. The steps run in this order
// because each one uses what the one before chose: depth formats are checked against the
// back-buffer formats, the render-texture and multisample checks use the depth format, and display
// modes are listed in the full-screen back-buffer format.
bool DX9TGraphic::SelectD3DDevice(UINT* Adapter, D3DDEVTYPE* Type) {
    *Adapter = D3DADAPTER_DEFAULT;
    *Type = D3DDEVTYPE_HAL;
    D3DCAPS9 Caps{};
    if (FAILED(m_D3D->GetDeviceCaps(*Adapter, *Type, &Caps))) {
        DX9TTrace("Failed : DX9TGraphic::SelectD3DDevice() GetDeviceCaps HAL\n");
        *Type = D3DDEVTYPE_REF;
        if (FAILED(m_D3D->GetDeviceCaps(*Adapter, *Type, &Caps))) {
            DX9TTrace("Failed : DX9TGraphic::SelectD3DDevice() GetDeviceCaps REF\n");
            return false;
        }
    }
    D3DDISPLAYMODE Desktop{};
    if (FAILED(m_D3D->GetAdapterDisplayMode(*Adapter, &Desktop))) {
        DX9TTrace("Failed : DX9TGraphic::SelectD3DDevice() GetAdapterDisplayMode\n");
        return false;
    }
    if (!SelectAdapterFormat(*Adapter, *Type, Desktop)) {
        DX9TTrace("Failed : DX9TGraphic::SelectD3DDevice() SelectAdapterFormat\n");
        return false;
    }
    if (m_WantDepthStencil && !SelectDepthStencilFormat(*Adapter, *Type, Desktop)) {
        DX9TTrace("Failed : DX9TGraphic::SelectD3DDevice() SelectDepthStencilFormat\n");
        return false;
    }
    if (!SelectRenderTextureFormat(*Adapter, *Type, Desktop)) {
        DX9TTrace("Failed : DX9TGraphic::SelectD3DDevice() SelectRenderTextureFormat\n");
        return false;
    }
    // Multisampling is tried only when asked for and never fails Init; with no match, both sets
    // keep D3DMULTISAMPLE_NONE.
    if (m_WantMultiSample) SelectMultiSampleType(*Adapter, *Type);
    if (!SelectDisplayMode(*Adapter)) {
        DX9TTrace("Failed : DX9TGraphic::SelectD3DDevice() SelectDisplayMode\n");
        return false;
    }
    return true;
}

bool DX9TGraphic::SelectAdapterFormat(UINT Adapter, D3DDEVTYPE Type, const D3DDISPLAYMODE& Desktop) {
    for (D3DPRESENT_PARAMETERS* Set : {&m_WindowedParams, &m_FullScreenParams}) {
        *Set = D3DPRESENT_PARAMETERS{};
        Set->BackBufferCount = 1;
        Set->MultiSampleType = D3DMULTISAMPLE_NONE;
        Set->MultiSampleQuality = 0;
        Set->SwapEffect = D3DSWAPEFFECT_DISCARD;
        Set->hDeviceWindow = m_hWnd;
        Set->Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        Set->FullScreen_RefreshRateInHz = 0;
    }
    // The window's own size rather than "the client area": a switch back
    // from a larger full-screen mode resets before the window has shrunk.
    m_WindowedParams.BackBufferWidth = UINT(m_Width);
    m_WindowedParams.BackBufferHeight = UINT(m_Height);
    m_WindowedParams.Windowed = TRUE;
    // The window waits for vertical sync, while full screen presents at once without waiting.
    m_WindowedParams.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    m_FullScreenParams.Windowed = FALSE;
    m_FullScreenParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

    bool Found = false;
    for (D3DFORMAT Format : kBackBufferFormats) {
        // In a window, the back buffer must convert to the desktop's format. In full screen, the
        // adapter and the back buffer share one format, and display modes are later listed in it.
        if (SUCCEEDED(m_D3D->CheckDeviceType(Adapter, Type, Desktop.Format, Format, TRUE))) {
            m_WindowedParams.BackBufferFormat = Format;
            Found = true;
            break;
        }
    }
    if (!Found) {
        DX9TTrace("Failed : DX9TGraphic::SelectAdapterFormat() CheckDeviceType Window\n");
        return false;
    }
    Found = false;
    for (D3DFORMAT Format : kBackBufferFormats) {
        if (SUCCEEDED(m_D3D->CheckDeviceType(Adapter, Type, Format, Format, FALSE))) {
            m_FullScreenParams.BackBufferFormat = Format;
            Found = true;
            break;
        }
    }
    if (!Found) {
        DX9TTrace("Failed : DX9TGraphic::SelectAdapterFormat() CheckDeviceType FullScreen\n");
        return false;
    }
    return true;
}

bool DX9TGraphic::SelectDepthStencilFormat(UINT Adapter, D3DDEVTYPE Type, const D3DDISPLAYMODE& Desktop) {
    // Only D24S8 is tried. If it fails for either mode, Init fails rather than running without
    // depth.
    const D3DFORMAT Depth = D3DFMT_D24S8;
    if (SUCCEEDED(m_D3D->CheckDeviceFormat(Adapter, Type, Desktop.Format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                           Depth)) &&
        SUCCEEDED(m_D3D->CheckDepthStencilMatch(Adapter, Type, Desktop.Format, m_WindowedParams.BackBufferFormat,
                                                Depth))) {
        m_WindowedParams.EnableAutoDepthStencil = TRUE;
        m_WindowedParams.AutoDepthStencilFormat = Depth;
    } else {
        DX9TTrace("Failed : DX9TGraphic::SelectDepthStencilFormat() Window\n");
        return false;
    }
    const D3DFORMAT Full = m_FullScreenParams.BackBufferFormat;
    if (SUCCEEDED(m_D3D->CheckDeviceFormat(Adapter, Type, Full, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, Depth)) &&
        SUCCEEDED(m_D3D->CheckDepthStencilMatch(Adapter, Type, Full, Full, Depth))) {
        m_FullScreenParams.EnableAutoDepthStencil = TRUE;
        m_FullScreenParams.AutoDepthStencilFormat = Depth;
    } else {
        DX9TTrace("Failed : DX9TGraphic::SelectDepthStencilFormat() FullScreen\n");
        return false;
    }
    return true;
}

bool DX9TGraphic::SelectRenderTextureFormat(UINT Adapter, D3DDEVTYPE Type, const D3DDISPLAYMODE& Desktop) {
    // A candidate must work as a render-target texture on that adapter format and, when the set
    // has a depth buffer, must match it.
    auto Accepts = [&](D3DFORMAT AdapterFormat, const D3DPRESENT_PARAMETERS& Set, D3DFORMAT Candidate) {
        if (FAILED(m_D3D->CheckDeviceFormat(Adapter, Type, AdapterFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                            Candidate)))
            return false;
        return !Set.EnableAutoDepthStencil ||
               SUCCEEDED(m_D3D->CheckDepthStencilMatch(Adapter, Type, AdapterFormat, Candidate,
                                                       Set.AutoDepthStencilFormat));
    };
    m_RenderTextureFormatWindowed = D3DFMT_UNKNOWN;
    for (D3DFORMAT Candidate : kBackBufferFormats) {
        if (Accepts(Desktop.Format, m_WindowedParams, Candidate)) {
            m_RenderTextureFormatWindowed = Candidate;
            break;
        }
    }
    if (m_RenderTextureFormatWindowed == D3DFMT_UNKNOWN) {
        DX9TTrace("Failed : DX9TGraphic::SelectRenderTextureFormat() Window\n");
        return false;
    }
    m_RenderTextureFormatFullScreen = D3DFMT_UNKNOWN;
    for (D3DFORMAT Candidate : kBackBufferFormats) {
        if (Accepts(m_FullScreenParams.BackBufferFormat, m_FullScreenParams, Candidate)) {
            m_RenderTextureFormatFullScreen = Candidate;
            break;
        }
    }
    if (m_RenderTextureFormatFullScreen == D3DFMT_UNKNOWN) {
        DX9TTrace("Failed : DX9TGraphic::SelectRenderTextureFormat() FullScreen\n");
        return false;
    }
    return true;
}

bool DX9TGraphic::SelectMultiSampleType(UINT Adapter, D3DDEVTYPE Type) {
    // Most samples come first, and NONMASKABLE is the last resort.
    const D3DMULTISAMPLE_TYPE Candidates[] = {D3DMULTISAMPLE_4_SAMPLES, D3DMULTISAMPLE_3_SAMPLES,
                                              D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_NONMASKABLE};
    auto Pick = [&](D3DPRESENT_PARAMETERS& Set, BOOL Windowed) {
        for (D3DMULTISAMPLE_TYPE Candidate : Candidates) {
            if (FAILED(m_D3D->CheckDeviceMultiSampleType(Adapter, Type, Set.BackBufferFormat, Windowed, Candidate,
                                                         nullptr)))
                continue;
            // The depth-stencil format must accept the same sample type as the back buffer, or the
            // candidate is skipped.
            if (Set.EnableAutoDepthStencil &&
                FAILED(m_D3D->CheckDeviceMultiSampleType(Adapter, Type, Set.AutoDepthStencilFormat, Windowed, Candidate,
                                                         nullptr)))
                continue;
            Set.MultiSampleType = Candidate;
            Set.MultiSampleQuality = 0;
            return;
        }
    };
    Pick(m_WindowedParams, TRUE);
    Pick(m_FullScreenParams, FALSE);
    return true;
}

bool DX9TGraphic::SelectDisplayMode(UINT Adapter) {
    const D3DFORMAT Format = m_FullScreenParams.BackBufferFormat;
    const UINT Count = m_D3D->GetAdapterModeCount(Adapter, Format);
    bool Found = false;
    long long Best = 0;
    D3DDISPLAYMODE Chosen{};
    for (UINT i = 0; i < Count; ++i) {
        D3DDISPLAYMODE Mode{};
        if (FAILED(m_D3D->EnumAdapterModes(Adapter, Format, i, &Mode))) continue;
        // Distance is the width difference plus the height difference. Only a strictly smaller
        // distance replaces the choice, so ties keep the first mode listed. Example: for 800 by
        // 600, 1024 by 768 scores 392 and 1280 by 720 scores 600, so 1024 by 768 wins.
        const long long Distance =
            std::llabs(m_Width - (long long)Mode.Width) + std::llabs(m_Height - (long long)Mode.Height);
        if (!Found || Distance < Best) {
            Found = true;
            Best = Distance;
            Chosen = Mode;
        }
    }
    if (!Found) {
        DX9TTrace("Failed : DX9TGraphic::SelectDisplayMode()\n");
        return false;
    }
    // Only the size is taken; the refresh rate stays 0, which is the adapter default.
    m_FullScreenParams.BackBufferWidth = Chosen.Width;
    m_FullScreenParams.BackBufferHeight = Chosen.Height;
    return true;
}

// A Reset returns device states to their defaults and requires the sprite's resources to be
// remade, so both are set up again after each successful Reset.
bool DX9TGraphic::InitD3DObject() {
    if (m_Sprite) m_Sprite->OnResetDevice();
    m_Device->SetRenderState(D3DRS_ZENABLE, m_PresentParams.EnableAutoDepthStencil ? TRUE : FALSE);
    m_Device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS,
                             m_PresentParams.MultiSampleType != D3DMULTISAMPLE_NONE ? TRUE : FALSE);
    return true;
}

// The sprite must give up its device resources before any Reset, and every Reset path calls this
// first.
void DX9TGraphic::OnLostDevice() {
    if (m_Sprite) m_Sprite->OnLostDevice();
}

void DX9TGraphic::MsgProc(HWND, UINT Msg, WPARAM wParam, LPARAM) {
    switch (Msg) {
        case WM_ACTIVATE: m_Active = LOWORD(wParam) != WA_INACTIVE; break;
        case WM_DESTROY:
            // Device objects are released while the window is being destroyed. Later draw, clear
            // and present calls find a null device and return.
            OnLostDevice();
            ReleaseD3D();
            break;
        default: break;
    }
}

bool DX9TGraphic::AppIdle() {
    // Returns false only for a missing device or an error it cannot recover from. Being inactive
    // or having a lost device returns true.
    if (!m_D3D) {
        DX9TTrace("Failed : DX9TGraphic::AppIdle No D3D\n");
        return false;
    }
    if (!m_Device) {
        DX9TTrace("Failed : DX9TGraphic::AppIdle No D3DDevice\n");
        return false;
    }
    if (!m_Active) return true;
    // A device lost on an earlier pass is waited on while it is still lost, reset once it can be,
    // or just marked usable if it came back without a Reset.
    if (m_DeviceLost) {
        const HRESULT Level = m_Device->TestCooperativeLevel();
        if (Level == D3DERR_DEVICELOST) return true;
        if (Level == D3DERR_DEVICENOTRESET) {
            OnLostDevice();
            const HRESULT Reset = m_Device->Reset(&m_PresentParams);
            if (Reset == D3DERR_DEVICELOST) return true;
            if (FAILED(Reset)) {
                DX9TTrace("Failed : DX9TGraphic::AppIdle Reset\n");
                return false;
            }
            InitD3DObject();
            m_DeviceLost = false;
        } else if (SUCCEEDED(Level)) {
            m_DeviceLost = false;
        } else {
            DX9TTrace("Failed : DX9TGraphic::AppIdle Unknown Error\n");
            return false;
        }
    }
    // Checked again on every pass, so a loss that has just happened sets the flag and recovery
    // starts on the next pass.
    const HRESULT Level = m_Device->TestCooperativeLevel();
    if (Level == D3DERR_DEVICELOST || Level == D3DERR_DEVICENOTRESET) {
        m_DeviceLost = true;
        return true;
    }
    if (FAILED(Level)) {
        DX9TTrace("Failed : DX9TGraphic::AppIdle TestCooperativeLevel Failed\n");
        return false;
    }
    // The text cache is trimmed only while the window is active and the device works, against the
    // millisecond clock of timeGetTime.
    m_TextCache.Evict(timeGetTime());
    return true;
}

bool DX9TGraphic::SetFullScreen(bool On) {
    if (On == m_FullScreen) return true;
    // The flag changes before the device checks, so after any failure below it already names the
    // new mode.
    m_FullScreen = On;
    // Without a device (the window is gone) there is nothing to reset.
    if (!m_Device || !m_Sprite) {
        DX9TTrace("Failed : DX9TGraphic::SetFullScreen() Reset\n");
        return false;
    }
    OnLostDevice();
    if (On) {
        m_PresentParams = m_FullScreenParams;
        // The windowed frame is saved while it still has its window style, so leaving full screen
        // can put it back.
        GetWindowRect(m_hWnd, &m_WindowRect);
    } else {
        m_PresentParams = m_WindowedParams;
    }
    const HRESULT Reset = m_Device->Reset(&m_PresentParams);
    if (FAILED(Reset)) {
        // If the device is lost during the switch, m_PresentParams stays at the new mode for
        // AppIdle's Reset to use. Any other failure destroys the window.
        if (Reset == D3DERR_DEVICELOST) m_DeviceLost = true;
        else DestroyWindow(m_hWnd);
        DX9TTrace("Failed : DX9TGraphic::SetFullScreen() Reset\n");
        return false;
    }
    InitD3DObject();
    if (On) {
        SetWindowLongA(m_hWnd, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE));
    } else {
        SetWindowLongA(m_hWnd, GWL_STYLE, LONG(WS_VISIBLE | kWindowedStyle));
        // HWND_NOTOPMOST clears any topmost state, and the saved frame returns the window to its
        // former place and size.
        SetWindowPos(m_hWnd, HWND_NOTOPMOST, m_WindowRect.left, m_WindowRect.top,
                     m_WindowRect.right - m_WindowRect.left, m_WindowRect.bottom - m_WindowRect.top, SWP_SHOWWINDOW);
    }
    return true;
}

void DX9TGraphic::Clear(D3DCOLOR Color) {
    if (!m_Device) return;
    DWORD Flags = D3DCLEAR_TARGET;
    // Depth and stencil are cleared, to 1.0 and 0, only when they were asked for at Init.
    if (m_WantDepthStencil) Flags |= D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    m_Device->Clear(0, nullptr, Flags, Color, 1.0f, 0);
}

void DX9TGraphic::DrawSprite(IDirect3DTexture9* Texture, int X, int Y, D3DCOLOR Color, const RECT* Src,
                             D3DBLENDOP BlendOp, D3DBLEND SrcBlend, D3DBLEND DestBlend, float ScaleX, float ScaleY,
                             float Degree) {
    // Nothing is drawn without a texture, a device or a sprite, so a picture that did not load, or
    // a destroyed window, is skipped.
    if (!Texture || !m_Device || !m_Sprite) return;
    // The first draw of a frame begins the scene and the sprite batch, and Present ends them.
    if (!m_SceneBegun) {
        m_Device->BeginScene();
        m_SceneBegun = true;
    }
    if (!m_SpriteBegun) {
        m_Sprite->Begin(D3DXSPRITE_ALPHABLEND);
        m_SpriteBegun = true;
    }
    float Cx = 0.0f, Cy = 0.0f;
    if (Src) {
        // The sprite turns about the middle of the scaled source area, or about the top left when
        // there is no Src. Example: a 100 by 50 source at ScaleX 2 and ScaleY 1 turns about (100,
        // 25).
        Cx = float(Src->right - Src->left) * ScaleX * 0.5f;
        Cy = float(Src->bottom - Src->top) * ScaleY * 0.5f;
    }
    D3DXMATRIX Scale, ToCentre, Turn, Back, Place;
    D3DXMatrixScaling(&Scale, ScaleX, ScaleY, 1.0f);
    D3DXMatrixTranslation(&ToCentre, -Cx, -Cy, 0.0f);
    D3DXMatrixRotationZ(&Turn, Degree * 0.017453292f);
    D3DXMatrixTranslation(&Back, Cx, Cy, 0.0f);
    D3DXMatrixTranslation(&Place, float(X), float(Y), 0.0f);
    // D3DX multiplies row vectors, so the steps apply left to right: scale, move the centre to the
    // origin, turn by Degree converted to radians, move back, then place at X, Y.
    const D3DXMATRIX Transform = Scale * ToCentre * Turn * Back * Place;
    m_Sprite->SetTransform(&Transform);
    // These states come after Begin, which set its own alpha blending, so they replace it for this
    // sprite.
    m_Device->SetRenderState(D3DRS_BLENDOP, BlendOp);
    m_Device->SetRenderState(D3DRS_SRCBLEND, SrcBlend);
    m_Device->SetRenderState(D3DRS_DESTBLEND, DestBlend);
    m_Sprite->Draw(Texture, Src, nullptr, nullptr, Color);
    // Flush draws this sprite now, with these blend states. Otherwise the batched sprite would be
    // drawn later, with whatever states were set last.
    m_Sprite->Flush();
}

void DX9TGraphic::FillRect(RECT Rect, D3DCOLOR Color, float Degree, D3DBLENDOP BlendOp, D3DBLEND SrcBlend,
                           D3DBLEND DestBlend) {
    // One texel of the white texture is scaled to the rectangle's width and height and tinted with
    // Color, so it turns about the rectangle's centre.
    const RECT Texel{0, 0, 1, 1};
    DrawSprite(m_WhiteTexture, Rect.left, Rect.top, Color, &Texel, BlendOp, SrcBlend, DestBlend,
               float(Rect.right - Rect.left), float(Rect.bottom - Rect.top), Degree);
}

void DX9TGraphic::Present() {
    // The flags are cleared here, so the first draw of the next frame begins both again.
    if (m_SpriteBegun && m_Sprite) m_Sprite->End();
    if (m_SceneBegun && m_Device) m_Device->EndScene();
    m_SpriteBegun = false;
    m_SceneBegun = false;
    // The picture is the requested size at the top left; a full-screen back
    // buffer of a bigger mode would otherwise show it small in a corner.
    const RECT Picture{0, 0, m_Width, m_Height};
    if (m_Device) m_Device->Present(&Picture, nullptr, nullptr, nullptr);
}

bool DX9TGraphic::ReleaseD3D() {
    // Objects made from the device go before the device, and the device before the Direct3D
    // object. Each pointer is cleared after its release, so the destructor's call after WM_DESTROY
    // finds none of these left to release.
    m_TextCache.ReleaseTextures();
    if (m_WhiteTexture) m_WhiteTexture->Release();
    m_WhiteTexture = nullptr;
    if (m_Sprite) m_Sprite->Release();
    m_Sprite = nullptr;
    if (m_Device) m_Device->Release();
    m_Device = nullptr;
    if (m_D3D) m_D3D->Release();
    m_D3D = nullptr;
    m_SceneBegun = false;
    m_SpriteBegun = false;
    return true;
}

}  // namespace nsDX9T::nsGraphics
