#pragma once
// A Theora clip in memory played the plain way, as peer of the game's video textures:
// libtheora decodes each frame and libyuv converts its picture (J420ToARGB: full-range
// BT.601, the conversion the game's videos use) into ARGB words.
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#ifdef HAVE_LIBYUV
#include <libyuv/convert_argb.h>
#endif

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class TheoraLibyuvPlayer {
public:
    explicit TheoraLibyuvPlayer(const std::string& clip) : clip_(clip) { Open(); }
    ~TheoraLibyuvPlayer() { Close(); }
    TheoraLibyuvPlayer(const TheoraLibyuvPlayer&) = delete;
    TheoraLibyuvPlayer& operator=(const TheoraLibyuvPlayer&) = delete;

    int Width() const { return int(info_.pic_width); }
    int Height() const { return int(info_.pic_height); }

    // The next frame into argb (rows pitch words apart); false at the end of the clip,
    // which starts it over.
    bool Next(uint32_t* argb, int pitch) {
        ogg_packet packet;
        while (ogg_stream_packetout(&stream_, &packet) <= 0) {
            ogg_page page;
            if (ogg_sync_pageout(&sync_, &page) <= 0) {
                Close();
                Open();
                return false;
            }
            ogg_stream_pagein(&stream_, &page);
        }
        th_decode_packetin(decoder_, &packet, nullptr);
        th_ycbcr_buffer p;
        th_decode_ycbcr_out(decoder_, p);
        const int x = int(info_.pic_x), y = int(info_.pic_y);
#ifdef HAVE_LIBYUV
        libyuv::J420ToARGB(p[0].data + y * p[0].stride + x, p[0].stride, p[1].data + y / 2 * p[1].stride + x / 2,
                           p[1].stride, p[2].data + y / 2 * p[2].stride + x / 2, p[2].stride,
                           reinterpret_cast<uint8_t*>(argb), pitch * 4, Width(), Height());
#else
        (void)argb, (void)pitch, (void)x, (void)y;
#endif
        return true;
    }

private:
    // The stream set up to its first picture: the three headers read.
    void Open() {
        ogg_sync_init(&sync_);
        char* buffer = ogg_sync_buffer(&sync_, long(clip_.size()));
        std::memcpy(buffer, clip_.data(), clip_.size());
        ogg_sync_wrote(&sync_, long(clip_.size()));
        th_info_init(&info_);
        th_comment_init(&comment_);
        ogg_page page;
        bool haveStream = false;
        int headers = 0;
        while (headers < 3 && ogg_sync_pageout(&sync_, &page) > 0) {
            if (!haveStream) {
                ogg_stream_init(&stream_, ogg_page_serialno(&page));
                haveStream = true;
            }
            ogg_stream_pagein(&stream_, &page);
            ogg_packet packet;
            while (headers < 3 && ogg_stream_packetout(&stream_, &packet) > 0) {
                th_decode_headerin(&info_, &comment_, &setup_, &packet);
                ++headers;
            }
        }
        decoder_ = th_decode_alloc(&info_, setup_);
    }
    void Close() {
        th_decode_free(decoder_);
        th_setup_free(setup_);
        setup_ = nullptr;
        th_comment_clear(&comment_);
        th_info_clear(&info_);
        ogg_stream_clear(&stream_);
        ogg_sync_clear(&sync_);
    }

    std::string clip_;
    ogg_sync_state sync_;
    ogg_stream_state stream_;
    th_info info_;
    th_comment comment_;
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
};
