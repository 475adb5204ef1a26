#include "IsScriptFile.h"

#include <cstring>

#include "foundation/IIOStream.h"

namespace nsTovrelLib {

bool IsScriptFile(IIOStream* Stream, const std::string& FileName) {
    if (!Stream->Open(FileName.c_str(), "rb")) return false;
    // Zeroed, so that a file shorter than the magic can never match.
    char Magic[sizeof kScenarioMagic] = {};
    Stream->Read(Magic, sizeof Magic);
    if (Stream->ReadFailed() || std::memcmp(Magic, kScenarioMagic, sizeof Magic) != 0) {
        Stream->Close();
        return false;
    }
    return Stream->Close();
}

}  // namespace nsTovrelLib
