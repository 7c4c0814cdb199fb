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
};
