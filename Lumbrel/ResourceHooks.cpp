#include "ResourceHooks.h"

#include <string>
#include <vector>

#include "CFile.h"
#include "PathHelpers.h"
#include "kit/KitFileReader.h"

namespace {

// CFile's answers: 0 read, anything else not.
int ReadResource(const std::string& Name, std::vector<BYTE>& Bytes) {
    CFile File;
    const int Result = File.Read(Name);
    if (Result != CFile::kReadOk) return Result;
    Bytes.assign(File.GetMemory(), File.GetMemory() + File.GetSize());
    return 0;
}

}  // namespace

void InstallResourceHooks() {
    InitCurrentFolder();
    SetKitFileReader(ReadResource);
}

void RemoveResourceHooks() {
    SetKitFileReader(nullptr);
}
