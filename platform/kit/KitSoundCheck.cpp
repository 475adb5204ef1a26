/*
 * Decides whether the player can play a sound file and where its playable bytes lie, before any
 * decoder sees it. CheckKitSound picks a checker from the MIDI flag or the leading bytes; each
 * checker reads through a KitSourceCursor, fills KitSoundLayout (kind, offset, size, optionally
 * seconds, and for waves a rebuilt header) and returns an empty string on success or a sentence
 * naming the refusal. The MP3, Ogg and MIDI checkers call the playing-length walks for their
 * seconds.
 */
#include "KitSoundCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "KitInitializer.h"
#include "KitSoundLength.h"
#include "KitSoundSource.h"
#include "KitSourceCursor.h"

namespace {

// Byte-wise readers, so any offset in a buffer works whatever the host's byte order; e.g. bytes 44
// AC 00 00 give Le32 = 44100.
uint32_t Le16(const uint8_t* P) { return uint32_t(P[0] | (P[1] << 8)); }
uint32_t Le32(const uint8_t* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | (uint32_t(P[3]) << 24); }
uint32_t Be32(const uint8_t* P) { return (uint32_t(P[0]) << 24) | (P[1] << 16) | (P[2] << 8) | P[3]; }

// Appends the low Bytes bytes of Value, least significant first, as RIFF size fields need.
void PutLe(std::string& Out, uint32_t Value, int Bytes) {
    for (int I = 0; I < Bytes; ++I) Out.push_back(char((Value >> (8 * I)) & 0xFF));
}

// Four printable ASCII bytes; used only to guess whether an odd-sized chunk was followed by its
// pad byte.
bool IsChunkId(const uint8_t* Id) {
    for (int I = 0; I < 4; ++I)
        if (Id[I] < 0x20 || Id[I] > 0x7E) return false;
    return true;
}

// Bytes 26 to 39 of an extensible format chunk must equal this table before its two bytes at 24
// are taken as the format tag.
const uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Whether the mixer can play the wave format Fmt (Size bytes), and how many
// frames Data bytes of it hold.
std::string CheckWaveFormat(const std::vector<uint8_t>& Fmt, uint64_t Data, double& Seconds) {
    // The first 16 bytes hold tag, channels, rate, byte rate, block align and bits, little-endian;
    // the byte rate at 8 is not checked.
    if (Fmt.size() < 16) return "its format chunk is too short";
    uint32_t Tag = Le16(&Fmt[0]);
    const uint32_t Channels = Le16(&Fmt[2]);
    const uint32_t Rate = Le32(&Fmt[4]);
    const uint32_t Align = Le16(&Fmt[12]);
    uint32_t Bits = Le16(&Fmt[14]);
    if (Channels == 0 || Channels > 8) return "its format says " + std::to_string(Channels) + " channels";
    if (Rate < 1000 || Rate > 384000) return "its format says " + std::to_string(Rate) + " samples a second";
    if (Align == 0) return "its format says blocks of 0 bytes";
    // The extensible form needs an extension of at least 22 bytes (its size at 16, so 40 bytes in
    // all), and its tag is replaced by the sub-format's, which may only be PCM or float.
    if (Tag == 0xFFFE) {
        if (Fmt.size() < 40 || Le16(&Fmt[16]) < 22) return "its extensible format chunk is too short";
        if (std::memcmp(&Fmt[26], kSubFormatTail, sizeof kSubFormatTail) != 0)
            return "its extensible format is unknown";
        const uint32_t Valid = Le16(&Fmt[18]);
        if (Valid > Bits) return "its format says more valid bits than bits";
        Tag = Le16(&Fmt[24]);
        if (Tag != 1 && Tag != 3) return "its extensible format is neither PCM nor float";
    }
    double Frames = 0;
    switch (Tag) {
        case 1:  // PCM
        case 3:  // float
        case 6:  // A-law
        case 7:  // mu-law
            if (Tag == 1 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32)
                return "its format says " + std::to_string(Bits) + "-bit PCM";
            if (Tag == 3 && Bits != 32 && Bits != 64) return "its format says " + std::to_string(Bits) + "-bit float";
            if ((Tag == 6 || Tag == 7) && Bits != 8)
                return "its format says " + std::to_string(Bits) + "-bit companded samples";
            // Block align must be one whole frame: stereo 16-bit needs 2 × 16 / 8 = 4 bytes, and
            // then 176400 data bytes at 44100 Hz give 44100 frames, one second.
            if (Align != Channels * Bits / 8)
                return "its format says blocks of " + std::to_string(Align) + " bytes for " + std::to_string(Channels) +
                       " channels of " + std::to_string(Bits) + " bits";
            Frames = double(Data / Align);
            break;
        case 2:     // Microsoft ADPCM
        case 0x11:  // IMA ADPCM
            if (Bits != 4) return "its ADPCM format says " + std::to_string(Bits) + " bits";
            // Each channel's block header takes 7 bytes (Microsoft) or 4 (IMA), and at least one
            // more byte per channel must hold samples.
            if (Align < Channels * (Tag == 2 ? 7 : 4) + Channels) return "its ADPCM blocks are too small";
            // Four bits a sample: an upper bound of what the blocks hold.
            Frames = double(Data) * 2 / Channels;
            break;
        default: return "its format " + std::to_string(Tag) + " is not one the player decodes";
    }
    // Seconds is written only here, so every refusal leaves it as it was.
    Seconds = Frames / Rate;
    return {};
}

// Whether 4 bytes are an MPEG audio frame header the decoder takes.
bool IsMpegFrame(const uint8_t* H) {
    // Eleven set sync bits first; the reserved version and layer codes and the unusable bit-rate
    // and sample-rate indexes are refused below.
    if (H[0] != 0xFF || (H[1] & 0xE0) != 0xE0) return false;
    if (((H[1] >> 3) & 3) == 1 || ((H[1] >> 1) & 3) == 0) return false;  // version, layer
    if ((H[2] >> 4) == 15 || ((H[2] >> 2) & 3) == 3) return false;       // bit rate, sample rate
    return true;
}

// Finds the first frame header at or after Start, past any ID3v2 tag, within 64 KiB; the layout
// then spans from that frame to End.
std::string CheckMp3(KitSourceCursor& In, uint64_t Start, uint64_t End, bool WantSeconds, KitSoundLayout& Out) {
    uint8_t H[10];
    uint64_t Pos = Start;
    // An ID3v2 tag is skipped: the decoder never reads it.
    if (In.Read(Pos, H, 10) && std::memcmp(H, "ID3", 3) == 0) {
        // The tag size is a syncsafe integer of seven bits per byte, so any high bit is damage;
        // size bytes 00 00 02 01 give 2 × 128 + 1 = 257, and a footer (flag 0x10 in byte 5) adds
        // 10 more.
        if ((H[6] | H[7] | H[8] | H[9]) & 0x80) return "its ID3 tag size is damaged";
        const uint64_t TagSize = (uint64_t(H[6]) << 21) | (H[7] << 14) | (H[8] << 7) | H[9];
        Pos += 10 + TagSize + ((H[5] & 0x10) ? 10 : 0);
    }
    // Taggers may leave padding after the tag.
    const uint64_t Limit = std::min<uint64_t>(End, Pos + 64 * 1024);
    // The scan moves one byte at a time; a failed read ends it with the refusal.
    for (; Pos + 4 <= Limit; ++Pos) {
        if (!In.Read(Pos, H, 4)) break;
        if (IsMpegFrame(H)) {
            Out.Kind = KitSoundKind::Mp3;
            Out.Offset = Pos;
            Out.Size = End - Pos;
            if (WantSeconds) Out.Seconds = Mp3PlayingSeconds(In, Pos, End);
            return {};
        }
    }
    return "no MPEG audio frame begins it";
}

// Walks RIFF chunks from byte 12, past RIFF, its size and WAVE, until the first fmt and first data
// chunks are both seen; later duplicates are passed over and the file's own RIFF size is never
// read.
std::string CheckWave(KitSourceCursor& In, bool WantSeconds, KitSoundLayout& Out) {
    std::vector<uint8_t> Fmt;
    bool HaveFmt = false, HaveData = false;
    uint64_t DataOffset = 0, DataSize = 0;
    uint64_t Pos = 12;
    uint8_t Head[8];
    for (uint64_t Count = 0; !(HaveFmt && HaveData) && In.Read(Pos, Head, 8); ++Count) {
        // The stop flag is looked at every 65536 chunks, so a file of countless tiny chunks cannot
        // hold up a stopping player.
        if ((Count & 0xFFFF) == 0xFFFF && IsKitStopSignalled()) return "the player is stopping";
        const uint64_t Length = Le32(Head + 4);
        const uint64_t Body = Pos + 8;
        if (std::memcmp(Head, "fmt ", 4) == 0 && !HaveFmt) {
            if (Length < 16 || Length > 4096) return "its format chunk has " + std::to_string(Length) + " bytes";
            Fmt.resize(size_t(Length));
            if (!In.Read(Body, Fmt.data(), Fmt.size())) return "its format chunk is cut short";
            HaveFmt = true;
        } else if (std::memcmp(Head, "data", 4) == 0 && !HaveData) {
            HaveData = true;
            DataOffset = Body;
            // The data length is cut to the bytes the file holds after the chunk header.
            DataSize = std::min(Length, In.Size() - Body);
        }
        Pos = Body + Length;
        if (Length & 1) {
            // Chunks are padded to even sizes, but some writers leave the pad out.
            uint8_t Padded[4], Unpadded[4];
            const bool PaddedId = In.Read(Pos + 1, Padded, 4) && IsChunkId(Padded);
            const bool UnpaddedId = In.Read(Pos, Unpadded, 4) && IsChunkId(Unpadded);
            // The pad is skipped unless only the unpadded position reads as a chunk id; when both
            // or neither do, the pad is assumed.
            if (PaddedId || !UnpaddedId) ++Pos;
        }
    }
    if (!HaveFmt) return "it has no format chunk";
    if (!HaveData) return "it has no data chunk";
    // The MP3 scan is limited to the data chunk, and its layout stands in place of a wave one.
    if (Le16(&Fmt[0]) == 0x0055)
        return CheckMp3(In, DataOffset, DataOffset + DataSize, WantSeconds, Out);  // MP3 inside a wave
    std::string Refusal = CheckWaveFormat(Fmt, DataSize, Out.Seconds);
    if (!Refusal.empty()) return Refusal;
    // The RIFF size field counts 4 + 8 + FmtPadded + 8 + DataSize; the cap keeps that within 32
    // bits, reserving one pad byte whether or not the format is odd.
    DataSize = std::min<uint64_t>(DataSize, 0xFFFFFFFFu - 4 - 8 - Fmt.size() - 1 - 8);
    const uint32_t FmtPadded = uint32_t(Fmt.size() + (Fmt.size() & 1));
    // Only the fmt and data chunks are rebuilt into a minimal header, and the data bytes are read
    // from Offset; a 16-byte format and 1000 data bytes give a 44-byte head with a RIFF size of 4
    // + 8 + 16 + 8 + 1000 = 1036.
    Out.Kind = KitSoundKind::Wave;
    Out.Head = "RIFF";
    PutLe(Out.Head, uint32_t(4 + 8 + FmtPadded + 8 + DataSize), 4);
    Out.Head += "WAVEfmt ";
    PutLe(Out.Head, uint32_t(Fmt.size()), 4);
    Out.Head.append(reinterpret_cast<const char*>(Fmt.data()), Fmt.size());
    if (Fmt.size() & 1) Out.Head.push_back('\0');
    Out.Head += "data";
    PutLe(Out.Head, uint32_t(DataSize), 4);
    Out.Offset = DataOffset;
    Out.Size = DataSize;
    return {};
}

// Identification packet: type 1 and the name, version at 7, channels at 11, rate at 12, the two
// block-size exponents in the low and high nibbles of 28, framing bit at 29.
std::string CheckVorbisIdent(const std::vector<uint8_t>& P) {
    if (P.size() < 30 || std::memcmp(P.data(), "\x01vorbis", 7) != 0) return "its first Ogg stream is not Vorbis";
    if (Le32(&P[7]) != 0) return "its Vorbis version is not 0";
    if (P[11] == 0 || P[11] > 8) return "its Vorbis header says " + std::to_string(P[11]) + " channels";
    const uint32_t Rate = Le32(&P[12]);
    if (Rate < 1000 || Rate > 384000) return "its Vorbis header says " + std::to_string(Rate) + " samples a second";
    const int Small = P[28] & 15, Large = P[28] >> 4;
    // A byte 0xB8 gives exponents 8 and 11 (256 and 2048 samples); each must lie within 6 to 13
    // and the short may not exceed the long.
    if (Small < 6 || Large > 13 || Small > Large) return "its Vorbis block sizes are wrong";
    if ((P[29] & 1) == 0) return "its Vorbis header has no framing bit";
    return {};
}

// The caller has matched the OpusHead name; family 0 at 18 carries no channel table, so it allows
// at most two channels.
std::string CheckOpusHead(const std::vector<uint8_t>& P) {
    if (P.size() < 19) return "its Opus header is too short";
    if ((P[8] & 0xF0) != 0) return "its Opus version is unknown";
    if (P[9] == 0 || P[9] > 8) return "its Opus header says " + std::to_string(P[9]) + " channels";
    if (P[18] == 0 && P[9] > 2) return "its Opus header maps more than 2 channels without a table";
    return {};
}

// Walks the pages of the first logical stream until its header packets are
// whole, and checks the first; the header packets together must stay
// within kMaxOggHeaderBytes.
std::string CheckOgg(KitSourceCursor& In, bool WantSeconds, KitSoundLayout& Out) {
    // A page header is 27 bytes, followed by up to 255 lacing values, one per segment.
    uint8_t Page[27 + 255];
    // The file must open with a version-0 page flagged as beginning a stream; its serial selects
    // the stream whose headers are walked.
    if (!In.Read(0, Page, 27) || Page[4] != 0 || (Page[5] & 2) == 0) return "its first Ogg page is damaged";
    const uint32_t Serial = Le32(Page + 14);
    std::vector<uint8_t> First;
    size_t Packets = 0, Wanted = 0;
    uint64_t HeaderBytes = 0;
    uint64_t Pos = 0;
    // Wanted stays 0 until the first packet names the codec, then becomes the header packet count:
    // 3 for Vorbis, 2 for Opus.
    while (Wanted == 0 || Packets < Wanted) {
        // Pages of other streams may come between, but not without end.
        if (Pos > 2 * kMaxOggHeaderBytes) return "its Ogg headers take more than 8 MB";
        if (!In.Read(Pos, Page, 27) || std::memcmp(Page, "OggS", 4) != 0 || Page[4] != 0)
            return "its Ogg headers are cut short or damaged";
        const size_t Segments = Page[26];
        if (!In.Read(Pos + 27, Page + 27, Segments)) return "its Ogg headers are cut short";
        uint64_t Body = Pos + 27 + Segments;
        // Segments of other streams are not counted, but Pos still moves past their page.
        const bool Ours = Le32(Page + 14) == Serial;
        for (size_t S = 0; S < Segments && Ours && (Wanted == 0 || Packets < Wanted); ++S) {
            const uint8_t Lace = Page[27 + S];
            // Only the first packet is kept, capped near 64 KiB, enough for the identification
            // checks.
            if (Packets == 0 && First.size() < 64 * 1024) {
                const size_t Had = First.size();
                First.resize(Had + Lace);
                if (!In.Read(Body, First.data() + Had, Lace)) return "its Ogg headers are cut short";
            }
            HeaderBytes += Lace;
            if (HeaderBytes > kMaxOggHeaderBytes) return "its Ogg headers take more than 8 MB";
            Body += Lace;
            // A lace under 255 ends a packet, so laces 255, 255, 10 make one 520-byte packet; the
            // first packet to end decides the codec.
            if (Lace < 255 && ++Packets == 1) {
                const bool Opus = First.size() >= 8 && std::memcmp(First.data(), "OpusHead", 8) == 0;
                const std::string Refusal = Opus ? CheckOpusHead(First) : CheckVorbisIdent(First);
                if (!Refusal.empty()) return Refusal;
                Out.Kind = Opus ? KitSoundKind::OggOpus : KitSoundKind::OggVorbis;
                Wanted = Opus ? 2 : 3;
            }
        }
        // The body size sums every lace of the page, including segments not examined, so the next
        // page is found even when the loop above stopped early.
        uint64_t BodySize = 0;
        for (size_t S = 0; S < Segments; ++S) BodySize += Page[27 + S];
        Pos += 27 + Segments + BodySize;
    }
    Out.Offset = 0;
    Out.Size = In.Size();
    // The whole file is walked, for every use: a packet is held whole.
    uint64_t Largest = 0;
    // The walk also reports the largest packet, which must fit kMaxOggAudioPacket.
    const double Seconds = OggPlayingSeconds(In, Largest);
    if (Largest > kMaxOggAudioPacket) return "it has an Ogg packet of more than 1 MB";
    if (WantSeconds) Out.Seconds = Seconds;
    return {};
}

std::string CheckMidi(KitSourceCursor& In, bool WantSeconds, KitSoundLayout& Out) {
    uint8_t H[14];
    // Chosen by the file's name alone, so content that is not MIDI is refused rather than sniffed.
    if (!In.Read(0, H, 14) || std::memcmp(H, "MThd", 4) != 0) return "it is not a MIDI file";
    if (In.Size() > kMaxMidiBytes) return "it is a MIDI file of more than 16 MB";
    const uint32_t Length = Be32(H + 4);
    // Header fields are big-endian: length, format 0 to 2, track count and division; a set top bit
    // in division means SMPTE time, refused here.
    const uint32_t Format = (H[8] << 8) | H[9], Tracks = (H[10] << 8) | H[11], Division = (H[12] << 8) | H[13];
    if (Length < 6 || Format > 2 || Tracks == 0) return "its MIDI header is damaged";
    if (Division == 0 || (Division & 0x8000)) return "its MIDI timing is not in beats";
    uint8_t Track[4];
    // The first track must begin right after the header, at the length the header states.
    if (!In.Read(8 + uint64_t(Length), Track, 4) || std::memcmp(Track, "MTrk", 4) != 0)
        return "its first MIDI track is missing";
    Out.Kind = KitSoundKind::Midi;
    Out.Offset = 0;
    Out.Size = In.Size();
    // The whole file is walked, for every use: the synthesiser is given
    // no broken track.
    bool Damaged = false;
    const double Seconds = MidiPlayingSeconds(In, Damaged);
    if (Damaged) return "a MIDI track of it is damaged";
    if (WantSeconds) Out.Seconds = Seconds;
    return {};
}

}  // namespace

std::string CheckKitSound(KitSoundSource& Source, bool MidiName, bool WantSeconds, KitSoundLayout& Out) {
    // Out is reset first; a checker may still have filled some fields before it refused.
    Out = KitSoundLayout();
    KitSourceCursor In(Source);
    // The MIDI flag wins over content: no other format is tried.
    if (MidiName) return CheckMidi(In, WantSeconds, Out);
    uint8_t Magic[12] = {};
    // Up to 12 bytes are read and files under 4 bytes are refused; Magic starts zeroed, so bytes
    // past a short file compare as zero.
    if (In.Size() < 4 || !In.Read(0, Magic, size_t(std::min<uint64_t>(12, In.Size()))))
        return "it is empty or too short";
    // RIFF needs 12 bytes so the WAVE form type at 8 can be seen.
    if (In.Size() >= 12 && std::memcmp(Magic, "RIFF", 4) == 0 && std::memcmp(Magic + 8, "WAVE", 4) == 0)
        return CheckWave(In, WantSeconds, Out);
    if (std::memcmp(Magic, "OggS", 4) == 0) return CheckOgg(In, WantSeconds, Out);
    // An MP3 opens either with an ID3 tag or with a frame header at byte 0; the frame search then
    // covers the whole file.
    if (std::memcmp(Magic, "ID3", 3) == 0 || IsMpegFrame(Magic)) return CheckMp3(In, 0, In.Size(), WantSeconds, Out);
    return "it is no wave, Ogg or MP3 file";
}
