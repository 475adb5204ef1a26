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
#include <strings.h>
#include <tuple>
#include <unordered_map>

#include "fonts/EmCell.h"
#include "win32/CodePage.h"

namespace {

// The Windows faces that scripts name, and the installed fonts that stand in
// for them. The names are CP932, as the engine hands them over.
struct Alias {
    const char* Windows;
    const char* Family;
};
const Alias kAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},   {"ＭＳゴシック", "IPAGothic"},  {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},   {"MS UI Gothic", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},       {"ＭＳ明朝", "IPAMincho"},      {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},   {"メイリオ", "IPAPGothic"},
    {"Meiryo", "IPAPGothic"},
};
const char kFallbackFamily[] = "IPAGothic";

struct FontFile {
    std::string Path;
    int Index = 0;
    std::string Family;
    bool StandIn = false;  // answers a Windows face: its em fills the cell
};

// Asks fontconfig for Family (UTF-8) with Japanese coverage. With Exact, the
// match counts only when one of its families is the one asked for.
bool Match(const std::string& Family, bool Exact, FontFile& Out) {
    FcPattern* Pattern = FcPatternCreate();
    if (!Pattern) return false;
    if (!Family.empty()) FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
    FcPatternAddString(Pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    FcResult Result;
    FcPattern* Found = FcFontMatch(nullptr, Pattern, &Result);
    FcPatternDestroy(Pattern);
    if (!Found) return false;
    bool Ok = false;
    FcChar8* File = nullptr;
    if (FcPatternGetString(Found, FC_FILE, 0, &File) == FcResultMatch) {
        bool Named = !Exact;
        FcChar8* Name = nullptr;
        for (int i = 0; FcPatternGetString(Found, FC_FAMILY, i, &Name) == FcResultMatch; ++i) {
            if (i == 0) Out.Family = reinterpret_cast<const char*>(Name);
            if (strcasecmp(reinterpret_cast<const char*>(Name), Family.c_str()) == 0) Named = true;
        }
        int Index = 0;
        FcPatternGetInteger(Found, FC_INDEX, 0, &Index);
        Out.Path = reinterpret_cast<const char*>(File);
        Out.Index = Index;
        Ok = Named;
    }
    FcPatternDestroy(Found);
    return Ok;
}

// How a glyph is drawn: the face at a size, the style, and for a stand-in
// the em box laid onto the cell (unhinted, shifted by Shift).
struct GlyphStyle {
    FT_Face Face;
    FT_F26Dot6 Ppem;
    bool Bold;
    bool Italic;
    bool EmCell;
    FT_Pos Shift;
};

struct GlyphKey {
    GlyphStyle Style;
    char32_t Code;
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
        H = H * 1000003u ^
            (size_t(K.Code) << 3 | size_t(K.Style.EmCell) << 2 | size_t(K.Style.Bold) << 1 | size_t(K.Style.Italic));
        return H;
    }
};

struct Glyph {
    int Left = 0;     // from the pen to the bitmap's left edge
    int Top = 0;      // from the baseline up to the bitmap's top row
    int Width = 0;
    int Height = 0;
    int Advance = 0;  // pixels
    std::vector<uint8_t> Coverage;
};

// Vertical metrics in font units: the Windows cell when the font has it.
void CellMetrics(FT_Face Face, double& Ascent, double& Descent) {
    const TT_OS2* Os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2));
    if (Os2 && Os2->version != 0xFFFF && Os2->usWinAscent + Os2->usWinDescent > 0) {
        Ascent = Os2->usWinAscent;
        Descent = Os2->usWinDescent;
    } else if (Face->ascender - Face->descender > 0) {
        Ascent = Face->ascender;
        Descent = -Face->descender;
    } else {
        Ascent = Face->units_per_EM * 0.88;
        Descent = Face->units_per_EM * 0.12;
    }
}

}  // namespace

struct KitFontCache::Impl {
    static constexpr size_t kMaxGlyphs = 8192;

    std::mutex Lock;
    FT_Library Library = nullptr;
    bool FontconfigReady = false;
    std::map<std::string, FontFile> Resolved;                 // CP932 face -> font file
    std::map<std::pair<std::string, int>, FT_Face> Faces;     // font file -> open face
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> Glyphs;

    const FontFile* Resolve(const std::string& FaceCp932) {
        auto It = Resolved.find(FaceCp932);
        if (It != Resolved.end()) return It->second.Path.empty() ? nullptr : &It->second;
        FontFile File;
        std::string Family;
        for (const Alias& A : kAliases)
            if (FaceCp932 == A.Windows) Family = A.Family;
        // A Windows face, named or answered by the fallback, is drawn as one.
        File.StandIn = !Family.empty();
        if (Family.empty()) Family = Cp932ToUtf8(FaceCp932);
        if (FontconfigReady && !Match(Family, true, File)) {
            File.StandIn = true;
            if (!(Match(kFallbackFamily, true, File) || Match(std::string(), false, File))) File = FontFile();
        }
        return &(Resolved[FaceCp932] = File);
    }

    FT_Face Open(const FontFile& File) {
        auto Key = std::make_pair(File.Path, File.Index);
        auto It = Faces.find(Key);
        if (It != Faces.end()) return It->second;
        FT_Face Face = nullptr;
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
        FT_Set_Char_Size(Face, 0, Style.Ppem, 72, 72);
        FT_Matrix Shear{0x10000, Style.Italic ? 0x3333 : 0, 0, 0x10000};
        FT_Set_Transform(Face, &Shear, nullptr);
        FT_UInt Index = FT_Get_Char_Index(Face, Code);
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
            G.Advance = int((Slot->advance.x + Extra + 32) >> 6);
        }
        FT_Set_Transform(Face, nullptr, nullptr);
        return &(Glyphs[Key] = std::move(G));
    }
};

KitFontCache& KitFontCache::Instance() {
    static KitFontCache Cache;
    return Cache;
}

KitFontCache::KitFontCache() : m_Impl(new Impl) {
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
    const FontFile* File = m_Impl->Resolve(FaceCp932);
    return File ? File->Family : std::string();
}

KitTextCoverage KitFontCache::Render(const KitFontRequest& Request, const std::u32string& Text) {
    KitTextCoverage Out;
    if (Request.Height == 0 || Text.empty()) return Out;
    std::lock_guard<std::mutex> Guard(m_Impl->Lock);
    if (!m_Impl->Library) return Out;
    const FontFile* File = m_Impl->Resolve(Request.Face);
    FT_Face Face = File ? m_Impl->Open(*File) : nullptr;
    if (!Face) return Out;
    // A character the face lacks is taken from the Japanese Gothic.
    const FontFile* FallbackFile = m_Impl->Resolve(kFallbackFamily);
    FT_Face Fallback = FallbackFile ? m_Impl->Open(*FallbackFile) : nullptr;

    const int Size = std::min(std::abs(Request.Height), kMaxHeight);
    const bool Bold = Request.Weight >= 600;
    GlyphStyle Style{Face, 0, Bold, Request.Italic, File->StandIn, 0};
    int CellHeight, Baseline;
    if (File->StandIn) {
        // Cell and em are one, whichever of the two the height gives.
        const EmCell Cell = FitEmToCell(Face, Size);
        Style.Ppem = Cell.Ppem;
        Style.Shift = Cell.Shift;
        CellHeight = Cell.Height;
        Baseline = Cell.Ascent;
    } else {
        double Ascent, Descent;
        CellMetrics(Face, Ascent, Descent);
        const double Upem = Face->units_per_EM > 0 ? Face->units_per_EM : 1000.0;
        double PpemPx;
        if (Request.Height > 0) {
            // The height is the cell's; the em is what of it the font's cell leaves.
            PpemPx = Size * Upem / (Ascent + Descent);
            CellHeight = Size;
            Baseline = int(std::lround(Size * Ascent / (Ascent + Descent)));
        } else {
            PpemPx = Size;
            CellHeight = std::max(1, int(std::lround(Size * (Ascent + Descent) / Upem)));
            Baseline = int(std::lround(Size * Ascent / Upem));
        }
        Style.Ppem = std::max<FT_F26Dot6>(FT_F26Dot6(std::lround(PpemPx * 64)), 64);
    }
    // Bounded: emptied between lines, never under the glyphs of one.
    if (m_Impl->Glyphs.size() + Text.size() > Impl::kMaxGlyphs) m_Impl->Glyphs.clear();

    struct Placed {
        const Glyph* G;
        int X;
    };
    std::vector<Placed> Line;
    int Pen = 0, Right = 0;
    for (char32_t Code : Text) {
        if (Code < 0x20 || Code == 0x7F) continue;
        GlyphStyle Use = Style;
        if (Fallback && Fallback != Face && FT_Get_Char_Index(Face, Code) == 0 && FT_Get_Char_Index(Fallback, Code) != 0)
            Use.Face = Fallback;
        const Glyph* G = m_Impl->Load(Use, Code);
        if (Pen + std::max(G->Left, 0) >= kMaxWidth) break;
        Line.push_back({G, Pen});
        Right = std::max(Right, Pen + G->Left + G->Width);
        Pen += G->Advance;
    }
    Out.Width = std::min(std::max(Pen, Right), int(kMaxWidth));
    Out.Height = CellHeight;
    if (Out.Width <= 0) return KitTextCoverage();
    Out.Alpha.assign(size_t(Out.Width) * size_t(Out.Height), 0);
    for (const Placed& P : Line) {
        const Glyph& G = *P.G;
        for (int Row = 0; Row < G.Height; ++Row) {
            const int Y = Baseline - G.Top + Row;
            if (Y < 0 || Y >= Out.Height) continue;
            for (int Col = 0; Col < G.Width; ++Col) {
                const int X = P.X + G.Left + Col;
                if (X < 0 || X >= Out.Width) continue;
                uint8_t& Dst = Out.Alpha[size_t(Y) * size_t(Out.Width) + size_t(X)];
                Dst = std::max(Dst, G.Coverage[size_t(Row) * size_t(G.Width) + size_t(Col)]);
            }
        }
    }
    return Out;
}

std::u32string KitCp932ToUtf32(const std::string& Cp932) {
    const std::string Utf8 = Cp932ToUtf8(Cp932);
    std::u32string Out;
    for (size_t i = 0; i < Utf8.size();) {
        const unsigned char C = static_cast<unsigned char>(Utf8[i]);
        int Len = C < 0x80 ? 1 : (C >> 5) == 0x6 ? 2 : (C >> 4) == 0xE ? 3 : (C >> 3) == 0x1E ? 4 : 0;
        if (Len == 0 || i + size_t(Len) > Utf8.size()) {
            Out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t Code = Len == 1 ? C : (C & (0x7F >> Len));
        for (int k = 1; k < Len; ++k) Code = (Code << 6) | (static_cast<unsigned char>(Utf8[i + size_t(k)]) & 0x3F);
        Out.push_back(Code);
        i += size_t(Len);
    }
    return Out;
}
