// The storage of textures' texels, kept when a texture goes so that the next
// one of about its size takes it instead of fresh pages from the system:
// rendered text comes and goes with the pages, a texture or more for each
// run of text. Bounded; safe from any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TexelPool {

// Count texels, every one 0.
std::vector<uint32_t> Take(size_t Count);
// The texels of a texture that goes; kept while the pool has room.
void Give(std::vector<uint32_t>&& Texels);
// The bytes kept for later textures.
size_t KeptBytes();

}  // namespace TexelPool
