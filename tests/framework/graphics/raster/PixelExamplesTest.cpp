// Worked pixel examples, each drawn as a one-pixel triangle by the member at its key,
// per destination format; the reference model must agree.
#include "ReferenceRasterizer.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/raster/TriangleRasterizers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// 0x8000 is 0.5 in 16.16. A bilinear sample here puts nearly all its weight on one texel, yet
// opaque white still loses a little: the weight 65534 gives coverage 65534 * 255 >> 16 = 254 and
// colour 254 * 255 >> 8 = 253, the 0xFD of the TB rows.
constexpr int32_t kCentre = 0x8000;    // on the centre of texel 0
// At 1.0 the four weights are almost equal and each is cut to a whole number. Opaque white covers
// 4 * 63 = 252 and comes out as 252 * 255 >> 8 = 251, so green packs to 251 >> 2 = 62 and the 565
// word is 0xFFDF instead of 0xFFFF.
constexpr int32_t kMidway = 0x10000;   // between the centres of the four texels
// Both u and v become 5.0 while the texture has two rows, so the texel index lies past the four
// texels. The T rows then expect black, the TA rows an untouched pixel.
constexpr int32_t kBeyond = 0x50000;   // past the end of the 2 x 2 texture
constexpr int32_t kWhole = 255 << 16;  // a vertex channel of 255

// One complete drawing: the inputs, the destination word before it and the word after it. Rows are
// initialised by position, so a field added before the last one shifts the values of the rows
// below.
struct Example {
    const char* what;
    // The index of the member, built from two parts. key >> 5 is the format: 0 ARGB, 1 RGB, 2 565,
    // 3 555. The low five bits add up the letters of the label: T 16, A 8, V 4, G 2, B 1. So TGVA
    // is 16 + 2 + 4 + 8 = 30, and 565 TGA is 2 * 32 + 26 = 90.
    int key;
    uint32_t texel;  // all four texels of a 2 x 2 texture
    // Rows give alpha first, then red, green and blue: {128, 255, 128, 0} is alpha 128, full red,
    // half green and no blue. With an opaque texel, tint alpha 129 makes the "weight 128" of the
    // 16-bit rows, since 255 * 129 >> 8 = 128.
    RasterColor tint;
    // The V limits of 8.0 and 240.0 are tested with the fraction still present: alpha 0x80000
    // leaves the pixel, while 0x80001 blends with weight 8. In the same way 0xF00000 blends and
    // 0xF00001 is stored straight. An alpha of -16 lies just below zero and is expected to come
    // out opaque.
    int32_t a, r, g, b;  // vertex colour, 16.16
    // Both are words in the destination's own format. The 16-bit rows use only the low half.
    uint32_t before, after;
    // Comes last and has a default, so that only rows sampling away from the centre need to name
    // it.
    int32_t uv = kCentre;
};

// Not neutral where a tint is applied: 255 * 255 >> 8 = 254, which is why the TG rows turn white
// into 0xFE.
const RasterColor kNoTint{255, 255, 255, 255};
// The same number as kWhole, used for alpha. 255.0 is above the 240.0 limit, so V alone stores its
// colour unblended.
constexpr int32_t kOpaque = kWhole;

// The expected words keep the truncation of each step, so an ideal colour is no substitute. In
// "888 TGA coloured tint" the alpha is 255 * 128 >> 8 = 127; the channels of 128 times 255, 128
// and 0 give 127, 64 and 0, and at weight 127 these become 63, 31 and 0, hence 0x3F1F00. In "565
// TG weight 128 black over white" the destination factor is (255 - 128) >> 3 = 15, so the fields
// 31, 63, 31 fade to 14, 29, 14, which is 0x73AE.
const Example kExamples[] = {
    // 32-bit ARGB
    {"T writes a transparent texel opaque", 16, 0x00123456, kNoTint, 0, 0, 0, 0, 0x11223344, 0xFF123456},
    {"T beyond the texels stores black", 16, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0x11223344, 0xFF000000, kBeyond},
    {"TB four opaque white on a centre", 17, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0, 0xFFFDFDFD},
    {"TB four transparent texels", 17, 0x00FFFFFF, kNoTint, 0, 0, 0, 0, 0x11223344, 0xFF000000},
    {"TG tint 128 on white", 18, 0xFFFFFFFF, {255, 128, 128, 128}, 0, 0, 0, 0, 0, 0xFF7F7F7F},
    {"TG tint 255 multiplies by 255/256", 18, 0xFFFFFFFF, {254, 255, 255, 255}, 0, 0, 0, 0, 0, 0xFFFEFEFE},
    {"TG tint alpha 241 is opaque", 18, 0xFFFFFFFF, {241, 255, 255, 255}, 0, 0, 0, 0, 0x00000000, 0xFFFEFEFE},
    {"TG tint alpha 240 blends", 18, 0xFFFFFFFF, {240, 255, 255, 255}, 0, 0, 0, 0, 0xFF000000, 0xFFEDEDED},
    {"TBG opaque stores the weighted colour", 19, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0, 0xFFFBFBFB},
    {"TG alpha 0 over opaque loses one step", 18, 0xFFFFFFFF, {0, 255, 255, 255}, 0, 0, 0, 0, 0xFFFFFFFF, 0xFEFEFEFE},
    {"TG alpha 0 over transparent stays", 18, 0xFFFFFFFF, {0, 255, 255, 255}, 0, 0, 0, 0, 0x00123456, 0x00123456},
    {"TVA vertex alpha below zero is opaque", 28, 0xFFFFFFFF, kNoTint, -16, kWhole, kWhole, kWhole, 0, 0xFFFEFEFE},
    {"V opaque red is not scaled", 4, 0, kNoTint, kOpaque, kWhole, 0, 0, 0x11223344, 0xFFFF0000},
    {"V alpha 0 draws nothing", 4, 0, kNoTint, 0, kWhole, kWhole, kWhole, 0x11223344, 0x11223344},
    {"V alpha 8.0 is skipped", 4, 0, kNoTint, 0x80000, kWhole, 0, 0, 0xFF000000, 0xFF000000},
    {"V alpha above 8.0 blends with 8", 4, 0, kNoTint, 0x80001, kWhole, 0, 0, 0xFF000000, 0xFF070000},
    {"V alpha 240.0 blends", 4, 0, kNoTint, 0xF00000, kWhole, 0, 0, 0xFF000000, 0xFFEF0000},
    {"V alpha above 240.0 is opaque", 4, 0, kNoTint, 0xF00001, kWhole, 0, 0, 0xFF000000, 0xFFFF0000},
    {"V over transparent keeps alpha sa - 1", 4, 0, kNoTint, 128 << 16, kWhole, 0, 0, 0, 0x7FFE0000},
    {"GV tint 128 alpha on white", 6, 0, {128, 255, 255, 255}, kOpaque, kWhole, kWhole, kWhole, 0xFF000000, 0xFF7E7E7E},
    {"TA alpha 8 leaves the pixel", 24, 0x08FF0000, kNoTint, 0, 0, 0, 0, 0xFF0000FF, 0xFF0000FF},
    {"TA alpha 9 red over blue", 24, 0x09FF0000, kNoTint, 0, 0, 0, 0, 0xFF0000FF, 0xFF0800F5},
    {"TA alpha 128 red over blue", 24, 0x80FF0000, kNoTint, 0, 0, 0, 0, 0xFF0000FF, 0xFF7F007F},
    {"TA alpha 239 red over blue", 24, 0xEFFF0000, kNoTint, 0, 0, 0, 0, 0xFF0000FF, 0xFFEE0010},
    {"TA alpha 240 is stored", 24, 0xF0FF0000, kNoTint, 0, 0, 0, 0, 0xFF0000FF, 0xFFFF0000},
    {"TA half white over transparent", 24, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0x00000000, 0x7FFEFEFE},
    {"TA half white over white", 24, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFEFEFE},
    {"TA half red over half blue", 24, 0x80FF0000, kNoTint, 0, 0, 0, 0, 0x800000FF, 0xBFA90054},
    {"TA half red over faint blue", 24, 0x80FF0000, kNoTint, 0, 0, 0, 0, 0x010000FF, 0x80FC0000},
    {"TA beyond the texels leaves the pixel", 24, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0x11223344, 0x11223344, kBeyond},
    {"TBA four opaque white", 25, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0, 0xFFFDFDFD},
    {"TBA half white over black", 25, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0xFF000000, 0xFF7E7E7E},
    {"TBA half white over transparent", 25, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0x00000000, 0x7EFDFDFD},
    {"TGA tint alpha 0 over white", 26, 0xFFFFFFFF, {0, 255, 255, 255}, 0, 0, 0, 0, 0xFFFFFFFF, 0xFEFEFEFE},
    {"TGA blends below the skip limit", 26, 0xC8FFFFFF, {10, 255, 255, 255}, 0, 0, 0, 0, 0xFF000000, 0xFF060606},
    {"TGA below the limit over transparent", 26, 0xC8FFFFFF, {10, 255, 255, 255}, 0, 0, 0, 0, 0, 0x06DBDBDB},
    {"TGA coloured tint", 26, 0xFF808080, {128, 255, 128, 0}, 0, 0, 0, 0, 0xFF000000, 0xFF3F1F00},
    {"TVA half vertex alpha", 28, 0xFFFFFFFF, kNoTint, 128 << 16, kWhole, kWhole, kWhole, 0xFF000000, 0xFF7E7E7E},
    {"TGVA tint enters once", 30, 0xFFFFFFFF, {255, 128, 128, 128}, kWhole, kWhole, kWhole, kWhole, 0xFF000000, 0xFF7E7E7E},
    {"TBGA quotient 256 is stored as 255", 27, 0xFFFFFFFF, {2, 255, 255, 255}, 0, 0, 0, 0, 0, 0x00FFFFFF},

    // 32-bit RGB
    {"888 T shares the ARGB member", 48, 0x00123456, kNoTint, 0, 0, 0, 0, 0, 0xFF123456},
    {"888 TA alpha 8 leaves the top byte", 56, 0x08FF0000, kNoTint, 0, 0, 0, 0, 0x000000FF, 0x000000FF},
    {"888 TA alpha 9", 56, 0x09FF0000, kNoTint, 0, 0, 0, 0, 0x000000FF, 0xFF0800F5},
    {"888 TA alpha 128", 56, 0x80FF0000, kNoTint, 0, 0, 0, 0, 0x000000FF, 0xFF7F007E},
    {"888 TA top byte plays no part", 56, 0x80FF0000, kNoTint, 0, 0, 0, 0, 0x7F0000FF, 0xFF7F007E},
    {"888 TA alpha 239", 56, 0xEFFF0000, kNoTint, 0, 0, 0, 0, 0x000000FF, 0xFFEE000F},
    {"888 TA alpha 240", 56, 0xF0FF0000, kNoTint, 0, 0, 0, 0, 0x000000FF, 0xFFFF0000},
    {"888 TA white over white never 255", 56, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFDFDFD},
    {"888 TGA alpha 0 over white", 58, 0xFFFFFFFF, {0, 255, 255, 255}, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFEFEFE},
    {"888 TVA vertex alpha 0 over white", 60, 0xFFFFFFFF, kNoTint, 0, kWhole, kWhole, kWhole, 0xFFFFFFFF, 0xFFFEFEFE},
    {"888 TGA coloured tint", 58, 0xFF808080, {128, 255, 128, 0}, 0, 0, 0, 0, 0xFF000000, 0xFF3F1F00},
    {"888 TGA below the limit over black", 58, 0xC8FFFFFF, {10, 255, 255, 255}, 0, 0, 0, 0, 0x00000000, 0xFF060606},
    {"888 TGA below the limit over white", 58, 0xC8FFFFFF, {10, 255, 255, 255}, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFDFDFD},
    {"888 TBA four opaque white", 57, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0, 0xFFFDFDFD},
    {"888 TBA half white over black", 57, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0, 0xFF7E7E7E},
    {"888 V alpha 128", 36, 0, kNoTint, 128 << 16, kWhole, 0, 0, 0x000000FF, 0xFF7F007E},
    {"888 V alpha 8.0 leaves the pixel", 36, 0, kNoTint, 0x80000, kWhole, 0, 0, 0x000000FF, 0x000000FF},
    {"888 V alpha above 8.0", 36, 0, kNoTint, 0x80001, kWhole, 0, 0, 0x000000FF, 0xFF0700F6},
    {"888 V alpha 240.0", 36, 0, kNoTint, 0xF00000, kWhole, 0, 0, 0x000000FF, 0xFFEF000E},
    {"888 V alpha above 240.0", 36, 0, kNoTint, 0xF00001, kWhole, 0, 0, 0x000000FF, 0xFFFF0000},
    {"888 V alpha below zero is opaque", 36, 0, kNoTint, -16, kWhole, 0, 0, 0x000000FF, 0xFFFF0000},
    {"888 GV coloured tint", 38, 0, {128, 255, 128, 0}, kOpaque, kWhole, kWhole, kWhole, 0, 0xFF7E3F00},
    {"888 TG tint alpha 0 over white", 50, 0xFFFFFFFF, {0, 255, 255, 255}, 0, 0, 0, 0, 0x00FFFFFF, 0xFFFEFEFE},
    {"888 TV vertex alpha 0 over white", 52, 0xFFFFFFFF, kNoTint, 0, kWhole, kWhole, kWhole, 0x00FFFFFF, 0xFFFEFEFE},
    {"888 TG tint alpha 241 stores straight", 50, 0xFF102030, {241, 255, 255, 255}, 0, 0, 0, 0, 0, 0xFF0F1F2F},
    {"888 TG coloured tint", 50, 0xFF808080, {128, 255, 128, 0}, 0, 0, 0, 0, 0, 0xFF3F1F00},
    {"888 TGV tint and vertex colours", 54, 0xFFFFFFFF, {128, 128, 128, 128}, kWhole, kWhole, kWhole, kWhole, 0, 0xFF3E3E3E},

    // 16-bit 565
    {"565 T beyond the texels stores black", 80, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0xFFFF, 0x0000, kBeyond},
    {"565 TG tint alpha 0 fades", 82, 0xFFFFFFFF, {0, 255, 255, 255}, 0, 0, 0, 0, 0xFFFF, 0xF7BE},
    {"565 TG tint alpha 241 is straight", 82, 0xFFFFFFFF, {241, 255, 255, 255}, 0, 0, 0, 0, 0x0000, 0xFFFF},
    {"565 TG tint alpha 240 blends with k 2", 82, 0xFF000000, {240, 255, 255, 255}, 0, 0, 0, 0, 0xFFFF, 0x0861},
    {"565 TG weight 128 black over white", 82, 0xFF000000, {129, 255, 255, 255}, 0, 0, 0, 0, 0xFFFF, 0x73AE},
    {"565 TG weight 128 white over black", 82, 0xFFFFFFFF, {129, 255, 255, 255}, 0, 0, 0, 0, 0x0000, 0x7BEF},
    {"565 V alpha 8.0 leaves the pixel", 68, 0, kNoTint, 0x80000, 0, 0, 0, 0xFFFF, 0xFFFF},
    {"565 V alpha above 8.0 fades by 30", 68, 0, kNoTint, 0x80001, 0, 0, 0, 0xFFFF, 0xEF7D},
    {"565 V alpha 240.0 fades by 1", 68, 0, kNoTint, 0xF00000, 0, 0, 0, 0xFFFF, 0x0020},
    {"565 V alpha above 240.0 is opaque", 68, 0, kNoTint, 0xF00001, kWhole, 0, 0, 0x0000, 0xF800},
    {"565 TA opaque white", 88, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0xFFFF},
    {"565 TA alpha 8 leaves the pixel", 88, 0x08FFFFFF, kNoTint, 0, 0, 0, 0, 0x1234, 0x1234},
    {"565 TA half white over white", 88, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0xFFFF, 0xEF9D},
    {"565 TA half black over white", 88, 0x80000000, kNoTint, 0, 0, 0, 0, 0xFFFF, 0x73AE},
    {"565 TA half white over black", 88, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0x7BEF},
    {"565 TA alpha 9 white over black", 88, 0x09FFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0x0841},
    {"565 TA alpha 239 white over white", 88, 0xEFFFFFFF, kNoTint, 0, 0, 0, 0, 0xFFFF, 0xF7DE},
    {"565 TGA tint alpha 0 over white", 90, 0xFFFFFFFF, {0, 255, 255, 255}, 0, 0, 0, 0, 0xFFFF, 0xF7BE},
    {"565 TGA coloured tint", 90, 0xFF808080, {128, 255, 128, 0}, 0, 0, 0, 0, 0x0000, 0x38E0},
    {"565 TVA vertex alpha below zero", 92, 0xFFFFFFFF, kNoTint, -16, kWhole, kWhole, kWhole, 0x0000, 0xFFFF},
    {"565 TBA four opaque white on a centre", 89, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0xFFFF},
    {"565 TBA four opaque white midway", 89, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0xFFDF, kMidway},
    {"565 TBA half white over black", 89, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0x7BEF},

    // 16-bit 555
    {"555 T beyond the texels stores black", 112, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0x7FFF, 0x0000, kBeyond},
    {"555 TA alpha 8 leaves bit 15", 120, 0x08FFFFFF, kNoTint, 0, 0, 0, 0, 0xFFFF, 0xFFFF},
    {"555 TA alpha 240 white", 120, 0xF0FFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0x7FFF},
    {"555 TA alpha 9 black over white", 120, 0x09000000, kNoTint, 0, 0, 0, 0, 0x7FFF, 0x77BD},
    {"555 TA half black over white", 120, 0x80000000, kNoTint, 0, 0, 0, 0, 0x7FFF, 0x39CE},
    {"555 TA alpha 239 black over white", 120, 0xEF000000, kNoTint, 0, 0, 0, 0, 0x7FFF, 0x0421},
    {"555 TA half white over white", 120, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0x7FFF, 0x77BD},
    {"555 TA alpha 239 white over white", 120, 0xEFFFFFFF, kNoTint, 0, 0, 0, 0, 0x7FFF, 0x7BDE},
    {"555 TA alpha 9 white over black", 120, 0x09FFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0x0421},
    {"555 TA half white over black", 120, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0x3DEF},
    {"555 TA blend drops bit 15", 120, 0x80000000, kNoTint, 0, 0, 0, 0, 0xFFFF, 0x39CE},
    {"555 TA beyond the texels leaves the pixel", 120, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0x1234, 0x1234, kBeyond},
    {"555 TGA alpha 240 blends with 239", 122, 0xF0FFFFFF, {255, 255, 255, 0}, 0, 0, 0, 0, 0x0000, 0x77A0},
    {"555 TGA alpha 241 is straight", 122, 0xF1FFFFFF, {255, 255, 255, 0}, 0, 0, 0, 0, 0x7FFF, 0x7FE0},
    {"555 TGA tint alpha 0 over white", 122, 0xFFFFFFFF, {0, 255, 255, 255}, 0, 0, 0, 0, 0x7FFF, 0x7BDE},
    {"555 TVA vertex alpha 0 over white", 124, 0xFFFFFFFF, kNoTint, 0, kWhole, kWhole, kWhole, 0x7FFF, 0x7BDE},
    {"555 TGA coloured tint", 122, 0xFF808080, {128, 255, 128, 0}, 0, 0, 0, 0, 0x0000, 0x1C60},
    {"555 TBA four opaque white", 121, 0xFFFFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0x7FFF},
    {"555 TBA half white midway", 121, 0x80FFFFFF, kNoTint, 0, 0, 0, 0, 0x0000, 0x3DEF, kMidway},
    {"555 TG tint alpha 0 drops bit 15", 114, 0xFFFFFFFF, {0, 255, 255, 255}, 0, 0, 0, 0, 0xFFFF, 0x7BDE},
    {"555 TG tint alpha 240 black over white", 114, 0xFF000000, {240, 255, 255, 255}, 0, 0, 0, 0, 0x7FFF, 0x0421},
    {"555 TG weight 128 black over white", 114, 0xFF000000, {129, 255, 255, 255}, 0, 0, 0, 0, 0x7FFF, 0x39CE},
    {"555 TG weight 128 white over black", 114, 0xFFFFFFFF, {129, 255, 255, 255}, 0, 0, 0, 0, 0x0000, 0x3DEF},
    {"555 V alpha 8.0 leaves the pixel", 100, 0, kNoTint, 0x80000, 0, 0, 0, 0x7FFF, 0x7FFF},
    {"555 V alpha above 8.0 fades by 30", 100, 0, kNoTint, 0x80001, 0, 0, 0, 0x7FFF, 0x77BD},
    {"555 V alpha above 240.0 is opaque", 100, 0, kNoTint, 0xF00001, kWhole, kWhole, 0, 0x0000, 0x7FE0},
};

using Drawer = void (*)(int key, const RasterVertex* vertices, uint8_t* pixels, int pitch,
                        const RasterTexture* texture, const RasterColor* tint, const Zestra::IntRect& clip);

// Gives the table of members the same signature as reference::DrawTriangle, so DrawExample can run
// either one through a Drawer pointer. The key is used up here as the table index, whereas the
// reference receives it as an argument.
void DrawFast(int key, const RasterVertex* vertices, uint8_t* pixels, int pitch, const RasterTexture* texture,
              const RasterColor* tint, const Zestra::IntRect& clip) {
    TriangleRasterizerTable[key](vertices, pixels, pitch, texture, tint, clip);
}

// Draws the example into pixel (1, 1) of a 3 x 3 destination; returns that pixel and
// checks that the other eight keep their canary.
uint32_t DrawExample(const Example& e, Drawer draw) {
    // Formats 0 and 1 have four bytes per pixel, 2 and 3 have two: key 56 >> 5 = 1 is 32-bit, key
    // 88 >> 5 = 2 is 16-bit. A key from a further format would need its own size here.
    bool sixteen = (e.key >> 5) >= 2;
    size_t bytes = sixteen ? 2 : 4;
    // The buffer is rebuilt on each call, so one drawing can't affect the next and a repeated call
    // starts from the same state.
    std::vector<uint8_t> pixels(9 * bytes, 0xA5);
    // Pixel (1, 1) is number 1 * 3 + 1 = 4. For a 16-bit format this copies the first two bytes of
    // the word, which are its low half on a little-endian machine; the 16-bit rows count on that.
    std::memcpy(&pixels[4 * bytes], &e.before, bytes);
    // Equal texels make the result independent of which ones a bilinear sample picks, so only the
    // weights and the bounds matter. The texture merely points at this array, which has to outlive
    // the draw call.
    uint32_t texels[4] = {e.texel, e.texel, e.texel, e.texel};
    RasterTexture texture;
    texture.texels = texels;
    texture.width = 2;
    texture.height = 2;
    texture.texelCount = 4;
    // All three corners share colour and texture position, so both are constant over the triangle
    // and the pixel gets exactly the values of the row, wherever inside it they are evaluated.
    RasterVertex corner{1 << 16, 1 << 16, e.a, e.r, e.g, e.b, e.uv, e.uv};
    RasterVertex triangle[3] = {corner, corner, corner};
    // The corners become (1, 1), (2, 1) and (1, 2) in 16.16. This and the next line must come
    // after the copies are made, since they move one corner along each axis.
    triangle[1].x += 1 << 16;
    triangle[2].y += 1 << 16;
    // The pitch is in bytes, 12 or 6. The clip takes in the whole destination, so a triangle that
    // covers too much is not hidden by clipping and shows up in the canary check.
    draw(e.key, triangle, pixels.data(), int(3 * bytes), &texture, &e.tint, Zestra::IntRect(0, 0, 3, 3));
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Dividing the byte index by the pixel size gives the pixel number: the skipped bytes are
        // 16 to 19 for 32-bit formats and 8 to 9 for 16-bit ones.
        if (i / bytes != 4) {
            EXPECT_EQ(pixels[i], 0xA5) << e.what << ": byte " << i << " outside the pixel changed";
        }
    }
    // Starts at zero so that after a two-byte copy the upper half is clear and the word can be
    // compared with the row directly.
    uint32_t result = 0;
    std::memcpy(&result, &pixels[4 * bytes], bytes);
    return result;
}

// Both rasterizers are held to the same literal words, not just to each other, so an error they
// share still fails. A failed row doesn't stop the loop, and its label names it in the output.
TEST(PixelExamples, OnePixelTrianglesPerFormat) {
    for (const Example& e : kExamples) {
        // The second drawing is part of the failure message and runs only when the comparison
        // fails. It repeats the first result because DrawExample keeps no state, though a damaged
        // canary is then reported twice.
        EXPECT_EQ(DrawExample(e, DrawFast), e.after) << e.what << std::hex << " got 0x" << DrawExample(e, DrawFast);
        EXPECT_EQ(DrawExample(e, reference::DrawTriangle), e.after) << "reference: " << e.what;
    }
}

} // namespace
