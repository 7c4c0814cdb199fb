/*
 * Draws a triangle strip by clipping each triangle, converting the polygon to 16.16 and handing it
 * as a fan to the one span rasteriser that the feature key picks from a table. Arguments, clip and
 * pitch are checked before any pixel is touched. A strip that may amount to plain row copies is
 * first run through a recorder in place of the rasteriser; the resulting plan is kept and
 * replayed, and a strip that fails the recording is drawn the normal way.
 */
#include "framework/graphics/raster/RasterizeTriangleStrip.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/raster/PolygonClipper.h"
#include "framework/graphics/raster/RowCopies.h"
#include "framework/graphics/raster/TriangleRasterizers.h"

#include <algorithm>
#include <cmath>

namespace {

// trunc(value x 65536) when it fits a signed 32-bit value.
bool ToFixed(float value, int32_t& out) {
    // 1.5 becomes 98304, and 32768 is the first whole number refused. The negated test also
    // refuses NaN, and it must come before the cast, which is undefined for values that do not
    // fit.
    float scaled = value * 65536.0f;
    if (!(scaled >= -2147483648.0f && scaled < 2147483648.0f))
        return false;
    out = int32_t(scaled);
    return true;
}

bool IsPlaceable(const TexturedVertex& vertex) {
    // NaN fails <= as well, so it is refused here, before the clipper would count it as inside.
    return std::fabs(vertex.x) <= kRasterMaxCoordinate && std::fabs(vertex.y) <= kRasterMaxCoordinate;
}

RasterTexture DescribeTexture(const RasterTexture& given) {
    RasterTexture texture;
    texture.texels = given.texels;
    texture.width = std::max(given.width, 0);
    texture.height = std::max(given.height, 0);
    texture.hasAlpha = given.hasAlpha;
    texture.hasTrans = given.hasTrans;
    int halvings = 0;
    for (int w = texture.width; w > 1; w >>= 1)
        ++halvings;
    // halvings is the whole part of log2 of the width: 256 gives 8 and a shift of 8, 100 gives 6
    // and a shift of 10.
    texture.widthShift = 16 - halvings;
    texture.widthMask = int(uint32_t(texture.width - 1) << 16);
    texture.heightMask = int(uint32_t(texture.height - 1) << 16);
    // With no texels the count is 0, so a sampler that checks its index against it, as
    // SampleBilinear does, reads nothing.
    texture.texelCount = texture.texels ? uint32_t(texture.width) * uint32_t(texture.height) : 0;
    return texture;
}

// The polygon's vertices in 16.16; false when one does not fit.
bool ConvertPolygon(const TexturedVertex* const* polygon, int n, const RasterTexture* texture, bool vertexColors,
                    RasterVertex* out) {
    float width = texture ? float(texture->width) : 0.0f;
    float height = texture ? float(texture->height) : 0.0f;
    for (int i = 0; i < n; ++i) {
        const TexturedVertex& in = *polygon[i];
        RasterVertex& v = out[i];
        v = RasterVertex{};
        // One coordinate that does not fit drops the whole polygon. Fields that are not asked for
        // keep the 0 set above.
        if (!ToFixed(in.x, v.x) || !ToFixed(in.y, v.y))
            return false;
        if (texture && (!ToFixed(in.u * width, v.u) || !ToFixed(in.v * height, v.v)))
            return false;
        if (vertexColors) {
            v.a = int32_t(((in.color >> 24) & 0xFF) << 16);
            v.r = int32_t(((in.color >> 16) & 0xFF) << 16);
            v.g = int32_t(((in.color >> 8) & 0xFF) << 16);
            v.b = int32_t((in.color & 0xFF) << 16);
        }
    }
    return true;
}

} // namespace

int MakeRasterizerKey(bool textured, bool textureHasAlpha, bool textureHasTrans, bool linearBlend,
                      const Zestra::Color& tint, bool vertexColors, int format) {
    const Zestra::Color& white = Zestra::Color::White;
    bool tinted = tint.r != white.r || tint.g != white.g || tint.b != white.b || tint.a != white.a;
    bool blend = textured && (textureHasAlpha || textureHasTrans || linearBlend);
    // Five on/off features make 32 combinations, so each format group has its own block of 32
    // keys; group 2 starts at 64. Linear blending alone turns on the A feature, but only for
    // textured triangles.
    return (linearBlend ? kRasterKeyB : 0) + (tinted ? kRasterKeyG : 0) + (vertexColors ? kRasterKeyV : 0) +
           (blend ? kRasterKeyA : 0) + (textured ? kRasterKeyT : 0) + 32 * RasterFormatGroup(format);
}

void RasterizeTriangleStripTexture(const TexturedVertex* vertices, int count, const Zestra::IntRect& clip,
                                   const Zestra::Color& tint, const RasterTexture* texture, void* destination,
                                   int pitch, int format, bool linearBlend, bool vertexColors,
                                   int destinationWidth, int destinationHeight) {
    if (!vertices || count < 3 || !destination)
        return;
    // The clip never reaches past the destination.
    int64_t left = std::max<int64_t>(clip.x, 0);
    int64_t top = std::max<int64_t>(clip.y, 0);
    // The sum is 64-bit so that a large x plus width cannot overflow. A clip at x = -10 with width
    // 50 leaves columns 0 to 39.
    int64_t right = std::min<int64_t>(int64_t(clip.x) + clip.width, destinationWidth);
    int64_t bottom = std::min<int64_t>(int64_t(clip.y) + clip.height, destinationHeight);
    if (right <= left || bottom <= top)
        return;
    int group = RasterFormatGroup(format);
    uint32_t pixelBytes = group >= 2 ? 2 : 4;
    // A row must hold every destination pixel: a pitch of 400 at 4 bytes is enough for 100.
    // Dividing the pitch avoids an overflow that multiplying the width could cause.
    if (pitch < 0 || uint32_t(pitch) / pixelBytes < uint32_t(destinationWidth))
        return;
    Zestra::IntRect area(int(left), int(top), int(right - left), int(bottom - top));
    float leftBound = float(area.x);
    // The bounds are inclusive pixel centres, hence the - 1: x = 10 with width 5 runs from 10 to
    // 14.
    float rightBound = float(area.x + area.width - 1);
    float topBound = float(area.y);
    float bottomBound = float(area.y + area.height - 1);

    RasterColor rasterTint{tint.a, tint.r, tint.g, tint.b};
    RasterTexture described;
    const RasterTexture* usedTexture = nullptr;
    if (texture) {
        described = DescribeTexture(*texture);
        usedTexture = &described;
    }
    int key = MakeRasterizerKey(texture != nullptr, texture && texture->hasAlpha, texture && texture->hasTrans,
                                linearBlend, tint, vertexColors, format);
    TriangleRasterizer member = TriangleRasterizerTable[key];
    if (!member)
        return;

    uint8_t* pixels = static_cast<uint8_t*>(destination);
    ClipVertexPool pool;
    const TexturedVertex* polygon[kClipListSize];
    RasterVertex converted[kClipListSize];
    // Draws each strip triangle with draw, until stop (when given) turns true.
    auto drawStrip = [&](TriangleRasterizer draw, const RasterTexture* drawTexture, const bool* stop) {
        // stop is read again before each triangle because draw itself may set it.
        for (int t = 0; t + 2 < count && !(stop && *stop); ++t) {
            // Every other strip triangle swaps its last two vertices to keep the winding.
            const TexturedVertex* triangle[3] = {&vertices[t], &vertices[t + 1], &vertices[t + 2]};
            if (t & 1)
                std::swap(triangle[1], triangle[2]);
            if (!IsPlaceable(*triangle[0]) || !IsPlaceable(*triangle[1]) || !IsPlaceable(*triangle[2]))
                continue;
            int n = ClipTriangleToRect(triangle, polygon, leftBound, rightBound, topBound, bottomBound, pool);
            // The conversion copies the vertices out of the pool, which the next triangle's
            // clipping reuses.
            if (n < 3 || !ConvertPolygon(polygon, n, usedTexture, vertexColors, converted))
                continue;
            // The polygon as a fan about its first vertex.
            RasterVertex fan[3] = {converted[0], converted[1], converted[2]};
            draw(fan, pixels, pitch, drawTexture, &rasterTint, area);
            // Five vertices give the triangles 0 1 2, 0 2 3 and 0 3 4.
            for (int k = 3; k < n; ++k) {
                fan[1] = converted[k - 1];
                fan[2] = converted[k];
                draw(fan, pixels, pitch, drawTexture, &rasterTint, area);
            }
        }
    };
    if (MayCopyRows(vertices, count, member, usedTexture, pixels, pitch, destinationHeight)) {
        bool found = false;
        // The plan stays in a per-thread slot after this call. One found with copies false records
        // that this strip cannot be copied, so it goes straight to the normal drawing below.
        RowCopyPlan& plan = FindRowCopyPlan(vertices, area, described, found);
        if (!found) {
            RowCopyRecord record;
            // The record is passed as the texture argument and the recorder casts it back to
            // RowCopyRecord, so RecordRowCopies must never be given a bare RasterTexture.
            static_cast<RasterTexture&>(record) = described;
            record.destination = pixels;
            // Whole pixels only, a pitch of 403 counting as 400; ApplyRowCopies rounds the same
            // way, and the two must agree.
            record.stride = size_t(uint32_t(pitch) / 4) * 4;
            record.top = area.y;
            record.runs = plan.runs.data();
            // The recorder notes spans and stores no pixels, so after a failure the strip can
            // still be drawn from its start.
            drawStrip(RecordRowCopies, &record, &record.failed);
            plan.copies = !record.failed;
        }
        if (plan.copies) {
            // Runs hold texel offsets, not addresses, so a plan also serves another texture of the
            // same size.
            ApplyRowCopies(plan, described, pixels, pitch);
            return;
        }
    }
    drawStrip(member, usedTexture, nullptr);
}
