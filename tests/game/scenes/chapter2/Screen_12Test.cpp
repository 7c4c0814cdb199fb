// The station yard played by presses: its first visit's story, the switch and the clock,
// the outhouse with its tools and manual, the pipe and the cab in their orders with what
// each refuses, the train's departure once the control puzzle is solved; its hint rules
// as tables.
#include "framework/sound/MusicPlayer.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter2/Screen_12.h"
#include "game/scenes/chapter2/YardRules.h"
#include "tests/game/scenes/SecondTesterTest.h"
#include "tests/game/scenes/chapter2/Screen_12Paths.h"
#include "tests/game/scenes/chapter2/StationTest.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace yard_test {

using testing_support::DriverStep;

// State numbers of the scenes these tests enter or replace; 48, used bare in the rule tables
// below, is the station hall.
const int kRoad = 29, kYard = 30, kUnderTheTrain = 31, kControls = 32;
const char* const kClickDoor = "screen\\Screen_12\\zoom_1\\z1_click_door.xml";
const char* const kManualOver = "screen\\Screen_12\\zoom_1\\z1_instructions_for_train_over.xml";
const char* const kManualBack = "screen\\Screen_12\\zoom_1\\z1_instructions_for_train_back.xml";
const char* const kSpray = "screen\\Screen_12\\zoom_2\\z2_water_psh-psh.xml";
const char* const kSmoke = "screen\\Screen_12\\zoom_3\\z3_smoke_clamp.xml";
const char* const kRusty = "screen\\Screen_12\\zoom_3\\z3_click_ruchk_rust.xml";
const char* const kLeverMoves = "screen\\Screen_12\\zoom_3\\z3_click_ruchk.xml";
const char* const kStartFire = "screen\\Screen_12\\zoom_3\\z3_startfire.xml";
const char* const kCabLoop = "screen\\Screen_12\\zoom_3\\z3_loop_all.xml";
const char* const kTrainGo = "screen\\Screen_12\\train_go.xml";
const char* const kManualTask = "task_loc_12_z1_instructions_for_train";
const int64_t kBeat = 700, kLong = 1600;

// The track a player plays, or fades to.
int Track(const Zestra::TrackPlayer* player) {
    // A next track of 0 means none is pending, so the current one counts; with a fade from 11 to 4
    // under way this gives 4 at once. Without a player the answer is -1.
    return !player ? -1 : player->NextTrack() ? player->NextTrack() : player->CurrentTrack();
}

// The way under the train with a search to offer once the fire burns, as it will have.
class UnderTheTrain : public TSceneStub {
public:
    UnderTheTrain() : TSceneStub(StoryScene(kUnderTheTrain)) {}
    // A scene already in visited answers false and otherwise adds itself, so a walk over
    // neighbours that point at each other comes to an end. The yard is looked up on each call,
    // hence the answer turns true as soon as m_bFireStarted is set.
    bool HasOpenTask(std::vector<int>& visited) override {
        if (std::find(visited.begin(), visited.end(), SceneId()) != visited.end())
            return false;
        visited.push_back(SceneId());
        auto* yard = dynamic_cast<TScreen_12*>(gGameApp->GetScene(kYard));
        return yard && yard->m_bFireStarted;
    }
};

// Yard helpers shared by both kinds of player. Base is a template parameter, so inherited names
// need this-> to be found, and SceneOf needs the word template before its angle bracket.
template <class Base>
class YardPlay : public StationPlay<Base> {
protected:
    using StationPlay<Base>::StationPlay;
    TScreen_12& Yard() { return this->template SceneOf<TScreen_12>(kYard); }
    void StoryToItsEnd() {
        this->RunWhile([&] { return Yard().StoryPlays(); });
    }
    int Music() { return Track(this->game.App().GetMusicPlayer()); }
    int Ambience() { return Track(this->game.App().GetAmbiencePlayer()); }
};

class YardAsPlayer : public YardPlay<SceneFixture> {
protected:
    YardAsPlayer() : YardPlay(ScenePlayer{}) {}
};

class YardAsSecondTester : public YardPlay<SecondTesterTest> {
protected:
    // Plays the first visit's story out while the fixture is built, so each test of this class
    // begins after it.
    YardAsSecondTester() : YardPlay(kYard) { StoryToItsEnd(); }
};

// Checks both phases of a first visit. While the story plays, the tracks are 11 and 1, the
// inventory panel is hidden and the sparkles are off; at its end the tracks become 4 and 5, the
// panel returns and the scene's state is 1. Then the hints are asked in turn, the switch before
// the hall.
TEST_F(YardAsPlayer, FirstVisitTellsItsStoryThenTheSwitchAndTheClock) {
    Enter(kYard);
    ASSERT_TRUE(Yard().StoryPlays());
    EXPECT_EQ(Music(), 11);
    EXPECT_EQ(Ambience(), 1);
    EXPECT_TRUE(game.App().mInventory.IsPanelHidden());
    EXPECT_FALSE(Visible("Particle_zoom_1")); // the sparkles wait for the story
    EXPECT_TRUE(game.App().HasTask("task_loc_12_clock"));

    StoryToItsEnd();
    EXPECT_EQ(Music(), 4);
    EXPECT_EQ(Ambience(), 5);
    EXPECT_EQ(Yard().m_iCurState, 1);
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());
    for (const char* sparkle : {"Particle_zoom_1", "Particle_zoom_2", "Particle_zoom_3", "Particle_perevedistrelki"})
        EXPECT_TRUE(Visible(sparkle)) << sparkle;
    EXPECT_FALSE(Visible("Particle_Screen_12_h1"));
    EXPECT_FALSE(Visible("Target_Screen_12_h1"));

    // The switch: the hint's first choice, and it uses the hint up.
    EXPECT_TRUE(AskHint());
    EXPECT_TRUE(HintOn("Target_perevedistrelki"));
    EXPECT_FALSE(Hints().m_bHintAvailable);
    game.Click("Target_perevedistrelki");
    EXPECT_TRUE(Yard().m_bCurrentSwitched);
    EXPECT_FALSE(Visible("Particle_perevedistrelki"));
    EXPECT_EQ(TargetKind(Yard(), "Target_perevedistrelki"), -1);
    // Then the station hall, where the basket waits: that way uses the hint up.
    EXPECT_TRUE(AskHint());
    EXPECT_TRUE(HintOn("Target_Screen_22"));
    EXPECT_FALSE(Hints().m_bHintAvailable);

    game.Click("clock");
    EXPECT_EQ(Message(), "It was half past nine when the clock stopped.");

    // At the harder levels no sparkle shows.
    SetDifficulty(2);
    // The reload without edits brings the yard up again under the changed difficulty; the same
    // three sparkles were showing above.
    ReloadEdited("Screen_12", {});
    for (const char* sparkle : {"Particle_zoom_1", "Particle_zoom_2", "Particle_zoom_3"})
        EXPECT_FALSE(Visible(sparkle)) << sparkle;
}

// Tries the outhouse with the wrong saw first, then plays the shared list in pieces with checks
// between them, and ends with the oiler's use on the pipe and on the lever.
TEST_F(YardAsSecondTester, TheOuthouseGivesItsToolsAndItsManual) {
    Give("inventory_saw");
    Open("Target_zoom_1");
    game.Click("z1_Target_use_metal-working_saw");
    EXPECT_EQ(Message(), "Locked. And a crack is too thin. If I want to open it I'd better saw the bar.");
    EXPECT_TRUE(Playing(kClickDoor));
    Use("inventory_saw", "z1_Target_use_metal-working_saw");
    EXPECT_EQ(Message(), "This wood-working saw is too thick and is not strong enough for metal bar. A "
                         "metal-working saw fits here better.");
    game.AdvanceMs(kLong);
    EXPECT_TRUE(Carries("inventory_saw"));
    EXPECT_FALSE(Yard().m_bMetalWorkingSawUsed);
    Close();

    const std::vector<DriverStep> outhouse = testing_support::YardOuthousePath();
    // The place reached in the list. Each RunThrough goes on from it up to and including the named
    // step, so pieces must be asked for in the list's order, and the wait after a named step runs
    // only with the next piece.
    size_t next = 0;
    RunThrough(outhouse, next, "carry inventory_metal-working_saw to z1_Target_use_metal-working_saw");
    EXPECT_TRUE(Yard().m_bMetalWorkingSawUsed);
    EXPECT_FALSE(Carries("inventory_metal-working_saw"));
    EXPECT_EQ(TargetKind(Yard(), "z1_door"), 14);
    RunThrough(outhouse, next, "press z1_door");
    EXPECT_TRUE(Yard().m_bDoorOpened);
    EXPECT_EQ(TargetKind(Yard(), "z1_gazette"), 14);
    RunThrough(outhouse, next, "press z1_gazette");
    EXPECT_EQ(Message(), "Hmm... a newspaper is more than fifty years old... I wonder how long ago this station was "
                         "abandoned?");
    RunThrough(outhouse, next, "press z1_oiler");
    // The list's own wait after the oiler has not run yet, so the item's flight is waited out here
    // before the tools are counted.
    game.AdvanceMs(kLong);
    for (const char* tool : {"inventory_lifting_jack", "inventory_hammer", "inventory_saw_handle", "inventory_oiler"})
        EXPECT_TRUE(Carries(tool)) << tool;
    // Emptied before the train has moved: it stays open, its way in stays.
    EXPECT_TRUE(Yard().m_bZoom1);
    // Once the train has left, taking the same last tool shuts this close-up for good, as the
    // departure test below shows.
    EXPECT_EQ(TargetKind(Yard(), "Target_zoom_1"), 13);
    EXPECT_FALSE(Visible("Particle_zoom_1"));

    // The manual opens and shuts; a press while it turns does nothing; the task comes once.
    RunThrough(outhouse, next, "press z1_instructions_for_train");
    EXPECT_EQ(Message(), "A-ha! This is a manual for starting up a train and driving it backwards by branch track.");
    EXPECT_TRUE(game.App().HasTask(kManualTask));
    // m_bInstructionPlayed tells the two directions apart: it stays false when the page is pressed
    // during the opening animation, and turns true when a press after it starts the closing one.
    game.Click("z1_instructions");
    EXPECT_FALSE(Yard().m_bInstructionPlayed);
    RunWhile([&] { return Playing(kManualOver); });
    game.Click("z1_instructions");
    EXPECT_TRUE(Yard().m_bInstructionPlayed);
    EXPECT_TRUE(Playing(kManualBack));
    game.Click("z1_instructions_for_train");
    EXPECT_FALSE(Playing(kManualOver));
    RunWhile([&] { return Playing(kManualBack); });
    game.Click("z1_instructions_for_train");
    EXPECT_TRUE(Playing(kManualOver));
    const std::vector<std::string> tasks = game.App().GetTasks();
    // The manual has been opened twice by now, by the list's step and again just above, so a task
    // added at each opening would count 2.
    EXPECT_EQ(std::count(tasks.begin(), tasks.end(), kManualTask), 1);
    Close();

    // The oiler on the pipe first stays for the lever, and goes with it.
    Open("Target_zoom_2");
    Use("inventory_cloth_wrapping", "z2_Target_use_all");
    Use("inventory_oiler", "z2_Target_use_all");
    EXPECT_TRUE(Yard().m_bZ2OilerUsed);
    // Two places want the oiler, and the second use takes it away, whichever place that is. Here
    // it is the lever; in the next test the lever comes first and the pipe takes it.
    EXPECT_TRUE(Carries("inventory_oiler"));
    EXPECT_EQ(Held(), "");
    Close();
    Open("Target_zoom_3");
    Use("inventory_oiler", "z3_Target_use_oiler_click_richag");
    EXPECT_TRUE(Yard().m_bZ3OilerUsed);
    EXPECT_FALSE(Carries("inventory_oiler"));
    EXPECT_EQ(TargetKind(Yard(), "z3_Target_use_oiler_click_richag"), 14);
}

// Plays the cab and the pipe out of order to reach their refusals, then in order up to the fire
// and the yoke. The lever needs the pipe's water, so the cab is opened both before and after the
// pipe. The last part leaves the yard and reloads the game from the road.
TEST_F(YardAsSecondTester, TheCabAndThePipeRefuseWhatComesTooEarly) {
    game.App().InstallScene(kUnderTheTrain, nullptr, nullptr);
    auto underTheTrain = std::make_unique<UnderTheTrain>();
    // Taken before the move, as the unique_ptr is empty afterwards and the order in which a call's
    // arguments are evaluated is not fixed.
    TSceneStub* stub = underTheTrain.get();
    game.App().InstallScene(kUnderTheTrain, std::move(underTheTrain), stub);
    // Thrown here so that m_bCurrentSwitched has a true value to bring back at the test's end.
    game.Click("Target_perevedistrelki");

    // The cab: the skeleton shows the way on, the clamp is taken, the lever answers.
    Open("Target_zoom_3");
    game.Click("z3_ani_skeleton");
    EXPECT_EQ(TargetKind(Yard(), "z3_Target_Screen_12_p1"), 13);
    EXPECT_TRUE(Visible("z3_Target_Screen_12_p1"));
    game.Click("z3_clamp");
    EXPECT_TRUE(Playing(kSmoke));
    game.AdvanceMs(kLong);
    EXPECT_TRUE(Yard().m_bClampTaken);
    // Presses the lever and expects a refusal: message, animation, no fire. Only the first thing
    // lacking is named: with oil, coal and water all missing it is the rust, once oiled it is the
    // coal, and with the coal in it is the empty boiler.
    const auto lever = [&](const char* message, const char* animation) {
        game.Click("z3_Target_use_oiler_click_richag");
        EXPECT_EQ(Message(), message);
        EXPECT_TRUE(Playing(animation));
        EXPECT_FALSE(Yard().m_bFireStarted);
        game.AdvanceMs(kBeat);
    };
    lever("Eh... too rusty, could not move a firestarter any more. I'd better oil it up.", kRusty);
    Use("inventory_oiler", "z3_Target_use_oiler_click_richag");
    EXPECT_TRUE(Carries("inventory_oiler")) << "the pipe wants it too";
    game.AdvanceMs(kBeat);
    lever("Could not start the engine and set train going without stokeing up a fire-box with fuel. Coal would be "
          "perfect.",
          kLeverMoves);
    Use("inventory_coal", "z3_Target_use_coal");
    EXPECT_TRUE(Yard().m_bCoalUsed);
    game.AdvanceMs(kBeat);
    lever("It is very dangerous to start the engine when the boiler is empty. I have to go outside and fuel it with "
          "water first.",
          kLeverMoves);
    Close();

    // The pipe: the valve sprays by how far the crack is sealed; oil and clamp wait their turn.
    Open("Target_zoom_2");
    // The three refusals show the same spray, so only the message tells the pipe's states apart:
    // bare, wrapped, then wrapped and oiled.
    const auto valve = [&](const char* message) {
        game.Click("z2_valve");
        EXPECT_EQ(Message(), message);
        EXPECT_TRUE(Playing(kSpray));
        EXPECT_FALSE(Yard().m_bWaterStarted);
        game.AdvanceMs(kBeat);
    };
    valve("Ouch! this pipe leacks. I have to hermetize the crack somehow.");
    game.Click("z2_Target_use_all");
    EXPECT_EQ(Message(), "What a huge crack. I have to hermetize it with oiled cloth and clamp.");
    // Oiler and clamp are each tried too early. Neither flag may be set by that, or the list below
    // would not start on a bare pipe.
    Use("inventory_oiler", "z2_Target_use_all");
    EXPECT_EQ(Message(), "I have to wrap this crack with cloth first.");
    game.AdvanceMs(kLong);
    Use("inventory_clamp", "z2_Target_use_all");
    EXPECT_EQ(Message(), "A clamp should be put only after oiling up a cloth.");
    game.AdvanceMs(kLong);
    EXPECT_FALSE(Yard().m_bZ2OilerUsed || Yard().m_bClampUsed);
    Close();
    // The list opens the pipe itself, hence the Close just above. The final Run takes what is left
    // from next on: a beat, the valve, and the two long waits in which the close-up shuts itself.
    const std::vector<DriverStep> pipe = testing_support::YardPipePath();
    size_t next = 0;
    RunThrough(pipe, next, "carry inventory_cloth_wrapping to z2_Target_use_all");
    game.AdvanceMs(kBeat);
    valve("Ouch! this pipe still leacks. It is not hermetized yet.");
    RunThrough(pipe, next, "carry inventory_oiler to z2_Target_use_all");
    EXPECT_FALSE(Carries("inventory_oiler")) << "its second use";
    game.AdvanceMs(kBeat);
    valve("The pressure is too high, it still leacks. I'd better use a clamp on that oiled band.");
    RunThrough(pipe, next, "carry inventory_clamp to z2_Target_use_all");
    EXPECT_EQ(Message(), "Now the leak is totally hermetized and I may open the valve.");
    EXPECT_TRUE(Visible("clamp"));
    Run({pipe.begin() + long(next), pipe.end()});
    EXPECT_TRUE(Yard().m_bWaterStarted);
    EXPECT_FALSE(Yard().m_bZoom2);
    EXPECT_EQ(TargetKind(Yard(), "Target_zoom_2"), -1);
    EXPECT_FALSE(Visible("Particle_zoom_2"));

    // The fire: the way under the train opens; a game saved as it starts still ends in the
    // cab's loop.
    Open("Target_zoom_3");
    // The press refused three times above now works: the oil and the coal went in earlier and the
    // water runs.
    game.Click("z3_Target_use_oiler_click_richag");
    EXPECT_TRUE(Yard().m_bFireStarted);
    EXPECT_EQ(TargetKind(Yard(), "z3_tutu_handle"), 2);
    EXPECT_TRUE(Visible("Target_Screen_12_h1"));
    EXPECT_TRUE(Visible("train_steam"));
    ASSERT_TRUE(Playing(kStartFire));
    // Saved in the middle of the starting animation, the game must come back with the cab open and
    // that animation playing. If its end were forgotten on loading, the loop would never begin.
    SaveAndReload();
    EXPECT_TRUE(Yard().m_bZoom3);
    EXPECT_TRUE(Playing(kStartFire));
    RunWhile([&] { return Playing(kStartFire); });
    EXPECT_TRUE(Playing(kCabLoop));
    game.Click("z3_tutu_handle");
    EXPECT_EQ(Message(), "This handle lowers steam pressure. I'd better fixate it by putting something weighty on "
                         "it, or the boiler could explode!!!");
    Use("inventory_weighty_yoke", "z3_tutu_handle");
    EXPECT_TRUE(Yard().m_bWeightyYokeUsed);
    EXPECT_EQ(Message(), "Ha! Now the steam pressure is on a normal level and I could start a train going from the "
                         "control panel.");
    EXPECT_EQ(TargetKind(Yard(), "z3_tutu_handle"), -1);
    Close();

    // What the control puzzle and the way under the train read comes back with the game,
    // also while the yard is not the current scene.
    LeaveBy("Target_Back", kRoad);
    // Cleared by hand once the yard has been left, so a true value afterwards can only come from
    // what the game had stored, not from the scene object still holding it.
    Yard().m_bWeightyYokeUsed = Yard().m_bCurrentSwitched = Yard().m_bFireStarted = false;
    SaveAndReload();
    ASSERT_EQ(game.State(), kRoad);
    EXPECT_TRUE(Yard().m_bWeightyYokeUsed);
    EXPECT_TRUE(Yard().m_bCurrentSwitched);
    EXPECT_TRUE(Yard().m_bFireStarted);
    EXPECT_FALSE(Yard().m_bTrainGoPlayed);
}

// Shows what the finished control puzzle changes in the yard. The cab is open at first, to see
// that entering again shuts it; then the outhouse is left half emptied, entered again and
// finished.
TEST_F(YardAsSecondTester, TheTrainLeavesOnTheFadeInAfterThePuzzle) {
    Open("Target_zoom_3");
    // State 2 is the one the control scene takes when the pulled lever starts the train; setting
    // it directly spares playing the puzzle.
    game.App().GetScene(kControls)->m_iCurState = 2;
    // Entered again: the cab is shut for good, the train leaves.
    game.App().SetState(kYard);
    game.AdvanceMs(600);
    EXPECT_FALSE(Yard().m_bZoom3);
    EXPECT_FALSE(Visible("global_zoom_frame"));
    EXPECT_EQ(TargetKind(Yard(), "Target_zoom_3"), -1);
    EXPECT_TRUE(Yard().m_bTrainGoPlayed);
    EXPECT_TRUE(Playing(kTrainGo));
    EXPECT_EQ(Message(), "A-ha! It is in running orderas I thought. Let's check what daemon wanted to show us beneath "
                         "it.");
    EXPECT_FALSE(Visible("Particle_zoom_3"));

    // The outhouse left open with a tool to take: it opens again with its frame, the cab
    // being shut does not hide it.
    const std::vector<DriverStep> outhouse = testing_support::YardOuthousePath();
    size_t next = 0;
    // Stops with the cabinet still shut and the oiler not taken, so one tool is left and
    // z1_tumbochk must show when the close-up opens again.
    RunThrough(outhouse, next, "press z1_saw_handle");
    game.AdvanceMs(kLong);
    game.App().SetState(kYard);
    game.AdvanceMs(600);
    EXPECT_TRUE(Yard().m_bZoom1);
    EXPECT_TRUE(Visible("global_zoom_frame"));
    EXPECT_TRUE(Visible("global_zoom_frame_close_button"));
    EXPECT_TRUE(Visible("z1_tumbochk"));
    EXPECT_EQ(TargetKind(Yard(), "Target_zoom_3"), -1);
    // The last tool taken closes it for good.
    RunThrough(outhouse, next, "press z1_oiler");
    // 3200 ms, for the oiler's flight and then the closing. The list is left before its manual
    // step, so an unread manual does not hold the outhouse open.
    game.AdvanceMs(2 * kLong);
    EXPECT_FALSE(Yard().m_bZoom1);
    EXPECT_FALSE(Visible("global_zoom_frame"));
    EXPECT_EQ(TargetKind(Yard(), "Target_zoom_1"), -1);
    EXPECT_FALSE(Visible("door_open"));
}

// ---- the hint rules ----

using P = TYardProgress;
using W = TSceneHint::Where;

// Sets the listed flags through pointers to members, on top of a thrown switch, since a pending
// switch comes before the other ways. With({&P::zoom1}) thus has switched and zoom1 on; a case
// about the switch itself must use a plain TYardProgress.
TYardProgress With(std::initializer_list<bool TYardProgress::*> flags) {
    TYardProgress p;
    p.switched = true;
    for (bool TYardProgress::*flag : flags)
        p.*flag = true;
    return p;
}

// One row for YardHint: the progress and the answers to its two questions, then the hint expected.
// widget and message are null where the hint has none.
struct HintCase {
    const char* what;
    TYardProgress progress;
    std::set<std::string> carried;
    std::set<int> busy; // neighbours with work
    W where;
    const char* widget;
    const char* message;
    bool used;
};

const char* const kMetalSaw = "inventory_metal-working_saw";
const char* const kCloth = "inventory_cloth_wrapping";
const char* const kOiler = "inventory_oiler";
const char* const kClamp = "inventory_clamp";
const char* const kCoal = "inventory_coal";
const char* const kYoke = "inventory_weighty_yoke";
const char* const kLever = "z3_Target_use_oiler_click_richag";
const char* const kCrack = "z2_Target_use_all";

// Each row is one stage of a close-up, with the flags of earlier stages set. Some rows carry more
// than the stage needs, to prove the order: cloth, oiler and clamp together give the cloth, coal
// and yoke together give the coal. kNowhere is expected where a thing only has to be picked up,
// kOutside where the close-up has no step to offer.
TEST(YardRules, TheHintOfEachCloseUpInItsOrder) {
    const auto door = With({&P::zoom1, &P::sawUsed, &P::doorOpened});
    const auto tools = With({&P::zoom1, &P::sawUsed, &P::doorOpened, &P::jackTaken, &P::hammerTaken});
    const auto pipe = With({&P::zoom2, &P::clothUsed, &P::pipeOiled, &P::clampUsed});
    const auto cab = With({&P::zoom3, &P::skeletonSeen, &P::clampTaken});
    // Rows C2 and C3 differ only in their busy set: with work at the controls the way there comes
    // first, without it the clamp is next, although the oiler is carried.
    const HintCase cases[] = {
        {"O1 saw", With({&P::zoom1}), {kMetalSaw}, {}, W::kWidget, "z1_Target_use_metal-working_saw",
         "Metal working saw can be used on the lock...", true},
        {"O2 door", With({&P::zoom1, &P::sawUsed}), {}, {}, W::kWidget, "z1_door", nullptr, true},
        {"O3 jack lying there", door, {}, {}, W::kNowhere, nullptr, nullptr, false},
        {"O5 newspaper", tools, {}, {}, W::kWidget, "z1_gazette", nullptr, true},
        {"O6 saw handle lying there", With({&P::zoom1, &P::sawUsed, &P::doorOpened, &P::jackTaken, &P::hammerTaken,
                                           &P::gazetteRead}),
         {}, {}, W::kNowhere, nullptr, nullptr, false},
        {"O7 cabinet", With({&P::zoom1, &P::sawUsed, &P::doorOpened, &P::jackTaken, &P::hammerTaken, &P::gazetteRead,
                             &P::sawHandleTaken}),
         {}, {}, W::kWidget, "z1_tumbochk", nullptr, true},
        {"outhouse empty", With({&P::zoom1, &P::sawUsed, &P::doorOpened, &P::jackTaken, &P::hammerTaken,
                                 &P::gazetteRead, &P::sawHandleTaken, &P::cabinetOpened, &P::oilerTaken}),
         {}, {}, W::kOutside, nullptr, nullptr, false},
        {"P1 cloth", With({&P::zoom2}), {kCloth, kOiler, kClamp}, {}, W::kWidget, kCrack,
         "I should use cloth wrapping here...", true},
        {"P2 oil", With({&P::zoom2, &P::clothUsed}), {kOiler, kClamp}, {}, W::kWidget, kCrack,
         "I should use oiler here...", true},
        {"P3 clamp", With({&P::zoom2, &P::clothUsed, &P::pipeOiled}), {kClamp}, {}, W::kWidget, kCrack,
         "I should use clamp here...", true},
        {"P4 valve", pipe, {}, {}, W::kWidget, "z2_valve", nullptr, true},
        {"pipe without items", With({&P::zoom2}), {}, {}, W::kOutside, nullptr, nullptr, false},
        {"C1 skeleton", With({&P::zoom3}), {}, {kControls}, W::kWidget, "z3_ani_skeleton", nullptr, true},
        {"C2 controls", With({&P::zoom3, &P::skeletonSeen}), {kOiler}, {kControls}, W::kWidget,
         "z3_Target_Screen_12_p1", nullptr, true},
        {"C3 clamp lying there", With({&P::zoom3, &P::skeletonSeen}), {kOiler}, {}, W::kNowhere, nullptr, nullptr,
         false},
        {"C4 oiler", cab, {kOiler, kCoal}, {}, W::kWidget, kLever, "The oiler can help here...", true},
        {"C5 fire", With({&P::zoom3, &P::skeletonSeen, &P::clampTaken, &P::leverOiled, &P::coalUsed,
                          &P::waterStarted}),
         {}, {}, W::kWidget, kLever, nullptr, true},
        {"C6 coal", With({&P::zoom3, &P::skeletonSeen, &P::clampTaken, &P::leverOiled}), {kCoal, kYoke}, {},
         W::kWidget, "z3_Target_use_coal", "The coal can be used here...", true},
        {"C7 yoke", With({&P::zoom3, &P::skeletonSeen, &P::clampTaken, &P::leverOiled, &P::coalUsed,
                          &P::waterStarted, &P::fireStarted}),
         {kYoke}, {}, W::kWidget, "z3_tutu_handle", "The weighty yoke can be used here...", true},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rules see the game only through these two callbacks, so a row's sets stand in for
        // the inventory and the neighbouring scenes.
        const TSceneHint hint =
            YardHint(c.progress, [&](const char* item) { return c.carried.count(item) == 1; },
                     [&](int state) { return c.busy.count(state) == 1; });
        EXPECT_EQ(hint.where, c.where);
        // EXPECT_STREQ takes two null pointers as equal and a null as different from an empty
        // string, so nullptr in a row demands a null.
        EXPECT_STREQ(hint.widget, c.widget);
        EXPECT_STREQ(hint.message, c.message);
        EXPECT_EQ(hint.used, c.used);
    }
}

// No close-up open: the switch and the ways to the station hall and under the train use
// the hint up; the ways into the close-ups and back leave it charged.
TEST(YardRules, TheWaysAndWhatTheyCost) {
    TYardProgress unswitched;
    // The rows drop one reason at a time to show what comes next. With 48 and 31 busy the hall
    // wins, with 31 alone the way under the train, and with neither the carried saw leads to the
    // outhouse, before the pipe that the cloth would serve. With nothing carried, the unseen
    // skeleton still gives the cab.
    const struct {
        const char* what;
        TYardProgress progress;
        std::set<std::string> carried;
        std::set<int> busy;
        const char* widget;
        bool used;
    } cases[] = {
        {"switch first", unswitched, {kMetalSaw}, {48, 31}, "Target_perevedistrelki", true},
        {"station hall", With({}), {kMetalSaw}, {48, 31}, "Target_Screen_22", true},
        {"under the train", With({}), {kMetalSaw}, {31}, "Target_Screen_12_h1", true},
        {"outhouse", With({}), {kMetalSaw, kCloth}, {}, "Target_zoom_1", false},
        {"pipe", With({&P::skeletonSeen, &P::clampTaken}), {kCloth}, {}, "Target_zoom_2", false},
        {"cab", With({}), {}, {}, "Target_zoom_3", false},
        {"cab's controls", With({&P::skeletonSeen, &P::clampTaken}), {}, {kControls}, "Target_zoom_3", false},
        {"nothing left", With({&P::skeletonSeen, &P::clampTaken}), {}, {}, "Target_Back", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TSceneHint hint =
            YardHint(c.progress, [&](const char* item) { return c.carried.count(item) == 1; },
                     [&](int state) { return c.busy.count(state) == 1; });
        EXPECT_EQ(hint.where, W::kWidget);
        EXPECT_STREQ(hint.widget, c.widget);
        EXPECT_EQ(hint.used, c.used);
    }
}

// The hint graph asks the yard's neighbours in its order, each once: the switch first,
// then the station hall and the way under the train, the control puzzle only once the
// skeleton has shown it.
TEST(YardRules, TheOpenWorkAsksItsNeighboursInOrder) {
    // The asked column lists the states queried before the answer was known. An unthrown switch is
    // work by itself and asks nobody, a busy hall ends the search at 48, and the skeleton ends it
    // after 48 and 31. The clamp is looked at last, after the controls.
    const struct {
        const char* what;
        TYardProgress progress;
        std::set<int> busy;
        bool work;
        std::vector<int> asked;
    } cases[] = {
        {"switch not thrown", TYardProgress{}, {}, true, {}},
        {"the hall busy", With({}), {48}, true, {48}},
        {"under the train busy", With({}), {31}, true, {48, 31}},
        {"the cab's skeleton", With({}), {}, true, {48, 31}},
        {"the controls busy", With({&P::skeletonSeen}), {kControls}, true, {48, 31, kControls}},
        {"the clamp", With({&P::skeletonSeen}), {}, true, {48, 31, kControls}},
        {"all done", With({&P::skeletonSeen, &P::clampTaken}), {}, false, {48, 31, kControls}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> asked;
        // No item counts as carried, which keeps work that depends on items out of these rows.
        const bool work = YardWork(
            c.progress, [](const char*) { return false; },
            [&](int state) {
                // Recorded before answering, so the neighbour that ends the search is in the list
                // too.
                asked.push_back(state);
                return c.busy.count(state) == 1;
            });
        EXPECT_EQ(work, c.work);
        // Comparing the whole sequence catches a wrong order, a neighbour asked twice and one
        // asked after work was already found.
        EXPECT_EQ(asked, c.asked);
    }
}

} // namespace yard_test
