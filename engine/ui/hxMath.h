#pragma once
// Small float helpers of the engine: angles and lengths of vectors, segment
// intersection, quadratic roots and the cosine ease.

struct hxPoint2 {
    float x = 0, y = 0;
};

float hxAcos(float c);
// Makes v unit length and returns its former length; a vector with no component above
// 1e-10 is left as it is and gives 0.
float NormalizeVector3(float v[3]);
// The angle of v in [0, 2 pi), counter-clockwise from +x with y growing upward in the
// maths sense (a negative y gives the upper half turn); a zero vector gives pi / 2.
float GetVectorAngle(const float v[2]);
// The point where segment a1-a2 meets segment b1-b2, ends included; nearly parallel
// segments never meet.
bool IntersectSegments(const hxPoint2& a1, const hxPoint2& a2, const hxPoint2& b1, const hxPoint2& b2,
                       hxPoint2* out);
// Both roots of a x^2 + b x + c; false without real roots or when a is (nearly) 0.
bool SolveQuadratic(float a, float b, float c, float* r1, float* r2);
// 0 at t = 0, 1 at t = 1, flat at both ends.
float CosineEase(float t);
