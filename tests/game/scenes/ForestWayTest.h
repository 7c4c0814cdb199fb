#pragma once
// The forest edge (state 11) and the swamp (state 12), played by a player in a window.
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/Screen_03.h"
#include "game/scenes/chapter1/Screen_04.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/SceneFixture.h"

class ForestWayTest : public SceneFixture {
protected:
    static constexpr int kForestEdge = 11, kSwamp = 12;

    ForestWayTest() : SceneFixture({"Tester", 1, false, ""}) {}

    TScreen_03& Edge() { return SceneOf<TScreen_03>(kForestEdge); }
    TScreen_04& Swamp() { return SceneOf<TScreen_04>(kSwamp); }
    TZoomScreenFrame& Frame() { return *game.App().mZoomFrame; }
    void SettleFrame() {
        RunWhile([&] { return Frame().IsAnimating(); });
        ASSERT_FALSE(Frame().IsAnimating());
    }
};
