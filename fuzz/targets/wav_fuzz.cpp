// The Direct3D 9 player's RIFF wave reader, over a loose file.
#include <string>
#include <vector>

#include "Lumbrel/SoundFiles.h"
#include "SoundReading.h"
#include "files/CFileReader.h"
#include "sound/CWavReader.h"
#include "support/FuzzTarget.h"

namespace {

using tovrel_test::PutLe;

// A PCM wave with a format chunk of FormatSize bytes, optional chunks before
// the data, and Frames frames of a ramp.
std::string Wave(int Channels, int Bits, uint32_t FormatSize, const std::string& Before, uint32_t Frames) {
    // This is bytes per frame: 2 channels of 16 bits give 4.
    const uint32_t Align = uint32_t(Channels * Bits / 8);
    std::string Chunks = "fmt ";
    PutLe(Chunks, FormatSize, 4);
    PutLe(Chunks, 1, 2);
    PutLe(Chunks, uint32_t(Channels), 2);
    PutLe(Chunks, 22050, 4);
    PutLe(Chunks, 22050 * Align, 4);
    PutLe(Chunks, Align, 2);
    PutLe(Chunks, uint32_t(Bits), 2);
    // The format fields after the tag and size take 16 bytes, and the rest of FormatSize is
    // zero-filled. The seeds' 18 and 40 give 2 and 24 extra bytes.
    Chunks.append(FormatSize - 16, '\0');
    Chunks += Before + "data";
    // This is the data size in bytes: 64 stereo 16-bit frames give 256.
    PutLe(Chunks, Frames * Align, 4);
    // The samples are a ramp of i*7, truncated to a byte.
    for (uint32_t i = 0; i < Frames * Align; ++i) Chunks.push_back(char(i * 7));
    std::string Out = "RIFF";
    // The RIFF size counts "WAVE" and every chunk after it, but not the 8 bytes of "RIFF" and the
    // size itself.
    PutLe(Out, uint32_t(4 + Chunks.size()), 4);
    return Out + "WAVE" + Chunks;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Path = tovrel_fuzz::WriteScratchFile("input.wav", Data, Size);
    nsDX9T::nsSound::nsISoundReader::CWavReader Reader(new nsDX9T::nsFile::nsFileReader::CFileReader(), Path);
    tovrel_fuzz::ExerciseSoundReader(Reader);
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    // A 12-byte LIST chunk holds "INFO" and an empty ISFT subchunk. It comes before the data, so
    // the reader must step over it.
    std::string List = "LIST";
    PutLe(List, 12, 4);
    List += "INFOISFT";
    PutLe(List, 0, 4);
    // The last seed has zero frames, so its data chunk is empty and the reader's length is 0.
    return {
        Wave(1, 16, 16, "", 100),
        Wave(2, 16, 18, "", 64),
        Wave(2, 8, 40, List, 33),
        Wave(1, 8, 16, "", 0),
    };
}
