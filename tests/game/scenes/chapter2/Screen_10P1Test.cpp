// The vines on the island played by presses: the glove, the three levels moved point by
// point, the win and the felled tree; where points land, the pause before a point is
// picked up again, the reset, the way back with a point in hand, the skip; and what a
// save, a quit and a restart keep, at every stage.
#include "game/gameplay/Scene.h"
#include "game/scenes/chapter2/Screen_10P1.h"
#include "platform/WindowMessages.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/Screen_10P1Paths.h"

namespace screen_10p1_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kIsland = 26, kVines = 27;
const char* const kRules = "Untwine the thorny vines by draging them. Vines that still intersect are highlighted.";
const char* const kFree = "Screen\\Screen_10_p1\\rope";
const char* const kLit = "Screen\\Screen_10_p1\\rope_l";

class VinesScene : public SceneFixture {
protected:
    explicit VinesScene(int difficulty) : SceneFixture({"Player", 3, false, ""}) { SetDifficulty(difficulty); }
    TScreen_10P1& Vines() { return SceneOf<TScreen_10P1>(kVines); }
    void EnterWithGlove() { Enter(kVines, {{"inventory_glove", "Glove"}}); }
    void UseGlove() { Run({Carry("inventory_glove", "Target_use_glove")}); }
    void Level(int level) { Run(VinesMoves(level, 0)); }
    void ExpectAt(int point, float x, float y) {
        EXPECT_EQ(Vines().m_vVertex[size_t(point - 1)].x, x) << "point " << point;
        EXPECT_EQ(Vines().m_vVertex[size_t(point - 1)].y, y) << "point " << point;
    }
    // The vines of the level drawn lit, in rope order.
    std::vector<bool> Lit(int level) {
        std::vector<bool> lit;
        for (size_t r = 1; r <= VineRopes(level).size(); ++r) {
            const std::string image = game.Property(VineRopeName(int(r), level), "Image");
            EXPECT_TRUE(image == kLit || image == kFree) << image;
            lit.push_back(image == kLit);
        }
        return lit;
    }
    bool AnyVineShows() {
        for (int level = 1; level <= kVineLevels; ++level) {
            for (int k = 1; k <= VinePointCount(level); ++k)
                if (Visible(VinePointName(k, level)))
                    return true;
            for (size_t r = 1; r <= VineRopes(level).size(); ++r)
                if (Visible(VineRopeName(int(r), level)))
                    return true;
        }
        return false;
    }
    // Once the win has played: the tree is the hatchet's target, nothing of the vines shows.
    void ExpectTreeFree() {
        EXPECT_EQ(Vines().m_iCurState, 2);
        EXPECT_EQ(Vines().m_iLevel, kVinesDone);
        EXPECT_TRUE(Visible("Target_use_hatchet"));
        EXPECT_EQ(TargetKind(Vines(), "Target_use_hatchet"), 2);
        EXPECT_FALSE(Visible("Target_use_glove"));
        EXPECT_FALSE(AnyVineShows());
        EXPECT_FALSE(Hints().m_bSkipMode);
        EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");
    }
    bool OpenTask() {
        std::vector<int> visited;
        return Vines().HasOpenTask(visited);
    }
};

class VinesProfessional : public VinesScene {
protected:
    VinesProfessional() : VinesScene(3) {}
};

class VinesAtEase : public VinesScene {
protected:
    VinesAtEase() : VinesScene(1) {}
};

TEST_F(VinesProfessional, TheGloveTheThreeLevelsAndTheHatchetMakeTheBridge) {
    EnterWithGlove();
    EXPECT_EQ(Message(), "What's there behind the shrubs?");
    EXPECT_TRUE(OpenTask());
    const std::vector<DriverStep> path = VinesUntanglePath();
    size_t next = 0;
    RunThrough(path, next, "carry inventory_glove to Target_use_glove");
    TScreen_10P1& vines = Vines();
    EXPECT_EQ(vines.m_iCurState, 1);
    EXPECT_EQ(vines.m_iLevel, 1);
    EXPECT_FALSE(Carries("inventory_glove"));
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(Registered("Target_use_glove"));
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_10P1_skip");
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, kRules);
    // Level 1 at the layout's hot spots, on a circle: three pairs cross.
    ExpectAt(1, 480, 150);
    ExpectAt(4, 374, 476);
    EXPECT_EQ(vines.m_vStartVertex[3].x, 374);
    EXPECT_EQ(vines.m_vRopes.size(), 6u);
    EXPECT_EQ(Lit(1), (std::vector<bool>{true, false, true, true, true, false}));
    EXPECT_TRUE(Visible("point_1_lvl1"));
    EXPECT_FALSE(Visible("Target_use_glove"));
    EXPECT_TRUE(OpenTask());

    for (int level = 1; level <= kVineLevels; ++level) {
        SCOPED_TRACE(level);
        const std::vector<VineMove>& moves = VinesSolvingMoves(level);
        const VineMove& first = moves.front();
        RunThrough(path, next, "press at " + std::to_string(first.x) + ", " + std::to_string(first.y));
        ExpectAt(first.point, float(first.x), float(first.y));
        const std::string point = VinePointName(first.point, level);
        EXPECT_EQ(Float(point, "Left"), float(first.x - 20));
        EXPECT_EQ(Float(point, "Top"), float(first.y - 20));
        EXPECT_EQ(Held(), "");
        // The last put-down builds the next level at once.
        for (size_t m = 0; m + 1 < moves.size(); ++m)
            RunThrough(path, next, "wait 400 ms");
        EXPECT_EQ(vines.m_iLevel, level);
        RunThrough(path, next, "press at " + std::to_string(moves.back().x) + ", " + std::to_string(moves.back().y));
        EXPECT_EQ(vines.m_iLevel, level + 1);
        EXPECT_FALSE(Registered(VinePointName(1, level)));
        if (level < kVineLevels) {
            EXPECT_TRUE(Registered(VinePointName(1, level + 1)));
            EXPECT_TRUE(Visible(VinePointName(6, level + 1)));
            EXPECT_FALSE(Visible(VinePointName(1, level)));
            EXPECT_EQ(vines.m_vRopes.size(), VineRopes(level + 1).size());
        }
    }
    // The win plays out while the untangling still counts as running.
    EXPECT_EQ(vines.m_iCurState, 1);
    EXPECT_TRUE(Playing("screen\\Screen_10_p1\\win.xml"));
    EXPECT_FALSE(AnyVineShows());
    Run({path.begin() + long(next), path.end()});
    ExpectTreeFree();
    EXPECT_FALSE(OpenTask()) << "no hatchet";

    game.Click("Target_use_hatchet");
    EXPECT_EQ(Message().rfind("A tree... maybe I can use it as a bridge", 0), 0u);
    Run({Grant("inventory_hatchet2", "Hatchet")});
    EXPECT_TRUE(OpenTask());
    const std::vector<DriverStep> felling = VinesFellingPath();
    size_t fell = 0;
    RunThrough(felling, fell, "carry inventory_hatchet2 to Target_use_hatchet");
    EXPECT_TRUE(vines.m_bHatchedUsed);
    EXPECT_FALSE(Carries("inventory_hatchet2"));
    EXPECT_EQ(Held(), "");
    RunWhile([&] { return vines.m_iCurState != 3; });
    ASSERT_EQ(vines.m_iCurState, 3);
    const float felled = hxGetGameTime();
    EXPECT_TRUE(Visible("tree_fallen"));
    EXPECT_FALSE(Visible("tree"));
    // A second on the felled tree, then back to the island.
    WaitUntil(felled, 0.9f);
    EXPECT_EQ(game.State(), kVines);
    EXPECT_FALSE(TScene::IsFadingOut());
    Run({felling.begin() + long(fell), felling.end()});
    EXPECT_EQ(game.State(), kIsland);
    EXPECT_EQ(TScene::ProgressOf(kVines), 3);
    EXPECT_FALSE(OpenTask());
}

TEST_F(VinesProfessional, ARestartResumesTheLevelItsPointsAndTheFreedTree) {
    EnterWithGlove();
    UseGlove();
    Level(1);
    Run(VinesMoves(2, 0, 2));
    ASSERT_EQ(Vines().m_iLevel, 2);
    LeaveBy("Target_Back", kIsland);
    EXPECT_GT(Vines().m_fSkipPassedTime, 0.0f);

    SaveAndRestart("Player", 9);
    ASSERT_EQ(game.State(), kIsland);
    EXPECT_EQ(Vines().m_iCurState, 1);
    // The level shows as it was left: its appearance, saved as ended, is not played again.
    game.EnterState(kVines);
    EXPECT_FALSE(Playing("screen\\Screen_10_p1\\lvl2.xml"));
    EXPECT_EQ(game.Property("point_3_lvl2", "Color"), "0xffffffff");
    game.AdvanceMs(600);
    EXPECT_EQ(Vines().m_iLevel, 2);
    ExpectAt(2, 300, 360);
    ExpectAt(5, 420, 360);
    ExpectAt(1, 480, 150);
    EXPECT_EQ(Float("point_5_lvl2", "Left"), 400.0f);
    EXPECT_EQ(Vines().m_vStartVertex[1].x, 636);
    EXPECT_EQ(Lit(2), (std::vector<bool>{true, true, true, false, true, true, true}));
    EXPECT_TRUE(Registered("point_3_lvl2"));
    EXPECT_TRUE(Visible("point_3_lvl2"));
    EXPECT_FALSE(Visible("point_3_lvl1"));
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, kRules);
    // Solved by the player's own moves.
    Run(VinesMoves(2, 2));
    EXPECT_EQ(Vines().m_iLevel, 3);
    Level(3);
    Run({Wait(1500)});
    ExpectTreeFree();

    // Quit after the win: the tree waits for the hatchet.
    SaveAndRestart("Player", 10);
    ASSERT_EQ(game.State(), kVines);
    ExpectTreeFree();
    Run({Grant("inventory_hatchet2", "Hatchet")});
    Run(VinesFellingPath());
    EXPECT_EQ(game.State(), kIsland);

    // What the island reads comes back with the game.
    SaveAndRestart("Player", 11);
    EXPECT_TRUE(Vines().m_bHatchedUsed);
    EXPECT_EQ(Vines().m_iCurState, 3);
    // Entered once more, the scene shows the bridge and returns by itself.
    Enter(kVines);
    EXPECT_TRUE(Visible("tree_fallen"));
    ASSERT_TRUE(game.RunUntilState(kIsland, 400));
}

TEST_F(VinesAtEase, PointsLandOnThePlayAreaAndThePressAfterAPutDownTakesNothing) {
    EnterWithGlove();
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(Message(), "I should use glove here...");
    UseGlove();
    TScreen_10P1& vines = Vines();
    Run({Press("point_1_lvl1")});
    EXPECT_EQ(Held(), "point_1_lvl1");
    EXPECT_EQ(vines.m_iDraggedPoint, 1);
    // Left of the play area (a widened screen's margin) and on the game menu's panel.
    Run({PressAt(-100, 300)});
    EXPECT_EQ(Held(), "");
    ExpectAt(1, 0, 300);
    EXPECT_EQ(Float("point_1_lvl1", "Left"), -20.0f);
    // At once again: nothing; a moment later it is taken.
    Run({Press("point_1_lvl1")});
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(vines.m_iDraggedPoint, 0);
    Run({Wait(400), Press("point_1_lvl1"), PressAt(140, 760), Wait(400)});
    ExpectAt(1, 140, 639);
    // Any button puts it down.
    Run({Press("point_2_lvl1")});
    game.MouseMessageAt(platform::WM_RBUTTONDOWN, 600, 300);
    game.MouseMessageAt(platform::WM_RBUTTONUP, 600, 300);
    EXPECT_EQ(Held(), "");
    ExpectAt(2, 600, 300);
    // The reset: the level's start.
    Run({Wait(400)});
    game.Click("GAMEMENU_reset_button");
    ExpectAt(1, 480, 150);
    ExpectAt(2, 651, 274);
    EXPECT_EQ(Float("point_2_lvl1", "Left"), 631.0f);
    EXPECT_EQ(vines.m_iLevel, 1);
    // "Target_Back" with a point in hand: put down there, then away.
    Run({Press("point_3_lvl1")});
    LeaveBy("Target_Back", kIsland);
    ExpectAt(3, 80, 600);
    EXPECT_EQ(Held(), "");

    // Back again: the skip ends the untangling from level 1.
    Enter(kVines);
    EXPECT_EQ(vines.m_iLevel, 1);
    ExpectAt(3, 80, 600);
    EXPECT_EQ(vines.m_iDraggedPoint, 0);
    Skip();
    EXPECT_EQ(vines.m_iLevel, kVinesDone);
    EXPECT_FALSE(Registered("point_1_lvl1"));
    EXPECT_FALSE(Hints().m_bSkipMode);
    Run({Wait(1500)});
    ExpectTreeFree();
    Give("inventory_hatchet2");
    EXPECT_TRUE(AskHint());
    EXPECT_EQ(Message(), "I should use hatchet here...");
    int x = 0, y = 0;
    EXPECT_TRUE(Hints().PointsAt(0, x, y));
    EXPECT_NEAR(x, 480, 1);
}

// The rules tell the player to drag the vines: a point pressed, dragged with the button
// held and let go lands where it is let go, and a level is solved so; a click whose hand
// shakes a little leaves the point in the hand, and the next press puts it down.
TEST_F(VinesAtEase, APointDraggedWithTheButtonHeldLandsWhereItIsLetGo) {
    EnterWithGlove();
    UseGlove();
    TScreen_10P1& vines = Vines();
    ASSERT_EQ(game.App().mInGameMenu.m_strFinalAction, kRules);
    const std::vector<VineMove>& moves = VinesSolvingMoves(1);
    for (size_t m = 0; m < moves.size(); ++m) {
        SCOPED_TRACE(moves[m].point);
        ASSERT_EQ(vines.m_iLevel, 1);
        game.DragToAt(VinePointName(moves[m].point, 1), moves[m].x, moves[m].y);
        EXPECT_EQ(Held(), "");
        EXPECT_EQ(vines.m_iDraggedPoint, 0);
        // The last one solves the level, and the next is built at once.
        if (m + 1 < moves.size())
            ExpectAt(moves[m].point, float(moves[m].x), float(moves[m].y));
        Run({Wait(400)});
    }
    EXPECT_EQ(vines.m_iLevel, 2);

    int x = 0, y = 0;
    ASSERT_TRUE(game.WidgetCentre("point_2_lvl2", x, y));
    game.Press("point_2_lvl2");
    game.QueueMouse(platform::WM_MOUSEMOVE, x + 2, y - 1, true);
    game.QueueMouse(platform::WM_LBUTTONUP, x + 2, y - 1);
    game.RunFrames(1);
    EXPECT_EQ(Held(), "point_2_lvl2");
    Run({PressAt(300, 360)});
    EXPECT_EQ(Held(), "");
    ExpectAt(2, 300, 360);
    // Dragged right after a put-down: the pause takes nothing up, so nothing is carried.
    game.DragToAt("point_5_lvl2", 420, 360);
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(vines.m_vVertex[4].x, vines.m_vStartVertex[4].x);
}

TEST_F(VinesAtEase, ASaveWithoutPointsStartsLevelOneAndTheSkipEndsLevelThree) {
    Enter(kVines);
    game.Click("Target_use_glove");
    EXPECT_EQ(Message(), "Ah! What a thorny vine. I need a protection for hands to untwine this hindrance.");
    EXPECT_FALSE(OpenTask());
    LeaveBy("Target_Back", kIsland);
    // A save in the untangling whose targets hold no point (edited while the game waits in
    // the main menu, since leaving a scene saves).
    ASSERT_TRUE(game.Save());
    game.App().SetState(STATE_MAIN_MENU);
    const std::string path = game.App().mMenu->GetSaveFilePath();
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(path.c_str()));
    TiXmlElement* base = TiXmlHandle(&document)
                             .FirstChildElement("GameApp")
                             .FirstChildElement("Screen_10P1_State")
                             .FirstChildElement("Screen_10P1")
                             .FirstChildElement("HiddenObjectGame")
                             .ToElement();
    ASSERT_NE(base, nullptr);
    base->SetAttribute("m_iCurState", 1);
    ASSERT_TRUE(document.SaveFile(path.c_str()));
    ASSERT_TRUE(game.Reload());
    Enter(kVines);
    TScreen_10P1& vines = Vines();
    EXPECT_EQ(vines.m_iLevel, 1);
    ExpectAt(1, 480, 150);
    EXPECT_TRUE(Registered("point_5_lvl1"));
    EXPECT_TRUE(Visible("point_5_lvl1"));
    EXPECT_TRUE(Hints().m_bSkipMode);

    Level(1);
    Level(2);
    Run(VinesMoves(3, 0, 1));
    ASSERT_EQ(vines.m_iLevel, 3);
    Skip();
    EXPECT_EQ(vines.m_iLevel, kVinesDone);
    EXPECT_FALSE(Registered("point_1_lvl3"));
    Run({Wait(1500)});
    ExpectTreeFree();
}

} // namespace screen_10p1_test

