// Test doubles of the desktop suite: an application with a draw object of
// its own (in memory unless given a window), pictures built byte by byte, and
// a small raw alpha format standing in for the player's own picture decoder.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/CAppFrame.h"
#include "kit/CFastDraw.h"
#include "kit/CFastPlane.h"
#include "kit/IKitPictureDecoder.h"

namespace tovrel_test {

class KitTestApp : public CAppFrame {
public:
    explicit KitTestApp(int Width = 800, int Height = 600, CAppBase* Window = nullptr)
        : m_Draw(Width, Height, Window) {}
    void MainRoutine() override {}
    CFastDraw& GetDraw() override { return m_Draw; }
    CFixMouse& GetMouse() override { std::abort(); }
    CSoundFactory& GetSoundFactory() override { std::abort(); }

private:
    CFastDraw m_Draw;
};

inline void PutU16(std::string& Out, uint16_t V) {
    Out.push_back(char(V & 0xFF));
    Out.push_back(char(V >> 8));
}
inline void PutU32(std::string& Out, uint32_t V) {
    for (int i = 0; i < 4; ++i) Out.push_back(char((V >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up BMP; Pixels are 0xRRGGBB, rows top to bottom.
inline std::string MakeBMP24(int Width, int Height, const std::vector<uint32_t>& Pixels) {
    const int Stride = (Width * 3 + 3) / 4 * 4;
    std::string Out = "BM";
    PutU32(Out, uint32_t(54 + Stride * Height));
    PutU32(Out, 0);
    PutU32(Out, 54);
    PutU32(Out, 40);
    PutU32(Out, uint32_t(Width));
    PutU32(Out, uint32_t(Height));
    PutU16(Out, 1);
    PutU16(Out, 24);
    PutU32(Out, 0);
    PutU32(Out, uint32_t(Stride * Height));
    PutU32(Out, 2835);
    PutU32(Out, 2835);
    PutU32(Out, 0);
    PutU32(Out, 0);
    for (int Y = Height - 1; Y >= 0; --Y) {
        for (int X = 0; X < Width; ++X) {
            const uint32_t P = Pixels[size_t(Y * Width + X)];
            Out.push_back(char(P & 0xFF));
            Out.push_back(char((P >> 8) & 0xFF));
            Out.push_back(char((P >> 16) & 0xFF));
        }
        Out.append(size_t(Stride - Width * 3), '\0');
    }
    return Out;
}

// "RAWA", width, height, then 0xAARRGGBB pixels: a picture with alpha.
inline std::string MakeRawAlpha(int Width, int Height, const std::vector<uint32_t>& Pixels) {
    std::string Out = "RAWA";
    PutU32(Out, uint32_t(Width));
    PutU32(Out, uint32_t(Height));
    for (uint32_t P : Pixels) PutU32(Out, P);
    return Out;
}

class RawAlphaDecoder : public IKitPictureDecoder {
public:
    int Detect(const std::string&, const BYTE* Data, size_t Size, int* Width, int* Height, bool* HasAlpha) override {
        ++Detects;
        if (Size < 12 || std::memcmp(Data, "RAWA", 4) != 0) return 2;
        std::memcpy(Width, Data + 4, 4);
        std::memcpy(Height, Data + 8, 4);
        *HasAlpha = true;
        return 0;
    }
    int Render(const BYTE* Data, size_t Size, CFastPlane& Target) override {
        const size_t Bytes = size_t(Target.GetWidth()) * size_t(Target.GetHeight()) * 4;
        if (Size < 12 + Bytes || Target.GetPitch() != Target.GetWidth() * 4) return 3;
        std::memcpy(Target.GetPixels(), Data + 12, Bytes);
        return 0;
    }
    int Detects = 0;
};

}  // namespace tovrel_test
