// Rasterising a new text into the cache.
#include "graphics/DX9TTextCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include "DX9TTrace.h"
#include "d3d9/D3DX9.h"
#include "d3d9/Direct3D9.h"
#include "graphics/SplitSJIS.h"
#include "win32/gui/WinGdi.h"

namespace nsDX9T::nsGraphics {

namespace {

constexpr char16_t LineBreak = 10;
constexpr char16_t Space = 0x20;
constexpr char16_t FullWidthSpace = 0x8140;

MAT2 IdentityMatrix() {
    MAT2 Matrix{};
    Matrix.eM11.value = 1;
    Matrix.eM22.value = 1;
    return Matrix;
}

// A row of a glyph's coverage (GDI's levels 0 to 64) into the white texels
// of its texture; apart, so that it is vectorised.
void OrCoverage(uint32_t* __restrict Texels, const BYTE* __restrict Coverage, int64_t Count) {
    for (int64_t c = 0; c < Count; ++c) Texels[c] |= ((uint32_t{Coverage[c]} * 255) >> 6) << 24 | 0x00FFFFFFu;
}

// A font or device context, given back however the rendering ends.
struct FontOnScreen {
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    ~FontOnScreen() {
        if (dc && previous) SelectObject(dc, previous);
        if (font) DeleteObject(font);
        if (dc) ReleaseDC(nullptr, dc);
    }
};

bool IsSpace(char16_t Code) { return Code == Space || Code == FullWidthSpace; }

// Metrics of one code; a failed query counts as an empty glyph without
// advance. A code that is drawn is asked for with its bitmap, which the
// font then renders once, and Bytes grows to hold that bitmap.
GLYPHMETRICS Metrics(HDC Dc, char16_t Code, const MAT2& Matrix, uint64_t& Bytes) {
    GLYPHMETRICS Glyph{};
    const DWORD Got =
        GetGlyphOutlineA(Dc, Code, IsSpace(Code) ? GGO_METRICS : GGO_GRAY8_BITMAP, &Glyph, 0, nullptr, &Matrix);
    if (Got == GDI_ERROR) return GLYPHMETRICS{};
    if (!IsSpace(Code)) Bytes = std::max<uint64_t>(Bytes, Got);
    return Glyph;
}

}  // namespace

TextTexture* DX9TTextCache::Prepare(IDirect3DDevice9* Device, const std::string& Text, const std::string& FontName,
                                    int Size, bool Bold, bool Italic) {
    if (Text.empty() || Text[0] == '\0') return nullptr;
    const std::string Key = MakeKey(Text, FontName, Size, Bold, Italic);
    if (TextTexture* Entry = Find(Key)) return Entry;
    std::u16string Codes;
    SplitSJIS(Text, Codes);

    LOGFONTA Font{};
    Font.lfHeight = Size;
    Font.lfWeight = Bold ? 700 : 0;
    Font.lfItalic = Italic ? 1 : 0;
    Font.lfCharSet = SHIFTJIS_CHARSET;
    Font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    Font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    Font.lfQuality = PROOF_QUALITY;
    Font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::strncpy(Font.lfFaceName, FontName.c_str(), sizeof(Font.lfFaceName) - 1);
    FontOnScreen Screen;
    Screen.font = CreateFontIndirectA(&Font);
    if (!Screen.font) {
        DX9TTrace("Failed : DX9TGraphic::DrawFreeText() CreateFontIndirect\n");
        return nullptr;
    }
    Screen.dc = GetDC(nullptr);
    Screen.previous = SelectObject(Screen.dc, Screen.font);

    TEXTMETRICA Text_{};
    GetTextMetricsA(Screen.dc, &Text_);
    const MAT2 Matrix = IdentityMatrix();
    uint64_t Width = 0;
    uint64_t Height = Text_.tmHeight > 0 ? Text_.tmHeight : 0;
    // The metrics of every code, measured once for both passes; the glyph
    // buffer holds the largest bitmap among them.
    std::vector<GLYPHMETRICS> Glyphs(Codes.size());
    uint64_t GlyphBytes = 4;
    for (size_t i = 0; Codes[i] != 0; ++i) {
        if (Codes[i] == LineBreak) {
            Height += Text_.tmHeight > 0 ? Text_.tmHeight : 0;
        } else {
            const GLYPHMETRICS& Glyph = Glyphs[i] = Metrics(Screen.dc, Codes[i], Matrix, GlyphBytes);
            if (Glyph.gmCellIncX > 0) Width += Glyph.gmCellIncX;
            const uint64_t Pitch = (static_cast<uint64_t>(Glyph.gmBlackBoxX) + 3) & ~uint64_t{3};
            GlyphBytes = std::max(GlyphBytes, Pitch * Glyph.gmBlackBoxY);
        }
    }
    if (Italic && Size > 0) Width += static_cast<uint64_t>(Size) >> 2;

    // The texture is as large as the text, no larger: each page brings new
    // ones, and every texel is cleared, scanned and copied as an 8-bit mask.
    const uint64_t TextureWidth = std::max<uint64_t>(Width, 1);
    const uint64_t TextureHeight = std::max<uint64_t>(Height, 1);
    TextTexture& Entry = m_TextCache[Key];
    // Sides beyond any device's limit take the failed-texture path.
    if (TextureWidth > 0xFFFF || TextureHeight > 0xFFFF ||
        FAILED(D3DXCreateTexture(Device, static_cast<UINT>(TextureWidth), static_cast<UINT>(TextureHeight), 1, 0,
                                 D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Entry.texture))) {
        Entry.texture = nullptr;
        DX9TTrace("Failed : DX9TGraphic::DrawFreeText() D3DXCreateTexture\n");
        return &Entry;
    }

    const size_t BufferSize = static_cast<size_t>(GlyphBytes);
    std::vector<BYTE> GlyphBuffer(BufferSize);
    D3DLOCKED_RECT Locked{};
    if (FAILED(Entry.texture->LockRect(0, &Locked, nullptr, D3DLOCK_DISCARD))) {
        DX9TTrace("Failed : DX9TGraphic::DrawFreeText() LockRect\n");
        // Nothing of it would ever be drawn or counted.
        Entry.texture->Release();
        Entry.texture = nullptr;
        return &Entry;
    }
    // A new texture's texels are all 0 already.
    BYTE* const Pixels = static_cast<BYTE*>(Locked.pBits);

    int64_t PenX = 0;
    int64_t LineY = 0;
    bool Lines = false;
    Entry.pens.clear();
    Entry.pens.reserve(Codes.size());
    for (size_t i = 0; Codes[i] != 0; ++i) {
        const char16_t Code = Codes[i];
        if (Code == LineBreak) {
            LineY += Text_.tmHeight;
            PenX = 0;
            Lines = true;
            continue;
        }
        const GLYPHMETRICS& Glyph = Glyphs[i];
        if (!IsSpace(Code) && Glyph.gmBlackBoxX > 0 && Glyph.gmBlackBoxY > 0) {
            GLYPHMETRICS Bitmap{};
            const DWORD Got = GetGlyphOutlineA(Screen.dc, Code, GGO_GRAY8_BITMAP, &Bitmap,
                                               static_cast<DWORD>(BufferSize), GlyphBuffer.data(), &Matrix);
            const uint64_t Pitch = (static_cast<uint64_t>(Glyph.gmBlackBoxX) + 3) & ~uint64_t{3};
            // A glyph that did not fit or came back empty draws nothing,
            // rather than stale bytes of the previous one.
            if (Got != GDI_ERROR && Got != 0 && Got >= Pitch * Glyph.gmBlackBoxY) {
                const int64_t Top = Text_.tmAscent - Glyph.gmptGlyphOrigin.y + LineY;
                const int64_t Left = Glyph.gmptGlyphOrigin.x + PenX;
                // The columns and rows of the bitmap that fall inside the texture.
                const int64_t FirstColumn = std::max<int64_t>(0, -Left);
                const int64_t EndColumn =
                    std::min<int64_t>(Glyph.gmBlackBoxX, static_cast<int64_t>(TextureWidth) - Left);
                const int64_t FirstRow = std::max<int64_t>(0, -Top);
                const int64_t EndRow = std::min<int64_t>(Glyph.gmBlackBoxY, static_cast<int64_t>(TextureHeight) - Top);
                for (int64_t r = FirstRow; r < EndRow; ++r) {
                    uint32_t* Line = reinterpret_cast<uint32_t*>(Pixels + (Top + r) * Locked.Pitch);
                    const BYTE* Row = GlyphBuffer.data() + r * Pitch;
                    OrCoverage(Line + Left + FirstColumn, Row + FirstColumn, EndColumn - FirstColumn);
                }
            }
        }
        PenX += Glyph.gmCellIncX;
        Entry.pens.push_back(static_cast<int>(std::clamp<int64_t>(PenX, 0, static_cast<int64_t>(Width))));
    }
    Entry.texture->UnlockRect(0);
    Entry.texture->MarkWhiteCoverage();
    if (Lines) Entry.pens.clear();

    return &Book(Key, Entry.texture, static_cast<unsigned>(TextureWidth), static_cast<unsigned>(TextureHeight),
                 static_cast<int>(Width), static_cast<int>(Height));
}

}  // namespace nsDX9T::nsGraphics
