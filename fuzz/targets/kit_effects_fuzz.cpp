// The desktop player's sound effects: the kit's header check and length
// bound, then the mixer's loaders, which decode the whole file.
#include "KitSoundInputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tovrel_fuzz::UseDummyAudio();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    tovrel_fuzz::OpenAndPlay(Data, Size, KitSoundUse::Effect);
    return 0;
}

std::vector<std::string> FuzzSeeds() { return tovrel_fuzz::KitSoundSeeds(); }
