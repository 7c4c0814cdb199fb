/*
 * Checks the numeric helpers behind the widgets and the spring that moves a value towards a
 * target. The helpers run through tables that pair ordinary input with degenerate input, such as
 * zero vectors, parallel segments and a quadratic without its square term. The spring is stepped
 * by hand through Update, and its position and velocity are read after the steps. Exact
 * comparisons are used where the spring must land on the target rather than near it.
 */
#include "engine/ui/hxMath.h"
#include "engine/ui/hxSpring.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const float kPi = 3.1415927f;
} // namespace

TEST(Math, VectorSegmentAndQuadraticHelpers) {
    struct Angle {
        float x, y, angle;
    } angles[] = {{1, 0, 0}, {0, 1, kPi / 2}, {-1, 0, kPi}, {0, -1, 3 * kPi / 2}, {0, 0, kPi / 2}, {3, 3, kPi / 4}};
    // Angles run from zero up to a full turn, so (0, -1) gives three quarters of a turn and not a
    // negative quarter. The zero vector has no direction and yields a quarter turn.
    for (const Angle& a : angles) {
        float v[2] = {a.x, a.y};
        EXPECT_NEAR(GetVectorAngle(v), a.angle, 1e-5) << a.x << "," << a.y;
    }

    struct Normal {
        float in[3], length, out[3];
    } normals[] = {{{3, 4, 0}, 5, {0.6f, 0.8f, 0}},
                   {{0.001f, 0, 0}, 0.001f, {1, 0, 0}},
                   {{0, 0, 0}, 0, {0, 0, 0}},
                   {{1e-20f, 0, 0}, 0, {1e-20f, 0, 0}},
                   {{0, -2e-6f, 0}, 2e-6f, {0, -1, 0}}};
    for (const Normal& n : normals) {
        float v[3] = {n.in[0], n.in[1], n.in[2]};
        // The vector is scaled in place and its old length returned. A length of 2e-6 is still
        // normalized, while 1e-20 counts as zero and leaves the vector as it was. The tolerance
        // scales with the length, so those rows must return exactly 0.
        EXPECT_NEAR(NormalizeVector3(v), n.length, n.length * 1e-5f);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(v[i], n.out[i]);
    }

    struct Segments {
        const char* what;
        hxPoint2 a1, a2, b1, b2;
        bool meet;
        hxPoint2 at;
    } segments[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {"touching at an end", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true, {1, 1}},
        {"parallel and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},
        {"apart", {0, 0}, {1, 0}, {0, 1}, {1, 2}, false, {}},
        {"would meet beyond an end", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false, {}},
    };
    for (const Segments& s : segments) {
        hxPoint2 out{-7, -7};
        // Overlapping parallel segments share no single point and count as not meeting. In the
        // last row the lines cross at (1.5, 1.5), beyond the ends of both segments.
        EXPECT_EQ(IntersectSegments(s.a1, s.a2, s.b1, s.b2, &out), s.meet) << s.what;
        if (s.meet) {
            EXPECT_FLOAT_EQ(out.x, s.at.x) << s.what;
            EXPECT_FLOAT_EQ(out.y, s.at.y) << s.what;
        }
    }

    struct Quadratic {
        float a, b, c;
        bool roots;
        float r1, r2;
    } quadratics[] = {{1, -3, 2, true, 2, 1}, {1, 2, 1, true, -1, -1}, {1, 0, 1, false, 0, 0},
                      {0, 2, 1, false, 0, 0}, {-1, 0, 4, true, -2, 2}};
    for (const Quadratic& q : quadratics) {
        float r1 = 99, r2 = 99;
        // The first root takes the plus sign before the square root, so a negative leading factor
        // puts the smaller root first: -1, 0, 4 gives 4 / -2 = -2, then 2. A zero leading factor
        // is refused even where the linear equation has a solution.
        EXPECT_EQ(SolveQuadratic(q.a, q.b, q.c, &r1, &r2), q.roots) << q.a << " " << q.b << " " << q.c;
        if (q.roots) {
            EXPECT_FLOAT_EQ(r1, q.r1);
            EXPECT_FLOAT_EQ(r2, q.r2);
        }
    }

    EXPECT_NEAR(CosineEase(0), 0, 1e-6);
    EXPECT_NEAR(CosineEase(0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(CosineEase(1), 1, 1e-6);
    EXPECT_NEAR(hxAcos(-1), kPi, 1e-6);
}

TEST(Spring, AStepIntegratesAtMostATenthOfASecond) {
    hxSpring capped, tenth;
    capped.target = tenth.target = 1;
    capped.Update(1.0f);
    tenth.Update(0.1f);
    EXPECT_EQ(capped.position, tenth.position);
    EXPECT_EQ(capped.velocity, tenth.velocity);
    EXPECT_GT(capped.position, 0);
    hxSpring idle;
    idle.target = 1;
    idle.Update(0);
    idle.Update(-1);
    EXPECT_EQ(idle.position, 0);
}

TEST(Spring, ReachesItsTargetWithoutOvershootAndSettles) {
    hxSpring s;
    s.stiffness = 400;
    s.damping = 0; // undamped: it would swing past the target
    s.target = 10;
    float highest = 0;
    int frames = 0;
    // The frame limit ends the loop if the spring fails to settle.
    while ((s.position != s.target || s.velocity != 0) && frames < 1000) {
        s.Update(1 / 60.0f);
        highest = std::max(highest, s.position);
        ++frames;
    }
    EXPECT_EQ(s.position, 10);
    EXPECT_EQ(s.velocity, 0);
    EXPECT_LE(highest, 10);
    EXPECT_LT(frames, 100);

    hxSpring free;
    free.stiffness = 400;
    free.damping = 0;
    free.stopAtTarget = false;
    free.target = 10;
    float most = 0;
    for (int i = 0; i < 60; ++i) {
        free.Update(1 / 60.0f);
        most = std::max(most, free.position);
    }
    EXPECT_GT(most, 10); // the same spring without the stop swings past

    hxSpring near; // within the tolerance it snaps to the target
    // Being 0.0005 away is close enough: the remaining velocity of 3 is dropped too.
    near.position = 0.9995f;
    near.target = 1;
    near.velocity = 3;
    near.Update(0.016f);
    EXPECT_EQ(near.position, 1);
    EXPECT_EQ(near.velocity, 0);
}
