// The cellar played by presses with the kerchief and the soporific granted: the lemon
// taken, the eye steps in two orders (the big eye's loop stopping, and staying stopped
// after a load), the monster's growl while an eye is open, the soporific refused and
// kept before the last step, the monster asleep, the shard and the house two game
// seconds later, exactly once and not while the game is paused. The hint's order and the
// pupils following the pointer.
#include "engine/ui/GameClock.h"
#include "game/scenes/chapter3/Screen_19.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter3/Screen_19Paths.h"

#include <cmath>

namespace screen_19_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kHouse = 41, kCellar = 44;
const char* const kLoopEye4 = "screen\\Screen_19\\loop_eye_4.xml";
const char* const kGrowl = "screen\\Screen_19\\monster_rrr.xml";

// Counts the entries into the house.
struct HouseEntries {
    // The app is handed the address of this object, so it must stay where it was built for as long
    // as it watches.
    explicit HouseEntries(GameApp& app) : app_(app) { app.SetTraceObserver(&Note, this); }
    // Runs at the end of the test body, before the fixture's game goes, so the app is not left
    // calling Note on a dead object.
    ~HouseEntries() { app_.SetTraceObserver(nullptr, nullptr); }
    // Static so that it can be passed as a plain function; self brings back the object whose count
    // is raised.
    static void Note(const char* event, int value, void* self) {
        if (std::string(event) == "enter" && value == kHouse)
            ++static_cast<HouseEntries*>(self)->count;
    }
    GameApp& app_;
    int count = 0;
};

class CellarTest : public SceneFixture {
protected:
    CellarTest() : SceneFixture({"Player", 3, false, ""}) { SetDifficulty(1); }
    TScreen_19& Cellar() { return SceneOf<TScreen_19>(kCellar); }
    bool HintAt(const std::string& widget) { return PressHintButton(game).At(game, widget); }
    bool OpenTask() {
        // A new list for each call, so what one call leaves in it cannot change the answer of the
        // next.
        std::vector<int> visited;
        return Cellar().HasOpenTask(visited);
    }
    // The pupil's centre drawn.
    std::pair<float, float> Pupil(const std::string& widget) {
        // Left and Top give the widget's corner, so half the size is added to get a point that can
        // be compared with the pointer's.
        return {Float(widget, "Left") + Float(widget, "Width") / 2, Float(widget, "Top") + Float(widget, "Height") / 2};
    }
};

// Plays the three paths in their usual order, stopping after named steps to check the flags, the
// widgets and the hint in between.
TEST_F(CellarTest, TheEyesClosedTheMonsterAsleepAndTheShardTaken) {
    Enter(kCellar);
    EXPECT_TRUE(game.App().HasTask("task_loc_19_3d_crystal"));
    EXPECT_TRUE(OpenTask());
    EXPECT_TRUE(Playing(kLoopEye4));
    EXPECT_TRUE(Playing("screen\\Screen_19\\loop_after_start.xml"));
    EXPECT_TRUE(game.HasWidget("z1_background"));
    EXPECT_FALSE(Visible("z1_background"));
    const struct {
        const char* target;
        int kind;
    } targets[] = {{"Target_Back", 5},          {"3_eyes_open", 2},  {"Target_click_sphere", 14},
                   {"Target_monster", 2},       {"Target_use_kerchief", 2}, {"Target_eye_4", 2},
                   {"click_shtorka_closed", 14}, {"click_shtorka", 14}};
    for (const auto& t : targets)
        EXPECT_EQ(TargetKind(Cellar(), t.target), t.kind) << t.target;
    for (const char* particle : {"Particle_click_sphere", "Particle_eye_4", "Particle_use_kerchief"})
        EXPECT_TRUE(Visible(particle)) << particle;
    const struct {
        const char* target;
        const char* message;
    } looks[] = {
        {"3_eyes_open", "Four-eyes - he watches us and is a brave one - he afraids nothing except bright light..."},
        {"Target_use_kerchief", "How spooky. I'd better cover it with something."},
        {"Target_eye_4", "Wha-a-a-t?! It stares at me. I wonder what will screw up this eye?"},
        {"click_shtorka_closed", "They are looking at mee. How could I close them?"},
        {"Target_monster", "Ouch! What a monster?! I'd better close all his eyes first."},
    };
    // The monster's row is the last one, so the growl checked after the loop is the answer to the
    // click just made.
    for (const auto& look : looks) {
        game.Click(look.target);
        EXPECT_EQ(Message(), look.message);
    }
    EXPECT_TRUE(Playing(kGrowl));

    Run(CellarItemsPath());
    EXPECT_TRUE(Cellar().m_bLemonTaken);
    EXPECT_TRUE(Carries("inventory_lemon") && Carries("inventory_kerchief") && Carries("inventory_soporific"));
    // The sphere first, whatever is carried.
    EXPECT_TRUE(HintAt("Target_click_sphere"));
    // Three wrong pairings, which must speak without using up the item: the eye path still needs
    // the lemon and the kerchief afterwards.
    Run({Carry("inventory_lemon", "3_eyes_open")});
    EXPECT_EQ(Message(), "Glasses protect it, but I may try to blind him with reflected light...");
    Run({Carry("inventory_kerchief", "Target_eye_4")});
    EXPECT_EQ(Message(), "A kerchief is too small for this grand eye.");
    Run({Carry("inventory_lemon", "Target_monster")});
    EXPECT_EQ(Message(), "This monster does not like lemons, but it will not make him fall asleep.");

    const std::vector<DriverStep> eyes = CellarEyesPath();
    // Index of the first step not yet run. RunThrough plays up to and including the named step and
    // moves it on: 1 after the sphere, 3 after the curtain, 5 after the lemon.
    size_t next = 0;
    RunThrough(eyes, next, "press Target_click_sphere");
    EXPECT_TRUE(Cellar().m_bSphereClicked);
    EXPECT_FALSE(Registered("Target_click_sphere"));
    EXPECT_FALSE(Visible("Particle_click_sphere"));
    EXPECT_TRUE(HintAt("click_shtorka"));
    RunThrough(eyes, next, "press click_shtorka");
    EXPECT_TRUE(Cellar().m_bShtorkaClicked);
    EXPECT_TRUE(HintAt("Target_eye_4"));
    // This is the text of the hint just pressed by HintAt, so it has to be read before another
    // step speaks.
    EXPECT_EQ(Message(), "I should use lemon here...");
    RunThrough(eyes, next, "carry inventory_lemon to Target_eye_4");
    EXPECT_TRUE(Cellar().m_bLemonUsed);
    EXPECT_FALSE(Playing(kLoopEye4));
    EXPECT_FALSE(Carries("inventory_lemon"));
    EXPECT_FALSE(Visible("Particle_eye_4"));
    // One eye open: the soporific is refused and kept.
    Run({Wait(2000), Carry("inventory_soporific", "Target_monster")});
    EXPECT_EQ(Message(), "I'd better close all his eyes first before trying to lull it to sleep.");
    EXPECT_TRUE(Playing(kGrowl));
    EXPECT_TRUE(Carries("inventory_soporific"));
    EXPECT_FALSE(Cellar().m_bSoporificUsed);
    // Picks up at step 5: a beat, the kerchief carried to its eye and a last beat.
    Run({eyes.begin() + long(next), eyes.end()});
    EXPECT_TRUE(Cellar().m_bUseKerchief);
    EXPECT_FALSE(Carries("inventory_kerchief"));
    EXPECT_FALSE(Visible("Particle_use_kerchief"));
    Run({Wait(2000), Press("Target_monster")});
    EXPECT_EQ(Message(),
              "Now it does not watch at us! The last thing to do - make him asleep. A soporific is a good idea...");
    // The growl was playing at the refusal above; with the eyes closed it must be over, and this
    // press must not start it again.
    EXPECT_FALSE(Playing(kGrowl));

    const std::vector<DriverStep> shard = CellarShardPath();
    next = 0;
    // Stops short of the named step: the soporific is carried and its beat waited, but the crystal
    // is not pressed yet.
    Run(StepsUntil(shard, next, "press crystal"));
    EXPECT_TRUE(Cellar().m_bSoporificUsed);
    EXPECT_FALSE(Carries("inventory_soporific"));
    EXPECT_FALSE(Registered("Target_monster"));
    EXPECT_TRUE(Visible("crystal"));
    // Set up before the crystal is pressed, so that no entry into the house can be missed.
    HouseEntries entries(game.App());
    RunThrough(shard, next, "press crystal");
    const float taken = hxGetGameTime();
    // The pending time is a point on the game clock, not a length, so the moment of taking is
    // subtracted: taken at 10.0, it should be about 12.0.
    EXPECT_NEAR(Cellar().PendingLeaveTime() - taken, 2.0f, 0.02f);
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt3"));
    EXPECT_FALSE(Visible("crystal_light1"));
    EXPECT_FALSE(Visible("crystal_halo"));
    // Paused, the two seconds wait.
    game.App().mInGameMenu.m_bPauseGameTime = true;
    // One frame with the flag set comes before the jump. The 5000 ms are well over the two
    // seconds, so a countdown that ignored the pause would already have left the cellar.
    game.RunFrames(1);
    game.JumpMs(5000);
    EXPECT_EQ(game.State(), kCellar);
    // The clock is let go as well as the menu's flag, because the waits and checks below are
    // measured in game time from the moment of taking.
    hxPauseGameTime(false);
    game.App().mInGameMenu.m_bPauseGameTime = false;
    // Just short of the two seconds: still in the cellar here, the pause has not been counted
    // towards the delay.
    WaitUntil(taken, 1.9f);
    EXPECT_EQ(game.State(), kCellar);
    // One step is left in the path, the wait for the house.
    Run({shard.begin() + long(next), shard.end()});
    EXPECT_LT(hxGetGameTime() - taken, 2.7f); // the leave's fade-out after two seconds
    // Longer than the whole delay, so a leave that was started twice would show up as a second
    // entry in the count.
    game.AdvanceMs(3000);
    EXPECT_EQ(entries.count, 1);
    EXPECT_EQ(game.State(), kHouse);
    EXPECT_FALSE(OpenTask());
}

// Uses the items before the sphere and the curtain, and loads a save halfway, to show that the
// scene depends neither on the order nor on an unbroken visit.
TEST_F(CellarTest, TheOtherOrderALoadAndThePupils) {
    Enter(kCellar);
    // The pupils follow the pointer within their circles.
    game.MoveToAt(648, 473);
    // A frame runs between the pointer's move and the reading, so that the pupil drawn has caught
    // up.
    game.RunFrames(1);
    EXPECT_EQ(Pupil("4_eye"), std::make_pair(648.0f, 473.0f));
    game.MoveToAt(748, 473);
    game.RunFrames(1);
    // The pointer went 100 to the right of 648 but the pupil stops at 668, which puts the limit of
    // this eye at 20.
    EXPECT_EQ(Pupil("4_eye"), std::make_pair(668.0f, 473.0f));
    game.MoveToAt(0, 700);
    game.RunFrames(1);
    const std::pair<float, float> small = Pupil("2_eye_3");
    // The pointer is far outside, so the pupil must lie on the rim of its circle: 5 from the
    // centre at (501, 174). The distance is checked, not the direction.
    EXPECT_NEAR(std::hypot(small.first - 501, small.second - 174), 5.0f, 0.01f);

    Run(CellarItemsPath());
    Run({Carry("inventory_kerchief", "Target_use_kerchief"), Wait(800), Carry("inventory_lemon", "Target_eye_4"),
         Wait(800)});
    EXPECT_TRUE(Cellar().m_bUseKerchief && Cellar().m_bLemonUsed);
    EXPECT_FALSE(Playing(kLoopEye4));
    // The sphere and the curtain still come first in the hints.
    EXPECT_TRUE(HintAt("Target_click_sphere"));
    // Saved with both items used but the sphere and the curtain untouched, a mix that the usual
    // order never reaches.
    SaveAndReload();
    ASSERT_EQ(game.State(), kCellar);
    EXPECT_TRUE(Cellar().m_bUseKerchief && Cellar().m_bLemonUsed && Cellar().m_bLemonTaken);
    EXPECT_FALSE(Playing(kLoopEye4)) << "stopped, it stays stopped";
    // The used eye and the taken lemon must not come back with the load, or the lemon could be
    // picked up or asked for again.
    EXPECT_FALSE(Registered("Target_eye_4"));
    EXPECT_FALSE(Visible("lemon"));
    EXPECT_FALSE(Visible("Particle_use_kerchief"));
    // The curtain goes before the sphere here, the reverse of the path. With these two done the
    // four eye steps are complete and the hint moves on to the monster.
    Run({Press("click_shtorka"), Wait(800), Press("Target_click_sphere"), Wait(800)});
    EXPECT_TRUE(HintAt("Target_monster"));
    EXPECT_EQ(Message(), "I should use soporific here...");
    // Also shows that the soporific granted before the save is still carried after the load, since
    // this path starts by using it.
    Run(CellarShardPath());
    EXPECT_EQ(game.State(), kHouse);
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt3"));
}

} // namespace screen_19_test
