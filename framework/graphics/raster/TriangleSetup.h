#pragma once
// The set-up and span walk every span rasteriser shares, in 16.16 fixed point with
// 64-bit products and reciprocals. Included only by the files that instantiate members.
//
// A Shader supplies:
//   Pixel                 uint32_t or uint16_t
//   kTextured             interpolates u and v
//   kVertexColors         interpolates a, r, g and b
//   Context               built once per triangle from the texture and the tint
//   PrepareVertices       may return tinted copies of the vertices
//   Shade(pixel, q, ctx)  the work for one pixel, q holding the interpolated values
#include "framework/graphics/Color.h"
#include "framework/graphics/raster/RasterTypes.h"

#include <cstddef>
#include <utility>

namespace raster_detail {

enum Quantity { kU, kV, kA, kR, kG, kB, kQuantityCount };

inline int32_t Field(const RasterVertex& vertex, int quantity) {
    switch (quantity) {
    case kU: return vertex.u;
    case kV: return vertex.v;
    case kA: return vertex.a;
    case kR: return vertex.r;
    case kG: return vertex.g;
    default: return vertex.b;
    }
}

// Wrapping 32-bit arithmetic and full 64-bit products, as the fixed-point walk needs.
inline int32_t Low32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }
inline int32_t Add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t Sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t Times(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
inline int64_t Product(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }
inline int32_t ProductShifted(int64_t a, int64_t b, int shift) { return Low32(Product(a, b) >> shift); }
// 2^48 / d, the 32.32 reciprocal of a 16.16 value.
inline int64_t Reciprocal(int32_t d) { return (int64_t(1) << 48) / d; }
// First whole row or column at or after a 16.16 position.
inline int32_t CeilWhole(int32_t value) { return Add(value, 0xFFFF) >> 16; }

template <class Shader>
struct SpanWalk {
    using Pixel = typename Shader::Pixel;
    static constexpr int kFirst = Shader::kTextured ? kU : kA;
    static constexpr int kLast = Shader::kVertexColors ? kQuantityCount : kA;

    uint8_t* destination;
    size_t stride;  // bytes between rows: the pitch rounded down to whole pixels
    int32_t clipLeft, clipRight, clipTop, clipBottom;
    const typename Shader::Context* context;
    int32_t dq[kQuantityCount] = {};

    // One row: the span between the edges at left and right, values taken from the long
    // edge at xLong. Columns outside the clip are skipped, values stepped over them.
    void Row(int32_t row, int32_t left, int32_t right, int32_t xLong, const int32_t* qLong) const {
        if (row < clipTop || row >= clipBottom)
            return;
        int32_t xStart = int32_t(uint32_t(Add(left, 0xFFFF)) & 0xFFFF0000u);
        int32_t count = Sub(int32_t(uint32_t(Add(right, 0xFFFF)) & 0xFFFF0000u), xStart) >> 16;
        if (count <= 0)
            return;
        int32_t pre = Sub(xStart, xLong);
        int32_t q[kQuantityCount] = {};
        for (int i = kFirst; i < kLast; ++i)
            q[i] = Add(qLong[i], ProductShifted(dq[i], pre, 16));
        int64_t first = xStart >> 16;
        int64_t end = first + count;
        if (first < clipLeft) {
            int32_t skip = int32_t(clipLeft - first);
            for (int i = kFirst; i < kLast; ++i)
                q[i] = Add(q[i], Times(dq[i], skip));
            first = clipLeft;
        }
        if (end > clipRight)
            end = clipRight;
        if (first >= end)
            return;
        Pixel* pixel = reinterpret_cast<Pixel*>(destination + size_t(row) * stride) + first;
        Pixel* last = pixel + (end - first);
        // Local copies: a store through pixel could otherwise change them, as far as the
        // compiler knows, and they would be read again for every pixel.
        const typename Shader::Context local = *context;
        int32_t step[kQuantityCount];
        for (int i = kFirst; i < kLast; ++i)
            step[i] = dq[i];
        if constexpr (Shader::kTextured) {
            if constexpr (Shader::kRowFetch) {
                if (const uint32_t* texels = NearestRowTexels(local.texture, q[kU], q[kV], step[kU], step[kV], end - first)) {
                    Shader::ShadeTexelRow(pixel, last, texels, uint32_t(q[kU]), uint32_t(step[kU]), q, step, local);
                    return;
                }
            }
        }
        if constexpr (Shader::kTextured) {
            if constexpr (Shader::kFourAtOnce) {
                for (; last - pixel >= 4; pixel += 4) {
                    uint32_t four[4];
                    for (int k = 0; k < 4; ++k) {
                        four[k] = Shader::NearestTexel(local.texture, q[kU], q[kV]);
                        q[kU] = Add(q[kU], step[kU]);
                        q[kV] = Add(q[kV], step[kV]);
                    }
                    if (!Shader::ShadeFour(pixel, four, local))
                        for (int k = 0; k < 4; ++k)
                            Shader::ShadeSample(pixel + k, {four[k], four[k] >> 24}, q, local);
                }
            }
        }
        for (; pixel != last; ++pixel) {
            Shader::Shade(pixel, q, local);
            for (int i = kFirst; i < kLast; ++i)
                q[i] = Add(q[i], step[i]);
        }
    }
};

template <class Shader>
void RasterizeTriangleWith(const RasterVertex* vertices, uint8_t* destination, int pitch,
                           const RasterTexture* texture, const RasterColor* tint, const Zestra::IntRect& clip) {
    using Walk = SpanWalk<Shader>;
    constexpr int kFirst = Walk::kFirst;
    constexpr int kLast = Walk::kLast;
    if (clip.width <= 0 || clip.height <= 0 || pitch < 0)
        return;

    RasterVertex tinted[3];
    const RasterVertex* v = Shader::PrepareVertices(vertices, tint, tinted);

    // Sort by y; only a strictly greater y swaps.
    const RasterVertex* top = &v[0];
    const RasterVertex* mid = &v[1];
    if (top->y > mid->y)
        std::swap(top, mid);
    const RasterVertex* bot = &v[2];
    if (mid->y > bot->y)
        std::swap(mid, bot);
    if (top->y > mid->y)
        std::swap(top, mid);

    int32_t topRow = CeilWhole(top->y);
    int32_t midRow = CeilWhole(mid->y);
    int32_t botRow = CeilWhole(bot->y);
    if (topRow == botRow)
        return;
    // Only wrapped coordinates break the order; they draw nothing.
    if (topRow > midRow || midRow > botRow || Sub(bot->y, top->y) <= 0)
        return;

    int64_t longReciprocal = Reciprocal(Sub(bot->y, top->y));
    int32_t sL = ProductShifted(Sub(bot->x, top->x), longReciprocal, 32);
    int32_t qSlope[kQuantityCount] = {};
    for (int i = kFirst; i < kLast; ++i)
        qSlope[i] = ProductShifted(Sub(Field(*bot, i), Field(*top, i)), longReciprocal, 32);

    int32_t midDy = Sub(mid->y, top->y);
    int32_t xm = Add(top->x, ProductShifted(sL, midDy, 16));
    if (xm == mid->x)
        return;

    int32_t d = Sub(Times(topRow, 65536), top->y);
    int32_t xL = Add(top->x, ProductShifted(sL, d, 16));
    int32_t qL[kQuantityCount] = {};
    for (int i = kFirst; i < kLast; ++i)
        qL[i] = Add(Field(*top, i), ProductShifted(qSlope[i], d, 16));

    typename Shader::Context context(texture, tint);
    Walk walk{destination,
              size_t(uint32_t(pitch) / sizeof(typename Shader::Pixel)) * sizeof(typename Shader::Pixel),
              clip.x, clip.x + clip.width, clip.y, clip.y + clip.height, &context};
    int64_t spanReciprocal = Reciprocal(Sub(mid->x, xm));
    for (int i = kFirst; i < kLast; ++i) {
        int64_t across = int64_t(Field(*mid, i)) - (Product(qSlope[i], midDy) >> 16) - int64_t(Field(*top, i));
        walk.dq[i] = ProductShifted(across, spanReciprocal, 32);
    }
    bool longIsLeft = xm < mid->x;

    auto step = [&]() {
        xL = Add(xL, sL);
        for (int i = kFirst; i < kLast; ++i)
            qL[i] = Add(qL[i], qSlope[i]);
    };

    int32_t row = topRow;
    if (midRow != topRow) {
        int64_t shortReciprocal = Reciprocal(Sub(mid->y, top->y));
        int32_t sS = ProductShifted(Sub(mid->x, top->x), shortReciprocal, 32);
        int32_t xS = Add(top->x, ProductShifted(sS, d, 16));
        for (; row != midRow; ++row) {
            if (row >= walk.clipBottom)
                return;
            if (longIsLeft)
                walk.Row(row, xL, xS, xL, qL);
            else
                walk.Row(row, xS, xL, xL, qL);
            step();
            xS = Add(xS, sS);
        }
    }
    if (botRow != midRow) {
        int64_t shortReciprocal = Reciprocal(Sub(bot->y, mid->y));
        int32_t s2 = ProductShifted(Sub(bot->x, mid->x), shortReciprocal, 32);
        int32_t d2 = Sub(Times(midRow, 65536), mid->y);
        int32_t x2 = Add(mid->x, ProductShifted(s2, d2, 16));
        for (; row != botRow; ++row) {
            if (row >= walk.clipBottom)
                return;
            if (longIsLeft)
                walk.Row(row, xL, x2, xL, qL);
            else
                walk.Row(row, x2, xL, xL, qL);
            step();
            x2 = Add(x2, s2);
        }
    }
}

} // namespace raster_detail
