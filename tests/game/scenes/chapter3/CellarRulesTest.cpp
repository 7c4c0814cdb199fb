// The cellar monster as rules: the pupils following the pointer, the monster's answer to
// what is held, and the order of the hints.
#include "game/scenes/chapter3/CellarRules.h"

#include <cmath>
#include <gtest/gtest.h>

namespace cellar_rules_test {

TEST(CellarRules, APupilFollowsThePointerWithinItsCircle) {
    // Beyond the circle the offset is shortened but keeps its direction. In the fifth row the
    // pointer is 30 right and 40 down, a distance of 50; held to 10 that becomes 6 and 8, so 941,
    // 460 moves to 947, 468. The last row scales -300, 400 from 500 down to 5, giving -3, 4.
    const struct {
        TCellarPoint rest;
        float largest;
        TCellarPoint pointer, centre;
    } cases[] = {
        {{648, 473}, 20, {648, 473}, {648, 473}}, // on its centre: it stays
        {{648, 473}, 20, {748, 473}, {668, 473}}, // 100 to the right: 20 to the right
        {{648, 473}, 20, {658, 473}, {658, 473}}, // within the circle: exactly the pointer
        {{648, 473}, 20, {648, 373}, {648, 453}}, // above
        {{941, 460}, 10, {941 + 30, 460 + 40}, {947, 468}},
        {{419, 207}, 5, {419 - 300, 207 + 400}, {416, 211}},
    };
    for (const auto& c : cases) {
        const TCellarPoint centre = PupilCentre(c.rest, c.largest, c.pointer);
        EXPECT_NEAR(centre.x, c.centre.x, 0.01f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(centre.y, c.centre.y, 0.01f) << c.pointer.x << "," << c.pointer.y;
    }
    // The small pupils never move more than 5.
    for (float x = -200; x <= 1200; x += 97)
        for (float y = -100; y <= 900; y += 89) {
            const TCellarPoint centre = PupilCentre({501, 174}, 5, {x, y});
            // The sweep takes pointers on every side of the pupil. The extra 0.0001 allows for
            // single-precision rounding when the offset is scaled to exactly 5.
            EXPECT_LE(std::hypot(centre.x - 501, centre.y - 174), 5.0001f);
        }
}

TEST(CellarRules, TheMonsterAnswersByWhatIsHeldAndItsEyes) {
    // Each held item is tried with the eyes open and closed, because only some answers depend on
    // them. The soporific puts the monster to sleep only when all eyes are closed and otherwise
    // makes it growl. The lemon gets the same words either way, and the kerchief neither growl nor
    // sleep.
    const struct {
        const char* held;
        bool allEyesClosed;
        const char* message;
        bool growl, sleeps;
    } cases[] = {
        {"", false, "Ouch! What a monster?! I'd better close all his eyes first.", true, false},
        {"", true, "Now it does not watch at us! The last thing to do - make him asleep. A soporific is a good idea...",
         false, false},
        {"inventory_soporific", false, "I'd better close all his eyes first before trying to lull it to sleep.", true,
         false},
        {"inventory_soporific", true, "", false, true},
        {"inventory_lemon", false, "This monster does not like lemons, but it will not make him fall asleep.", false,
         false},
        {"inventory_lemon", true, "This monster does not like lemons, but it will not make him fall asleep.", false,
         false},
        {"inventory_kerchief", false, "", false, false},
        {"inventory_kerchief", true, "", false, false},
    };
    for (const auto& c : cases) {
        const TMonsterAnswer answer = MonsterAnswer(c.held, c.allEyesClosed);
        EXPECT_EQ(answer.message, c.message) << c.held << " " << c.allEyesClosed;
        EXPECT_EQ(answer.growl, c.growl) << c.held << " " << c.allEyesClosed;
        EXPECT_EQ(answer.sleeps, c.sleeps) << c.held << " " << c.allEyesClosed;
    }
    // The braces fill the steps in declaration order, and the curtain is the fourth. With the
    // other three eye steps done it alone decides AllEyesClosed; the fifth, the monster asleep,
    // stays false throughout and must not count.
    TCellarSteps steps{true, true, true, false, false};
    EXPECT_FALSE(steps.AllEyesClosed());
    steps.curtain = true;
    EXPECT_TRUE(steps.AllEyesClosed());
}

TEST(CellarRules, TheHintPointsAtTheSphereAndTheCurtainFirstWhateverIsCarried) {
    // Each name tells how far the cellar has got: "both" has the sphere and the curtain done,
    // "lemon" adds the lemon, "eyes" adds the kerchief. Reordering the fields of TCellarSteps
    // would silently change what these mean.
    const TCellarSteps none{}, sphere{true, false, false, false, false}, both{true, false, false, true, false},
        lemon{true, false, true, true, false}, eyes{true, true, true, true, false}, asleep{true, true, true, true, true};
    // The three flags after the steps say which items are carried. After the sphere and the
    // curtain, the hint takes the first of lemon, kerchief and soporific that is carried and not
    // yet used: the row "lemon" still carries a lemon but gets the kerchief hint.
    const struct {
        TCellarSteps steps;
        bool lemon, kerchief, soporific;
        const char* widget;
        const char* message;
        bool spent;
    } cases[] = {
        {none, true, true, true, "Target_click_sphere", "", true},
        {none, false, false, false, "Target_click_sphere", "", true},
        {sphere, true, true, true, "click_shtorka", "", true},
        {both, true, true, true, "Target_eye_4", "I should use lemon here...", true},
        {both, false, true, true, "Target_use_kerchief", "I should use kerchief here...", true},
        {both, false, false, true, "Target_monster", "I should use soporific here...", true},
        {both, false, false, false, "Target_Back", "", false},
        {lemon, true, true, false, "Target_use_kerchief", "I should use kerchief here...", true},
        {eyes, false, false, true, "Target_monster", "I should use soporific here...", true},
        {asleep, false, false, false, "Target_Back", "", false},
    };
    // The rows have no names, so the index is printed to tell which one failed.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const TCellarHint hint = CellarHint(c.steps, c.lemon, c.kerchief, c.soporific);
        EXPECT_EQ(hint.widget, c.widget) << i;
        EXPECT_EQ(hint.message, c.message) << i;
        // A hint that only points at the way back is not spent; the others are.
        EXPECT_EQ(hint.spent, c.spent) << i;
    }
}

} // namespace cellar_rules_test
