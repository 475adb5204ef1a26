// The SDL stream through which the mixer reads a sound: what the header
// check laid out (KitSoundCheck.h), read from the file as the mixer asks.
// Reads fail once the player is being stopped, so that no decoding holds a
// stop up.
#pragma once
#include <memory>

#include "KitSoundCheck.h"

class KitSoundSource;
struct SDL_RWops;

// Takes the source over; closing the stream frees it. Null when SDL cannot
// make a stream.
SDL_RWops* MakeKitSoundStream(std::unique_ptr<KitSoundSource> Source, const KitSoundLayout& Layout);
