#pragma once
// The abstract picture of the framework: size, file path, animation cels and timing,
// and the drawing operations through which a drawing context draws into an image.
// This class draws nothing itself (apart from outlines and spans made of fills).
#include "framework/graphics/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zestra {

class Matrix3x3;

// Animation timing of an image's cels.
class ImageAnimInfo {
public:
    enum Kind { None = 0, Once = 1, PingPong = 2, Loop = 3 };

    // Fills the derived fields once kind, frame delay, per-frame delays and frame map
    // are set; celCount is the larger of cel rows and columns.
    void Compute(int celCount, int beginDelay, int endDelay);

    int kind = None;
    int frameDelay = 1;
    int frameCount = 1;
    std::vector<int> perFrameDelays;
    std::vector<int> frameMap; // entry i: the cel shown as frame i
    int totalTime = 0;
};

// One horizontal run of pixels, one pixel high.
struct Span {
    int y, x, width;
};

// A vertex of a textured triangle; colour ARGB, or 0 for none.
struct TriVertex {
    float x, y, u, v;
    uint32_t color;
};

// Draw modes.
enum { DRAWMODE_NORMAL = 0, DRAWMODE_ADDITIVE = 1 };

class Image {
public:
    Image() = default;
    // Copies size, cels and a separate copy of the animation info; the copy has no
    // path and is not marked drawn.
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    void CopyAnimationFrom(const Image& other);
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

    // Callers clip: the integer operations get rectangles that lie inside the image.
    // points: x, y pairs.
    virtual bool FillPolygon(const int* points, int count, const IntRect* clip, const Color& color, int drawMode,
                             int tx, int ty);
    virtual void FillRect(const IntRect& rect, const Color& color, int drawMode);
    // Outline of (w + 1) x (h + 1) pixels through four FillRect calls.
    virtual void DrawRect(const IntRect& rect, const Color& color, int drawMode);
    virtual void ClearRect(const IntRect& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void DrawLineAntialiased(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    // One FillRect per span.
    virtual void FillSpans(const Span* spans, int count, const Color& color, int drawMode);
    // Coverage byte of pixel (px, py): coverage[(py - coverageY) * stride + (px - coverageX)].
    virtual void FillSpansWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                       const uint8_t* coverage, int coverageX, int coverageY, int coverageStride);
    // For the image draws the colour is the tint (Color::White: none).
    virtual void DrawImage(Image* source, int x, int y, const IntRect& sourceRect, const Color& color, int drawMode);
    virtual void DrawImageAtFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                                  const Color& color, int drawMode);
    // centreX, centreY relative to (x, y).
    virtual void DrawImageRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                                  const Color& color, int drawMode, double angle, float centreX, float centreY);
    virtual void DrawImageStretched(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                    const IntRect& clip, const Color& color, int drawMode, bool fastStretch);
    virtual void DrawImageMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                                 const Color& color, int drawMode, const IntRect& sourceRect, bool linearBlend);
    // Three vertices per triangle.
    virtual void DrawTexturedTriangles(Image* source, const TriVertex* vertices, int triangleCount,
                                       const IntRect& clip, const Color& color, int drawMode, float tx, float ty,
                                       bool blend);
    virtual void DrawImageMirrored(Image* source, int x, int y, const IntRect& sourceRect, const Color& color,
                                   int drawMode);
    virtual void DrawImageStretchedMirrored(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                            const IntRect& clip, const Color& color, int drawMode, bool fastStretch);

    // Set when the image is the source of a draw.
    bool drawn = false;
    std::string filePath;
    int width = 0;
    int height = 0;
    int celRows = 1;
    int celColumns = 1;
    std::unique_ptr<ImageAnimInfo> animInfo;
};

} // namespace Zestra
