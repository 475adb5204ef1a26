/*
 * Holds a 32-bit-a-pixel picture in one row-major vector, with or without an alpha channel, plus
 * an optional colour key. Create, Load and Release set the size; Create, Clear and SetPixel keep a
 * plain plane's top byte at zero. Every blit goes through Blit, which clips with ClipBlit, reads
 * from a copy when a plane draws onto itself, and hands each row to KitPixelRows with the chosen
 * mix.
 */
#include "CFastPlane.h"

#include <algorithm>

#include "CGraphicLoader.h"
#include "KitFileReader.h"
#include "KitPixelRows.h"
#include "picture/PictureLimits.h"
#include "picture/PictureStop.h"

namespace {

constexpr uint32_t kRGB = 0x00FFFFFFu;

// The part of a blit that survives clipping, in source coordinates, and where
// its first pixel lands.
struct ClippedBlit {
    int64_t SrcLeft, SrcTop, Width, Height, DstX, DstY;
};

// Works in 64 bits so sums of coordinates cannot overflow. Example: a 100x100 source at X = -10
// onto 50x50, no SrcRect: DX = -10 moves L to 10 and DX to 0, R = min(100, 10 + 50) = 60, B = 50,
// so source columns 10 to 59 land from (0, 0).
bool ClipBlit(int SrcW, int SrcH, int DstW, int DstH, int X, int Y, const RECT* SrcRect, ClippedBlit& Out) {
    const int64_t L0 = SrcRect ? SrcRect->left : 0;
    const int64_t T0 = SrcRect ? SrcRect->top : 0;
    int64_t L = std::max<int64_t>(L0, 0);
    int64_t T = std::max<int64_t>(T0, 0);
    int64_t R = std::min<int64_t>(SrcRect ? SrcRect->right : SrcW, SrcW);
    int64_t B = std::min<int64_t>(SrcRect ? SrcRect->bottom : SrcH, SrcH);
    // Where source pixel (L, T) lands.
    int64_t DX = int64_t(X) + (L - L0);
    int64_t DY = int64_t(Y) + (T - T0);
    if (DX < 0) {
        L -= DX;
        DX = 0;
    }
    if (DY < 0) {
        T -= DY;
        DY = 0;
    }
    R = std::min<int64_t>(R, L + (DstW - DX));
    B = std::min<int64_t>(B, T + (DstH - DY));
    if (R <= L || B <= T) return false;
    Out = {L, T, R - L, B - T, DX, DY};
    return true;
}

}  // namespace

// Released first, so a refused size leaves an empty plane and returns 1.
int CFastPlane::Create(int Width, int Height, bool HasAlpha) {
    Release();
    if (Width <= 0 || Height <= 0 || Width > kMaxSide || Height > kMaxSide || int64_t(Width) * Height > kMaxPixels)
        return 1;
    m_Width = Width;
    m_Height = Height;
    m_HasAlpha = HasAlpha;
    m_Pixels.assign(size_t(Width) * size_t(Height), HasAlpha ? m_FillColor : (m_FillColor & kRGB));
    return 0;
}

int CFastPlane::Load(const std::string& Name) {
    Release();
    std::vector<BYTE> Bytes;
    // A file larger than any picture needs is not read at all; one that is
    // being read when the player is stopped is left unread.
    if (KitReadFile(Name, Bytes, {size_t(kMaxPictureFileBytes), IsPictureDecodingStopped}) != 0) return 1;
    CGraphicLoader Loader;
    if (Loader.Load(Name, Bytes.data(), Bytes.size(), *this) != 0) {
        // A partly decoded plane is emptied rather than kept.
        Release();
        return 2;
    }
    return 0;
}

int CFastPlane::Release() {
    m_Pixels.clear();
    m_Pixels.shrink_to_fit();
    m_Width = 0;
    m_Height = 0;
    m_HasAlpha = false;
    return 0;
}

DWORD CFastPlane::GetPixel(int X, int Y) const {
    // Outside the plane a read answers 0 and a write does nothing.
    if (X < 0 || Y < 0 || X >= m_Width || Y >= m_Height) return 0;
    return m_Pixels[size_t(Y) * size_t(m_Width) + size_t(X)];
}

void CFastPlane::SetPixel(int X, int Y, DWORD Color) {
    if (X < 0 || Y < 0 || X >= m_Width || Y >= m_Height) return;
    m_Pixels[size_t(Y) * size_t(m_Width) + size_t(X)] = m_HasAlpha ? Color : (Color & kRGB);
}

void CFastPlane::SetColorKey(BYTE R, BYTE G, BYTE B) {
    m_HasColorKey = true;
    m_ColorKey = KitRGB(R, G, B);
}

void CFastPlane::Clear(const RECT* Rect) {
    int64_t L = 0, T = 0, R = m_Width, B = m_Height;
    if (Rect) {
        L = std::max<int64_t>(Rect->left, 0);
        T = std::max<int64_t>(Rect->top, 0);
        R = std::min<int64_t>(Rect->right, m_Width);
        B = std::min<int64_t>(Rect->bottom, m_Height);
    }
    if (R <= L || B <= T) return;
    const uint32_t Value = m_HasAlpha ? m_FillColor : (m_FillColor & kRGB);
    // Offsets are formed in 64 bits before indexing.
    for (int64_t Y = T; Y < B; ++Y) KitPixelRows::Fill(m_Pixels.data() + Y * m_Width + L, R - L, Value);
}

void CFastPlane::BltCopy(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, bool UseKey) const {
    Blit(Dst, X, Y, SrcRect, Mix::Copy, 255, UseKey);
}

void CFastPlane::BltBlend(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, BYTE A, bool UseKey) const {
    // Full weight takes the copy path, which gives the same pixels.
    Blit(Dst, X, Y, SrcRect, A == 255 ? Mix::Copy : Mix::Blend, A, UseKey);
}

void CFastPlane::BltAlpha(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, BYTE A) const {
    // The alpha mix never applies the colour key.
    Blit(Dst, X, Y, SrcRect, Mix::Alpha, A, false);
}

void CFastPlane::BltAdd(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, BYTE A, bool UseKey) const {
    Blit(Dst, X, Y, SrcRect, Mix::Add, A, UseKey);
}

void CFastPlane::BltSub(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, BYTE A, bool UseKey) const {
    Blit(Dst, X, Y, SrcRect, Mix::Sub, A, UseKey);
}

void CFastPlane::Blit(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, Mix How, BYTE A, bool UseKey) const {
    // Weight 0 or an empty plane on either side draws nothing.
    if (IsEmpty() || Dst.IsEmpty() || A == 0) return;
    ClippedBlit C;
    if (!ClipBlit(m_Width, m_Height, Dst.m_Width, Dst.m_Height, X, Y, SrcRect, C)) return;

    // A plane blitted onto itself reads from a copy of the part it draws.
    std::vector<uint32_t> Copy;
    const uint32_t* Src = m_Pixels.data() + C.SrcTop * m_Width + C.SrcLeft;
    int SrcStride = m_Width;
    // Drawn in place, overlapping rows would read pixels this blit had already written.
    if (&Dst == this) {
        Copy.resize(size_t(C.Width * C.Height));
        for (int64_t Row = 0; Row < C.Height; ++Row)
            std::copy_n(Src + Row * m_Width, C.Width, Copy.data() + Row * C.Width);
        Src = Copy.data();
        SrcStride = int(C.Width);
    }
    uint32_t* Out = Dst.m_Pixels.data() + C.DstY * Dst.m_Width + C.DstX;
    // kNoKey when the key is not asked for or the plane has none.
    const uint32_t Key = UseKey && m_HasColorKey ? m_ColorKey : KitPixelRows::kNoKey;
    // What a copy keeps of the source: a plain target holds no alpha, a plane
    // with alpha channel takes the source's or, from a plain one, opaque.
    const uint32_t KeepMask = Dst.m_HasAlpha ? 0xFFFFFFFFu : kRGB;
    // A plain source onto an alpha plane becomes opaque: its top byte, cleared by KeepMask's read
    // of a plain pixel, is set to 0xFF.
    const uint32_t SetMask = Dst.m_HasAlpha && !m_HasAlpha ? 0xFF000000u : 0u;
    for (int64_t Row = 0; Row < C.Height; ++Row) {
        const uint32_t* S = Src + Row * SrcStride;
        uint32_t* D = Out + Row * Dst.m_Width;
        switch (How) {
            case Mix::Copy: KitPixelRows::Copy(S, D, C.Width, KeepMask, SetMask, Key); break;
            case Mix::Blend: KitPixelRows::Blend(S, D, C.Width, A, Key); break;
            case Mix::Alpha:
                // A plain source counts as opaque: weighted by A alone.
                if (m_HasAlpha) KitPixelRows::Alpha(S, D, C.Width, A);
                else KitPixelRows::Blend(S, D, C.Width, A, KitPixelRows::kNoKey);
                break;
            case Mix::Add: KitPixelRows::Add(S, D, C.Width, A, m_HasAlpha, Key); break;
            case Mix::Sub: KitPixelRows::Sub(S, D, C.Width, A, m_HasAlpha, Key); break;
        }
    }
}
