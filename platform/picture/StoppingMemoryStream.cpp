/*
 * An SDL_RWops over read-only bytes whose state (data, size, position, stop flag) is allocated
 * with it and reached through hidden.unknown.data1. Reads copy from the current position as SDL's
 * memory stream does, but from the first read that finds the picture stop they fail and keep
 * failing. Seeks clamp to the data, writes always fail, and close frees the state and then the
 * stream.
 */
#include "StoppingMemoryStream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "PictureStop.h"

namespace {

// Stopped is never cleared once set; WasStreamStopped reports it after the reader has given up.
struct StreamState {
    const uint8_t* Data;
    size_t Size;
    size_t Position;
    bool Stopped;
};

StreamState& StateOf(SDL_RWops* Stream) { return *static_cast<StreamState*>(Stream->hidden.unknown.data1); }

Sint64 StreamSize(SDL_RWops* Stream) { return Sint64(StateOf(Stream).Size); }

Sint64 StreamSeek(SDL_RWops* Stream, Sint64 Offset, int Whence) {
    StreamState& State = StateOf(Stream);
    Sint64 From;
    switch (Whence) {
        case RW_SEEK_SET: From = 0; break;
        case RW_SEEK_CUR: From = Sint64(State.Position); break;
        case RW_SEEK_END: From = Sint64(State.Size); break;
        default: return SDL_SetError("Unknown value for 'whence'");
    }
    // As in SDL's memory stream, a seek stops at either end.
    State.Position = size_t(std::clamp<Sint64>(From + Offset, 0, Sint64(State.Size)));
    return Sint64(State.Position);
}

size_t StreamRead(SDL_RWops* Stream, void* To, size_t Size, size_t Count) {
    StreamState& State = StateOf(Stream);
    if (State.Stopped || IsPictureDecodingStopped()) {
        State.Stopped = true;
        SDL_SetError("Picture decoding stopped");
        return 0;
    }
    // The division check keeps Size * Count from overflowing; a zero size or count copies nothing.
    // With Size 4, Count 3 and 10 bytes left, 10 bytes are copied, the position moves by 10 and 2
    // is returned.
    if (Size == 0 || Count == 0 || Count > SIZE_MAX / Size) return 0;
    // As in SDL's memory stream, the bytes left are copied, whole objects or not.
    const size_t Bytes = std::min(Size * Count, State.Size - State.Position);
    if (Bytes) std::memcpy(To, State.Data + State.Position, Bytes);
    State.Position += Bytes;
    return Bytes / Size;
}

size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("Can't write to read-only memory");
    return 0;
}

int StreamClose(SDL_RWops* Stream) {
    // The state is reached through the stream, so it goes before SDL_FreeRW releases the stream.
    delete &StateOf(Stream);
    SDL_FreeRW(Stream);
    return 0;
}

}  // namespace

SDL_RWops* OpenStoppingMemoryStream(const uint8_t* Data, size_t Size) {
    // Null data is accepted only for an empty stream.
    if (!Data && Size) return nullptr;
    auto* State = new (std::nothrow) StreamState{Data, Size, 0, false};
    if (!State) return nullptr;
    SDL_RWops* Stream = SDL_AllocRW();
    if (!Stream) {
        delete State;
        return nullptr;
    }
    Stream->size = StreamSize;
    Stream->seek = StreamSeek;
    Stream->read = StreamRead;
    Stream->write = StreamWrite;
    Stream->close = StreamClose;
    Stream->type = SDL_RWOPS_UNKNOWN;
    Stream->hidden.unknown.data1 = State;
    return Stream;
}

bool WasStreamStopped(SDL_RWops* Stream) { return Stream && StateOf(Stream).Stopped; }
