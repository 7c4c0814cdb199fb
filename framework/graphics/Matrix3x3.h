#pragma once
// A 3 x 3 float matrix, row-major; points are column vectors (x, y, 1).

namespace Zestra {

class Matrix3x3 {
public:
    // The identity.
    Matrix3x3();

    // out = a x b. out may be a or b.
    static void Multiply(const Matrix3x3& a, const Matrix3x3& b, Matrix3x3& out);
    // m = translation(x, y) x m.
    static void Translate(Matrix3x3& m, float x, float y);
    // m = R x m with R rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1).
    static void Rotate(Matrix3x3& m, float radians);

    void SetIdentity();
    // x' = m00 x + m01 y + m02, y' = m10 x + m11 y + m12.
    void TransformPoint(float x, float y, float& outX, float& outY) const {
        outX = m[0][0] * x + m[0][1] * y + m[0][2];
        outY = m[1][0] * x + m[1][1] * y + m[1][2];
    }

    float m[3][3];
};

} // namespace Zestra
