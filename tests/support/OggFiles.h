// Ogg Vorbis files encoded in the tests themselves: a tone of 440 Hz on the
// first channel and 660 Hz on the second.
#pragma once
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tovrel_test {

// The test tone: channel c of frame i.
inline double OggTestTone(unsigned i, int c, long Rate) {
    return 0.5 * std::sin(2 * M_PI * (c ? 660.0 : 440.0) * i / Rate);
}

// An Ogg Vorbis file of Frames frames of the test tone (empty when the
// encoder refuses the format); SmallPages puts each audio packet on a page
// of its own.
inline std::string EncodeOgg(unsigned Frames, int Channels, long Rate, bool SmallPages = false) {
    vorbis_info Info;
    vorbis_info_init(&Info);
    if (vorbis_encode_init_vbr(&Info, Channels, Rate, 0.6f) != 0) {
        vorbis_info_clear(&Info);
        return {};
    }
    vorbis_comment Comment;
    vorbis_comment_init(&Comment);
    vorbis_dsp_state Dsp;
    vorbis_analysis_init(&Dsp, &Info);
    vorbis_block Block;
    vorbis_block_init(&Dsp, &Block);
    ogg_stream_state Stream;
    ogg_stream_init(&Stream, 1234);

    std::string Out;
    ogg_page Page;
    auto Append = [&] {
        Out.append(reinterpret_cast<char*>(Page.header), Page.header_len)
            .append(reinterpret_cast<char*>(Page.body), Page.body_len);
    };
    ogg_packet Header, CommentPacket, Codebooks;
    vorbis_analysis_headerout(&Dsp, &Comment, &Header, &CommentPacket, &Codebooks);
    ogg_stream_packetin(&Stream, &Header);
    ogg_stream_packetin(&Stream, &CommentPacket);
    ogg_stream_packetin(&Stream, &Codebooks);
    while (ogg_stream_flush(&Stream, &Page)) Append();

    unsigned Done = 0;
    bool Ended = false;
    while (!Ended) {
        unsigned Now = std::min(Frames - Done, 1024u);
        if (Now) {
            float** Pcm = vorbis_analysis_buffer(&Dsp, static_cast<int>(Now));
            for (unsigned i = 0; i < Now; ++i)
                for (int c = 0; c < Channels; ++c) Pcm[c][i] = static_cast<float>(OggTestTone(Done + i, c, Rate));
            vorbis_analysis_wrote(&Dsp, static_cast<int>(Now));
            Done += Now;
        } else {
            vorbis_analysis_wrote(&Dsp, 0);
        }
        while (vorbis_analysis_blockout(&Dsp, &Block) == 1) {
            vorbis_analysis(&Block, nullptr);
            vorbis_bitrate_addblock(&Block);
            ogg_packet Packet;
            while (vorbis_bitrate_flushpacket(&Dsp, &Packet)) {
                ogg_stream_packetin(&Stream, &Packet);
                while (SmallPages ? ogg_stream_flush(&Stream, &Page) : ogg_stream_pageout(&Stream, &Page)) {
                    Append();
                    if (ogg_page_eos(&Page)) Ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&Stream);
    vorbis_block_clear(&Block);
    vorbis_dsp_clear(&Dsp);
    vorbis_comment_clear(&Comment);
    vorbis_info_clear(&Info);
    return Out;
}

}  // namespace tovrel_test
