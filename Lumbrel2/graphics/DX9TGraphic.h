// The graphics half of the framework: the main window, the Direct3D device
// and its one sprite, a white texel for filled rectangles, and the cache of
// rendered text. A frame is Clear, any number of draws, then Present; the
// scene and the sprite batch begin with the first draw.
#pragma once
#include <string>
#include "d3d9/D3DX9.h"
#include "graphics/DX9TTextCache.h"
#include "win32/gui/WinGuiTypes.h"

namespace nsDX9T::nsGraphics {

class DX9TGraphic {
public:
    DX9TGraphic();
    ~DX9TGraphic();
    DX9TGraphic(const DX9TGraphic&) = delete;
    DX9TGraphic& operator=(const DX9TGraphic&) = delete;

    bool Init(HINSTANCE Instance, const char* Title, WNDPROC WndProc, int Width, int Height, unsigned CacheLimitBytes,
              bool FullScreen, bool WantDepthStencil, bool WantMultiSample, HICON Icon, HCURSOR Cursor,
              HICON SmallIcon);
    void MsgProc(HWND Window, UINT Msg, WPARAM wParam, LPARAM lParam);
    // False when the device is gone for good.
    bool AppIdle();
    bool SetFullScreen(bool On);

    void Clear(D3DCOLOR Color);
    void DrawSprite(IDirect3DTexture9* Texture, int X, int Y, D3DCOLOR Color, const RECT* Src, D3DBLENDOP BlendOp,
                    D3DBLEND SrcBlend, D3DBLEND DestBlend, float ScaleX, float ScaleY, float Degree);
    void FillRect(RECT Rect, D3DCOLOR Color, float Degree, D3DBLENDOP BlendOp, D3DBLEND SrcBlend, D3DBLEND DestBlend);
    void DrawFreeText(const std::string& Text, int X, int Y, D3DCOLOR Color, const std::string& FontName, int Size,
                      bool Bold, bool Italic, float Degree, D3DBLENDOP BlendOp, D3DBLEND SrcBlend, D3DBLEND DestBlend);
    // The first HeadBytes of Text as they stand in the whole text: the part
    // of the whole text's rendering up to the head's end, so that a text
    // appearing character by character is rendered and kept once.
    void DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, D3DCOLOR Color,
                          const std::string& FontName, int Size, bool Bold, bool Italic, float Degree,
                          D3DBLENDOP BlendOp, D3DBLEND SrcBlend, D3DBLEND DestBlend);
    void Present();

    HWND GetHWND() const { return m_hWnd; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool IsFullScreen() const { return m_FullScreen; }
    IDirect3DDevice9* GetDevice() const { return m_Device; }

    bool IsActive() const { return m_Active; }
    bool IsDeviceLost() const { return m_DeviceLost; }
    RECT GetWindowRectangle() const { return m_WindowRect; }
    const D3DPRESENT_PARAMETERS& GetPresentParams() const { return m_PresentParams; }
    DX9TTextCache& GetTextCache() { return m_TextCache; }

private:
    bool InitApp(const char* Title, WNDPROC WndProc, HICON Icon, HCURSOR Cursor, HICON SmallIcon);
    bool InitD3D();
    bool SelectD3DDevice(UINT* Adapter, D3DDEVTYPE* Type);
    bool SelectAdapterFormat(UINT Adapter, D3DDEVTYPE Type, const D3DDISPLAYMODE& Desktop);
    bool SelectDepthStencilFormat(UINT Adapter, D3DDEVTYPE Type, const D3DDISPLAYMODE& Desktop);
    bool SelectRenderTextureFormat(UINT Adapter, D3DDEVTYPE Type, const D3DDISPLAYMODE& Desktop);
    bool SelectMultiSampleType(UINT Adapter, D3DDEVTYPE Type);
    bool SelectDisplayMode(UINT Adapter);
    bool InitD3DObject();
    void OnLostDevice();
    bool ReleaseD3D();

    HWND m_hWnd;
    HINSTANCE m_hInstance;
    std::string m_Title;
    bool m_Active;
    bool m_SceneBegun;
    bool m_SpriteBegun;
    bool m_DeviceLost;
    int m_Width;
    int m_Height;
    bool m_FullScreen;
    bool m_WantDepthStencil;
    bool m_WantMultiSample;
    RECT m_WindowRect;
    IDirect3D9* m_D3D;
    IDirect3DDevice9* m_Device;
    D3DPRESENT_PARAMETERS m_PresentParams;
    D3DPRESENT_PARAMETERS m_WindowedParams;
    D3DPRESENT_PARAMETERS m_FullScreenParams;
    D3DFORMAT m_RenderTextureFormatWindowed;
    D3DFORMAT m_RenderTextureFormatFullScreen;
    ID3DXSprite* m_Sprite;
    IDirect3DTexture9* m_WhiteTexture;
    // The byte count, the limit and the entries of the rendered text.
    DX9TTextCache m_TextCache;
};

}  // namespace nsDX9T::nsGraphics
