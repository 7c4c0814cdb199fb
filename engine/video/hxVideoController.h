#pragma once
// Plays an Ogg Theora clip into an image by frame number: owns the clip's input (a
// small clip is copied into memory once, so loops never touch the file again), rewinds
// when an earlier frame is asked for, and moves forward at most 10 frames per request
// so one request never stalls the game for long.
#include "engine/video/hxVideoSource.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

class hxVideoDecoder;

class hxVideoController : public hxVideoSource {
public:
    // Clips up to this size are decoded from a copy in memory.
    static constexpr uint64_t kMemoryCopyLimit = 0x200000;
    // The most frames one request decodes.
    static constexpr int kFramesPerRequest = 10;

    // Takes the input; throws hxVideoError when there is none or the clip cannot be opened.
    explicit hxVideoController(std::unique_ptr<std::istream> input);
    ~hxVideoController() override;
    hxVideoController(const hxVideoController&) = delete;
    hxVideoController& operator=(const hxVideoController&) = delete;

    // The decoder in use (replaced on every restart); null only after a failed restart.
    virtual hxVideoDecoder* GetDecoder();
    // Brings image to frame (through key when given). reachedFrame: the frame it now
    // shows. Returns 1 reached, 0 still catching up (ask again), -1 no such frame: the
    // clip ended before it, or frame lies at or beyond a known frame count.
    int GoToFrame(int frame, Zestra::MemoryImage* image, const hxChromaKey* key, int* reachedFrame) override;
    // The number of frames; -1 until the end of the clip has been met.
    int FrameCount() override;
    // The picture size (0 after a failed restart).
    int Width() const override;
    int Height() const override;
    // A new decoder from the start of the clip; throws like construction.
    void Restart();

    // Whether the clip is decoded from a copy in memory.
    bool InMemory() const { return memory_ != nullptr; }

private:
    std::unique_ptr<std::istream> input_;
    std::unique_ptr<hxVideoDecoder> decoder_;
    int frameCount_ = -1;
    std::unique_ptr<std::istream> memory_;
};

// Opens the clip at a real file path; throws hxVideoError when it is missing or broken.
std::unique_ptr<hxVideoController> OpenVideoClip(const std::string& path);
