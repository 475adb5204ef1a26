// Why a sound stays silent: each refusal or failure of a sound leaves one
// line on standard error, naming its file, so that a silent game can be
// told from a broken one without a debugger.
#pragma once
#include <string>

namespace nsDX9T::nsSound {

// Writes "Lumbrel2: sound <Name>: <What>" and a new line to standard error
// in one write; Name is the script's CP932 name, shown as UTF-8. Nothing is
// written while the player is being stopped: a load that a stop cuts short
// is no fault of its file.
void ReportSoundTrouble(const std::string& Name, const std::string& What);

}  // namespace nsDX9T::nsSound
