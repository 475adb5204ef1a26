/*
 * Feeds libjpeg from memory in pieces of at most kPieceBytes, asking the stop test before each
 * piece. Skip steps over buffered bytes and pulls further pieces as needed. UseJpegSource must run
 * before reading starts.
 */
#include "JpegSource.h"

#include <algorithm>

#include <jerror.h>

#include "PictureStop.h"

namespace {

// A piece of the data: the stop is asked at least this often.
constexpr size_t kPieceBytes = size_t(64) << 10;

// Info->src is &Source.Manager, so casting it back needs Manager to stay JpegSource's first
// member.
JpegSource& SourceOf(j_decompress_ptr Info) { return *reinterpret_cast<JpegSource*>(Info->src); }

void Nothing(j_decompress_ptr) {}

boolean NextPiece(j_decompress_ptr Info) {
    JpegSource& Source = SourceOf(Info);
    if (IsPictureDecodingStopped()) ERREXIT(Info, JERR_INPUT_EMPTY);
    if (Source.Given >= Source.Size) ERREXIT(Info, JERR_INPUT_EOF);
    // For a 150 KiB file the pieces are 64, 64 and 22 KiB, and the fourth call ends in EOF.
    const size_t Piece = std::min(kPieceBytes, Source.Size - Source.Given);
    Source.Manager.next_input_byte = Source.Data + Source.Given;
    Source.Manager.bytes_in_buffer = Piece;
    Source.Given += Piece;
    return TRUE;
}

void Skip(j_decompress_ptr Info, long Count) {
    jpeg_source_mgr& Manager = SourceOf(Info).Manager;
    if (Count <= 0) return;
    size_t Left = size_t(Count);
    // NextPiece returns only with a fresh piece; at the data's end it leaves through the error
    // exit instead.
    while (Left > Manager.bytes_in_buffer) {
        Left -= Manager.bytes_in_buffer;
        Manager.bytes_in_buffer = 0;
        NextPiece(Info);
    }
    Manager.next_input_byte += Left;
    Manager.bytes_in_buffer -= Left;
}

}  // namespace

void UseJpegSource(jpeg_decompress_struct& Info, JpegSource& Source, const uint8_t* Data, size_t Size) {
    Source.Data = Data;
    Source.Size = Data ? Size : 0;
    Source.Given = 0;
    Source.Manager.init_source = Nothing;
    Source.Manager.fill_input_buffer = NextPiece;
    Source.Manager.skip_input_data = Skip;
    Source.Manager.resync_to_restart = jpeg_resync_to_restart;
    Source.Manager.term_source = Nothing;
    Source.Manager.next_input_byte = nullptr;
    Source.Manager.bytes_in_buffer = 0;
    Info.src = &Source.Manager;
}
