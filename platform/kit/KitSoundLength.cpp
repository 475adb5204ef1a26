/*
 * Works out the longest an Ogg, MP3 or MIDI file can play by walking every page, frame or event
 * through a KitSourceCursor, so small records cost block reads rather than one read each. Each
 * walker checks the stop signal every 65536 records. When stopped, or when the walk cannot go on,
 * it answers kStopped, which reads as longer than any length a sound could have.
 */
#include "KitSoundLength.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "KitInitializer.h"
#include "KitSourceCursor.h"

namespace {

// Also answered for a missing MIDI header, more than 256 Ogg streams or a damaged MIDI track.
constexpr double kStopped = std::numeric_limits<double>::max();

uint32_t Le32(const uint8_t* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | (uint32_t(P[3]) << 24); }
uint32_t Be32(const uint8_t* P) { return (uint32_t(P[0]) << 24) | (P[1] << 16) | (P[2] << 8) | P[3]; }

// Every so many records the stop is asked for.
bool Stopping(uint64_t Count) { return (Count & 0xFFFF) == 0xFFFF && IsKitStopSignalled(); }

// The longest that one packet of the stream whose first packet starts with
// Ident decodes to, in seconds; 0 for a stream that is neither Vorbis nor Opus.
double SecondsPerPacket(const uint8_t* Ident, size_t Size) {
    // In the Vorbis identification packet, byte 12 holds the sample rate and the upper nibble of
    // byte 28 the long block size as a power of two; a packet decodes to at most half a long
    // block. Example: exponent 11 at 44100 Hz gives 2048 / 2 / 44100, about 0.023 s.
    if (Size >= 30 && std::memcmp(Ident, "\x01vorbis", 7) == 0) {
        // A zero rate is taken as 1, so the division stays finite.
        const uint32_t Rate = std::max<uint32_t>(Le32(Ident + 12), 1);
        // The exponent is capped at 15, so the shift stays in range.
        return double(1u << std::min(Ident[28] >> 4, 15)) / 2 / Rate;
    }
    // Opus packets hold at most 120 ms; a value above zero only marks the stream as counted, since
    // each Opus packet's own length is read by OpusPacketSeconds.
    if (Size >= 8 && std::memcmp(Ident, "OpusHead", 8) == 0) return 0.120;
    return 0;
}

// An Opus packet's length from its first two bytes.
double OpusPacketSeconds(int Toc, int Second) {
    // A packet whose first byte could not be read counts as nothing.
    if (Toc < 0) return 0;
    // The top five bits of the TOC byte pick the mode and frame size: below 12 SILK, 12 to 15
    // hybrid, 16 and up CELT. Example: TOC 0xFC is configuration 31, CELT at 20 ms, with one
    // frame, so 0.020 s.
    const int Config = Toc >> 3;
    double Ms;
    static const double kSilk[4] = {10, 20, 40, 60}, kCelt[4] = {2.5, 5, 10, 20};
    if (Config < 12) Ms = kSilk[Config & 3];
    else if (Config < 16) Ms = (Config & 1) ? 20 : 10;
    else Ms = kCelt[Config & 3];
    // The low two bits give one frame, two frames, or a count in the low six bits of the second
    // byte; without a second byte that count is 0.
    int Frames = (Toc & 3) == 0 ? 1 : (Toc & 3) < 3 ? 2 : std::max(Second, 0) & 0x3F;
    return std::min(Ms * Frames, 120.0) / 1000;
}

}  // namespace

// Streams are told apart by each page's serial number, and a serial seen for the first time opens
// a stream whose kind comes from its first packet. A lace below 255 ends a packet.
double OggPlayingSeconds(KitSourceCursor& In, uint64_t& LargestAudioPacket) {
    struct Stream {
        uint32_t Serial;
        double PerPacket;  // Vorbis: the longest; Opus: read from each packet
        bool Opus;
        uint64_t Packets = 0;
        uint64_t Open = 0;  // bytes of the packet that goes on
    };
    LargestAudioPacket = 0;
    std::vector<Stream> Streams;
    double Seconds = 0;
    // A 27-byte page header and up to 255 lacing values.
    uint8_t Page[27 + 255];
    uint64_t Pos = 0;
    bool InPacket = false;  // a packet goes on from the page before
    // The walk ends at the first place that is not a page header or cannot be read, so trailing
    // bytes are ignored.
    for (uint64_t Count = 0; In.Read(Pos, Page, 27) && std::memcmp(Page, "OggS", 4) == 0; ++Count) {
        if (Stopping(Count)) return kStopped;
        // Byte 26 is the page's segment count; bytes 14 to 17 are its stream serial.
        const size_t Segments = Page[26];
        if (!In.Read(Pos + 27, Page + 27, Segments)) break;
        const uint32_t Serial = Le32(Page + 14);
        uint64_t Body = Pos + 27 + Segments;
        auto It = std::find_if(Streams.begin(), Streams.end(), [&](const Stream& S) { return S.Serial == Serial; });
        if (It == Streams.end()) {
            // A stream's first page starts with its identification packet.
            uint8_t Ident[30] = {};
            const size_t Got = std::min<size_t>(Segments ? Page[27] : 0, sizeof Ident);
            if (Streams.size() >= 256 || !In.Read(Body, Ident, Got)) return kStopped;
            const double PerPacket = SecondsPerPacket(Ident, Got);
            // A stream that is neither Vorbis nor Opus gets PerPacket 0, so its packets are walked
            // but add neither seconds nor to LargestAudioPacket.
            Streams.push_back({Serial, PerPacket, Got >= 8 && std::memcmp(Ident, "OpusHead", 8) == 0});
            It = Streams.end() - 1;
            InPacket = false;
        }
        // A packet starts here unless the page before left one open and this page's continuation
        // flag, bit 0 of byte 5, is set.
        bool Starts = !InPacket || !(Page[5] & 1);
        for (size_t S = 0; S < Segments; ++S) {
            const uint8_t Lace = Page[27 + S];
            if (Starts && It->PerPacket > 0) {
                // Time is added once per packet, at its first segment. For Opus the packet's first
                // two bytes are read, the second only when the first lace holds it.
                Seconds += It->Opus ? OpusPacketSeconds(In.Byte(Body), Lace > 1 ? In.Byte(Body + 1) : -1)
                                    : It->PerPacket;
            }
            Starts = Lace < 255;
            Body += Lace;
            It->Open += Lace;
            if (Starts) {
                // The first packets of a stream are its headers, two for Opus and three for
                // Vorbis. Later packets are measured whole, across pages too.
                if (++It->Packets > (It->Opus ? 2u : 3u) && It->PerPacket > 0)
                    LargestAudioPacket = std::max(LargestAudioPacket, It->Open);
                It->Open = 0;
            }
        }
        InPacket = !Starts;
        Pos = Body;
    }
    return Seconds;
}

// A header that passes the checks counts as a frame of its full sample count; anything else moves
// one byte on.
double Mp3PlayingSeconds(KitSourceCursor& In, uint64_t Start, uint64_t End) {
    static const uint16_t kRates[3] = {44100, 48000, 32000};
    static const uint16_t kKbps[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
    };
    double Seconds = 0;
    uint8_t H[4];
    for (uint64_t Pos = Start, Count = 0; Pos + 4 <= End && In.Read(Pos, H, 4); ++Count) {
        if (Stopping(Count)) return kStopped;
        const int Version = (H[1] >> 3) & 3, Layer = (H[1] >> 1) & 3, RateIndex = (H[2] >> 2) & 3;
        const int Kbps = H[2] >> 4;
        if (H[0] != 0xFF || (H[1] & 0xE0) != 0xE0 || Version == 1 || Layer == 0 || Kbps == 15 || RateIndex == 3) {
            ++Pos;  // the decoder looks for the next frame byte by byte
            continue;
        }
        const bool Mpeg1 = Version == 3;
        // MPEG-2 halves the rate and MPEG-2.5 quarters it.
        const uint32_t Rate = kRates[RateIndex] >> (Mpeg1 ? 0 : Version == 2 ? 1 : 2);
        const int LayerIndex = 3 - Layer;  // 0: layer I, 1: II, 2: III
        const uint32_t Samples = LayerIndex == 0 ? 384 : (LayerIndex == 2 && !Mpeg1) ? 576 : 1152;
        Seconds += double(Samples) / Rate;
        // Example: MPEG-1 layer III at 128 kbps and 44100 Hz with no padding is 144 * 128000 /
        // 44100 = 417 bytes in integer division, and adds 1152 / 44100, about 0.026 s.
        const uint32_t Bitrate = kKbps[Mpeg1 ? 0 : 1][LayerIndex][Kbps] * 1000u;
        const uint32_t Padding = (H[2] >> 1) & 1;
        uint64_t Length = LayerIndex == 0 ? (12 * Bitrate / Rate + Padding) * 4
                                          : Samples / 8 * Bitrate / Rate + Padding;
        // A free-format frame says no length: the next frame is looked for.
        Pos += Length >= 4 ? Length : 1;
    }
    return Seconds;
}

// Walks each MTrk chunk event by event after the header chunk, summing delta ticks and gathering
// tempo changes. Chunks of other types are stepped over without counting as tracks.
double MidiPlayingSeconds(KitSourceCursor& In, bool& Damaged) {
    Damaged = false;
    uint8_t H[14];
    if (!In.Read(0, H, 14)) return kStopped;
    const uint32_t Format = (H[8] << 8) | H[9], Tracks = (H[10] << 8) | H[11], Division = (H[12] << 8) | H[13];
    constexpr size_t kMaxTempos = 65536;
    std::vector<std::pair<uint64_t, uint32_t>> Tempos;  // tick, microseconds a beat
    // Starts at 500000 microseconds a beat, the MIDI default tempo.
    uint32_t Slowest = 500000;
    bool TooManyTempos = false;
    uint64_t LongestTrack = 0, AllTracks = 0;
    uint64_t Pos = 8 + uint64_t(Be32(H + 4)), Count = 0;
    uint8_t Chunk[8];
    for (uint32_t Track = 0; Track < Tracks && In.Read(Pos, Chunk, 8);) {
        // The end is clamped to the file, while Pos still moves by the stated length, so a chunk
        // past the end makes the next chunk read fail.
        const uint64_t Start = Pos + 8, End = std::min<uint64_t>(Start + Be32(Chunk + 4), In.Size());
        Pos = Start + Be32(Chunk + 4);
        if (std::memcmp(Chunk, "MTrk", 4) != 0) continue;
        ++Track;
        uint64_t Tick = 0, P = Start;
        int Status = -1;
        auto Number = [&]() {  // a variable-length quantity, at most 4 bytes
            uint32_t Value = 0;
            for (int I = 0; I < 4; ++I) {
                const int B = In.Byte(P++);
                if (B < 0) break;
                Value = (Value << 7) | uint32_t(B & 0x7F);
                if (!(B & 0x80)) return Value;
            }
            Damaged = true;
            return Value;
        };
        auto Data = [&](int Count) {  // data bytes of a channel message
            for (int I = 0; I < Count; ++I)
                if (In.Byte(P++) & 0x80) Damaged = true;
        };
        // Count runs on across tracks, so the stop check keeps its rhythm.
        while (P < End && !Damaged) {
            if (Stopping(++Count)) return kStopped;
            Tick += Number();
            int Byte = In.Byte(P);
            if (Byte < 0) break;
            // Running status: a data byte reuses the last channel status, and bytes from 0xF0 up
            // leave it unchanged.
            if (Byte & 0x80) {
                ++P;
                if (Byte < 0xF0) Status = Byte;
            } else if (Status < 0) {
                Damaged = true;  // data without a status
                break;
            } else {
                Byte = Status;
            }
            // A meta event is a type, a length and data: 0x2F ends the track, and 0x51 holds a
            // three-byte tempo in microseconds a beat.
            if (Byte == 0xFF) {
                const int Type = In.Byte(P++);
                const uint32_t Length = Number();
                if (Type == 0x2F) break;
                uint8_t T[3];
                if (Type == 0x51 && Length >= 3 && In.Read(P, T, 3)) {
                    const uint32_t Tempo = (uint32_t(T[0]) << 16) | (T[1] << 8) | T[2];
                    Slowest = std::max(Slowest, Tempo);
                    if (Tempos.size() < kMaxTempos) Tempos.push_back({Tick, Tempo});
                    else TooManyTempos = true;
                }
                P += Length;
            } else if (Byte == 0xF0 || Byte == 0xF7) {
                P += Number();
            } else if (Byte < 0xF0) {
                // Program change and channel pressure take one data byte; the other channel
                // messages take two.
                Data(((Byte & 0xF0) == 0xC0 || (Byte & 0xF0) == 0xD0) ? 1 : 2);
            }
            if (P > End) Damaged = true;
        }
        if (Damaged) return kStopped;
        LongestTrack = std::max(LongestTrack, Tick);
        AllTracks += Tick;
    }
    // Ticks at the slowest tempo seen bound the time when the tempo map is not walked.
    const double PerTickAtSlowest = double(Slowest) / 1e6 / Division;
    // Tracks of format 2 play one after the other.
    if (Format == 2 || TooManyTempos) return double(Format == 2 ? AllTracks : LongestTrack) * PerTickAtSlowest;
    // The tempo changes of all tracks are put in tick order; the stable sort keeps file order
    // among changes at the same tick.
    std::stable_sort(Tempos.begin(), Tempos.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    double Seconds = 0;
    uint64_t At = 0;
    uint32_t Tempo = 500000;
    // Tracks of formats 0 and 1 play together, so the longest track sets the end. Example:
    // division 480, 960 ticks and a change to 250000 at tick 480 give 0.5 s plus 0.25 s, 0.75 s in
    // all.
    for (const auto& [Tick, Next] : Tempos) {
        if (Tick >= LongestTrack) break;
        Seconds += double(Tick - At) * Tempo / 1e6 / Division;
        At = Tick;
        Tempo = Next;
    }
    return Seconds + double(LongestTrack - At) * Tempo / 1e6 / Division;
}
