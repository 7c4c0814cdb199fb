#pragma once
// A scene entered by the second tester, who is granted the scene's items as it is entered.
#include "tests/game/scenes/SceneFixture.h"

class SecondTesterTest : public SceneFixture {
protected:
    explicit SecondTesterTest(int state) : SceneFixture({kTester, 1, true, kTester}) { Enter(state); }
    static constexpr const char* kTester = "Mara";
};
