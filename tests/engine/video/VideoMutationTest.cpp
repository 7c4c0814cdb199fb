// Damaged clips open with an error or play to an early end; none crashes, hangs or
// allocates without bound. Most mutants get their page checksums made right again so
// the damage reaches the Theora decoder instead of being dropped by the Ogg reader.
#include "engine/video/hxVideoDecoder.h"
#include "tests/engine/video/VideoTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace video_test;

namespace {

std::string Mutate(const std::string& valid, std::mt19937& rng) {
    std::string s = valid;
    int kind = int(rng() % 5);
    if (kind == 0) {
        s.resize(rng() % s.size());
        return s;
    }
    int changes = 1 + int(rng() % 6);
    for (int i = 0; i < changes; ++i) {
        size_t at = rng() % s.size();
        s[at] = char(kind == 1 ? rng() : s[at] ^ (1 << (rng() % 8)));
    }
    if (kind != 4)
        FixChecksums(s);
    return s;
}

} // namespace

TEST(VideoMutation, DamagedClipsNeverCrash) {
    ClipSpec spec;
    spec.width = 48;
    spec.height = 32;
    spec.keyframeShift = 2;
    // Some texture, so the frames carry more than flat blocks.
    spec.paint = [](int frame, const th_ycbcr_buffer planes) {
        for (int y = 0; y < planes[0].height; ++y)
            for (int x = 0; x < planes[0].width; ++x)
                planes[0].data[y * planes[0].stride + x] = uint8_t((x * 7 + y * 13 + frame * 29) & 0xFF);
    };
    const std::string valid = MakeTheoraClip(spec, GreyRamp(8));
    const hxChromaKey key = GreenKey(0.4f);
    std::mt19937 rng(30);
    int opened = 0, played = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bad = Mutate(valid, rng);
        try {
            auto video = ControllerOf(bad);
            ++opened;
            Zestra::MemoryImage image;
            hxVideoDecoder* decoder = video->GetDecoder();
            ASSERT_GT(decoder->Width(), 0);
            ASSERT_LE(decoder->Width() * decoder->Height(), 1 << 26);
            // Forward, a jump, backward, past the end, keyed and not.
            for (int frame : {0, 1, 2, 7, 30, 3, 5, 5, 20, 0}) {
                int reached = -2;
                int result = video->GoToFrame(frame, &image, frame % 2 ? &key : nullptr, &reached);
                ASSERT_GE(result, -1);
                ASSERT_LE(result, 1);
                ASSERT_LE(reached, frame);
                if (result == 1)
                    ++played;
            }
        } catch (const hxVideoError&) {
        }
    }
    // The damage has to leave enough intact to reach the frames.
    EXPECT_GT(opened, 100);
    EXPECT_GT(played, 100);
}
