#include "SafeFileWrite.h"

#include <cstdio>
#include <string>

namespace nsTovrelLib {

bool WriteFileSafely(IIOStream* Stream, const char* FileName,
                     const std::function<void(IIOStream*)>& WriteContents) {
    // Beside the target, so that the rename stays on one file system.
    const std::string TempName = std::string(FileName) + ".tmp";
    if (!Stream->Open(TempName.c_str(), "wb")) return false;
    WriteContents(Stream);
    if (!Stream->Close() || std::rename(TempName.c_str(), FileName) != 0) {
        std::remove(TempName.c_str());
        return false;
    }
    return true;
}

}  // namespace nsTovrelLib
