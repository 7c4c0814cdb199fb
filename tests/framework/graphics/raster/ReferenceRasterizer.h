#pragma once
// A slow, plain model of the triangle rasteriser for comparison: every pixel of the clip
// rectangle is tested on its own, its values are computed in closed form and its colour
// channel by channel.
#include "framework/graphics/Color.h"
#include "framework/graphics/raster/RasterTypes.h"

#include <vector>

namespace reference {

// What the member at a key does.
struct MemberFeatures {
    bool draws = false;  // false for the empty member
    int format = 0;      // 0 ARGB, 1 RGB, 2 565, 3 555: how pixels are written
    bool textured = false, bilinear = false, tint = false, vertexColors = false, blend = false;
};

MemberFeatures DescribeKey(int key);

void DrawTriangle(int key, const RasterVertex vertices[3], uint8_t* destination, int pitch,
                  const RasterTexture* texture, const RasterColor* tint, const Zestra::IntRect& clip);

// One strip triangle cut by the four inclusive bounds in turn (left, right, top, bottom),
// as vertex values: empty, or the convex polygon in the triangle's cyclic order.
std::vector<TexturedVertex> ClipTriangle(const TexturedVertex triangle[3], float left, float right, float top,
                                        float bottom);

void DrawStrip(const TexturedVertex* vertices, int count, const Zestra::IntRect& clip, const Zestra::Color& tint,
               const RasterTexture* texture, void* destination, int pitch, int format, bool linearBlend,
               bool vertexColors, int destinationWidth, int destinationHeight);

} // namespace reference
