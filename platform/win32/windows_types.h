// The Windows types that the engine's interfaces are written in, with the
// widths they have on Windows (DWORD is 32-bit even on LP64).
#pragma once
#include <cstdint>

typedef struct HWND__* HWND;
typedef void* HMODULE;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint32_t COLORREF;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

static_assert(sizeof(RECT) == 16, "RECT is four 32-bit integers");
static_assert(sizeof(bool) == 1, "bool is one byte in every record");

inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
inline constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
inline constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }
