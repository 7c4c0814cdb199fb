#pragma once
// The one door into the software triangle rasteriser: draws a strip of textured and
// optionally vertex-coloured triangles into raw pixel memory.
#include "framework/graphics/raster/RasterTypes.h"

namespace Zestra {
struct Color;
struct IntRect;
}

// Vertex coordinates beyond this many pixels from the origin are refused: a float can no
// longer place them to a pixel, and their cuts would be meaningless.
constexpr float kRasterMaxCoordinate = 16777216.0f;

// Draws vertices 0..count-1 as a triangle strip, clipped to clip and to the destination
// of destinationWidth x destinationHeight pixels, rows pitch bytes apart, in the layout
// of format (0x8888, 0x888, 0x565, 0x555; any other code is 32-bit ARGB). texture is
// null for untextured triangles.
//
// The image classes own the texture, so they wrap this: the memory-image draw calls the
// texture's RecomputeAlphaFlags, reads HasAlpha and HasTrans, takes GetBits, fills
// texels, width, height, hasAlpha and hasTrans of a RasterTexture and calls this entry.
// Keeping the image out of here lets the rasteriser build and be tested on its own.
//
// Calls may overlap in time when they write different pixels: nothing here is shared.
void RasterizeTriangleStripTexture(const TexturedVertex* vertices, int count, const Zestra::IntRect& clip,
                                   const Zestra::Color& tint, const RasterTexture* texture, void* destination,
                                   int pitch, int format, bool linearBlend, bool vertexColors,
                                   int destinationWidth, int destinationHeight);

// The key of the member that draws with these features: B, G, V, A and T bits and the
// format group.
int MakeRasterizerKey(bool textured, bool textureHasAlpha, bool textureHasTrans, bool linearBlend,
                      const Zestra::Color& tint, bool vertexColors, int format);
