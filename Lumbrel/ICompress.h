// A decoder of packed bytes.
#pragma once
#include <cstddef>

#include "win32/windows_types.h"

class ICompress {
public:
    virtual ~ICompress() = default;
    // Unpacks exactly Size bytes from the SrcSize bytes at Src into *Dst.
    // With Allocate, *Dst becomes a new[] block of Size bytes that the caller
    // frees with delete[] (null again on failure); otherwise *Dst is the
    // caller's buffer of at least Size bytes. 0 success, 1 Size is 0
    // (nothing written), 2 bad arguments or the input ends too soon,
    // 3 no memory.
    virtual int Decode(const BYTE* Src, size_t SrcSize, BYTE** Dst, int Size, bool Allocate) = 0;
};
