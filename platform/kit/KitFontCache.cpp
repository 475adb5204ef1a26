/*
 * Resolves a request's face name to a font file through MatchFace, opens it with FreeType and
 * works out the em size, cell height and baseline. Glyphs are rendered on demand and cached by
 * face, size, style and code point. Place walks the text, picks the face or the fallback for each
 * character and moves the pen. Render lays the placed glyphs into one coverage line; Advance only
 * measures. Every public call holds the one mutex, so faces and caches are used by one thread at a
 * time.
 */
#include "KitFontCache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "fonts/EmCell.h"
#include "fonts/FaceMatch.h"
#include "fonts/WindowsFaces.h"
#include "win32/CodePage.h"

namespace {

// How a glyph is drawn: the face at a size, the style, and for a stand-in
// the em box laid onto the cell (unhinted, shifted by Shift).
struct GlyphStyle {
    FT_Face Face;
    // In 26.6 fixed point: 64 per pixel.
    FT_F26Dot6 Ppem;
    bool Bold;
    bool Italic;
    bool EmCell;
    // Vertical offset in 26.6 units moved onto the outline; used only when EmCell is set.
    FT_Pos Shift;
};

struct GlyphKey {
    GlyphStyle Style;
    char32_t Code;
    // Every style field is compared, since any of them changes the bitmap.
    bool operator==(const GlyphKey& O) const {
        return Style.Face == O.Style.Face && Style.Ppem == O.Style.Ppem && Style.Bold == O.Style.Bold &&
               Style.Italic == O.Style.Italic && Style.EmCell == O.Style.EmCell && Style.Shift == O.Style.Shift &&
               Code == O.Code;
    }
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& K) const {
        size_t H = std::hash<const void*>()(K.Style.Face);
        H = H * 1000003u ^ std::hash<long>()(long(K.Style.Ppem));
        H = H * 1000003u ^ std::hash<long>()(long(K.Style.Shift));
        // The code point is shifted left three bits to leave room for the three flags.
        H = H * 1000003u ^
            (size_t(K.Code) << 3 | size_t(K.Style.EmCell) << 2 | size_t(K.Style.Bold) << 1 | size_t(K.Style.Italic));
        return H;
    }
};

struct Glyph {
    int Left = 0;  // from the pen to the bitmap's left edge
    int Top = 0;   // from the baseline up to the bitmap's top row
    int Width = 0;
    int Height = 0;
    int Advance = 0;  // pixels
    // Width x Height bytes, rows packed top down.
    std::vector<uint8_t> Coverage;
};

// Vertical metrics in font units: the Windows cell when the font has it.
void CellMetrics(FT_Face Face, double& Ascent, double& Descent) {
    const TT_OS2* Os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF.
    if (Os2 && Os2->version != 0xFFFF && Os2->usWinAscent + Os2->usWinDescent > 0) {
        Ascent = Os2->usWinAscent;
        Descent = Os2->usWinDescent;
    } else if (Face->ascender - Face->descender > 0) {
        Ascent = Face->ascender;
        Descent = -Face->descender;
    } else {
        // The last resort, for a font where neither source gives a positive height.
        Ascent = Face->units_per_EM * 0.88;
        Descent = Face->units_per_EM * 0.12;
    }
}

// Where glyphs overlap the line keeps the larger coverage. Apart, so that it
// is vectorised.
void MaxInto(uint8_t* __restrict Line, const uint8_t* __restrict Glyph, int Count) {
    for (int i = 0; i < Count; ++i) Line[i] = std::max(Line[i], Glyph[i]);
}

// How the characters of a request are drawn: the face, the face that gives
// what it lacks, the glyph style, and the cell.
struct LineSetup {
    FT_Face Face = nullptr;
    FT_Face Fallback = nullptr;
    GlyphStyle Style{};
    int CellHeight = 0;
    int Baseline = 0;
};

}  // namespace

struct KitFontCache::Impl {
    static constexpr size_t kMaxGlyphs = 8192;

    std::mutex Lock;
    FT_Library Library = nullptr;
    bool FontconfigReady = false;
    // A failed match is kept too, with an empty path, so it is not tried again.
    std::map<std::tuple<std::string, bool, bool>, FaceFile> Resolved;  // CP932 face, bold, italic
    std::map<std::pair<std::string, int>, FT_Face> Faces;              // font file -> open face
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> Glyphs;

    // The kit's fonts are made with the Shift_JIS character set.
    const FaceFile* Resolve(const std::string& FaceCp932, bool Bold, bool Italic) {
        const auto Key = std::make_tuple(FaceCp932, Bold, Italic);
        auto It = Resolved.find(Key);
        if (It != Resolved.end()) return It->second.Path.empty() ? nullptr : &It->second;
        return &(Resolved[Key] = MatchFace(Cp932ToUtf8(FaceCp932), Bold, Italic, true));
    }

    FT_Face Open(const FaceFile& File) {
        auto Key = std::make_pair(File.Path, File.Index);
        auto It = Faces.find(Key);
        if (It != Faces.end()) return It->second;
        FT_Face Face = nullptr;
        // A file that fails to open, or a face that cannot scale, is remembered as null and not
        // opened again.
        if (FT_New_Face(Library, File.Path.c_str(), File.Index, &Face) != 0) Face = nullptr;
        if (Face && !FT_IS_SCALABLE(Face)) {
            FT_Done_Face(Face);
            Face = nullptr;
        }
        Faces[Key] = Face;
        return Face;
    }

    const Glyph* Load(const GlyphStyle& Style, char32_t Code) {
        GlyphKey Key{Style, Code};
        auto It = Glyphs.find(Key);
        if (It != Glyphs.end()) return &It->second;

        Glyph G;
        FT_Face Face = Style.Face;
        // The size is set on every load because one face serves every size; at 72 dpi, points
        // equal pixels.
        FT_Set_Char_Size(Face, 0, Style.Ppem, 72, 72);
        // A 16.16 shear of 0x3333/0x10000, about 0.2: the glyph leans right by a fifth of its
        // height.
        FT_Matrix Shear{0x10000, Style.Italic ? 0x3333 : 0, 0, 0x10000};
        FT_Set_Transform(Face, &Shear, nullptr);
        FT_UInt Index = FT_Get_Char_Index(Face, Code);
        // Embedded bitmaps are skipped so that every glyph is an outline that can be sheared and
        // emboldened.
        if (FT_Load_Glyph(Face, Index, Style.EmCell ? kEmCellLoadFlags : FT_LOAD_NO_BITMAP) == 0) {
            FT_GlyphSlot Slot = Face->glyph;
            FT_Pos Extra = 0;
            if (Slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (Style.EmCell) FT_Outline_Translate(&Slot->outline, 0, Style.Shift);
                if (Style.Bold) {
                    // A cell without room above or below grows bold sideways only.
                    Extra = std::max<FT_Pos>(Style.Ppem / 24, 32);
                    FT_Outline_EmboldenXY(&Slot->outline, Extra, Style.EmCell ? 0 : Extra);
                }
            }
            if (FT_Render_Glyph(Slot, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& B = Slot->bitmap;
                G.Left = Slot->bitmap_left;
                G.Top = Slot->bitmap_top;
                G.Width = int(B.width);
                G.Height = int(B.rows);
                G.Coverage.resize(size_t(G.Width) * size_t(G.Height));
                for (int Row = 0; Row < G.Height; ++Row) {
                    const unsigned char* Src = B.buffer + ptrdiff_t(Row) * B.pitch;
                    std::copy_n(Src, G.Width, G.Coverage.begin() + ptrdiff_t(Row) * G.Width);
                }
            }
            // Extra widens the advance so bold glyphs do not touch; 26.6 rounds to pixels, so 800
            // + 64 gives (864+32)>>6 = 14. A glyph that fails to load keeps advance 0 and no
            // bitmap, and is cached that way.
            G.Advance = int((Slot->advance.x + Extra + 32) >> 6);
        }
        // The transform is reset so later loads of this face in another style are not sheared.
        FT_Set_Transform(Face, nullptr, nullptr);
        return &(Glyphs[Key] = std::move(G));
    }

    bool SetUp(const KitFontRequest& Request, LineSetup& Out) {
        // Height 0 draws nothing; without a library every request is refused.
        if (Request.Height == 0 || !Library) return false;
        const bool Bold = Request.Weight >= 600;
        const FaceFile* File = Resolve(Request.Face, Bold, Request.Italic);
        FT_Face Face = File ? Open(*File) : nullptr;
        if (!Face) return false;
        // A character the face lacks is taken from the Japanese Gothic.
        const FaceFile* FallbackFile = Resolve(kFallbackFamily, false, false);
        Out.Face = Face;
        Out.Fallback = FallbackFile ? Open(*FallbackFile) : nullptr;

        // Either sign of the height gives a size, capped at kMaxHeight.
        const int Size = std::min(std::abs(Request.Height), KitFontCache::kMaxHeight);
        // What the face found does not have of the style is drawn.
        Out.Style = GlyphStyle{Face,
                               0,
                               Bold && !(Face->style_flags & FT_STYLE_FLAG_BOLD),
                               Request.Italic && !(Face->style_flags & FT_STYLE_FLAG_ITALIC),
                               File->StandIn,
                               0};
        if (File->StandIn) {
            // Cell and em are one, whichever of the two the height gives.
            const EmCell Cell = FitEmToCell(Face, Size);
            Out.Style.Ppem = Cell.Ppem;
            Out.Style.Shift = Cell.Shift;
            Out.CellHeight = Cell.Height;
            Out.Baseline = Cell.Ascent;
        } else {
            double Ascent, Descent;
            CellMetrics(Face, Ascent, Descent);
            const double Upem = Face->units_per_EM > 0 ? Face->units_per_EM : 1000.0;
            double PpemPx;
            if (Request.Height > 0) {
                // The height is the cell's; the em is what of it the font's cell leaves.
                PpemPx = Size * Upem / (Ascent + Descent);
                Out.CellHeight = Size;
                Out.Baseline = int(std::lround(Size * Ascent / (Ascent + Descent)));
            } else {
                PpemPx = Size;
                // The same font at Size 16 gives a cell of lround(16*1250/1000) = 20 and baseline
                // 16.
                Out.CellHeight = std::max(1, int(std::lround(Size * (Ascent + Descent) / Upem)));
                Out.Baseline = int(std::lround(Size * Ascent / Upem));
            }
            // The em goes to 26.6 units, at least one pixel.
            Out.Style.Ppem = std::max<FT_F26Dot6>(FT_F26Dot6(std::lround(PpemPx * 64)), 64);
        }
        return true;
    }

    template <class OnGlyph>
    int Place(const LineSetup& L, const std::u32string& Text, OnGlyph&& Each) {
        // Bounded: emptied between lines, never under the glyphs of one.
        if (Glyphs.size() + Text.size() > kMaxGlyphs) Glyphs.clear();
        int Pen = 0;
        for (char32_t Code : Text) {
            // Control characters are skipped and do not move the pen.
            if (Code < 0x20 || Code == 0x7F) continue;
            GlyphStyle Use = L.Style;
            // The fallback serves only a character that the face lacks and the fallback has.
            if (L.Fallback && L.Fallback != L.Face && FT_Get_Char_Index(L.Face, Code) == 0 &&
                FT_Get_Char_Index(L.Fallback, Code) != 0)
                Use.Face = L.Fallback;
            const Glyph* G = Load(Use, Code);
            // The line ends at the first glyph whose ink would start at or past kMaxWidth.
            if (Pen + std::max(G->Left, 0) >= KitFontCache::kMaxWidth) break;
            Each(*G, Pen);
            Pen += G->Advance;
        }
        return Pen;
    }
};

KitFontCache& KitFontCache::Instance() {
    // A function-local static, built on the first call and destroyed at exit.
    static KitFontCache Cache;
    return Cache;
}

KitFontCache::KitFontCache() : m_Impl(new Impl) {
    // On failure Library stays null and SetUp refuses every request.
    if (FT_Init_FreeType(&m_Impl->Library) != 0) m_Impl->Library = nullptr;
    m_Impl->FontconfigReady = FcInit() == FcTrue;
}

KitFontCache::~KitFontCache() {
    for (auto& Entry : m_Impl->Faces)
        if (Entry.second) FT_Done_Face(Entry.second);
    if (m_Impl->Library) FT_Done_FreeType(m_Impl->Library);
    if (m_Impl->FontconfigReady) FcFini();
    delete m_Impl;
}

std::string KitFontCache::ResolveFamily(const std::string& FaceCp932) {
    std::lock_guard<std::mutex> Guard(m_Impl->Lock);
    const FaceFile* File = m_Impl->Resolve(FaceCp932, false, false);
    return File ? File->Family : std::string();
}

void KitFontCache::ForgetGlyphs() {
    std::lock_guard<std::mutex> Guard(m_Impl->Lock);
    m_Impl->Glyphs.clear();
}

KitTextCoverage KitFontCache::Render(const KitFontRequest& Request, const std::u32string& Text) {
    KitTextCoverage Out;
    if (Text.empty()) return Out;
    std::lock_guard<std::mutex> Guard(m_Impl->Lock);
    LineSetup L;
    if (!m_Impl->SetUp(Request, L)) return Out;

    struct Placed {
        const Glyph* G;
        int X;
    };
    std::vector<Placed> Glyphs;
    int Right = 0;
    // Right catches ink past the pen, such as an italic overhang on the last glyph.
    const int Pen = m_Impl->Place(L, Text, [&](const Glyph& G, int X) {
        Glyphs.push_back({&G, X});
        Right = std::max(Right, X + G.Left + G.Width);
    });
    // The line is as wide as the pen or the ink, whichever reaches further, capped at kMaxWidth.
    Out.Width = std::min(std::max(Pen, Right), int(kMaxWidth));
    Out.Height = L.CellHeight;
    if (Out.Width <= 0) return KitTextCoverage();
    Out.Alpha.assign(size_t(Out.Width) * size_t(Out.Height), 0);
    for (const Placed& P : Glyphs) {
        const Glyph& G = *P.G;
        // The columns and rows of the glyph that fall on the line.
        const int Left = P.X + G.Left;
        // Glyph columns left of 0 or past the line are cut: a glyph at Left -2 starts at its
        // column 2.
        const int FirstColumn = std::max(0, -Left), EndColumn = std::min(G.Width, Out.Width - Left);
        const int Top = L.Baseline - G.Top;
        // Rows are cut to the cell: baseline 16 with a glyph top of 12 puts its first row at row
        // 4.
        const int FirstRow = std::max(0, -Top), EndRow = std::min(G.Height, Out.Height - Top);
        for (int Row = FirstRow; Row < EndRow; ++Row)
            MaxInto(Out.Alpha.data() + size_t(Top + Row) * size_t(Out.Width) + size_t(Left + FirstColumn),
                    G.Coverage.data() + size_t(Row) * size_t(G.Width) + size_t(FirstColumn), EndColumn - FirstColumn);
    }
    return Out;
}

int KitFontCache::Advance(const KitFontRequest& Request, const std::u32string& Text) {
    if (Text.empty()) return 0;
    std::lock_guard<std::mutex> Guard(m_Impl->Lock);
    LineSetup L;
    if (!m_Impl->SetUp(Request, L)) return 0;
    // The same Place as Render, so the pen agrees with where Render puts the glyphs; ink beyond
    // the pen is not counted.
    return std::min(m_Impl->Place(L, Text, [](const Glyph&, int) {}), int(kMaxWidth));
}

std::u32string KitCp932ToUtf32(const std::string& Cp932) {
    const std::string Utf8 = Cp932ToUtf8(Cp932);
    std::u32string Out;
    for (size_t i = 0; i < Utf8.size();) {
        const unsigned char C = static_cast<unsigned char>(Utf8[i]);
        // The lead byte alone sets the length; continuation bytes are not checked.
        int Len = C < 0x80 ? 1 : (C >> 5) == 0x6 ? 2 : (C >> 4) == 0xE ? 3 : (C >> 3) == 0x1E ? 4 : 0;
        // A bad lead byte or a truncated sequence gives U+FFFD and moves one byte on.
        if (Len == 0 || i + size_t(Len) > Utf8.size()) {
            Out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // 0x7F >> Len keeps the payload bits of the lead byte: 0x1F for 2 bytes, 0x0F for 3, 0x07
        // for 4.
        char32_t Code = Len == 1 ? C : (C & (0x7F >> Len));
        for (int k = 1; k < Len; ++k) Code = (Code << 6) | (static_cast<unsigned char>(Utf8[i + size_t(k)]) & 0x3F);
        Out.push_back(Code);
        i += size_t(Len);
    }
    return Out;
}
