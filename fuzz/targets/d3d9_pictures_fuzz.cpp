// The Direct3D 9 player's picture reader: D3DX makes a texture of PNG,
// BMP, JPEG, TGA, GIF or PNM bytes, keyed as the player keys them.
#include <cstdlib>
#include <string>
#include <vector>

#include "d3d9/D3DX9.h"
#include "d3d9/Direct3D9.h"
#include "support/FuzzTarget.h"
#include "support/PictureBytes.h"
#include "support/PictureVariants.h"

namespace {

// The device is made once in LLVMFuzzerInitialize and shared by every input.
IDirect3DDevice9* g_Device = nullptr;

}  // namespace

// The dummy SDL video driver lets the device come up without a display. The 0 passed to setenv
// keeps any driver already chosen in the environment. If no device can be made, the target aborts,
// because no input could be tested without one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    IDirect3D9* D3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS Parameters{};
    Parameters.BackBufferWidth = 16;
    Parameters.BackBufferHeight = 8;
    Parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    Parameters.Windowed = TRUE;
    if (!D3D || D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &Parameters,
                                  &g_Device) != D3D_OK)
        std::abort();
    return 0;
}

// Size, mip levels and filtering are left at D3DX_DEFAULT, so they come from the bytes, and the
// result is converted to A8R8G8B8 with 0x0000FF00 passed as the colour key. Only a texture that
// was made is released; on failure Texture stays null.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    IDirect3DTexture9* Texture = nullptr;
    if (D3DXCreateTextureFromFileInMemoryEx(g_Device, Data, UINT(Size), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                            D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT,
                                            0x0000FF00, nullptr, nullptr, &Texture) == D3D_OK)
        Texture->Release();
    return 0;
}

// Seeds of 5×3 pixels in each format, helper-flag variants, a GIF frame inside its screen, and a
// hand-written binary greyscale PNM whose header P5 4 2 255 calls for the eight pixel bytes that
// follow.
std::vector<std::string> FuzzSeeds() {
    using namespace tovrel_test::picture_bytes;
    const std::vector<uint32_t> Pixels = Gradient(5, 3);
    const std::vector<uint32_t> Colors = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030};
    // There are fifteen indices, one for each pixel of the 5×3 picture, and they cycle through the
    // four colours.
    const std::vector<uint8_t> Indices = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
    std::string Grey = "P5 4 2 255\n";
    Grey += std::string("\x00\x40\x80\xFF\x10\x20\x30\x40", 8);
    return {
        MakePng(5, 3, Pixels),
        MakeBmpRle8(5, 3, Colors, Indices),
        MakeJpeg(5, 3, Pixels),
        MakeJpeg(9, 9, Gradient(9, 9), true),
        MakeTga24(5, 3, Pixels),
        MakeTga24(5, 3, Pixels, true),
        MakeGif(5, 3, Colors, Indices),
        MakePnm(5, 3, Pixels),
        MakePnm(5, 3, Pixels, true),
        Grey,
        tovrel_test::variant_detail::GifInsideItsScreen().Bytes,
    };
}
