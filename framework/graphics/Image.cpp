/*
 * Works out the timing of cel animations and supplies the base behaviour of the drawing
 * operations. Most operations are empty, while outlines and spans are broken into calls of the
 * virtual FillRect, so a derived class that overrides FillRect gets both. Copies between images
 * duplicate the animation info, so no two images share one.
 */
#include "framework/graphics/Image.h"

#include "framework/Saturate.h"

namespace Zestra {

void ImageAnimInfo::Compute(int celCount, int beginDelay, int endDelay) {
    frameCount = celCount < 1 ? 1 : celCount;
    if (frameDelay < 1)
        frameDelay = 1;
    // Runs forward, then back without repeating either end cel: 4 cels give 0 1 2 3 2 1, which
    // loops smoothly. A single cel needs no map.
    if (kind == PingPong && frameCount > 1) {
        int n = frameCount;
        frameMap.clear();
        frameMap.reserve(size_t(2 * n - 2));
        for (int i = 0; i < n; ++i)
            frameMap.push_back(i);
        for (int i = n - 2; i >= 1; --i)
            frameMap.push_back(i);
    }
    // A map, built above or set beforehand, decides the number of frames instead of the cel count.
    if (!frameMap.empty())
        frameCount = int(frameMap.size());
    if (beginDelay > 0) {
        if (perFrameDelays.empty())
            perFrameDelays.resize(1);
        perFrameDelays[0] = beginDelay;
    }
    // Entries added by growing the list are 0 and get frameDelay below. Four frames with
    // frameDelay 10, beginDelay 50 and endDelay 30 become 50, 10, 10, 30, in total 100. With a
    // single frame endDelay replaces beginDelay.
    if (endDelay > 0) {
        if (perFrameDelays.size() < size_t(frameCount))
            perFrameDelays.resize(size_t(frameCount));
        perFrameDelays[size_t(frameCount - 1)] = endDelay;
    }
    // Delays come from files: the total saturates rather than overflowing.
    if (!perFrameDelays.empty()) {
        perFrameDelays.resize(size_t(frameCount), 0);
        int64_t total = 0;
        for (int& delay : perFrameDelays) {
            if (delay < 1)
                delay = frameDelay;
            total += delay;
        }
        totalTime = SaturateToInt(total);
    } else {
        totalTime = SaturateToInt(int64_t(frameCount) * frameDelay);
    }
    if (!frameMap.empty())
        frameMap.resize(size_t(frameCount));
}

Image::Image(const Image& other)
    : width(other.width), height(other.height), celRows(other.celRows), celColumns(other.celColumns) {
    if (other.animInfo)
        animInfo = std::make_unique<ImageAnimInfo>(*other.animInfo);
}

Image::~Image() = default;

void Image::CopyAnimationFrom(const Image& other) {
    celRows = other.celRows;
    celColumns = other.celColumns;
    // Dropped first, so that a source without animation info leaves this image with none.
    animInfo.reset();
    if (other.animInfo)
        animInfo = std::make_unique<ImageAnimInfo>(*other.animInfo);
}

bool Image::FillPolygon(const int*, int, const IntRect*, const Color&, int, int, int) { return false; }
void Image::FillRect(const IntRect&, const Color&, int) {}

// The sides start one row down and stop one row short, so no corner is painted twice, which would
// show with a translucent or additive colour. A 10 by 5 rectangle at the origin fills rows 0 and 5
// and, in rows 1 to 4, columns 0 and 10.
void Image::DrawRect(const IntRect& r, const Color& color, int drawMode) {
    FillRect(IntRect(r.x, r.y, r.width + 1, 1), color, drawMode);
    FillRect(IntRect(r.x, r.y + r.height, r.width + 1, 1), color, drawMode);
    FillRect(IntRect(r.x, r.y + 1, 1, r.height - 1), color, drawMode);
    FillRect(IntRect(r.x + r.width, r.y + 1, 1, r.height - 1), color, drawMode);
}

void Image::ClearRect(const IntRect&) {}
void Image::DrawLine(double, double, double, double, const Color&, int) {}
void Image::DrawLineAntialiased(double, double, double, double, const Color&, int) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, int drawMode) {
    for (int i = 0; i < count; ++i)
        FillRect(IntRect(spans[i].x, spans[i].y, spans[i].width, 1), color, drawMode);
}

// Unlike FillSpans, this does not fall back on FillRect: a class that overrides only FillRect
// draws nothing here.
void Image::FillSpansWithCoverage(const Span*, int, const Color&, int, const uint8_t*, int, int, int) {}
void Image::DrawImage(Image*, int, int, const IntRect&, const Color&, int) {}
void Image::DrawImageAtFloat(Image*, float, float, const IntRect&, const IntRect&, const Color&, int) {}
void Image::DrawImageRotated(Image*, float, float, const IntRect&, const IntRect&, const Color&, int, double, float,
                             float) {}
void Image::DrawImageStretched(Image*, const IntRect&, const IntRect&, const IntRect&, const Color&, int, bool) {}
void Image::DrawImageMatrix(Image*, float, float, const Matrix3x3&, const IntRect&, const Color&, int,
                            const IntRect&, bool) {}
void Image::DrawTexturedTriangles(Image*, const TriVertex*, int, const IntRect&, const Color&, int, float, float,
                                  bool) {}
void Image::DrawImageMirrored(Image*, int, int, const IntRect&, const Color&, int) {}
void Image::DrawImageStretchedMirrored(Image*, const IntRect&, const IntRect&, const IntRect&, const Color&, int,
                                       bool) {}

} // namespace Zestra
