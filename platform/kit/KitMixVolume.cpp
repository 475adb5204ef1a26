/*
 * Clamps, then scales full volume by the amplitude ratio: -600 gives 128 × 0.501, so 64.
 */
#include "KitMixVolume.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

int KitMixVolume(int32_t Attenuation) {
    Attenuation = std::clamp<int32_t>(Attenuation, -10000, 0);
    double Gain = std::pow(10.0, Attenuation / 2000.0);
    return static_cast<int>(std::lround(MIX_MAX_VOLUME * Gain));
}
