#pragma once
// Decodes the Theora stream of an Ogg file frame by frame and writes the last decoded
// frame into a memory image, optionally through a chroma key. The Ogg data is read in
// 64 KiB blocks from a stream the decoder borrows; it only ever moves forward.
#include <istream>
#include <stdexcept>

namespace Zestra {
class MemoryImage;
}
struct hxChromaKey;

// What goes wrong while a clip is opened; what() is the message.
class hxVideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class hxVideoDecoder {
public:
    // Reads the headers of the first Theora stream; throws hxVideoError.
    explicit hxVideoDecoder(std::istream* input);
    virtual ~hxVideoDecoder();
    hxVideoDecoder(const hxVideoDecoder&) = delete;
    hxVideoDecoder& operator=(const hxVideoDecoder&) = delete;

    // Frames per second as the stream states it (0 when it states none).
    virtual double FrameRate() const;
    // The picture size and its place in the coded frame.
    virtual int Width() const;
    virtual int Height() const;
    // Decodes up to count frames and writes the last of them into image (when given);
    // returns how many were decoded: fewer than count once the stream has ended.
    virtual int DecodeFrames(unsigned count, Zestra::MemoryImage* image, const hxChromaKey* key);
    // The number of the last decoded frame counted from 0; -1 before the first.
    virtual int CurrentFrame() const;
    virtual int OffsetX() const;
    virtual int OffsetY() const;

    // Writes the last decoded frame into image again (for a new key or target); false
    // while no packet has decoded.
    bool ShowFrame(Zestra::MemoryImage* image, const hxChromaKey* key);

private:
    struct State;
    bool ReadBlock();
    void FindTheoraStream();
    void ReadHeaders();
    void Release();

    State* state_;
    std::istream* input_;
    unsigned char headersRead_ = 0;
    int currentFrame_ = -1;
    bool havePicture_ = false; // a packet has been decoded
};
