#pragma once
// The tent and its safe, played by the second tester (the developer setting on), so the
// tent and the safe grant their items on entry.
#include "game/scenes/chapter1/Screen_07.h"
#include "game/scenes/chapter1/Screen_07P1.h"
#include "tests/game/scenes/SceneFixture.h"

namespace tent_test {

constexpr int kCamp = 9, kRingsLock = 19, kTent = 20, kSafe = 21, kTentSearch = 22, kRiver = 23;

class TentFixture : public SceneFixture {
protected:
    TentFixture() : SceneFixture({"Mara", 1, true, "Mara"}) { game.SetSeed(7); }

    TScreen_07& Tent() { return SceneOf<TScreen_07>(kTent); }
    TScreen_07P1& Safe() { return SceneOf<TScreen_07P1>(kSafe); }
};

} // namespace tent_test
