// What the player shells load once at start-up and save once at shut-down:
// the global variables, the read-text list and the settings.
#pragma once
#include <string>

namespace nsTovrelLib {

class IIOStream;
class NovelPlayer;

// Bit 0 of Flags: take the window mode from the settings file, and start in
// a window when that file cannot be read. Failures are not reported.
void LoadPersistentData(NovelPlayer* Engine, IIOStream* Stream, int Flags, const char* GlobalFile,
                        const char* ReadListFile, const char* EnvironmentFile);
void SavePersistentData(NovelPlayer* Engine, IIOStream* Stream, const char* GlobalFile, const char* ReadListFile,
                        const char* EnvironmentFile);

// The full-screen flag of a settings file, for a shell that has no engine
// yet; false when the file is missing, foreign or too short.
bool ReadFullScreenFlag(IIOStream* Stream, const std::string FileName);

}  // namespace nsTovrelLib
