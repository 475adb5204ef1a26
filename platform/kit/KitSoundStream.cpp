/*
 * Adapts a KitSoundSource to SDL_RWops: the stream shows the layout's Head, then Size bytes of the
 * source from Offset. A StreamState on the heap, reached through hidden.unknown.data1, holds the
 * source and the read position. Seeks only move Pos; reads serve the head from memory, then the
 * window from the source. Closing frees the state, with the source it owns, then the RWops.
 */
#include "KitSoundStream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "KitInitializer.h"
#include "KitSoundSource.h"

namespace {

struct StreamState {
    std::unique_ptr<KitSoundSource> Source;
    std::string Head;
    uint64_t Offset;  // of the window in the source
    uint64_t Size;    // of the window
    uint64_t Pos = 0;
    uint64_t Total() const { return Head.size() + Size; }
};

StreamState* State(SDL_RWops* Stream) { return static_cast<StreamState*>(Stream->hidden.unknown.data1); }

Sint64 StreamSize(SDL_RWops* Stream) { return Sint64(State(Stream)->Total()); }

Sint64 StreamSeek(SDL_RWops* Stream, Sint64 Offset, int Whence) {
    StreamState& S = *State(Stream);
    Sint64 Base = 0;
    if (Whence == RW_SEEK_CUR) Base = Sint64(S.Pos);
    else if (Whence == RW_SEEK_END) Base = Sint64(S.Total());
    else if (Whence != RW_SEEK_SET) return SDL_SetError("bad seek");
    const Sint64 To = Base + Offset;
    // Seeks past the end are allowed; reads there return 0.
    if (To < 0) return SDL_SetError("seek before the start");
    S.Pos = uint64_t(To);
    return To;
}

size_t StreamRead(SDL_RWops* Stream, void* Dst, size_t Size, size_t Count) {
    StreamState& S = *State(Stream);
    if (Size == 0 || Count == 0) return 0;
    if (IsKitStopSignalled()) {
        SDL_SetError("the player is stopping");
        return 0;
    }
    const uint64_t Total = S.Total();
    if (S.Pos >= Total) return 0;
    // Only whole objects are asked for. Example: Size 4, Count 10 and 6 bytes left give Wanted 4.
    const uint64_t Wanted = std::min<uint64_t>(uint64_t(Size) * Count, (Total - S.Pos) / Size * Size);
    uint8_t* Out = static_cast<uint8_t*>(Dst);
    uint64_t Done = 0;
    if (S.Pos < S.Head.size()) {
        const uint64_t FromHead = std::min<uint64_t>(Wanted, S.Head.size() - S.Pos);
        std::memcpy(Out, S.Head.data() + S.Pos, size_t(FromHead));
        Done = FromHead;
    }
    // A whole effect is read in one call: in pieces, so that a stop ends it.
    constexpr uint64_t kPiece = uint64_t(1) << 20;
    while (Done < Wanted) {
        // A stop after the first piece drops what was read and leaves Pos unchanged.
        if (Done > 0 && IsKitStopSignalled()) return 0;
        // Once the head is used up, Pos + Done is at or past its end, so At is the offset into the
        // window.
        const uint64_t At = S.Pos + Done - S.Head.size();
        const size_t Got = S.Source->ReadAt(S.Offset + At, Out + Done, size_t(std::min(Wanted - Done, kPiece)));
        if (Got == 0) break;
        Done += Got;
    }
    // A partial object is not handed out.
    const uint64_t Whole = Done / Size * Size;
    S.Pos += Whole;
    return size_t(Whole / Size);
}

size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("a sound is read only");
    return 0;
}

int StreamClose(SDL_RWops* Stream) {
    delete State(Stream);
    SDL_FreeRW(Stream);
    return 0;
}

}  // namespace

SDL_RWops* MakeKitSoundStream(std::unique_ptr<KitSoundSource> Source, const KitSoundLayout& Layout) {
    SDL_RWops* Stream = SDL_AllocRW();
    if (!Stream) return nullptr;
    // Head is copied, so the stream needs nothing of Layout afterwards.
    auto* S = new StreamState{std::move(Source), Layout.Head, Layout.Offset, Layout.Size};
    Stream->type = SDL_RWOPS_UNKNOWN;
    Stream->size = StreamSize;
    Stream->seek = StreamSeek;
    Stream->read = StreamRead;
    Stream->write = StreamWrite;
    Stream->close = StreamClose;
    Stream->hidden.unknown.data1 = S;
    return Stream;
}
