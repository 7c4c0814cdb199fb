/*
 * Checks how the clipper cuts a triangle to an inclusive rectangle, working through lists of
 * vertex pointers rather than copies. The tests compare addresses: an entry of the result points
 * either at a vertex the caller passed in or at a record in the pool, so both must outlive the
 * reading of the list. The whole cut is reached through Clip::Run, while the left-bound step and
 * the two intersection functions are also called directly with values small enough to check by
 * hand.
 */
#include "framework/graphics/raster/PolygonClipper.h"

#include <gtest/gtest.h>

namespace {

TexturedVertex At(float x, float y, uint32_t color = 0) { return TexturedVertex{x, y, 0, 0, color}; }

// Keeps the pool beside the list because entries of out can point into pool.records. Where Run is
// given temporaries, the tests read just the returned count, since those vertices are gone after
// the statement.
struct Clip {
    ClipVertexPool pool;
    const TexturedVertex* out[kClipListSize];
    int Run(const TexturedVertex& a, const TexturedVertex& b, const TexturedVertex& c, float left = 0, float right = 9,
            float top = 0, float bottom = 9) {
        const TexturedVertex* triangle[3] = {&a, &b, &c};
        return ClipTriangleToRect(triangle, out, left, right, top, bottom, pool);
    }
};

TEST(PolygonClipper, InsideAndOnTheBoundsComesBackUnchanged) {
    const TexturedVertex cases[][3] = {
        {At(1, 1), At(8, 2), At(4, 8)},
        {At(0, 2), At(5, 5), At(2, 7)},   // touches the left bound
        {At(9, 9), At(3, 8), At(8, 3)},   // touches right and bottom
    };
    for (const auto& t : cases) {
        Clip clip;
        ASSERT_EQ(clip.Run(t[0], t[1], t[2]), 3);
        EXPECT_EQ(clip.out[0], &t[0]);
        EXPECT_EQ(clip.out[1], &t[1]);
        EXPECT_EQ(clip.out[2], &t[2]);
        EXPECT_EQ(clip.out[3], nullptr);
        EXPECT_EQ(clip.pool.count, 0);
    }
}

TEST(PolygonClipper, OutsideOneBoundOrEmptyBoundsGiveNothing) {
    Clip clip;
    EXPECT_EQ(clip.Run(At(-5, 1), At(-1, 2), At(-3, 8)), 0);
    EXPECT_EQ(clip.Run(At(10, 1), At(12, 2), At(15, 8)), 0);
    EXPECT_EQ(clip.Run(At(1, -5), At(3, -1), At(8, -3)), 0);
    EXPECT_EQ(clip.Run(At(1, 10), At(3, 20), At(8, 12)), 0);
    // The triangle lies within 0 to 9, so just the reversed bounds 5 and 4 can empty the result.
    EXPECT_EQ(clip.Run(At(1, 1), At(8, 2), At(4, 8), 5, 4, 0, 9), 0);  // right < left
    EXPECT_EQ(clip.Run(At(1, 1), At(8, 2), At(4, 8), 0, 9, 5, 4), 0);  // bottom < top
}

TEST(PolygonClipper, CutsKeepOrderAndCreateVertices) {
    Clip clip;
    // One vertex beyond the right bound: four vertices, two of them new.
    TexturedVertex a = At(2, 2), b = At(14, 4), c = At(3, 8);
    ASSERT_EQ(clip.Run(a, b, c), 4);
    EXPECT_EQ(clip.pool.count, 2);
    EXPECT_EQ(clip.out[0], &a);
    EXPECT_EQ(clip.out[1], &clip.pool.records[0]);
    EXPECT_EQ(clip.out[2], &clip.pool.records[1]);
    EXPECT_EQ(clip.out[3], &c);
    EXPECT_FLOAT_EQ(clip.out[1]->x, 9);
    EXPECT_FLOAT_EQ(clip.out[2]->x, 9);

    // First vertex left of the bound: (cut on 0-1, vertex 1, vertex 2, cut on 2-0).
    TexturedVertex d = At(-4, 4), e = At(6, 2), f = At(6, 8);
    const TexturedVertex* in[4] = {&d, &e, &f, nullptr};
    const TexturedVertex* out[kClipListSize];
    ClipVertexPool pool;
    ASSERT_EQ(ClipPolygonLeft(out, in, 0, pool), 4);
    EXPECT_EQ(out[0], &pool.records[0]);
    EXPECT_EQ(out[1], &e);
    EXPECT_EQ(out[2], &f);
    EXPECT_EQ(out[3], &pool.records[1]);
    EXPECT_EQ(out[4], nullptr);
    // Edge d-e gives y = 4 + (2 - 4) * 0.4 = 3.2 and edge f-d gives 4 + (8 - 4) * 0.4 = 5.6.
    EXPECT_FLOAT_EQ(out[0]->y, 3.2f);  // on edge d-e, t = 0.4 from d
    EXPECT_FLOAT_EQ(out[3]->y, 5.6f);  // on edge f-d, t = 0.4 from d
}

TEST(PolygonClipper, IntersectionInterpolatesEverythingAndTruncatesColour) {
    TexturedVertex p{-1, 0, 0, 1, 0x00000000}, q{1, 4, 1, 0, 0xFFFFFFFF};
    TexturedVertex r;
    IntersectAtX(p, q, 0, r);  // t = 0.5 from the outside vertex
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, 2);
    EXPECT_FLOAT_EQ(r.u, 0.5f);
    EXPECT_FLOAT_EQ(r.v, 0.5f);
    EXPECT_EQ(r.color, 0x7F7F7F7Fu);
    // t = (7.5 - 10) / (0 - 10) = 0.25 from the first vertex, so 0xFF becomes 191.25 and is stored
    // as 191, 0xBF.
    IntersectAtY(TexturedVertex{0, 10, 0, 0, 0xFF804020}, TexturedVertex{0, 0, 0, 0, 0x00000000}, 7.5f, r);
    EXPECT_EQ(r.color, 0xBF603018u);  // each channel truncated on its own
}

TEST(PolygonClipper, AFullListWithoutItsNullIsReadNoFurther) {
    TexturedVertex inside = At(1, 1);
    const TexturedVertex* in[kClipListSize];
    for (const TexturedVertex*& entry : in)
        entry = &inside;
    const TexturedVertex* out[kClipListSize];
    ClipVertexPool pool;
    // Each slot is filled, so the array's size has to end the read, and the result must still
    // leave room for its own null.
    int written = ClipPolygonLeft(out, in, 0, pool);
    EXPECT_EQ(written, kClipListSize - 2);
    EXPECT_EQ(out[written], nullptr);
}

TEST(PolygonClipper, NotANumberCountsAsInside) {
    Clip clip;
    float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with a NaN are false, so no bound finds the first vertex outside and nothing is
    // cut.
    EXPECT_EQ(clip.Run(At(nan, 1), At(5, 2), At(4, 8)), 3);
}

} // namespace
