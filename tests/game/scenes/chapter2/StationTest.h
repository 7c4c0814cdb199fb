#pragma once
// What the tests of the road to the station and of the station yard share: a close-up
// opened, an inventory item used on a widget, where the last hint points.
#include "tests/game/scenes/SceneFixture.h"

#include <string>

// Base: SceneFixture or one of its kinds (SecondTesterTest).
template <class Base>
class StationPlay : public Base {
protected:
    using Base::Base;
    // A close-up opened by its target, its opening over.
    void Open(const char* zoomTarget) {
        this->game.Click(zoomTarget);
        this->game.AdvanceMs(700);
    }
    void Close() {
        this->game.Click("global_zoom_frame_close_button");
        this->game.AdvanceMs(700);
    }
    void Use(const char* item, const char* target) {
        this->game.PickUpItem(item);
        this->game.DropItemOn(target);
    }
    // The last hint's first point lies on the widget.
    bool HintOn(const std::string& widget) {
        int x = 0, y = 0;
        if (!this->Hints().PointsAt(0, x, y))
            return false;
        const float left = this->Float(widget, "Left"), top = this->Float(widget, "Top");
        return x >= left && x <= left + this->Float(widget, "Width") && y >= top &&
               y <= top + this->Float(widget, "Height");
    }
};
