/*
 * Turns the choice of destination format and drawing features into a single indirect call. A
 * caller takes the group from RasterFormatGroup, multiplies it by 32, adds the kRasterKey flags it
 * wants and calls the function stored at that index of TriangleRasterizerTable. All members share
 * one signature, so any of them can sit in any slot and the caller passes the same six arguments
 * whatever the key. The table is the only shared state, and it can be written by any code that
 * includes this header. Combinations that add nothing new share a function, so there are fewer
 * functions than slots.
 */
#pragma once
// The span rasteriser family: one function per destination format and feature set,
// named by format and the letters T (texture), B (bilinear), G (tint), V (vertex
// colours), A (texture alpha); and the 128-slot table that selects them by key.
#include "framework/graphics/raster/RasterTypes.h"

#include <array>

// key = B + 2 G + 4 V + 8 A + 16 T + 32 x format group.
constexpr int kRasterKeyB = 1;
// Each flag is a separate bit, so a key may be built with either + or |, but with + a flag must be
// added once only: adding kRasterKeyB twice gives 2, which is this flag. G needs T or V beside it;
// keys 2, 3, 10 and 11 have neither and draw nothing.
constexpr int kRasterKeyG = 2;
// V is enough to draw without a texture: key 4 selects RasterizeTriangle_8888_V. Together with T
// it selects a textured member instead, as in key 20, RasterizeTriangle_8888_TV.
constexpr int kRasterKeyV = 4;
// A matters only together with T. Key 12 (V and A) holds the same function as key 4 (V alone),
// while key 28 (T, V and A) and key 20 (T and V) hold different ones.
constexpr int kRasterKeyA = 8;
// T splits each block of 32 in two: the lower 16 slots are untextured and contain many repeats,
// and the upper 16 hold a different function for each flag combination.
constexpr int kRasterKeyT = 16;
// Four format groups of 32 flag combinations each. If this grows, the initialiser of the table
// must grow with it: std::array accepts a shorter list and fills the remaining slots with null
// pointers, without a compile error.
constexpr int kTriangleRasterizerCount = 128;

// Group 0 for 0x8888 and any unknown code, 1 for 0x888, 2 for 0x565, 3 for 0x555.
int RasterFormatGroup(int format);

// Indexing with [] is not range checked, so the key must lie in 0 to 127. The array is not const,
// and a slot that is overwritten stays so until InitTriangleRasterizers is called.
extern std::array<TriangleRasterizer, kTriangleRasterizerCount> TriangleRasterizerTable;

// Stores the 128 members in key order. The table already holds them before any call,
// so calling this again (or not at all) changes nothing.
void InitTriangleRasterizers();

// Draws nothing.
void RasterizeTriangle_Empty(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);


// Held by keys 4, 5, 12 and 13. Without T the B and A bits select nothing further, so the four
// slots share this function.
void RasterizeTriangle_8888_V(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Held by keys 6, 7, 14 and 15, for the same reason.
void RasterizeTriangle_8888_GV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Held by key 16 and also by key 48 (16 + 32), so a change to the pixels it stores reaches 888
// destinations as well.
void RasterizeTriangle_8888_T(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Shared like the T member, by keys 17 and 49 (1 + 16 + 32).
void RasterizeTriangle_8888_TB(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 18 (2 + 16). This and the remaining 8888 members below serve one slot each; group 1 has its
// own counterparts for them.
void RasterizeTriangle_8888_TG(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TBG(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TBV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TGV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TBGV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 24 (8 + 16). The textured members with A fill the last eight slots of the group, 24 to 31.
void RasterizeTriangle_8888_TA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TBA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TGA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TBGA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TBVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_8888_TGVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 31, the sum of all five flags and the end of group 0. The next index, 32, already belongs to
// the 888 group.
void RasterizeTriangle_8888_TBGVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);

// Held by keys 36, 37, 44 and 45, which are the 8888_V keys plus 32.
void RasterizeTriangle_888_V(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Held by keys 38, 39, 46 and 47. It uses the same shader template as the V member, with the flag
// argument set to true.
void RasterizeTriangle_888_GV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 50 (2 + 16 + 32). The 888 set starts its textured members here because keys 48 and 49 point
// to the 8888 T and TB members. Adding separate 888 versions would mean changing those two slots
// too.
void RasterizeTriangle_888_TG(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_888_TBG(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 52 (4 + 16 + 32). It differs from the TG member only in taking VertexModulation where that
// one takes TintModulation.
void RasterizeTriangle_888_TV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_888_TBV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_888_TGV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_888_TBGV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 56 (8 + 16 + 32). Unlike plain T, the TA member is not shared: key 24 holds the 8888 version
// and this slot its own.
void RasterizeTriangle_888_TA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_888_TBA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_888_TGA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_888_TBGA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_888_TVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_888_TBVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_888_TGVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 63, the end of group 1.
void RasterizeTriangle_888_TBGVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);

// Held by keys 68, 69, 76 and 77, so the B and A bits are ignored without T in this group too.
void RasterizeTriangle_565_V(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_GV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 80 (16 + 64). Group 2 has its own T and TB members and borrows none from another group.
void RasterizeTriangle_565_T(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TB(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TG(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TBG(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TBV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 86 (2 + 4 + 16 + 64). With both G and V set, a single TintVertexModulation argument covers
// the two.
void RasterizeTriangle_565_TGV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TBGV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TBA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TGA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TBGA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TBVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_565_TGVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 95, the end of group 2.
void RasterizeTriangle_565_TBGVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);

// Held by keys 100, 101, 108 and 109; the lowest is 4 + 96.
void RasterizeTriangle_555_V(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_GV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 112 (16 + 96), the first textured slot of the last group.
void RasterizeTriangle_555_T(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TB(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TG(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TBG(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TBV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TGV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 119 (1 + 2 + 4 + 16 + 96), the last textured slot without A.
void RasterizeTriangle_555_TBGV(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TBA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TGA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TBGA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TBVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
void RasterizeTriangle_555_TGVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
// Key 127, the highest valid index of the table.
void RasterizeTriangle_555_TBGVA(const RasterVertex* vertices, uint8_t* destination, int pitch, const RasterTexture* texture,
    const RasterColor* tint, const Zestra::IntRect& clip);
