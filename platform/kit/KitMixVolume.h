// The mixer's volume for an attenuation in hundredths of a decibel.
#pragma once
#include <cstdint>

// 0 (silent) to 128 (full): the amplitude 10^(Attenuation / 2000) of full
// scale, rounded. An attenuation outside -10000 to 0 counts as the nearest end.
int KitMixVolume(int32_t Attenuation);
