// Span rasterisers for 16-bit 555 destinations.
#include "framework/graphics/raster/SpanShaders.h"
#include "framework/graphics/raster/TriangleRasterizers.h"

using namespace raster_detail;

// Each line pairs a member name with the shader type that gives it its features, and the letters
// must agree with the arguments. B selects BilinearSampler and its absence NearestSampler; G, V,
// both or neither select TintModulation, VertexModulation, TintVertexModulation or NoModulation; A
// sets the last argument to true. RasterizeTriangle_555_TBGA, key 123, therefore takes
// BilinearSampler, TintModulation and true. The flag of VertexColorShader has another meaning:
// there true goes with G, not A. The table refers to these functions by name, so removing a line
// breaks the link.
DEFINE_RASTERIZER(RasterizeTriangle_555_V, VertexColorShader<Rgb555, false>)
DEFINE_RASTERIZER(RasterizeTriangle_555_GV, VertexColorShader<Rgb555, true>)
DEFINE_RASTERIZER(RasterizeTriangle_555_T, TexturedShader<Rgb555, NearestSampler, NoModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TB, TexturedShader<Rgb555, BilinearSampler, NoModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TG, TexturedShader<Rgb555, NearestSampler, TintModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TBG, TexturedShader<Rgb555, BilinearSampler, TintModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TV, TexturedShader<Rgb555, NearestSampler, VertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TBV, TexturedShader<Rgb555, BilinearSampler, VertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TGV, TexturedShader<Rgb555, NearestSampler, TintVertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TBGV, TexturedShader<Rgb555, BilinearSampler, TintVertexModulation, false>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TA, TexturedShader<Rgb555, NearestSampler, NoModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TBA, TexturedShader<Rgb555, BilinearSampler, NoModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TGA, TexturedShader<Rgb555, NearestSampler, TintModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TBGA, TexturedShader<Rgb555, BilinearSampler, TintModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TVA, TexturedShader<Rgb555, NearestSampler, VertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TBVA, TexturedShader<Rgb555, BilinearSampler, VertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TGVA, TexturedShader<Rgb555, NearestSampler, TintVertexModulation, true>)
DEFINE_RASTERIZER(RasterizeTriangle_555_TBGVA, TexturedShader<Rgb555, BilinearSampler, TintVertexModulation, true>)
