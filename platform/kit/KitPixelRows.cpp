#include "KitPixelRows.h"

#include <cstring>

// The loops are built twice, for AVX2 and for the plain x86-64 baseline; the
// loader picks the one the processor runs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KIT_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define KIT_ROW_KERNEL
#endif

namespace KitPixelRows {
namespace {

constexpr uint32_t kRGB = 0x00FFFFFFu;
constexpr uint32_t kRedBlue = 0x00FF00FFu;
constexpr uint32_t kGreen = 0x0000FF00u;

// x / 255 rounded to nearest, for x + 128 below 65536, in each of the two
// 16-bit lanes of Lanes (red and blue, or green shifted down). Exact: equals
// (x + 127) / 255 in integers.
inline uint32_t Div255Lanes(uint32_t Lanes) {
    Lanes += 0x00800080u;
    return ((Lanes + ((Lanes >> 8) & kRedBlue)) >> 8) & kRedBlue;
}

// S * A + D * (255 - A) per channel, divided by 255; the alpha byte is D's.
inline uint32_t Mix(uint32_t S, uint32_t D, uint32_t A) {
    const uint32_t InvA = 255 - A;
    const uint32_t RB = Div255Lanes((S & kRedBlue) * A + (D & kRedBlue) * InvA);
    const uint32_t G = Div255Lanes(((S >> 8) & 0xFFu) * A + ((D >> 8) & 0xFFu) * InvA);
    return (D & ~kRGB) | RB | (G << 8);
}

// Lanes of 0..255 added to or taken from the lanes of D (red/blue pair or
// green), saturating.
inline uint32_t AddLanes(uint32_t D, uint32_t Part) {
    uint32_t Sum = D + Part;
    const uint32_t Carry = Sum & 0x01000100u;
    return (Sum | (Carry - (Carry >> 8))) & kRedBlue;
}
inline uint32_t SubLanes(uint32_t D, uint32_t Part) {
    const uint32_t Diff = (D | 0x01000100u) - Part;
    const uint32_t NoBorrow = Diff & 0x01000100u;
    return Diff & (NoBorrow - (NoBorrow >> 8)) & kRedBlue;
}

// The source's share of each channel for the sums, when the source is plain.
inline uint32_t PlainShare(uint32_t S, uint32_t A, uint32_t& Green) {
    Green = Div255Lanes(((S >> 8) & 0xFFu) * A);
    return Div255Lanes((S & kRedBlue) * A);
}

inline uint32_t WeightedChannel(uint32_t S, int Shift, uint32_t W) {
    return (((S >> Shift) & 0xFFu) * W + 32512) / 65025;
}

template <bool Add>
inline uint32_t Sum(uint32_t D, uint32_t RB, uint32_t G) {
    const uint32_t OutRB = Add ? AddLanes(D & kRedBlue, RB) : SubLanes(D & kRedBlue, RB);
    const uint32_t OutG = Add ? AddLanes((D >> 8) & 0xFFu, G) : SubLanes((D >> 8) & 0xFFu, G);
    return (D & ~kRGB) | OutRB | (OutG << 8);
}

// Eight pixels, and their 32 bytes, in the compiler's vector types.
typedef uint32_t EightPixels __attribute__((vector_size(32)));
typedef uint8_t EightPixelBytes __attribute__((vector_size(32)));

// The source's share is the source itself: its colour bytes, none where the
// key matches, summed with saturation byte by byte, so that each vector step
// takes eight pixels. The share's alpha byte is 0: the destination's stays.
template <bool IsAdd>
inline void WholeSumRow(const uint32_t* __restrict Src, uint32_t* __restrict Dst, int64_t N, uint32_t Key) {
    int64_t I = 0;
    for (; I + 8 <= N; I += 8) {
        EightPixels S, D;
        std::memcpy(&S, Src + I, sizeof S);
        std::memcpy(&D, Dst + I, sizeof D);
        S &= kRGB;
        S &= ~EightPixels(S == Key);
        const EightPixelBytes Part = EightPixelBytes(S), Bytes = EightPixelBytes(D);
        // What still fits (adding) or what is there (taking away) bounds the part.
        const EightPixelBytes Limit = IsAdd ? EightPixelBytes(255 - Bytes) : Bytes;
        const EightPixelBytes Bounded = Part < Limit ? Part : Limit;
        const EightPixelBytes Out = IsAdd ? Bytes + Bounded : Bytes - Bounded;
        std::memcpy(Dst + I, &Out, sizeof Out);
    }
    for (; I < N; ++I) {
        const uint32_t S = Src[I], D = Dst[I];
        const uint32_t Out = Sum<IsAdd>(D, S & kRedBlue, (S >> 8) & 0xFFu);
        Dst[I] = (S & kRGB) == Key ? D : Out;
    }
}

template <bool IsAdd>
inline void SumRow(const uint32_t* __restrict Src, uint32_t* __restrict Dst, int64_t N, uint32_t A, bool SrcAlpha,
                   uint32_t Key) {
    if (!SrcAlpha && A == 255) return WholeSumRow<IsAdd>(Src, Dst, N, Key);
    if (!SrcAlpha) {
        for (int64_t I = 0; I < N; ++I) {
            const uint32_t S = Src[I], D = Dst[I];
            uint32_t G;
            const uint32_t RB = PlainShare(S, A, G);
            const uint32_t Out = Sum<IsAdd>(D, RB, G);
            Dst[I] = (S & kRGB) == Key ? D : Out;
        }
        return;
    }
    for (int64_t I = 0; I < N; ++I) {
        const uint32_t S = Src[I], D = Dst[I];
        const uint32_t W = (S >> 24) * A;
        const uint32_t RB = WeightedChannel(S, 0, W) | (WeightedChannel(S, 16, W) << 16);
        const uint32_t Out = Sum<IsAdd>(D, RB, WeightedChannel(S, 8, W));
        Dst[I] = (S & kRGB) == Key ? D : Out;
    }
}

}  // namespace

KIT_ROW_KERNEL
void Copy(const uint32_t* __restrict Src, uint32_t* __restrict Dst, int64_t N, uint32_t KeepMask, uint32_t SetMask,
          uint32_t Key) {
    for (int64_t I = 0; I < N; ++I) {
        const uint32_t S = Src[I];
        Dst[I] = (S & kRGB) == Key ? Dst[I] : ((S & KeepMask) | SetMask);
    }
}

// Built for AVX2 too, where its wider stores fill twice as fast.
KIT_ROW_KERNEL
void Fill(uint32_t* __restrict Dst, int64_t N, uint32_t Value) {
    for (int64_t I = 0; I < N; ++I) Dst[I] = Value;
}

KIT_ROW_KERNEL
void Blend(const uint32_t* __restrict Src, uint32_t* __restrict Dst, int64_t N, uint32_t A, uint32_t Key) {
    for (int64_t I = 0; I < N; ++I) {
        const uint32_t S = Src[I], D = Dst[I];
        const uint32_t Out = Mix(S, D, A);
        Dst[I] = (S & kRGB) == Key ? D : Out;
    }
}

KIT_ROW_KERNEL
void Alpha(const uint32_t* __restrict Src, uint32_t* __restrict Dst, int64_t N, uint32_t A) {
    if (A == 255) {
        // W = Sa * 255, and the rounded quotient by 65025 is the one by 255.
        for (int64_t I = 0; I < N; ++I) Dst[I] = Mix(Src[I], Dst[I], Src[I] >> 24);
        return;
    }
    for (int64_t I = 0; I < N; ++I) {
        const uint32_t S = Src[I], D = Dst[I];
        const uint32_t W = (S >> 24) * A, InvW = 65025 - W;
        uint32_t Out = D & ~kRGB;
        for (int Shift = 0; Shift < 24; Shift += 8)
            Out |= ((((S >> Shift) & 0xFFu) * W + ((D >> Shift) & 0xFFu) * InvW + 32512) / 65025) << Shift;
        Dst[I] = Out;
    }
}

KIT_ROW_KERNEL
void Add(const uint32_t* Src, uint32_t* Dst, int64_t N, uint32_t A, bool SrcAlpha, uint32_t Key) {
    SumRow<true>(Src, Dst, N, A, SrcAlpha, Key);
}

KIT_ROW_KERNEL
void Sub(const uint32_t* Src, uint32_t* Dst, int64_t N, uint32_t A, bool SrcAlpha, uint32_t Key) {
    SumRow<false>(Src, Dst, N, A, SrcAlpha, Key);
}

}  // namespace KitPixelRows
