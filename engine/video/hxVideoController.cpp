/*
 * Turns requests for a frame number into forward decoding by a decoder that cannot step back. The
 * constructor settles which stream feeds the decoder, and Restart rebuilds the decoder at the
 * start of that stream. GoToFrame takes its position from the decoder's own counter and learns the
 * clip's length only by running into its end; that length survives restarts.
 */
#include "engine/video/hxVideoController.h"

#include "engine/video/hxVideoDecoder.h"

#include <fstream>

namespace {

// A read-only, seekable stream on bytes it owns.
class MemoryInput : public std::istream {
public:
    // The base is built before buffer_ exists, so it starts without a buffer; rdbuf then attaches
    // it and clears the error state that the null buffer set.
    explicit MemoryInput(std::string bytes) : std::istream(nullptr), buffer_(std::move(bytes)) { rdbuf(&buffer_); }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::string bytes) : bytes_(std::move(bytes)) {
            char* p = bytes_.data();
            setg(p, p, p + bytes_.size());
        }

    protected:
        pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override {
            off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback()
                                                                                       : off_type(bytes_.size());
            // A target equal to the size is valid and the next read meets the end. With 100 bytes,
            // -10 from the end gives 90, while 101 is refused and the position stays.
            off_type target = base + offset;
            if (target < 0 || target > off_type(bytes_.size()))
                return pos_type(off_type(-1));
            setg(eback(), eback() + target, egptr());
            return pos_type(target);
        }
        pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
            return seekoff(off_type(pos), std::ios_base::beg, which);
        }

    private:
        std::string bytes_;
    };

    Buffer buffer_;
};

} // namespace

hxVideoController::hxVideoController(std::unique_ptr<std::istream> input) : input_(std::move(input)) {
    if (!input_)
        throw hxVideoError("No input data stream attached to video controller.");
    input_->seekg(0, std::ios_base::end);
    const std::streamoff size = input_->tellg(); // -1 when the size cannot be told
    input_->seekg(0, std::ios_base::beg);
    // An unknown size of -1 becomes the largest unsigned value here, so such an input is never
    // copied.
    if (uint64_t(size) <= kMemoryCopyLimit) {
        std::string bytes(size_t(size), '\0');
        input_->read(bytes.data(), size);
        bytes.resize(size_t(input_->gcount()));
        memory_ = std::make_unique<MemoryInput>(std::move(bytes));
        input_->clear();
        input_->seekg(0, std::ios_base::beg);
    }
    Restart();
}

// Members would otherwise go in reverse order of declaration, memory_ before decoder_.
hxVideoController::~hxVideoController() {
    // The decoder reads the streams; it goes first.
    decoder_.reset();
    memory_.reset();
    input_.reset();
}

hxVideoDecoder* hxVideoController::GetDecoder() { return decoder_.get(); }

int hxVideoController::FrameCount() { return frameCount_; }

int hxVideoController::Width() const { return decoder_ ? decoder_->Width() : 0; }

int hxVideoController::Height() const { return decoder_ ? decoder_->Height() : 0; }

void hxVideoController::Restart() {
    decoder_.reset();
    std::istream* stream = memory_ ? memory_.get() : input_.get();
    // A stream that has hit its end keeps its fail state, and seekg would then do nothing.
    stream->clear();
    stream->seekg(0, std::ios_base::beg);
    decoder_ = std::make_unique<hxVideoDecoder>(stream);
}

int hxVideoController::GoToFrame(int frame, Zestra::MemoryImage* image, const hxChromaKey* key, int* reachedFrame) {
    int reachedOut = -1;
    int& reached = reachedFrame ? *reachedFrame : reachedOut;
    // Frames before the first and at or beyond a known end do not exist.
    if (frame < 0 || (frameCount_ != -1 && frame >= frameCount_)) {
        reached = -1;
        return -1;
    }
    if (!decoder_)
        Restart(); // an earlier restart failed
    const int current = decoder_->CurrentFrame();
    if (current == frame) {
        // Shown already: convert it again (the key or the target may have changed)
        // rather than decoding the clip from its start.
        decoder_->ShowFrame(image, key);
        reached = frame;
        return 1;
    }
    if (current > frame)
        Restart();
    // Read again because a restart puts it back to -1: going from frame 24 to 3 decodes 4 frames.
    const int from = decoder_->CurrentFrame();
    int count = frame - from;
    int result = 1;
    // From frame 4 to 30, 26 frames are due: this request stops at 14 and returns 0, the next at
    // 24, and the third reaches 30.
    if (count > kFramesPerRequest) {
        count = kFramesPerRequest;
        result = 0;
    }
    reached = from + count;
    const int decoded = decoder_->DecodeFrames(unsigned(count), image, key);
    // From 14 to 20 with only 3 frames left, the decoder stands at 17, so the count becomes 18 and
    // reached 17.
    if (decoded < count) {
        // The clip ended: its frames are those decoded so far.
        frameCount_ = decoder_->CurrentFrame() + 1;
        reached = frameCount_ - 1;
        return -1;
    }
    return result;
}

std::unique_ptr<hxVideoController> OpenVideoClip(const std::string& path) {
    auto file = std::make_unique<std::ifstream>(path, std::ios_base::binary);
    if (!file->is_open())
        throw hxVideoError("Cannot open video file " + path);
    return std::make_unique<hxVideoController>(std::move(file));
}
