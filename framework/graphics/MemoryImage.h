#pragma once
// The software image: 32-bit ARGB pixels (0xAARRGGBB, colour not premultiplied) in
// memory, plus other forms of the same picture made on demand and dropped whenever the
// pixels change: a palettized form (256-entry colour table and one index per pixel),
// premultiplied pixels in the display's channel layout ("native alpha data"), two
// run-length tables for fast blits, and a Direct3D texture record. The image can give
// up its bits once another form stands in, and rebuilds them when they are asked for.
#include "framework/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct hxChromaKey;

namespace Zestra {

class DisplayInfo;
class NativeDisplay;
struct TextureRecord;
struct DoubleRect;

// Builds a colour table of the distinct values of the pixels in the order of their
// first appearance, and the index of every pixel. False when there are more than 256
// distinct values (or no pixels); entries beyond the distinct values repeat entry 0.
bool BuildColorTable(const uint32_t* pixels, uint8_t* indices, int width, int height, uint32_t* table);

struct StretchCache;

// An image's pixel buffer: its own, or read-only pixels it shares with other images (a
// decoded picture kept for the whole process). Writing goes through Own, which gives a
// shared buffer up for a copy of its own first.
class PixelBuffer {
public:
    const uint32_t* get() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }
    bool Shared() const { return shared_ != nullptr; }
    void reset() {
        owned_.reset();
        shared_.reset();
        data_ = nullptr;
    }
    PixelBuffer& operator=(std::unique_ptr<uint32_t[]> owned);
    void Share(std::shared_ptr<const uint32_t> pixels);
    // The writable buffer of count words (copied out of a shared one).
    uint32_t* Own(size_t count);

private:
    std::unique_ptr<uint32_t[]> owned_;
    std::shared_ptr<const uint32_t> shared_;
    const uint32_t* data_ = nullptr;
};

class MemoryImage : public Image {
public:
    // Bound to the global application, or to the given one, and registered with it.
    MemoryImage();
    explicit MemoryImage(DisplayInfo* app);
    MemoryImage(const MemoryImage& other);
    ~MemoryImage() override;

    // Drawing into the bits. Callers clip; every draw takes the bits first, marks them
    // changed and sets the source's drawn flag. Fills ignore the draw mode.
    void FillRect(const IntRect& rect, const Color& color, int drawMode) override;
    void ClearRect(const IntRect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAntialiased(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                               const uint8_t* coverage, int coverageX, int coverageY, int coverageStride) override;
    void DrawImage(Image* source, int x, int y, const IntRect& sourceRect, const Color& color, int drawMode) override;
    void DrawImageAtFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                          const Color& color, int drawMode) override;
    void DrawImageRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                          const Color& color, int drawMode, double angle, float centreX, float centreY) override;
    void DrawImageStretched(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                            const Color& color, int drawMode, bool fastStretch) override;
    void DrawImageMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                         const Color& color, int drawMode, const IntRect& sourceRect, bool linearBlend) override;
    void DrawTexturedTriangles(Image* source, const TriVertex* vertices, int triangleCount, const IntRect& clip,
                               const Color& color, int drawMode, float tx, float ty, bool blend) override;
    // Mirrored left to right: drawn from a mirrored copy of the source rectangle.
    void DrawImageMirrored(Image* source, int x, int y, const IntRect& sourceRect, const Color& color,
                           int drawMode) override;
    void DrawImageStretchedMirrored(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                    const IntRect& clip, const Color& color, int drawMode, bool fastStretch) override;

    // The native alpha data for the display's channel layout, built when absent:
    // 256 entries for a palettized image, else one word per pixel.
    virtual const uint32_t* GetNativeAlphaData(NativeDisplay* display);
    // One byte per pixel: the length of the run of alpha 0 / 255 / other it starts.
    virtual const uint8_t* GetRLAlphaData();
    // One byte per pixel: the length of the run of black / not black native pixels it starts.
    virtual const uint8_t* GetRLAdditiveData(NativeDisplay* display);
    // What each pixel adds in an untinted additive draw weighted by its alpha: every
    // colour channel times alpha >> 8, alpha 0; built when absent.
    const uint32_t* AdditiveTerms();
    virtual void DiscardBits();
    virtual void DeleteDerivedData();
    virtual void DeleteTexture();
    virtual void DeleteCachedData();
    virtual void ApplyPendingOptimizations();
    virtual void MarkBitsChanged();
    virtual void RecomputeAlphaFlags();
    virtual void DeleteNativeData();
    virtual void Clear();
    virtual void SetBits(const uint32_t* argb, int width, int height, bool commit);
    // The same with the buffer itself, which must hold width x height + 1 words (a decoded
    // picture's: ImageLib::Image::Allocate leaves the spare word).
    void TakeBits(std::unique_ptr<uint32_t[]> argb, int width, int height, bool commit);
    // The same with read-only pixels shared with whoever else holds them (width x height
    // + 1 words): the image copies them before it changes them.
    void ShareBits(std::shared_ptr<const uint32_t> argb, int width, int height, bool commit);
    // Opaque pixels from a 4:2:0 video frame (one U and one V sample per 2 x 2 pixels).
    virtual void SetBitsFromYUV420(int width, int height, const uint8_t* yPlane, int yPitch, const uint8_t* uPlane,
                                   int uPitch, const uint8_t* vPlane, int vPitch);
    // The same with the key's colour made transparent; an odd width converts nothing.
    virtual void SetBitsFromYUV420Keyed(int width, int height, const uint8_t* yPlane, int yPitch,
                                        const uint8_t* uPlane, int uPitch, const uint8_t* vPlane, int vPitch,
                                        const hxChromaKey* key);
    virtual void Create(int width, int height);
    // The pixels, width x height words followed by a guard word, to write into; rebuilt
    // when absent, copied first when shared.
    virtual uint32_t* GetBits();
    // The pixels to read: shared ones stay shared.
    const uint32_t* ReadBits() { return bits_ ? bits_.get() : GetBits(); }
    virtual void SetForcedMode(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    virtual bool Palettize();

    // The forms the image holds now, or null; nothing is built.
    const uint32_t* PeekBits() const { return bits_.get(); }
    const uint32_t* GetColorTable() const { return colorTable_.get(); }
    const uint8_t* GetIndices() const { return indices_.get(); }
    const uint32_t* PeekNativeAlphaData() const { return nativeAlpha_.get(); }
    bool IsPalettized() const { return colorTable_ != nullptr; }
    bool HasRLAlphaData() const { return rlAlpha_ != nullptr; }
    bool HasRLAdditiveData() const { return rlAdditive_ != nullptr; }
    size_t PixelCount() const;

    // The blits behind DrawImage; the source rectangle at (x, y) lies inside both images.
    void BlitNormal(MemoryImage* source, int x, int y, const IntRect& sourceRect, const Color& tint);
    void BlitAdditive(MemoryImage* source, int x, int y, const IntRect& sourceRect, const Color& tint);
    void DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    void DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void DrawLineAntialiasedNormal(double x1, double y1, double x2, double y2, const Color& color);
    // Whether a keyed frame of this size is softened: even sides of at least 4.
    bool SoftensKeyedAlpha() const;

    // Shared with the surface image. destRect is the clipped destination, source the
    // matching source area from GetStretchRects.
    static void StretchBlitFast(MemoryImage* destination, MemoryImage* source, const IntRect& destRect,
                                const DoubleRect& sourceArea, const Color& tint);
    static void StretchBlitFiltered(MemoryImage* destination, MemoryImage* source, const IntRect& destRect,
                                    const DoubleRect& sourceArea);
    // The source rectangle centred on (x, y) through the matrix, handed to the rasteriser.
    static void BlitMatrix(const IntRect& sourceRect, const Matrix3x3& matrix, MemoryImage* source, float x, float y,
                           const IntRect& clip, const Color& color, uint32_t* pixels, int pitch, int format,
                           bool linearBlend, int destinationWidth, int destinationHeight);
    static void BlitTriangles(MemoryImage* source, const TriVertex* vertices, int triangleCount, const IntRect& clip,
                              const Color& color, uint32_t* pixels, int pitch, int format, float tx, float ty,
                              bool blend, int destinationWidth, int destinationHeight);
    // The format code the rasteriser writes this image in.
    int RasterFormat() const;

    static constexpr uint32_t kGuard = 0x4BEEFADE;
    // Texture hint flags.
    enum { HINT_MINSUBDIVIDE = 1, HINT_A4R4G4B4 = 4, HINT_A8R8G8B8 = 8 };

    int changeCounter = 0;
    TextureRecord* texture = nullptr; // owned by the Direct3D device; never copied
    int textureHints = 0;
    bool forced = false;
    bool HasTrans = false; // some pixel has alpha 0
    bool HasAlpha = false; // some pixel has an alpha between 0 and 255
    bool isVolatile = false;
    bool purgeWanted = false;
    bool palettizeWanted = false;
    bool bitsChanged = false;
    DisplayInfo* app = nullptr;

protected:
    // A horizontal or vertical line drawn as the one-pixel fill it covers; false for any
    // other line.
    bool AxisLineAsFill(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    // A bits buffer of width x height + 1 words with its guard word written.
    uint32_t* AllocateBits();
    // The bits to write into, which exist: copied first when shared.
    uint32_t* OwnBits() { return bits_.Own(PixelCount() + 1); }
    void FreePalette();
    // Bits of the frame's size for a video frame; false for a size that cannot be held.
    bool PrepareFrameBits(int width, int height);
    // Larger pictures are refused as allocation failures rather than attempted.
    static constexpr size_t kMaxPixels = size_t(1) << 28;

    PixelBuffer bits_;
    std::unique_ptr<uint32_t[]> colorTable_;
    std::unique_ptr<uint8_t[]> indices_;
    std::unique_ptr<uint32_t[]> nativeAlpha_;
    std::unique_ptr<uint8_t[]> rlAlpha_;
    std::unique_ptr<uint8_t[]> rlAdditive_;
    std::unique_ptr<StretchCache> stretchCache_;
    std::unique_ptr<uint32_t[]> additiveTerms_; // see AdditiveTerms
};

} // namespace Zestra
