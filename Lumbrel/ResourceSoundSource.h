// The player's opener of sound files for the kit (KitSoundSource.h): a plain
// file or a stored archive entry is read where it lies, unscrambled as it is
// read; a packed entry is unpacked whole, when it is no larger than
// MaxWholeSize.
#pragma once
#include <memory>
#include <string>

#include "kit/KitSoundSource.h"

std::unique_ptr<KitSoundSource> OpenResourceSoundSource(const std::string& Name);

// The largest packed entry that is unpacked for a sound.
inline constexpr uint64_t kMaxPackedSoundSize = uint64_t(96) << 20;
