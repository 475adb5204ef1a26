// The desktop player's resource reader over folder archives of the three
// kinds (with LZSS-packed and scrambled entries) and over plain files that
// may carry the KPK1 scramble; and the LZSS decoder on its own.
#include <string>
#include <vector>

#include "CFile.h"
#include "CLZSS.h"
#include "Lumbrel/ResourceFixtures.h"
#include "PathHelpers.h"
#include "support/FuzzTarget.h"

namespace {

// Names that the archive's records may hold, as the reader is asked for them.
const char* const kNames[] = {"img\\a.bmp", "img\\sub\\b.kga", "IMG/C.WAV", "img\\表.png", "img\\missing.png"};

void ReadAll(const std::string& Name) {
    CFile File;
    if (File.Read(Name) != CFile::kReadOk) return;
    // Every byte the reader answers must be there.
    const BYTE* Bytes = File.GetMemory();
    unsigned Sum = 0;
    for (DWORD i = 0; i <= File.GetSize(); ++i) Sum += Bytes[i];
    if (Sum == 0xFFFFFFFFu) File.Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetCurrentFolder(tovrel_fuzz::ScratchFolder() + "/game/");
    tovrel_fuzz::WriteScratchFile("game/img/.keep", "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // The same bytes as the archive of the folder and of the folder above it.
    tovrel_fuzz::WriteScratchFile("game/img.dat", Data, Size);
    tovrel_fuzz::WriteScratchFile("game.dat", Data, Size);
    for (const char* Name : kNames) ReadAll(Name);
    tovrel_fuzz::WriteScratchFile("game/plain.bin", Data, Size);
    ReadAll("plain.bin");
    // The decoder straight: the first two bytes give the unpacked size.
    if (Size >= 2) {
        CLZSS Decoder;
        BYTE* Out = nullptr;
        if (Decoder.Decode(Data + 2, Size - 2, &Out, Data[0] | (Data[1] << 8), true) == 0) delete[] Out;
    }
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    using namespace resource_fixture;
    const std::string Text = "Every entry of the archive holds a few words, repeated: words, words, words.";
    const std::string Kga = WriteKga(2, 1, std::string("\x10\x20\x30\xFF\x40\x50\x60\x80", 8), true);
    std::vector<std::string> Seeds;
    for (int Kind : {1, 2, 3}) {
        std::vector<ArchiveFile> Files = {
            {"a.bmp", Text, true},
            {"sub\\b.kga", Kga, false},
            {"c.wav", Kpk1Scramble(Text), true},
            {"表.png", Text + Text, false},
        };
        Seeds.push_back(WriteArchive(Kind, Files));
    }
    Seeds.push_back(Kpk1Scramble(Text));
    const std::string Packed = LzssEncode(Text);
    Seeds.push_back(std::string{char(Text.size() & 0xFF), char(Text.size() >> 8)} + Packed);
    return Seeds;
}
