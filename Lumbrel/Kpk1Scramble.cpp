/*
 * Recognises the KPK1 marker and reverses the scramble in place: each byte's nibbles are swapped
 * back, then the byte is XORed with the key.
 */
#include "Kpk1Scramble.h"

#include <cstring>

bool HasKpk1Marker(const BYTE* Data, size_t Size) {
    return Data && Size >= sizeof kKpk1Marker && std::memcmp(Data, kKpk1Marker, sizeof kKpk1Marker) == 0;
}

void Kpk1Unscramble(BYTE* Data, size_t Size) {
    for (size_t I = 0; I < Size; ++I) {
        const BYTE S = Data[I];
        Data[I] = BYTE(((S << 4) | (S >> 4)) ^ kKpk1ScrambleKey);
    }
}
