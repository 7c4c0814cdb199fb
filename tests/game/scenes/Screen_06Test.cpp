// The ruins, played by presses as the second tester: the three close-ups down to the rings
// lock, the flies' buzz, the crystal eyes and the code wheels, a save with the statue
// half done.
#include "engine/ui/hxWidget.h"
#include "framework/sound/SoundEngine.h"
#include "game/scenes/chapter1/Screen_06.h"
#include "game/scenes/chapter1/Screen_07.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/scenes/SecondTesterTest.h"

namespace ruins_test {

using namespace testing_support::steps;

const int kRuins = 18, kRingsLock = 19, kTent = 20, kCave = 33;
const int64_t kBeat = 600;

class Ruins : public SecondTesterTest {
protected:
    Ruins() : SecondTesterTest(kRuins) {}
    TScreen_06& Scene() { return *dynamic_cast<TScreen_06*>(game.App().GetScene(kRuins)); }
    TScreen_07& Tent() { return *dynamic_cast<TScreen_07*>(game.App().GetScene(kTent)); }
    bool Sounding(int effect) {
        const TSoundBankEntry* entry = game.App().mSoundBank.Find(effect);
        Zestra::SoundInstance* sound = entry ? Zestra::FindSound(entry->soundId) : nullptr;
        return sound && (sound->flags & Zestra::SOUND_PLAYING);
    }
    bool Looping(int effect) {
        const TSoundBankEntry* entry = game.App().mSoundBank.Find(effect);
        return entry && entry->looping;
    }
    int Wheel(int w) { return Int("z3_code" + std::to_string(w), "TileAnimFrameIndex"); }
    // Close-up 3 open with both eyes set: the demon and its code wheels.
    void RevealDemon() {
        Run({Press("Target_zoom_3"), Wait(kBeat), Carry("inventory_crystal_eye2", "z3_Target_use_crystal"), Wait(kBeat)});
        EXPECT_TRUE(Scene().m_bEye2Set);
        EXPECT_TRUE(Visible("crystal_eye"));
        EXPECT_FALSE(Scene().m_bZ3DemonPlayed); // one eye does nothing more
        EXPECT_TRUE(Visible("statue"));
        EXPECT_FALSE(Visible("z3_bas-relief_piece_2")); // not before the code
        Run({Carry("inventory_crystal_eye1", "z3_Target_use_crystal"), Wait(1200)}); // the eye, then the demon
        ASSERT_TRUE(Scene().m_bZ3DemonPlayed);
        EXPECT_TRUE(Scene().m_bZ3DemonAnimPlayed);
        EXPECT_TRUE(Visible("demon"));
        EXPECT_FALSE(Visible("statue"));
        EXPECT_FALSE(Visible("crystal_eye"));
        EXPECT_EQ(Message(), "Oh! What's that it is not a saint, but a demon! What heretics could defile a holy place?");
    }
};

TEST_F(Ruins, TheTesterTakesEverythingAndGoesDownToTheRingsLock) {
    EXPECT_TRUE(Tent().m_bMagnifyingGlassUsed);
    EXPECT_EQ(game.App().GetScene(46)->m_iCurState, 3);
    EXPECT_FALSE(Visible("Target_Screen_13")); // the flies are not out yet
    Run(testing_support::RuinsPath());
    EXPECT_EQ(game.State(), kRingsLock);
    TScreen_06& ruins = Scene();
    const std::pair<const char*, bool> done[] = {
        {"bowl", ruins.m_bBowlTaken},           {"trowel", ruins.m_bTrowelTaken},
        {"scutch", ruins.m_bScutchUsed},        {"brick", ruins.m_bKirpichOpened},
        {"crane handle", ruins.m_bCraneHandleTaken}, {"musket", ruins.m_bMusketUsed},
        {"honey", ruins.m_bHoneyBowlUsed},      {"honey set", ruins.m_bHoneyBowlSet},
        {"eye 1", ruins.m_bEye1Set},            {"eye 2", ruins.m_bEye2Set},
        {"demon", ruins.m_bZ3DemonPlayed},      {"hands", ruins.m_bZ3HandsOpenPlayed},
        {"bas-relief", ruins.m_bBasReliefTaken},
    };
    for (const auto& [what, flag] : done)
        EXPECT_TRUE(flag) << what;
    EXPECT_EQ(ruins.m_iCode0 * 100 + ruins.m_iCode1 * 10 + ruins.m_iCode2, 357);
    EXPECT_TRUE(Carries("inventory_bas-relief_piece_2"));
    EXPECT_TRUE(Carries("inventory_crane_handle"));
    for (const char* used : {"inventory_scutch", "inventory_sturdy_musket", "inventory_honey_bowl",
                             "inventory_crystal_eye1", "inventory_crystal_eye2"})
        EXPECT_FALSE(Carries(used)) << used;

    // Once the lock is open the descent leads into the cave.
    game.App().GetScene(kRingsLock)->m_iCurState = 2;
    game.Click("Target_Back");
    ASSERT_TRUE(game.RunUntilState(kRuins, 200));
    game.AdvanceMs(kBeat);
    game.Click("Target_Screen_13");
    EXPECT_TRUE(game.RunUntilState(kCave, 200));
}

// The maze of the third chapter is not entered on the way: its progress from the tester's
// set-up comes back with the saved game all the same.
TEST_F(Ruins, TheTesterSetUpOfTheThirdMazeSurvivesAReloadElsewhere) {
    Run({Press("Target_Back"), UntilState(16), Wait(kBeat)});
    ASSERT_TRUE(game.Save());
    game.App().GetScene(46)->m_iCurState = 0; // as a game started again has it
    ASSERT_TRUE(game.Reload());
    ASSERT_EQ(game.State(), 16);
    EXPECT_EQ(game.App().GetScene(46)->m_iCurState, 3);
}

TEST_F(Ruins, TheFliesBuzzFromTheOpenSlabUntilTheHoneyLuresThemAway) {
    Run({Press("Target_zoom_2"), Wait(kBeat), Press("z2_Target_use_sturdy_musket")});
    EXPECT_EQ(Message(), "It is too heavy. Maybe I should try to push it out with a sturdy lever.");
    Run({Carry("inventory_sturdy_musket", "z2_Target_use_sturdy_musket")});
    EXPECT_TRUE(Sounding(163));
    EXPECT_FALSE(Looping(163));
    EXPECT_TRUE(Sounding(142));
    EXPECT_TRUE(Looping(142));
    EXPECT_EQ(Message(), "Oh! What an ugly flyes... gosh!");
    Run({Wait(kBeat)});
    EXPECT_FALSE(Visible("sk_zakr1"));
    EXPECT_TRUE(Visible("b_up_otkr2"));
    EXPECT_TRUE(Visible("anim_flyes_idle"));
    Run({Press("z2_Target_flyes")});
    EXPECT_EQ(Message().rfind("Gosh! I could not force myself", 0), 0u) << Message();
    Run({Carry("inventory_honey_bowl", "z2_Target_flyes")});
    EXPECT_EQ(Message().rfind("I have honey to lure this flyes away.", 0), 0u) << Message();
    EXPECT_TRUE(Carries("inventory_honey_bowl"));

    // The buzz comes back with the saved game.
    game.App().mCursor.AttachWidget(nullptr, 0, true);
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    ASSERT_EQ(game.State(), kRuins);
    EXPECT_TRUE(Looping(142));
    EXPECT_TRUE(Sounding(142));

    // The bowl taken first; the honey in the niche stops the buzz and sends the flies off.
    Run({Press("global_zoom_frame_close_button"), Wait(kBeat), Press("Target_zoom_1"), Wait(kBeat),
         Press("z1_bowl"), Wait(1500), Press("z1_Target_use_honey_bowl")});
    EXPECT_EQ(Message(), "Niche - a good place for a bowl empty or not.");
    Run({Carry("inventory_bowl", "z1_Target_use_honey_bowl")});
    EXPECT_EQ(Message(), "I'd better fill this bowl with something and only then put it back in here.");
    Run({Carry("inventory_honey_bowl", "z1_Target_use_honey_bowl")});
    EXPECT_TRUE(Scene().m_bHoneyBowlUsed);
    EXPECT_FALSE(Sounding(142));
    Run({Wait(kBeat)});
    EXPECT_TRUE(Scene().m_bHoneyBowlSet);
    EXPECT_TRUE(Visible("Target_Screen_13"));
    EXPECT_TRUE(Visible("anim_flyes_idle2"));
    EXPECT_FALSE(Visible("anim_flyes_idle"));
    EXPECT_FALSE(Visible("Target_zoom_2")); // nothing left behind the slab
    // The trowel is still there: the niche closed, not for good.
    Run({Wait(kBeat)});
    EXPECT_FALSE(Scene().m_bZoom1);
    Run({Press("Target_zoom_1"), Wait(kBeat), Press("z1_trowel"), Wait(1500)});
    EXPECT_TRUE(Scene().m_bZoom1);
}

TEST_F(Ruins, TheNicheTakesNoPressOnceTheHoneyBowlStandsInItAndItsPictureHasGone) {
    Run({Press("Target_zoom_1"), Wait(kBeat), Press("z1_bowl"), Wait(1500),
         Carry("inventory_honey_bowl", "z1_Target_use_honey_bowl"), Wait(kBeat), Wait(kBeat)});
    ASSERT_TRUE(Scene().m_bHoneyBowlSet);
    ASSERT_FALSE(Scene().m_bZoom1); // the trowel is still there: closed, not for good
    auto expectDeaf = [&](const char* when) {
        SCOPED_TRACE(when);
        Run({Press("Target_zoom_1"), Wait(kBeat)});
        ASSERT_TRUE(Scene().m_bZoom1);
        EXPECT_EQ(std::strtoul(game.Property("z1_Target_use_honey_bowl", "Color").c_str(), nullptr, 0) >> 24, 0u);
        Zestra::Widget* niche = game.FindWidget("z1_Target_use_honey_bowl")->GetFrameworkWidget();
        const Zestra::IntRect box = panel_tests::DrawnBox(niche);
        EXPECT_NE(game.App().GetWidgetManager()->HitTest(box.x + box.width / 2, box.y + box.height / 2, nullptr,
                                                        nullptr),
                  niche);
        Run({Press("global_zoom_frame_close_button"), Wait(kBeat)});
    };
    expectDeaf("in the same visit");
    game.EnterState(kTent);
    game.AdvanceMs(kBeat);
    game.EnterState(kRuins);
    game.AdvanceMs(1500);
    expectDeaf("after a re-entry");
}

TEST_F(Ruins, TheCodeWheelsTurnWithTheClueAndOpenOnlyAt357) {
    RevealDemon();
    // Before the clue is read in the tent a wheel only answers.
    Tent().m_bMagnifyingGlassUsed = false;
    game.Click("z3_Target_code1");
    EXPECT_EQ(Message().rfind("Don't know what should be picted on this medallion.", 0), 0u) << Message();
    EXPECT_EQ(Scene().m_iCode0, 0);
    Tent().m_bMagnifyingGlassUsed = true;

    // Seven steps round, then back to 0.
    for (int turn = 1; turn <= 8; ++turn) {
        game.Click("z3_Target_code1");
        EXPECT_EQ(Wheel(1), turn % 8);
    }
    // The hint points at the first wheel off its digit.
    for (int i = 0; i < 3; ++i)
        game.Click("z3_Target_code1");
    game.App().mHintWindow.ShowText("");
    for (int i = 0; i < 10 && !game.App().mHintManager.m_bHintAvailable; ++i)
        game.JumpMs(30000); // the hint recharged
    game.Click("GAMEMENU_hint_button");
    EXPECT_EQ(Message(), "I should set right code here...");
    game.AdvanceMs(1500);
    hxWidget* second = game.FindWidget("z3_Target_code2");
    EXPECT_FLOAT_EQ(std::stof(game.Property("particle1_hint_round", "Left")) +
                        std::stof(game.Property("particle1_hint_round", "PointerX")),
                    second->GetFloatByName("Left") + second->GetFloatByName("Width") / 2);

    struct Turn {
        int wheel, turns;
        bool open;
    } const turns[] = {{2, 5, false}, {3, 6, false}, {3, 1, true}};
    for (const Turn& t : turns) {
        for (int i = 0; i < t.turns; ++i)
            game.Click("z3_Target_code" + std::to_string(t.wheel));
        EXPECT_EQ(Scene().m_bZ3HandsOpenPlayed, t.open) << t.wheel;
    }
    EXPECT_EQ(Wheel(1) * 100 + Wheel(2) * 10 + Wheel(3), 357);
    EXPECT_TRUE(Visible("z3_bas-relief_piece_2"));
    game.AdvanceMs(kBeat);
    EXPECT_TRUE(Visible("demon2"));
    EXPECT_FALSE(Visible("demon"));
    // Open, the wheels stop.
    game.Click("z3_Target_code1");
    EXPECT_EQ(Wheel(1), 3);
    Run({Wait(kBeat), Press("z3_bas-relief_piece_2"), Wait(1500)});
    EXPECT_TRUE(Carries("inventory_bas-relief_piece_2"));
    EXPECT_FALSE(Scene().m_bZoom3);
}

// Followed press by press, the hint's wheel is always one the lock still wants turned: the
// wheels end on the lock's code and the hands open.
TEST_F(Ruins, TheHintLeadsTheWheelsToTheLocksCode) {
    RevealDemon();
    for (int press = 0; press < 30 && !Scene().m_bZ3HandsOpenPlayed; ++press) {
        const testing_support::HintSeen seen = testing_support::PressHintButton(game);
        EXPECT_EQ(Message(), "I should set right code here...");
        std::string pointed;
        for (const char* wheel : {"z3_Target_code1", "z3_Target_code2", "z3_Target_code3"})
            if (seen.At(game, wheel))
                pointed = wheel;
        ASSERT_FALSE(pointed.empty()) << "the hint points at no wheel, the wheels at " << Wheel(1) << Wheel(2)
                                      << Wheel(3);
        Run({Press(pointed)});
    }
    EXPECT_TRUE(Scene().m_bZ3HandsOpenPlayed);
    for (int w = 1; w <= 3; ++w)
        EXPECT_EQ(Wheel(w), TScreen_06::kCode[w - 1]) << "wheel " << w;
}

TEST_F(Ruins, OneEyeAndTheWheelsComeBackFromTheSave) {
    Run({Press("Target_zoom_3"), Wait(kBeat), Carry("inventory_crystal_eye1", "z3_Target_use_crystal"), Wait(kBeat)});
    // Wheels as a saved game may hold them; 12 is beyond the wheel.
    Scene().m_iCode0 = 3;
    Scene().m_iCode1 = 2;
    Scene().m_iCode2 = 12;
    ASSERT_TRUE(game.Save());
    const std::string saved = game.SaveSection("Screen_06_State");
    EXPECT_NE(saved.find("m_bEye1Set=\"1\" m_bEye2Set=\"0\""), std::string::npos) << saved;
    ASSERT_TRUE(game.Reload());
    ASSERT_EQ(game.State(), kRuins);
    EXPECT_TRUE(Scene().m_bEye1Set);
    EXPECT_FALSE(Scene().m_bEye2Set);
    EXPECT_TRUE(Scene().m_bZoom3);
    EXPECT_TRUE(Visible("crystal_eye"));
    EXPECT_TRUE(Visible("statue"));
    EXPECT_EQ(Wheel(1) * 100 + Wheel(2) * 10 + Wheel(3), 327);
    // The second eye reveals the demon; the last wheel goes round from 7.
    Run({Carry("inventory_crystal_eye2", "z3_Target_use_crystal"), Wait(kBeat), Press("z3_Target_code3")});
    EXPECT_TRUE(Scene().m_bZ3DemonPlayed);
    EXPECT_EQ(Wheel(3), 0);
}

// The second tester in full screen, where the loop runs at the display's rate and the game's
// frame update often follows an input only in the loop's next step.
class RuinsInFullScreen : public SceneFixture {
protected:
    RuinsInFullScreen() : SceneFixture({"Mara", 1, true, "Mara", false}) { Enter(kRuins); }
};

TEST_F(RuinsInFullScreen, EveryPictureTheStripMovesOnComesIntoTheHandOverAnOpenCloseUp) {
    // More carried than the strip shows, the second eye last of all.
    TInventory& strip = game.App().mInventory;
    for (const char* item : {"inventory_lantern", "inventory_lighter", "inventory_knife", "inventory_hatchet",
                             "inventory_cross", "inventory_glove", "inventory_acid", "inventory_brush",
                             "inventory_chair", "inventory_clamp", "inventory_coal", "inventory_detonator"})
        Give(item);
    strip.RemoveItem("inventory_crystal_eye2");
    Give("inventory_crystal_eye2");
    Run({Press("Target_zoom_3"), Wait(kBeat)});
    game.MoveToAt(512, 750);
    game.AdvanceMs(kBeat); // the panel rises
    // A step of the strip to the right, and at once the picture come into its last slot
    // pressed: it is in the hand. Let go over the close-up, it flies back.
    const int entries = int(strip.BuildDisplayList().size());
    ASSERT_GT(entries, TInventory::kSlots + 5);
    while (strip.FirstVisible() + TInventory::kSlots < entries) {
        game.Click("GAMEMENU_RArrow");
        const std::string last =
            strip.BuildDisplayList()[size_t(strip.FirstVisible() + TInventory::kSlots - 1)].inventoryWidgetName;
        SCOPED_TRACE(last);
        game.Click(last);
        EXPECT_EQ(Held(), last);
        game.ClickAt(512, 500);
        game.MoveToAt(512, 750);
        game.AdvanceMs(1500);
        ASSERT_EQ(Held(), "");
    }
    // The second eye, at the strip's right end, sets into the statue.
    Run({Carry("inventory_crystal_eye2", "z3_Target_use_crystal"), Wait(kBeat)});
    EXPECT_TRUE(SceneOf<TScreen_06>(kRuins).m_bEye2Set);
}

// An ordinary player in the ruins with everything done but the statue, whose eyes are
// neither set nor carried: the medallion waits for the demon, so the hint does not show
// the statue's close-up, though the clue was read in the tent.
class RuinsWithoutEyes : public SceneFixture {
protected:
    RuinsWithoutEyes() : SceneFixture({"Player", 1, false, ""}) { SetDifficulty(1); }
};

TEST_F(RuinsWithoutEyes, TheHintLeavesTheStatueAloneUntilBothEyesAreSet) {
    Enter(kTent);
    Enter(kRuins); // both places have their element in the saved game
    ReloadEdited("Screen_07", {{"m_bMagnifyingGlassUsed", "1"}});
    ReloadEdited("Screen_06", {{"m_bBowlTaken", "1"},
                               {"m_bTrowelTaken", "1"},
                               {"m_bMusketUsed", "1"},
                               {"m_bHoneyBowlUsed", "1"},
                               {"m_bHoneyBowlSet", "1"},
                               {"m_bScutchUsed", "1"},
                               {"m_bKirpichOpened", "1"},
                               {"m_bCraneHandleTaken", "1"}});
    ASSERT_EQ(game.State(), kRuins);
    const testing_support::HintSeen seen = testing_support::PressHintButton(game);
    EXPECT_FALSE(seen.At(game, "Target_zoom_3"));
    EXPECT_TRUE(seen.Nowhere()) << "nothing left to do from here";
    std::vector<int> visited;
    EXPECT_FALSE(game.App().GetScene(kRuins)->HasOpenTask(visited));
}

} // namespace ruins_test
