// MP3 files encoded in the tests with libmp3lame, and their decode by
// libmpg123, the reference the players are held to.
#pragma once
#include <lame/lame.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tovrel_test {

// Ms milliseconds of a 440 Hz tone, mono, at Rate.
inline std::string EncodeMonoMp3(int Rate, int Ms) {
    const int Frames = int(int64_t(Rate) * Ms / 1000);
    std::vector<short> Pcm(static_cast<size_t>(Frames));
    for (int I = 0; I < Frames; ++I) Pcm[size_t(I)] = short(12000 * std::sin(2 * M_PI * 440.0 * I / Rate));
    lame_t Lame = lame_init();
    lame_set_in_samplerate(Lame, Rate);
    lame_set_out_samplerate(Lame, Rate);
    lame_set_num_channels(Lame, 1);
    lame_set_mode(Lame, MONO);
    if (lame_init_params(Lame) < 0) {
        lame_close(Lame);
        return {};
    }
    // Fed in pieces: the encoder takes a bounded number of samples a call.
    std::vector<unsigned char> Out(size_t(Frames) * 5 / 4 + 7200 + 65536);
    int Size = 0;
    for (int Done = 0; Done < Frames && Size >= 0;) {
        const int Now = std::min(Frames - Done, 65536);
        const int Got = lame_encode_buffer(Lame, Pcm.data() + Done, Pcm.data() + Done, Now, Out.data() + Size,
                                           int(Out.size()) - Size);
        Size = Got < 0 ? Got : Size + Got;
        Done += Now;
    }
    if (Size >= 0) Size += lame_encode_flush(Lame, Out.data() + Size, int(Out.size()) - Size);
    lame_close(Lame);
    return Size > 0 ? std::string(reinterpret_cast<char*>(Out.data()), size_t(Size)) : std::string();
}

struct DecodedSound {
    long Rate = 0;
    int Channels = 0;
    std::vector<short> Samples;  // interleaved
};

inline DecodedSound DecodeMp3(const std::string& Bytes) {
    DecodedSound D;
    mpg123_init();
    mpg123_handle* H = mpg123_new(nullptr, nullptr);
    if (!H) return D;
    mpg123_open_feed(H);
    mpg123_feed(H, reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size());
    std::vector<unsigned char> Buffer(65536);
    for (;;) {
        size_t Got = 0;
        const int R = mpg123_read(H, Buffer.data(), Buffer.size(), &Got);
        if (R == MPG123_NEW_FORMAT) {
            int Encoding = 0;
            mpg123_getformat(H, &D.Rate, &D.Channels, &Encoding);
        }
        const short* S = reinterpret_cast<const short*>(Buffer.data());
        D.Samples.insert(D.Samples.end(), S, S + Got / 2);
        if (R != MPG123_OK && R != MPG123_NEW_FORMAT) break;
    }
    mpg123_delete(H);
    return D;
}

// The frequency of the tone on channel 0 of the frames between a quarter and
// three quarters of the sound, from its rising zero crossings.
inline double ToneFrequency(const std::vector<short>& Samples, int Channels, long Rate) {
    const size_t Frames = Samples.size() / size_t(Channels);
    size_t Crossings = 0;
    for (size_t I = Frames / 4 + 1; I < Frames * 3 / 4; ++I)
        if (Samples[(I - 1) * size_t(Channels)] < 0 && Samples[I * size_t(Channels)] >= 0) ++Crossings;
    return double(Crossings) * double(Rate) / double(Frames / 2);
}

}  // namespace tovrel_test
