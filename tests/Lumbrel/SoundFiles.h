// Small sound files written by the tests: a wave tone, a one-note MIDI tune
// and silent MP3 frames inside a RIFF wave.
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

// One quarter note at 120 beats a minute.
inline std::string MakeMidi() {
    std::string B = "MThd";
    B += std::string("\0\0\0\x06\0\0\0\x01\0\x60", 10);
    B += "MTrk";
    const std::string Track("\x00\x90\x3C\x64\x60\x80\x3C\x00\x00\xFF\x2F\x00", 12);
    B += std::string("\0\0\0", 3) + static_cast<char>(Track.size()) + Track;
    return B;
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
