#pragma once
// The flight of an object leaving the scene when it is found: the object swells twice,
// then flies along an arc to its target shrinking to at most 100 x 100 and fades, while
// a particle trail follows its centre. Two animations built in code carry it, one on the
// object and one on the trail, registered under "<widget>|flyout" and "p_<widget>|flyout".
#include <string>

class AnimationContainer;
class ThxFunctorBase;
class hxWidget;

struct FlyOutStyle {
    enum Kind : int {
        kHiddenObject, // to its list entry along the list's arc
        kTaskObject,   // to the journal's corner, slower, fading from half-way
        kHintObject,   // to the hint button, slower
    };
    Kind kind = kHiddenObject;
    int targetX = 0, targetY = 0; // where the shrunk object's centre ends
    // It keeps its tint and fades out over ten more frames.
    bool toInventory = false;
};

struct FlyOut {
    AnimationContainer* animation = nullptr; // the object's
    AnimationContainer* trailAnimation = nullptr;
    int trail = 0; // the particle trail's number; 0 when the template is unusable
    int endFrame = 0, fadeFrame = 0; // N and M
};

// Builds both animations from the widget as it stands (restyled for the flight by the
// caller) and plays them: the object's to its end with onEnd, the trail's 30 frames
// longer with onTrailEnd (both owned from here on).
FlyOut StartFlyOut(hxWidget& widget, const FlyOutStyle& style, ThxFunctorBase* onEnd, ThxFunctorBase* onTrailEnd);
