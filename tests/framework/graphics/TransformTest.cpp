#include "framework/graphics/Matrix3x3.h"
#include "framework/graphics/Transform2D.h"

#include <gtest/gtest.h>

using Zestra::Matrix3x3;
using Zestra::Transform2D;

namespace {

void ExpectMaps(Transform2D& t, float x, float y, float ex, float ey) {
    float ox, oy;
    t.GetMatrix().TransformPoint(x, y, ox, oy);
    EXPECT_NEAR(ox, ex, 1e-5f);
    EXPECT_NEAR(oy, ey, 1e-5f);
}

} // namespace

TEST(Matrix3x3, ProductTranslateAndRotateMultiplyFromTheLeft) {
    Matrix3x3 a, b, out;
    int v = 1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            a.m[r][c] = float(v);
            b.m[r][c] = float(10 - v);
            ++v;
        }
    Matrix3x3::Multiply(a, b, out);
    EXPECT_EQ(out.m[0][0], 1 * 9 + 2 * 6 + 3 * 3);
    EXPECT_EQ(out.m[2][1], 7 * 8 + 8 * 5 + 9 * 2);

    Matrix3x3 m;
    m.m[0][0] = 2; // scale x by 2, then translate, then rotate by 90 degrees
    Matrix3x3::Translate(m, 3, 4);
    Matrix3x3::Rotate(m, 1.5707964f);
    float x, y;
    m.TransformPoint(1, 0, x, y); // (2, 0) -> (5, 4) -> (4, -5)
    EXPECT_NEAR(x, 4, 1e-5f);
    EXPECT_NEAR(y, -5, 1e-5f);
}

TEST(Transform2D, StaysSimpleOnlyWhileItCan) {
    {   // a mirror stays simple; a second mirror would need a product of 1, not -1
        Transform2D t;
        t.Scale(-1, 1);
        EXPECT_FALSE(t.complex);
        EXPECT_TRUE(t.hasScale);
        EXPECT_EQ(t.scaleX, -1);
        t.Scale(-1, 1);
        EXPECT_TRUE(t.complex);
        ExpectMaps(t, 3, 2, 3, 2);
    }
    {
        Transform2D t;
        t.Scale(-2, 1);
        EXPECT_TRUE(t.complex);
        ExpectMaps(t, 1, 1, -2, 1);
    }
    {
        Transform2D t;
        t.Translate(5, 0);
        t.Scale(2, 2);
        EXPECT_TRUE(t.complex);
        ExpectMaps(t, 1, 0, 12, 0);
    }
    {
        Transform2D t;
        t.RotateDeg(90);
        t.Translate(10, 0);
        EXPECT_FALSE(t.complex);
        EXPECT_TRUE(t.hasRotation);
        EXPECT_EQ(t.secondX, 10);
        ExpectMaps(t, 1, 0, 10, -1);
    }
    {   // scale, then a rotation of 0 degrees: the simple form cannot hold both
        Transform2D t;
        t.Scale(2, 3);
        t.RotateDeg(0);
        EXPECT_TRUE(t.complex);
        ExpectMaps(t, 1, 1, 2, 3);
        t.Translate(1, 1); // complex: multiplies from the left
        ExpectMaps(t, 1, 1, 3, 4);
    }
    {   // scale, then translate, then widgets' order of translations
        Transform2D t;
        t.Scale(2, 2);
        t.Translate(7, 1);
        EXPECT_FALSE(t.complex);
        ExpectMaps(t, 1, 1, 9, 3);
    }
}

TEST(Transform2D, GetMatrixOnlyRebuildsWhenDirty) {
    Transform2D t;
    t.Translate(1, 2);
    t.GetMatrix();
    EXPECT_FALSE(t.dirty);
    t.matrix.m[0][0] = 42; // not dirty: handed back untouched
    EXPECT_EQ(t.GetMatrix().m[0][0], 42);
    t.Translate(1, 0);
    EXPECT_EQ(t.GetMatrix().m[0][0], 1);
    EXPECT_EQ(t.GetMatrix().m[0][2], 2);
}
