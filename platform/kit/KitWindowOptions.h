// What a window object may set before the kit creates its window.
#pragma once
#include <string>

#include "win32/windows_types.h"

struct KitWindowOptions {
    // Style bits.
    enum : DWORD {
        StyleVisible = 0x1,
        StyleCaption = 0x2,
        StyleSystemMenu = 0x4,
        StyleMinimizeBox = 0x8,
        StyleMaximizeBox = 0x10,
        StyleSizingBorder = 0x20,
    };

    std::string Caption;  // CP932; shown as UTF-8
    std::string ClassName = "KESSAPPLICATION";
    int Width = 640;  // the client area, whatever the decorations
    int Height = 480;
    DWORD Style = StyleVisible | StyleCaption | StyleSystemMenu | StyleMinimizeBox;
};
