// The Direct3D 9 subset the second player draws with: one adapter, one
// device with a software X8R8G8B8 back buffer presented through SDL2, and
// textures that own their pixels. Capability, format and mode questions are
// answered from a table that tests may change (D3D9TestHooks.h).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "d3d9/TexelPool.h"
#include "sdl/WindowPlacement.h"
#include "win32/HResult.h"
#include "win32/gui/WinGuiTypes.h"

typedef uint32_t D3DCOLOR;

inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
inline constexpr HRESULT D3DERR_DRIVERINTERNALERROR = static_cast<HRESULT>(0x88760827u);

inline constexpr UINT D3D_SDK_VERSION = 32;
inline constexpr UINT D3DADAPTER_DEFAULT = 0;

inline constexpr D3DCOLOR D3DCOLOR_ARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
inline constexpr D3DCOLOR D3DCOLOR_XRGB(unsigned r, unsigned g, unsigned b) { return D3DCOLOR_ARGB(0xFF, r, g, b); }

enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_D24S8 = 75,
};

enum D3DDEVTYPE : uint32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };

enum D3DMULTISAMPLE_TYPE : uint32_t {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_NONMASKABLE = 1,
    D3DMULTISAMPLE_2_SAMPLES = 2,
    D3DMULTISAMPLE_3_SAMPLES = 3,
    D3DMULTISAMPLE_4_SAMPLES = 4,
};

enum D3DSWAPEFFECT : uint32_t { D3DSWAPEFFECT_DISCARD = 1, D3DSWAPEFFECT_FLIP = 2, D3DSWAPEFFECT_COPY = 3 };
enum D3DPOOL : uint32_t { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };
enum D3DRESOURCETYPE : uint32_t { D3DRTYPE_SURFACE = 1, D3DRTYPE_TEXTURE = 3 };
enum D3DBACKBUFFER_TYPE : uint32_t { D3DBACKBUFFER_TYPE_MONO = 0 };

enum D3DBLENDOP : uint32_t {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};

enum D3DBLEND : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
};

enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_MULTISAMPLEANTIALIAS = 161,
    D3DRS_BLENDOP = 171,
};

inline constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

inline constexpr DWORD D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
inline constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0x0;
inline constexpr UINT D3DPRESENT_INTERVAL_ONE = 0x1;
inline constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

inline constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
inline constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x2;

inline constexpr DWORD D3DCLEAR_TARGET = 0x1;
inline constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
inline constexpr DWORD D3DCLEAR_STENCIL = 0x4;

inline constexpr DWORD D3DLOCK_READONLY = 0x10;
inline constexpr DWORD D3DLOCK_DISCARD = 0x2000;

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

// Only that the query succeeded matters to the player.
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
};

struct D3DVIEWPORT9 {
    DWORD X;
    DWORD Y;
    DWORD Width;
    DWORD Height;
    float MinZ;
    float MaxZ;
};

struct D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

struct D3DLOCKED_RECT {
    int32_t Pitch;
    void* pBits;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Width;
    UINT Height;
};

class IDirect3D9;
class IDirect3DDevice9;
class RasterPicture;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// Counted like the objects it stands for; the last Release deletes.
class D3D9RefCounted {
public:
    uint32_t AddRef() { return ++m_Refs; }
    uint32_t Release() {
        uint32_t left = --m_Refs;
        if (left == 0) delete this;
        return left;
    }

protected:
    D3D9RefCounted() = default;
    virtual ~D3D9RefCounted() = default;
    D3D9RefCounted(const D3D9RefCounted&) = delete;
    D3D9RefCounted& operator=(const D3D9RefCounted&) = delete;

private:
    uint32_t m_Refs = 1;
};

// A picture in memory: one level of 32-bit pixels (levels asked beyond the
// first are never sampled, so they are not kept), every one 0 at first, in
// storage that goes back to the texel pool with the texture. It holds a
// counted reference to its device, so it may outlive the device's owner.
class IDirect3DTexture9 : public D3D9RefCounted {
public:
    IDirect3DTexture9(IDirect3DDevice9* Device, UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool);
    // On texels of Width x Height that other textures may share; a write
    // makes them this texture's own first.
    IDirect3DTexture9(IDirect3DDevice9* Device, UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                      TexelPool::SharedTexels Texels);

    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* Locked, const RECT* Rect, DWORD Flags);
    HRESULT UnlockRect(UINT Level);
    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* Desc);
    DWORD GetLevelCount() { return 1; }
    HRESULT GetDevice(IDirect3DDevice9** Device);

    UINT GetWidth() const { return m_Width; }
    UINT GetHeight() const { return m_Height; }
    // For reading only; writes go through LockRect.
    const uint32_t* GetPixels() const { return m_Pixels->data(); }
    // The texels as the rasteriser draws them, prepared on first use.
    const RasterPicture& GetRasterPicture();
    // The texels are white, their alpha the coverage of rendered text: the
    // rasteriser takes their mask without testing them. Forgotten at the
    // next write.
    void MarkWhiteCoverage();

private:
    ~IDirect3DTexture9() override;
    // The texels, this texture's own, about to be written.
    uint32_t* TexelsForWriting();

    IDirect3DDevice9* m_Device;
    UINT m_Width;
    UINT m_Height;
    D3DFORMAT m_Format;
    D3DPOOL m_Pool;
    bool m_Locked = false;
    bool m_LockedForWrite = false;
    bool m_WhiteCoverage = false;
    TexelPool::SharedTexels m_Pixels;
    std::unique_ptr<RasterPicture> m_Raster;
};

// The back buffer as a lockable surface, for reading a frame back.
class IDirect3DSurface9 : public D3D9RefCounted {
public:
    explicit IDirect3DSurface9(IDirect3DDevice9* Device);

    HRESULT LockRect(D3DLOCKED_RECT* Locked, const RECT* Rect, DWORD Flags);
    HRESULT UnlockRect();
    HRESULT GetDesc(D3DSURFACE_DESC* Desc);

private:
    ~IDirect3DSurface9() override;
    IDirect3DDevice9* m_Device;
};

class IDirect3DDevice9 {
public:
    uint32_t AddRef();
    // The last owner's Release lets go of the window; the object itself
    // lives on while textures or sprites still hold it.
    uint32_t Release();
    HRESULT TestCooperativeLevel();
    HRESULT Reset(D3DPRESENT_PARAMETERS* Params);
    HRESULT Clear(DWORD Count, const D3DRECT* Rects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil);
    HRESULT BeginScene();
    HRESULT EndScene();
    // Shows SourceRect of the back buffer (the whole of it when null) in the
    // window, scaled to fill it with its aspect kept and black bars. In full
    // screen the window covers the display and the monitor keeps its mode;
    // the pointer's window coordinates arrive in the shown part's pixels.
    HRESULT Present(const RECT* SourceRect, const RECT* DestRect, HWND DestWindow, const void* DirtyRegion);
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* Value);
    HRESULT SetViewport(const D3DVIEWPORT9* Viewport);
    HRESULT GetViewport(D3DVIEWPORT9* Viewport);
    HRESULT GetBackBuffer(UINT SwapChain, UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface9** Surface);
    HRESULT SetDialogBoxMode(BOOL Enable);
    HRESULT GetDirect3D(IDirect3D9** D3D);

    // What the stand-in's own pieces (sprite, textures) need of the device.
    // A child's reference keeps the object alive but not its presentation.
    void AddChildRef();
    void ReleaseChildRef();
    bool CanDraw() const { return m_State == State::Usable; }
    bool InScene() const { return m_InScene; }
    int GetBackBufferWidth() const { return int(m_Params.BackBufferWidth); }
    int GetBackBufferHeight() const { return int(m_Params.BackBufferHeight); }
    uint32_t* GetBackBufferPixels() { return m_BackBuffer.data(); }
    const std::vector<uint32_t>& GetFrontBuffer() const { return m_FrontBuffer; }
    RECT GetClipRect() const;
    const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_Params; }
    DWORD GetBehaviorFlags() const { return m_Behavior; }

    static HRESULT Create(IDirect3D9* D3D, UINT Adapter, D3DDEVTYPE Type, HWND FocusWindow, DWORD Behavior,
                          D3DPRESENT_PARAMETERS* Params, IDirect3DDevice9** Device);

private:
    enum class State { Usable, Lost, NotReset };

    IDirect3DDevice9(IDirect3D9* D3D, D3DDEVTYPE Type, HWND FocusWindow, DWORD Behavior);
    ~IDirect3DDevice9();
    IDirect3DDevice9(const IDirect3DDevice9&) = delete;
    IDirect3DDevice9& operator=(const IDirect3DDevice9&) = delete;
    HRESULT ApplyParameters(D3DPRESENT_PARAMETERS* Params);
    void ReleasePresentation();
    void WatchWindow();
    void WaitForRetrace();
    bool MakeRenderer();
    void PlaceWindow(bool Windowed);

    IDirect3D9* m_D3D;
    D3DDEVTYPE m_Type;
    HWND m_FocusWindow;
    DWORD m_Behavior;
    D3DPRESENT_PARAMETERS m_Params{};
    State m_State = State::Usable;
    bool m_InScene = false;
    uint32_t m_ChildRefs = 0;
    uint32_t m_OwnerRefs = 1;
    D3DVIEWPORT9 m_Viewport{};
    DWORD m_ZEnable = 0;
    DWORD m_MultiSampleAntialias = 1;
    DWORD m_BlendOp = D3DBLENDOP_ADD;
    DWORD m_SrcBlend = D3DBLEND_ONE;
    DWORD m_DestBlend = D3DBLEND_ZERO;
    DWORD m_AlphaBlendEnable = 0;
    std::vector<uint32_t> m_BackBuffer;
    std::vector<uint32_t> m_FrontBuffer;
    SDL_Window* m_Window = nullptr;
    uint32_t m_WindowID = 0;
    SDL_Renderer* m_Renderer = nullptr;
    bool m_OwnRenderer = false;
    SDL_Texture* m_Streaming = nullptr;
    int m_StreamingWidth = 0;
    int m_StreamingHeight = 0;
    uint64_t m_NextRetrace = 0;
    // Full screen covers the display with the window.
    WindowPlacement m_Placement;
};

class IDirect3D9 : public D3D9RefCounted {
public:
    UINT GetAdapterCount() { return 1; }
    HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE Type, D3DCAPS9* Caps);
    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* Mode);
    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT AdapterFormat, D3DFORMAT BackBufferFormat,
                            BOOL Windowed);
    HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT AdapterFormat, DWORD Usage,
                              D3DRESOURCETYPE ResourceType, D3DFORMAT CheckFormat);
    HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat,
                                   D3DFORMAT DepthStencilFormat);
    HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE Type, D3DFORMAT SurfaceFormat, BOOL Windowed,
                                       D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* QualityLevels);
    UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format);
    HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* DisplayMode);
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE Type, HWND FocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* Params, IDirect3DDevice9** Device);

    IDirect3D9();

private:
    ~IDirect3D9() override;
    std::vector<D3DDISPLAYMODE> Modes(D3DFORMAT Format);
};

// Null when SDL's video cannot start or a test refuses it.
IDirect3D9* Direct3DCreate9(UINT SdkVersion);
