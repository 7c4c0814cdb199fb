#pragma once
// The image the application makes for everything it shows: besides the memory forms of
// its base, an opaque or colour-keyed picture can live on a display surface in the
// display's pixel format, where the display copies it by blit and the processor draws
// into it directly. Partly transparent pictures never get a surface.
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/display/LockableSurface.h"
#include "framework/graphics/TransformedDrawRects.h"
#include "platform/DisplayService.h"

#include <memory>

namespace Zestra {

class DDInterface;

class D3DInterface;

class DDImage : public MemoryImage, public LockableSurface {
public:
    explicit DDImage(DDInterface* display);
    ~DDImage() override;

    // ---- drawing (the surface road where the picture allows it) ----
    bool FillPolygon(const int* points, int count, const IntRect* clip, const Color& color, int drawMode, int tx,
                     int ty) override;
    void FillRect(const IntRect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAntialiased(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawImage(Image* source, int x, int y, const IntRect& sourceRect, const Color& color, int drawMode) override;
    void DrawImageMirrored(Image* source, int x, int y, const IntRect& sourceRect, const Color& color,
                           int drawMode) override;
    // On the 3D screen these go to the 3D device; elsewhere to the memory image's or the surface's.
    void DrawImageAtFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                          const Color& color, int drawMode) override;
    void DrawImageRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                          const Color& color, int drawMode, double angle, float centreX, float centreY) override;
    void DrawImageStretched(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                            const Color& color, int drawMode, bool fastStretch) override;
    void DrawImageStretchedMirrored(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                    const IntRect& clip, const Color& color, int drawMode, bool fastStretch) override;
    void DrawImageMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                         const Color& color, int drawMode, const IntRect& sourceRect, bool linearBlend) override;
    void DrawTexturedTriangles(Image* source, const TriVertex* vertices, int triangleCount, const IntRect& clip,
                               const Color& color, int drawMode, float tx, float ty, bool blend) override;
    void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                               const uint8_t* coverage, int coverageX, int coverageY, int coverageStride) override;
    bool Palettize() override;

    // ---- storage ----
    void DiscardBits() override;
    void DeleteCachedData() override;
    void ApplyPendingOptimizations() override;
    void MarkBitsChanged() override;
    void RecomputeAlphaFlags() override;
    void DeleteNativeData() override;
    void Create(int width, int height) override;
    // Never null: when the surface cannot be read back, the memory forms serve.
    uint32_t* GetBits() override;

    // ---- the surface ----
    virtual void SetVideoMemory(bool wish);
    virtual bool ApplySurfaceColorKey();
    virtual void SurfaceFillRectNormal(const IntRect& rect, const Color& color);
    virtual void SurfaceFillRectAdditive(const IntRect& rect, const Color& color);
    virtual void SurfaceDrawImageNormal(Image* source, int x, int y, const IntRect& sourceRect, const Color& color);
    virtual void SurfaceDrawImageAdditive(Image* source, int x, int y, const IntRect& sourceRect, const Color& color);
    virtual void SurfaceDrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    virtual void SurfaceDrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    virtual void SurfaceDrawLineAntialiased(double x1, double y1, double x2, double y2, const Color& color);
    virtual void SurfaceNoOp(double, double, double, double, const Color&) {}
    virtual void SurfaceDrawImageMirroredNormal(Image* source, int x, int y, const IntRect& sourceRect,
                                                const Color& color);
    virtual void SurfaceDrawImageMirroredAdditive(Image* source, int x, int y, const IntRect& sourceRect,
                                                  const Color& color);
    bool LockSurface() override;
    bool UnlockSurface() override;
    virtual void AttachSurface(std::shared_ptr<platform::DisplaySurface> surface);

    bool CreateSurface();
    platform::DisplaySurface* GetSurface();
    void ReleaseSurface();
    // Frees every memory form after the surface took a newer picture.
    void FreeMemoryForms();
    bool HasSurface() const { return surface_ != nullptr; }
    int LockCount() const { return lockCount_; }
    // The surface's pixels of an area inside the image as 0xFFRRGGBB, and back (for
    // writers that work in RGB, such as system-font text); false without a surface.
    bool ReadSurfaceArea(const IntRect& area, uint32_t* out);
    bool WriteSurfaceArea(const IntRect& area, const uint32_t* in);
    // The display goes: the picture is read back and the surface released.
    void ForgetDisplay();

    DDInterface* display;
    bool attached = false;
    bool noCpuAccess = false;
    bool videoMemory = false;
    bool surfaceWanted = false;

    // While locked: the surface's memory, pitch in bytes and format.
    uint8_t* lockBits = nullptr;
    int lockPitch = 0;
    platform::PixelFormat lockFormat;

    // The image is the screen of a display drawing through its 3D device, which owns
    // the draw surface: nothing reaches it but the device's drawing.
    bool OnDirect3DRoad() const;

private:
    // The display's 3D device while this image is the 3D screen, else null.
    D3DInterface* Road3D() const;
    bool ProcessorRoadOpen();
    // The display pixel of an ARGB pixel.
    uint32_t SurfaceValue(uint32_t argb) const;
    void WriteBitsToSurface();
    void HardwareBlit(DDImage* source, int x, int y, const IntRect& sourceRect);
    // The nearest-pixel stretch into the locked surface; false when no surface can be had.
    bool SurfaceStretchNearest(MemoryImage* source, const IntRect& target, const DoubleRect& area,
                               const Color& color, int drawMode, bool mirrored);
    // The start of a stretched draw: the 3D road and the memory road without a display draw
    // it whole; otherwise the clipped destination and source area of the surface's
    // stretch. Null when nothing is left to draw.
    MemoryImage* StretchSetUp(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                              const Color& color, int drawMode, bool fastStretch, bool mirrored, IntRect& target,
                              DoubleRect& area);
    // The memory image's stretched draw, straight or mirrored.
    void StretchInBits(bool mirrored, Image* source, const IntRect& destRect, const IntRect& sourceRect,
                       const IntRect& clip, const Color& color, int drawMode, bool fastStretch);
    // The rasteriser's code for the locked surface's layout, 0 for one it cannot write.
    int SurfaceRasterFormat() const;
    // A matrix or triangle draw: onSurface(source, format) writes the locked surface,
    // inBits() draws into the memory image where the surface cannot take it.
    template <typename OnSurface, typename InBits>
    void RasterDraw(Image* source, OnSurface onSurface, InBits inBits);
    // The run-driven native draws: normal or additive, straight or mirrored.
    void SurfaceDrawNative(Image* source, int x, int y, const IntRect& sourceRect, const Color& color, bool mirrored,
                           bool additive);

    // A surface of the pixels' own size may be taken for them again: the one their
    // previous bits had (a video's frames change every frame), or null.
    std::shared_ptr<platform::DisplaySurface> TakeSpareSurface(const platform::SurfaceDesc& desc);

    std::shared_ptr<platform::DisplaySurface> surface_;
    // Set aside when the bits change, refilled by the next CreateSurface.
    std::shared_ptr<platform::DisplaySurface> spareSurface_;
    int lockCount_ = 0;
};

} // namespace Zestra
