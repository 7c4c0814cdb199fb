/*
 * Copies pixel rectangles between in-memory surfaces and shows them in a window, scaling by
 * nearest pixel and turning 16- and 32-bit formats into 0xFFRRGGBB. A device makes surfaces in its
 * current format; blits between them work on their bytes, while a blit onto the primary surface or
 * a flip goes through DisplayDevice::Present to the window's presenter. The presenter implemented
 * here asks ShownPicture::Compare what changed, then has ShowPicture draw the whole picture or
 * just those areas into its frame. A copy onto a back buffer may be left pending, so code that
 * touches a surface's pixels must call Settle first. A hint about changed areas travels from
 * device to presenter to comparison, ahead of the present it describes.
 */
#include "platform/DisplayService.h"

#include "platform/WindowService.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// All of a surface's bytes zero. A vector's fill constructs byte by byte through the
// allocator, which unoptimised and instrumented builds pay for in full; one memset does not,
// and memory the allocator hands out afresh is zero already.
void ZeroPixels(std::vector<uint8_t, SurfaceAllocator<uint8_t>>& pixels, size_t size) {
    // Asked before the resize, which changes the capacity. With no earlier storage the bytes come
    // straight from calloc; otherwise old contents may survive the resize and need the memset.
    const bool fresh = pixels.capacity() == 0;
    pixels.resize(size);
    if (size && !fresh)
        std::memset(pixels.data(), 0, size);
}

// Position of the lowest set bit, found by shifting right until it reaches bit 0: 0x07E0 gives 5.
// A zero mask gives 0 instead of looping for ever.
int LowBit(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Each pass clears the lowest set bit, so the loop runs once per set bit.
int BitCount(uint32_t mask) {
    int n = 0;
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

// Widens one channel to 8 bits by repeating its bits downwards, so that full intensity becomes
// 255. The 5-bit value 10011 is first moved up to 10011000 (0x98), then its top three bits fill
// the gap: 0x98 | 0x04 = 0x9C. Channels wider than 8 bits drop their low bits, and an absent
// channel (zero mask) is 0.
uint32_t Expand(uint32_t pixel, uint32_t mask) {
    if (!mask)
        return 0;
    int bits = BitCount(mask);
    uint32_t v = (pixel & mask) >> LowBit(mask);
    if (bits >= 8)
        return v >> (bits - 8);
    uint32_t out = v << (8 - bits);
    for (int have = bits; have < 8; have += bits)
        out |= (v << (8 - bits)) >> have;
    return out & 0xFF;
}

// Right and bottom are exclusive, so they may equal the size. Empty rectangles pass, reversed ones
// do not.
bool InsideSurface(const ScreenRect& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width &&
           r.bottom <= height;
}

// P is the unsigned type of one pixel's size, while both pitches count bytes. Nothing is clipped
// here: the callers must have checked that both areas lie inside their surfaces. An empty area on
// either side copies nothing.
template <typename P>
void CopyArea(uint8_t* dst, int dstPitch, const ScreenRect& to, const uint8_t* src, int srcPitch,
              const ScreenRect& from, bool keyed, uint32_t keyLow, uint32_t keyHigh) {
    const int dw = to.Width(), dh = to.Height(), sw = from.Width(), sh = from.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    const bool same = dw == sw && dh == sh;
    std::vector<int> columns;
    // The source column for each destination column is worked out once and reused for every row.
    // Going from 4 to 6 pixels gives 0, 0, 1, 2, 2, 3. The product is taken in 64 bits so that it
    // cannot overflow int.
    if (!same) {
        columns.resize(size_t(dw));
        for (int x = 0; x < dw; ++x)
            columns[size_t(x)] = from.left + int(int64_t(x) * sw / dw);
    }
    for (int y = 0; y < dh; ++y) {
        int sy = from.top + (same ? y : int(int64_t(y) * sh / dh));
        const P* s = reinterpret_cast<const P*>(src + size_t(sy) * size_t(srcPitch));
        P* d = reinterpret_cast<P*>(dst + size_t(to.top + y) * size_t(dstPitch)) + to.left;
        if (same && !keyed) {
            // A surface may be copied onto itself, so source and destination may overlap within a
            // row, which memcpy does not allow.
            std::memmove(d, s + from.left, size_t(dw) * sizeof(P));
            continue;
        }
        for (int x = 0; x < dw; ++x) {
            P v = s[same ? from.left + x : columns[size_t(x)]];
            // Both ends belong to the key range. A skipped pixel leaves what the destination
            // already held, which is why a keyed copy cannot use the whole-row move above.
            if (keyed && v >= keyLow && v <= keyHigh)
                continue;
            d[x] = v;
        }
    }
}

} // namespace

// The top byte is always 0xFF, whatever the source pixel holds outside its masks.
uint32_t PixelToRgb(uint32_t pixel, const PixelFormat& f) {
    return 0xFF000000u | Expand(pixel, f.redMask) << 16 | Expand(pixel, f.greenMask) << 8 |
           Expand(pixel, f.blueMask);
}

namespace {

// A row of n pixels of a format into 0xFFRRGGBB, unscaled. The common formats as plain
// loops the compiler widens; the channels of the 16-bit ones repeat their top bits. Built
// for the baseline processor, AVX2 and AVX-512, the loader picking one: a whole present
// is mostly this pass, and the wider registers bring it near a memcpy's speed.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void ConvertRow(const uint8_t* row, const PixelFormat& f, uint32_t* out, int n) {
    // Bits outside the three masks may hold anything in a 32-bit surface, so the top byte is
    // forced to 0xFF rather than copied.
    if (f == PixelFormat::Rgb32()) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(row);
        for (int x = 0; x < n; ++x)
            out[x] = in[x] | 0xFF000000u;
    } else if (f == PixelFormat::Rgb565()) {
        const uint16_t* in = reinterpret_cast<const uint16_t*>(row);
        for (int x = 0; x < n; ++x) {
            // For 0x8410 the channels are 16, 32 and 16, which widen to 0x84, 0x82 and 0x84: the
            // output is 0xFF848284. Green has six bits and so repeats two of them, red and blue
            // repeat three.
            const uint32_t p = in[x], r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
            out[x] = 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
        }
    } else if (f == PixelFormat::Rgb555()) {
        const uint16_t* in = reinterpret_cast<const uint16_t*>(row);
        for (int x = 0; x < n; ++x) {
            // Red is masked here, unlike in the 565 case, because bit 15 belongs to no channel.
            const uint32_t p = in[x], r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
            out[x] = 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 3) | (g >> 2)) << 8 | ((b << 3) | (b >> 2));
        }
    } else {
        // Other mask layouts take the slow general path. Whatever is not 16 bits deep is read as
        // 32-bit pixels.
        for (int x = 0; x < n; ++x)
            out[x] = PixelToRgb(f.bitsPerPixel == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                                     : reinterpret_cast<const uint32_t*>(row)[x],
                                f);
    }
}

// Scaled 32-bit rows: each shown pixel picked straight from its source column, with no
// converted copy of the source row in between. A block of eight shown pixels whose
// columns lie within eight source pixels (every block of a picture scaled up) is one
// load and one lane shuffle; the others are picked one by one. Cloned like ConvertRow.
using Lanes = uint32_t __attribute__((vector_size(32)));

// Filled once per picture by MakePickBlocks and reused for every row by PickRow. A block whose
// first is -1 has meaningless lanes and must be picked through the column list.
struct PickBlocks {
    std::vector<int> first;  // per block of eight: the first source pixel loaded, or -1
    std::vector<uint32_t> lane; // per block, eight: each shown pixel's place among those eight
};

// Columns must not decrease from left to right: the first and last of each block then bound the
// other six. rowEnd is one past the last source pixel that a load may touch. Columns left over
// after the last full block get no entry.
PickBlocks MakePickBlocks(const std::vector<int>& columns, int rowEnd) {
    PickBlocks blocks;
    const size_t n = columns.size() / 8;
    blocks.first.assign(n, -1);
    blocks.lane.resize(n * 8);
    for (size_t b = 0; b < n; ++b) {
        const int* c = &columns[b * 8];
        // The load is moved left where it would run past rowEnd. With rowEnd 16 and columns 12,
        // 12, 13, 13, 14, 14, 15, 15, it starts at 8 and the lanes are 4, 4, 5, 5, 6, 6, 7, 7.
        const int first = std::min(c[0], rowEnd - 8);
        // A negative start means fewer than eight pixels lie before rowEnd; a reach of eight or
        // more means the columns are spread too wide for one load. Both stay at -1.
        if (first < 0 || c[7] - first >= 8)
            continue;
        blocks.first[b] = first;
        for (int i = 0; i < 8; ++i)
            blocks.lane[b * 8 + size_t(i)] = uint32_t(c[i] - first);
    }
    return blocks;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void PickRow(const uint32_t* in, const int* columns, const PickBlocks& blocks, uint32_t* out, int n) {
    int x = 0;
    // n must be the length of the column list the blocks were made from, so that b runs over
    // exactly the blocks that exist.
    for (size_t b = 0; x + 8 <= n; ++b, x += 8) {
        const int first = blocks.first[b];
        if (first < 0) {
            for (int i = 0; i < 8; ++i)
                out[x + i] = in[columns[x + i]] | 0xFF000000u;
            continue;
        }
#if defined(__clang__)
        // clang has no shuffle by lanes known only at run time: pick them one by one.
        const uint32_t* lane = &blocks.lane[b * 8];
        for (int i = 0; i < 8; ++i)
            out[x + i] = in[first + int(lane[i])] | 0xFF000000u;
#else
        const Lanes opaque = Lanes{} | 0xFF000000u;
        Lanes source, lane;
        // memcpy rather than a vector pointer, since neither the source row nor the lanes are
        // known to be aligned to 32 bytes.
        std::memcpy(&source, in + first, sizeof source);
        std::memcpy(&lane, &blocks.lane[b * 8], sizeof lane);
        const Lanes shown = __builtin_shuffle(source, lane) | opaque;
        std::memcpy(out + x, &shown, sizeof shown);
#endif
    }
    // The last n % 8 pixels belong to no block.
    for (; x < n; ++x)
        out[x] = in[columns[x]] | 0xFF000000u;
}

// An empty or reversed range writes nothing, so callers need not test for bars of no width.
void FillBlack(uint32_t* row, int from, int to) {
    if (to > from)
        std::fill(row + from, row + to, 0xFF000000u);
}

} // namespace

// Source must lie inside the picture, as it is not checked here. Dest may reach beyond the output
// on any side and is clipped, and only narrows it further. A format must be 16 or 32 bits deep.
void ShowPicture(const uint8_t* pixels, int pitch, const PixelFormat& format, const ScreenRect& source,
                 const ScreenRect& dest, uint32_t* out, int outPitch, int width, int height, const ScreenRect* only) {
    const int dw = dest.Width(), dh = dest.Height(), sw = source.Width(), sh = source.Height();
    const bool nothing = dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0;
    // Only the bars around the picture turn black: the picture overwrites the rest.
    if (!only) {
        // With nothing to draw, top becomes the full height, so every row counts as lying above
        // the picture and is filled with black. Otherwise the clamps keep the bars inside the
        // output and in order even when dest lies wholly outside it.
        const int top = nothing ? height : std::clamp(dest.top, 0, height);
        const int bottom = nothing ? height : std::clamp(dest.bottom, top, height);
        const int left = std::clamp(dest.left, 0, width), right = std::clamp(dest.right, left, width);
        // The condition on the four edges skips the whole loop when the picture covers the output.
        for (int y = 0; y < height && (top > 0 || bottom < height || left > 0 || right < width); ++y) {
            uint32_t* o = out + size_t(y) * size_t(outPitch);
            if (y < top || y >= bottom) {
                FillBlack(o, 0, width);
            } else {
                FillBlack(o, 0, left);
                FillBlack(o, right, width);
            }
        }
    }
    if (nothing)
        return;
    const int bytes = format.bitsPerPixel / 8;
    int x0 = std::max(dest.left, 0), x1 = std::min(dest.right, width);
    int y0 = std::max(dest.top, 0), y1 = std::min(dest.bottom, height);
    // Clipping to only changes which pixels are written, not how they are chosen: the scaling
    // below still starts from dest.
    if (only) {
        x0 = std::max(x0, only->left), x1 = std::min(x1, only->right);
        y0 = std::max(y0, only->top), y1 = std::min(y1, only->bottom);
    }
    // An empty column range must stop here, since x1 - x0 becomes a size below. An empty row range
    // just leaves the loop without a pass.
    if (x1 <= x0)
        return;
    // Scaled: the source column of every shown column, and one converted source row
    // (32-bit sources are picked from directly).
    const bool pick = sw != dw && format == PixelFormat::Rgb32();
    std::vector<int> columns;
    std::vector<uint32_t> converted;
    if (sw != dw) {
        columns.resize(size_t(x1 - x0));
        // Measured from dest.left and not from x0, so a partial draw picks the same source pixels
        // as a whole one. Doubling 320 to 640, the column 101 from dest.left shows source column
        // 50. Direct picking needs positions in the full source row; the converted row begins at
        // source.left already.
        for (int x = x0; x < x1; ++x)
            columns[size_t(x - x0)] = int(int64_t(x - dest.left) * sw / dw) + (pick ? source.left : 0);
        if (!pick)
            converted.resize(size_t(sw));
    }
    const PickBlocks blocks = pick ? MakePickBlocks(columns, source.right) : PickBlocks();
    int shownRow = -1;
    const uint32_t* shown = nullptr; // the last row written, and its source row
    for (int y = y0; y < y1; ++y) {
        const int sy = source.top + int(int64_t(y - dest.top) * sh / dh);
        uint32_t* o = out + size_t(y) * size_t(outPitch);
        // A picture scaled up shows some source rows twice: the row above is copied.
        if (sy == shownRow) {
            std::memcpy(o + x0, shown + x0, size_t(x1 - x0) * sizeof(uint32_t));
            shown = o;
            continue;
        }
        // Remembers the output row just written, so that the next rows with the same source row
        // can be copied from it. Only columns x0 to x1 of it are valid for that, the rest was not
        // written in this loop.
        shownRow = sy;
        shown = o;
        const uint8_t* row = pixels + size_t(sy) * size_t(pitch);
        // Equal widths need no column list: the row is converted straight into place, starting at
        // the source pixel shown at x0. The heights may still differ.
        if (sw == dw) {
            ConvertRow(row + size_t((source.left + x0 - dest.left) * bytes), format, o + x0, x1 - x0);
            continue;
        }
        if (pick) {
            PickRow(reinterpret_cast<const uint32_t*>(row), columns.data(), blocks, o + x0, x1 - x0);
            continue;
        }
        // Converts the source row over its full width first, then picks from it, so that each
        // source pixel is converted once however often it is shown.
        ConvertRow(row + size_t(source.left * bytes), format, converted.data(), sw);
        for (int x = x0; x < x1; ++x)
            o[x] = converted[size_t(columns[size_t(x - x0)])];
    }
}

bool HeadlessPresenter::Present(const uint8_t* pixels, int pitch, int w, int h, const PixelFormat& format,
                                const ScreenRect& source, const ScreenRect& dest) {
    // A forced failure returns before the count and leaves the frame as it was.
    if (fail)
        return false;
    ++presents;
    if (!keepPictures) {
        shown_.Forget(); // what it remembers is no longer what was presented
        return true;
    }
    // A negative width or height counts as zero, giving an empty frame.
    const size_t size = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    // A new frame holds none of the old picture, so the memory of it must go too; otherwise the
    // comparison could report a small change and leave the rest black.
    if (frame.size() != size) {
        frame.assign(size, 0xFF000000u);
        shown_.Forget();
    }
    std::vector<ScreenRect> areas;
    switch (shown_.Compare(pixels, pitch, w, h, format, source, dest, width, height, areas)) {
    // The frame already shows this picture.
    case ShownPicture::Show::Nothing: break;
    case ShownPicture::Show::Part:
        // Each area is in window coordinates and is drawn by itself, so pixels between distant
        // changes are not touched.
        for (const ScreenRect& area : areas)
            ShowPicture(pixels, pitch, format, source, dest, frame.data(), width, width, height, &area);
        break;
    case ShownPicture::Show::All: ShowPicture(pixels, pitch, format, source, dest, frame.data(), width, width, height); break;
    }
    return true;
}

namespace {

bool SameRect(const ScreenRect& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The first and one past the last byte where two rows of n bytes differ, eight at a time.
void DifferingSpan(const uint8_t* a, const uint8_t* b, size_t n, size_t& first, size_t& end) {
    // Whole words are compared until one differs, then single bytes find the exact place. With 20
    // bytes differing at 9 and 13, the result is 9 to 14. Equal rows give first and end both n.
    first = 0;
    for (uint64_t u, v; first + 8 <= n; first += 8) {
        std::memcpy(&u, a + first, 8);
        std::memcpy(&v, b + first, 8);
        if (u != v)
            break;
    }
    while (first < n && a[first] == b[first])
        ++first;
    end = n;
    // Stopping at first + 8 keeps the backward scan from passing the difference already found.
    for (uint64_t u, v; end >= first + 8; end -= 8) {
        std::memcpy(&u, a + end - 8, 8);
        std::memcpy(&v, b + end - 8, 8);
        if (u != v)
            break;
    }
    while (end > first && a[end - 1] == b[end - 1])
        --end;
}

// The output span showing source span [from, to) of a size scaled onto length: every
// output pixel whose nearest source pixel lies in it, and perhaps one more at each end.
void ShownSpan(int from, int to, int size, int length, int& outFrom, int& outTo) {
    // Rounds the start down and the end up. Column 1 of 4 shown on 6 pixels gives 1 to 3, although
    // just pixel 2 shows it: drawing too much is harmless, too little would leave stale pixels.
    // size must be above zero, which Compare makes sure of.
    outFrom = int(int64_t(from) * length / size);
    outTo = int((int64_t(to) * length + size - 1) / size);
}

} // namespace

ShownPicture::Show ShownPicture::Compare(const uint8_t* pixels, int pitch, int width, int height,
                                         const PixelFormat& format, const ScreenRect& source,
                                         const ScreenRect& dest, int windowWidth, int windowHeight,
                                         std::vector<ScreenRect>& areas) {
    areas.clear();
    const int sw = source.Width(), sh = source.Height();
    const size_t bytes = size_t(format.bitsPerPixel / 8);
    // Taken and cleared before any return, so a hint serves one comparison and cannot leak into a
    // later picture.
    const bool hinted = hinted_;
    hinted_ = false;
    // An area that is empty or reaches outside the picture cannot be read row by row. The memory
    // is dropped, so the next usable picture is shown whole.
    if (sw <= 0 || sh <= 0 || bytes == 0 || !InsideSurface(source, width, height)) {
        kept_.clear();
        return Show::All;
    }
    const size_t rowBytes = size_t(sw) * bytes;
    const uint8_t* first = pixels + size_t(source.top) * size_t(pitch) + size_t(source.left) * bytes;
    // The remembered bytes mean something only under the same geometry and format. The pixel
    // address and pitch are left out on purpose of the test: the same picture in another buffer
    // still compares equal.
    bool comparable = !kept_.empty() && width == width_ && height == height_ && format == format_ &&
                      SameRect(source, source_) && SameRect(dest, dest_) && windowWidth == windowWidth_ &&
                      windowHeight == windowHeight_;
    // A hint says where the picture can differ: nothing else is looked at.
    struct Span {
        // Both ranges are relative to the source area and end-exclusive, which matches the layout
        // of kept_.
        int fromRow, toRow;
        size_t fromByte, toByte;
    };
    std::vector<Span> spans;
    if (comparable && hinted) {
        unexamined_ = 0;
        for (const ScreenRect& h : hint_) {
            Span span;
            // Moves the hint from picture to source coordinates and cuts it to the source area. In
            // a 16-bit picture with source.left 10, a hint starting at 14 begins at byte 8.
            // Bounding the end by the start keeps a reversed hint from giving a negative length.
            span.fromRow = std::clamp(h.top - source.top, 0, sh);
            span.toRow = std::clamp(h.bottom - source.top, span.fromRow, sh);
            span.fromByte = size_t(std::clamp(h.left - source.left, 0, sw)) * bytes;
            span.toByte = std::max(span.fromByte, size_t(std::clamp(h.right - source.left, 0, sw)) * bytes);
            if (span.fromRow < span.toRow && span.fromByte < span.toByte)
                spans.push_back(span);
        }
    } else {
        // Without a usable hint the whole source area is one span.
        spans.push_back(Span{0, sh, 0, rowBytes});
    }
    // After the counter is set to 32, the next 31 presents return here without reading a pixel.
    // The 32nd is remembered anew, since kept_ still holds a picture from before the run and says
    // nothing about what the window shows now.
    if (comparable && unexamined_ > 0) {
        if (--unexamined_ > 0)
            return Show::All;
        comparable = false; // the run's last: remembered again below
    }
    if (!comparable) {
        // Rows are stored without the picture's padding, so row y starts at y * rowBytes whatever
        // the pitch.
        kept_.resize(rowBytes * size_t(sh));
        for (int y = 0; y < sh; ++y)
            std::memcpy(kept_.data() + size_t(y) * rowBytes, first + size_t(y) * size_t(pitch), rowBytes);
        width_ = width, height_ = height, format_ = format, source_ = source, dest_ = dest;
        windowWidth_ = windowWidth, windowHeight_ = windowHeight;
        return Show::All;
    }
    // Starts as an inside-out box, which the first change found turns into a real one. It encloses
    // the changes of all spans, while each span also gets a box of its own.
    size_t allLeft = rowBytes, allRight = 0;
    int allTop = sh, allBottom = 0;
    for (const Span& span : spans) {
        size_t left = rowBytes, right = 0;
        int top = sh, bottom = 0;
        const size_t spanBytes = span.toByte - span.fromByte;
        for (int y = span.fromRow; y < span.toRow; ++y) {
            const uint8_t* row = first + size_t(y) * size_t(pitch) + span.fromByte;
            uint8_t* keptRow = kept_.data() + size_t(y) * rowBytes + span.fromByte;
            // Most rows of a calm picture are equal, and this test passes them before the search
            // for exact ends.
            if (std::memcmp(row, keptRow, spanBytes) == 0)
                continue;
            size_t from = 0, to = 0;
            DifferingSpan(row, keptRow, spanBytes, from, to);
            // Brings the remembered row up to date in the same pass, so later presents compare
            // against this picture.
            std::memcpy(keptRow + from, row + from, to - from);
            // Bytes are rounded outwards to whole pixels: with 4 bytes each, bytes 9 to 14 become
            // pixels 2 to 4.
            left = std::min(left, (span.fromByte + from) / bytes);
            right = std::max(right, (span.fromByte + to + bytes - 1) / bytes);
            top = std::min(top, y);
            bottom = y + 1;
        }
        if (top >= bottom)
            continue;
        allLeft = std::min(allLeft, left);
        allRight = std::max(allRight, right);
        allTop = std::min(allTop, top);
        allBottom = std::max(allBottom, bottom);
        ScreenRect area;
        // Source pixels become output pixels counted from the corner of dest; the next lines shift
        // them by that corner and clip them to dest and the window.
        ShownSpan(int(left), int(right), sw, dest.Width(), area.left, area.right);
        ShownSpan(top, bottom, sh, dest.Height(), area.top, area.bottom);
        area.left = std::max(area.left + dest.left, std::max(dest.left, 0));
        area.right = std::min(area.right + dest.left, std::min(dest.right, windowWidth));
        area.top = std::max(area.top + dest.top, std::max(dest.top, 0));
        area.bottom = std::min(area.bottom + dest.top, std::min(dest.bottom, windowHeight));
        // A change that falls wholly outside the window gives no area, though it has been
        // remembered above.
        if (area.left < area.right && area.top < area.bottom)
            areas.push_back(area);
    }
    if (allTop >= allBottom) {
        wholeChanges_ = 0;
        return Show::Nothing;
    }
    // Three quarters in both directions, in whole numbers: of 480 rows at least 360. The measure
    // is the enclosing box, so two small changes in opposite corners count as most of the picture
    // too.
    const bool most = size_t(allBottom - allTop) * 4 >= size_t(sh) * 3 && (allRight - allLeft) * 4 >= size_t(sw) * 3;
    wholeChanges_ = most ? wholeChanges_ + 1 : 0;
    // The count is not reset when the run starts, so after the run a single large change begins
    // another, while a small one or none sets it back to 0.
    if (wholeChanges_ >= 2)
        unexamined_ = kWholeRun;
    return areas.empty() ? Show::Nothing : Show::Part;
}

int32_t DisplaySurface::Lock(uint8_t** bits, int* pitch) {
    if (lost_)
        return DDERR_SURFACELOST;
    // A primary surface has no buffer and ends up here.
    if (pixels_.empty())
        return DDERR_INVALIDPARAMS;
    // The pending copy must land before the caller gets the pointer, or it would later overwrite
    // what the caller wrote. The first lock suffices, because Blt leaves no copy pending on a
    // locked surface.
    if (lockCount_ == 0)
        Settle();
    ++lockCount_;
    if (bits)
        *bits = pixels_.data();
    if (pitch)
        *pitch = pitch_;
    return DD_OK;
}

int32_t DisplaySurface::Unlock() {
    if (lockCount_ == 0)
        return DDERR_NOTLOCKED;
    --lockCount_;
    return DD_OK;
}

// The key takes effect only in blits that pass kBltKeySource with this surface as source. A low
// above high matches no pixel.
void DisplaySurface::SetColorKey(uint32_t low, uint32_t high) {
    hasKey_ = true;
    keyLow_ = low;
    keyHigh_ = high;
}

void DisplaySurface::Settle() {
    if (!pendingSource_)
        return;
    // Taken out of the member before any work, so the copy is made once; the local pointer keeps
    // the source alive until it is done.
    std::shared_ptr<DisplaySurface> source = std::move(pendingSource_);
    pendingSource_.reset();
    source->Settle();
    // CreateSurface admits only 16 and 32 bits, so the else branch is the 32-bit one. No key is
    // passed because keyed blits are not left pending.
    if (format_.bitsPerPixel == 16)
        CopyArea<uint16_t>(pixels_.data(), pitch_, pendingTo_, source->pixels_.data(), source->pitch_, pendingFrom_,
                           false, 0, 0);
    else
        CopyArea<uint32_t>(pixels_.data(), pitch_, pendingTo_, source->pixels_.data(), source->pitch_, pendingFrom_,
                           false, 0, 0);
}

int32_t DisplaySurface::Blt(const ScreenRect* dest, DisplaySurface* source, const ScreenRect* sourceRect,
                            uint32_t flags) {
    if (!source)
        return DDERR_INVALIDPARAMS;
    if (lost_ || source->lost_)
        return DDERR_SURFACELOST;
    ScreenRect from = sourceRect ? *sourceRect : ScreenRect{0, 0, source->width_, source->height_};
    ScreenRect to = dest ? *dest : ScreenRect{0, 0, width_, height_};
    // Pixels are copied without conversion, so both formats must match exactly, masks included. A
    // primary surface has no pixels to serve as a source.
    if (!InsideSurface(from, source->width_, source->height_) || !(source->format_ == format_) ||
        (source->caps_ & kSurfacePrimary))
        return DDERR_INVALIDPARAMS;
    // The destination goes to the presenter without the bounds check made further down, and the
    // colour key plays no part in this path.
    if (caps_ & kSurfacePrimary) {
        if (!device_)
            return DDERR_SURFACELOST;
        return device_->Present(*source, from, to);
    }
    // CopyArea does not clip, so an area beyond the edge would write outside the buffer.
    if (!InsideSurface(to, width_, height_))
        return DDERR_INVALIDPARAMS;
    const bool keyed = (flags & kBltKeySource) && source->hasKey_;
    // A plain copy onto an idle back buffer waits for the flip, which scales it once in
    // the presenter; anything that needs the back buffer's pixels makes it first.
    if ((caps_ & kSurfaceBackBuffer) && !keyed && lockCount_ == 0 && source != this &&
        !(source->caps_ & kSurfaceBackBuffer)) {
        source->Settle();
        pendingSource_ = source->shared_from_this();
        pendingFrom_ = from;
        pendingTo_ = to;
        return DD_OK;
    }
    // An earlier pending copy has to be in place before this one draws over it, and the source
    // must hold its own pixels before they are read.
    Settle();
    source->Settle();
    if (format_.bitsPerPixel == 16)
        CopyArea<uint16_t>(pixels_.data(), pitch_, to, source->pixels_.data(), source->pitch_, from, keyed,
                           source->keyLow_, source->keyHigh_);
    else
        CopyArea<uint32_t>(pixels_.data(), pitch_, to, source->pixels_.data(), source->pitch_, from, keyed,
                           source->keyLow_, source->keyHigh_);
    return DD_OK;
}

int32_t DisplaySurface::Flip() {
    if (lost_)
        return DDERR_SURFACELOST;
    if (!(caps_ & kSurfaceFlip) || !back_ || !device_)
        return DDERR_INVALIDPARAMS;
    DisplaySurface& back = *back_;
    if (back.lost_)
        return DDERR_SURFACELOST;
    // pendingTo_ is in back buffer coordinates, which serve as window coordinates because the back
    // buffer was made in the window's client size. The copy stays pending, so a second flip can
    // show it again and a later lock still gets its pixels.
    if (back.pendingSource_ && back.lockCount_ == 0) {
        // The back buffer outside the copy is black (it is cleared at set-up and nothing
        // else draws there).
        return device_->Present(*back.pendingSource_, back.pendingFrom_, back.pendingTo_);
    }
    back.Settle();
    return device_->Present(back, ScreenRect{0, 0, back.width_, back.height_},
                            ScreenRect{0, 0, back.width_, back.height_});
}

DisplayDevice::DisplayDevice(WindowService& windows, WindowHandle window, const PixelFormat& desktopFormat)
    : windows_(windows), window_(window), format_(desktopFormat) {}

DisplayDevice::~DisplayDevice() = default;

// The size is ignored. A 16-bit display keeps its own layout, so a 555 desktop stays 555, while a
// 32-bit one becomes 565. Existing surfaces keep their format, and Blt refuses to mix them with
// new ones of another format.
int32_t DisplayDevice::SetDisplayMode(int, int, int bitsPerPixel) {
    if (!exclusive_)
        return DDERR_GENERIC;
    if (bitsPerPixel == 16)
        format_ = format_.bitsPerPixel == 16 ? format_ : PixelFormat::Rgb565();
    else if (bitsPerPixel == 32)
        format_ = PixelFormat::Rgb32();
    else
        return DDERR_INVALIDPARAMS;
    return DD_OK;
}

int DisplayDevice::MonitorFrequency() const { return windows_.RefreshRate(); }

// out is emptied first and set only on success, so a failed call leaves it null. Surfaces hold a
// plain pointer to this device, which must outlive their presents and flips.
int32_t DisplayDevice::CreateSurface(const SurfaceDesc& desc, std::shared_ptr<DisplaySurface>& out) {
    out.reset();
    std::shared_ptr<DisplaySurface> s(new DisplaySurface);
    s->device_ = this;
    s->format_ = format_;
    s->caps_ = desc.caps;
    if (format_.bitsPerPixel != 16 && format_.bitsPerPixel != 32)
        return DDERR_INVALIDPIXELFORMAT;
    const int bytes = format_.bitsPerPixel / 8;
    if (desc.caps & kSurfacePrimary) {
        // The primary takes the client size of this moment and ignores the size in desc. Its pixel
        // buffer stays empty.
        windows_.GetClientSize(window_, s->width_, s->height_);
        // Any positive count makes a single back buffer, since a surface has room for one.
        if (desc.backBuffers > 0) {
            if (!(desc.caps & kSurfaceFlip))
                return DDERR_INVALIDPARAMS;
            std::shared_ptr<DisplaySurface> back(new DisplaySurface);
            back->device_ = this;
            back->format_ = format_;
            back->caps_ = kSurfaceBackBuffer | kSurfaceVideoMemory;
            back->width_ = s->width_;
            back->height_ = s->height_;
            back->pitch_ = s->width_ * bytes;
            ZeroPixels(back->pixels_, size_t(back->pitch_) * size_t(std::max(back->height_, 0)));
            s->back_ = back;
        }
        out = s;
        return DD_OK;
    }
    // Larger surfaces than any display are refused rather than attempted.
    if (desc.width <= 0 || desc.height <= 0 || desc.width > 16384 || desc.height > 16384)
        return DDERR_INVALIDPARAMS;
    if ((desc.caps & kSurfaceVideoMemory) && videoMemoryFull)
        return DDERR_OUTOFVIDEOMEMORY;
    s->width_ = desc.width;
    s->height_ = desc.height;
    // Rounds the row up to a multiple of four bytes: 5 pixels of 16 bits take 10 bytes and get a
    // pitch of 12.
    s->pitch_ = (desc.width * bytes + 3) & ~3;
    const size_t size = size_t(s->pitch_) * size_t(desc.height);
    if (desc.filledByCaller) {
        s->pixels_.resize(size);
        // Only the rows' padding, which no pixel covers.
        const size_t used = size_t(desc.width) * size_t(bytes);
        // Only 16-bit surfaces of odd width have padding, so the loop is skipped for the others.
        if (used < size_t(s->pitch_))
            for (int y = 0; y < desc.height; ++y)
                std::memset(s->pixels_.data() + size_t(y) * size_t(s->pitch_) + used, 0, size_t(s->pitch_) - used);
    } else {
        ZeroPixels(s->pixels_, size);
    }
    out = s;
    return DD_OK;
}

// The one way from a surface to the window, used by blits onto the primary and by flips. A window
// without a presenter reports a lost surface, as does a presenter that fails.
int32_t DisplayDevice::Present(DisplaySurface& source, const ScreenRect& from, const ScreenRect& to) {
    Presenter* presenter = windows_.GetPresenter(window_);
    if (!presenter)
        return DDERR_SURFACELOST;
    // The presenter reads the bytes directly, so a pending copy must be made first.
    source.Settle();
    // The hint is passed on only for the surface it was given for, and before Present, since it
    // describes the next picture. It is then dropped either way, because after another surface's
    // present it would no longer describe the change.
    if (hintSource_ == &source)
        presenter->HintChanged(hint_);
    hintSource_ = nullptr;
    return presenter->Present(source.pixels_.data(), source.pitch_, source.width_, source.height_, source.format_,
                              from, to)
               ? DD_OK
               : DDERR_SURFACELOST;
}

} // namespace platform
