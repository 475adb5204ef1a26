// The one rule by which every sound back-end turns a volume into the
// attenuation its device takes.
#pragma once
#include <cstdint>

namespace nsTovrelLib::nsSoundManager {

// Hundredths of a decibel, -10000 (silent) to 0 (full), for a volume of
// 0 to 10000. A volume outside that range counts as the nearest end, so a
// damaged setting never reaches the logarithm.
int32_t VolumeToAttenuation(int Volume);

}  // namespace nsTovrelLib::nsSoundManager
