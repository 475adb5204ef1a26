// An Ogg Vorbis file whose comment header carries one comment of any size,
// written page by page so that a comment of hundreds of megabytes costs the
// test no memory: the identification page and the audio pages of a short
// tone are kept, the comment and setup headers are paged anew, and every
// page after them is renumbered with its checksum made again.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/OggFiles.h"

namespace tovrel_test {

inline uint32_t OggCrc(const std::string& Page) {
    static uint32_t Table[256];
    if (!Table[1]) {
        for (uint32_t I = 0; I < 256; ++I) {
            uint32_t R = I << 24;
            for (int B = 0; B < 8; ++B) R = (R & 0x80000000u) ? (R << 1) ^ 0x04C11DB7u : R << 1;
            Table[I] = R;
        }
    }
    uint32_t Crc = 0;
    for (unsigned char C : Page) Crc = (Crc << 8) ^ Table[((Crc >> 24) & 0xFF) ^ C];
    return Crc;
}

struct OggPageView {
    std::string Bytes;  // header and body
    size_t Segments() const { return static_cast<unsigned char>(Bytes[26]); }
    unsigned char Lace(size_t I) const { return static_cast<unsigned char>(Bytes[27 + I]); }
    size_t BodyStart() const { return 27 + Segments(); }
};

inline std::vector<OggPageView> SplitOggPages(const std::string& File) {
    std::vector<OggPageView> Pages;
    for (size_t Pos = 0; Pos + 27 <= File.size();) {
        const size_t Segments = static_cast<unsigned char>(File[Pos + 26]);
        size_t Body = 0;
        for (size_t I = 0; I < Segments; ++I) Body += static_cast<unsigned char>(File[Pos + 27 + I]);
        Pages.push_back({File.substr(Pos, 27 + Segments + Body)});
        Pos += 27 + Segments + Body;
    }
    return Pages;
}

// Stores the page's sequence number and checksum and writes it.
inline void PutOggPage(std::ofstream& Out, std::string Page, uint32_t Sequence) {
    for (int I = 0; I < 4; ++I) Page[18 + I] = static_cast<char>((Sequence >> (8 * I)) & 0xFF);
    for (int I = 0; I < 4; ++I) Page[22 + I] = 0;
    const uint32_t Crc = OggCrc(Page);
    for (int I = 0; I < 4; ++I) Page[22 + I] = static_cast<char>((Crc >> (8 * I)) & 0xFF);
    Out.write(Page.data(), static_cast<std::streamsize>(Page.size()));
}

// Writes to Path a mono 22050 Hz tone of Frames frames whose comment header
// holds the one comment "a=" followed by CommentSize - 2 letters.
inline bool WriteOggWithComment(const std::string& Path, uint64_t CommentSize, unsigned Frames = 22050) {
    const std::vector<OggPageView> Pages = SplitOggPages(EncodeOgg(Frames, 1, 22050));
    if (Pages.size() < 3) return false;
    // The packets after the identification one, up to the end of the setup.
    std::vector<std::string> Headers(1);
    size_t Page = 1;
    for (; Page < Pages.size() && Headers.size() <= 2; ++Page) {
        size_t Body = Pages[Page].BodyStart();
        for (size_t I = 0; I < Pages[Page].Segments(); ++I) {
            Headers.back() += Pages[Page].Bytes.substr(Body, Pages[Page].Lace(I));
            Body += Pages[Page].Lace(I);
            if (Pages[Page].Lace(I) < 255) Headers.emplace_back();
        }
    }
    if (Headers.size() != 3 || !Headers[2].empty()) return false;  // setup ends its page
    const std::string Setup = Headers[1];
    const std::string Serial = Pages[0].Bytes.substr(14, 4);

    std::ofstream Out(Path, std::ios::binary);
    uint32_t Sequence = 0;
    PutOggPage(Out, Pages[0].Bytes, Sequence++);
    // The new comment packet is written in pieces, then the setup packet.
    std::string Head("\x03vorbis", 7);
    const std::string Vendor = "test";
    auto Le32 = [](uint64_t V) {
        std::string S;
        for (int I = 0; I < 4; ++I) S.push_back(static_cast<char>((V >> (8 * I)) & 0xFF));
        return S;
    };
    Head += Le32(Vendor.size()) + Vendor + Le32(1) + Le32(CommentSize) + "a=";
    const uint64_t CommentPacket = Head.size() + (CommentSize - 2) + 1;
    // Pages of 255 full segments, then the rest of the comment and the setup.
    uint64_t Left = CommentPacket;
    bool Continued = false;
    std::string Pending = Head;
    uint64_t Letters = CommentSize - 2;
    auto Take = [&](size_t N) {
        std::string S = Pending.substr(0, N);
        Pending.erase(0, S.size());
        const size_t FromLetters = static_cast<size_t>(std::min<uint64_t>(N - S.size(), Letters));
        S.append(FromLetters, 'x');
        Letters -= FromLetters;
        if (S.size() < N && Letters == 0) S.push_back('\x01');  // the framing bit
        return S;
    };
    auto PageHead = [&](bool Cont, uint64_t Granule, const std::string& Laces) {
        std::string P = "OggS";
        P.push_back('\0');
        P.push_back(Cont ? '\x01' : '\0');
        for (int I = 0; I < 8; ++I) P.push_back(static_cast<char>((Granule >> (8 * I)) & 0xFF));
        P += Serial + std::string(8, '\0');
        P.push_back(static_cast<char>(Laces.size()));
        return P + Laces;
    };
    while (Left >= 255 * 255) {
        PutOggPage(Out, PageHead(Continued, ~uint64_t(0), std::string(255, '\xFF')) + Take(255 * 255), Sequence++);
        Left -= 255 * 255;
        Continued = true;
    }
    std::string Laces(static_cast<size_t>(Left / 255), '\xFF');
    Laces.push_back(static_cast<char>(Left % 255));
    PutOggPage(Out, PageHead(Continued, 0, Laces) + Take(static_cast<size_t>(Left)), Sequence++);
    Laces.clear();
    for (size_t S = Setup.size(); S >= 255; S -= 255) Laces.push_back('\xFF');
    Laces.push_back(static_cast<char>(Setup.size() % 255));
    if (Laces.size() > 255) return false;
    PutOggPage(Out, PageHead(false, 0, Laces) + Setup, Sequence++);
    for (size_t P = Page; P < Pages.size(); ++P) PutOggPage(Out, Pages[P].Bytes, Sequence++);
    return static_cast<bool>(Out.flush());
}

}  // namespace tovrel_test
