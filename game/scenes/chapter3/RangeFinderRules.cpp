/*
 * Turns raw angles, pointer heights and click counters into the range-finder's discrete values.
 * The ShownBy functions invert the Next functions: they give the number held before the click, so
 * NextKnobA(1) is 5 and KnobAShownBy(5) is 1.
 */
#include "game/scenes/chapter3/RangeFinderRules.h"

#include <algorithm>
#include <cmath>

namespace {

const float kTurn = 6.2831855f;
const float kDegreesPerRadian = 57.295776f;
// The largest angle a saved game gives back as it was (the float readers' bound).
const float kLargestAngle = 16777216.0f;

} // namespace

float LensDegrees(float angle) {
    // Takes off whole turns, the factor being 1 / kTurn. For -1 the floor is -1, so a becomes
    // about 5.283, or 302.7 degrees. The two corrections below catch rounding at the ends.
    float a = angle - std::floor(angle * 0.15915494f) * kTurn;
    if (a < 0)
        a += kTurn;
    if (a > kTurn)
        a -= kTurn;
    return a * kDegreesPerRadian;
}

bool LensInWindow(float angle) {
    const float d = LensDegrees(angle);
    return d >= 156 && d <= 162;
}

float HeldLensAngle(float angle) { return std::isfinite(angle) && std::fabs(angle) < kLargestAngle ? angle : 0.0f; }

float SliderY(float pointerY) { return std::clamp(pointerY, kSliderTop, kSliderBottom); }

int SliderPosition(float pointerY) {
    // The factor is 1 / 29.75, and adding 0.5 before the floor rounds to the nearest position: y
    // 240 gives about 3.01, hence 3.
    return int(std::floor((SliderY(pointerY) - kSliderTop) * 0.033613447f + 1 + 0.5f));
}

float SliderTopAt(int b) { return float(b - 1) * 29.75f + kSliderTop; }

int NextSign(int sign) { return sign >= 6 ? 1 : sign + 1; }
int NextKnobA(int a) { return a <= 1 ? 5 : a - 1; }
int NextKnobD(int d) { return d >= 6 ? 1 : d + 1; }

int SignShownBy(int sign) { return sign <= 1 ? 6 : sign - 1; }
int KnobAShownBy(int a) { return a + 1 > 5 ? 1 : a + 1; }
int KnobDShownBy(int d) { return d < 2 ? 6 : d - 1; }

TControlsCheck CheckControls(const TRangeFinderControls& c) {
    TControlsCheck check;
    check.right = {c.a == 1, c.b == 3, c.c == 0, c.d == 1, c.e};
    check.all = std::all_of(check.right.begin(), check.right.end(), [](bool right) { return right; });
    return check;
}
