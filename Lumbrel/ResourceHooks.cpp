#include "ResourceHooks.h"

#include <string>
#include <vector>

#include "CFile.h"
#include "KgaDecoder.h"
#include "PathHelpers.h"
#include "ResourceSoundSource.h"
#include "kit/CGraphicLoader.h"
#include "kit/KitFileReader.h"
#include "kit/KitSoundSource.h"

namespace {

// CFile's answers: 0 read, anything else not. The bytes read are handed
// over, not copied.
int ReadResource(const std::string& Name, std::vector<BYTE>& Bytes, const KitReadBounds& Bounds) {
    CFile File;
    const int Result = File.Read(Name, {Bounds.MaxSize, Bounds.Stopped});
    if (Result != CFile::kReadOk) return Result;
    Bytes = File.TakeBytes();
    return 0;
}

// Pictures load in the window thread only.
KgaDecoder g_KgaDecoder;

}  // namespace

void InstallResourceHooks() {
    InitCurrentFolder();
    SetKitFileReader(ReadResource);
    SetKitSoundSourceOpener(OpenResourceSoundSource);
    CGraphicLoader::SetKGADecoder(&g_KgaDecoder);
}

void RemoveResourceHooks() {
    SetKitFileReader(nullptr);
    SetKitSoundSourceOpener(nullptr);
    CGraphicLoader::SetKGADecoder(nullptr);
}
