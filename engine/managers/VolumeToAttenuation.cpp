#include "managers/VolumeToAttenuation.h"

#include <cmath>

namespace nsTovrelLib::nsSoundManager {

int32_t VolumeToAttenuation(int Volume) {
    if (Volume <= 0) return -10000;
    if (Volume >= 10000) return 0;
    // Truncated toward zero, as the devices' integer volumes expect.
    return static_cast<int32_t>(std::log10(Volume / 10000.0) * 10.0 * 100.0);
}

}  // namespace nsTovrelLib::nsSoundManager
