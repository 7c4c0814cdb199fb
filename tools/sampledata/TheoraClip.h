#pragma once
// Ogg Theora clips made with libtheora's encoder for the sample data, the video tests and
// the benchmark: every frame one flat Y'CbCr colour (or painted by the caller), so a decoded pixel
// tells which frame it came from.
#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

struct ClipColour {
    uint8_t y = 128, cb = 128, cr = 128;
};

struct ClipSpec {
    int width = 32, height = 16; // the picture
    int offsetX = 0, offsetY = 0; // the picture's place in the coded frame
    int frameWidth = 0, frameHeight = 0; // 0: the picture rounded up to 16 (plus the offsets)
    int fpsNumerator = 25, fpsDenominator = 1;
    int quality = 63;
    int keyframeShift = 6;
    uint32_t serial = 0x7E0;
    // Optional: fills the frame's Y'CbCr planes itself (frame number, planes with their strides).
    void (*paint)(int frame, const th_ycbcr_buffer planes) = nullptr;
};

// Pages of an Ogg stream appended to out; all: flush what is left.
inline void TakePages(ogg_stream_state& os, std::string& out, bool all) {
    ogg_page page;
    while (all ? ogg_stream_flush(&os, &page) > 0 : ogg_stream_pageout(&os, &page) > 0) {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    }
}

// A Theora stream with one frame per colour.
inline std::string MakeTheoraClip(const ClipSpec& spec, const std::vector<ClipColour>& frames) {
    th_info info;
    th_info_init(&info);
    info.pic_width = uint32_t(spec.width);
    info.pic_height = uint32_t(spec.height);
    info.pic_x = uint32_t(spec.offsetX);
    info.pic_y = uint32_t(spec.offsetY);
    int fw = spec.frameWidth ? spec.frameWidth : (spec.offsetX + spec.width + 15) & ~15;
    int fh = spec.frameHeight ? spec.frameHeight : (spec.offsetY + spec.height + 15) & ~15;
    info.frame_width = uint32_t(fw);
    info.frame_height = uint32_t(fh);
    info.fps_numerator = uint32_t(spec.fpsNumerator);
    info.fps_denominator = uint32_t(spec.fpsDenominator);
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.target_bitrate = 0;
    info.quality = spec.quality;
    info.keyframe_granule_shift = spec.keyframeShift;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder)
        return std::string();

    std::string out;
    ogg_stream_state os;
    ogg_stream_init(&os, int(spec.serial));
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&os, &packet);
        if (first)
            TakePages(os, out, true); // the first header alone on the stream's first page
        first = false;
    }
    TakePages(os, out, true);
    th_comment_clear(&comment);

    std::vector<uint8_t> planes[3];
    th_ycbcr_buffer buffer;
    for (int p = 0; p < 3; ++p) {
        buffer[p].width = p ? fw / 2 : fw;
        buffer[p].height = p ? fh / 2 : fh;
        buffer[p].stride = buffer[p].width;
        planes[p].resize(size_t(buffer[p].width) * size_t(buffer[p].height));
        buffer[p].data = planes[p].data();
    }
    for (size_t f = 0; f < frames.size(); ++f) {
        const ClipColour& c = frames[f];
        // The encoder fills the coded frame around the picture from the picture's edges.
        std::fill(planes[0].begin(), planes[0].end(), c.y);
        std::fill(planes[1].begin(), planes[1].end(), c.cb);
        std::fill(planes[2].begin(), planes[2].end(), c.cr);
        if (spec.paint)
            spec.paint(int(f), buffer);
        th_encode_ycbcr_in(encoder, buffer);
        bool last = f + 1 == frames.size();
        while (th_encode_packetout(encoder, last, &packet) > 0)
            ogg_stream_packetin(&os, &packet);
        TakePages(os, out, false);
    }
    TakePages(os, out, true);
    ogg_stream_clear(&os);
    th_encode_free(encoder);
    return out;
}

// Frame n of count shows the grey GreyLevel(n, count): 20, 40, 60, ... for up to 11
// frames, closer steps for longer clips.
inline int GreyStep(int count) { return count <= 11 ? 20 : 220 / count; }
inline int GreyLevel(int n, int count) { return GreyStep(count) * (n + 1); }
inline std::vector<ClipColour> GreyRamp(int count) {
    std::vector<ClipColour> frames;
    for (int n = 0; n < count; ++n)
        frames.push_back(ClipColour{uint8_t(GreyLevel(n, count)), 128, 128});
    return frames;
}

} // namespace sampledata
