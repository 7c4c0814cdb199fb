#pragma once
// The per-pixel work of the span rasterisers, as compile-time policies: a sampler, a
// colour modulation, the blend bit and a destination format. Included only by the files
// that instantiate members.
#include "framework/graphics/raster/OpaqueRow.h"
#include "framework/graphics/raster/PixelOps.h"
#include "framework/graphics/raster/TriangleSetup.h"

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The per-pixel work must be inlined into the span loop, whatever the compiler's estimate
// of its size says: a call per pixel costs more than the work.
#if defined(__GNUC__)
#define RASTER_PIXEL_INLINE inline __attribute__((always_inline))
#else
#define RASTER_PIXEL_INLINE inline
#endif

namespace raster_detail {

// ---- Texture access ----

struct TextureView {
    const uint32_t* texels = nullptr;
    uint32_t width = 0;
    uint32_t count = 0;
    // Below this first index all four bilinear texels lie inside the array.
    uint32_t innerLimit = 0;

    explicit TextureView(const RasterTexture* texture) {
        if (!texture || !texture->texels)
            return;
        texels = texture->texels;
        width = uint32_t(texture->width);
        count = texture->texelCount;
        uint64_t reach = uint64_t(width) + 1;
        innerLimit = count > reach ? uint32_t(count - reach) : 0;
    }
};

struct Sample {
    uint32_t color;  // red, green and blue in the low 24 bits (the nearest texel keeps its alpha byte)
    uint32_t alpha;  // the texel's alpha, or the bilinear coverage
};

struct NearestSampler {
    static constexpr bool kBilinear = false;
    static Sample Fetch(const TextureView& texture, int32_t u, int32_t v) {
        uint32_t index = texture.width * (uint32_t(v) >> 16) + (uint32_t(u) >> 16);
        uint32_t texel = index < texture.count ? texture.texels[index] : 0;
        return {texel, texel >> 24};
    }
};

// The row of texels a span of count nearest samples reads, when u and v step without
// wrapping, v stays in one texel row and every index lies inside the array; otherwise null.
inline const uint32_t* NearestRowTexels(const TextureView& texture, int32_t u, int32_t v, int32_t du, int32_t dv,
                                        int64_t count) {
    const int64_t uEnd = int64_t(u) + int64_t(du) * (count - 1);
    const int64_t vEnd = int64_t(v) + int64_t(dv) * (count - 1);
    if (u < 0 || v < 0 || uEnd < 0 || vEnd < 0 || uEnd > INT32_MAX || vEnd > INT32_MAX || (v >> 16) != (vEnd >> 16))
        return nullptr;
    const uint64_t rowStart = uint64_t(texture.width) * uint64_t(v >> 16);
    const uint64_t reach = uint64_t((u > uEnd ? int64_t(u) : uEnd) >> 16);
    if (rowStart + reach >= texture.count)
        return nullptr;
    return texture.texels + rowStart;
}

struct BilinearSampler {
    static constexpr bool kBilinear = true;
    static Sample Fetch(const TextureView& texture, int32_t u, int32_t v) {
        uint32_t su = uint32_t(u) - 0x8000;
        uint32_t sv = uint32_t(v) - 0x8000;
        uint32_t index = texture.width * uint32_t(int32_t(sv) >> 16) + uint32_t(int32_t(su) >> 16);
        if (index >= texture.innerLimit) {
            BilinearSample s = SampleBilinear(texture.texels, texture.width, texture.count, u, v);
            return {s.color, s.coverage};
        }
        uint32_t fx = (su & 0xFFFE) + 1;
        uint32_t fy = (sv & 0xFFFE) + 1;
        return Inner(texture.texels + index, texture.width, fx, fy);
    }

#if defined(__SSE2__)
    // The same sums on 16-bit lanes: every weight is below 65536, so the high half of a
    // 16 x 16 product is exactly (a x b) >> 16, and no channel sum reaches 65536.
    static Sample Inner(const uint32_t* row, uint32_t width, uint32_t fx, uint32_t fy) {
        uint32_t coverage;
        __m128i sum = InnerLanes(row, width, fx, fy, coverage);
        uint32_t color = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum))) & 0xFFFFFF;
        return {color, coverage};
    }

    // Blue, green and red sums in the low three 16-bit lanes, each below 256; the other
    // lanes hold what a store ignores.
    static __m128i InnerLanes(const uint32_t* row, uint32_t width, uint32_t fx, uint32_t fy, uint32_t& coverage) {
        const __m128i zero = _mm_setzero_si128();
        uint32_t nfx = 65536 - fx, nfy = 65536 - fy;
        __m128i across = _mm_shuffle_epi32(_mm_cvtsi32_si128(int(fx << 16 | nfx)), 0);
        __m128i down = _mm_cvtsi64_si128(int64_t(uint64_t(nfy) | uint64_t(nfy) << 16 | uint64_t(fy) << 32 | uint64_t(fy) << 48));
        __m128i area = _mm_mulhi_epu16(across, down);  // w00 w10 w01 w11, then zeros
        __m128i texels = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + width)));
        __m128i alpha = _mm_packs_epi32(_mm_srli_epi32(texels, 24), zero);
        __m128i k = _mm_mulhi_epu16(area, alpha);  // k00 k10 k01 k11, each below 255
        coverage = uint32_t(_mm_cvtsi128_si32(_mm_sad_epu8(k, zero)));
        __m128i pairs = _mm_unpacklo_epi16(k, k);
        __m128i upper = _mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), _mm_unpacklo_epi32(pairs, pairs));
        __m128i lower = _mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), _mm_unpackhi_epi32(pairs, pairs));
        __m128i sum = _mm_add_epi16(upper, lower);
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
    }

    // The sample as blue, green and red in the low three 16-bit lanes; the fourth lane
    // and the upper half are not part of it.
    static __m128i FetchLanes(const TextureView& texture, int32_t u, int32_t v, uint32_t& coverage) {
        uint32_t su = uint32_t(u) - 0x8000;
        uint32_t sv = uint32_t(v) - 0x8000;
        uint32_t index = texture.width * uint32_t(int32_t(sv) >> 16) + uint32_t(int32_t(su) >> 16);
        if (index < texture.innerLimit)
            return InnerLanes(texture.texels + index, texture.width, (su & 0xFFFE) + 1, (sv & 0xFFFE) + 1, coverage);
        BilinearSample s = SampleBilinear(texture.texels, texture.width, texture.count, u, v);
        coverage = s.coverage;
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(s.color)), _mm_setzero_si128());
    }
#else
    static Sample Inner(const uint32_t* row, uint32_t width, uint32_t fx, uint32_t fy) {
        BilinearSample s = WeighTexels(row[0], row[1], row[width], row[width + 1], fx, fy);
        return {s.color, s.coverage};
    }
#endif
};

// ---- Colour modulation: channel factors fR, fG, fB and the alpha factor fA ----

struct Factors {
    uint32_t r, g, b, a;
};

inline Factors TintFactors(const RasterColor* tint) {
    if (!tint)
        return {255, 255, 255, 255};
    return {uint32_t(tint->r), uint32_t(tint->g), uint32_t(tint->b), uint32_t(tint->a)};
}

struct NoModulation {
    static constexpr bool kModulates = false;
    static constexpr bool kVertexColors = false;
};

struct TintModulation {
    static constexpr bool kModulates = true;
    static constexpr bool kVertexColors = false;
    static Factors Get(const Factors& tint, const int32_t*) { return tint; }
};

// The integer part of the interpolated vertex colour; a value stepped below zero
// gives a large factor, as the logical shift makes it.
struct VertexModulation {
    static constexpr bool kModulates = true;
    static constexpr bool kVertexColors = true;
    static Factors Get(const Factors&, const int32_t* q) {
        return {uint32_t(q[kR]) >> 16, uint32_t(q[kG]) >> 16, uint32_t(q[kB]) >> 16, uint32_t(q[kA]) >> 16};
    }
};

// The tint enters once, here, against the vertex colours as they are.
struct TintVertexModulation {
    static constexpr bool kModulates = true;
    static constexpr bool kVertexColors = true;
    static Factors Get(const Factors& tint, const int32_t* q) {
        return {(tint.r * uint32_t(q[kR])) >> 24, (tint.g * uint32_t(q[kG])) >> 24, (tint.b * uint32_t(q[kB])) >> 24,
                (tint.a * uint32_t(q[kA])) >> 24};
    }
};

// ---- Destination formats ----
// Plain: an opaque store of the colour.
// Scaled: a colour not yet weighted; stored as it is from weight 240 on, otherwise
//   blended weighted by w.
// Premultiplied: a colour already weighted; stored as it is from weight 240 on,
//   otherwise added to the destination weighted by what w leaves.
// VertexColor: the untextured pixel from the interpolated 16.16 a, r, g, b.

constexpr uint32_t kOpaqueWeight = 240;

struct Argb8888 {
    using Pixel = uint32_t;
    static void Plain(Pixel* p, uint32_t color) { *p = color | 0xFF000000; }
    static void Scaled(Pixel* p, uint32_t color, uint32_t w) {
        if (w >= kOpaqueWeight)
            *p = color | 0xFF000000;
        else
            *p = BlendPixelArgb8888(*p, WeightColor(color, w), w);
    }
    static void Premultiplied(Pixel* p, uint32_t color, uint32_t w) {
        if (w >= kOpaqueWeight)
            *p = color | 0xFF000000;
        else
            *p = BlendPixelArgb8888(*p, color, w);
    }
    // Each channel's source term comes from a different precision of its value.
    static void VertexColor(Pixel* p, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
        if (a <= 0x80000)
            return;
        if (a > 0xF00000) {
            *p = 0xFF000000 | ((r >> 16) & 0xFF) << 16 | ((g >> 16) & 0xFF) << 8 | ((b >> 16) & 0xFF);
            return;
        }
        uint32_t sa = a >> 16;
        uint32_t d = *p;
        uint32_t da = d >> 24;
        uint32_t l = 256 - (((256 - da) * (256 - sa)) >> 8);
        uint32_t inverse = 256 - sa;
        uint32_t sR = (r * sa) >> 24;
        uint32_t sG = ((g >> 8) * sa) >> 16;
        uint32_t sB = ((b >> 16) * sa) >> 8;
        uint32_t outR = DivideSmall(sR * 256 + ((((d >> 16) & 0xFF) * da) >> 8) * inverse, l);
        uint32_t outG = DivideSmall(sG * 256 + ((((d >> 8) & 0xFF) * da) >> 8) * inverse, l);
        uint32_t outB = DivideSmall(sB * 256 + (((d & 0xFF) * da) >> 8) * inverse, l);
        *p = (l - 1) << 24 | outR << 16 | outG << 8 | outB;
    }
};

// The top byte is not alpha: it is never read and always stored as 0xFF.
struct Rgb888 {
    using Pixel = uint32_t;
    static void Plain(Pixel* p, uint32_t color) { *p = color | 0xFF000000; }
    static void Scaled(Pixel* p, uint32_t color, uint32_t w) {
        if (w >= kOpaqueWeight)
            *p = color | 0xFF000000;
        else
            *p = 0xFF000000 | (WeightRgb888(color, w) + WeightRgb888(*p, 255 - w));
    }
    static void Premultiplied(Pixel* p, uint32_t color, uint32_t w) {
        if (w >= kOpaqueWeight)
            *p = color | 0xFF000000;
        else
            *p = 0xFF000000 | ((color & 0xFFFFFF) + WeightRgb888(*p, 255 - w));
    }
    // The blue value enters the red-and-blue product with its whole upper half.
    static void VertexColor(Pixel* p, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
        if (a > 0xF00000) {
            *p = 0xFF000000 | (r & 0xFF0000) | ((g >> 8) & 0xFF00) | ((b >> 16) & 0xFF);
        } else if (a > 0x80000) {
            uint32_t w = a >> 16;
            uint32_t rb = ((((r & 0xFF0000) | (b >> 16)) * w) >> 8) & 0xFF00FF;
            uint32_t gg = (((g & 0xFF0000) * w) >> 16) & 0xFF00;
            *p = 0xFF000000 | (rb + gg + WeightRgb888(*p, 255 - w));
        }
    }
};

struct Rgb565 {
    using Pixel = uint16_t;
    static void Plain(Pixel* p, uint32_t color) { *p = Pixel(PackRgb565(color)); }
    static void Scaled(Pixel* p, uint32_t color, uint32_t w) {
        if (w >= kOpaqueWeight)
            *p = Pixel(PackRgb565(color));
        else
            *p = Pixel(FadeRgb565(*p, w) + ScaleToRgb565(color, w));
    }
    static void Premultiplied(Pixel* p, uint32_t color, uint32_t w) {
        if (w >= kOpaqueWeight)
            *p = Pixel(PackRgb565(color));
        else
            *p = Pixel(FadeRgb565(*p, w) + PackRgb565(color));
    }
    static void VertexColor(Pixel* p, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
        if (a > 0xF00000) {
            *p = Pixel(((r >> 8) & 0xF800) | ((g >> 13) & 0x7E0) | ((b >> 19) & 0x1F));
        } else if (a > 0x80000) {
            uint32_t w = a >> 16;
            uint32_t rb = ((((r & 0xFF0000) | (b >> 16)) * w) >> 8) & 0xFF00FF;
            uint32_t source = ((rb >> 8) & 0xF800) | ((rb >> 3) & 0x1F) | (((((g >> 8) & 0xFF00) * w) >> 13) & 0x7E0);
            *p = Pixel(FadeRgb565(*p, w) + source);
        }
    }
};

struct Rgb555 {
    using Pixel = uint16_t;
    static void Plain(Pixel* p, uint32_t color) { *p = Pixel(PackRgb555(color)); }
    static void Scaled(Pixel* p, uint32_t color, uint32_t w) {
        if (w >= kOpaqueWeight)
            *p = Pixel(PackRgb555(color));
        else
            *p = Pixel(FadeRgb555(*p, w) + ScaleToRgb555(color, w));
    }
    static void Premultiplied(Pixel* p, uint32_t color, uint32_t w) {
        if (w >= kOpaqueWeight)
            *p = Pixel(PackRgb555(color));
        else
            *p = Pixel(FadeRgb555(*p, w) + PackRgb555(color));
    }
    static void VertexColor(Pixel* p, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
        if (a > 0xF00000) {
            *p = Pixel(((r >> 9) & 0x7C00) | ((g >> 14) & 0x3E0) | ((b >> 19) & 0x1F));
        } else if (a > 0x80000) {
            uint32_t w = a >> 16;
            uint32_t rb = ((((r & 0xFF0000) | (b >> 16)) * w) >> 8) & 0xFF00FF;
            uint32_t source = ((rb >> 9) & 0x7C00) | ((rb >> 3) & 0x1F) | ((((g & 0xFF0000) * w) >> 22) & 0x3E0);
            *p = Pixel(FadeRgb555(*p, w) + source);
        }
    }
};

// ---- The store of a modulated bilinear sample ----
// color is the modulated colour m, weighted the same colour times fA.
template <class Format, bool kBlendBit>
struct ModulatedBilinearStore {
    static void Store(typename Format::Pixel* p, uint32_t, uint32_t weighted, uint32_t w) {
        Format::Premultiplied(p, weighted, w);
    }
};

// Into ARGB images without the blend bit only the opaque store takes the weighted
// colour; below full opacity the plain modulated colour is blended.
template <>
struct ModulatedBilinearStore<Argb8888, false> {
    static void Store(uint32_t* p, uint32_t color, uint32_t weighted, uint32_t w) {
        if (w >= kOpaqueWeight)
            *p = weighted | 0xFF000000;
        else
            Argb8888::Scaled(p, color, w);
    }
};

// ---- Shaders ----

struct KeepVertices {
    static const RasterVertex* PrepareVertices(const RasterVertex* vertices, const RasterColor*, RasterVertex*) {
        return vertices;
    }
};

template <class Format, class Sampler, class Modulation, bool kBlendBit>
struct TexturedShader : KeepVertices {
    using Pixel = typename Format::Pixel;
    static constexpr bool kTextured = true;
    static constexpr bool kVertexColors = Modulation::kVertexColors;

    struct Context {
        TextureView texture;
        Factors tint;
        Context(const RasterTexture* t, const RasterColor* c) : texture(t), tint(TintFactors(c)) {}
    };

#if defined(__SSE2__)
    // Bilinear samples into 32-bit pixels stay in 16-bit lanes from the sample to the store.
    static constexpr bool kLanes = Sampler::kBilinear && (Modulation::kModulates || kBlendBit) &&
                                   (std::is_same_v<Format, Rgb888> || (std::is_same_v<Format, Argb8888> && kBlendBit));
#else
    static constexpr bool kLanes = false;
#endif

    RASTER_PIXEL_INLINE static void Shade(Pixel* p, const int32_t* q, const Context& context) {
        if constexpr (kLanes) {
            ShadeLanes(p, q, context);
            return;
        }
        ShadeSample(p, Sampler::Fetch(context.texture, q[kU], q[kV]), q, context);
    }

    // A span whose nearest texels all lie, in order, in one row of the texture inside the
    // array: texel x of that row is read directly, without the index product or the
    // bounds test. u steps as the walk steps it; the other quantities in q are stepped here.
    static constexpr bool kRowFetch = !Sampler::kBilinear;

    static void ShadeTexelRow(Pixel* pixel, Pixel* last, const uint32_t* texels, uint32_t u, uint32_t du, int32_t* q,
                              const int32_t* step, const Context& context) {
        constexpr int kLast = kVertexColors ? kQuantityCount : kA;
        if constexpr (!kBlendBit && !Modulation::kModulates && sizeof(Pixel) == 4) {
#if defined(__SSE2__)
            const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
            // One texel a pixel (a picture placed unscaled, du within a hair of one texel
            // while u's fraction stays inside its texel along the span): the row is a copy.
            const int64_t drift = (int64_t(du) - 0x10000) * int64_t(last - pixel - 1), fraction = u & 0xFFFF;
            if (last - pixel >= 4 && fraction + drift >= 0 && fraction + drift < 0x10000 &&
                int64_t(du) - 0x10000 < 0x10000 && int64_t(du) - 0x10000 > -0x10000) {
                CopyOpaqueRow(pixel, texels + (u >> 16), size_t(last - pixel));
                return;
            }
            // A step of at most one texel (a picture drawn larger), unless the row is drawn
            // into the texture itself, where the order of the reads would matter.
            const uint32_t* end = context.texture.texels + context.texture.count;
            if (du <= 0x10000u && (reinterpret_cast<const uint32_t*>(last) <= context.texture.texels ||
                                   reinterpret_cast<const uint32_t*>(pixel) >= end)) {
                PickOpaqueRow(pixel, texels, u, du, size_t(last - pixel), end);
                return;
            }
            for (; last - pixel >= 4; pixel += 4) {
                uint32_t t0 = texels[u >> 16];
                u += du;
                uint32_t t1 = texels[u >> 16];
                u += du;
                uint32_t t2 = texels[u >> 16];
                u += du;
                uint32_t t3 = texels[u >> 16];
                u += du;
                __m128i four = _mm_setr_epi32(int(t0), int(t1), int(t2), int(t3));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm_or_si128(four, opaque));
            }
#endif
        }
        if constexpr (!kBlendBit && std::is_same_v<Modulation, TintModulation> && std::is_same_v<Format, Rgb888>) {
            // A tinted picture (a scene's light on its background), many pixels at a time
            // unless the row is drawn into the texture itself; the last few below.
            const uint32_t* end = context.texture.texels + context.texture.count;
            if (reinterpret_cast<const uint32_t*>(last) <= context.texture.texels ||
                reinterpret_cast<const uint32_t*>(pixel) >= end) {
                const Factors& f = context.tint;
                const size_t done =
                    PickTintedRow(pixel, texels, u, du, size_t(last - pixel), end, f.r, f.g, f.b, (f.a * 255) >> 8);
                pixel += done;
                u += du * uint32_t(done);
            }
        }
        if constexpr (kFourAtOnce) {
            for (; last - pixel >= 4; pixel += 4) {
                uint32_t four[4];
                for (int k = 0; k < 4; ++k, u += du)
                    four[k] = texels[u >> 16];
                if (!ShadeFour(pixel, four, context))
                    for (int k = 0; k < 4; ++k)
                        ShadeSample(pixel + k, Sample{four[k], four[k] >> 24}, q, context);
            }
        }
        for (; pixel != last; ++pixel) {
            uint32_t texel = texels[u >> 16];
            u += du;
            ShadeSample(pixel, Sample{texel, texel >> 24}, q, context);
            for (int i = kA; i < kLast; ++i)
                q[i] = Add(q[i], step[i]);
        }
    }

    // The nearest texel at u, v, alpha and all.
    RASTER_PIXEL_INLINE static uint32_t NearestTexel(const TextureView& texture, int32_t u, int32_t v) {
        return Sampler::Fetch(texture, u, v).color;
    }

    // Nearest samples blended into 32-bit pixels also go four at a time (ShadeFour).
#if defined(__SSE2__)
    static constexpr bool kFourAtOnce = !Sampler::kBilinear && kBlendBit && !kVertexColors &&
                                        (std::is_same_v<Format, Argb8888> || std::is_same_v<Format, Rgb888>);
#else
    static constexpr bool kFourAtOnce = false;
#endif

    // Four nearest texels onto four pixels: ShadeSample's arithmetic in 16-bit lanes, where
    // it is the same. False (nothing written) when an ARGB pixel that would be blended is
    // not opaque: ShadeSample then takes each pixel.
    RASTER_PIXEL_INLINE static bool ShadeFour(Pixel* p, const uint32_t* texels, const Context& context);

    RASTER_PIXEL_INLINE static void ShadeSample(Pixel* p, Sample s, const int32_t* q, const Context& context) {
        if constexpr (kBlendBit) {
            // The sample's own alpha decides the skip, before any modulation.
            if (s.alpha <= 8)
                return;
        }
        if constexpr (!Modulation::kModulates) {
            if constexpr (!kBlendBit)
                Format::Plain(p, s.color);
            else if constexpr (Sampler::kBilinear)
                Format::Premultiplied(p, s.color, s.alpha);
            else
                Format::Scaled(p, s.color, s.alpha);
        } else {
            Factors f = Modulation::Get(context.tint, q);
            uint32_t m = ModulateColor(s.color, f.r, f.g, f.b);
            uint32_t w = kBlendBit ? (f.a * s.alpha) >> 8 : (f.a * 255) >> 8;
            if constexpr (Sampler::kBilinear)
                ModulatedBilinearStore<Format, kBlendBit>::Store(p, m, WeightColor(m, f.a), w);
            else
                Format::Scaled(p, m, w);
        }
    }

#if defined(__SSE2__)
    RASTER_PIXEL_INLINE static void ShadeLanes(Pixel* p, const int32_t* q, const Context& context);
#endif
};

#if defined(__SSE2__)
template <class Format, class Sampler, class Modulation, bool kBlendBit>
RASTER_PIXEL_INLINE void TexturedShader<Format, Sampler, Modulation, kBlendBit>::ShadeLanes(Pixel* p, const int32_t* q,
                                                                                   const Context& context) {
    uint32_t alpha;
    __m128i color = Sampler::FetchLanes(context.texture, q[kU], q[kV], alpha);
    if constexpr (kBlendBit) {
        if (alpha <= 8)
            return;
    }
    uint32_t w = alpha;
    if constexpr (Modulation::kModulates) {
        Factors f = Modulation::Get(context.tint, q);
        // The low 16 bits of each product hold ((c x f) >> 8) & 0xFF in their upper byte,
        // whatever the factor.
        __m128i factors = _mm_cvtsi64_si128(int64_t(uint64_t(f.b & 0xFFFF) | uint64_t(f.g & 0xFFFF) << 16 |
                                                    uint64_t(f.r & 0xFFFF) << 32));
        color = _mm_srli_epi16(_mm_mullo_epi16(color, factors), 8);
        color = _mm_srli_epi16(_mm_mullo_epi16(color, _mm_set1_epi16(short(f.a))), 8);
        w = kBlendBit ? (f.a * alpha) >> 8 : (f.a * 255) >> 8;
    }
    if (w >= kOpaqueWeight) {
        *p = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(color, color))) | 0xFF000000;
        return;
    }
    uint32_t d = *p;
    __m128i dest = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(d)), _mm_setzero_si128());
    if constexpr (std::is_same_v<Format, Rgb888>) {
        dest = _mm_srli_epi16(_mm_mullo_epi16(dest, _mm_set1_epi16(short(255 - w))), 8);
        __m128i out = _mm_add_epi16(color, dest);
        *p = (uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, out))) & 0xFFFFFF) | 0xFF000000;
    } else if ((d >> 24) == 255 && w != 0) {
        // Over an opaque pixel: p + ((((D x 255) >> 8) x (256 - w)) >> 8), saturating at 255.
        dest = _mm_srli_epi16(_mm_mullo_epi16(dest, _mm_set1_epi16(255)), 8);
        dest = _mm_srli_epi16(_mm_mullo_epi16(dest, _mm_set1_epi16(short(256 - w))), 8);
        __m128i out = _mm_add_epi16(color, dest);
        *p = (uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, out))) & 0xFFFFFF) | 0xFF000000;
    } else {
        *p = BlendPixelArgb8888(d, uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(color, color))) & 0xFFFFFF, w);
    }
}
#endif

#if defined(__SSE2__)
template <class Format, class Sampler, class Modulation, bool kBlendBit>
RASTER_PIXEL_INLINE bool TexturedShader<Format, Sampler, Modulation, kBlendBit>::ShadeFour(Pixel* p,
                                                                                       const uint32_t* t,
                                                                                       const Context& context) {
    if constexpr (!kFourAtOnce) {
        return false;
    } else {
        // Built from the values, not loaded: four stores then one wide load would wait.
        const __m128i texels = _mm_setr_epi32(int(t[0]), int(t[1]), int(t[2]), int(t[3]));
        const __m128i dest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Per pixel: the texel's alpha skips it (8 or less), its weight w stores the colour
        // as it is (240 on) or blends it; w in each 32-bit lane, below 256.
        const __m128i alpha = _mm_srli_epi32(texels, 24);
        __m128i w = alpha;
        if constexpr (Modulation::kModulates)
            w = _mm_srli_epi32(_mm_mullo_epi16(alpha, _mm_set1_epi32(int(context.tint.a))), 8);
        const __m128i skipMask = _mm_cmplt_epi32(alpha, _mm_set1_epi32(9));
        const __m128i storeMask = _mm_cmpgt_epi32(w, _mm_set1_epi32(int(kOpaqueWeight) - 1));
        if constexpr (std::is_same_v<Format, Argb8888>) {
            // The lanes hold the blend over an opaque pixel of a weight above 0.
            const __m128i blends = _mm_andnot_si128(_mm_or_si128(skipMask, storeMask), _mm_set1_epi32(-1));
            const __m128i other = _mm_or_si128(
                _mm_cmpeq_epi32(w, _mm_setzero_si128()),
                _mm_andnot_si128(_mm_cmpeq_epi32(_mm_srli_epi32(dest, 24), _mm_set1_epi32(255)), _mm_set1_epi32(-1)));
            if (_mm_movemask_epi8(_mm_and_si128(blends, other)))
                return false;
        }
        // w in all four 16-bit lanes of its pixel.
        const __m128i wPairs = _mm_or_si128(w, _mm_slli_epi32(w, 16));
        const __m128i wLow = _mm_unpacklo_epi32(wPairs, wPairs), wHigh = _mm_unpackhi_epi32(wPairs, wPairs);
        const __m128i zero = _mm_setzero_si128();
        __m128i low = _mm_unpacklo_epi8(texels, zero), high = _mm_unpackhi_epi8(texels, zero);
        if constexpr (Modulation::kModulates) {
            // Each channel (c x f) >> 8; the alpha lane's factor is 0.
            const Factors& f = context.tint;
            const __m128i factors = _mm_setr_epi16(short(f.b), short(f.g), short(f.r), 0, short(f.b), short(f.g),
                                                   short(f.r), 0);
            low = _mm_srli_epi16(_mm_mullo_epi16(low, factors), 8);
            high = _mm_srli_epi16(_mm_mullo_epi16(high, factors), 8);
        }
        const __m128i modulated = _mm_packus_epi16(low, high);
        // The weighted colour: each channel (m x w) >> 8, w below 240 (products below 65536).
        const __m128i weightedLow = _mm_srli_epi16(_mm_mullo_epi16(low, wLow), 8);
        const __m128i weightedHigh = _mm_srli_epi16(_mm_mullo_epi16(high, wHigh), 8);
        __m128i dLow = _mm_unpacklo_epi8(dest, zero), dHigh = _mm_unpackhi_epi8(dest, zero);
        if constexpr (std::is_same_v<Format, Argb8888>) {
            // Over an opaque pixel: m w + ((((D x 255) >> 8) x (256 - w)) >> 8), saturating.
            const __m128i k255 = _mm_set1_epi16(255), k256 = _mm_set1_epi16(256);
            dLow = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(dLow, k255), 8),
                                                  _mm_sub_epi16(k256, wLow)),
                                  8);
            dHigh = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(dHigh, k255), 8),
                                                   _mm_sub_epi16(k256, wHigh)),
                                   8);
        } else {
            // The colour weighted by w plus the pixel weighted by 255 - w: no carry.
            const __m128i k255 = _mm_set1_epi16(255);
            dLow = _mm_srli_epi16(_mm_mullo_epi16(dLow, _mm_sub_epi16(k255, wLow)), 8);
            dHigh = _mm_srli_epi16(_mm_mullo_epi16(dHigh, _mm_sub_epi16(k255, wHigh)), 8);
        }
        const __m128i blended =
            _mm_packus_epi16(_mm_add_epi16(weightedLow, dLow), _mm_add_epi16(weightedHigh, dHigh));
        __m128i out = _mm_or_si128(_mm_and_si128(storeMask, modulated), _mm_andnot_si128(storeMask, blended));
        out = _mm_or_si128(out, _mm_set1_epi32(int(0xFF000000u)));
        out = _mm_or_si128(_mm_and_si128(skipMask, dest), _mm_andnot_si128(skipMask, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
        return true;
    }
}
#endif

template <class Format, bool kTinted>
struct VertexColorShader {
    using Pixel = typename Format::Pixel;
    static constexpr bool kTextured = false;
    static constexpr bool kVertexColors = true;

    struct Context {
        Context(const RasterTexture*, const RasterColor*) {}
    };

    // The tinted member works on copies, so the fan's shared vertex is tinted afresh for
    // every triangle.
    static const RasterVertex* PrepareVertices(const RasterVertex* vertices, const RasterColor* tint, RasterVertex* copies) {
        if constexpr (!kTinted) {
            return vertices;
        } else {
            Factors t = TintFactors(tint);
            for (int i = 0; i < 3; ++i) {
                copies[i] = vertices[i];
                copies[i].a = int32_t((uint32_t(vertices[i].a) * t.a) >> 8);
                copies[i].r = int32_t((uint32_t(vertices[i].r) * t.r) >> 8);
                copies[i].g = int32_t((uint32_t(vertices[i].g) * t.g) >> 8);
                copies[i].b = int32_t((uint32_t(vertices[i].b) * t.b) >> 8);
            }
            return copies;
        }
    }

    RASTER_PIXEL_INLINE static void Shade(Pixel* p, const int32_t* q, const Context&) {
        Format::VertexColor(p, uint32_t(q[kA]), uint32_t(q[kR]), uint32_t(q[kG]), uint32_t(q[kB]));
    }
};

} // namespace raster_detail

// Defines one member of the family as the shared walk with the given shader.
#define DEFINE_RASTERIZER(name, ...) \
    void name(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture, \
              const RasterColor* tint, const Zestra::IntRect& clip) { \
        raster_detail::RasterizeTriangleWith<__VA_ARGS__>(vertices, destination, pitch, texture, tint, clip); \
    }
