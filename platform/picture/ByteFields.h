// Little- and big-endian fields of picture headers.
#pragma once
#include <cstdint>

// Each loader reads 2 or 4 bytes from P with no bounds check, so the caller must make sure they
// exist; LoadLE16 of bytes 0x34, 0x12 gives 0x1234.
inline uint16_t LoadLE16(const uint8_t* P) { return uint16_t(P[0] | (P[1] << 8)); }
inline uint32_t LoadLE32(const uint8_t* P) {
    return uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) | (uint32_t(P[3]) << 24);
}
inline uint16_t LoadBE16(const uint8_t* P) { return uint16_t((P[0] << 8) | P[1]); }
inline uint32_t LoadBE32(const uint8_t* P) {
    return (uint32_t(P[0]) << 24) | (uint32_t(P[1]) << 16) | (uint32_t(P[2]) << 8) | uint32_t(P[3]);
}
