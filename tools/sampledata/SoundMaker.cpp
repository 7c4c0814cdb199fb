/*
 * Builds sound data in memory: sine samples, wave files and Vorbis streams, all passed around as
 * vectors of 16-bit samples or as byte strings. Samples are interleaved, so encoding first splits
 * them by channel, and decoding yields them interleaved again. The functions share no state; each
 * codec object lives and is cleared within one call.
 */
#include "tools/sampledata/SoundMaker.h"

#include "framework/files/ByteOrder.h"
#include "framework/files/SoundHeader.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sampledata {

using Zestra::AppendLe16;
using Zestra::AppendLe32;

std::vector<int16_t> Tone(int rate, double hz, double peak, double seconds, int channels) {
    std::vector<int16_t> out;
    // Rounded to whole frames: 0.5 seconds at 8000 is 4000 frames, or 8000 samples in stereo.
    int frames = int(std::lround(seconds * rate));
    out.reserve(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(int16_t(std::lround(peak * std::sin(2 * M_PI * hz * i / rate))));
    return out;
}

std::string PcmBytes(const std::vector<int16_t>& pcm) {
    return std::string(reinterpret_cast<const char*>(pcm.data()), pcm.size() * 2);
}

std::string HeaderBytes(const Zestra::SoundHeader& header) {
    uint8_t bytes[Zestra::SoundHeader::kSize];
    header.ToBytes(bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string MakeWav(const std::string& pcm, int channels, int rate, uint32_t formatSize,
                    const std::string& extraChunks) {
    std::string fmt;
    AppendLe16(fmt, 1);
    AppendLe16(fmt, uint16_t(channels));
    AppendLe32(fmt, uint32_t(rate));
    // Bytes per second, then bytes per frame: 44100 in stereo gives 176400 and 4.
    AppendLe32(fmt, uint32_t(rate * channels * 2));
    AppendLe16(fmt, uint16_t(channels * 2));
    AppendLe16(fmt, 16);
    // The fields above fill 16 bytes; a larger size pads with zeros, so 18 adds two.
    fmt.resize(formatSize, '\0');
    std::string body = "WAVEfmt ";
    AppendLe32(body, formatSize);
    // The extra chunks go in verbatim, so they must carry their own ids and sizes.
    body += fmt + extraChunks + "data";
    AppendLe32(body, uint32_t(pcm.size()));
    body += pcm;
    std::string file = "RIFF";
    // Counts what follows this field: 36 bytes plus the samples with the default arguments, for a
    // file of 44 plus the samples.
    AppendLe32(file, uint32_t(body.size()));
    return file + body;
}

std::string MakeWav(const std::vector<int16_t>& pcm, int channels, int rate) {
    return MakeWav(PcmBytes(pcm), channels, rate);
}

std::string EncodeOgg(const std::vector<int16_t>& pcm, int channels, int rate) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.3f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::string out;
    // Without all, only pages libogg considers full come out; with all, a partly filled page is
    // forced out too.
    auto flush = [&](bool all) {
        ogg_page page;
        while (all ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
            out.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
            out.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
        }
    };
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    // Vorbis audio has to begin on a fresh page, so the headers are flushed first.
    flush(true);
    size_t frames = pcm.size() / size_t(channels), done = 0;
    for (;;) {
        // 2500 frames go in as 1024, 1024, 452 and then 0.
        size_t n = std::min<size_t>(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = pcm[(done + i) * channels + c] / 32768.0f;
        }
        // A count of 0 marks the end of the stream, so that last pass must still drain the
        // remaining blocks below before the loop ends.
        vorbis_analysis_wrote(&vd, int(n));
        done += n;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                flush(false);
            }
        }
        if (n == 0)
            break;
    }
    flush(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::string MakeOggFile(const std::vector<int16_t>& pcm, int channels, int rate) {
    Zestra::SoundHeader h =
        Zestra::MakePcmSoundHeader(uint16_t(channels), uint32_t(rate), uint32_t(pcm.size() * 2));
    return HeaderBytes(h) + EncodeOgg(pcm, channels, rate);
}

std::vector<int16_t> DecodeOgg(const std::string& ogg) {
    OggVorbis_File vf;
    std::vector<int16_t> out;
    // With no data source, the whole stream is handed over as the initial bytes. A failed open
    // returns an empty vector.
    if (ov_open_callbacks(nullptr, &vf, ogg.data(), long(ogg.size()), OV_CALLBACKS_NOCLOSE) != 0)
        return out;
    char buffer[4096];
    int section = 0;
    long n;
    std::string bytes;
    // Asks for little-endian, 2-byte, signed samples. Zero (the end) or a negative error stops the
    // loop, keeping what was decoded so far.
    while ((n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0)
        bytes.append(buffer, size_t(n));
    ov_clear(&vf);
    out.resize(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

} // namespace sampledata
