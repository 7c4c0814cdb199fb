#pragma once
// Records passed between the triangle-strip entry, the clipper and the span rasterisers.
#include <cstdint>

namespace Zestra {
struct IntRect;
}

// Destination format codes; any other code is drawn as 32-bit ARGB.
constexpr int kRasterFormatArgb8888 = 0x8888;
constexpr int kRasterFormatRgb888 = 0x888;
constexpr int kRasterFormatRgb565 = 0x565;
constexpr int kRasterFormatRgb555 = 0x555;

// Input vertex: destination position (pixel centres on whole numbers), texture
// coordinates 0..1 and a packed ARGB colour.
struct TexturedVertex {
    float x;
    float y;
    float u;
    float v;
    uint32_t color;
};

// Vertex handed to a span rasteriser, every field 16.16 fixed point: colours are
// channel x 65536, u and v are in texels.
struct RasterVertex {
    int32_t x;
    int32_t y;
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t u;
    int32_t v;
};

// Texture description. The caller gives texels, width, height and the two alpha flags;
// the entry fills the rest. Span rasterisers read only texels, width and texelCount.
struct RasterTexture {
    const uint32_t* texels = nullptr;
    int widthShift = 16;
    int widthMask = 0;
    int heightMask = 0;
    int width = 0;
    uint32_t texelCount = 0;
    int height = 0;
    bool hasAlpha = false;
    bool hasTrans = false;
};

// Tint of a draw, each channel 0..255.
struct RasterColor {
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
};

// One member of the span rasteriser family. clip is the rectangle, already inside the
// destination, that no written pixel may leave.
using TriangleRasterizer = void (*)(const RasterVertex* vertices, uint8_t* destination, int pitch,
                                    const RasterTexture* texture, const RasterColor* tint,
                                    const Zestra::IntRect& clip);
