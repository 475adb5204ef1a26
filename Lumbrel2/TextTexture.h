// One rendered text of the graphics device's text cache.
#pragma once
#include "win32/windows_types.h"

struct IDirect3DTexture9;

namespace nsDX9T::nsGraphics {

struct TextTexture {
    DWORD lastUse = 0;                     // timeGetTime at the last draw
    unsigned byteSize = 0;                 // texture width × height × 4
    int width = 0;                         // text extent, the part that is drawn
    int height = 0;
    IDirect3DTexture9* texture = nullptr;  // owned
};

}  // namespace nsDX9T::nsGraphics
