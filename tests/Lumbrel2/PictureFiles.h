// Small picture files made in the tests: uncompressed 32-bit TGA with alpha,
// pixels given as ARGB, rows top first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace d3d_test {

inline std::string MakeTGA32(int Width, int Height, const std::vector<uint32_t>& Pixels) {
    std::string Out(18, '\0');
    Out[2] = 2;  // uncompressed true colour
    Out[12] = char(Width & 0xFF);
    Out[13] = char(Width >> 8);
    Out[14] = char(Height & 0xFF);
    Out[15] = char(Height >> 8);
    Out[16] = 32;
    Out[17] = 0x28;  // top-left origin, 8 alpha bits
    for (uint32_t P : Pixels) {
        Out.push_back(char(P & 0xFF));
        Out.push_back(char((P >> 8) & 0xFF));
        Out.push_back(char((P >> 16) & 0xFF));
        Out.push_back(char(P >> 24));
    }
    return Out;
}

}  // namespace d3d_test
