// The forest edge played through the game driver: the opening sequence on the first
// visit, the two close-ups, the lantern and the ways out, the monster's one appearance,
// a game saved during the opening sequence.
#include "game/menu/Menu.h"
#include "tests/game/scenes/ForestWayTest.h"

#include <functional>

namespace forest_edge_test {

using namespace testing_support;

const char* const kBoyFade = "screen\\screen_03\\boy_fade.xml";
const char* const kMonster = "screen\\screen_03\\monster3.xml";
const char* const kOpening = "Jacob?! What was that? A vision? I think I've breath in swamp gas... khe-khe...";
const char* const kShovel = "Jacob's toy showel! We are on the right way. I am sure the boy was taken to the forest.";

class ForestEdge : public ForestWayTest {
protected:
    ForestEdge() { game.EnterState(kForestEdge); }
    // Until the boy has vanished and the location answers.
    void FinishOpening() {
        RunWhile([&] { return Edge().m_iCurState == 0; });
        ASSERT_EQ(Edge().m_iCurState, 1);
    }
};

TEST_F(ForestEdge, TheFirstVisitOpensWithTheBoyVanishing) {
    game.AdvanceMs(700); // the fade-in is over
    EXPECT_TRUE(Playing(kBoyFade));
    EXPECT_TRUE(game.App().mInventory.IsPanelHidden());
    EXPECT_TRUE(Edge().targetObjects.empty());
    // No hint while the boy vanishes: the panel, and the button with it, is out of the screen.
    EXPECT_GE(std::stof(game.Property("GAMEMENU_hint_button", "OffsetTop")), 768.0f);
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction, "");

    FinishOpening();
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());
    EXPECT_EQ(Message(), kOpening);
    const std::pair<const char*, int> kTargets[] = {
        {"Target_Back", 5},   {"Target_Screen_04", 7}, {"Target_Screen_05", 2}, {"Target_info_1", 2},
        {"Target_zoom_1", 13}, {"Target_zoom_2", 13},   {"z2_Target_info_1", 1},
    };
    ASSERT_EQ(Edge().targetObjects.size(), std::size(kTargets));
    for (size_t i = 0; i < std::size(kTargets); ++i) {
        EXPECT_EQ(Edge().targetObjects[i].widgetName, kTargets[i].first);
        EXPECT_EQ(Edge().targetObjects[i].cursorKind, kTargets[i].second);
    }
    EXPECT_TRUE(game.App().HasTask("task_loc_03_monster_takes_boy"));
}

TEST_F(ForestEdge, TheCloseUpsGiveTheShovelAndTheBread) {
    FinishOpening();
    // Opened with the message box emptied; closed by its button after the check.
    auto inCloseUp = [&](const char* zoomTarget, const std::function<void()>& check) {
        game.App().mHintWindow.ShowText("");
        game.Click(zoomTarget);
        SettleFrame();
        check();
        game.Click("global_zoom_frame_close_button");
        SettleFrame();
    };
    // Close-up 1 says its message on every opening.
    for (int opening = 0; opening < 2; ++opening)
        inCloseUp("Target_zoom_1", [&] { EXPECT_EQ(Message(), kShovel) << "opening " << opening; });
    // The dead bird beside the bread, with no message on opening.
    inCloseUp("Target_zoom_2", [&] {
        EXPECT_EQ(Message(), "");
        game.Click("z2_Target_info_1");
        EXPECT_EQ(Message(), "This bird is dead. Something bad has happened here.");
    });

    Run(ForestEdgeFirstVisitPath());
    EXPECT_EQ(Message(), "This bread is stone stale. It is harder than rock and as heavy. Maybe something is hidden "
                         "inside it?");
    EXPECT_TRUE(Carries("inventory_showel"));
    EXPECT_TRUE(Carries("inventory_stale_bread"));
    EXPECT_TRUE(Edge().m_bShowelTaken && Edge().m_bStaleBreadTaken);
    EXPECT_FALSE(Edge().m_bZoom1 || Edge().m_bZoom2);
    EXPECT_EQ(TargetKind(Edge(), "Target_zoom_1"), -1);
    EXPECT_EQ(TargetKind(Edge(), "Target_zoom_2"), -1);
    EXPECT_FALSE(Visible("showel"));
    EXPECT_FALSE(Visible("stale_bread"));
    EXPECT_FALSE(Visible("global_zoom_frame"));
}

TEST_F(ForestEdge, TheLanternLightsTheWayIntoTheForest) {
    FinishOpening();
    Give("inventory_showel");
    // In the dark without it; any other item does nothing.
    game.Click("Target_Screen_05");
    EXPECT_EQ(Message(), "It is too dark there in the deep scary forest. So creepy... I have goosebumps on my skin "
                         "and won't go there without a lantern.");
    game.PickUpItem("inventory_showel");
    game.DropItemOn("Target_Screen_05");
    EXPECT_FALSE(Edge().m_bScr05Opened);
    EXPECT_EQ(TargetKind(Edge(), "Target_Screen_05"), 2);
    game.AdvanceMs(1500); // the showel back in its slot

    Give("inventory_lantern");
    Run(ForestEdgeIntoForestPath());
    EXPECT_EQ(game.State(), 14);
    EXPECT_TRUE(Edge().m_bScr05Opened);
    EXPECT_TRUE(Carries("inventory_lantern"));
    EXPECT_EQ(TargetKind(Edge(), "Target_Screen_05"), 6);
}

TEST_F(ForestEdge, TheMonsterShowsOnceWhenTheLanternIsCarried) {
    FinishOpening();
    game.AdvanceMs(1000);
    EXPECT_FALSE(Playing(kMonster)); // no lantern yet
    Give("inventory_lantern");
    for (int visit = 0; visit < 2; ++visit) {
        Run(ForestEdgeToSwampPath());
        ASSERT_EQ(game.State(), kSwamp);
        Run(SwampToForestEdgePath());
        game.AdvanceMs(700); // the fade-in
        EXPECT_EQ(Playing(kMonster), visit == 0) << "visit " << visit;
        EXPECT_TRUE(Edge().m_bMonsterPlayed);
    }
}

TEST_F(ForestEdge, AGameSavedDuringTheOpeningResumesIt) {
    game.AdvanceMs(1000);
    ASSERT_TRUE(Playing(kBoyFade));
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    EXPECT_EQ(game.State(), kForestEdge);
    EXPECT_EQ(Edge().m_iCurState, 0);
    EXPECT_TRUE(game.App().mInventory.IsPanelHidden());
    FinishOpening();
    EXPECT_EQ(Edge().targetObjects.size(), 7u);
    EXPECT_EQ(Message(), kOpening);
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());
    // Later visits skip it: the forest's render goes.
    Run(ForestEdgeToSwampPath());
    Run(SwampToForestEdgePath());
    EXPECT_EQ(game.Property("03_wood_render2", "Image"), "");
    EXPECT_FALSE(Playing(kBoyFade));
}

TEST_F(ForestEdge, ACloseUpSavedOpenOpensAgainWithItsMessage) {
    FinishOpening();
    game.Click("Target_zoom_1");
    SettleFrame();
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    EXPECT_TRUE(Edge().m_bZoom1);
    EXPECT_FALSE(Frame().IsAnimating()); // at once, without the zoom
    EXPECT_TRUE(Visible("global_zoom_frame"));
    EXPECT_TRUE(Visible("z1_showel"));
    EXPECT_EQ(Message(), kShovel);
    Run({steps::Press("z1_showel"), steps::Wait(1500)});
    EXPECT_TRUE(Carries("inventory_showel"));
    EXPECT_FALSE(Edge().m_bZoom1);
}

// The close-up spots sparkle at the easiest level only, until their item is taken; the
// fallen tree's sparkle shows at every level until it is cut through.
TEST_F(ForestWayTest, SparklesFollowTheDifficulty) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE("difficulty " + std::to_string(level));
        game.App().mMenu->m_Difficulty.m_iDifficulty = level;
        game.EnterState(kForestEdge);
        RunWhile([&] { return Edge().m_iCurState == 0; });
        EXPECT_EQ(Visible("Particle_zoom_1"), level == 1);
        EXPECT_EQ(Visible("Particle_zoom_2"), level == 1);
        game.EnterState(kSwamp);
        EXPECT_EQ(Visible("Particle_zoom_1"), level == 1);
        EXPECT_EQ(Visible("Particle_zoom_2"), level == 1);
        EXPECT_TRUE(Visible("Particle_use_saw"));
    }
    // Once a spot's item is taken its sparkle goes.
    game.App().mMenu->m_Difficulty.m_iDifficulty = 1;
    game.EnterState(kForestEdge);
    Run(ForestEdgeFirstVisitPath());
    EXPECT_FALSE(Visible("Particle_zoom_1"));
    EXPECT_FALSE(Visible("Particle_zoom_2"));
}

} // namespace forest_edge_test
