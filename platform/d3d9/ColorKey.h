// The colour key of a picture's texture: a texel whose whole ARGB value
// equals the key becomes transparent black, and key 0 keys nothing, so the
// player's key 0xFF00 leaves opaque green alone.
#pragma once
#include <cstdint>

#include "d3d9/Direct3D9.h"

// Count texels of In with the key applied, into Out.
inline void CopyWithColorKey(const uint32_t* In, UINT Count, D3DCOLOR Key, uint32_t* Out) {
    for (UINT X = 0; X < Count; ++X) Out[X] = Key != 0 && In[X] == Key ? 0u : In[X];
}
