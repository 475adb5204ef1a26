// The Direct3D 9 player's Ogg Vorbis reader (vorbisfile), over a loose file.
#include <string>
#include <vector>

#include "SoundReading.h"
#include "files/CFileReader.h"
#include "sound/COggReader.h"
#include "support/FuzzTarget.h"
#include "support/OggFiles.h"

// There is nothing to set up, because each input builds its own reader.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Path = tovrel_fuzz::WriteScratchFile("input.ogg", Data, Size);
    // Every input is written to the same file name, so the reader always opens the current input's
    // bytes.
    nsDX9T::nsSound::nsISoundReader::COggReader Reader(new nsDX9T::nsFile::nsFileReader::CFileReader(), Path);
    tovrel_fuzz::ExerciseSoundReader(Reader);
    return 0;
}

// One mono and one stereo stream at different rates, so the reader meets both channel layouts.
std::vector<std::string> FuzzSeeds() {
    return {
        tovrel_test::EncodeOgg(2000, 1, 22050),
        tovrel_test::EncodeOgg(1500, 2, 44100, true),
    };
}
