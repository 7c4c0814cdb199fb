// The 128-slot table of span rasterisers, indexed by key.
#include "framework/graphics/raster/TriangleRasterizers.h"

namespace {

// Keys with T and B but not A, and untextured keys with A, are never formed by the
// strip entry; their slots are filled all the same. Group 1 shares the plain textured
// members of group 0, which already store 0xFF in the top byte.
constexpr std::array<TriangleRasterizer, kTriangleRasterizerCount> kMembers = {
    RasterizeTriangle_Empty,  // 0
    RasterizeTriangle_Empty,  // 1
    RasterizeTriangle_Empty,  // 2
    RasterizeTriangle_Empty,  // 3
    RasterizeTriangle_8888_V,  // 4
    RasterizeTriangle_8888_V,  // 5
    RasterizeTriangle_8888_GV,  // 6
    RasterizeTriangle_8888_GV,  // 7
    RasterizeTriangle_Empty,  // 8
    RasterizeTriangle_Empty,  // 9
    RasterizeTriangle_Empty,  // 10
    RasterizeTriangle_Empty,  // 11
    RasterizeTriangle_8888_V,  // 12
    RasterizeTriangle_8888_V,  // 13
    RasterizeTriangle_8888_GV,  // 14
    RasterizeTriangle_8888_GV,  // 15
    RasterizeTriangle_8888_T,  // 16
    RasterizeTriangle_8888_TB,  // 17
    RasterizeTriangle_8888_TG,  // 18
    RasterizeTriangle_8888_TBG,  // 19
    RasterizeTriangle_8888_TV,  // 20
    RasterizeTriangle_8888_TBV,  // 21
    RasterizeTriangle_8888_TGV,  // 22
    RasterizeTriangle_8888_TBGV,  // 23
    RasterizeTriangle_8888_TA,  // 24
    RasterizeTriangle_8888_TBA,  // 25
    RasterizeTriangle_8888_TGA,  // 26
    RasterizeTriangle_8888_TBGA,  // 27
    RasterizeTriangle_8888_TVA,  // 28
    RasterizeTriangle_8888_TBVA,  // 29
    RasterizeTriangle_8888_TGVA,  // 30
    RasterizeTriangle_8888_TBGVA,  // 31
    RasterizeTriangle_Empty,  // 32
    RasterizeTriangle_Empty,  // 33
    RasterizeTriangle_Empty,  // 34
    RasterizeTriangle_Empty,  // 35
    RasterizeTriangle_888_V,  // 36
    RasterizeTriangle_888_V,  // 37
    RasterizeTriangle_888_GV,  // 38
    RasterizeTriangle_888_GV,  // 39
    RasterizeTriangle_Empty,  // 40
    RasterizeTriangle_Empty,  // 41
    RasterizeTriangle_Empty,  // 42
    RasterizeTriangle_Empty,  // 43
    RasterizeTriangle_888_V,  // 44
    RasterizeTriangle_888_V,  // 45
    RasterizeTriangle_888_GV,  // 46
    RasterizeTriangle_888_GV,  // 47
    RasterizeTriangle_8888_T,  // 48
    RasterizeTriangle_8888_TB,  // 49
    RasterizeTriangle_888_TG,  // 50
    RasterizeTriangle_888_TBG,  // 51
    RasterizeTriangle_888_TV,  // 52
    RasterizeTriangle_888_TBV,  // 53
    RasterizeTriangle_888_TGV,  // 54
    RasterizeTriangle_888_TBGV,  // 55
    RasterizeTriangle_888_TA,  // 56
    RasterizeTriangle_888_TBA,  // 57
    RasterizeTriangle_888_TGA,  // 58
    RasterizeTriangle_888_TBGA,  // 59
    RasterizeTriangle_888_TVA,  // 60
    RasterizeTriangle_888_TBVA,  // 61
    RasterizeTriangle_888_TGVA,  // 62
    RasterizeTriangle_888_TBGVA,  // 63
    RasterizeTriangle_Empty,  // 64
    RasterizeTriangle_Empty,  // 65
    RasterizeTriangle_Empty,  // 66
    RasterizeTriangle_Empty,  // 67
    RasterizeTriangle_565_V,  // 68
    RasterizeTriangle_565_V,  // 69
    RasterizeTriangle_565_GV,  // 70
    RasterizeTriangle_565_GV,  // 71
    RasterizeTriangle_Empty,  // 72
    RasterizeTriangle_Empty,  // 73
    RasterizeTriangle_Empty,  // 74
    RasterizeTriangle_Empty,  // 75
    RasterizeTriangle_565_V,  // 76
    RasterizeTriangle_565_V,  // 77
    RasterizeTriangle_565_GV,  // 78
    RasterizeTriangle_565_GV,  // 79
    RasterizeTriangle_565_T,  // 80
    RasterizeTriangle_565_TB,  // 81
    RasterizeTriangle_565_TG,  // 82
    RasterizeTriangle_565_TBG,  // 83
    RasterizeTriangle_565_TV,  // 84
    RasterizeTriangle_565_TBV,  // 85
    RasterizeTriangle_565_TGV,  // 86
    RasterizeTriangle_565_TBGV,  // 87
    RasterizeTriangle_565_TA,  // 88
    RasterizeTriangle_565_TBA,  // 89
    RasterizeTriangle_565_TGA,  // 90
    RasterizeTriangle_565_TBGA,  // 91
    RasterizeTriangle_565_TVA,  // 92
    RasterizeTriangle_565_TBVA,  // 93
    RasterizeTriangle_565_TGVA,  // 94
    RasterizeTriangle_565_TBGVA,  // 95
    RasterizeTriangle_Empty,  // 96
    RasterizeTriangle_Empty,  // 97
    RasterizeTriangle_Empty,  // 98
    RasterizeTriangle_Empty,  // 99
    RasterizeTriangle_555_V,  // 100
    RasterizeTriangle_555_V,  // 101
    RasterizeTriangle_555_GV,  // 102
    RasterizeTriangle_555_GV,  // 103
    RasterizeTriangle_Empty,  // 104
    RasterizeTriangle_Empty,  // 105
    RasterizeTriangle_Empty,  // 106
    RasterizeTriangle_Empty,  // 107
    RasterizeTriangle_555_V,  // 108
    RasterizeTriangle_555_V,  // 109
    RasterizeTriangle_555_GV,  // 110
    RasterizeTriangle_555_GV,  // 111
    RasterizeTriangle_555_T,  // 112
    RasterizeTriangle_555_TB,  // 113
    RasterizeTriangle_555_TG,  // 114
    RasterizeTriangle_555_TBG,  // 115
    RasterizeTriangle_555_TV,  // 116
    RasterizeTriangle_555_TBV,  // 117
    RasterizeTriangle_555_TGV,  // 118
    RasterizeTriangle_555_TBGV,  // 119
    RasterizeTriangle_555_TA,  // 120
    RasterizeTriangle_555_TBA,  // 121
    RasterizeTriangle_555_TGA,  // 122
    RasterizeTriangle_555_TBGA,  // 123
    RasterizeTriangle_555_TVA,  // 124
    RasterizeTriangle_555_TBVA,  // 125
    RasterizeTriangle_555_TGVA,  // 126
    RasterizeTriangle_555_TBGVA,  // 127
};

} // namespace

// Constant-initialised, so draws before InitTriangleRasterizers find every member.
std::array<TriangleRasterizer, kTriangleRasterizerCount> TriangleRasterizerTable = kMembers;

// The group picks one of four 32-slot blocks: multiplied by 32 it gives the base 0, 32, 64 or 96,
// to which the caller adds the feature flags. The flags reach at most 1 + 2 + 4 + 8 + 16 = 31, so
// the result of this function has to stay within 0 to 3 for the key to remain inside the table.
int RasterFormatGroup(int format) {
    switch (format) {
    // Base 32. With G and V the key is 2 + 4 + 32 = 38, which holds RasterizeTriangle_888_GV. With
    // only T it is 16 + 32 = 48, one of the two slots in this block that hold an 8888 member.
    case kRasterFormatRgb888: return 1;
    // Base 64. With T, G and A the key is 2 + 8 + 16 + 64 = 90, which holds
    // RasterizeTriangle_565_TGA.
    case kRasterFormatRgb565: return 2;
    // Base 96. With all five flags the key is 31 + 96 = 127, the last slot of the table, so a
    // fifth group would need a larger table first.
    case kRasterFormatRgb555: return 3;
    // An unknown code is not reported. It is drawn by the 8888 members, so a caller that must
    // refuse a format has to check it before asking for the group.
    default: return 0;
    }
}

// Puts back any slot that other code has replaced through the extern table, since kMembers is
// constant and keeps the full set. The slots are plain pointers written without a lock, so no
// other thread may be drawing through a slot while it is being restored.
void InitTriangleRasterizers() {
    for (int key = 0; key < kTriangleRasterizerCount; ++key) {
        // The comparison limits writes to slots that differ. On a table nobody has altered, the
        // loop only reads.
        if (TriangleRasterizerTable[key] != kMembers[key])
            TriangleRasterizerTable[key] = kMembers[key];
    }
}

// Fills the slots that have neither T nor V, such as key 2 (G alone) or key 8 (A alone), where
// there is no colour source to draw from. It has the signature of the other members, so a caller
// can call through the slot without testing for null. It reads none of its arguments, and the
// destination is left as it was.
void RasterizeTriangle_Empty(const RasterVertex*, uint8_t*, int, const RasterTexture*, const RasterColor*,
                             const Zestra::IntRect&) {}
