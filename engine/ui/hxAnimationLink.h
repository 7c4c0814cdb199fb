#pragma once
// What the event bus and the widgets need of the animation registry: its share of every
// event (after the editor's hook, before the widgets) and the motion path the editor
// shows. The registry implements it; until one is installed both steps do nothing.
struct hxEvent;
class hxWidget;
namespace Zestra {
class Graphics;
}

class hxAnimationLink {
public:
    virtual ~hxAnimationLink() = default;
    // Non-zero ends the delivery with that result.
    virtual int HandleEditorEvent(hxEvent* event) = 0;
    // Draws the widget's path in the editor's animation when the display is on; graphics
    // is translated so that the widget's layout position is its own position.
    virtual void PaintMotionPath(hxWidget& /*widget*/, Zestra::Graphics& /*graphics*/) {}
    // Hover animations of widgets, by file name: played in a loop from start to end
    // (loaded on first use; false when it cannot be), stopped at their start frame with
    // the values applied, and released so that the next use loads the file afresh.
    virtual bool PlayLoop(const char* /*path*/, int /*startFrame*/, int /*endFrame*/) { return false; }
    virtual void StopAtFrame(const char* /*path*/, int /*frame*/) {}
    virtual void ReleaseByPath(const char* /*path*/) {}
};
