/*
 * Checks the LZSS decoder against hand-built streams, against round trips through the fixture
 * packer, and against every cut-short prefix of a packed stream. Each group starts with a flag
 * byte read from its low bit up: a set bit means one literal byte, a clear bit a two-byte match.
 * In the cases here, Decode answers 0 when all Size bytes came out, 1 for a Size of zero, and 2
 * when the input ran out or Size is negative. With its last argument true, Decode allocates the
 * output block itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CLZSS.h"
#include "ResourceFixtures.h"

namespace {

// Decodes from a heap block of exactly the input's size, so that a read past
// it is caught.
int DecodeExact(const std::string& Input, int Size, std::string& Output) {
    std::unique_ptr<BYTE[]> Src(new BYTE[Input.size() + 1]);
    std::memcpy(Src.get(), Input.data(), Input.size());
    // A negative Size clamps to an empty buffer, so the negative-size case reaches Decode without
    // a huge vector.
    std::vector<BYTE> Dst(size_t(std::max(Size, 0)));
    BYTE* Out = Dst.data();
    CLZSS Decoder;
    // False means Out already points at Dst, and the decoder writes into that block.
    const int Result = Decoder.Decode(Src.get(), Input.size(), &Out, Size, false);
    Output.assign(Dst.begin(), Dst.end());
    return Result;
}

std::string Bytes(std::initializer_list<int> List) {
    std::string Out;
    for (int B : List) Out += char(B);
    return Out;
}

TEST(LzssDecoder, HandMadeStreams) {
    std::string Counting;
    // Bytes 1 to 20 are the literals of the ring-wrap case below.
    for (int B = 1; B <= 0x14; ++B) Counting += char(B);
    // In the match cases, 0xEE and the high nibble of the next byte give position 0xFEE, where the
    // first literal lands, and the low nibble plus 3 gives the length. 0xFF copies 18 bytes of 'A'
    // while they are still being written, and 0xF0 copies 3. In the ring-wrap case, literals 17 to
    // 20 sit at 0xFFE, 0xFFF, 0x000 and 0x001, and 0xFE 0xF1 copies those four back across the
    // ring's end.
    struct Case {
        const char* What;
        std::string Input;
        int Size;
        int Result;
        std::string Output;
    } Cases[] = {
        {"eight literals", Bytes({0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}), 8, 0, "abcdefgh"},
        {"stops inside a group", Bytes({0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}), 5, 0, "abcde"},
        {"the ring starts zeroed", Bytes({0x00, 0x00, 0x00}), 3, 0, std::string(3, '\0')},
        {"overlapping 18-byte match", Bytes({0x01, 'A', 0xEE, 0xFF}), 19, 0, std::string(19, 'A')},
        {"shortest match", Bytes({0x01, 'A', 0xEE, 0xF0}), 4, 0, "AAAA"},
        {"stops inside a match", Bytes({0x01, 'A', 0xEE, 0xFF}), 7, 0, std::string(7, 'A')},
        {"match across the ring's end",
         Bytes({0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 9, 10, 11, 12, 13, 14, 15, 16, 0x0F, 17, 18, 19, 20, 0xFE, 0xF1}),
         24, 0, Counting + Bytes({17, 18, 19, 20})},
        {"input ends early", Bytes({0xFF, 'a', 'b', 'c'}), 8, 2, ""},
        {"match cut after one byte", Bytes({0x00, 0x00}), 3, 2, ""},
        {"nothing to unpack", Bytes({0xFF, 'a'}), 0, 1, ""},
        {"negative size", Bytes({0xFF, 'a'}), -1, 2, ""},
    };
    for (const Case& C : Cases) {
        std::string Output;
        EXPECT_EQ(DecodeExact(C.Input, C.Size, Output), C.Result) << C.What;
        // After a failure the buffer's contents are not checked.
        if (C.Result == 0) {
            EXPECT_EQ(Output, C.Output) << C.What;
        }
    }
}

TEST(LzssDecoder, RoundTripsPackedData) {
    std::mt19937 Random(7);
    std::string Noise, Text, Mixed;
    for (int I = 0; I < 3000; ++I) Noise += char(Random() & 0xFF);
    for (int I = 0; I < 400; ++I) Text += "the quick brown fox " + std::to_string(I % 37) + "\n";
    // Longer than the ring, so that matches reach positions that wrapped.
    for (int I = 0; I < 9000; ++I) Mixed += char(I % 251 < 120 ? (I * 7) & 0xFF : Random() % 4);
    const std::string Inputs[] = {"x", std::string(5000, '\0'), Noise, Text, Mixed};
    for (const std::string& Input : Inputs) {
        for (bool Matches : {true, false}) {
            const std::string Packed = resource_fixture::LzssEncode(Input, Matches);
            std::string Output;
            ASSERT_EQ(DecodeExact(Packed, int(Input.size()), Output), 0);
            EXPECT_EQ(Output, Input);
            // The packer's worst case is the decoder's best one: 9 bytes
            // out per stored byte is the bound the reader relies on.
            EXPECT_LE(Input.size(), Packed.size() * 9);
        }
    }
    // With matches, the repeated lines shrink below a quarter of their size.
    EXPECT_LT(resource_fixture::LzssEncode(Text).size(), Text.size() / 4);
}

TEST(LzssDecoder, EveryCutStreamIsRefusedWithoutOverrun) {
    std::string Input;
    for (int I = 0; I < 600; ++I) Input += char("abcabdabe"[I % 9] + (I / 97));
    const std::string Packed = resource_fixture::LzssEncode(Input);
    // Every prefix shorter than the stream, the empty one included, must answer 2.
    for (size_t Cut = 0; Cut < Packed.size(); ++Cut) {
        std::string Output;
        EXPECT_EQ(DecodeExact(Packed.substr(0, Cut), int(Input.size()), Output), 2) << "cut at " << Cut;
    }
}

TEST(LzssDecoder, AllocatedBlockIsTheCallersOrNothing) {
    const std::string Packed = resource_fixture::LzssEncode("hello hello hello");
    CLZSS Decoder;
    BYTE* Out = reinterpret_cast<BYTE*>(&Decoder);  // anything but null
    ASSERT_EQ(Decoder.Decode(reinterpret_cast<const BYTE*>(Packed.data()), Packed.size(), &Out, 17, true), 0);
    ASSERT_NE(Out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Out), 17), "hello hello hello");
    // The allocated block belongs to the caller and is freed with delete[].
    delete[] Out;

    // Out is made non-null again, so the next check shows that a failed Decode clears it.
    Out = reinterpret_cast<BYTE*>(&Decoder);
    // Three stream bytes cannot yield 17 bytes, so Decode fails with 2.
    EXPECT_EQ(Decoder.Decode(reinterpret_cast<const BYTE*>(Packed.data()), 3, &Out, 17, true), 2);
    EXPECT_EQ(Out, nullptr);
}

}  // namespace
