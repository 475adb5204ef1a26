/*
 * Remembers one decoded picture at a time, behind a mutex in a singleton that is never destroyed.
 * The picture is keyed by a Source (the byte count and hash, the asked sides and the format) and
 * by its colour key. Remember replaces the entry, and it holds the texels only weakly. Find gives
 * back the shared texels when they still match, or a keyed copy when they need one. ForWriting
 * stops a writer from changing texels that others still read through this entry.
 */
#include "d3d9/LastDecodedPicture.h"

#include "d3d9/ColorKey.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace LastDecodedPicture {

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87u, kPrime2 = 0xC2B2AE3D27D4EB4Fu, kPrime3 = 0x165667B19E3779F9u;

// Callers pass only counts from 1 to 63; a count of 0 would shift by 64.
uint64_t RotateLeft(uint64_t Value, int Bits) { return (Value << Bits) | (Value >> (64 - Bits)); }

uint64_t Round(uint64_t Lane, uint64_t Word) { return RotateLeft(Lane + Word * kPrime2, 31) * kPrime1; }

uint64_t Word(const uint8_t* At) {
    uint64_t Value;
    std::memcpy(&Value, At, sizeof Value);
    return Value;
}

// A 64-bit hash of the bytes in four independent lanes, quick enough that a
// picture file of tens of megabytes costs a few milliseconds.
uint64_t HashBytes(const uint8_t* Bytes, size_t Size) {
    // Bytes go 32 at a time, eight to each lane, then by 8-byte words, then singly. For 70 bytes
    // that is two blocks, no word (72 > 70), then six single bytes.
    uint64_t Lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    size_t At = 0;
    for (; At + 32 <= Size; At += 32)
        for (int Lane = 0; Lane < 4; ++Lane) Lanes[Lane] = Round(Lanes[Lane], Word(Bytes + At + 8 * Lane));
    uint64_t Hash =
        RotateLeft(Lanes[0], 1) + RotateLeft(Lanes[1], 7) + RotateLeft(Lanes[2], 12) + RotateLeft(Lanes[3], 18);
    for (uint64_t Lane : Lanes) Hash = (Hash ^ Round(0, Lane)) * kPrime1 + kPrime3;
    Hash += uint64_t(Size);
    for (; At + 8 <= Size; At += 8) Hash = RotateLeft(Hash ^ Round(0, Word(Bytes + At)), 27) * kPrime1 + kPrime3;
    for (; At < Size; ++At) Hash = RotateLeft(Hash ^ (Bytes[At] * kPrime3), 11) * kPrime1;
    // The closing shifts and multiplies spread each input bit over the whole result.
    Hash ^= Hash >> 33;
    Hash *= kPrime2;
    Hash ^= Hash >> 29;
    Hash *= kPrime3;
    return Hash ^ (Hash >> 32);
}

struct Remembered {
    std::mutex Lock;
    Source From;
    D3DCOLOR ColorKey = 0;
    std::weak_ptr<TexelPool::Texels> Texels;
    UINT Width = 0, Height = 0, FilledWidth = 0, FilledHeight = 0;
};

// Never destroyed: textures may go after static destruction began.
Remembered& TheRemembered() {
    static Remembered* Made = new Remembered;
    return *Made;
}

bool KeyHitsAny(const uint32_t* Texels, UINT Pitch, UINT Width, UINT Height, D3DCOLOR ColorKey) {
    for (UINT Y = 0; Y < Height; ++Y) {
        const uint32_t* Row = Texels + size_t(Y) * Pitch;
        // Pitch counts texels, and only the filled part of each row is searched.
        if (std::find(Row, Row + Width, ColorKey) != Row + Width) return true;
    }
    return false;
}

}  // namespace

Source SourceOf(const void* Data, size_t Size, UINT AskedWidth, UINT AskedHeight, D3DFORMAT Format) {
    return Source{Size, HashBytes(static_cast<const uint8_t*>(Data), Size), AskedWidth, AskedHeight, Format};
}

void Remember(const Source& From, D3DCOLOR ColorKey, const Picture& Made) {
    Remembered& R = TheRemembered();
    std::lock_guard<std::mutex> Guard(R.Lock);
    R.From = From;
    R.ColorKey = ColorKey;
    R.Texels = Made.Texels;
    R.Width = Made.Width;
    R.Height = Made.Height;
    R.FilledWidth = Made.FilledWidth;
    R.FilledHeight = Made.FilledHeight;
}

Picture Find(const Source& From, D3DCOLOR ColorKey) {
    Remembered& R = TheRemembered();
    std::lock_guard<std::mutex> Guard(R.Lock);
    // The weak pointer gives null once the last texture holding the texels has gone.
    Picture Found{R.Texels.lock(), R.Width, R.Height, R.FilledWidth, R.FilledHeight};
    // Keyed texels have lost the pixels that their key hit.
    if (!Found.Texels || !(R.From == From) || (R.ColorKey != ColorKey && R.ColorKey != 0)) return {};
    const uint32_t* Texels = Found.Texels->data();
    // The same key shares the texels as they are. Texels remembered with key 0 also serve another
    // key that matches no filled texel, since keying would change nothing. Example: key 0
    // remembered, and 0xFF00FF00 asked but absent, returns the shared texels.
    if (ColorKey == R.ColorKey || !KeyHitsAny(Texels, R.Width, R.FilledWidth, R.FilledHeight, ColorKey)) return Found;
    // Otherwise a new buffer of the same sides gets the filled rows copied through the key. That
    // copy belongs to the caller and is not remembered.
    TexelPool::Texels Keyed = TexelPool::TakeAround(R.Width, R.Height, R.FilledWidth, R.FilledHeight);
    for (UINT Y = 0; Y < R.FilledHeight; ++Y)
        CopyWithColorKey(Texels + size_t(Y) * R.Width, R.FilledWidth, ColorKey, Keyed.data() + size_t(Y) * R.Width);
    Found.Texels = TexelPool::Share(std::move(Keyed));
    return Found;
}

TexelPool::SharedTexels ForWriting(TexelPool::SharedTexels Texels) {
    Remembered& R = TheRemembered();
    std::lock_guard<std::mutex> Guard(R.Lock);
    // The textures that share the texels keep them as they are, remembered
    // here or not; the writer takes a copy.
    if (Texels.use_count() > 1) return TexelPool::Share(TexelPool::Texels(*Texels));
    // As sole owner the writer keeps the texels, so they are forgotten here and a later Find
    // cannot hand out texels about to change.
    if (R.Texels.lock() == Texels) R.Texels.reset();
    return Texels;
}

}  // namespace LastDecodedPicture
