#pragma once
// The cellar monster as pure rules: where a pupil looks for a pointer, what the monster
// does with what the player holds, and which step the hint points at. The cellar scene
// applies them; tests read them as tables.
#include <string>

// A pupil follows the pointer exactly while it is within largest of the pupil's rest
// centre, else it stays on that circle on the line toward the pointer. The pupil's new
// centre.
struct TCellarPoint {
    float x, y;
};
TCellarPoint PupilCentre(TCellarPoint rest, float largest, TCellarPoint pointer);

// The monster's steps: the four eye steps, then the sleep.
struct TCellarSteps {
    bool sphere = false, kerchief = false, lemon = false, curtain = false, soporific = false;
    bool AllEyesClosed() const { return sphere && kerchief && lemon && curtain; }
};

// A click on the monster holding held ("" nothing): the message (English, empty none),
// whether it growls and whether it falls asleep.
struct TMonsterAnswer {
    std::string message;
    bool growl = false;
    bool sleeps = false;
};
TMonsterAnswer MonsterAnswer(const std::string& held, bool allEyesClosed);

// The cellar's hint after the pickables: the widget pointed at, the message (English,
// empty none) and whether the hint is spent.
struct TCellarHint {
    std::string widget, message;
    bool spent = false;
};
TCellarHint CellarHint(const TCellarSteps& steps, bool carriesLemon, bool carriesKerchief, bool carriesSoporific);
