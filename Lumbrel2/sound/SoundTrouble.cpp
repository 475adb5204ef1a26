/*
 * Formats one report line and writes it to standard error in a single fwrite, flushed at once.
 */
#include "sound/SoundTrouble.h"

#include <cstdio>

#include "sound/SoundStop.h"
#include "win32/CodePage.h"

namespace nsDX9T::nsSound {

void ReportSoundTrouble(const std::string& Name, const std::string& What) {
    if (IsSoundLoadingStopped()) return;
    const std::string Line = "Lumbrel2: sound \"" + Cp932ToUtf8(Name) + "\": " + What + "\n";
    std::fwrite(Line.data(), 1, Line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace nsDX9T::nsSound
