/*
 * Runs the files a player shell keeps across runs in one fixed order for load and save: global
 * variables, the read-text list, then the settings. Each result is dropped except a failed
 * settings load that was to set the window mode.
 */
#include "core/PersistentData.h"

#include <cstring>

#include "core/NovelPlayer.h"
#include "foundation/IIOStream.h"
#include "managers/IDrawManager.h"
#include "managers/TextManager.h"
#include "win32/SafeFileWrite.h"

namespace nsTovrelLib {

void LoadPersistentData(NovelPlayer* Engine, IIOStream* Stream, int Flags, const char* GlobalFile,
                        const char* ReadListFile, const char* EnvironmentFile) {
    // Only bit 0 of Flags is read.
    const bool ApplyFullScreen = (Flags & 1) != 0;
    Engine->LoadGlobalData(GlobalFile, Stream);
    Engine->Text().LoadKidokuData(ReadListFile, Stream);
    // The settings load runs whatever the flag is; only when it fails with the flag set is the
    // display put in a window.
    if (!Engine->LoadEnvironmentData(EnvironmentFile, ApplyFullScreen, Stream) && ApplyFullScreen)
        Engine->GetDrawManager()->SetFullScreen(false);
}

void SavePersistentData(NovelPlayer* Engine, IIOStream* Stream, const char* GlobalFile, const char* ReadListFile,
                        const char* EnvironmentFile) {
    Engine->SaveGlobalData(GlobalFile, Stream);
    Engine->Text().SaveKidokuData(ReadListFile, Stream);
    Engine->SaveEnvironmentData(EnvironmentFile, Stream);
}

bool ReadFullScreenFlag(IIOStream* Stream, const std::string FileName) {
    RollBackInterruptedWrite(FileName.c_str());
    if (!Stream->Open(FileName.c_str(), "rb")) return false;
    char Magic[4] = {};
    Stream->Read(Magic, sizeof Magic);
    unsigned char Flag = 0;
    // The byte after the magic is the full-screen bool that WriteEnvironment writes first; a wrong
    // or short magic leaves Flag at 0, so the answer is false.
    if (!Stream->ReadFailed() && std::memcmp(Magic, ".env", sizeof Magic) == 0) Stream->Read(&Flag, 1);
    Stream->Close();
    return Flag != 0;
}

}  // namespace nsTovrelLib
