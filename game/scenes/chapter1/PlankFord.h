#pragma once
// The plank ford's rules: nine stepping places, each taking a plank only in one of three
// orientations, laid in order; the right button turns the plank in hand.
struct TPlankFord {
    static constexpr int kPlaces = 9;
    static constexpr int kOrientations = 3;

    // The orientation place 1..9 takes; -1 for any other place.
    static int RequiredOrientation(int place) {
        static const int kRequired[kPlaces] = {0, 1, 2, 0, 2, 0, 0, 1, 1};
        return place >= 1 && place <= kPlaces ? kRequired[place - 1] : -1;
    }
    // One right press: 0 -> 1 -> 2 -> 0.
    static int Turned(int orientation) { return (orientation + 1) % kOrientations; }
};
