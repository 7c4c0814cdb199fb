/*
 * Builds and combines 3 x 3 float matrices for 2D points; Translate and Rotate multiply from the
 * left, so each new step applies after those already in the matrix.
 */
#include "framework/graphics/Matrix3x3.h"

#include <cmath>

namespace Zestra {

Matrix3x3::Matrix3x3() { SetIdentity(); }

void Matrix3x3::SetIdentity() {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

void Matrix3x3::Multiply(const Matrix3x3& a, const Matrix3x3& b, Matrix3x3& out) {
    // Built in a local, because Translate and Rotate pass m as both b and out.
    Matrix3x3 result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    out = result;
}

void Matrix3x3::Translate(Matrix3x3& m, float x, float y) {
    Matrix3x3 t;
    t.m[0][2] = x;
    t.m[1][2] = y;
    Multiply(t, m, m);
}

void Matrix3x3::Rotate(Matrix3x3& m, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    Matrix3x3 r;
    // A quarter turn takes (1, 0) to (0, -1).
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    Multiply(r, m, m);
}

} // namespace Zestra
