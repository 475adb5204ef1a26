// The texels that a picture file was last decoded into, known by the file's
// bytes, so that a second texture of the same file (the plain and the keyed
// picture caches each make one) takes them instead of decoding it again:
// shared while its colour key changes none of them, else copied with the
// key. The texels are held weakly: they go with the last texture that holds
// them, and are forgotten here before any texture writes to them. Safe from
// any thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "d3d9/Direct3D9.h"
#include "d3d9/TexelPool.h"

namespace LastDecodedPicture {

// What a texture of a picture file is made of: the file's bytes, known by
// their size and hash, and the texture's sides and format as asked for.
struct Source {
    size_t Size = 0;
    uint64_t Hash = 0;
    UINT AskedWidth = 0, AskedHeight = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    bool operator==(const Source&) const = default;
};
Source SourceOf(const void* Data, size_t Size, UINT AskedWidth, UINT AskedHeight, D3DFORMAT Format);

// Texels of Width x Height (rows of Width) whose top-left FilledWidth x
// FilledHeight hold the picture.
struct Picture {
    TexelPool::SharedTexels Texels;
    UINT Width = 0, Height = 0;
    UINT FilledWidth = 0, FilledHeight = 0;
};

// Texels just decoded from From, with ColorKey applied (0: none).
void Remember(const Source& From, D3DCOLOR ColorKey, const Picture& Made);
// The texels of From with ColorKey applied, made of those remembered; none
// (null texels) when nothing remembered is of From or could give them.
Picture Find(const Source& From, D3DCOLOR ColorKey);
// Texels that a texture is about to write: a copy of its own when another
// texture shares them (those stay as they are), else the same texels, no
// longer remembered here.
TexelPool::SharedTexels ForWriting(TexelPool::SharedTexels Texels);

}  // namespace LastDecodedPicture
