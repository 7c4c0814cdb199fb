#pragma once
// The curve an item flies along back to its place (the cursor's fly-back, the inventory's
// flights): a cubic Bezier from P0 to P3 whose inner points lie a third and two thirds of
// the way, their x kept within 0 ... 700, pushed half the distance aside so that the arc
// bows upward on the screen.
struct FlightArc {
    FlightArc(float x0, float y0, float x3, float y3);
    // The point at t in 0 ... 1.
    void At(float t, float& x, float& y) const;

    float x[4], y[4];
};
