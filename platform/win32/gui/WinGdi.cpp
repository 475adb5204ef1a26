#include "win32/gui/WinGdi.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "win32/CodePage.h"

namespace {

// The faces Windows games ask for, answered by the IPA fonts.
struct FaceAlias {
    const char8_t* Windows;  // UTF-8 whatever the execution character set
    const char* Installed;
};
const FaceAlias Aliases[] = {
    {u8"ＭＳ ゴシック", "IPAGothic"},   {u8"ＭＳゴシック", "IPAGothic"},   {u8"MS Gothic", "IPAGothic"},
    {u8"ＭＳ Ｐゴシック", "IPAPGothic"}, {u8"ＭＳＰゴシック", "IPAPGothic"}, {u8"MS PGothic", "IPAPGothic"},
    {u8"MS UI Gothic", "IPAPGothic"},   {u8"メイリオ", "IPAPGothic"},      {u8"Meiryo", "IPAPGothic"},
    {u8"ＭＳ 明朝", "IPAMincho"},       {u8"ＭＳ明朝", "IPAMincho"},       {u8"MS Mincho", "IPAMincho"},
    {u8"ＭＳ Ｐ明朝", "IPAPMincho"},     {u8"ＭＳＰ明朝", "IPAPMincho"},     {u8"MS PMincho", "IPAPMincho"},
};
const char* const FallbackFamily = "IPAGothic";

struct GdiFont {
    LOGFONTA Log{};
    FT_Face Face = nullptr;
    bool SynthBold = false;
    bool SynthItalic = false;
    LONG Cell = 0;    // tmHeight
    LONG Ascent = 0;  // tmAscent
    double Ppem = 0;
    int SelectedIn = 0;
    bool Stock = false;
};

struct GdiContext {
    bool Memory = false;  // CreateCompatibleDC rather than GetDC
    uintptr_t Font = 0;
};

struct GdiState {
    std::mutex Lock;
    FT_Library Library = nullptr;
    bool FontconfigReady = false;
    std::map<uintptr_t, GdiFont> Fonts;
    std::map<uintptr_t, GdiContext> Contexts;
    uintptr_t Next = 0x4000;
    uintptr_t StockFont = 0;
};

GdiState& State() {
    static GdiState* S = new GdiState;
    return *S;
}

bool Ready() {
    auto& S = State();
    if (!S.Library && FT_Init_FreeType(&S.Library) != 0) S.Library = nullptr;
    if (!S.FontconfigReady) S.FontconfigReady = FcInit() == FcTrue;
    return S.Library && S.FontconfigReady;
}

// File and face index fontconfig picks; empty when it knows no font at all.
std::pair<std::string, int> Match(const std::string& Family, bool Bold, bool Italic, bool NeedJapanese) {
    FcPattern* Pattern = FcPatternCreate();
    if (!Family.empty()) FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
    FcPatternAddString(Pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(Pattern, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(Pattern, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    FcResult Result;
    FcPattern* Found = FcFontMatch(nullptr, Pattern, &Result);
    FcPatternDestroy(Pattern);
    std::pair<std::string, int> Out{"", 0};
    if (!Found) return Out;
    FcChar8* File = nullptr;
    FcLangSet* Langs = nullptr;
    bool Japanese = FcPatternGetLangSet(Found, FC_LANG, 0, &Langs) == FcResultMatch &&
                    FcLangSetHasLang(Langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    if ((Japanese || !NeedJapanese) && FcPatternGetString(Found, FC_FILE, 0, &File) == FcResultMatch) {
        Out.first = reinterpret_cast<const char*>(File);
        FcPatternGetInteger(Found, FC_INDEX, 0, &Out.second);
    }
    FcPatternDestroy(Found);
    return Out;
}

FT_Face OpenFace(const LOGFONTA& Log, bool Bold, bool Italic) {
    auto& S = State();
    char Name[33];
    std::memcpy(Name, Log.lfFaceName, 32);
    Name[32] = 0;
    std::string Family = Cp932ToUtf8(Name);
    for (const FaceAlias& A : Aliases)
        if (Family == reinterpret_cast<const char*>(A.Windows)) Family = A.Installed;
    // A Japanese character set needs a face that has the characters, as
    // Windows would substitute one.
    bool NeedJapanese = Log.lfCharSet == SHIFTJIS_CHARSET;
    for (const std::string& Try : {Family, std::string(FallbackFamily)}) {
        auto [File, Index] = Match(Try, Bold, Italic, NeedJapanese);
        FT_Face Face = nullptr;
        if (!File.empty() && FT_New_Face(S.Library, File.c_str(), Index, &Face) == 0) {
            if (FT_IS_SCALABLE(Face)) return Face;
            FT_Done_Face(Face);
        }
    }
    return nullptr;
}

bool SizeFont(GdiFont& F) {
    FT_Face Face = F.Face;
    double Units = Face->units_per_EM ? Face->units_per_EM : 1000;
    double WinAscent = Face->ascender;
    double WinDescent = -Face->descender;
    if (auto* Os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2))) {
        if (Os2->version != 0xFFFF && Os2->usWinAscent + Os2->usWinDescent > 0) {
            WinAscent = Os2->usWinAscent;
            WinDescent = Os2->usWinDescent;
        }
    }
    double CellUnits = WinAscent + WinDescent;
    if (CellUnits <= 0) CellUnits = Units;
    LONG Height = F.Log.lfHeight == 0 ? 16 : F.Log.lfHeight;
    if (Height > 0) {
        F.Cell = Height;
        F.Ppem = Height * Units / CellUnits;
    } else {
        F.Ppem = -double(Height);
        F.Cell = LONG(std::lround(CellUnits * F.Ppem / Units));
    }
    F.Ascent = LONG(std::lround(WinAscent * F.Cell / CellUnits));
    FT_F26Dot6 Size = FT_F26Dot6(std::lround(F.Ppem * 64));
    if (Size < 64) Size = 64;
    return FT_Set_Char_Size(Face, 0, Size, 72, 72) == 0;
}

uintptr_t Key(const void* Handle) { return reinterpret_cast<uintptr_t>(Handle); }

uintptr_t MakeFont(const LOGFONTA& Log, bool Stock) {
    auto& S = State();
    if (!Ready()) return 0;
    bool Bold = Log.lfWeight >= FW_SEMIBOLD;
    bool Italic = Log.lfItalic != 0;
    GdiFont F;
    F.Log = Log;
    F.Log.lfFaceName[31] = 0;
    F.Stock = Stock;
    F.Face = OpenFace(F.Log, Bold, Italic);
    if (!F.Face) return 0;
    F.SynthBold = Bold && !(F.Face->style_flags & FT_STYLE_FLAG_BOLD);
    F.SynthItalic = Italic && !(F.Face->style_flags & FT_STYLE_FLAG_ITALIC);
    if (!SizeFont(F)) {
        FT_Done_Face(F.Face);
        return 0;
    }
    uintptr_t K = S.Next;
    S.Next += 4;
    S.Fonts[K] = F;
    return K;
}

GdiFont* SelectedFont(HDC Context) {
    auto& S = State();
    auto C = S.Contexts.find(Key(Context));
    if (C == S.Contexts.end()) return nullptr;
    if (!C->second.Font) {
        if (!S.StockFont) {
            LOGFONTA Log{};
            Log.lfHeight = 16;
            Log.lfCharSet = SHIFTJIS_CHARSET;
            S.StockFont = MakeFont(Log, true);
            if (!S.StockFont) return nullptr;
        }
        C->second.Font = S.StockFont;
        S.Fonts[S.StockFont].SelectedIn++;
    }
    auto F = S.Fonts.find(C->second.Font);
    return F == S.Fonts.end() ? nullptr : &F->second;
}

bool IsIdentity(const MAT2& M) {
    return M.eM11.value == 1 && M.eM11.fract == 0 && M.eM12.value == 0 && M.eM12.fract == 0 &&
           M.eM21.value == 0 && M.eM21.fract == 0 && M.eM22.value == 1 && M.eM22.fract == 0;
}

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

HFONT CreateFontIndirectA(const LOGFONTA* Font) {
    if (!Font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard Guard(State().Lock);
    uintptr_t K = MakeFont(*Font, false);
    if (!K) SetLastError(ERROR_FILE_NOT_FOUND);
    return reinterpret_cast<HFONT>(K);
}

HFONT CreateFontA(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic,
                  DWORD Underline, DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision, DWORD ClipPrecision,
                  DWORD Quality, DWORD PitchAndFamily, LPCSTR FaceName) {
    LOGFONTA Log{};
    Log.lfHeight = Height;
    Log.lfWidth = Width;
    Log.lfEscapement = Escapement;
    Log.lfOrientation = Orientation;
    Log.lfWeight = Weight;
    Log.lfItalic = BYTE(Italic);
    Log.lfUnderline = BYTE(Underline);
    Log.lfStrikeOut = BYTE(StrikeOut);
    Log.lfCharSet = BYTE(CharSet);
    Log.lfOutPrecision = BYTE(OutPrecision);
    Log.lfClipPrecision = BYTE(ClipPrecision);
    Log.lfQuality = BYTE(Quality);
    Log.lfPitchAndFamily = BYTE(PitchAndFamily);
    if (FaceName) std::strncpy(Log.lfFaceName, FaceName, sizeof Log.lfFaceName - 1);
    return CreateFontIndirectA(&Log);
}

HDC GetDC(HWND) {
    auto& S = State();
    std::lock_guard Guard(S.Lock);
    uintptr_t K = S.Next;
    S.Next += 4;
    S.Contexts[K] = GdiContext{false, 0};
    return reinterpret_cast<HDC>(K);
}

HDC CreateCompatibleDC(HDC) {
    auto& S = State();
    std::lock_guard Guard(S.Lock);
    uintptr_t K = S.Next;
    S.Next += 4;
    S.Contexts[K] = GdiContext{true, 0};
    return reinterpret_cast<HDC>(K);
}

namespace {
BOOL FreeContext(HDC Context, bool Memory) {
    auto& S = State();
    std::lock_guard Guard(S.Lock);
    auto C = S.Contexts.find(Key(Context));
    if (C == S.Contexts.end() || C->second.Memory != Memory) return FALSE;
    auto F = S.Fonts.find(C->second.Font);
    if (F != S.Fonts.end()) F->second.SelectedIn--;
    S.Contexts.erase(C);
    return TRUE;
}
}  // namespace

int ReleaseDC(HWND, HDC Context) { return FreeContext(Context, false) ? 1 : 0; }
BOOL DeleteDC(HDC Context) { return FreeContext(Context, true); }

HGDIOBJ SelectObject(HDC Context, HGDIOBJ Object) {
    auto& S = State();
    std::lock_guard Guard(S.Lock);
    auto C = S.Contexts.find(Key(Context));
    auto F = S.Fonts.find(Key(Object));
    if (C == S.Contexts.end() || F == S.Fonts.end()) return nullptr;
    SelectedFont(Context);  // a context starts with the stock font
    uintptr_t Previous = C->second.Font;
    auto P = S.Fonts.find(Previous);
    if (P != S.Fonts.end()) P->second.SelectedIn--;
    F->second.SelectedIn++;
    C->second.Font = F->first;
    return reinterpret_cast<HGDIOBJ>(Previous);
}

BOOL DeleteObject(HGDIOBJ Object) {
    auto& S = State();
    std::lock_guard Guard(S.Lock);
    auto F = S.Fonts.find(Key(Object));
    if (F == S.Fonts.end()) return FALSE;
    if (F->second.Stock) return TRUE;  // stock objects stay
    if (F->second.SelectedIn > 0) return FALSE;
    FT_Done_Face(F->second.Face);
    S.Fonts.erase(F);
    return TRUE;
}

BOOL GetTextMetricsA(HDC Context, TEXTMETRICA* Metrics) {
    if (!Metrics) return FALSE;
    std::lock_guard Guard(State().Lock);
    GdiFont* F = SelectedFont(Context);
    if (!F) return FALSE;
    FT_Face Face = F->Face;
    double Scale = F->Ppem / (Face->units_per_EM ? Face->units_per_EM : 1000);
    TEXTMETRICA M{};
    M.tmHeight = F->Cell;
    M.tmAscent = F->Ascent;
    M.tmDescent = F->Cell - F->Ascent;
    M.tmInternalLeading = F->Cell - LONG(std::lround(F->Ppem));
    if (M.tmInternalLeading < 0) M.tmInternalLeading = 0;
    M.tmExternalLeading = 0;
    auto* Os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2));
    M.tmAveCharWidth = Os2 && Os2->version != 0xFFFF ? LONG(std::lround(Os2->xAvgCharWidth * Scale))
                                                     : LONG(std::lround(F->Ppem / 2));
    M.tmMaxCharWidth = LONG(std::lround((Face->bbox.xMax - Face->bbox.xMin) * Scale));
    M.tmWeight = F->Log.lfWeight ? F->Log.lfWeight : FW_NORMAL;
    M.tmDigitizedAspectX = 96;
    M.tmDigitizedAspectY = 96;
    M.tmFirstChar = 0x20;
    M.tmLastChar = 0xFC;
    M.tmDefaultChar = 0x1F;
    M.tmBreakChar = 0x20;
    M.tmItalic = F->Log.lfItalic;
    M.tmUnderlined = F->Log.lfUnderline;
    M.tmStruckOut = F->Log.lfStrikeOut;
    M.tmPitchAndFamily = BYTE((F->Log.lfPitchAndFamily & 0xF0) | 0x06);  // scalable, TrueType
    M.tmCharSet = F->Log.lfCharSet;
    *Metrics = M;
    return TRUE;
}

DWORD GetGlyphOutlineA(HDC Context, UINT Code, UINT Format, GLYPHMETRICS* Metrics, DWORD BufferSize,
                       LPVOID Buffer, const MAT2* Matrix) {
    if (!Metrics || !Matrix || !IsIdentity(*Matrix)) return GDI_ERROR;
    bool ByIndex = (Format & GGO_GLYPH_INDEX) != 0;
    UINT Kind = Format & ~UINT(GGO_GLYPH_INDEX);
    if (Kind != GGO_METRICS && Kind != GGO_GRAY8_BITMAP) return GDI_ERROR;
    std::lock_guard Guard(State().Lock);
    GdiFont* F = SelectedFont(Context);
    if (!F) return GDI_ERROR;
    FT_Face Face = F->Face;
    FT_UInt Index = ByIndex ? FT_UInt(Code) : 0;
    if (!ByIndex) {
        uint32_t Unicode = ToUnicode(Code);
        Index = Unicode >= 0x20 ? FT_Get_Char_Index(Face, Unicode) : 0;
    }
    if (FT_Load_Glyph(Face, Index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return GDI_ERROR;
    FT_GlyphSlot Slot = Face->glyph;
    if (F->SynthItalic) FT_GlyphSlot_Oblique(Slot);
    if (F->SynthBold) FT_GlyphSlot_Embolden(Slot);
    if (FT_Render_Glyph(Slot, FT_RENDER_MODE_NORMAL) != 0) return GDI_ERROR;
    const FT_Bitmap& Bitmap = Slot->bitmap;
    bool Empty = Bitmap.width == 0 || Bitmap.rows == 0;
    GLYPHMETRICS M{};
    M.gmBlackBoxX = Empty ? 1 : Bitmap.width;
    M.gmBlackBoxY = Empty ? 1 : Bitmap.rows;
    M.gmptGlyphOrigin = POINT{Empty ? 0 : Slot->bitmap_left, Empty ? 0 : Slot->bitmap_top};
    M.gmCellIncX = SHORT((Slot->advance.x + 32) >> 6);
    M.gmCellIncY = 0;
    *Metrics = M;
    if (Kind == GGO_METRICS) return 1;

    if (Empty) {
        // Nothing to draw; a caller that copies the 1 × 1 box anyway finds no ink.
        if (Buffer && BufferSize >= 4) std::memset(Buffer, 0, 4);
        return 0;
    }
    DWORD Pitch = (Bitmap.width + 3) & ~3u;
    DWORD Needed = Pitch * Bitmap.rows;
    if (!Buffer || BufferSize == 0) return Needed;
    if (BufferSize < Needed) return GDI_ERROR;
    auto* Out = static_cast<unsigned char*>(Buffer);
    std::memset(Out, 0, Needed);
    for (unsigned r = 0; r < Bitmap.rows; ++r) {
        const unsigned char* Row = Bitmap.buffer + ptrdiff_t(r) * Bitmap.pitch;
        for (unsigned c = 0; c < Bitmap.width; ++c) Out[r * Pitch + c] = (unsigned char)((Row[c] * 64 + 127) / 255);
    }
    return Needed;
}
