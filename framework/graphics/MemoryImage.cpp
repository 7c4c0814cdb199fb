/*
 * Keeps one picture in several interchangeable forms and converts between them on demand. Writers
 * take the pixels from GetBits and then call MarkBitsChanged, which drops the derived forms;
 * SetBits, TakeBits, ShareBits and Create do that themselves. Readers ask for native, run-length
 * or additive data, which is built once and cached. DiscardBits and Palettize give up the plain
 * pixels, and GetBits rebuilds them from the palette, the native data or the texture. Code that
 * drops a form must therefore first make sure another one can still restore the picture.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/ImageHost.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/StretchCache.h"
#include "framework/graphics/display/NativeDisplay.h"
#include "framework/Utilities.h"
#include "platform/FreshBuffers.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Zestra {

namespace {

template <typename T>
std::unique_ptr<T[]> CopyArray(const T* source, size_t count) {
    // A form the source lacks stays absent in the copy. The bytes are copied raw, so T must be a
    // plain type.
    if (!source)
        return nullptr;
    std::unique_ptr<T[]> copy(new T[count]);
    std::memcpy(copy.get(), source, count * sizeof(T));
    return copy;
}

// Alpha 0 sets trans, an alpha strictly between 0 and 255 sets alpha. Stops early once
// both are known.
void ScanAlpha(const uint32_t* p, size_t n, bool& trans, bool& alpha) {
    // Findings are collected without branches and tested once per block of 4096 pixels, so the
    // early exit costs little.
    uint32_t anyZero = 0, anyMid = 0;
    for (size_t start = 0; start < n; start += 4096) {
        size_t end = std::min(n, start + 4096);
        for (size_t i = start; i < end; ++i) {
            uint32_t a = p[i] >> 24;
            anyZero |= uint32_t(a == 0);
            // One unsigned comparison covers 1 to 254: alpha 0 wraps round to a huge number and
            // 255 gives 254, so both fail.
            anyMid |= uint32_t(a - 1u < 254u);
        }
        if (anyZero && anyMid)
            break;
    }
    // Results are added to what the flags already hold, so the caller clears them first.
    trans = trans || anyZero;
    alpha = alpha || anyMid;
}

// Run lengths of one row: the byte of a pixel is the number of pixels from it to the
// end of its run (same class), at most 255.
template <typename ClassOf>
void RunLengthRow(uint8_t* out, int width, ClassOf classOf) {
    if (width <= 0)
        return;
    // Walking from the right lets each pixel extend the count of its neighbour: classes 0 0 1 give
    // bytes 2 1 1. The count itself is not capped, only the stored byte: in a run of 300 the first
    // 46 pixels store 255, the next 254.
    unsigned count = 1;
    unsigned next = classOf(width - 1);
    out[width - 1] = 1;
    for (int x = width - 2; x >= 0; --x) {
        unsigned c = classOf(x);
        count = c == next ? count + 1 : 1;
        next = c;
        out[x] = uint8_t(count < 255 ? count : 255);
    }
}

inline unsigned AlphaClass(uint32_t v) {
    uint32_t a = v >> 24;
    return a == 0 ? 0 : a == 255 ? 1 : 2;
}

// One colour channel of a display pixel: its mask, its width in bits and the position of its
// lowest bit.
struct ChannelFormat {
    uint32_t mask;
    int bits, shift;
};

} // namespace

PixelBuffer& PixelBuffer::operator=(std::unique_ptr<uint32_t[]> owned) {
    shared_.reset();
    owned_ = std::move(owned);
    data_ = owned_.get();
    return *this;
}

void PixelBuffer::Share(std::shared_ptr<const uint32_t> pixels) {
    owned_.reset();
    shared_ = std::move(pixels);
    data_ = shared_.get();
}

uint32_t* PixelBuffer::Own(size_t count) {
    // The copy is complete before the assignment lets go of the shared pixels. The result is null
    // when the buffer is empty.
    if (shared_)
        *this = CopyArray(shared_.get(), count);
    return owned_.get();
}

bool BuildColorTable(const uint32_t* pixels, uint8_t* indices, int width, int height, uint32_t* table) {
    size_t n = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
    if (n == 0)
        return false;
    // Values seen so far, sorted, with their table indices.
    uint32_t keys[256];
    // keys is sorted for searching while table keeps the order of appearance, and keyIndex links
    // the two. Pixels 7, 3, 7, 5 give table 7, 3, 5 and indices 0, 1, 0, 2; keys ends as 3, 5, 7
    // with keyIndex 1, 2, 0.
    uint8_t keyIndex[256];
    int count = 1;
    keys[0] = pixels[0];
    keyIndex[0] = 0;
    table[0] = pixels[0];
    indices[0] = 0;
    uint32_t last = pixels[0];
    uint8_t lastIndex = 0;
    for (size_t i = 1; i < n; ++i) {
        uint32_t v = pixels[i];
        // Runs of one value skip the search.
        if (v == last) {
            indices[i] = lastIndex;
            continue;
        }
        // lo ends at the first key not below v, which is either the match or the place to insert.
        int lo = 0, hi = count;
        while (lo < hi) {
            int mid = (lo + hi) >> 1;
            if (keys[mid] < v)
                lo = mid + 1;
            else
                hi = mid;
        }
        uint8_t index;
        if (lo < count && keys[lo] == v) {
            index = keyIndex[lo];
        } else {
            // The 257th distinct value ends the attempt with table and indices partly written, so
            // the caller must throw both away.
            if (count == 256)
                return false;
            std::memmove(keys + lo + 1, keys + lo, size_t(count - lo) * sizeof(uint32_t));
            std::memmove(keyIndex + lo + 1, keyIndex + lo, size_t(count - lo));
            index = uint8_t(count);
            keys[lo] = v;
            keyIndex[lo] = index;
            table[count] = v;
            ++count;
        }
        indices[i] = index;
        last = v;
        lastIndex = index;
    }
    // Unused entries repeat entry 0 so that scans over the whole table see no new alpha.
    for (int i = count; i < 256; ++i)
        table[i] = table[0];
    return true;
}

MemoryImage::MemoryImage() : MemoryImage(ImageHost::GetApp()) {}

MemoryImage::MemoryImage(DisplayInfo* application) : app(application) {
    // Registration uses the same app that the destructor looks up, so app may change only together
    // with a move to the matching registry, as ReleaseAll does.
    ImageHost::GetRegistry(app).RegisterMemoryImage(this);
}

MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other),
      changeCounter(other.changeCounter),
      textureHints(other.textureHints),
      forced(other.forced),
      HasTrans(other.HasTrans),
      HasAlpha(other.HasAlpha),
      isVolatile(other.isVolatile),
      purgeWanted(other.purgeWanted),
      palettizeWanted(other.palettizeWanted),
      bitsChanged(other.bitsChanged),
      app(other.app) {
    // The texture record, stretch cache and additive terms are not copied; the new image starts
    // without them. Shared bits become a buffer of its own.
    size_t n = PixelCount();
    // One word more than the pixels, to bring the guard word along.
    bits_ = CopyArray(other.bits_.get(), other.bits_ ? n + 1 : 0);
    colorTable_ = CopyArray(other.colorTable_.get(), 256);
    indices_ = CopyArray(other.indices_.get(), n);
    // A palettized image has native data for its 256 table entries, any other for each pixel.
    nativeAlpha_ = CopyArray(other.nativeAlpha_.get(), other.colorTable_ ? 256 : n);
    rlAlpha_ = CopyArray(other.rlAlpha_.get(), n);
    rlAdditive_ = CopyArray(other.rlAdditive_.get(), n);
    if (!other.bits_ && !other.colorTable_) {
        // The source's picture lives only in a derived form: borrow its bits for the copy.
        MemoryImage& source = const_cast<MemoryImage&>(other);
        const uint32_t* sourceBits = source.GetBits();
        bits_ = CopyArray(sourceBits, n + 1);
        // GetBits leaves the native data or texture in place on this path, so the source can drop
        // the borrowed bits again.
        source.bits_.reset();
    }
    ImageHost::GetRegistry(app).RegisterMemoryImage(this);
}

MemoryImage::~MemoryImage() { ImageHost::GetRegistry(app).UnregisterMemoryImage(this); }

size_t MemoryImage::PixelCount() const {
    return width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
}

uint32_t* MemoryImage::AllocateBits() {
    size_t n = PixelCount();
    // The limit of 2^28 pixels is 1 GiB of pixel data.
    if (n > kMaxPixels)
        throw std::bad_alloc();
    std::unique_ptr<uint32_t[]> fresh = platform::NewLargeArray<uint32_t>(n + 1);
    // The guard's extra word also gives an empty picture a non-null buffer.
    fresh[n] = kGuard;
    bits_ = std::move(fresh);
    return OwnBits();
}

void MemoryImage::FreePalette() {
    colorTable_.reset();
    indices_.reset();
}

uint32_t* MemoryImage::GetBits() {
    // The forms are tried in order: existing bits, palette, native data, texture, and last a fully
    // transparent picture.
    if (bits_)
        return OwnBits();
    uint32_t* out = AllocateBits();
    size_t n = PixelCount();
    if (colorTable_) {
        const uint32_t* table = colorTable_.get();
        const uint8_t* idx = indices_.get();
        for (size_t i = 0; i < n; ++i)
            out[i] = table[idx[i]];
        // The caller may write to the bits, which would leave the palette out of date. The native
        // data goes too, since for a palettized image it holds 256 entries and could not be read
        // as one word per pixel.
        FreePalette();
        nativeAlpha_.reset();
    } else if (nativeAlpha_) {
        const NativeDisplay* d = ImageHost::GetDisplay(ImageHost::GetApp());
        const ChannelFormat ch[3] = {{d->redMask, d->redBits, d->redShift},
                                     {d->greenMask, d->greenBits, d->greenShift},
                                     {d->blueMask, d->blueBits, d->blueShift}};
        const uint32_t* native = nativeAlpha_.get();
        for (size_t i = 0; i < n; ++i) {
            uint32_t v = native[i];
            uint32_t a = v >> 24;
            uint32_t pixel = a << 24;
            for (int c = 0; c < 3; ++c) {
                uint32_t m = ch[c].mask;
                // Undoes the premultiplication and brings the channel to 8 bits. In the 32-bit
                // layout a red of 0x40 with alpha 127 becomes 0x40 * 256 / 128 = 0x80. Bits lost
                // when premultiplying do not return: an original 0x81 also comes back as 0x80.
                uint32_t value = ((m & ((m & v) * 256u / (a + 1))) * 256u) >> ((ch[c].shift + ch[c].bits) & 31);
                pixel |= (value & 0xFF) << (16 - 8 * c);
            }
            out[i] = pixel;
        }
    } else if (!(texture && ImageHost::ReadTextureBits(app, this))) {
        std::memset(out, 0, n * sizeof(uint32_t));
    }
    return out;
}

const uint32_t* MemoryImage::GetNativeAlphaData(NativeDisplay* display) {
    // Must come first, because the shortcut below relies on current flags.
    RecomputeAlphaFlags();
    // Cached data is returned whatever display is passed, so DeleteNativeData has to run before
    // the channel layout changes.
    if (nativeAlpha_)
        return nativeAlpha_.get();
    if (!display)
        display = ImageHost::GetDisplay(app);
    const bool rgb32 = display->HasRgb888Channels();
    // Opaque pixels premultiply to themselves in the 32-bit layout: no copy of a
    // background's megabytes. Forced flags may not describe the pixels, so not then.
    if (rgb32 && bits_ && !colorTable_ && !forced && !HasAlpha && !HasTrans)
        return bits_.get();
    const uint32_t* source;
    size_t n;
    if (colorTable_) {
        // Only the table is converted; users go through the indices to reach a pixel's entry.
        source = colorTable_.get();
        n = 256;
    } else {
        source = ReadBits();
        n = PixelCount();
    }
    std::unique_ptr<uint32_t[]> out = platform::NewLargeArray<uint32_t>(n ? n : 1);
    uint32_t* o = out.get();
    if (rgb32) {
        // The 32-bit layout: red and blue scale in one product without touching each other.
        for (size_t i = 0; i < n; ++i) {
            uint32_t v = source[i];
            // Adding 1 makes alpha 255 an exact factor of 256 / 256: 0x80 stays 0x80, alpha 127
            // gives 0x40, and alpha 0 brings every channel to 0.
            uint32_t a1 = (v >> 24) + 1;
            o[i] = (((v & 0xFF00FFu) * a1 >> 8) & 0xFF00FFu) | (((v & 0xFF00u) * a1 >> 8) & 0xFF00u) |
                   (v & 0xFF000000u);
        }
        nativeAlpha_ = std::move(out);
        return nativeAlpha_.get();
    }
    const uint32_t rm = display->redMask, gm = display->greenMask, bm = display->blueMask;
    // Distances that drop the low bits the display has no room for. With 5 red bits the distance
    // is 19, so a full red 0xFF0000 becomes 31; a redShift of 11 then puts it at 0xF800.
    const int rs1 = (24 - display->redBits) & 31, gs1 = (16 - display->greenBits) & 31,
              bs1 = (8 - display->blueBits) & 31;
    const int rs = display->redShift & 31, gs = display->greenShift & 31, bs = display->blueShift & 31;
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = source[i];
        uint32_t a1 = (v >> 24) + 1;
        uint32_t r = (((v & 0xFF0000u) * a1 >> 8 >> rs1) << rs) & rm;
        uint32_t g = (((v & 0x00FF00u) * a1 >> 8 >> gs1) << gs) & gm;
        uint32_t b = (((v & 0x0000FFu) * a1 >> 8 >> bs1) << bs) & bm;
        // Alpha stays in the top byte in every layout, where GetBits and GetRLAlphaData read it
        // back.
        o[i] = r | g | b | (v & 0xFF000000u);
    }
    nativeAlpha_ = std::move(out);
    return nativeAlpha_.get();
}

const uint8_t* MemoryImage::GetRLAlphaData() {
    RecomputeAlphaFlags();
    if (rlAlpha_)
        return rlAlpha_.get();
    size_t n = PixelCount();
    std::unique_ptr<uint8_t[]> out(new uint8_t[n ? n : 1]);
    int w = width, h = n ? height : 0;
    if (colorTable_) {
        const uint32_t* table = colorTable_.get();
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = indices_.get() + size_t(y) * size_t(w);
            RunLengthRow(out.get() + size_t(y) * size_t(w), w, [&](int x) { return AlphaClass(table[row[x]]); });
        }
    } else {
        // Native pixels carry the same alpha in their top byte, so using them avoids rebuilding
        // bits that were given up.
        const uint32_t* source = nativeAlpha_ ? nativeAlpha_.get() : ReadBits();
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = source + size_t(y) * size_t(w);
            RunLengthRow(out.get() + size_t(y) * size_t(w), w, [&](int x) { return AlphaClass(row[x]); });
        }
    }
    rlAlpha_ = std::move(out);
    return rlAlpha_.get();
}

const uint32_t* MemoryImage::AdditiveTerms() {
    if (additiveTerms_)
        return additiveTerms_.get();
    const uint32_t* bits = ReadBits();
    const size_t n = PixelCount();
    additiveTerms_ = platform::NewLargeArray<uint32_t>(n ? n : 1);
    uint32_t* out = additiveTerms_.get();
    for (size_t i = 0; i < n; ++i) {
        // The factor here is alpha itself, not alpha + 1, so even an opaque 0xFF adds only 255 *
        // 255 >> 8 = 254.
        const uint32_t v = bits[i], a = v >> 24;
        out[i] = (((v >> 16) & 0xFF) * a >> 8) << 16 | (((v >> 8) & 0xFF) * a >> 8) << 8 | ((v & 0xFF) * a >> 8);
    }
    return out;
}

const uint8_t* MemoryImage::GetRLAdditiveData(NativeDisplay* display) {
    if (rlAdditive_)
        return rlAdditive_.get();
    const uint32_t* native = GetNativeAlphaData(display);
    size_t n = PixelCount();
    std::unique_ptr<uint8_t[]> out(new uint8_t[n ? n : 1]);
    int w = width, h = n ? height : 0;
    for (int y = 0; y < h; ++y) {
        uint8_t* o = out.get() + size_t(y) * size_t(w);
        if (colorTable_) {
            const uint8_t* row = indices_.get() + size_t(y) * size_t(w);
            // Alpha is masked off and only the premultiplied colour counts, so a fully transparent
            // pixel belongs to a black run whatever its original colour.
            RunLengthRow(o, w, [&](int x) { return unsigned((native[row[x]] & 0xFFFFFF) != 0); });
        } else {
            const uint32_t* row = native + size_t(y) * size_t(w);
            RunLengthRow(o, w, [&](int x) { return unsigned((row[x] & 0xFFFFFF) != 0); });
        }
    }
    rlAdditive_ = std::move(out);
    return rlAdditive_.get();
}

void MemoryImage::DiscardBits() {
    // The wish is kept even when nothing can be dropped now, so ApplyPendingOptimizations tries
    // again later.
    purgeWanted = true;
    if (ImageHost::DisplayRuns3D(app)) {
        // With 3D running only a texture can stand in for the pixels; without one they stay.
        if (!texture)
            return;
        bits_.reset();
        FreePalette();
        return;
    }
    if (!bits_ && !indices_)
        return;
    // An opaque picture's bits are its native form: there is nothing to give up.
    if (GetNativeAlphaData(ImageHost::GetDisplay(ImageHost::GetApp())) == bits_.get())
        return;
    // The comparison above has also built the native data, from which GetBits can restore the
    // pixels.
    bits_.reset();
    if (texture)
        FreePalette();
}

void MemoryImage::DeleteDerivedData() {
    // The native data dropped below may be the only form left, so the pixels are rebuilt first.
    if (!bits_ && !indices_)
        GetBits();
    nativeAlpha_.reset();
    rlAdditive_.reset();
    rlAlpha_.reset();
    stretchCache_.reset();
    additiveTerms_.reset();
}

void MemoryImage::DeleteTexture() { ImageHost::RemoveImageTexture(app, this); }

void MemoryImage::DeleteCachedData() {
    // This must precede DeleteTexture, since it may have to read the pixels back from the texture.
    DeleteDerivedData();
    DeleteTexture();
}

void MemoryImage::ApplyPendingOptimizations() {
    // Palettizing needs the pixels, so it comes before they are discarded.
    if (palettizeWanted)
        Palettize();
    if (purgeWanted)
        DiscardBits();
}

void MemoryImage::MarkBitsChanged() {
    ++changeCounter;
    // The alpha flags are not scanned here but at the next RecomputeAlphaFlags, so several changes
    // in a row cost one scan.
    bitsChanged = true;
    nativeAlpha_.reset();
    rlAlpha_.reset();
    rlAdditive_.reset();
    stretchCache_.reset();
    additiveTerms_.reset();
}

void MemoryImage::RecomputeAlphaFlags() {
    // Flags set by SetForcedMode are kept whatever the pixels hold.
    if (!bitsChanged || forced)
        return;
    HasAlpha = false;
    if (bits_) {
        HasTrans = false;
        ScanAlpha(bits_.get(), PixelCount(), HasTrans, HasAlpha);
    } else if (colorTable_) {
        HasTrans = false;
        ScanAlpha(colorTable_.get(), 256, HasTrans, HasAlpha);
    } else {
        // This is the state after Create: there are no bits to scan, and without a texture GetBits
        // will fill in zeros, so the picture has transparent pixels and no partial alpha.
        HasTrans = true;
    }
    bitsChanged = false;
}

void MemoryImage::DeleteNativeData() {
    // Rebuilt while the old display layout still applies, since the native data can only be
    // decoded with the masks it was made for.
    if (!bits_ && !indices_)
        GetBits();
    nativeAlpha_.reset();
    // This table is derived from the native pixels and goes with them; the alpha run lengths do
    // not depend on the display's layout and stay.
    rlAdditive_.reset();
}

void MemoryImage::Clear() {
    uint32_t* p = GetBits();
    std::memset(p, 0, PixelCount() * sizeof(uint32_t));
    MarkBitsChanged();
}

void MemoryImage::SetBits(const uint32_t* argb, int w, int h, bool commit) {
    // Passing the image's own pixels, or null while it has no bits, does nothing and does not
    // count as a change.
    if (argb == bits_.get())
        return;
    FreePalette();
    // A buffer of the right size is reused. A shared one is replaced, because OwnBits would
    // otherwise copy pixels that are overwritten at once.
    if (w != width || h != height || !bits_ || bits_.Shared()) {
        bits_.reset();
        width = w;
        height = h;
        AllocateBits();
    }
    size_t n = PixelCount();
    uint32_t* bits = OwnBits();
    if (n)
        std::memcpy(bits, argb, n * sizeof(uint32_t));
    bits[n] = kGuard;
    MarkBitsChanged();
    if (commit)
        RecomputeAlphaFlags();
}

void MemoryImage::TakeBits(std::unique_ptr<uint32_t[]> argb, int w, int h, bool commit) {
    FreePalette();
    width = w;
    height = h;
    const size_t n = PixelCount();
    if (n > kMaxPixels)
        throw std::bad_alloc();
    // Written just past the pixels, which is why the buffer needs one spare word.
    argb[n] = kGuard;
    bits_ = std::move(argb);
    MarkBitsChanged();
    if (commit)
        RecomputeAlphaFlags();
}

void MemoryImage::ShareBits(std::shared_ptr<const uint32_t> argb, int w, int h, bool commit) {
    FreePalette();
    width = w;
    height = h;
    if (PixelCount() > kMaxPixels)
        throw std::bad_alloc();
    // No guard is written into read-only pixels, but the first write copies width x height + 1
    // words, so the spare word must be there to read.
    bits_.Share(std::move(argb));
    MarkBitsChanged();
    if (commit)
        RecomputeAlphaFlags();
}

void MemoryImage::Create(int w, int h) {
    bits_.reset();
    FreePalette();
    if (w > 0 && h > 0 && size_t(w) * size_t(h) > kMaxPixels) {
        // Sizes can come from data files: a picture too large to hold becomes empty
        // rather than failing later, on first use of its pixels.
        DebugPrintf("MemoryImage::Create: %d x %d is too large, the image stays empty\n", w, h);
        w = h = 0;
    }
    width = w;
    height = h;
    // No buffer is allocated here; the first GetBits does that. Until the flags are recomputed,
    // both assume the picture may hold any alpha.
    HasTrans = true;
    HasAlpha = true;
    MarkBitsChanged();
}

void MemoryImage::SetForcedMode(bool hasTrans, bool hasAlpha) {
    HasTrans = hasTrans;
    HasAlpha = hasAlpha;
    // From here on RecomputeAlphaFlags returns at once, and GetNativeAlphaData no longer hands out
    // the bits themselves as native data.
    forced = true;
}

void MemoryImage::SetVolatile(bool value) { isVolatile = value; }

bool MemoryImage::Palettize() {
    RecomputeAlphaFlags();
    if (colorTable_)
        return true;
    const uint32_t* pixels = ReadBits();
    if (PixelCount() == 0)
        return false;
    indices_.reset(new uint8_t[PixelCount()]);
    colorTable_.reset(new uint32_t[256]);
    if (BuildColorTable(pixels, indices_.get(), width, height, colorTable_.get())) {
        // The table and indices now hold the picture exactly. Native data changes from one word
        // per pixel to one per table entry, so the old one must go; the run-length tables hold one
        // byte per pixel either way and stay valid.
        bits_.reset();
        nativeAlpha_.reset();
        palettizeWanted = true;
        return true;
    }
    FreePalette();
    // Too many colours: the wish is cleared so that ApplyPendingOptimizations does not repeat the
    // failed attempt.
    palettizeWanted = false;
    return false;
}

} // namespace Zestra
