// Span rasterisers for 32-bit RGB destinations (top byte not alpha).
#include "framework/graphics/raster/SpanShaders.h"
#include "framework/graphics/raster/TriangleRasterizers.h"

using namespace raster_detail;

// Only 16 members are needed here, as the T and TB slots of this group, keys 48 and 49, hold the
// 8888 functions. NoModulation therefore appears only with the last argument true, in the TA and
// TBA members. The other names follow their letters as usual: RasterizeTriangle_888_TBVA takes
// BilinearSampler, VertexModulation and true, and sits at key 1 + 4 + 8 + 16 + 32 = 61. A new
// member has to be declared in the header and entered in the table before any key can reach it.
DEFINE_RASTERIZER(RasterizeTriangle_888_V, VertexColorShader<Rgb888, false>)
DEFINE_RASTERIZER(RasterizeTriangle_888_GV, VertexColorShader<Rgb888, true>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TG, TexturedShader<Rgb888, NearestSampler, TintModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TBG, TexturedShader<Rgb888, BilinearSampler, TintModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TV, TexturedShader<Rgb888, NearestSampler, VertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TBV, TexturedShader<Rgb888, BilinearSampler, VertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TGV, TexturedShader<Rgb888, NearestSampler, TintVertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TBGV, TexturedShader<Rgb888, BilinearSampler, TintVertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TA, TexturedShader<Rgb888, NearestSampler, NoModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TBA, TexturedShader<Rgb888, BilinearSampler, NoModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TGA, TexturedShader<Rgb888, NearestSampler, TintModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TBGA, TexturedShader<Rgb888, BilinearSampler, TintModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TVA, TexturedShader<Rgb888, NearestSampler, VertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TBVA, TexturedShader<Rgb888, BilinearSampler, VertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TGVA, TexturedShader<Rgb888, NearestSampler, TintVertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_888_TBGVA, TexturedShader<Rgb888, BilinearSampler, TintVertexModulation, true>)
