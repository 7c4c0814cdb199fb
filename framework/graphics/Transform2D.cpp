#include "framework/graphics/Transform2D.h"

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
        GetMatrix();
        complex = true;
    }
    Matrix3x3::Rotate(matrix, radians);
}

void Transform2D::Scale(float sx, float sy) {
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

} // namespace Zestra
