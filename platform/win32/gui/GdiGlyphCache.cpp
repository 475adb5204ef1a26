#include "win32/gui/GdiGlyphCache.h"

#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <cstring>
#include <string>

#include "fonts/EmCell.h"
#include "win32/CodePage.h"

namespace {

// The Unicode scalar of a CP932 code; 0 when it has none.
uint32_t ToUnicode(UINT Code) {
    std::string Bytes;
    if (Code > 0xFF) Bytes += char((Code >> 8) & 0xFF);
    Bytes += char(Code & 0xFF);
    std::string Utf8 = Cp932ToUtf8(Bytes);
    const auto* P = reinterpret_cast<const unsigned char*>(Utf8.data());
    size_t N = Utf8.size();
    uint32_t C = 0;
    if (N >= 1 && P[0] < 0x80) C = P[0];
    else if (N >= 2 && (P[0] & 0xE0) == 0xC0) C = ((P[0] & 0x1Fu) << 6) | (P[1] & 0x3Fu);
    else if (N >= 3 && (P[0] & 0xF0) == 0xE0) C = ((P[0] & 0x0Fu) << 12) | ((P[1] & 0x3Fu) << 6) | (P[2] & 0x3Fu);
    else if (N >= 4 && (P[0] & 0xF8) == 0xF0)
        C = ((P[0] & 0x07u) << 18) | ((P[1] & 0x3Fu) << 12) | ((P[2] & 0x3Fu) << 6) | (P[3] & 0x3Fu);
    return C == 0xFFFD ? 0 : C;
}

}  // namespace

size_t GdiGlyphCache::KeyHash::operator()(const Key& K) const {
    size_t H = std::hash<const void*>()(K.Size);
    H = H * 1000003u ^ std::hash<long>()(long(K.Shift));
    H = H * 1000003u ^ (size_t(K.Code) << 4 | K.Flags);
    return H;
}

GdiGlyphCache::~GdiGlyphCache() { Clear(); }

void GdiGlyphCache::Forget(GdiGlyph& Glyph) {
    if (Glyph.Outline.points) FT_Outline_Done(m_Library, &Glyph.Outline);
    Glyph.Outline = FT_Outline{};
}

void GdiGlyphCache::Clear() {
    for (auto& Entry : m_Glyphs) Forget(Entry.second);
    m_Glyphs.clear();
}

bool GdiGlyphCache::Load(const GdiGlyphStyle& Style, UINT Code, bool ByIndex, bool WithBitmap, GdiGlyph& Out) {
    FT_Face Face = Style.Face;
    FT_Activate_Size(Style.Size);
    FT_UInt Index = ByIndex ? FT_UInt(Code) : 0;
    if (!ByIndex) {
        uint32_t Unicode = ToUnicode(Code);
        Index = Unicode >= 0x20 ? FT_Get_Char_Index(Face, Unicode) : 0;
    }
    ++m_Loads;
    const FT_Int32 Flags = Style.EmCell ? kEmCellLoadFlags : FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(Face, Index, Flags) != 0) return false;
    FT_GlyphSlot Slot = Face->glyph;
    if (Slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (Style.Italic) FT_GlyphSlot_Oblique(Slot);
    if (Style.Bold) {
        if (Style.EmCell) {
            // A cell without room above or below grows bold sideways only.
            const FT_Pos Strength = Face->size->metrics.x_ppem * 64 / 24;
            FT_Outline_EmboldenXY(&Slot->outline, Strength, 0);
            Slot->advance.x += Strength;
        } else {
            FT_GlyphSlot_Embolden(Slot);
        }
    }
    if (Style.EmCell) FT_Outline_Translate(&Slot->outline, 0, Style.Shift);

    // The box is the pixels the outline touches, which are all the renderer
    // can ink; the bitmap is later rendered into exactly this box.
    FT_BBox Box;
    FT_Outline_Get_CBox(&Slot->outline, &Box);
    if (Style.EmCell) {
        // The em box's edges are rounded to 64ths one by one, so one of them
        // may lie a 64th past the cell; that sliver gets no row of its own.
        Box.yMin += 1;
        Box.yMax -= 1;
    }
    const FT_Pos Left = Box.xMin & ~63, Bottom = Box.yMin & ~63;
    const FT_Pos Right = (Box.xMax + 63) & ~63, Top = (Box.yMax + 63) & ~63;
    Out.Empty = Slot->outline.n_points == 0 || Right <= Left || Top <= Bottom;
    GLYPHMETRICS& M = Out.Metrics;
    M.gmBlackBoxX = Out.Empty ? 1 : UINT((Right - Left) >> 6);
    M.gmBlackBoxY = Out.Empty ? 1 : UINT((Top - Bottom) >> 6);
    M.gmptGlyphOrigin = Out.Empty ? POINT{0, 0} : POINT{LONG(Left >> 6), LONG(Top >> 6)};
    M.gmCellIncX = SHORT((Slot->advance.x + 32) >> 6);
    M.gmCellIncY = 0;
    Out.Rendered = Out.Empty;
    if (Out.Empty) return true;
    // Wanted now, the bitmap is rendered from the slot; else the outline is
    // kept until it is.
    if (WithBitmap) {
        FT_Outline_Translate(&Slot->outline, -Left, -Bottom);
        Rasterise(Out, Slot->outline);
        return true;
    }
    if (FT_Outline_New(m_Library, Slot->outline.n_points, Slot->outline.n_contours, &Out.Outline) != 0) return false;
    FT_Outline_Copy(&Slot->outline, &Out.Outline);
    FT_Outline_Translate(&Out.Outline, -Left, -Bottom);
    return true;
}

void GdiGlyphCache::Render(GdiGlyph& Glyph) {
    Rasterise(Glyph, Glyph.Outline);
    Forget(Glyph);
}

void GdiGlyphCache::Rasterise(GdiGlyph& Glyph, FT_Outline& Outline) {
    ++m_Renders;
    const unsigned Width = Glyph.Metrics.gmBlackBoxX, Rows = Glyph.Metrics.gmBlackBoxY;
    // Rendered in 256 levels straight into the padded rows, then brought to
    // GDI's 65 there.
    const size_t Pitch = (Width + 3) & ~3u;
    Glyph.Coverage.assign(Pitch * Rows, 0);
    FT_Bitmap Target{};
    Target.width = Width;
    Target.rows = Rows;
    Target.pitch = int(Pitch);
    Target.buffer = Glyph.Coverage.data();
    Target.num_grays = 256;
    Target.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(m_Library, &Outline, &Target);
    // The nearest of the 65 levels, (g × 64 + 127) / 255, is (g + 2) / 4 for
    // every g of 0 to 255.
    for (uint8_t& Level : Glyph.Coverage) Level = uint8_t((unsigned(Level) + 2) >> 2);
    Glyph.Rendered = true;
}

const GdiGlyph* GdiGlyphCache::Find(const GdiGlyphStyle& Style, UINT Code, bool ByIndex, bool WithBitmap) {
    const uint32_t Flags = (Style.Bold ? 1u : 0u) | (Style.Italic ? 2u : 0u) | (Style.EmCell ? 4u : 0u) |
                           (ByIndex ? 8u : 0u);
    const Key K{Style.Size, Flags, Style.Shift, Code};
    auto It = m_Glyphs.find(K);
    if (It == m_Glyphs.end()) {
        GdiGlyph Glyph;
        if (!Load(Style, Code, ByIndex, WithBitmap, Glyph)) {
            Forget(Glyph);
            return nullptr;
        }
        // Bounded: emptied whole when full, which no caller holds across calls.
        if (m_Glyphs.size() >= kMaxGlyphs) Clear();
        It = m_Glyphs.emplace(K, std::move(Glyph)).first;
    }
    if (WithBitmap && !It->second.Rendered) Render(It->second);
    return &It->second;
}
