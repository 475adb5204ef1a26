// Drives a sound reader as the sound objects do: the format, the length,
// reads to the end, and seeks to the start, the middle, the end and past it.
#pragma once
#include <vector>

#include "sound/ISoundReader.h"

namespace tovrel_fuzz {

inline void ExerciseSoundReader(nsDX9T::nsSound::nsISoundReader::ISoundReader& Reader) {
    if (!Reader.IsOpen()) return;
    WAVEFORMATEX Format{};
    Reader.GetFormat(&Format);
    const unsigned Length = Reader.GetLength();
    std::vector<char> Buffer(4096);
    auto ReadToEnd = [&] {
        // A reader that delivers nothing more is at its end, whatever it says.
        for (int Reads = 0; Reads < 4096 && !Reader.IsEOF(); ++Reads) {
            unsigned Got = 0;
            if (!Reader.Read(Buffer.data(), unsigned(Buffer.size()), &Got) || Got == 0) break;
        }
    };
    ReadToEnd();
    for (unsigned Frame : {0u, Length / 2, Length, Length + 1}) {
        if (!Reader.Seek(Frame)) continue;
        Reader.Tell();
        unsigned Got = 0;
        Reader.Read(Buffer.data(), unsigned(Buffer.size()), &Got);
    }
    Reader.Seek(0);
    ReadToEnd();
}

}  // namespace tovrel_fuzz
