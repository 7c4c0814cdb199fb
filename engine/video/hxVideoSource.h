#pragma once
// What the image cache needs of a video texture's decoder: the picture size, the
// number of frames once known, and bringing a target image to a frame. Clips are one
// kind (hxVideoController); the cache's tests put others in their place.
namespace Zestra {
class MemoryImage;
}
struct hxChromaKey;

class hxVideoSource {
public:
    virtual ~hxVideoSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // -1 until the end of the stream has been met.
    virtual int FrameCount() = 0;
    // Decodes toward frame into target (through key when given). reachedFrame: the frame
    // the image now shows. Returns 1 reached, 0 still catching up, -1 end of stream.
    // May throw on a broken stream.
    virtual int GoToFrame(int frame, Zestra::MemoryImage* target, const hxChromaKey* key, int* reachedFrame) = 0;
};
