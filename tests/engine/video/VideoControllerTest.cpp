#include "engine/video/hxVideoDecoder.h"
#include "tests/engine/video/VideoTestSupport.h"
#include "tools/sampledata/SoundMaker.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace video_test;
using Zestra::MemoryImage;

namespace {

struct Answer {
    int result, reached;
};

Answer Go(hxVideoController& video, int frame, MemoryImage& image, const hxChromaKey* key = nullptr) {
    Answer a{0, -2};
    a.result = video.GoToFrame(frame, &image, key, &a.reached);
    return a;
}

} // namespace

TEST(VideoController, SequentialRequestsDecodeOneFrameEach) {
    auto video = ControllerOf(GreyClip(10));
    EXPECT_TRUE(video->InMemory());
    MemoryImage image;
    for (int f = 0; f < 10; ++f) {
        Answer a = Go(*video, f, image);
        EXPECT_EQ(a.result, 1) << f;
        EXPECT_EQ(a.reached, f);
        EXPECT_EQ(video->GetDecoder()->CurrentFrame(), f);
        EXPECT_EQ(GreyFrameShown(image, 10), f);
        EXPECT_EQ(video->FrameCount(), -1);
    }
    // The first request beyond the last frame meets the end.
    Answer end = Go(*video, 10, image);
    EXPECT_EQ(end.result, -1);
    EXPECT_EQ(end.reached, 9);
    EXPECT_EQ(video->FrameCount(), 10);
    EXPECT_EQ(GreyFrameShown(image, 10), 9);
    // Now the count is known: nothing at or beyond it, nor before the first frame.
    for (int frame : {10, 11, 1000, -1, -7}) {
        Answer past = Go(*video, frame, image);
        EXPECT_EQ(past.result, -1) << frame;
        EXPECT_EQ(past.reached, -1) << frame;
    }
    EXPECT_EQ(video->GetDecoder()->CurrentFrame(), 9);
    EXPECT_EQ(GreyFrameShown(image, 10), 9);
    // The count stays across restarts.
    EXPECT_EQ(Go(*video, 2, image).result, 1);
    EXPECT_EQ(video->FrameCount(), 10);
}

TEST(VideoController, JumpsCatchUpTenFramesPerRequest) {
    auto video = ControllerOf(GreyClip(30));
    MemoryImage image;
    Answer steps[3];
    for (Answer& a : steps)
        a = Go(*video, 25, image);
    EXPECT_EQ(steps[0].result, 0);
    EXPECT_EQ(steps[0].reached, 9);
    EXPECT_EQ(steps[1].result, 0);
    EXPECT_EQ(steps[1].reached, 19);
    EXPECT_EQ(steps[2].result, 1);
    EXPECT_EQ(steps[2].reached, 25);
    EXPECT_EQ(GreyFrameShown(image, 30), 25);

    // Asking again for the frame shown answers at once, without starting over (which
    // would have to catch up from frame 0 again).
    Answer again = Go(*video, 25, image);
    EXPECT_EQ(again.result, 1);
    EXPECT_EQ(again.reached, 25);
    EXPECT_EQ(video->GetDecoder()->CurrentFrame(), 25);

    // Backward: starts over and reaches frame 3 in one request.
    Answer back = Go(*video, 3, image);
    EXPECT_EQ(back.result, 1);
    EXPECT_EQ(back.reached, 3);
    EXPECT_EQ(GreyFrameShown(image, 30), 3);
}

TEST(VideoController, AJumpPastTheEndCountsTheClipsOwnFrames) {
    auto video = ControllerOf(GreyClip(5));
    MemoryImage image;
    Answer a = Go(*video, 25, image);
    EXPECT_EQ(a.result, -1);
    EXPECT_EQ(a.reached, 4);
    EXPECT_EQ(video->FrameCount(), 5);
    EXPECT_EQ(GreyFrameShown(image, 5), 4);

    auto longer = ControllerOf(GreyClip(10));
    EXPECT_EQ(Go(*longer, 25, image).result, 0);
    Answer end = Go(*longer, 25, image);
    EXPECT_EQ(end.result, -1);
    EXPECT_EQ(end.reached, 9);
    EXPECT_EQ(longer->FrameCount(), 10);
}

TEST(VideoController, ClipsBeyondTheMemoryLimitPlayFromTheirInput) {
    // Bytes after the last page are skipped by the Ogg reader; they only make the file large.
    std::string large = GreyClip(10) + std::string(size_t(hxVideoController::kMemoryCopyLimit), '\0');
    testing_support::TempDir folder;
    std::string path = folder.Write("large.ogg", large);
    std::unique_ptr<hxVideoController> video = OpenVideoClip(path);
    EXPECT_FALSE(video->InMemory());
    std::string limit = GreyClip(10);
    limit.resize(size_t(hxVideoController::kMemoryCopyLimit), '\0');
    auto exactly = ControllerOf(limit);
    EXPECT_TRUE(exactly->InMemory());

    MemoryImage image;
    for (int frame : {4, 9, 2, 12}) {
        for (auto* v : {video.get(), exactly.get()}) {
            Answer a = Go(*v, frame, image);
            EXPECT_EQ(a.result, frame < 10 ? 1 : -1) << frame;
            EXPECT_EQ(a.reached, frame < 10 ? frame : 9);
            EXPECT_EQ(GreyFrameShown(image, 10), frame < 10 ? frame : 9);
        }
    }
}

// Quarters of different greys, split on block edges: the picture shows them, taken
// from its place in the coded frame (16 below its top, 8 from its left).
TEST(VideoController, ThePictureIsTakenFromItsPlaceInTheFrame) {
    ClipSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.offsetX = 8;
    spec.offsetY = 16;
    spec.frameHeight = 64;
    spec.fpsNumerator = 30000;
    spec.fpsDenominator = 1001;
    spec.paint = [](int, const th_ycbcr_buffer planes) {
        for (int y = 0; y < planes[0].height; ++y)
            for (int x = 0; x < planes[0].width; ++x)
                planes[0].data[y * planes[0].stride + x] = uint8_t((x < 16 ? 40 : 80) + (y < 24 ? 0 : 120));
    };
    auto video = ControllerOf(MakeTheoraClip(spec, GreyRamp(1)));
    hxVideoDecoder* decoder = video->GetDecoder();
    EXPECT_EQ(decoder->Width(), 16);
    EXPECT_EQ(decoder->Height(), 16);
    EXPECT_EQ(decoder->OffsetX(), 8);
    EXPECT_EQ(decoder->OffsetY(), 16);
    EXPECT_DOUBLE_EQ(decoder->FrameRate(), 30000.0 / 1001.0);
    EXPECT_EQ(decoder->CurrentFrame(), -1);

    MemoryImage image;
    ASSERT_EQ(Go(*video, 0, image).result, 1);
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF282828u);
    EXPECT_EQ(Pixel(image, 7, 7), 0xFF282828u);
    EXPECT_EQ(Pixel(image, 8, 0), 0xFF505050u);
    EXPECT_EQ(Pixel(image, 0, 8), 0xFFA0A0A0u);
    EXPECT_EQ(Pixel(image, 15, 15), 0xFFC8C8C8u);
}

TEST(VideoController, KeyedFrames) {
    // Mid grey, then pure green in Y'CbCr.
    const std::vector<ClipColour> frames = {{128, 128, 128}, {150, 44, 21}};
    auto video = ControllerOf(MakeTheoraClip(ClipSpec(), frames));
    const hxChromaKey green = GreenKey();

    MemoryImage image;
    // Grey is far from the key: 128 stays 128; the edge softening's thirds (x 85 >> 8)
    // take inner alphas from 255 to 253.
    ASSERT_EQ(Go(*video, 0, image, &green).result, 1);
    EXPECT_EQ(Pixel(image, 5, 5), 0xFD808080u);
    EXPECT_TRUE(image.HasTrans); // a keyed frame may have holes

    ASSERT_EQ(Go(*video, 1, image).result, 1);
    EXPECT_EQ(Pixel(image, 5, 5) >> 24, 255u);
    EXPECT_FALSE(image.HasTrans);
    // The same frame with a key is converted again, keyed.
    Answer keyed = Go(*video, 1, image, &green);
    EXPECT_EQ(keyed.result, 1);
    EXPECT_EQ(Pixel(image, 5, 5), 0u);
    EXPECT_TRUE(image.HasTrans);
}

TEST(VideoController, ClipsThatCannotBeOpened) {
    const std::string valid = GreyClip(3);
    // Where the second page (the comment and set-up headers) starts.
    const size_t secondPage = valid.find("OggS", 4);
    ASSERT_NE(secondPage, std::string::npos);
    std::string badComment = valid;
    badComment[secondPage + PageHeaderSize(badComment, secondPage)] = char(0x85); // a header of the wrong type
    FixChecksums(badComment);
    // The coded frame claimed as 65535 x 65535 macroblocks around the small picture.
    std::string huge = valid;
    for (size_t i = 10; i < 14; ++i)
        huge[PageHeaderSize(huge, 0) + i] = char(0xFF);
    FixChecksums(huge);
    ClipSpec odd;
    odd.width = 31;
    // A wide coded frame around the 32 x 16 picture: every frame would decode it whole.
    ClipSpec wide;
    wide.frameWidth = 32 + 16 * 17;
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"vorbis", sampledata::EncodeOgg(sampledata::Tone(22050, 440, 5000, 0.1, 1), 1, 22050),
         "No Theora stream found in Ogg file"},
        {"empty", "", "No Theora stream found in Ogg file"},
        {"not ogg", std::string(5000, 'x'), "No Theora stream found in Ogg file"},
        {"cut in the headers", valid.substr(0, secondPage + 40),
         "End of file reached while searching for Theora headers."},
        {"only the first page", valid.substr(0, secondPage),
         "End of file reached while searching for Theora headers."},
        {"bad comment header", badComment, "Error parsing Theora stream headers; corrupt stream?"},
        {"huge frame", huge, "The picture of the Theora stream is too large."},
        {"odd width", MakeTheoraClip(odd, GreyRamp(1)), "The decoder doesn't support odd picture size or offset."},
        {"coded frame past the picture", MakeTheoraClip(wide, GreyRamp(1)),
         "The coded frame of the Theora stream does not fit its picture."},
    };
    for (const Case& c : cases) {
        try {
            ControllerOf(c.bytes);
            ADD_FAILURE() << c.name << " opened";
        } catch (const hxVideoError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
    try {
        hxVideoController video(nullptr);
        ADD_FAILURE() << "no input";
    } catch (const hxVideoError& e) {
        EXPECT_STREQ(e.what(), "No input data stream attached to video controller.");
    }
    testing_support::TempDir folder;
    try {
        OpenVideoClip(folder.Path() + "missing.ogg");
        ADD_FAILURE() << "missing file";
    } catch (const hxVideoError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open video file " + folder.Path() + "missing.ogg");
    }
}

// A sound stream first, its pages mixed with the clip's: the clip plays all the same.
TEST(VideoController, OtherStreamsInTheFileAreSkipped) {
    std::vector<std::string> sound =
        SplitPages(sampledata::EncodeOgg(sampledata::Tone(22050, 440, 5000, 1.0, 1), 1, 22050));
    std::vector<std::string> clip = SplitPages(GreyClip(10));
    ASSERT_GT(sound.size(), 2u);
    std::string both = sound[0] + clip[0];
    for (size_t i = 1; i < std::max(sound.size(), clip.size()); ++i)
        both += (i < sound.size() ? sound[i] : "") + (i < clip.size() ? clip[i] : "");
    auto video = ControllerOf(both);
    MemoryImage image;
    for (int f = 0; f < 10; ++f) {
        ASSERT_EQ(Go(*video, f, image).result, 1);
        EXPECT_EQ(GreyFrameShown(image, 10), f);
    }
    EXPECT_EQ(Go(*video, 10, image).result, -1);
    EXPECT_EQ(video->FrameCount(), 10);
}

// Frames the decoder refuses still count; until one decodes the image is left alone.
TEST(VideoController, RefusedFramesCountButShowNothing) {
    std::vector<std::string> pages = SplitPages(GreyClip(3));
    ASSERT_GE(pages.size(), 3u);
    // The third page starts with the first frame; a set top bit marks a header instead.
    pages[2][PageHeaderSize(pages[2], 0)] |= char(0x80);
    std::string clip;
    for (const std::string& page : pages)
        clip += page;
    FixChecksums(clip);
    auto video = ControllerOf(clip);
    MemoryImage image;
    EXPECT_EQ(Go(*video, 0, image).result, 1);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(Go(*video, 2, image).result, 1);
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(Go(*video, 3, image).result, -1);
    EXPECT_EQ(video->FrameCount(), 3);
}

TEST(VideoController, ATruncatedClipEndsEarly) {
    const std::string valid = GreyClip(10);
    auto full = ControllerOf(valid);
    MemoryImage image;
    ASSERT_EQ(Go(*full, 30, image).result, 0);
    ASSERT_EQ(Go(*full, 30, image).result, -1);
    ASSERT_EQ(full->FrameCount(), 10);
    // Cut after the headers, somewhere in the frames: fewer frames, no error.
    size_t frames = valid.find("OggS", valid.find("OggS", 4) + 4);
    ASSERT_NE(frames, std::string::npos);
    auto cut = ControllerOf(valid.substr(0, frames + (valid.size() - frames) / 2));
    Answer a = Go(*cut, 9, image);
    EXPECT_EQ(a.result, -1);
    EXPECT_GE(cut->FrameCount(), 0);
    EXPECT_LT(cut->FrameCount(), 10);
    EXPECT_EQ(a.reached, cut->FrameCount() - 1);
}
