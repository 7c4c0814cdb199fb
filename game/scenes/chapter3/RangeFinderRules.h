#pragma once
// The range-finder as pure rules: the lens ring's focal window, the slider's positions,
// the cycles of the sign and the two knobs, the animation whose end shows a control's
// position, and the check of the five controls. The range-finder scene applies them;
// tests read them as tables.
#include <array>

// The ring's angle where it snaps once in its window (159 degrees, in radians).
constexpr float kLensSnapAngle = 2.7750735f;
// The ring turns about this point of the play area.
constexpr float kLensCentreX = 506, kLensCentreY = 257;

// The ring's angle (radians, any value) in degrees within one turn.
float LensDegrees(float angle);
// The ring shows the focal number: 156 to 162 degrees.
bool LensInWindow(float angle);
// A saved angle the ring can take: a finite one, else 0.
float HeldLensAngle(float angle);

// Slider B's track: its top from y 195 to 314, five positions 29.75 pixels apart.
constexpr float kSliderTop = 195, kSliderBottom = 314;
float SliderY(float pointerY);
// The nearest position (1 to 5) of a pointer y, held on the track.
int SliderPosition(float pointerY);
// The top of the slider at position b.
float SliderTopAt(int b);

// The sign shown after a click on the thumbnail (1 to 6, after 6 comes 1).
int NextSign(int sign);
// Knob A after a click (5 to 1, after 1 comes 5); knob D after a click (1 to 6, after 6
// comes 1).
int NextKnobA(int a);
int NextKnobD(int d);
// The number of the control's animation whose end frame shows that position: the sign's
// ("signs_s" n), knob A's ("A_krut" n) and knob D's ("B_krut" n).
int SignShownBy(int sign);
int KnobAShownBy(int a);
int KnobDShownBy(int d);

// The five controls A to E and their right values: A 1, B 3, C 0, D 1, E on.
struct TRangeFinderControls {
    int a = 5, b = 1, c = 1, d = 3;
    bool e = false;
};
struct TControlsCheck {
    std::array<bool, 5> right{}; // A, B, C, D, E
    bool all = false;
};
TControlsCheck CheckControls(const TRangeFinderControls& controls);
