// The scrambled form of a resource file: the marker "KPK1", then every byte
// b of the file stored as its nibbles swapped after an XOR with one constant
// byte. The tool that makes scrambled files must use the same constant.
#pragma once
#include <cstddef>

#include "win32/windows_types.h"

inline constexpr BYTE kKpk1ScrambleKey = 0x6D;
inline constexpr char kKpk1Marker[4] = {'K', 'P', 'K', '1'};

// True when Data holds at least the marker and begins with it.
bool HasKpk1Marker(const BYTE* Data, size_t Size);
// Undoes the scramble of Size bytes in place (the bytes after the marker).
void Kpk1Unscramble(BYTE* Data, size_t Size);
