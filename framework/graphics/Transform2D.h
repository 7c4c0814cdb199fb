#pragma once
// A 2D transform that widgets build step by step (scale, rotate, translate). It stays
// in a simple form (translation, one scale or one rotation, translation) as long as it
// can, so the drawing context can use a plain, mirrored, stretched or rotated draw;
// any step the simple form cannot hold switches it to the full matrix for good.
#include "framework/graphics/Color.h"
#include "framework/graphics/Matrix3x3.h"

namespace Zestra {

class Transform2D {
public:
    void Translate(float x, float y);
    void RotateDeg(float degrees);
    void Scale(float sx, float sy);
    // The matrix, brought up to date from the simple form when that changed.
    const Matrix3x3& GetMatrix();
    // The pixels (before the context's translation) that a draw of the source rectangle
    // centred on the origin through the transform can touch, two more on each side for the
    // rounding and filtering of the draws (Graphics::DrawImageTransformed).
    IntRect CoveredRect(const IntRect& sourceRect) const;

    // Valid when complex, or when not dirty.
    Matrix3x3 matrix;
    bool dirty = false;
    bool complex = false;
    // Which of the two the simple form holds (never both).
    bool hasRotation = false;
    bool hasScale = false;
    // Simple form: p -> second + A (first + p).
    float firstX = 0, firstY = 0;
    float secondX = 0, secondY = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0; // radians
};

} // namespace Zestra
