// libjpeg's source of bytes for a picture file in memory, handed over in
// pieces. Before each piece the stop test is asked (PictureStop.h), so that
// a stop ends a read of the header or the scans within a piece, however
// many markers the file holds. A decoder that asks for bytes past the end
// fails there instead of being given an end-of-image marker that the file
// does not hold, as libjpeg's own memory source does: a file cut short is
// refused, not shown padded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

struct JpegSource {
    jpeg_source_mgr Manager;
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    size_t Given = 0;  // bytes handed to libjpeg so far
};

// Info reads Data through Source, which must outlive the reading. Failures
// go through Info's error exit.
void UseJpegSource(jpeg_decompress_struct& Info, JpegSource& Source, const uint8_t* Data, size_t Size);
