// The first location played through the game driver on the sample data: the colonel's
// story and the demonic cart, the tutorial's ten steps, the way without it, the rest of the
// location with the tester's items, its click rules, saves in the middle of things and its
// place in the hint graph.
#include "engine/anim/hxAnimationRegistry.h"
#include "framework/MissingData.h"
#include "game/GameApp.h"
#include "game/Menu.h"
#include "game/TutorialWindow.h"
#include "game/ZoomScreenFrame.h"
#include "game/scenes/chapter1/Screen_01.h"
#include "game/scenes/chapter1/Screen_02.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace screen_01_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kFirstLocation = 7, kArrowBoard = 8, kCamp = 9, kHill = 45;

const char* const kTelegaOut = "screen\\screen_01\\telega_out.xml";

// Where the tutorial's arrow points at each step (none at 8).
const char* const kStepTargets[] = {"GAMEMENU_BookTarget", "journal_exit1", "wheel",
                                    "wheel",               "Target_zoom_2", "inventory_wheel",
                                    "z2_Target_use_wheel", "Target_close_zoom", "",
                                    "Target_Screen_02"};

class FirstLocation : public ::testing::Test {
protected:
    FirstLocation() { Zestra::ClearMissingData(); }
    ~FirstLocation() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }

    // A game at that difficulty, the player given (the second tester carries the items).
    GameDriver& Start(int difficulty, const char* player = "Tester", std::shared_ptr<GameProfile> profile = nullptr) {
        if (!profile)
            profile = std::make_shared<GameProfile>();
        GameDriver::Options options;
        options.player = player;
        game = std::make_unique<GameDriver>(profile, options);
        game->App().mMenu->m_Difficulty.m_iDifficulty = difficulty;
        return *game;
    }
    // The second tester, who is granted the wooden bars, the wheel and the slingshot.
    GameDriver& StartAsTester(int difficulty) {
        auto profile = std::make_shared<GameProfile>();
        WriteTesterSetting(*profile, true, "");
        return Start(difficulty, "Tester2", profile);
    }

    TScreen_01& Scene() { return *dynamic_cast<TScreen_01*>(game->App().GetScene(kFirstLocation)); }
    TTutorialWindow& Tutorial() { return game->App().mTutorialWindow; }
    bool Visible(const std::string& widget) { return game->Property(widget, "Visible") == "1"; }
    bool Playing(const char* path) {
        AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(path);
        return animation && animation->IsPlaying();
    }
    bool Targeted(const std::string& widget) {
        const auto& targets = Scene().targetObjects;
        return std::any_of(targets.begin(), targets.end(), [&](const TTargetObject& t) { return t.widgetName == widget; });
    }
    std::string Message() { return game->App().mHintWindow.Message(); }
    bool Carries(const char* item) { return game->App().mInventory.HasItem(item); }

    std::unique_ptr<GameDriver> game;
};

// ---- the happy paths ----

TEST_F(FirstLocation, TheStoryThenTheTutorialsTenStepsToTheCamp) {
    Start(1);
    std::vector<DriverStep> path = FirstLocationOpeningPath(TutorialAnswer::kAccept);
    // Before the vision: the colonel in, his story told, the panel hidden meanwhile.
    path.insert(path.begin() + 2, Call("the colonel waits", [this](GameDriver& g) {
                    EXPECT_EQ(Scene().m_iCurState, 1);
                    EXPECT_TRUE(g.App().mInventory.IsPanelHidden());
                }));
    path.insert(path.begin() + 4, Call("his story", [this](GameDriver& g) {
                    EXPECT_EQ(Scene().m_iCurState, 2);
                    EXPECT_TRUE(g.HasWidget("tr011_background"));
                }));
    path.insert(path.end() - 1, Call("the offer", [this](GameDriver& g) {
                    EXPECT_EQ(Scene().m_iCurState, 3);
                    EXPECT_TRUE(Scene().m_bDemonicCartAnimPlayed);
                    EXPECT_EQ(g.App().mDlgYN.GetKind(), TDlgYN::kTutorial);
                    EXPECT_TRUE(g.HasWidget("YN_Yes"));
                    const std::vector<std::string> tasks = g.App().GetTasks();
                    EXPECT_NE(std::find(tasks.begin(), tasks.end(), "task_loc_01_demon_cart"), tasks.end());
                    EXPECT_FALSE(Visible("Target_Colonel"));
                    EXPECT_TRUE(Visible("Particle_zoom_2")) << "sparkles at difficulty 1";
                }));
    RunSteps(*game, path);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Scene().m_bTutorialStarted);
    EXPECT_FALSE(game->App().mInventory.IsPanelHidden());

    RunSteps(*game, FirstLocationTutorialPath([this](GameDriver& g, int step) {
        EXPECT_EQ(Scene().m_iCurrentMessage, step);
        if (step < 10 && *kStepTargets[step]) {
            EXPECT_EQ(Tutorial().Target(), kStepTargets[step]);
        }
        if (step == 6) {
            // Let go inside the close-up: back to step 5 once the wheel has flown home.
            g.Click("z2_background");
            g.AdvanceMs(1500);
            EXPECT_EQ(Scene().m_iCurrentMessage, 5);
            EXPECT_EQ(Tutorial().Target(), "inventory_wheel");
            g.PickUpItem("inventory_wheel");
            EXPECT_EQ(Scene().m_iCurrentMessage, 6);
        }
        if (step == 7) {
            EXPECT_TRUE(Scene().m_bWheelSet);
            EXPECT_TRUE(Scene().m_bZoom2) << "the close-up waits for the player";
            EXPECT_FALSE(Carries("inventory_wheel"));
        }
        if (step == 9) {
            EXPECT_FALSE(Scene().m_bZoom2);
            EXPECT_TRUE(Targeted("Target_Screen_02"));
        }
    }));
    EXPECT_EQ(game->State(), kCamp);
}

TEST_F(FirstLocation, DeclinedTheWheelClosesItsCloseUpAndTheCartRollsAside) {
    Start(1);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kDecline));
    EXPECT_TRUE(Tutorial().m_bDisabled);
    EXPECT_FALSE(Scene().m_bTutorialStarted);
    RunSteps(*game, {Press("wheel"), Wait(1000), Press("Target_zoom_2"), Wait(500),
                     Carry("inventory_wheel", "z2_Target_use_wheel")});
    // The fitting's end closes the close-up with its flourish; the cart rolls once it has hidden.
    for (int i = 0; i < 500 && !Playing(kTelegaOut); ++i)
        game->RunFrames(1);
    ASSERT_TRUE(Playing(kTelegaOut));
    EXPECT_FALSE(Scene().m_bZoom2);
    EXPECT_FALSE(game->App().mZoomFrame->IsAnimating());
    EXPECT_FALSE(Visible("global_zoom_frame"));
    RunSteps(*game, {Wait(1500)});
    EXPECT_FALSE(Playing(kTelegaOut));
    EXPECT_TRUE(Targeted("Target_Screen_02"));
    EXPECT_EQ(Scene().m_iCurrentMessage, -1);
    EXPECT_FALSE(Tutorial().m_bOpened);
    EXPECT_TRUE(Visible("Particle_zoom_3")) << "the chest sparkles once the way is free";
    RunSteps(*game, FirstLocationToCampPath());
}

TEST_F(FirstLocation, AtDifficultyTwoNoOfferNoStepAndNoSparkle) {
    Start(2);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
    EXPECT_FALSE(game->HasWidget("YN_Yes"));
    EXPECT_TRUE(Tutorial().m_bDisabled);
    EXPECT_FALSE(game->App().mInventory.IsPanelHidden());
    for (const char* sparkle : {"Particle_zoom_1", "Particle_zoom_2", "Particle_zoom_3"})
        EXPECT_FALSE(Visible(sparkle)) << sparkle;
    RunSteps(*game, FirstLocationWheelPath());
    EXPECT_FALSE(Tutorial().m_bOpened);
    EXPECT_TRUE(Targeted("Target_Screen_02"));
    RunSteps(*game, FirstLocationChestPath());
    EXPECT_EQ(game->State(), kArrowBoard);
}

TEST_F(FirstLocation, TheTestersItemsShootTheTeapotAndMendTheLadderToTheHill) {
    StartAsTester(2);
    RunSteps(*game, FirstLocationOpeningPath(TutorialAnswer::kNotOffered));
    for (const char* item : {"inventory_wooden_bars", "inventory_wheel", "inventory_slingshot"})
        EXPECT_TRUE(Carries(item)) << item;
    const std::vector<std::string> tasks = game->App().GetTasks();
    EXPECT_EQ(tasks.size(), 3u) << "the tester's three tasks, the cart's among them";
    RunSteps(*game, FirstLocationTeapotPath());
    EXPECT_TRUE(Scene().m_bSlingshotUsed);
    EXPECT_TRUE(Scene().m_bTeapotTaken);
    EXPECT_FALSE(Carries("inventory_slingshot"));
    EXPECT_TRUE(Carries("inventory_empty_teapot"));
    RunSteps(*game, FirstLocationHillPath());
    EXPECT_EQ(game->State(), kHill);
    TScreen_01& first = Scene();
    EXPECT_TRUE(first.m_bScr20Opened);
    EXPECT_TRUE(first.m_bWoodenBarsPlayed);
    EXPECT_FALSE(first.m_bZoom1);
    EXPECT_FALSE(Carries("inventory_wooden_bars"));
}

} // namespace screen_01_test
