#include "framework/graphics/raster/RowCopies.h"

#include "framework/graphics/raster/SpanShaders.h"
#include "framework/graphics/raster/TriangleRasterizers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using namespace raster_detail;

// The walk of the plain textured member, with each span recorded instead of shaded.
struct RecordingShader : KeepVertices {
    using Pixel = uint32_t;
    static constexpr bool kTextured = true;
    static constexpr bool kVertexColors = false;
    static constexpr bool kRowFetch = true;
    static constexpr bool kFourAtOnce = false;

    struct Context {
        TextureView texture;
        RowCopyRecord* record;
        Context(const RasterTexture* t, const RasterColor*)
            : texture(t), record(const_cast<RowCopyRecord*>(static_cast<const RowCopyRecord*>(t))) {}
    };

    // A pixel the member would fetch on its own: not a row of one texel row.
    static void Shade(Pixel*, const int32_t*, const Context& context) { context.record->failed = true; }

    // The member stores texels[(u + k du) >> 16] at pixel k: a copy of consecutive texels
    // exactly when u's fraction stays inside its texel from the first pixel to the last.
    static void ShadeTexelRow(Pixel* pixel, Pixel* last, const uint32_t* texels, uint32_t u, uint32_t du, int32_t*,
                              const int32_t*, const Context& context) {
        RowCopyRecord& record = *context.record;
        const int64_t count = last - pixel;
        const int64_t end = int64_t(u & 0xFFFF) + (int64_t(du) - 0x10000) * (count - 1);
        if (record.failed || end < 0 || end >= 0x10000) {
            record.failed = true;
            return;
        }
        // The walk goes down the rows: a span is mostly on the row of the last one or the next.
        const size_t offset = size_t(reinterpret_cast<const uint8_t*>(pixel) - record.destination);
        if (offset - record.rowOffset >= record.stride) {
            if (offset - record.rowOffset - record.stride < record.stride)
                ++record.row;
            else
                record.row = int(offset / record.stride);
            record.rowOffset = size_t(record.row) * record.stride;
        }
        RowCopy& run = record.runs[record.row - record.top];
        const int first = int((offset - record.rowOffset) / sizeof(Pixel)), stop = first + int(count);
        const uint32_t texel = uint32_t(texels + (u >> 16) - context.texture.texels);
        if (run.end == 0) {
            run = RowCopy{first, stop, texel};
            return;
        }
        // Another piece of the row: it must read the same texels for the same columns and
        // touch or overlap what the row has.
        if (int64_t(texel) - int64_t(run.texel) != first - run.first || first > run.end || stop < run.first) {
            record.failed = true;
            return;
        }
        if (first < run.first)
            run.first = first, run.texel = texel;
        run.end = std::max(run.end, stop);
    }
};

bool NearlyEqual(float a, float b) { return std::fabs(a - b) <= 0.25f; }

// The places a thread draws again and again: a few backgrounds and panels.
constexpr size_t kPlans = 8;

} // namespace

bool MayCopyRows(const TexturedVertex* v, int count, TriangleRasterizer member, const RasterTexture* texture,
                 const uint8_t* destination, int pitch, int destinationHeight) {
    if (count != 4 || member != RasterizeTriangle_8888_T || !texture || !texture->texels)
        return false;
    // Corners 0 1 / 2 3, each texture coordinate following one axis.
    if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[2].x || v[1].x != v[3].x || v[0].u != v[2].u ||
        v[1].u != v[3].u || v[0].v != v[1].v || v[2].v != v[3].v)
        return false;
    if (!NearlyEqual((v[1].u - v[0].u) * float(texture->width), v[1].x - v[0].x) ||
        !NearlyEqual((v[2].v - v[0].v) * float(texture->height), v[2].y - v[0].y))
        return false;
    // Drawn onto itself, the order of the rows matters.
    const uint8_t* texels = reinterpret_cast<const uint8_t*>(texture->texels);
    const uint8_t* texelsEnd = texels + size_t(texture->texelCount) * sizeof(uint32_t);
    const uint8_t* destinationEnd = destination + size_t(pitch) * size_t(destinationHeight);
    return texelsEnd <= destination || destinationEnd <= texels;
}

RowCopyPlan& FindRowCopyPlan(const TexturedVertex* vertices, const Zestra::IntRect& area,
                             const RasterTexture& texture, bool& found) {
    thread_local std::array<RowCopyPlan, kPlans> plans;
    thread_local uint64_t clock = 0;
    RowCopyPlan* oldest = &plans[0];
    for (RowCopyPlan& plan : plans) {
        if (plan.used && plan.area == area && plan.textureWidth == texture.width &&
            plan.textureHeight == texture.height && std::memcmp(plan.vertices, vertices, sizeof(plan.vertices)) == 0) {
            plan.used = ++clock;
            found = true;
            return plan;
        }
        if (plan.used < oldest->used)
            oldest = &plan;
    }
    RowCopyPlan& plan = *oldest;
    std::memcpy(plan.vertices, vertices, sizeof(plan.vertices));
    plan.area = area;
    plan.textureWidth = texture.width;
    plan.textureHeight = texture.height;
    plan.copies = false;
    plan.runs.assign(size_t(std::max(area.height, 0)), RowCopy{});
    plan.used = ++clock;
    found = false;
    return plan;
}

void RecordRowCopies(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
                     const RasterColor* tint, const Zestra::IntRect& clip) {
    RasterizeTriangleWith<RecordingShader>(vertices, destination, pitch, texture, tint, clip);
}

void ApplyRowCopies(const RowCopyPlan& plan, const RasterTexture& texture, uint8_t* destination, int pitch) {
    const size_t stride = size_t(uint32_t(pitch) / 4) * 4;
    for (size_t i = 0; i < plan.runs.size(); ++i) {
        const RowCopy& run = plan.runs[i];
        if (run.end > 0)
            CopyOpaqueRow(reinterpret_cast<uint32_t*>(destination + size_t(plan.area.y) * stride + i * stride) +
                              run.first,
                          texture.texels + run.texel, size_t(run.end - run.first));
    }
}
