// The glyphs of the GDI stand-in's fonts, kept by font, size and character:
// a glyph's metrics come from its outline alone, and its bitmap is rendered
// from that outline the first time it is asked for, once. Bounded; not
// locked (the GDI state's lock covers it).
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "win32/gui/WinGdi.h"

// What decides a glyph's look besides its character.
struct GdiGlyphStyle {
    FT_Face Face = nullptr;
    FT_Size Size = nullptr;  // the face at its size
    bool Bold = false;       // drawn bolder than the face
    bool Italic = false;     // slanted by the renderer
    bool EmCell = false;     // the em laid onto the cell: unhinted, moved up by Shift
    FT_Pos Shift = 0;        // 26.6
};

struct GdiGlyph {
    GLYPHMETRICS Metrics{};
    bool Empty = true;  // no ink: a 1 x 1 box
    bool Rendered = false;
    std::vector<uint8_t> Coverage;  // levels 0..64, rows padded to 4 bytes, once rendered
    FT_Outline Outline{};           // until rendered, unless rendered at once; placed at the box's corner
};

class GdiGlyphCache {
public:
    static constexpr size_t kMaxGlyphs = 16384;

    explicit GdiGlyphCache(FT_Library Library) : m_Library(Library) {}
    ~GdiGlyphCache();
    GdiGlyphCache(const GdiGlyphCache&) = delete;
    GdiGlyphCache& operator=(const GdiGlyphCache&) = delete;

    // The glyph of Code (a CP932 character, or a glyph index when ByIndex),
    // with its bitmap when WithBitmap. Null when the face cannot load it.
    // Valid until the next call.
    const GdiGlyph* Find(const GdiGlyphStyle& Style, UINT Code, bool ByIndex, bool WithBitmap);

    void Clear();
    // Outlines loaded and bitmaps rendered so far.
    uint64_t Loads() const { return m_Loads; }
    uint64_t Renders() const { return m_Renders; }

private:
    struct Key {
        FT_Size Size;
        uint32_t Flags;  // bold, italic, em cell, by index
        FT_Pos Shift;
        UINT Code;
        bool operator==(const Key& O) const {
            return Size == O.Size && Flags == O.Flags && Shift == O.Shift && Code == O.Code;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& K) const;
    };

    bool Load(const GdiGlyphStyle& Style, UINT Code, bool ByIndex, bool WithBitmap, GdiGlyph& Out);
    // The kept outline rendered, then let go.
    void Render(GdiGlyph& Glyph);
    // Outline, placed at the box's corner, rendered into Glyph's coverage.
    void Rasterise(GdiGlyph& Glyph, FT_Outline& Outline);
    void Forget(GdiGlyph& Glyph);

    FT_Library m_Library;
    std::unordered_map<Key, GdiGlyph, KeyHash> m_Glyphs;
    uint64_t m_Loads = 0;
    uint64_t m_Renders = 0;
};
