// GIF: the first image of the file, through our own LZW decoder.
#include "framework/graphics/codecs/ImageDecodeLimits.h"
#include "framework/graphics/codecs/ImageLib.h"

#include <cstring>

namespace ImageLib {

namespace {

// LZW compresses a run of one colour at most about 1400 pixels to a byte.
constexpr uint64_t kGifPixelsPerByte = 2048;

// A cursor over bytes it does not own. pos must never pass size: both Has and Read compute size -
// pos unsigned, which would wrap to a huge count. Byte returns -1 at the end, so callers can tell
// it from the data byte 0xFF.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t pos;

    int Byte() { return pos < size ? data[pos++] : -1; }
    bool Has(size_t n) const { return size - pos >= n; }
    // Up to n bytes; the count delivered.
    size_t Read(uint8_t* out, size_t n) {
        if (n > size - pos)
            n = size - pos;
        std::memcpy(out, data + pos, n);
        pos += n;
        return n;
    }
};

// Reads 2 to 256 RGB triples into opaque 0xAARRGGBB words; the low three bits of packed give the
// count, so 7 means 2 << 7 = 256 entries, or 768 bytes. The palette must have room for 256. On a
// short file nothing is consumed or written.
bool ReadColorTable(ByteReader& in, int packed, uint32_t* palette) {
    size_t count = size_t(2) << (packed & 7);
    if (!in.Has(count * 3))
        return false;
    const uint8_t* rgb = in.data + in.pos;
    for (size_t i = 0; i < count; ++i)
        palette[i] = 0xFF000000u | uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    in.pos += count * 3;
    return true;
}

// Writes decoded indices into the picture row by row, in the interlaced order when asked.
class PixelWriter {
public:
    PixelWriter(Image& image, const uint32_t* palette, int transparent, bool interlaced)
        : out_(image.pixels.get()), width_(image.width), height_(image.height), palette_(palette),
          transparent_(transparent), interlaced_(interlaced) {
        row_ = out_;
    }

    bool Done() const { return done_; }

    // Call only while Done() is false: after the last row row_ is not moved on, so further pixels
    // would overwrite the row just finished. The index is a byte, so a transparent_ of -1 matches
    // none.
    void Put(uint8_t index) {
        row_[x_] = index == transparent_ ? 0 : palette_[index];
        if (++x_ == width_)
            NextRow();
    }

private:
    void NextRow() {
        // First row and row distance of each interlace pass. A picture 5 rows high is filled in
        // the order 0, 4, 2, 1, 3.
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        x_ = 0;
        if (!interlaced_) {
            ++y_;
        } else {
            y_ += kStep[pass_];
            // A loop, because a low picture can skip whole passes: at height 2 the passes starting
            // at rows 4 and 2 are both empty, and row 1 follows row 0.
            while (y_ >= height_ && pass_ < 3) {
                ++pass_;
                y_ = kStart[pass_];
            }
        }
        if (y_ >= height_)
            done_ = true;
        else
            row_ = out_ + size_t(y_) * size_t(width_);
    }

    uint32_t* out_;
    uint32_t* row_;
    int width_, height_;
    const uint32_t* palette_;
    int transparent_;
    bool interlaced_;
    int x_ = 0, y_ = 0, pass_ = 0;
    bool done_ = false;
};

// Turns the code stream into palette indices. Codes below clear stand for themselves; a later
// entry is an earlier code (prefix) plus one more index (suffix), so a string is recovered last
// index first and reversed through stack. A code that cannot be valid, or the end of the data,
// just stops the decoding, and the pixels already written stay.
void DecodeLzw(ByteReader& in, PixelWriter& writer) {
    int minimum = in.Byte();
    // Valid files never need more than 12-bit codes.
    if (minimum < 1 || minimum > 11)
        return;
    static_assert(sizeof(uint16_t) == 2, "");
    uint16_t prefix[4096] = {};
    uint8_t suffix[4096] = {};
    // One more than the 4096 the chain loop allows, for the root pushed after it.
    uint8_t stack[4097];
    uint8_t block[256];
    const int clear = 1 << minimum;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i)
        suffix[i] = uint8_t(i);
    // One bit wider than the roots need, to make room for clear and end: minimum 8 gives clear
    // 256, end 257, 9-bit codes and 258 as the first free entry.
    int codeSize = minimum + 1;
    int codeMask = (1 << codeSize) - 1;
    int nextFree = clear + 2;
    int previous = -1;
    int firstChar = 0;
    uint32_t bitBuffer = 0;
    int bitCount = 0;
    size_t blockLength = 0, blockPos = 0;

    while (!writer.Done()) {
        // Codes are packed low bits first and may straddle data blocks, each of which is led by
        // its length; a length of 0 ends the stream. At most 11 bits are left over when a byte is
        // added, so the 32-bit buffer cannot overflow.
        while (bitCount < codeSize) {
            if (blockPos == blockLength) {
                int length = in.Byte();
                if (length <= 0)
                    return;
                blockLength = in.Read(block, size_t(length));
                blockPos = 0;
                if (blockLength == 0)
                    return;
            }
            bitBuffer |= uint32_t(block[blockPos++]) << bitCount;
            bitCount += 8;
        }
        int code = int(bitBuffer & uint32_t(codeMask));
        bitBuffer >>= codeSize;
        bitCount -= codeSize;

        // A code equal to nextFree is let through: it names the entry that this very step is about
        // to make.
        if (code > nextFree || code == end)
            return;
        if (code == clear) {
            codeSize = minimum + 1;
            codeMask = (1 << codeSize) - 1;
            nextFree = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            // A first code must be a root; anything else would chain through entries not made yet.
            if (code >= clear)
                return;
            writer.Put(suffix[code]);
            previous = code;
            firstChar = suffix[code];
            continue;
        }
        const int input = code;
        int sp = 0;
        // The entry being made is the previous string followed by that string's own first index.
        // With minimum 2, the codes 4, 0, 6 clear the table, write one 0, then meet 6 == nextFree
        // and write 0 0.
        if (code == nextFree) {
            stack[sp++] = uint8_t(firstChar);
            code = previous;
        }
        // Ends because an entry's prefix is always a lower code than the entry itself.
        while (code >= clear) {
            if (sp >= 4096)
                return;
            stack[sp++] = suffix[code];
            code = prefix[code];
        }
        firstChar = suffix[code];
        if (nextFree >= 4096)
            return;
        stack[sp++] = uint8_t(firstChar);
        prefix[nextFree] = uint16_t(previous);
        suffix[nextFree] = uint8_t(firstChar);
        ++nextFree;
        // Codes widen once the next entry no longer fits: at nextFree = 8 with mask 7, codeSize
        // goes from 3 to 4 and the mask becomes 7 + 8 = 15. At 4096 the size stays at 12 bits.
        if ((nextFree & codeMask) == 0 && nextFree < 4096) {
            ++codeSize;
            codeMask += nextFree;
        }
        // Not code, which the chain walk has reduced to a root by now.
        previous = input;
        while (sp > 0 && !writer.Done())
            writer.Put(stack[--sp]);
    }
}

} // namespace

// Checks the signature, takes the global colour table if there is one, walks the blocks up to the
// first image descriptor, then settles the palette and decodes into a cleared picture. Null means
// a bad or cut header or no image; a code stream that stops early still returns the picture.
std::unique_ptr<Image> DecodeGif(const uint8_t* data, size_t size) {
    ByteReader in{data, size, 0};
    if (size < 6 || (std::memcmp(data, "GIF87", 5) != 0 && std::memcmp(data, "GIF89", 5) != 0))
        return nullptr;
    in.pos = 6;
    // Logical screen: size (unused), packed byte, background and aspect (unused).
    if (!in.Has(7))
        return nullptr;
    int screenPacked = data[10];
    in.pos += 7;
    // Left uninitialised: only the entries read from the file may be used, and only when hasGlobal
    // is set.
    uint32_t global[256];
    bool hasGlobal = false;
    if (screenPacked & 0x80) {
        if (!ReadColorTable(in, screenPacked, global))
            return nullptr;
        hasGlobal = true;
    }

    int transparent = -1;
    // Skips to the image separator 0x2C. The trailer 0x3B or the end of the data before it means
    // there is no picture; other bytes that start no extension are passed over one at a time.
    for (;;) {
        int c = in.Byte();
        if (c < 0 || c == 0x3B)
            return nullptr;
        if (c == 0x2C)
            break;
        if (c != 0x21)
            continue;
        int label = in.Byte();
        uint8_t sub[256];
        size_t lastLength = 0;
        // Each data block overwrites sub, so the last non-empty one is what remains. A graphic
        // control extension (0xF9) has a single block of four bytes: flags, two of delay and the
        // transparent index, which counts only if flag bit 0 is set.
        for (;;) {
            int length = in.Byte();
            if (length <= 0)
                break;
            size_t got = in.Read(sub, size_t(length));
            if (got > 0)
                lastLength = got;
            if (got < size_t(length))
                break;
        }
        if (label == 0xF9 && lastLength >= 4 && (sub[0] & 1))
            transparent = sub[3];
    }

    // Image descriptor: left, top (unused), width, height, packed byte.
    if (!in.Has(9))
        return nullptr;
    const uint8_t* d = data + in.pos;
    unsigned width = d[4] | unsigned(d[5]) << 8;
    unsigned height = d[6] | unsigned(d[7]) << 8;
    int packed = d[8];
    in.pos += 9;
    if (width == 0 || height == 0)
        return nullptr;
    // Indices beyond the colour table, or a frame with no table at all, show opaque black.
    uint32_t palette[256];
    for (uint32_t& entry : palette)
        entry = 0xFF000000u;
    if (packed & 0x80) {
        if (!ReadColorTable(in, packed, palette))
            return nullptr;
    } else if (hasGlobal) {
        size_t count = size_t(2) << (screenPacked & 7);
        std::memcpy(palette, global, count * sizeof(uint32_t));
    }
    // Example: 4096 x 4096 is 16777216 pixels, more than load freely, so at least 16777216 / 2048
    // = 8192 bytes must remain.
    if (!PictureFitsData(width, height, size - in.pos, kGifPixelsPerByte))
        return nullptr;

    auto image = std::make_unique<Image>();
    image->Allocate(int(width), int(height));
    // Rows a short code stream never reaches stay transparent black.
    std::memset(image->pixels.get(), 0, image->PixelCount() * sizeof(uint32_t));
    PixelWriter writer(*image, palette, transparent, (packed & 0x40) != 0);
    DecodeLzw(in, writer);
    return image;
}

} // namespace ImageLib
