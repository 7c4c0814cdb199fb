#pragma once
// One animated property of one widget: keys at whole frames, evaluated as text in the
// property's own text form, and the interpolation between keys.
#include <cstdint>
#include <map>
#include <string>

enum : int {
    kAnimKeyHold = 1,     // the value holds until the next key
    kAnimKeySelected = 2, // selected in the editor; never written to files
};

enum : int {
    kAnimLinear = 1,
    kAnimHermite = 2,
};

// Value texts and track names pass through buffers of this size.
enum : int { kAnimTextSize = 260 };

struct AnimationKey {
    int flags = 0;
    std::string value;
};

class AnimationTrack {
public:
    // False when the track has no value at frame + milliseconds; atKey and keyFlags
    // describe the key in effect. Given number, a value between keys of an int or float
    // track is put there instead of into out, and *numbered says so: the number whose
    // text out would hold.
    bool Evaluate(int frame, int milliseconds, char out[kAnimTextSize], bool* atKey, int* keyFlags,
                  double* number = nullptr, bool* numbered = nullptr) const;

    int propertyType = 1;
    int controllerType = kAnimLinear;
    std::map<int, AnimationKey> keys;
    // A colour track's value last sent to its widget, while a looping play steps it.
    uint32_t shownColor = 0;
    bool colorShown = false;
};

void InterpolateLinear(const char* from, int propertyType, const char* to, float t, char out[kAnimTextSize]);
// The value InterpolateLinear writes for an int (1) or float (3) track.
double InterpolateLinearNumber(const char* from, int propertyType, const char* to, float t);
// before and after may be null (not both); the weight of a missing neighbour is unused.
void InterpolateHermite(const char* from, int propertyType, const char* before, const char* to, const char* after,
                        float weightBefore, float weightAfter, float t, char out[kAnimTextSize]);
double InterpolateHermiteNumber(const char* from, int propertyType, const char* before, const char* to,
                                const char* after, float weightBefore, float weightAfter, float t);
