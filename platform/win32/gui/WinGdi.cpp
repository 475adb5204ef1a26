/*
 * Emulates GDI fonts and device contexts on top of FreeType faces. One process-wide state holds a
 * font map and a context map, both keyed by integers taken from one counter, under one mutex that
 * each entry point takes; the helpers in the anonymous namespace expect it already held.
 * CreateFontA builds a LOGFONTA for CreateFontIndirectA, and MakeFont chooses a face through
 * GdiFaces and sizes it in SizeFont. A context with no font gets a shared stock font on first use.
 * GetTextMetricsA derives Windows metrics from the font's cell and face tables, and
 * GetGlyphOutlineA serves metrics or 8-bit coverage from the glyph cache.
 */
#include "win32/gui/WinGdi.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "fonts/EmCell.h"
#include "win32/gui/GdiFaces.h"
#include "win32/gui/GdiGlyphCache.h"
#include "win32/gui/WinGuiTestHooks.h"

namespace {

// One created font: the caller's LOGFONTA, the resolved face and size, and the cell geometry that
// SizeFont computes once.
struct GdiFont {
    LOGFONTA Log{};
    GdiGlyphStyle Style;  // face, size and what the renderer adds
    LONG Cell = 0;        // tmHeight
    LONG Ascent = 0;      // tmAscent
    // Pixels per em the face is sized to; it may be fractional when the height gave the cell.
    double Ppem = 0;
    // Number of contexts that have this font selected; DeleteObject refuses while it is above
    // zero.
    int SelectedIn = 0;
    // Set only for the shared default font, which DeleteObject never erases.
    bool Stock = false;
};

struct GdiContext {
    bool Memory = false;  // CreateCompatibleDC rather than GetDC
    // Key of the selected font; 0 until SelectObject or SelectedFont puts one in.
    uintptr_t Font = 0;
};

struct GdiState {
    std::mutex Lock;
    GdiFaces Faces;
    GdiGlyphCache* Glyphs = nullptr;  // once FreeType is up
    std::map<uintptr_t, GdiFont> Fonts;
    std::map<uintptr_t, GdiContext> Contexts;
    // One counter serves fonts and contexts alike, so no key names both, and since it starts above
    // zero, 0 can mean failure or no font.
    uintptr_t Next = 0x4000;
    // 0 until a context first needs a default font.
    uintptr_t StockFont = 0;
};

GdiState& State() {
    // Allocated once and never freed, so the state stays usable even during static destruction.
    static GdiState* S = new GdiState;
    return *S;
}

// False while GdiFaces is not ready; on the first ready call it also creates the glyph cache on
// the faces' FreeType library.
bool Ready() {
    auto& S = State();
    if (!S.Faces.Ready()) return false;
    if (!S.Glyphs) S.Glyphs = new GdiGlyphCache(S.Faces.Library());
    return true;
}

// The cell of the font and the face's size for it.
bool SizeFont(GdiFont& F) {
    auto& S = State();
    FT_Face Face = F.Style.Face;
    // A height of 0 is treated as 16.
    LONG Height = F.Log.lfHeight == 0 ? 16 : F.Log.lfHeight;
    // Here the sign of the height is ignored: -20 and 20 both give Pixels 20, the face is sized to
    // 20 × 64 in 26.6 units, and FitEmToCell supplies cell, ascent and shift, with Ppem equal to
    // the cell.
    if (F.Style.EmCell) {
        // Cell and em are one, whichever of the two the height gives.
        const int Pixels = int(std::min<LONG>(std::abs(Height), 0x7FFF));
        F.Style.Size = S.Faces.Size(Face, FT_F26Dot6(std::max(Pixels, 1)) * 64);
        if (!F.Style.Size) return false;
        const EmCell Cell = FitEmToCell(Face, Pixels);
        F.Cell = Cell.Height;
        F.Ascent = Cell.Ascent;
        F.Ppem = Cell.Height;
        F.Style.Shift = Cell.Shift;
        return true;
    }
    // A face reporting 0 units per em is treated as having 1000.
    double Units = Face->units_per_EM ? Face->units_per_EM : 1000;
    double WinAscent = Face->ascender;
    double WinDescent = -Face->descender;
    // The OS/2 win ascent and descent are used when the table exists, its version is not 0xFFFF
    // and they sum above zero; otherwise FreeType's ascender and descender.
    if (auto* Os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2))) {
        if (Os2->version != 0xFFFF && Os2->usWinAscent + Os2->usWinDescent > 0) {
            WinAscent = Os2->usWinAscent;
            WinDescent = Os2->usWinDescent;
        }
    }
    double CellUnits = WinAscent + WinDescent;
    if (CellUnits <= 0) CellUnits = Units;
    // With 2048 units and win metrics 1854 + 434 = 2288: height 16 gives Cell 16 and Ppem 16 ×
    // 2048 / 2288 ≈ 14.32; height -16 gives Ppem 16 and Cell round(17.875) = 18, then Ascent
    // round(1854 × 18 / 2288) = 15.
    if (Height > 0) {
        F.Cell = Height;
        F.Ppem = Height * Units / CellUnits;
    } else {
        F.Ppem = -double(Height);
        F.Cell = LONG(std::lround(CellUnits * F.Ppem / Units));
    }
    F.Ascent = LONG(std::lround(WinAscent * F.Cell / CellUnits));
    // 26.6 fixed point; 14.32 ppem becomes 917, and anything below one pixel is raised to 64.
    FT_F26Dot6 Size = FT_F26Dot6(std::lround(F.Ppem * 64));
    if (Size < 64) Size = 64;
    F.Style.Size = S.Faces.Size(Face, Size);
    return F.Style.Size != nullptr;
}

uintptr_t Key(const void* Handle) { return reinterpret_cast<uintptr_t>(Handle); }

// Weights from FW_SEMIBOLD (600) up count as bold. Bold and italic are synthesised only when the
// chosen face lacks that style. A key is taken only after sizing succeeds, so a failure uses up no
// handle and returns 0.
uintptr_t MakeFont(const LOGFONTA& Log, bool Stock) {
    auto& S = State();
    if (!Ready()) return 0;
    bool Bold = Log.lfWeight >= FW_SEMIBOLD;
    bool Italic = Log.lfItalic != 0;
    GdiFont F;
    F.Log = Log;
    // Forces termination even if the caller filled all 32 bytes.
    F.Log.lfFaceName[31] = 0;
    F.Stock = Stock;
    const GdiFaceChoice Choice = S.Faces.Choose(F.Log.lfFaceName, Bold, Italic, Log.lfCharSet == SHIFTJIS_CHARSET);
    if (!Choice.Face) return 0;
    F.Style.Face = Choice.Face;
    F.Style.EmCell = Choice.StandIn;
    F.Style.Bold = Bold && !(Choice.Face->style_flags & FT_STYLE_FLAG_BOLD);
    F.Style.Italic = Italic && !(Choice.Face->style_flags & FT_STYLE_FLAG_ITALIC);
    if (!SizeFont(F)) return 0;
    uintptr_t K = S.Next;
    S.Next += 4;
    S.Fonts[K] = F;
    return K;
}

// Null for an unknown context. A context without a font gets the stock font, made on first need;
// if making it fails, StockFont stays 0 and the next call tries again. The pointer points into the
// map and lasts until that font is erased.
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

// Exact fixed-point compare against 1, 0, 0, 1; a near-identity matrix is refused.
bool IsIdentity(const MAT2& M) {
    return M.eM11.value == 1 && M.eM11.fract == 0 && M.eM12.value == 0 && M.eM12.fract == 0 && M.eM21.value == 0 &&
           M.eM21.fract == 0 && M.eM22.value == 1 && M.eM22.fract == 0;
}

}  // namespace

// Every MakeFont failure (faces not ready, no face chosen, sizing failed) is reported as
// ERROR_FILE_NOT_FOUND with a null handle.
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

HFONT CreateFontA(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic, DWORD Underline,
                  DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision, DWORD ClipPrecision, DWORD Quality,
                  DWORD PitchAndFamily, LPCSTR FaceName) {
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
    // Copies at most 31 bytes; the zeroed Log keeps the last byte 0, so a longer name is cut
    // short.
    if (FaceName) std::strncpy(Log.lfFaceName, FaceName, sizeof Log.lfFaceName - 1);
    return CreateFontIndirectA(&Log);
}

// The window is ignored; every call makes a separate context that only ReleaseDC frees.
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
// The Memory flag must match how the context was made, so ReleaseDC on a CreateCompatibleDC
// context fails. The selected font loses one selection but is not deleted.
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

// Only fonts are selectable; any other handle, or an unknown context, gives null.
HGDIOBJ SelectObject(HDC Context, HGDIOBJ Object) {
    auto& S = State();
    std::lock_guard Guard(S.Lock);
    auto C = S.Contexts.find(Key(Context));
    auto F = S.Fonts.find(Key(Object));
    if (C == S.Contexts.end() || F == S.Fonts.end()) return nullptr;
    // Installs the stock font first, so the first SelectObject on a context returns the stock
    // handle rather than 0. Reselecting the current font decrements then increments, leaving
    // SelectedIn unchanged.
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
    // Reports success without erasing, so the stock font stays valid for every context.
    if (F->second.Stock) return TRUE;  // stock objects stay
    if (F->second.SelectedIn > 0) return FALSE;
    S.Fonts.erase(F);
    return TRUE;
}

BOOL GetTextMetricsA(HDC Context, TEXTMETRICA* Metrics) {
    if (!Metrics) return FALSE;
    std::lock_guard Guard(State().Lock);
    GdiFont* F = SelectedFont(Context);
    if (!F) return FALSE;
    FT_Face Face = F->Style.Face;
    // Font units to pixels; with 2048 units and Ppem 16, one unit is 16/2048 pixel.
    double Scale = F->Ppem / (Face->units_per_EM ? Face->units_per_EM : 1000);
    TEXTMETRICA M{};
    M.tmHeight = F->Cell;
    M.tmAscent = F->Ascent;
    M.tmDescent = F->Cell - F->Ascent;
    // Cell minus em, never negative: cell 18 with ppem 16 gives 2, and em-cell fonts, whose ppem
    // equals their cell, give 0.
    M.tmInternalLeading = F->Cell - LONG(std::lround(F->Ppem));
    if (M.tmInternalLeading < 0) M.tmInternalLeading = 0;
    M.tmExternalLeading = 0;
    auto* Os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2));
    // Without a usable OS/2 table the average width is taken as half the em.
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

DWORD GetGlyphOutlineA(HDC Context, UINT Code, UINT Format, GLYPHMETRICS* Metrics, DWORD BufferSize, LPVOID Buffer,
                       const MAT2* Matrix) {
    // Only the identity matrix is served; a missing Metrics or Matrix fails too.
    if (!Metrics || !Matrix || !IsIdentity(*Matrix)) return GDI_ERROR;
    bool ByIndex = (Format & GGO_GLYPH_INDEX) != 0;
    // GGO_GLYPH_INDEX is only a flag meaning Code is a glyph index; the rest picks the kind.
    UINT Kind = Format & ~UINT(GGO_GLYPH_INDEX);
    if (Kind != GGO_METRICS && Kind != GGO_GRAY8_BITMAP) return GDI_ERROR;
    auto& S = State();
    std::lock_guard Guard(S.Lock);
    GdiFont* F = SelectedFont(Context);
    if (!F) return GDI_ERROR;
    // A bitmap is requested from the cache only for the gray kind, so metric queries never render.
    const GdiGlyph* Glyph = S.Glyphs->Find(F->Style, Code, ByIndex, Kind == GGO_GRAY8_BITMAP);
    if (!Glyph) return GDI_ERROR;
    *Metrics = Glyph->Metrics;
    // Metrics need no buffer and return 1 on success.
    if (Kind == GGO_METRICS) return 1;

    if (Glyph->Empty) {
        // Nothing to draw; a caller that copies the 1 × 1 box anyway finds no ink.
        if (Buffer && BufferSize >= 4) std::memset(Buffer, 0, 4);
        return 0;
    }
    DWORD Needed = DWORD(Glyph->Coverage.size());
    // A null or empty buffer asks only for the size; call again with that many bytes.
    if (!Buffer || BufferSize == 0) return Needed;
    if (BufferSize < Needed) return GDI_ERROR;
    std::memcpy(Buffer, Glyph->Coverage.data(), Needed);
    return Needed;
}

namespace w32gui_test {

// Does nothing before the glyph cache exists.
void ForgetGlyphs() {
    auto& S = State();
    std::lock_guard Guard(S.Lock);
    if (S.Glyphs) S.Glyphs->Clear();
}

// Outline and render counts stay zero until the glyph cache exists.
GlyphWork CountGlyphWork() {
    auto& S = State();
    std::lock_guard Guard(S.Lock);
    GlyphWork Work;
    Work.FontFilesOpened = S.Faces.FilesOpened();
    if (S.Glyphs) {
        Work.OutlinesLoaded = S.Glyphs->Loads();
        Work.BitmapsRendered = S.Glyphs->Renders();
    }
    return Work;
}

}  // namespace w32gui_test
