/*
 * Adapts a memory image to the texture description of the strip rasteriser: alpha flags first,
 * then pixels and size, then one forwarding call.
 */
#include "framework/graphics/MemoryImageRaster.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/raster/RasterizeTriangleStrip.h"

void RasterizeTriangleStrip(const TexturedVertex* vertices, int count, const Zestra::IntRect& clip,
                            const Zestra::Color& tint, Zestra::MemoryImage* texture, void* destination, int pitch,
                            int format, bool linearBlend, bool vertexColors, int destinationWidth,
                            int destinationHeight) {
    RasterTexture described;
    if (texture) {
        texture->RecomputeAlphaFlags();
        described.hasAlpha = texture->HasAlpha;
        described.hasTrans = texture->HasTrans;
    }
    // Fewer than three vertices form no triangle, so the texels are not fetched; the flags have
    // been refreshed by then.
    if (count < 3)
        return;
    if (texture) {
        described.texels = texture->ReadBits();
        described.width = texture->GetWidth();
        described.height = texture->GetHeight();
    }
    // The description is a local, so its pointer is valid only during this call.
    RasterizeTriangleStripTexture(vertices, count, clip, tint, texture ? &described : nullptr, destination, pitch,
                                  format, linearBlend, vertexColors, destinationWidth, destinationHeight);
}
