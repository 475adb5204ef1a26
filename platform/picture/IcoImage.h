// The image of an icon file that the players draw: of its entries, the
// first with the most colours (a count of 0 meaning 256), the one that
// SDL_image's icon reader takes. An entry is a bitmap without its file
// header, which that reader decodes, or a whole PNG file (as icons of
// 256 x 256 are written), which it does not: the PNG decoder does.
#pragma once
#include <cstddef>
#include <cstdint>

struct IcoImage {
    const uint8_t* Data = nullptr;  // the entry's bytes, to the end of the file
    size_t Size = 0;
    bool Png = false;
};

// False for data too short for its directory or an entry that starts past
// its end.
bool FindIcoImage(const uint8_t* Data, size_t Size, IcoImage& Out);
