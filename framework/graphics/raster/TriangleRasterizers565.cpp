// Span rasterisers for 16-bit 565 destinations.
#include "framework/graphics/raster/SpanShaders.h"
#include "framework/graphics/raster/TriangleRasterizers.h"

using namespace raster_detail;

// The set has the same 18 feature combinations as the 555 one, with Rgb565 as the format argument
// throughout. The members share a signature, so a wrong sampler, modulation or flag still compiles
// and shows only in the drawn pixels; check each argument against the letters of the name.
// RasterizeTriangle_565_TGV, for example, has no B, has G and V, and has no A, which gives
// NearestSampler, TintVertexModulation and false, and it is reached by key 86. The order of the
// lines has no effect, because the table alone decides which key leads to which function.
DEFINE_RASTERIZER(RasterizeTriangle_565_V, VertexColorShader<Rgb565, false>)
DEFINE_RASTERIZER(RasterizeTriangle_565_GV, VertexColorShader<Rgb565, true>)
DEFINE_RASTERIZER(RasterizeTriangle_565_T, TexturedShader<Rgb565, NearestSampler, NoModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TB, TexturedShader<Rgb565, BilinearSampler, NoModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TG, TexturedShader<Rgb565, NearestSampler, TintModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TBG, TexturedShader<Rgb565, BilinearSampler, TintModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TV, TexturedShader<Rgb565, NearestSampler, VertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TBV, TexturedShader<Rgb565, BilinearSampler, VertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TGV, TexturedShader<Rgb565, NearestSampler, TintVertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TBGV, TexturedShader<Rgb565, BilinearSampler, TintVertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TA, TexturedShader<Rgb565, NearestSampler, NoModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TBA, TexturedShader<Rgb565, BilinearSampler, NoModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TGA, TexturedShader<Rgb565, NearestSampler, TintModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TBGA, TexturedShader<Rgb565, BilinearSampler, TintModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TVA, TexturedShader<Rgb565, NearestSampler, VertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TBVA, TexturedShader<Rgb565, BilinearSampler, VertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TGVA, TexturedShader<Rgb565, NearestSampler, TintVertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_565_TBGVA, TexturedShader<Rgb565, BilinearSampler, TintVertexModulation, true>)
