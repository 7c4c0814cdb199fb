#pragma once
// The software triangle rasteriser with a memory image as the texture: the matrix and
// triangle draws of the image classes come through here.
#include "framework/graphics/raster/RasterTypes.h"

namespace Zestra {
struct Color;
struct IntRect;
class MemoryImage;
} // namespace Zestra

// Draws vertices 0..count-1 as a triangle strip into the destination pixels (rows pitch
// bytes apart, destinationWidth x destinationHeight, in the layout of format), clipped
// to clip. The texture's alpha flags are brought up to date and pick the blending
// members; texture is null for untextured triangles.
void RasterizeTriangleStrip(const TexturedVertex* vertices, int count, const Zestra::IntRect& clip,
                            const Zestra::Color& tint, Zestra::MemoryImage* texture, void* destination, int pitch,
                            int format, bool linearBlend, bool vertexColors, int destinationWidth,
                            int destinationHeight);
