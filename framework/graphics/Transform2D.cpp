/*
 * Collects translate, rotate and scale steps in a few fields and turns them into a matrix only
 * when GetMatrix is called. A step the fields cannot hold first flushes them into the matrix, and
 * later steps then change the matrix directly. CoveredRect bounds the result for a centred
 * rectangle.
 */
#include "framework/graphics/Transform2D.h"

#include <algorithm>
#include <cmath>

namespace Zestra {

void Transform2D::Translate(float x, float y) {
    if (complex) {
        Matrix3x3::Translate(matrix, x, y);
        return;
    }
    dirty = true;
    if (hasRotation || hasScale) {
        secondX += x;
        secondY += y;
    } else {
        firstX += x;
        firstY += y;
    }
}

void Transform2D::RotateDeg(float degrees) {
    float radians = degrees * 0.017453292f;
    if (!complex && !hasScale) {
        dirty = true;
        hasRotation = true;
        rotation += radians;
        return;
    }
    if (!complex) {
        // Brings pending fields into the matrix and clears dirty, so later GetMatrix calls do not
        // rebuild over the complex steps.
        GetMatrix();
        complex = true;
    }
    Matrix3x3::Rotate(matrix, radians);
}

void Transform2D::Scale(float sx, float sy) {
    // A negative sx fits only when the product is exactly -1, a plain mirror: from scaleX 1, -1
    // stays simple but -2 goes to the matrix.
    if (!complex && !hasRotation && firstX == 0 && firstY == 0 && sy >= 0 && (sx >= 0 || scaleX * sx == -1.0f)) {
        dirty = true;
        hasScale = true;
        scaleX *= sx;
        scaleY *= sy;
        return;
    }
    if (!complex) {
        GetMatrix();
        complex = true;
    }
    Matrix3x3 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    Matrix3x3::Multiply(s, matrix, matrix);
}

const Matrix3x3& Transform2D::GetMatrix() {
    if (dirty) {
        matrix.SetIdentity();
        matrix.m[0][2] = firstX;
        matrix.m[1][2] = firstY;
        dirty = false;
        if (hasScale) {
            // The translation column needs no scaling, since Scale keeps the simple form only
            // while firstX and firstY are zero.
            matrix.m[0][0] = scaleX;
            matrix.m[1][1] = scaleY;
        } else if (hasRotation) {
            Matrix3x3::Rotate(matrix, rotation);
        }
        if (secondX != 0 || secondY != 0)
            Matrix3x3::Translate(matrix, secondX, secondY);
    }
    return matrix;
}

IntRect Transform2D::CoveredRect(const IntRect& sourceRect) const {
    Transform2D t = *this;
    const Matrix3x3& m = t.GetMatrix();
    const float hw = float(sourceRect.width) * 0.5f, hh = float(sourceRect.height) * 0.5f;
    float left = 0, top = 0, right = 0, bottom = 0;
    for (int corner = 0; corner < 4; ++corner) {
        float x = 0, y = 0;
        m.TransformPoint(corner & 1 ? hw : -hw, corner & 2 ? hh : -hh, x, y);
        // The first corner seeds the bounds; starting from 0 would wrongly pull the origin in.
        left = corner ? std::min(left, x) : x;
        right = corner ? std::max(right, x) : x;
        top = corner ? std::min(top, y) : y;
        bottom = corner ? std::max(bottom, y) : y;
    }
    // NaN differs from itself, so these comparisons catch it before the conversion to int.
    if (!(left == left && right == right && top == top && bottom == bottom) || right - left > 1e8f || bottom - top > 1e8f)
        return IntRect::Everything(); // no number: anywhere
    // An untransformed width of 10 spans -5 to 5, giving left -7 and width 14.
    const int l = int(std::floor(left)) - 2, t0 = int(std::floor(top)) - 2;
    return IntRect(l, t0, int(std::ceil(right)) + 2 - l, int(std::ceil(bottom)) + 2 - t0);
}

} // namespace Zestra
