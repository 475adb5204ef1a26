/*
 * Picks the reader from the first extension substring found in Name and hands it FileReader.
 */
#include "sound/MakeSoundReader.h"

#include "sound/COggReader.h"
#include "sound/CWavReader.h"

namespace nsDX9T {
namespace nsSound {
namespace nsISoundReader {

ISoundReader* MakeSoundReader(nsFile::nsFileReader::IFileReader* FileReader, const std::string& Name) {
    if (Name.find(".wav") != std::string::npos) return new CWavReader(FileReader, Name);
    if (Name.find(".ogg") != std::string::npos) return new COggReader(FileReader, Name);
    // FileReader is passed in even when no reader is made, so it is deleted here.
    delete FileReader;
    return nullptr;
}

}  // namespace nsISoundReader
}  // namespace nsSound
}  // namespace nsDX9T
