#include "ResourceHooks.h"

#include <cstdint>
#include <string>
#include <vector>

#include "CFile.h"
#include "PathHelpers.h"
#include "kit/KitFileReader.h"

namespace {

bool ReadResource(const std::string& Name, std::vector<uint8_t>& Bytes) {
    CFile File;
    if (File.Read(Name) != CFile::kReadOk) return false;
    Bytes.assign(File.GetMemory(), File.GetMemory() + File.GetSize());
    return true;
}

}  // namespace

void InstallResourceHooks() {
    InitCurrentFolder();
    SetKitFileReader(ReadResource);
}

void RemoveResourceHooks() { SetKitFileReader({}); }
