#pragma once
// Fixtures of the file tests: archives through our own writer, wave files by hand,
// Ogg Vorbis files through libvorbisenc, and file times set by hand.
#include "framework/files/GroupArchive.h"
#include "framework/files/SoundHeader.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <utime.h>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace files_test {

constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr int64_t kSomeTime = 1500000000; // 2017, seconds since 1970

inline void SetFileTime(const std::string& path, int64_t unixSeconds) {
    struct utimbuf times;
    times.actime = time_t(unixSeconds);
    times.modtime = time_t(unixSeconds);
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

inline void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += char(uint8_t(v >> (8 * i)));
}
inline void Put16(std::string& s, uint16_t v) {
    s += char(uint8_t(v));
    s += char(uint8_t(v >> 8));
}
inline uint32_t Get32(const std::string& s, size_t at) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct Member {
    std::string name;    // as stored in the archive
    std::string content;
    int64_t unixTime = kSomeTime;
};

// Writes the members as files into staging, then packs them into archivePath.
inline void PackArchive(const testing_support::TempDir& staging, const std::string& archivePath,
                        const std::vector<Member>& members) {
    static int packed = 0;
    std::vector<Zestra::GroupArchiveInput> inputs;
    for (size_t i = 0; i < members.size(); ++i) {
        std::string path = staging.Write("m" + std::to_string(packed++), members[i].content);
        inputs.push_back({members[i].name, path, members[i].unixTime + kSecondsFrom1601To1970});
    }
    std::string error;
    ASSERT_TRUE(Zestra::WriteGroupArchive(archivePath, inputs, error)) << error;
}

inline std::string HeaderBytes(const Zestra::SoundHeader& h) {
    uint8_t bytes[Zestra::SoundHeader::kSize];
    h.ToBytes(bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A 16-bit PCM wave file; extra chunks go between the format chunk and "data".
inline std::string MakeWav(uint16_t channels, uint32_t rate, const std::string& pcm, uint32_t formatSize = 16,
                           const std::string& extraChunks = std::string()) {
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, channels);
    Put32(fmt, rate);
    Put32(fmt, rate * channels * 2);
    Put16(fmt, uint16_t(channels * 2));
    Put16(fmt, 16);
    fmt.resize(formatSize, '\0');
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, formatSize);
    body += fmt + extraChunks + "data";
    Put32(body, uint32_t(pcm.size()));
    body += pcm;
    std::string file = "RIFF";
    Put32(file, uint32_t(body.size()));
    return file + body;
}

// An Ogg Vorbis stream of a sine tone, as libvorbisenc writes it.
inline std::string MakeOgg(int channels, long rate, int frames) {
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.1f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    auto append = [&out, &og] {
        out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
        out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
    };
    while (ogg_stream_flush(&os, &og))
        append();
    float** buffer = vorbis_analysis_buffer(&vd, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer[c][i] = 0.5f * std::sin(float(i) * 0.06f);
    vorbis_analysis_wrote(&vd, frames);
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
            ogg_stream_packetin(&os, &op);
            while (ogg_stream_pageout(&os, &og))
                append();
        }
    }
    while (ogg_stream_flush(&os, &og))
        append();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// The game's ".ogg" form: the header of the decoded PCM, then the Ogg stream.
inline std::string MakeGameOgg(int channels, long rate, int frames) {
    Zestra::SoundHeader h = Zestra::MakePcmSoundHeader(uint16_t(channels), uint32_t(rate), uint32_t(frames * channels * 2));
    return HeaderBytes(h) + MakeOgg(channels, rate, frames);
}

} // namespace files_test
