// One rendered text of the graphics device's text cache.
#pragma once
#include <vector>

#include "win32/windows_types.h"

struct IDirect3DTexture9;

namespace nsDX9T::nsGraphics {

struct TextTexture {
    DWORD lastUse = 0;      // timeGetTime at the last draw
    unsigned byteSize = 0;  // texture width × height × 4
    int width = 0;          // text extent, the part that is drawn
    int height = 0;
    IDirect3DTexture9* texture = nullptr;  // owned
    // A text of one line: the pen after each of its characters, where a
    // head of it ends.
    std::vector<int> pens;
};

}  // namespace nsDX9T::nsGraphics
