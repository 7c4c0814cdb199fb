#include "engine/video/hxVideoDecoder.h"

#include "framework/graphics/ChromaKey.h"
#include "framework/graphics/codecs/ImageDecodeLimits.h"
#include "framework/graphics/MemoryImage.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>

namespace {

constexpr long kBlockSize = 65536;
// How far the picture may lie from the coded frame's edges, and the largest coded frame
// decoded (a 2048 x 2048 picture; the game's clips are at most the screen's size).
constexpr uint64_t kMaxPictureMargin = 255;
constexpr uint64_t kMaxCodedPixels = uint64_t(1) << 22;

} // namespace

// The library records, kept out of the header.
struct hxVideoDecoder::State {
    ogg_sync_state sync;
    ogg_stream_state stream; // the Theora stream, once found
    bool haveStream = false;
    theora_info info;
    theora_comment comment;
    theora_state decoder;
    bool haveDecoder = false;
};

hxVideoDecoder::hxVideoDecoder(std::istream* input) : state_(new State), input_(input) {
    ogg_sync_init(&state_->sync);
    theora_info_init(&state_->info);
    theora_comment_init(&state_->comment);
    try {
        FindTheoraStream();
        if (headersRead_ == 0)
            throw hxVideoError("No Theora stream found in Ogg file");
        ReadHeaders();
        const theora_info& info = state_->info;
        if (info.frame_width % 2 != 0 || info.offset_x % 2 != 0 || info.offset_y % 2 != 0)
            throw hxVideoError("The decoder doesn't support odd picture size or offset.");
        // A damaged header may claim any size; refuse what no picture of ours needs.
        if (uint64_t(info.width) * uint64_t(info.height) > ImageLib::kMaxDecodedPixels)
            throw hxVideoError("The picture of the Theora stream is too large.");
        // Every frame is decoded whole: a coded frame far larger than its picture costs
        // time for pixels nobody sees. The stream format places the picture at most 255
        // pixels from the frame's edges, in whole macroblocks.
        auto fits = [](uint64_t coded, uint64_t offset, uint64_t picture) {
            return offset + picture <= coded && coded <= ((offset + picture + kMaxPictureMargin + 15) & ~uint64_t(15));
        };
        if (!fits(info.width, info.offset_x, info.frame_width) || !fits(info.height, info.offset_y, info.frame_height) ||
            uint64_t(info.width) * info.height > kMaxCodedPixels)
            throw hxVideoError("The coded frame of the Theora stream does not fit its picture.");
        if (theora_decode_init(&state_->decoder, &state_->info) != 0)
            throw hxVideoError("Error parsing Theora stream headers; corrupt stream?");
        state_->haveDecoder = true;
        // Pages already taken from the file belong to the stream's first frames.
        ogg_page page;
        int got;
        while ((got = ogg_sync_pageout(&state_->sync, &page)) != 0)
            if (got > 0)
                ogg_stream_pagein(&state_->stream, &page);
    } catch (const std::exception&) {
        Release();
        throw;
    }
}

hxVideoDecoder::~hxVideoDecoder() { Release(); }

void hxVideoDecoder::Release() {
    if (!state_)
        return;
    if (state_->haveDecoder)
        theora_clear(&state_->decoder);
    theora_comment_clear(&state_->comment);
    theora_info_clear(&state_->info);
    if (state_->haveStream)
        ogg_stream_clear(&state_->stream);
    ogg_sync_clear(&state_->sync);
    delete state_;
    state_ = nullptr;
}

bool hxVideoDecoder::ReadBlock() {
    char* buffer = ogg_sync_buffer(&state_->sync, kBlockSize);
    if (!buffer || !input_)
        return false;
    input_->read(buffer, kBlockSize);
    long bytes = long(input_->gcount());
    ogg_sync_wrote(&state_->sync, bytes);
    return bytes > 0;
}

// Looks at the pages that begin logical streams; the first whose first packet is a
// Theora header becomes the stream. The first other page ends the search.
void hxVideoDecoder::FindTheoraStream() {
    ogg_page page;
    while (ReadBlock()) {
        int got;
        while ((got = ogg_sync_pageout(&state_->sync, &page)) != 0) {
            if (got < 0)
                continue; // bytes skipped to the next page
            if (!ogg_page_bos(&page)) {
                if (state_->haveStream)
                    ogg_stream_pagein(&state_->stream, &page);
                return;
            }
            ogg_stream_state candidate;
            ogg_stream_init(&candidate, ogg_page_serialno(&page));
            ogg_stream_pagein(&candidate, &page);
            ogg_packet packet;
            if (!state_->haveStream && ogg_stream_packetout(&candidate, &packet) > 0 &&
                theora_decode_header(&state_->info, &state_->comment, &packet) >= 0) {
                state_->stream = candidate;
                state_->haveStream = true;
                headersRead_ = 1;
            } else {
                ogg_stream_clear(&candidate);
            }
        }
    }
}

void hxVideoDecoder::ReadHeaders() {
    while (headersRead_ < 3) {
        ogg_packet packet;
        int got = ogg_stream_packetout(&state_->stream, &packet);
        if (got != 0) {
            if (got < 0 || theora_decode_header(&state_->info, &state_->comment, &packet) < 0)
                throw hxVideoError("Error parsing Theora stream headers; corrupt stream?");
            ++headersRead_;
            continue;
        }
        ogg_page page;
        int paged = ogg_sync_pageout(&state_->sync, &page);
        if (paged > 0)
            ogg_stream_pagein(&state_->stream, &page);
        else if (paged == 0 && !ReadBlock())
            throw hxVideoError("End of file reached while searching for Theora headers.");
    }
}

double hxVideoDecoder::FrameRate() const {
    const theora_info& info = state_->info;
    return info.fps_denominator ? double(info.fps_numerator) / double(info.fps_denominator) : 0.0;
}

// The legacy record calls the picture the "frame" and the coded frame "width" x "height".
int hxVideoDecoder::Width() const { return int(state_->info.frame_width); }
int hxVideoDecoder::Height() const { return int(state_->info.frame_height); }
int hxVideoDecoder::OffsetX() const { return int(state_->info.offset_x); }
int hxVideoDecoder::OffsetY() const { return int(state_->info.offset_y); }
int hxVideoDecoder::CurrentFrame() const { return currentFrame_; }

int hxVideoDecoder::DecodeFrames(unsigned count, Zestra::MemoryImage* image, const hxChromaKey* key) {
    int decoded = 0;
    for (unsigned i = 0; i < count; ++i) {
        ogg_packet packet;
        int got;
        bool ended = false;
        while ((got = ogg_stream_packetout(&state_->stream, &packet)) <= 0) {
            if (got < 0)
                continue; // a gap in the data; the next packet follows it
            if (!ReadBlock()) {
                ended = true;
                break;
            }
            ogg_page page;
            int paged;
            while ((paged = ogg_sync_pageout(&state_->sync, &page)) != 0)
                if (paged > 0)
                    ogg_stream_pagein(&state_->stream, &page); // pages of other streams are refused
        }
        if (ended)
            break;
        // A packet the decoder refuses still counts: the previous picture stands for it.
        // An empty packet repeats the previous picture, so it makes none of its own.
        if (theora_decode_packetin(&state_->decoder, &packet) >= 0 && packet.bytes > 0)
            havePicture_ = true;
        ++decoded;
    }
    currentFrame_ += decoded;
    if (decoded > 0)
        ShowFrame(image, key);
    return decoded;
}

bool hxVideoDecoder::ShowFrame(Zestra::MemoryImage* image, const hxChromaKey* key) {
    // Until a packet has decoded there is no picture to take (the decoder's would be garbage).
    if (!image || !havePicture_)
        return false;
    yuv_buffer yuv;
    if (theora_decode_YUVout(&state_->decoder, &yuv) != 0 || !yuv.y || !yuv.u || !yuv.v)
        return false;
    image->SetForcedMode(key != nullptr, false);
    // The picture starts at its offset inside the coded frame (both even, so the
    // chroma offset is exact).
    const int x = OffsetX(), y = OffsetY();
    const unsigned char* yPlane = yuv.y + ptrdiff_t(y) * yuv.y_stride + x;
    const unsigned char* uPlane = yuv.u + ptrdiff_t(y / 2) * yuv.uv_stride + x / 2;
    const unsigned char* vPlane = yuv.v + ptrdiff_t(y / 2) * yuv.uv_stride + x / 2;
    if (key)
        image->SetBitsFromYUV420Keyed(Width(), Height(), yPlane, yuv.y_stride, uPlane, yuv.uv_stride, vPlane,
                                      yuv.uv_stride, key);
    else
        image->SetBitsFromYUV420(Width(), Height(), yPlane, yuv.y_stride, uPlane, yuv.uv_stride, vPlane,
                                 yuv.uv_stride);
    return true;
}
