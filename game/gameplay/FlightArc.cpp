/*
 * Computes the four control points of a cubic curve once, in the constructor; At then only weights
 * them, so a caller may overwrite points in between to bend the curve.
 */
#include "game/gameplay/FlightArc.h"

#include "engine/ui/hxMath.h"

#include <algorithm>

FlightArc::FlightArc(float x0, float y0, float x3, float y3) {
    const float dx = x3 - x0, dy = y3 - y0;
    x[0] = x0;
    y[0] = y0;
    x[1] = std::clamp(x0 + 0.33f * dx, 0.0f, 700.0f);
    y[1] = y0 + 0.33f * dy;
    x[2] = std::clamp(x0 + 0.66f * dx, 0.0f, 700.0f);
    y[2] = y0 + 0.66f * dy;
    x[3] = x3;
    y[3] = y3;
    float n[3] = {dx, dy, 0};
    // Half the distance: from (100, 500) to (500, 200) the length is 500, h is 250 and the push is
    // (-150, -200). It comes after the clamp, so a pushed x may lie outside 0 ... 700.
    const float h = NormalizeVector3(n) / 2;
    // The perpendicular that points up the screen (toward smaller y).
    const float px = n[0] > 0 ? n[1] : -n[1], py = n[0] > 0 ? -n[0] : n[0];
    for (int i = 1; i <= 2; ++i) {
        x[i] += h * px;
        y[i] += h * py;
    }
}

void FlightArc::At(float t, float& outX, float& outY) const {
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    outX = a * x[0] + b * x[1] + c * x[2] + d * x[3];
    outY = a * y[0] + b * y[1] + c * y[2] + d * y[3];
}
