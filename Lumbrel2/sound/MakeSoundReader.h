// The reader a sound name calls for: a name holding ".wav" is WAV, else one
// holding ".ogg" is Ogg Vorbis (both case-sensitive); any other name has none.
#pragma once
#include "files/IFileReader.h"
#include "sound/ISoundReader.h"

#include <string>

namespace nsDX9T {
namespace nsSound {
namespace nsISoundReader {

// Takes FileReader and constructs the reader over it and Name, which opens
// Name at once (IsOpen tells). Null, with FileReader deleted, when the name
// calls for no reader.
ISoundReader* MakeSoundReader(nsFile::nsFileReader::IFileReader* FileReader, const std::string& Name);

}  // namespace nsISoundReader
}  // namespace nsSound
}  // namespace nsDX9T
