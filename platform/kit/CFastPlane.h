// A picture plane of the kit: pixels in memory, 32 bits each (0xAARRGGBB,
// so the bytes of a pixel lie blue, green, red, alpha). A plane of the plain
// kind ignores the alpha byte; a plane with an alpha channel is drawn by it.
//
// Every blit and fill clips its source to the source plane and its
// destination to the target plane, in 64-bit arithmetic, and draws only what
// is left; the colour key is compared exactly against the RGB of a pixel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "win32/windows_types.h"

// The kit's packed colour: red, green and blue in the low 24 bits, alpha 0.
inline constexpr DWORD KitRGB(BYTE R, BYTE G, BYTE B) { return (DWORD(R) << 16) | (DWORD(G) << 8) | DWORD(B); }
inline constexpr DWORD KitColorOf(COLORREF Color) {
    return KitRGB(GetRValue(Color), GetGValue(Color), GetBValue(Color));
}

class CFastPlane {
public:
    // The largest plane the kit makes: each side and the whole pixel count.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(64) << 20;

    CFastPlane() = default;
    virtual ~CFastPlane() = default;
    CFastPlane(const CFastPlane&) = delete;
    CFastPlane& operator=(const CFastPlane&) = delete;
    CFastPlane(CFastPlane&&) = default;
    CFastPlane& operator=(CFastPlane&&) = default;

    // A plane of Width x Height pixels, cleared to the fill colour; the plain
    // kind (24-bit picture) or one with an alpha channel. 0 on success, 1 for
    // a size that is not positive or beyond the limits (the plane is then empty).
    int Create(int Width, int Height, bool HasAlpha = false);
    // Reads the picture file Name through the kit's file reader and decodes
    // it; the plane takes the picture's size, and an alpha channel only when
    // the picture format carries one. 0 on success; otherwise the plane is
    // left empty (1 the file could not be read, 2 it could not be decoded).
    int Load(const std::string& Name);
    // Frees the pixels. Always 0.
    int Release();

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool HasAlpha() const { return m_HasAlpha; }
    bool IsEmpty() const { return m_Pixels.empty(); }
    // Rows top to bottom, GetPitch() bytes apart.
    BYTE* GetPixels() { return reinterpret_cast<BYTE*>(m_Pixels.data()); }
    const BYTE* GetPixels() const { return reinterpret_cast<const BYTE*>(m_Pixels.data()); }
    int GetPitch() const { return m_Width * 4; }
    DWORD GetPixel(int X, int Y) const;        // 0 outside the plane
    void SetPixel(int X, int Y, DWORD Color);  // nothing outside the plane

    // The colour key: source pixels of exactly this RGB are not drawn by the
    // blits that honour the key.
    void SetColorKey(BYTE R, BYTE G, BYTE B);
    void ClearColorKey() { m_HasColorKey = false; }
    bool HasColorKey() const { return m_HasColorKey; }
    DWORD GetColorKey() const { return m_ColorKey; }

    // The colour that Clear fills with (kit packed colour; its alpha byte is
    // written as it stands).
    DWORD GetFillColor() const { return m_FillColor; }
    void SetFillColor(DWORD Color) { m_FillColor = Color; }
    // Fills Rect (the whole plane when null) with the fill colour.
    void Clear(const RECT* Rect = nullptr);

    // Blits of SrcRect of this plane (the whole plane when null) onto Dst with
    // its top-left corner at (X, Y). UseKey takes effect only when this plane
    // has a colour key.
    // Plain copy.
    void BltCopy(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, bool UseKey) const;
    // The source over the destination with opacity A (255 copies).
    void BltBlend(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, BYTE A, bool UseKey) const;
    // By the source's own alpha channel, weighted by A; never keyed. A plane
    // without alpha channel counts as opaque.
    void BltAlpha(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, BYTE A) const;
    // The source weighted by A (and by its alpha channel when it has one)
    // added to, or taken from, the destination; each channel saturates.
    void BltAdd(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, BYTE A, bool UseKey) const;
    void BltSub(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, BYTE A, bool UseKey) const;

private:
    enum class Mix { Copy, Blend, Alpha, Add, Sub };
    void Blit(CFastPlane& Dst, int X, int Y, const RECT* SrcRect, Mix How, BYTE A, bool UseKey) const;

    int m_Width = 0;
    int m_Height = 0;
    bool m_HasAlpha = false;
    std::vector<uint32_t> m_Pixels;
    bool m_HasColorKey = false;
    DWORD m_ColorKey = 0;
    DWORD m_FillColor = 0;
};
