// The desktop player's background music: the kit's header check, then the
// mixer's music loaders, which stream the file while it plays.
#include "KitSoundInputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tovrel_fuzz::UseDummyAudio();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    tovrel_fuzz::OpenAndPlay(Data, Size, KitSoundUse::Music);
    return 0;
}

std::vector<std::string> FuzzSeeds() { return tovrel_fuzz::KitSoundSeeds(); }
