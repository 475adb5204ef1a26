// The Direct3D 9 player's draw back-end: the draw manager's primitives over
// the graphics device, the text cache and two picture caches. Every picture
// is held twice, read with the colour key and without, so that keyed and
// unkeyed blits both come from textures made at load time.
#pragma once
#include <string>
#include "graphics/CDraw2DCache.h"
#include "managers/BaseDrawManager.h"

namespace nsDX9T::nsFramework::nsTovrelLib::nsDrawManagerfD {

class DrawManagerfD : public ::nsTovrelLib::nsDrawManager::BaseDrawManager {
public:
    // ColorKey 0: no keyed cache is filled and every blit is unkeyed.
    DrawManagerfD(nsGraphics::DX9TGraphic* Graphic, D3DCOLOR ColorKey, nsFilePack::FilePackDirectory* PackDirectory,
                  const std::string& PackName);
    ~DrawManagerfD() override;

    int GetScreenWidth() const override;
    int GetScreenHeight() const override;
    bool IsFullScreen() const override;
    void SetFullScreen(bool FullScreen) override;
    void Present() override;

    bool _LoadGraphic(const char* Name) override;
    bool _UnloadGraphic(const char* Name) override;
    void _Clear(COLORREF Color) override;
    void _Blt(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
              float Degree) override;
    void _AddBlt(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                 float Degree) override;
    void _SubBlt(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                 float Degree) override;
    void _BltNoColorKey(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                        float Degree) override;
    void _AddBltNoColorKey(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                           float Degree) override;
    void _SubBltNoColorKey(const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                           float Degree) override;
    void _DrawFreeText(const std::string& Text, int X, int Y, BYTE A, const std::string& FontName, int FontSize,
                       COLORREF Color, bool IsBold, bool IsItalic, float Degree) override;
    void _DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, BYTE A, const std::string& FontName,
                           int FontSize, COLORREF Color, bool IsBold, bool IsItalic, float Degree) override;
    void _DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) override;

    // A COLORREF (red in the low byte) with alpha A, as the device takes it.
    static D3DCOLOR ToD3DColor(BYTE A, COLORREF Color);

private:
    enum class Blend { Normal, Add, Sub };
    // Draws File from the keyed cache (Keyed, unless no key is in use) or
    // from the plain one; a name that is not loaded draws nothing.
    void DrawPicture(bool Keyed, Blend How, const std::string& File, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                     float ScalingY, float Degree);

    nsGraphics::DX9TGraphic* m_Graphic;
    D3DCOLOR m_ColorKey;
    nsGraphics::CDraw2DCache m_KeyedCache;
    nsGraphics::CDraw2DCache m_PlainCache;
};

}  // namespace nsDX9T::nsFramework::nsTovrelLib::nsDrawManagerfD
