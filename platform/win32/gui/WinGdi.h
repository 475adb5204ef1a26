// The GDI subset of the second player's text: fonts by face name (CP932,
// the usual Windows Japanese faces answered by the installed IPA fonts),
// device contexts that hold one font, text metrics and glyph outlines as
// 8-bit coverage bitmaps. Only the identity transform is served.
#pragma once
#include "win32/gui/WinError.h"

typedef struct tagLOGFONTA {
    LONG lfHeight;  // > 0: cell height in pixels; < 0: character (em) height
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[32];
} LOGFONTA;

typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA;

typedef struct _GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;  // y counts upwards from the baseline
    SHORT gmCellIncX;
    SHORT gmCellIncY;
} GLYPHMETRICS;

typedef struct _FIXED {
    WORD fract;
    SHORT value;
} FIXED;

typedef struct _MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
} MAT2;

// Weights, character sets, precisions, qualities, pitches and families.
enum : LONG { FW_DONTCARE = 0, FW_NORMAL = 400, FW_SEMIBOLD = 600, FW_BOLD = 700 };
enum : BYTE {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SHIFTJIS_CHARSET = 128,
    OUT_DEFAULT_PRECIS = 0,
    OUT_TT_PRECIS = 4,
    OUT_TT_ONLY_PRECIS = 7,
    CLIP_DEFAULT_PRECIS = 0,
    DEFAULT_QUALITY = 0,
    DRAFT_QUALITY = 1,
    PROOF_QUALITY = 2,
    ANTIALIASED_QUALITY = 4,
    DEFAULT_PITCH = 0,
    FIXED_PITCH = 1,
    VARIABLE_PITCH = 2,
    FF_DONTCARE = 0x00,
    FF_ROMAN = 0x10,
    FF_SWISS = 0x20,
    FF_MODERN = 0x30,
};

// GetGlyphOutlineA formats.
enum : UINT {
    GGO_METRICS = 0,
    GGO_BITMAP = 1,
    GGO_NATIVE = 2,
    GGO_GRAY2_BITMAP = 4,
    GGO_GRAY4_BITMAP = 5,
    GGO_GRAY8_BITMAP = 6,
    GGO_GLYPH_INDEX = 0x80
};
inline constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;

HFONT CreateFontIndirectA(const LOGFONTA* Font);
HFONT CreateFontA(int Height, int Width, int Escapement, int Orientation, int Weight, DWORD Italic, DWORD Underline,
                  DWORD StrikeOut, DWORD CharSet, DWORD OutPrecision, DWORD ClipPrecision, DWORD Quality,
                  DWORD PitchAndFamily, LPCSTR FaceName);

// GetDC(nullptr) is the screen's context; every call gives a new one for ReleaseDC.
HDC GetDC(HWND Window);
int ReleaseDC(HWND Window, HDC Context);
HDC CreateCompatibleDC(HDC Context);
BOOL DeleteDC(HDC Context);
// Answers the font selected before, or null for a handle that is no font.
HGDIOBJ SelectObject(HDC Context, HGDIOBJ Object);
// A font still selected into a context is not deleted (FALSE).
BOOL DeleteObject(HGDIOBJ Object);

BOOL GetTextMetricsA(HDC Context, TEXTMETRICA* Metrics);

// Code is a CP932 character (lead byte × 256 + trail byte for a double-byte one).
// GGO_METRICS fills Metrics and answers nonzero. GGO_GRAY8_BITMAP writes levels
// 0..64, rows padded to 4 bytes, and answers the bytes needed (0 for a glyph
// without ink, which reports a 1 × 1 box); a buffer too small gives GDI_ERROR.
DWORD GetGlyphOutlineA(HDC Context, UINT Code, UINT Format, GLYPHMETRICS* Metrics, DWORD BufferSize, LPVOID Buffer,
                       const MAT2* Matrix);
