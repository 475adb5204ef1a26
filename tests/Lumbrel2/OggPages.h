// Ogg files edited page by page in the tests: a last page that claims more
// samples than the file holds, a link renumbered to follow another in a
// chained file, a comment of any size.
#pragma once
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cstring>
#include <string>
#include <vector>

namespace d3d_test {

inline std::vector<std::string> OggPagesOf(const std::string& Ogg) {
    std::vector<std::string> Pages;
    for (size_t At = 0; At + 27 <= Ogg.size();) {
        const auto* Head = reinterpret_cast<const unsigned char*>(Ogg.data() + At);
        EXPECT_EQ(std::memcmp(Head, "OggS", 4), 0);
        size_t Length = 27 + Head[26];
        for (int i = 0; i < Head[26]; ++i) Length += Head[27 + i];
        Pages.push_back(Ogg.substr(At, Length));
        At += Length;
    }
    return Pages;
}

// The page's checksum, made again after an edit.
inline void SealOggPage(std::string& Page) {
    std::memset(&Page[22], 0, 4);
    uint32_t Crc = 0;
    for (unsigned char Byte : Page) {
        Crc ^= uint32_t(Byte) << 24;
        for (int Bit = 0; Bit < 8; ++Bit) Crc = Crc & 0x80000000u ? Crc << 1 ^ 0x04C11DB7u : Crc << 1;
    }
    for (int i = 0; i < 4; ++i) Page[22 + i] = char(Crc >> (8 * i));
}

inline void PutOggField(std::string& Page, size_t At, uint64_t Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i) Page[At + i] = char(Value >> (8 * i));
}

// The file with its last page's granule position set to Granule.
inline std::string WithLastGranule(const std::string& Ogg, uint64_t Granule) {
    std::vector<std::string> Pages = OggPagesOf(Ogg);
    PutOggField(Pages.back(), 6, Granule, 8);
    SealOggPage(Pages.back());
    std::string Out;
    for (const std::string& P : Pages) Out += P;
    return Out;
}

// The file as a logical stream of another serial number, so that it can
// follow another file as the next link of a chained file.
inline std::string WithSerial(const std::string& Ogg, uint32_t Serial) {
    std::string Out;
    for (std::string P : OggPagesOf(Ogg)) {
        PutOggField(P, 14, Serial, 4);
        SealOggPage(P);
        Out += P;
    }
    return Out;
}

// The file with its comment header replaced by one comment of CommentBytes
// bytes; its audio pages follow unchanged, renumbered. The file's headers
// must stand on pages of their own, as the tests' encoder puts them.
inline std::string WithComment(const std::string& Ogg, size_t CommentBytes) {
    std::vector<std::string> Pages = OggPagesOf(Ogg);
    ogg_stream_state In;
    const auto* First = reinterpret_cast<const unsigned char*>(Pages[0].data());
    const uint32_t Serial = First[14] | First[15] << 8 | First[16] << 16 | uint32_t(First[17]) << 24;
    ogg_stream_init(&In, int(Serial));
    std::vector<std::string> Headers;
    size_t HeaderPages = 0;
    while (Headers.size() < 3 && HeaderPages < Pages.size()) {
        std::string& P = Pages[HeaderPages++];
        ogg_page Page;
        Page.header = reinterpret_cast<unsigned char*>(&P[0]);
        Page.header_len = 27 + Page.header[26];
        Page.body = Page.header + Page.header_len;
        Page.body_len = long(P.size()) - Page.header_len;
        ogg_stream_pagein(&In, &Page);
        ogg_packet Packet;
        while (Headers.size() < 3 && ogg_stream_packetout(&In, &Packet) == 1)
            Headers.emplace_back(reinterpret_cast<char*>(Packet.packet), size_t(Packet.bytes));
    }
    ogg_stream_clear(&In);

    // The comment header by hand (libvorbis grows its packet 256 bytes at a
    // time): type 3, "vorbis", a vendor, one comment, the framing bit.
    std::string Packet = "\x03vorbis";
    const std::string Vendor = "test", Text = "COMMENT=" + std::string(CommentBytes, 'c');
    auto Put32 = [&Packet](uint32_t V) {
        for (int i = 0; i < 4; ++i) Packet += char(V >> (8 * i));
    };
    Put32(uint32_t(Vendor.size()));
    Packet += Vendor;
    Put32(1);
    Put32(uint32_t(Text.size()));
    Packet += Text;
    Packet += '\x01';
    Headers[1] = Packet;

    ogg_stream_state Out;
    ogg_stream_init(&Out, int(Serial));
    std::string File;
    for (size_t i = 0; i < 3; ++i) {
        ogg_packet Packet{};
        Packet.packet = reinterpret_cast<unsigned char*>(&Headers[i][0]);
        Packet.bytes = long(Headers[i].size());
        Packet.b_o_s = i == 0;
        Packet.packetno = ogg_int64_t(i);
        ogg_stream_packetin(&Out, &Packet);
        ogg_page Page;
        while (ogg_stream_flush(&Out, &Page)) {
            File.append(reinterpret_cast<char*>(Page.header), size_t(Page.header_len));
            File.append(reinterpret_cast<char*>(Page.body), size_t(Page.body_len));
        }
    }
    const size_t NewHeaderPages = OggPagesOf(File).size();
    ogg_stream_clear(&Out);
    for (size_t i = HeaderPages; i < Pages.size(); ++i) {
        PutOggField(Pages[i], 18, i - HeaderPages + NewHeaderPages, 4);
        SealOggPage(Pages[i]);
        File += Pages[i];
    }
    return File;
}

}  // namespace d3d_test
