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

namespace Zestra {

class DisplayInfo;
class NativeDisplay;
struct TextureRecord;

// Builds a colour table of the distinct values of the pixels in the order of their
// first appearance, and the index of every pixel. False when there are more than 256
// distinct values (or no pixels); entries beyond the distinct values repeat entry 0.
bool BuildColorTable(const uint32_t* pixels, uint8_t* indices, int width, int height, uint32_t* table);

class MemoryImage : public Image {
public:
    // Bound to the global application, or to the given one, and registered with it.
    MemoryImage();
    explicit MemoryImage(DisplayInfo* app);
    MemoryImage(const MemoryImage& other);
    ~MemoryImage() override;

    // The native alpha data for the display's channel layout, built when absent:
    // 256 entries for a palettized image, else one word per pixel.
    virtual const uint32_t* GetNativeAlphaData(NativeDisplay* display);
    // One byte per pixel: the length of the run of alpha 0 / 255 / other it starts.
    virtual const uint8_t* GetRLAlphaData();
    // One byte per pixel: the length of the run of black / not black native pixels it starts.
    virtual const uint8_t* GetRLAdditiveData(NativeDisplay* display);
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
    virtual void Create(int width, int height);
    // The pixels, width x height words followed by a guard word; rebuilt when absent.
    virtual uint32_t* GetBits();
    virtual void SetForcedMode(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    virtual bool Palettize();

    // The forms the image holds now, or null; nothing is built.
    const uint32_t* PeekBits() const { return bits_.get(); }
    const uint32_t* GetColorTable() const { return colorTable_.get(); }
    const uint8_t* GetIndices() const { return indices_.get(); }
    const uint32_t* PeekNativeAlphaData() const { return nativeAlpha_.get(); }
    bool IsPalettized() const { return colorTable_ != nullptr; }
    size_t PixelCount() const;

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
    // A bits buffer of width x height + 1 words with its guard word written.
    void AllocateBits();
    void FreePalette();

    std::unique_ptr<uint32_t[]> bits_;
    std::unique_ptr<uint32_t[]> colorTable_;
    std::unique_ptr<uint8_t[]> indices_;
    std::unique_ptr<uint32_t[]> nativeAlpha_;
    std::unique_ptr<uint8_t[]> rlAlpha_;
    std::unique_ptr<uint8_t[]> rlAdditive_;
};

} // namespace Zestra
