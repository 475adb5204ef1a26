/*
 * Blends a block of sampled texels onto a 32-bit target. ChoosePath picks a Path from the draw's
 * kind and colour, whether the picture is white, and whether the block is opaque or gathered.
 * TexelsFor and PictureImage then supply the texel form or pixman image that path reads. Composite
 * copies the block, calls pixman_image_composite32, or runs the row loops. CompositeBlock wraps a
 * gathered scratch block for Composite, and FillRectangle draws a single texel's colour. The
 * pixman paths share a per-thread image of the target, reused while its pointer and shape stay the
 * same.
 */
#include "d3d9/RasterComposite.h"

#include "d3d9/RasterQuad.h"

#include <cstring>

namespace raster {

namespace {

pixman_image_t* TargetImage(const RasterTarget& t) {
    // An image only points at the pixels, so the one made for an earlier
    // buffer of the same place and shape serves as well.
    thread_local struct {
        const uint32_t* pixels = nullptr;
        int width = 0, height = 0, pitch = 0;
        PixmanImage image;
    } cached;
    // The image is wrapped again on the first call and whenever the pointer, width, height or
    // pitch differ.
    if (!cached.image || cached.pixels != t.Pixels || cached.width != t.Width || cached.height != t.Height ||
        cached.pitch != t.Pitch) {
        cached.image = PixmanImage::Wrap(t.Pixels, t.Width, t.Height, t.Pitch);
        cached.pixels = t.Pixels;
        cached.width = t.Width;
        cached.height = t.Height;
        cached.pitch = t.Pitch;
    }
    return cached.image.Get();
}

pixman_op_t PixmanOp(RasterKind kind) { return kind == RasterKind::Add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER; }

// Only RGB is tested, so 0x80FFFFFF counts as white.
bool WhiteColour(D3DCOLOR c) { return (c & 0xFFFFFFu) == 0xFFFFFFu; }

// Copies are row by row too: pixman's copy from a texture's rows, whose
// power-of-two pitch leaves gaps between them, is a fifth slower than memcpy.
bool ByRows(Path path) { return path == Path::Rows || path == Path::Subtraction || path == Path::Copy; }

// y × pitch is done in 64 bits because 50000 rows of pitch 50000 exceed INT_MAX.
uint32_t* TargetRow(const RasterTarget& t, LONG y, LONG x) { return t.Pixels + int64_t(y) * t.Pitch + x; }

}  // namespace

bool GainsWhenOpaque(const Drawing& d) { return d.kind == RasterKind::Over && WhiteColour(d.color); }

Path ChoosePath(const Drawing& d, bool opaque, bool gathered) {
    // pixman blends x8r8g8b8 at a constant alpha much faster than a8r8g8b8;
    // for ADD it is the other way round.
    if (GainsWhenOpaque(d) && opaque) return d.color >> 24 == 0xFF ? Path::Copy : Path::PixmanOpaque;
    if (d.kind == RasterKind::Over || d.kind == RasterKind::Add) {
        // White text reads a quarter of the bytes through its 8-bit mask.
        if (d.picture.IsWhite() && (!gathered || !WhiteColour(d.color))) return Path::PixmanMasked;
        if (WhiteColour(d.color)) return Path::Pixman;
    }
    // Only RevSubtract in white has a loop of its own; every other case goes through the exact row
    // loops.
    if (d.kind == RasterKind::RevSubtract && WhiteColour(d.color)) return Path::Subtraction;
    return Path::Rows;
}

const uint32_t* TexelsFor(const Drawing& d, Path path) {
    // For Pixman and Subtraction, d.texels limits which rows get premultiplied. The other paths
    // read the straight texels.
    return path == Path::Pixman || path == Path::Subtraction ? d.picture.Premultiplied(d.texels) : d.picture.Straight();
}

pixman_image_t* PictureImage(const Drawing& d, Path path) {
    switch (path) {
        case Path::Pixman: return d.picture.PremultipliedImage(d.texels);
        case Path::PixmanOpaque: return d.picture.OpaqueImage();
        case Path::PixmanMasked: return d.picture.AlphaImage();
        default: return nullptr;
    }
}

void Composite(const Drawing& d, Path path, const RECT& dest, const uint32_t* texels, int pitch, pixman_image_t* image,
               int x, int y) {
    const int w = int(dest.right - dest.left), h = int(dest.bottom - dest.top);
    // An empty or inverted destination draws nothing.
    if (w <= 0 || h <= 0) return;
    // Row paths write through TargetRow and need no pixman image of the target.
    pixman_image_t* target = ByRows(path) ? nullptr : TargetImage(d.target);
    switch (path) {
        case Path::Copy:
            for (int row = 0; row < h; ++row)
                std::memcpy(TargetRow(d.target, dest.top + row, dest.left), texels + int64_t(row) * pitch,
                            size_t(w) * 4);
            return;
        case Path::Pixman:
        case Path::PixmanOpaque: {
            const unsigned alpha = d.color >> 24;
            // An opaque colour needs no mask. Otherwise a solid alpha-only mask scales each texel:
            // alpha 0x80 gives mask 0x80000000.
            const PixmanImage mask = alpha == 0xFF ? PixmanImage() : PixmanImage::Solid(uint32_t(alpha) << 24);
            pixman_image_composite32(PixmanOp(d.kind), image, mask.Get(), target, x, y, 0, 0, dest.left, dest.top, w,
                                     h);
            return;
        }
        case Path::PixmanMasked: {
            const PixmanImage colour = PixmanImage::Solid(d.color);
            // The colour is the source here and the picture's alpha is the mask, so the source
            // starts at 0,0 and the mask at x,y.
            pixman_image_composite32(PixmanOp(d.kind), colour.Get(), image, target, 0, 0, x, y, dest.left, dest.top, w,
                                     h);
            return;
        }
        case Path::Subtraction:
            for (int row = 0; row < h; ++row)
                RevSubtractPremultipliedRow(TargetRow(d.target, dest.top + row, dest.left),
                                            texels + int64_t(row) * pitch, w, d.color >> 24);
            return;
        case Path::Rows:
            for (int row = 0; row < h; ++row)
                BlendRow(TargetRow(d.target, dest.top + row, dest.left), texels + int64_t(row) * pitch, w, d.color,
                         d.blend);
            return;
    }
}

void CompositeBlock(const Drawing& d, Path path, const RECT& dest, const uint32_t* block) {
    const int w = int(dest.right - dest.left), h = int(dest.bottom - dest.top);
    // A gathered block starts at dest's corner with rows w texels apart. For PixmanOpaque it is
    // wrapped without alpha, so its alpha is ignored.
    const PixmanImage image =
        ByRows(path)
            ? PixmanImage()
            : PixmanImage::Wrap(block, w, h, w, path == Path::PixmanOpaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8);
    Composite(d, path, dest, block, w, image.Get(), 0, 0);
}

void FillRectangle(const Drawing& d, const RECT& r, uint32_t modulated) {
    const int w = int(r.right - r.left), h = int(r.bottom - r.top);
    if (w <= 0 || h <= 0) return;
    // An opaque colour drawn with Over replaces the pixels, so a plain fill gives the same result.
    if (d.kind == RasterKind::Over && (modulated >> 24) == 0xFF) {
        pixman_fill(d.target.Pixels, d.target.Pitch, 32, r.left, r.top, w, h, modulated);
    } else if (d.kind == RasterKind::Over || d.kind == RasterKind::Add) {
        const PixmanImage colour = PixmanImage::Solid(modulated);
        pixman_image_composite32(PixmanOp(d.kind), colour.Get(), nullptr, TargetImage(d.target), 0, 0, 0, 0, r.left,
                                 r.top, w, h);
    } else {
        // Other kinds blend each row through the row loop with the draw's blend.
        for (LONG y = r.top; y < r.bottom; ++y)
            BlendFill(TargetRow(d.target, y, r.left), modulated, w, 0xFFFFFFFFu, d.blend);
    }
}

}  // namespace raster
