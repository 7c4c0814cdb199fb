#pragma once
// The draws particle sources make, noted from a memory image they paint, and pixman
// doing the same pixel work from those notes: a stretched draw (the drawing context's
// stretch: nearest with the tint, or smooth without it, as the game's) becomes a scaled
// OVER, nearest or bilinear; a turned one (the rasteriser, nearest texel, colour and
// alpha multiplied by the tint) becomes the picture multiplied by the tint in its box
// (SRC through the tint as a component-alpha mask) laid OVER through the quad's two
// triangles. The additive mode plays no part: neither draw of the game uses it.
#include "framework/graphics/Matrix3x3.h"
#include "framework/graphics/MemoryImage.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

struct ParticleDraw {
    bool matrix;
    bool nearest;                       // stretched: the fast stretch
    Zestra::IntRect dest, source, clip; // stretched: the rectangles; both: the clip
    Zestra::Color tint;
    Zestra::Matrix3x3 m; // turned: placed at (x, y)
    float x = 0, y = 0;
};

// A frame that notes the draws made on it while notes is set.
class NotingImage : public Zestra::MemoryImage {
public:
    void DrawImageStretched(Image* source, const Zestra::IntRect& destRect, const Zestra::IntRect& sourceRect,
                            const Zestra::IntRect& clip, const Zestra::Color& color, int drawMode,
                            bool fastStretch) override {
        if (notes)
            notes->push_back({false, fastStretch, destRect, sourceRect, clip, color, {}, 0, 0});
        MemoryImage::DrawImageStretched(source, destRect, sourceRect, clip, color, drawMode, fastStretch);
    }
    void DrawImageMatrix(Image* source, float x, float y, const Zestra::Matrix3x3& matrix, const Zestra::IntRect& clip,
                         const Zestra::Color& color, int drawMode, const Zestra::IntRect& sourceRect,
                         bool linearBlend) override {
        if (notes)
            notes->push_back({true, !linearBlend, {}, sourceRect, clip, color, matrix, x, y});
        MemoryImage::DrawImageMatrix(source, x, y, matrix, clip, color, drawMode, sourceRect, linearBlend);
    }
    std::vector<ParticleDraw>* notes = nullptr;
};

// The noted draws of one picture (straight ARGB), composited by pixman into a frame.
class PixmanParticles {
public:
    PixmanParticles(const std::vector<uint32_t>& picture, int width, int height, std::vector<ParticleDraw> draws,
                    pixman_image_t* frame, int frameWidth, int frameHeight)
        : draws_(std::move(draws)), dest_(frame), frameWidth_(frameWidth), frameHeight_(frameHeight),
          modulatedPixels_(size_t(frameWidth) * size_t(frameHeight)) {
        for (uint32_t p : picture) {
            const uint32_t a = p >> 24;
            auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
            premultiplied_.push_back(a << 24 | m((p >> 16) & 0xFF) << 16 | m((p >> 8) & 0xFF) << 8 | m(p & 0xFF));
        }
        picture_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, premultiplied_.data(), width * 4);
        modulated_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, frameWidth, frameHeight, modulatedPixels_.data(),
                                              frameWidth * 4);
    }
    ~PixmanParticles() {
        pixman_image_unref(picture_);
        pixman_image_unref(modulated_);
    }
    PixmanParticles(const PixmanParticles&) = delete;
    PixmanParticles& operator=(const PixmanParticles&) = delete;

    void Draw() {
        for (const ParticleDraw& d : draws_)
            d.matrix ? Turned(d) : Stretched(d);
    }

private:
    void Stretched(const ParticleDraw& d) {
        const Zestra::IntRect r =
            d.dest.IntersectWith(d.clip).IntersectWith(Zestra::IntRect(0, 0, frameWidth_, frameHeight_));
        if (r.width < 1 || r.height < 1)
            return;
        // Destination pixel centres to source positions; the nearest stretch takes the
        // texel under a pixel's top left corner, not its centre.
        pixman_f_transform f;
        pixman_f_transform_init_identity(&f);
        const double sx = double(d.source.width) / d.dest.width, sy = double(d.source.height) / d.dest.height;
        const double corner = d.nearest ? 0.5 : 0.0, e = d.nearest ? 1e-4 : 0.0;
        f.m[0][0] = sx, f.m[0][2] = d.source.x - (d.dest.x + corner) * sx + e;
        f.m[1][1] = sy, f.m[1][2] = d.source.y - (d.dest.y + corner) * sy + e;
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &f);
        pixman_image_set_transform(picture_, &t);
        pixman_image_set_filter(picture_, d.nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
        if (!d.nearest || d.tint == Zestra::Color::White) { // the smooth stretch is untinted
            pixman_image_composite32(PIXMAN_OP_OVER, picture_, nullptr, dest_, r.x, r.y, 0, 0, r.x, r.y, r.width,
                                     r.height);
            return;
        }
        Modulate(d.tint, r.x, r.y, r.x + r.width, r.y + r.height);
        pixman_image_composite32(PIXMAN_OP_OVER, modulated_, nullptr, dest_, r.x, r.y, 0, 0, r.x, r.y, r.width,
                                 r.height);
    }

    void Turned(const ParticleDraw& d) {
        // The picture's corners where the matrix puts them; pixman's pixel centres lie
        // half a pixel right of and below the rasteriser's.
        const double hw = d.source.width * 0.5, hh = d.source.height * 0.5;
        pixman_f_transform forward;
        pixman_f_transform_init_identity(&forward);
        for (int row = 0; row < 2; ++row) {
            forward.m[row][0] = d.m.m[row][0];
            forward.m[row][1] = d.m.m[row][1];
            forward.m[row][2] = d.m.m[row][2] + (row ? d.y : d.x) - d.m.m[row][0] * (d.source.x + hw) -
                                d.m.m[row][1] * (d.source.y + hh);
        }
        pixman_f_transform inverse;
        if (!pixman_f_transform_invert(&inverse, &forward))
            return;
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &inverse);
        pixman_image_set_transform(picture_, &t);
        pixman_image_set_filter(picture_, d.nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_point_fixed_t corner[4];
        double left = frameWidth_, top = frameHeight_, right = 0, bottom = 0;
        for (int i = 0; i < 4; ++i) {
            double u = d.source.x + (i & 1) * d.source.width, v = d.source.y + (i >> 1) * d.source.height;
            double px = forward.m[0][0] * u + forward.m[0][1] * v + forward.m[0][2];
            double py = forward.m[1][0] * u + forward.m[1][1] * v + forward.m[1][2];
            corner[i] = {pixman_double_to_fixed(px), pixman_double_to_fixed(py)};
            left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
        }
        pixman_triangle_t triangles[2] = {{corner[0], corner[1], corner[2]}, {corner[1], corner[3], corner[2]}};
        if (d.tint == Zestra::Color::White) {
            pixman_composite_triangles(PIXMAN_OP_OVER, picture_, dest_, PIXMAN_a1, 0, 0, 0, 0, 2, triangles);
            return;
        }
        const int x0 = std::max(0, int(std::floor(left))), y0 = std::max(0, int(std::floor(top)));
        const int x1 = std::min(frameWidth_, int(std::ceil(right)) + 1);
        const int y1 = std::min(frameHeight_, int(std::ceil(bottom)) + 1);
        if (x1 <= x0 || y1 <= y0)
            return;
        Modulate(d.tint, x0, y0, x1, y1);
        pixman_composite_triangles(PIXMAN_OP_OVER, modulated_, dest_, PIXMAN_a1, 0, 0, 0, 0, 2, triangles);
    }

    // The placed picture times the tint, colour and alpha, in the box x0..x1, y0..y1.
    void Modulate(const Zestra::Color& tint, int x0, int y0, int x1, int y1) {
        const uint32_t c = tint.ToARGB(), a = c >> 24;
        const pixman_color_t colour = {uint16_t((c >> 16 & 0xFF) * a / 255 * 257),
                                       uint16_t((c >> 8 & 0xFF) * a / 255 * 257), uint16_t((c & 0xFF) * a / 255 * 257),
                                       uint16_t(a * 257)};
        pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
        pixman_image_set_component_alpha(solid, 1);
        pixman_image_composite32(PIXMAN_OP_SRC, picture_, solid, modulated_, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        pixman_image_unref(solid);
    }

    std::vector<ParticleDraw> draws_;
    pixman_image_t* dest_;
    int frameWidth_, frameHeight_;
    std::vector<uint32_t> premultiplied_, modulatedPixels_;
    pixman_image_t *picture_ = nullptr, *modulated_ = nullptr;
};
