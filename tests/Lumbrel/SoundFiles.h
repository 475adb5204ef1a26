// Small sound files written by the tests: a wave tone, waves of any format
// with any chunks, a one-note MIDI tune and silent MP3 frames inside a RIFF
// wave.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace tovrel_test {

inline void PutLe(std::string& B, uint32_t V, int Bytes) {
    for (int I = 0; I < Bytes; ++I) B.push_back(static_cast<char>((V >> (8 * I)) & 0xFF));
}

// 16-bit mono PCM at 22050 Hz, Ms milliseconds of a 350 Hz tone.
inline std::string MakeWave(int Ms) {
    const uint32_t Samples = 22050u * static_cast<uint32_t>(Ms) / 1000u;
    std::string B = "RIFF";
    PutLe(B, 36 + Samples * 2, 4);
    B += "WAVEfmt ";
    PutLe(B, 16, 4);
    PutLe(B, 1, 2);  // PCM
    PutLe(B, 1, 2);
    PutLe(B, 22050, 4);
    PutLe(B, 44100, 4);
    PutLe(B, 2, 2);
    PutLe(B, 16, 2);
    B += "data";
    PutLe(B, Samples * 2, 4);
    for (uint32_t I = 0; I < Samples; ++I)
        PutLe(B, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(I * 0.1))), 2);
    return B;
}

// The fields of a wave's format chunk.
struct WaveFormat {
    uint32_t Tag = 1;
    uint32_t Channels = 1;
    uint32_t Rate = 22050;
    uint32_t Align = 2;
    uint32_t Bits = 16;
};

// A RIFF wave of the format, Before (whole chunks) between the format and
// the data, and Data as the data chunk's bytes.
inline std::string MakeWaveOf(const WaveFormat& F, const std::string& Before, const std::string& Data) {
    std::string Chunks = "fmt ";
    PutLe(Chunks, 16, 4);
    PutLe(Chunks, F.Tag, 2);
    PutLe(Chunks, F.Channels, 2);
    PutLe(Chunks, F.Rate, 4);
    PutLe(Chunks, F.Rate * F.Align, 4);
    PutLe(Chunks, F.Align, 2);
    PutLe(Chunks, F.Bits, 2);
    Chunks += Before + "data";
    PutLe(Chunks, static_cast<uint32_t>(Data.size()), 4);
    std::string B = "RIFF";
    PutLe(B, static_cast<uint32_t>(4 + Chunks.size() + Data.size()), 4);
    return B + "WAVE" + Chunks + Data;
}

// Ms milliseconds of the 350 Hz tone of MakeWave, as 16-bit mono samples.
inline std::string ToneSamples(int Ms) {
    const std::string Wave = MakeWave(Ms);
    return Wave.substr(44);
}

// One quarter note at 120 beats a minute.
inline std::string MakeMidi() {
    std::string B = "MThd";
    B += std::string("\0\0\0\x06\0\0\0\x01\0\x60", 10);
    B += "MTrk";
    const std::string Track("\x00\x90\x3C\x64\x60\x80\x3C\x00\x00\xFF\x2F\x00", 12);
    B += std::string("\0\0\0", 3) + static_cast<char>(Track.size()) + Track;
    return B;
}

// A tune of one note held for Beats beats at 120 beats a minute.
inline std::string MakeMidiHeld(uint32_t Beats) {
    std::string Track("\x00\x90\x3C\x64", 4);
    // The note's length in ticks (96 a beat), as a variable-length number.
    uint32_t Ticks = Beats * 96;
    std::string Delta(1, static_cast<char>(Ticks & 0x7F));
    while (Ticks >>= 7) Delta.insert(Delta.begin(), static_cast<char>(0x80 | (Ticks & 0x7F)));
    Track += Delta + std::string("\x80\x3C\x00\x00\xFF\x2F\x00", 7);
    std::string B = "MThd";
    B += std::string("\0\0\0\x06\0\0\0\x01\0\x60", 10);
    B += "MTrk";
    B += std::string(3, '\0') + static_cast<char>(Track.size());
    return B + Track;
}

// Frames of silent MPEG-1 layer III (128 kbit/s, 44100 Hz, stereo) in a
// RIFF wave of format 0x0055, as the Windows recorders write MP3.
inline std::string MakeWaveMp3(int Frames) {
    std::string Data;
    for (int F = 0; F < Frames; ++F) {
        Data += std::string("\xFF\xFB\x90\x04", 4);
        Data += std::string(413, '\0');
    }
    std::string B = "RIFF";
    PutLe(B, 4 + 8 + 30 + 8 + static_cast<uint32_t>(Data.size()), 4);
    B += "WAVEfmt ";
    PutLe(B, 30, 4);
    PutLe(B, 0x55, 2);
    PutLe(B, 2, 2);
    PutLe(B, 44100, 4);
    PutLe(B, 16000, 4);
    PutLe(B, 1, 2);
    PutLe(B, 0, 2);
    PutLe(B, 12, 2);  // the MPEG layer III extension
    PutLe(B, 1, 2);
    PutLe(B, 2, 4);
    PutLe(B, 417, 2);
    PutLe(B, 1, 2);
    PutLe(B, 1393, 2);
    B += "data";
    PutLe(B, static_cast<uint32_t>(Data.size()), 4);
    return B + Data;
}

}  // namespace tovrel_test
