/*
 * Turns a widget's present position, size, colour and scale into key frames for two animations,
 * one moving the widget and one moving a particle trail. StartFlyOut first derives the frame
 * numbers from the distance to the target, then writes the swelling up to frame 35, then samples
 * the arc every five frames, and finally plays both. The widget's keys and the trail's are written
 * from the same samples, so a change to the path or the shrinking has to reach both.
 */
#include "game/gameplay/FlyOut.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "game/media/RunTimeAnimation.h"
#include "game/gameplay/FlightArc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The swelling: twice by 30 percent about the centre in the first 35 frames.
const int kPulseUp[] = {8, 26}, kPulseRest[] = {0, 17};
const int kCurveStart = 35, kCurveStep = 5;
const int kInventoryFade = 10, kTrailAfter = 30;

// Cuts the fraction off toward zero, since the position and size keys are whole pixels.
std::string Int(float value) { return std::to_string(int(value)); }

std::string Color(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

// The arc: for list flights the shared one, else fixed points 100 px above the object,
// on the side of the screen's middle.
FlightArc Arc(FlyOutStyle::Kind kind, float left, float top, float endX, float endY) {
    // Only the inner points are replaced for the other kinds; the ends stay at the start and the
    // target. An object at left 200 gets inner x 300 and 500, one at left 800 gets 700 and 500.
    FlightArc arc(left, top, endX, endY);
    if (kind != FlyOutStyle::kHiddenObject) {
        const float side = left < 512 ? 1.0f : -1.0f;
        arc.x[1] = left + 100 * side;
        arc.x[2] = left + 300 * side;
        arc.y[1] = arc.y[2] = top - 100;
    }
    return arc;
}

class Keys {
public:
    Keys(AnimationContainer& animation, const std::string& widget) : animation_(animation), widget_(widget) {}
    void Set(const char* property, int type, int frame, const std::string& value) {
        animation_.SetKey(property, widget_.c_str(), type, frame, value.c_str());
    }

private:
    AnimationContainer& animation_;
    // A reference, not a copy: the name passed to the constructor must outlive this object.
    const std::string& widget_;
};

} // namespace

FlyOut StartFlyOut(hxWidget& widget, const FlyOutStyle& style, ThxFunctorBase* onEnd, ThxFunctorBase* onTrailEnd) {
    // Ownership is taken before anything can return, so the early return below deletes both
    // callbacks instead of leaking them.
    std::unique_ptr<ThxFunctorBase> endCallback(onEnd), trailCallback(onTrailEnd);
    FlyOut out;
    if (!g_pHxAnimationRegistry || !g_pHxManager)
        return out;
    const std::string name = widget.GetName();
    out.animation = g_pHxAnimationRegistry->CreateAnimation(FreeAnimationName(name + "|flyout"));
    out.trailAnimation = g_pHxAnimationRegistry->CreateAnimation(FreeAnimationName("p_" + name + "|flyout"));

    const int w = widget.GetIntByName("Width"), h = widget.GetIntByName("Height");
    const float left = widget.GetFloatByName("Left"), top = widget.GetFloatByName("Top");
    // At most 100 pixels wide and high; a widget without size keeps its size.
    const float s = std::min(w > 0 ? std::min(100.0f / float(w), 1.0f) : 1.0f,
                             h > 0 ? std::min(100.0f / float(h), 1.0f) : 1.0f);
    // The target is a centre while Left and Top are a corner, so half the shrunk size is
    // subtracted. A 200 x 50 widget gets s = 0.5 and ends 100 x 25; for the target (400, 300) its
    // corner ends at (350, 288).
    const int endX = style.targetX - int(float(w) * s * 0.5f), endY = style.targetY - int(float(h) * s * 0.5f);
    // The lower bound of 100 keeps n above kCurveStart (at least 41 for list flights, 45 for the
    // others), so the curve has frames and the division by n - kCurveStart below is never by zero.
    const float d = std::max(std::hypot(float(endX) - left, float(endY) - top), 100.0f);
    const bool list = style.kind == FlyOutStyle::kHiddenObject;
    const int n = int(d * (list ? 0.06666667f : 0.1f) + 35);
    // For a distance of 600 a list flight has n = 75 and m = 59, a hint flight n = 95 and m = 71,
    // and a task flight n = 95 and m = 62.
    const int m = style.kind == FlyOutStyle::kTaskObject ? (n - 30) / 2 + 30 : int(float(n - 35) * 0.6f + 35);
    out.endFrame = n;
    out.fadeFrame = m;

    Keys keys(*out.animation, name);
    std::string color = "0xFFFFFFFF", endColor = "0x00FFFFFF";
    if (style.toInventory) {
        widget.GetPropertyTextByName("Color", color);
        endColor = color;
        // Clearing the top byte makes the colour transparent and keeps its tint: "0xFF80C0FF"
        // becomes "0x0080c0ff". Base 0 lets strtoul accept the 0x prefix.
        keys.Set("Color", hxPropColor, n + kInventoryFade,
                 Color(unsigned(std::strtoul(color.c_str(), nullptr, 0)) & 0x00FFFFFFu));
    }
    keys.Set("Color", hxPropColor, 0, color);
    keys.Set("Color", hxPropColor, m, "0xFFFFFFFF");
    keys.Set("Color", hxPropColor, n, endColor);
    // Frame 35 is not among these: the curve's first sample, at t = 0, writes the start position
    // there.
    for (int frame : kPulseRest) {
        keys.Set("Left", hxPropInt, frame, Int(left));
        keys.Set("Top", hxPropInt, frame, Int(top));
    }
    // The size needs its own key at the curve's start, because the loop over the arc writes
    // positions only; the shrinking runs from here to frame n.
    for (int frame : {0, 17, kCurveStart}) {
        keys.Set("Width", hxPropInt, frame, std::to_string(w));
        keys.Set("Height", hxPropInt, frame, std::to_string(h));
    }
    for (int frame : kPulseUp) {
        keys.Set("Width", hxPropInt, frame, std::to_string(w * 130 / 100));
        keys.Set("Height", hxPropInt, frame, std::to_string(h * 130 / 100));
        // Moving by 15 percent, half the growth, holds the centre in place: a width of 200 becomes
        // 260 and Left moves back by 30.
        keys.Set("Left", hxPropInt, frame, Int(left - float(w * 15 / 100)));
        keys.Set("Top", hxPropInt, frame, Int(top - float(h * 15 / 100)));
    }
    keys.Set("Width", hxPropInt, n, Int(float(w) * s));
    keys.Set("Height", hxPropInt, n, Int(float(h) * s));
    const std::string scale = FormatFloatProperty(widget.GetFloatByName("Scale"), true);
    keys.Set("Scale", hxPropFloat, 0, scale);
    keys.Set("Scale", hxPropFloat, kCurveStart, scale);
    keys.Set("Scale", hxPropFloat, n, FormatFloatProperty(s, true));

    out.trail = g_pHxManager->SpawnParticleTrail();
    AnimationContainer& trail = *out.trailAnimation;
    auto trailKey = [&](const char* property, int type, int frame, const std::string& value) {
        g_pHxManager->AddParticleTrailKey(property, value.c_str(), out.trail, trail, type, frame);
    };
    trailKey("Opaque", hxPropFloat, 0, "0.0");
    trailKey("Opaque", hxPropFloat, m, "0.0");
    trailKey("Opaque", hxPropFloat, n, "1.0");
    // The trail's source rests on the object's centre while the object swells.
    for (int frame : {0, kCurveStart}) {
        trailKey("SourceX", hxPropInt, frame, Int(left + float(w / 2)));
        trailKey("SourceY", hxPropInt, frame, Int(top + float(h / 2)));
    }

    const FlightArc arc = Arc(style.kind, left, top, float(endX), float(endY));
    float t = 0;
    // t grows from 0 in step with the frame, and the loop stops before n. With n = 75 the samples
    // are at 35, 40 ... 70 and t runs from 0 to 0.875.
    for (int frame = kCurveStart; frame < n; frame += kCurveStep, t += float(kCurveStep) / float(n - kCurveStart)) {
        float x, y;
        arc.At(t, x, y);
        keys.Set("Left", hxPropInt, frame, Int(x));
        keys.Set("Top", hxPropInt, frame, Int(y));
        // The centre of the shrinking object.
        const float size = t * s + (1 - t);
        trailKey("SourceX", hxPropInt, frame, Int(float(w) * size * 0.5f + x));
        trailKey("SourceY", hxPropInt, frame, Int(float(h) * size * 0.5f + y));
    }
    // The last keys are written from the target itself, so the flight ends exactly there whatever
    // the step or the rounding of t.
    keys.Set("Left", hxPropInt, n, std::to_string(endX));
    keys.Set("Top", hxPropInt, n, std::to_string(endY));
    trailKey("SourceX", hxPropInt, n, Int(float(w) * s * 0.5f + float(endX)));
    trailKey("SourceY", hxPropInt, n, Int(float(h) * s * 0.5f + float(endY)));

    // The inventory flight has to play on to its transparent key at n + 10; stopping at n would
    // cut the fade off.
    const int last = n + (style.toInventory ? kInventoryFade : 0);
    out.animation->Play(0, last, false, endCallback.release());
    trail.Play(0, last + kTrailAfter, false, trailCallback.release());
    return out;
}
