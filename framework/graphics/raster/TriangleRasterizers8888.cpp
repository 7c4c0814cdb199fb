// Span rasterisers for 32-bit ARGB destinations.
#include "framework/graphics/raster/SpanShaders.h"
#include "framework/graphics/raster/TriangleRasterizers.h"

using namespace raster_detail;

// Builds the triangle rasterisers for 32-bit destinations by joining one pixel format to each
// shader combination, so the sampler and modulation are fixed at compile time rather than chosen
// inside the span loop. Untextured triangles take one of two vertex-colour shaders; textured ones
// cover two samplers, four modulations and both values of a final flag, sixteen in all. For the
// textured ones the suffix follows the arguments: B selects the bilinear sampler, G the tint, V
// the vertex colours, and A sets the last flag. TBGA is thus bilinear, tint-modulated and true.
// Name and arguments are written separately, so change them together.
DEFINE_RASTERIZER(RasterizeTriangle_8888_V, VertexColorShader<Argb8888, false>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_GV, VertexColorShader<Argb8888, true>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_T, TexturedShader<Argb8888, NearestSampler, NoModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TB, TexturedShader<Argb8888, BilinearSampler, NoModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TG, TexturedShader<Argb8888, NearestSampler, TintModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TBG, TexturedShader<Argb8888, BilinearSampler, TintModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TV, TexturedShader<Argb8888, NearestSampler, VertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TBV, TexturedShader<Argb8888, BilinearSampler, VertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TGV, TexturedShader<Argb8888, NearestSampler, TintVertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TBGV, TexturedShader<Argb8888, BilinearSampler, TintVertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TA, TexturedShader<Argb8888, NearestSampler, NoModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TBA, TexturedShader<Argb8888, BilinearSampler, NoModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TGA, TexturedShader<Argb8888, NearestSampler, TintModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TBGA, TexturedShader<Argb8888, BilinearSampler, TintModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TVA, TexturedShader<Argb8888, NearestSampler, VertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TBVA, TexturedShader<Argb8888, BilinearSampler, VertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TGVA, TexturedShader<Argb8888, NearestSampler, TintVertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_8888_TBGVA, TexturedShader<Argb8888, BilinearSampler, TintVertexModulation, true>)
