// A stream over picture bytes in memory for SDL's and SDL_image's readers,
// which read it row by row or packet by packet: it reads as SDL's own
// read-only memory stream does, but once the player is being stopped
// (PictureStop.h) every read fails, and the stream says so afterwards: some
// of those readers go on past a failed read, and what they make of it is
// not a picture.
#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_RWops;

// The stream over the Size bytes at Data, which must outlive it; null when
// SDL has no memory for it. SDL_RWclose frees it.
SDL_RWops* OpenStoppingMemoryStream(const uint8_t* Data, size_t Size);

// True once a read of Stream met the stop; it then reads nothing more and
// asks no more.
bool WasStreamStopped(SDL_RWops* Stream);
