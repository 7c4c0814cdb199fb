// The swamp played through the game driver: the skeleton's trades, the gas and the wire
// cutter, the two cuts through the fallen tree, what closes a close-up and what does
// nothing, games saved while the teapot fills and while the tree is cut, and the hint
// graph of both scenes on the way to the forest.
#include "game/scenes/SceneStub.h"
#include "tests/game/scenes/ForestWayTest.h"
#include "tests/game/scenes/HintButton.h"

#include "framework/sound/SoundEngine.h"
#include "game/menu/Menu.h"

#include <functional>
#include <memory>
#include <tinyxml.h>
#include <vector>

namespace swamp_test {

using namespace testing_support;
using namespace testing_support::steps;

const char* const kClickBread = "screen\\Screen_04\\zoom_1\\click_use_stale_bread.xml";
const char* const kTeapot = "screen\\Screen_04\\zoom_2\\use_empty_teapot.xml";
const char* const kSaw2 = "screen\\Screen_04\\use_saw2.xml";
// Waits in milliseconds. kBeat separates dropping an item from the press that follows; kFlight
// covers an item's move into the inventory or back to its slot, and checks made sooner could find
// it still on the way.
const int64_t kBeat = 600, kFlight = 1500;

class SwampScene : public ForestWayTest {
protected:
    SwampScene() {
        game.EnterState(kSwamp);
        game.AdvanceMs(700); // the fade-in
    }
    void GiveAll() {
        for (const char* item : {"inventory_stale_bread", "inventory_rusty_saber", "inventory_empty_teapot",
                                 "inventory_saw"})
            Give(item);
        game.RunFrames(2);
    }
};

TEST_F(SwampScene, TheItemsAreTradedAndTheTreeIsSawnThrough) {
    GiveAll();
    // Each given item is used up for a prize: bread for the lighter, saber for the musket, teapot
    // for the raw gas, saw for the planks. The wire cutter is simply picked up, which makes five
    // gains from four items.
    Run(SwampPath());
    for (const char* item : {"inventory_lighter", "inventory_sturdy_musket", "inventory_wire-cutter",
                             "inventory_raw_gas", "inventory_wooden_planks_2"})
        EXPECT_TRUE(Carries(item)) << item;
    for (const char* item : {"inventory_stale_bread", "inventory_rusty_saber", "inventory_empty_teapot",
                             "inventory_saw"})
        EXPECT_FALSE(Carries(item)) << item;
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(Swamp().m_iSawUsed, 2);
    EXPECT_FALSE(Swamp().m_bZoom1 || Swamp().m_bZoom2);
    // A kind of -1 stands for a target the scene no longer offers. The way to the village stays
    // but changes from 2 to 6 once the tree is cut through.
    for (const char* gone : {"Target_zoom_1", "Target_zoom_2", "Target_use_saw"})
        EXPECT_EQ(TargetKind(Swamp(), gone), -1) << gone;
    EXPECT_EQ(TargetKind(Swamp(), "Target_Screen_17"), 6);
    EXPECT_TRUE(Visible("rusty_saber"));
    EXPECT_FALSE(Visible("Particle_use_saw"));
    EXPECT_FALSE(Visible("z2_raw_gas"));
    Run(SwampToVillagePath());
    EXPECT_EQ(game.State(), 40);
}

TEST_F(SwampScene, TheHintButtonLeadsThroughTheCloseUpsToTheTree) {
    GiveAll();
    const std::vector<DriverStep> path = SwampPath();
    auto runTo = [&](size_t from, size_t to) {
        Run(std::vector<DriverStep>(path.begin() + long(from), path.begin() + long(to)));
    };
    // The place shown, the hint kept (used: the hint spent on advice or an item).
    struct Probe {
        size_t runTo;
        const char* widget;
        bool used;
        const char* message;
    };
    // The first number of a row is an index into SwampPath: the steps before it are played, then
    // the hint button is pressed. The second row plays steps 0 to 2 and the third steps 3 and 4.
    // The indexes must rise, and a step added to or removed from the path moves those after it.
    const Probe probes[] = {
        {0, "Target_zoom_1", false, nullptr},
        {3, "z1_Target_musket", true, "I should use rusty saber here..."},
        {5, "z1_lighter", true, nullptr},
        {11, "Target_zoom_2", false, nullptr},
        {13, "z2_wire-cutter", true, nullptr},
        {18, "Target_use_saw", true, "I should use saw here..."},
    };
    size_t at = 0;
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.widget);
        runTo(at, probe.runTo);
        at = probe.runTo;
        const HintSeen seen = PressHintButton(game);
        EXPECT_TRUE(seen.At(game, probe.widget));
        EXPECT_EQ(seen.used, probe.used);
        if (probe.message) {
            EXPECT_EQ(Message(), probe.message);
        }
    }
}

// Each close-up closes, and loses its target, once both its items are taken, in either
// order.
struct CloseUpCase {
    // Becomes the last part of the test's name in GoogleTest, so it has to be unique and made of
    // letters, digits and underscores only.
    const char* name;
    const char* zoomTarget;
    std::vector<DriverStep> first, second;
};

std::vector<DriverStep> Lighter() {
    return {Carry("inventory_stale_bread", "z1_Target_use_stale_bread"), Wait(kBeat), Press("z1_lighter"),
            Wait(kFlight)};
}
std::vector<DriverStep> Musket() {
    return {Carry("inventory_rusty_saber", "z1_Target_musket"), Wait(kBeat), Press("z1_sturdy_musket"),
            Wait(kFlight)};
}
std::vector<DriverStep> WireCutter() { return {Press("z2_wire-cutter"), Wait(kFlight)}; }
// No press is needed: the gas comes to the inventory by itself. The two waits, 3000 ms in all,
// cover the filling animation and the move that follows it.
std::vector<DriverStep> Gas() {
    return {Carry("inventory_empty_teapot", "z2_Target_use_empty_teapot"), Wait(kFlight), Wait(kFlight)};
}

// Each close-up appears twice with its halves exchanged, so one that closed after a particular
// item would fail in one of the two orders.
const CloseUpCase kCloseUps[] = {
    {"LighterThenMusket", "Target_zoom_1", Lighter(), Musket()},
    {"MusketThenLighter", "Target_zoom_1", Musket(), Lighter()},
    {"WireCutterThenGas", "Target_zoom_2", WireCutter(), Gas()},
    {"GasThenWireCutter", "Target_zoom_2", Gas(), WireCutter()},
};

class SwampCloseUp : public SwampScene, public ::testing::WithParamInterface<CloseUpCase> {};

// After the first half the frame and the target, kind 13, must still be there; after the second
// both go without the close button being pressed. Testing either zoom flag lets one body serve
// both close-ups.
TEST_P(SwampCloseUp, ClosesOnlyWhenBothItemsAreTaken) {
    const CloseUpCase& c = GetParam();
    GiveAll();
    game.Click(c.zoomTarget);
    SettleFrame();
    Run(c.first);
    EXPECT_TRUE(Swamp().m_bZoom1 || Swamp().m_bZoom2);
    EXPECT_TRUE(Visible("global_zoom_frame"));
    EXPECT_EQ(TargetKind(Swamp(), c.zoomTarget), 13);
    Run(c.second);
    SettleFrame();
    EXPECT_FALSE(Swamp().m_bZoom1 || Swamp().m_bZoom2);
    EXPECT_FALSE(Visible("global_zoom_frame"));
    EXPECT_EQ(TargetKind(Swamp(), c.zoomTarget), -1);
}

INSTANTIATE_TEST_SUITE_P(Orders, SwampCloseUp, ::testing::ValuesIn(kCloseUps),
                         [](const ::testing::TestParamInfo<CloseUpCase>& info) { return info.param.name; });

TEST_F(SwampScene, TheSkeletonBitesTheBreadOpen) {
    Give("inventory_stale_bread");
    game.RunFrames(2);
    game.Click("Target_zoom_1");
    SettleFrame();
    // A press with an empty hand only plays an animation and gives the message: m_bStaleBreadUsed
    // stays false and the bread can still be picked up for the real trade below.
    game.Click("z1_Target_use_stale_bread");
    EXPECT_EQ(Message(), "What?! He is... not so dead! His teath could crack anything - even stone-stale bread.");
    EXPECT_TRUE(Playing(kClickBread));
    EXPECT_FALSE(Swamp().m_bStaleBreadUsed);

    game.PickUpItem("inventory_stale_bread");
    game.DropItemOn("z1_Target_use_stale_bread");
    // The sound is looked up in two stages, bank entry then sound. A missing entry leaves sound
    // null, and the expectation fails without the pointer being followed.
    const TSoundBankEntry* bite = game.App().mSoundBank.Find(154);
    const Zestra::SoundInstance* sound = bite ? Zestra::FindSound(bite->soundId) : nullptr;
    EXPECT_TRUE(sound && (sound->flags & Zestra::SOUND_PLAYING));
    EXPECT_TRUE(Swamp().m_bStaleBreadUsed);
    EXPECT_FALSE(Carries("inventory_stale_bread"));
    EXPECT_EQ(Held(), "");
    EXPECT_TRUE(Visible("z1_lighter"));
    // Out in the location the lighter lies by the skeleton until it is taken.
    game.Click("global_zoom_frame_close_button");
    SettleFrame();
    EXPECT_TRUE(Visible("lighter"));
}

TEST_F(SwampScene, AWrongItemDoesNothing) {
    GiveAll();
    game.Click("Target_zoom_1");
    SettleFrame();
    // The second and third rows exchange the skeleton's two items, so each spot must tell its own
    // item from the one that fits beside it.
    const std::pair<const char*, const char*> kTries[] = {
        {"inventory_saw", "z1_Target_musket"},
        {"inventory_rusty_saber", "z1_Target_use_stale_bread"},
        {"inventory_stale_bread", "z1_Target_musket"},
    };
    for (const auto& [item, target] : kTries) {
        game.PickUpItem(item);
        game.DropItemOn(target);
        game.AdvanceMs(kFlight); // back into its slot
        EXPECT_TRUE(Carries(item)) << item << " on " << target;
        EXPECT_EQ(Held(), "");
    }
    EXPECT_FALSE(Swamp().m_bRustySaberUsed || Swamp().m_bStaleBreadUsed);
    EXPECT_TRUE(Swamp().pickableObjects.size() == 1); // the wire cutter alone
    game.Click("global_zoom_frame_close_button");
    SettleFrame();
    game.PickUpItem("inventory_rusty_saber");
    game.DropItemOn("Target_use_saw");
    game.AdvanceMs(kFlight);
    EXPECT_EQ(Swamp().m_iSawUsed, 0);
    EXPECT_TRUE(Carries("inventory_rusty_saber"));
}

TEST_F(SwampScene, AGameSavedWhileTheTeapotFillsGetsItsGas) {
    Give("inventory_empty_teapot");
    game.Click("Target_zoom_2");
    SettleFrame();
    game.PickUpItem("inventory_empty_teapot");
    game.DropItemOn("z2_Target_use_empty_teapot");
    ASSERT_TRUE(Playing(kTeapot));
    // The close-up stays open while the teapot fills.
    game.Click("global_zoom_frame_close_button");
    // The direct call repeats what the button tried, so the refusal must hold in OpenZoom2 too and
    // not at the button alone.
    Swamp().OpenZoom2(false, false);
    EXPECT_TRUE(Swamp().m_bZoom2);
    EXPECT_TRUE(Visible("global_zoom_frame"));

    // Saved between the drop of the teapot and the arrival of the gas. The load has to set the
    // filling going again so that the teapot still turns into gas.
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    EXPECT_EQ(game.State(), kSwamp);
    EXPECT_TRUE(Swamp().m_bZoom2);
    EXPECT_TRUE(Playing(kTeapot));
    RunWhile([&] { return Playing(kTeapot); });
    game.AdvanceMs(kFlight);
    EXPECT_TRUE(Carries("inventory_raw_gas"));
    EXPECT_FALSE(Carries("inventory_empty_teapot"));
    EXPECT_TRUE(Swamp().m_bGasTeapotTaken);
    EXPECT_TRUE(Swamp().m_bZoom2); // the wire cutter still lies there
    Run(WireCutter());
    SettleFrame();
    EXPECT_FALSE(Swamp().m_bZoom2);
}

TEST_F(SwampScene, TheSawComesBackAfterTheFirstCutAndASavedSecondCutEnds) {
    Give("inventory_saw");
    game.Click("Target_Screen_17");
    EXPECT_EQ(Message(), "What's that? An abandoned village? But I could not reach it through the fallen tree - I "
                         "have to get rid of it first.");
    game.PickUpItem("inventory_saw");
    game.DropItemOn("Target_use_saw");
    // The cut is counted when the saw is dropped, not when the animation ends. Meanwhile the saw
    // is out of the inventory; after 1500 ms it is back in the hand and counts as carried too,
    // while the village way keeps kind 2.
    EXPECT_EQ(Swamp().m_iSawUsed, 1);
    EXPECT_FALSE(Carries("inventory_saw"));
    game.AdvanceMs(kFlight);
    EXPECT_EQ(Held(), "inventory_saw");
    EXPECT_TRUE(Carries("inventory_saw"));
    EXPECT_EQ(TargetKind(Swamp(), "Target_Screen_17"), 2);

    // The saw is already in the hand, so a press alone makes the second cut.
    game.Click("Target_use_saw");
    ASSERT_TRUE(Playing(kSaw2));
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    // The count loads as 2 although the game was saved in the middle of the cut. The planks, the
    // loss of the saw and the open way must therefore still arrive after the load.
    EXPECT_EQ(Swamp().m_iSawUsed, 2);
    RunWhile([&] { return Playing(kSaw2); });
    game.AdvanceMs(kFlight);
    EXPECT_TRUE(Carries("inventory_wooden_planks_2"));
    EXPECT_FALSE(Carries("inventory_saw"));
    EXPECT_EQ(TargetKind(Swamp(), "Target_Screen_17"), 6);
    EXPECT_EQ(TargetKind(Swamp(), "Target_use_saw"), -1);
}

// The number of cuts names the cut's animation file: a saved one is kept within 0..2.
TEST_F(SwampScene, ASavedCutCountIsBounded) {
    // 1 is in range and stays, 7 is cut to 2, -3 is raised to 0, and x, which is no number, counts
    // as 0.
    const std::pair<const char*, int> kCounts[] = {{"1", 1}, {"7", 2}, {"-3", 0}, {"x", 0}};
    for (const auto& [text, cuts] : kCounts) {
        SCOPED_TRACE(text);
        game.App().SetState(STATE_MAIN_MENU); // the game is saved on the way
        const std::string path = game.App().mMenu->GetSaveFilePath();
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(path.c_str()));
        TiXmlElement* state = document.FirstChildElement("GameApp")->FirstChildElement("Screen_04_State");
        ASSERT_NE(state, nullptr);
        state->FirstChildElement("Screen_04")->SetAttribute("m_iSawUsed", text);
        ASSERT_TRUE(document.SaveFile(path.c_str()));
        ASSERT_TRUE(game.Reload());
        EXPECT_EQ(game.State(), kSwamp);
        EXPECT_EQ(Swamp().m_iSawUsed, cuts);
        EXPECT_EQ(Visible("Particle_use_saw"), cuts < 2);
    }
}

// The hint graph of the way to the forest, with stubs for every other neighbour: the
// camp (9), the plank ford (13), the forest (14) and the village (40).
struct OpenTaskCase {
    const char* what;
    std::function<void(TScreen_03&, TScreen_04&)> progress;
    std::vector<const char*> carried;
    int scene;  // asked: 11 or 12
    // A scene's id, not its state number: the table uses 102 for the camp, whose state is 9, and
    // 103 for the forest edge, whose state is 11.
    int asking; // the asking scene's id
    bool expected;
};

// Leaves m_bScr05Opened alone, so lighting the path is still a task for a player who carries the
// lantern.
void EdgeDone(TScreen_03& edge) { edge.m_bShowelTaken = edge.m_bStaleBreadTaken = true; }
void SwampDone(TScreen_04& swamp) {
    swamp.m_bStaleBreadUsed = swamp.m_bLighterTaken = swamp.m_bRustySaberUsed = swamp.m_bSturdyMusketTaken = true;
    swamp.m_bWireCutterTaken = swamp.m_bEmptyTeapotUsed = swamp.m_bGasTeapotTaken = true;
    swamp.m_iSawUsed = 2;
}

// The search goes on to neighbouring scenes but not back to the asking one. With the swamp done
// and the edge untouched, asking 12 gives false from 103, the edge itself, and true from 102,
// because the edge is then reached from the swamp. Carried items count too: with both scenes done
// but the path unlit, the lantern turns false into true.
const OpenTaskCase kOpenTasks[] = {
    // The forest edge, asked from the camp.
    {"edge, new game", [](TScreen_03&, TScreen_04&) {}, {}, 11, 102, true},
    {"edge done, swamp done", [](TScreen_03& e, TScreen_04& s) { EdgeDone(e), SwampDone(s); }, {}, 11, 102, false},
    {"edge done, lantern carried", [](TScreen_03& e, TScreen_04& s) { EdgeDone(e), SwampDone(s); },
     {"inventory_lantern"}, 11, 102, true},
    {"path lit, swamp's wire cutter left",
     [](TScreen_03& e, TScreen_04&) { EdgeDone(e), e.m_bScr05Opened = true; }, {"inventory_lantern"}, 11, 102, true},
    // The swamp, asked from the forest edge, and from the camp through the forest edge.
    {"swamp, new game", [](TScreen_03&, TScreen_04&) {}, {}, 12, 103, true},
    {"lighter left", [](TScreen_03&, TScreen_04& s) { SwampDone(s), s.m_bLighterTaken = false; }, {}, 12, 103, true},
    {"swamp done", [](TScreen_03&, TScreen_04& s) { SwampDone(s); }, {}, 12, 103, false},
    {"one cut, saw carried", [](TScreen_03&, TScreen_04& s) { SwampDone(s), s.m_iSawUsed = 1; }, {"inventory_saw"}, 12,
     103, true},
    {"swamp done, edge not", [](TScreen_03&, TScreen_04& s) { SwampDone(s); }, {}, 12, 102, true},
};

TEST_F(SwampScene, HasOpenTaskTables) {
    // The stubs replace the four other neighbours, so the expected answers depend on the forest
    // edge and the swamp alone.
    for (int state : {9, 13, 14, 40}) {
        auto stub = std::make_unique<TSceneStub>("stub" + std::to_string(state));
        // The raw pointer is taken before the move, since stub is empty afterwards.
        TSceneStub* screen = stub.get();
        game.App().InstallScene(state, std::move(stub), screen);
    }
    for (const OpenTaskCase& c : kOpenTasks) {
        SCOPED_TRACE(c.what);
        // Both scenes as on a new game, then the case's progress.
        TScreen_03& edge = Edge();
        TScreen_04& swamp = Swamp();
        // The cases share one game, so what the last one set must be cleared, and the inventory
        // with it, before progress and the carried items are applied. In another order the reset
        // would undo the case.
        edge.m_bShowelTaken = edge.m_bStaleBreadTaken = edge.m_bScr05Opened = false;
        swamp.m_bStaleBreadUsed = swamp.m_bRustySaberUsed = swamp.m_bEmptyTeapotUsed = false;
        swamp.m_bWireCutterTaken = swamp.m_bGasTeapotTaken = swamp.m_bLighterTaken = false;
        swamp.m_bSturdyMusketTaken = false;
        swamp.m_iSawUsed = 0;
        game.App().mInventory.ClearItems();
        c.progress(edge, swamp);
        for (const char* item : c.carried)
            Give(item);
        EXPECT_EQ(game.App().GetScene(c.scene)->HasOpenTaskFrom(c.asking), c.expected);
    }
}

} // namespace swamp_test
