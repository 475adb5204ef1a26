// Writers of the desktop player's resource formats, for tests: an LZSS
// packer, folder archives of the three kinds, the "KPK1" scramble and kga
// pictures. Nothing in the player writes these, so the tests make their own.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Kpk1Scramble.h"

namespace resource_fixture {

inline void PutU32(std::string& Out, uint32_t V) {
    for (int I = 0; I < 4; ++I) Out += char((V >> (8 * I)) & 0xFF);
}

inline void SetU32(std::string& Bytes, size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) Bytes[At + I] = char((V >> (8 * I)) & 0xFF);
}

// A greedy packer that runs the decoder's ring alongside (zeroed, first byte
// at 4078), so every match it writes is one the decoder reproduces. Without
// Matches it writes literals only.
inline std::string LzssEncode(const std::string& Data, bool Matches = true) {
    constexpr unsigned Ring = 4096, MaxMatch = 18;
    std::vector<unsigned char> Window(Ring, 0);
    unsigned R = Ring - MaxMatch;
    std::string Out;
    size_t FlagAt = 0;
    int Items = 8;
    auto Item = [&](bool Literal) {
        if (Items == 8) {
            FlagAt = Out.size();
            Out += '\0';
            Items = 0;
        }
        if (Literal) Out[FlagAt] = char((unsigned char)Out[FlagAt] | (1u << Items));
        ++Items;
    };
    size_t I = 0;
    while (I < Data.size()) {
        unsigned Best = 0, BestPos = 0;
        const size_t Left = std::min<size_t>(MaxMatch, Data.size() - I);
        for (unsigned P = 0; Matches && P < Ring && Best < Left; ++P) {
            unsigned N = 0;
            while (N < Left) {
                const unsigned Q = (P + N) % Ring;
                const unsigned Back = (Q + Ring - R) % Ring;  // written during this match?
                const unsigned char C = Back < N ? (unsigned char)Data[I + Back] : Window[Q];
                if (C != (unsigned char)Data[I + N]) break;
                ++N;
            }
            if (N > Best) {
                Best = N;
                BestPos = P;
            }
        }
        const unsigned Take = Best >= 3 ? Best : 1;
        if (Best >= 3) {
            Item(false);
            Out += char(BestPos & 0xFF);
            Out += char(((BestPos >> 4) & 0xF0) | (Best - 3));
        } else {
            Item(true);
            Out += Data[I];
        }
        for (unsigned K = 0; K < Take; ++K) {
            Window[R] = (unsigned char)Data[I + K];
            R = (R + 1) % Ring;
        }
        I += Take;
    }
    return Out;
}

struct ArchiveFile {
    std::string Name;  // code page 932
    std::string Data;
    bool Pack = false;  // kinds 2 and 3 only
};

// A folder archive: "kesspack" (1), "kesspkEx" (2) or "kesspkDx" (3).
inline std::string WriteArchive(int Kind, const std::vector<ArchiveFile>& Files) {
    const char* Magic = Kind == 1 ? "kesspack" : Kind == 2 ? "kesspkEx" : "kesspkDx";
    const size_t NameSize = Kind == 3 ? 256 : 32;
    const size_t RecordSize = Kind == 1 ? 40 : Kind == 2 ? 44 : 268;
    std::string Head(Magic, 8), Blob;
    PutU32(Head, uint32_t(Files.size()));
    const size_t DataStart = 12 + RecordSize * Files.size();
    for (const ArchiveFile& F : Files) {
        const std::string Stored = F.Pack && Kind != 1 ? LzssEncode(F.Data) : F.Data;
        std::string Name = F.Name.substr(0, NameSize);
        Name.resize(NameSize, '\0');
        Head += Name;
        PutU32(Head, uint32_t(DataStart + Blob.size()));
        PutU32(Head, uint32_t(F.Data.size()));
        if (Kind != 1) PutU32(Head, uint32_t(Stored.size()));
        Blob += Stored;
    }
    return Head + Blob;
}

// Offset of field Field (0 offset, 1 size or unpacked size, 2 stored size)
// of record Index.
inline size_t ArchiveFieldAt(int Kind, size_t Index, int Field) {
    const size_t NameSize = Kind == 3 ? 256 : 32;
    const size_t RecordSize = Kind == 1 ? 40 : Kind == 2 ? 44 : 268;
    return 12 + RecordSize * Index + NameSize + 4 * size_t(Field);
}

// The marker, then each byte XORed with the key and its nibbles swapped.
inline std::string Kpk1Scramble(const std::string& Plain) {
    std::string Out(kKpk1Marker, 4);
    for (unsigned char B : Plain) {
        const unsigned char X = B ^ kKpk1ScrambleKey;
        Out += char(((X & 0x0F) << 4) | (X >> 4));
    }
    return Out;
}

// A kga file; Pixels are B, G, R, A per pixel, rows from the top.
inline std::string WriteKga(uint32_t Width, uint32_t Height, const std::string& Pixels, bool Pack) {
    const std::string Stored = Pack ? LzssEncode(Pixels) : Pixels;
    std::string Out("kga\0", 4);
    PutU32(Out, Width);
    PutU32(Out, Height);
    PutU32(Out, Pack ? 1 : 0);
    PutU32(Out, uint32_t(Pixels.size()));
    PutU32(Out, uint32_t(Stored.size()));
    return Out + Stored;
}

}  // namespace resource_fixture
