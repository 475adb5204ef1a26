// One graphics device for the whole test program, made on first use under
// SDL's dummy video driver (the framework's device exists once a process).
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "d3d9/Direct3D9.h"
#include "graphics/DX9TGraphic.h"
#include "win32/gui/WinGui.h"

namespace d3d_test {

inline nsDX9T::nsGraphics::DX9TGraphic*& SharedGraphicPointer() {
    static nsDX9T::nsGraphics::DX9TGraphic* s_Graphic = nullptr;
    return s_Graphic;
}

inline LRESULT SharedGraphicProc(HWND Window, UINT Message, WPARAM wParam, LPARAM lParam) {
    if (SharedGraphicPointer()) SharedGraphicPointer()->MsgProc(Window, Message, wParam, lParam);
    return DefWindowProcA(Window, Message, wParam, lParam);
}

// Lives until the program ends, or until another test destroys its window;
// 1 MB of rendered text.
inline nsDX9T::nsGraphics::DX9TGraphic& SharedGraphic() {
    if (SharedGraphicPointer() && !SharedGraphicPointer()->GetDevice()) {
        delete SharedGraphicPointer();
        SharedGraphicPointer() = nullptr;
    }
    if (!SharedGraphicPointer()) {
        auto* Graphic = new nsDX9T::nsGraphics::DX9TGraphic();
        SharedGraphicPointer() = Graphic;
        static int s_Instance;
        const bool Made = Graphic->Init(reinterpret_cast<HINSTANCE>(&s_Instance), "d3dtext", SharedGraphicProc, 800,
                                        600, 1u << 20, false, false, false, nullptr, nullptr, nullptr);
        EXPECT_TRUE(Made) << "the graphics device under the dummy driver";
    }
    return *SharedGraphicPointer();
}

// The back buffer as it stands, row by row, 800 × 600.
inline std::vector<uint32_t> ReadBackBuffer(nsDX9T::nsGraphics::DX9TGraphic& Graphic) {
    std::vector<uint32_t> Out(800 * 600, 0);
    IDirect3DSurface9* Surface = nullptr;
    if (!Graphic.GetDevice() || FAILED(Graphic.GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &Surface)))
        return Out;
    D3DLOCKED_RECT Locked{};
    if (SUCCEEDED(Surface->LockRect(&Locked, nullptr, D3DLOCK_READONLY))) {
        for (int Y = 0; Y < 600; ++Y)
            std::memcpy(&Out[size_t(Y) * 800], static_cast<const char*>(Locked.pBits) + Y * Locked.Pitch, 800 * 4);
        Surface->UnlockRect();
    }
    Surface->Release();
    return Out;
}

// The pixels of level 0 of a texture, row by row.
inline std::vector<uint32_t> ReadTexture(IDirect3DTexture9* Texture, UINT* Width = nullptr, UINT* Height = nullptr) {
    if (!Texture) return {};
    if (Width) *Width = Texture->GetWidth();
    if (Height) *Height = Texture->GetHeight();
    // Read, not written: textures that share their texels keep sharing them.
    const uint32_t* Pixels = static_cast<const IDirect3DTexture9*>(Texture)->GetPixels();
    return std::vector<uint32_t>(Pixels, Pixels + size_t(Texture->GetWidth()) * Texture->GetHeight());
}

}  // namespace d3d_test
