/*
 * Stateless float helpers for geometry and easing, working only on their arguments. Tolerances are
 * absolute, not relative to the input's size. Where a function reports failure, as false or 0, its
 * outputs stay untouched.
 */
#include "engine/ui/hxMath.h"

#include <algorithm>
#include <cmath>

float hxAcos(float c) { return std::acos(c); }

float NormalizeVector3(float v[3]) {
    float s = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (s > 0.0001f) {
        float length = std::sqrt(s);
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
        return length;
    }
    // Short vectors: dividing by the largest component first keeps the squares from underflowing.
    float m = std::max(std::fabs(v[0]), std::max(std::fabs(v[1]), std::fabs(v[2])));
    // Negated so that a NaN m also returns before the divisions.
    if (!(m > 1e-10f))
        return 0.0f;
    for (int i = 0; i < 3; ++i)
        v[i] /= m;
    float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] /= l;
    // Undoes the scaling: (0.003, 0.004, 0) has m = 0.004 and l = 1.25, giving 0.005.
    return m * l;
}

float GetVectorAngle(const float v[2]) {
    float x = v[0], y = v[1];
    float l = std::sqrt(x * x + y * y);
    if (std::fabs(l) > 0.0001f) {
        x /= l;
        y /= l;
    }
    float a = hxAcos(std::min(1.0f, std::max(-1.0f, x)));
    // acos stops at pi, so negative y is mirrored: (0, -1) gives 2 pi - pi / 2.
    return y < 0 ? 6.2831855f - a : a;
}

bool IntersectSegments(const hxPoint2& a1, const hxPoint2& a2, const hxPoint2& b1, const hxPoint2& b2,
                       hxPoint2* out) {
    float dx = a2.x - a1.x, dy = a2.y - a1.y;
    float ex = b2.x - b1.x, ey = b2.y - b1.y;
    float den = dx * ey - dy * ex;
    if (std::fabs(den) <= 0.0001f)
        return false;
    float t = ((b1.x - a1.x) * dy - (b1.y - a1.y) * dx) / den; // along b
    float s = ((b1.x - a1.x) * ey - (b1.y - a1.y) * ex) / den; // along a
    if (t < 0 || t > 1 || s < 0 || s > 1)
        return false;
    // A null out asks only whether they meet.
    if (out) {
        out->x = b1.x + t * ex;
        out->y = b1.y + t * ey;
    }
    return true;
}

bool SolveQuadratic(float a, float b, float c, float* r1, float* r2) {
    float d = b * b - 4 * a * c;
    if (d < 0)
        return false;
    if (std::fabs(2 * a) <= 1e-6f)
        return false;
    // r1 is the larger root only for positive a: 1, -3, 2 gives 2, then 1.
    float root = std::sqrt(d);
    *r1 = (root - b) / (2 * a);
    *r2 = (-b - root) / (2 * a);
    return true;
}

// t is not clamped: past 1 the curve falls again, back to 0 at t = 2.
float CosineEase(float t) { return (std::sin(t * 3.1415927f - 1.5707964f) + 1.0f) * 0.5f; }
