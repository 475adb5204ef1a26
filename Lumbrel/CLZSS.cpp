/*
 * Unpacks an LZSS stream into a given buffer or a new one of exactly Size bytes. It answers 0 on
 * success, 1 for Size 0, 2 for bad arguments or a stream that ends short, and 3 when there is no
 * memory.
 */
#include "CLZSS.h"

#include <cstring>
#include <new>

int CLZSS::Decode(const BYTE* Src, size_t SrcSize, BYTE** Dst, int Size, bool Allocate) {
    if (!Dst || Size < 0) return 2;
    if (Allocate) *Dst = nullptr;
    if (Size == 0) return 1;
    if (!Src && SrcSize > 0) return 2;

    BYTE* Out = *Dst;
    if (Allocate) {
        Out = new (std::nothrow) BYTE[size_t(Size)];
        if (!Out) return 3;
    } else if (!Out) {
        return 2;
    }

    std::memset(m_Ring, 0, sizeof m_Ring);
    const size_t Wanted = size_t(Size);
    size_t Written = 0, In = 0;
    unsigned R = kRingStart, Flags = 0;
    auto Put = [&](BYTE C) {
        Out[Written++] = C;
        m_Ring[R] = C;
        R = (R + 1) & (kRingSize - 1);
    };
    bool Complete = false;
    for (;;) {
        // The 0xFF00 fill keeps bit 8 set through seven shifts, so one flag byte serves eight
        // items before the next is read.
        Flags >>= 1;
        if ((Flags & 0x100) == 0) {
            if (In >= SrcSize) break;
            Flags = Src[In++] | 0xFF00u;
        }
        if (Flags & 1) {
            if (In >= SrcSize) break;
            Put(Src[In++]);
        } else {
            if (SrcSize - In < 2) break;
            const unsigned B0 = Src[In], B1 = Src[In + 1];
            In += 2;
            // 12-bit ring position and a length of 3 to 18: B0 0x34 and B1 0x5A give position
            // 0x534 and 13 bytes.
            const unsigned P = B0 | ((B1 & 0xF0) << 4);
            const unsigned N = (B1 & 0x0F) + kThreshold + 1;
            // Put writes into the ring as it copies, so a match that overlaps its own output
            // repeats bytes; the copy stops at Size.
            for (unsigned K = 0; K < N && Written < Wanted; ++K) Put(m_Ring[(P + K) & (kRingSize - 1)]);
        }
        if (Written >= Wanted) {
            Complete = true;
            break;
        }
    }
    if (!Complete) {
        if (Allocate) delete[] Out;
        return 2;
    }
    if (Allocate) *Dst = Out;
    return 0;
}
