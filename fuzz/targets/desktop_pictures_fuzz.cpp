// The desktop player's picture loader: BMP, then kga (the player's own
// decoder), then JPEG, PNG, GIF and ICO, into a kit plane.
#include <string>
#include <vector>

#include "KgaDecoder.h"
#include "Lumbrel/ResourceFixtures.h"
#include "kit/CFastPlane.h"
#include "kit/CGraphicLoader.h"
#include "support/FuzzTarget.h"
#include "support/PictureBytes.h"
#include "support/PictureVariants.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static KgaDecoder s_Kga;
    CGraphicLoader::SetKGADecoder(&s_Kga);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // A kga name: kga data is read as kga, any other falls through.
    const std::string Name = "picture.kga";
    CFastPlane Plane;
    CGraphicLoader Loader;
    if (Loader.Load(Name, Data, Size, Plane) == 0 && Plane.GetPixel(0, 0) == 0xDEADBEEFu) Plane.Release();
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    using namespace tovrel_test::picture_bytes;
    const std::vector<uint32_t> Pixels = Gradient(5, 3);
    const std::vector<uint32_t> Colors = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030};
    const std::vector<uint8_t> Indices = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
    std::string Kga;
    for (uint32_t P : Pixels) resource_fixture::PutU32(Kga, P | 0x80000000u);
    return {
        MakeBmpRle8(5, 3, Colors, Indices),
        BmpHeaders(2, 2, 24, 0, 0, 16) + std::string("\x10\x20\x30\x40\x50\x60\0\0\x70\x80\x90\xA0\xB0\xC0\0\0", 16),
        MakeJpeg(5, 3, Pixels),
        MakeJpeg(9, 9, Gradient(9, 9), true),
        MakePng(5, 3, Pixels),
        MakeGif(5, 3, Colors, Indices),
        MakeIco(5, 3, Pixels),
        MakeIcoOfPng(5, 3, MakePng(5, 3, Pixels)),
        tovrel_test::variant_detail::GifInsideItsScreen().Bytes,
        resource_fixture::WriteKga(5, 3, Kga, false),
        resource_fixture::WriteKga(5, 3, Kga, true),
    };
}
