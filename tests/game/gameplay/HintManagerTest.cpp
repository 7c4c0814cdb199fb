// The hint and skip button on the sample data: recharge and skip fill by difficulty, the
// refusals, the two hint particles, the panel's two modes, the saved element, and a
// steady frame that allocates nothing. A small scene of the test's own answers the
// button where no scene does yet.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "framework/sound/SoundEngine.h"
#include "framework/sound/SoundVoices.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/gameplay/HintMakerInterface.h"
#include "game/gameplay/HintManager.h"
#include "tests/game/FirstLocationTest.h"
#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <tinyxml.h>

namespace hint_manager_test {

const char* const kSkipName = "s_test_skip";
const char* const kBlocked = "Hint and skip function is blocked in professional mode...";
constexpr float kButtonX = 931, kButtonY = 647;

// The current scene as the hint button sees it: where it points, whether its puzzle can
// be reset, and what it was asked.
struct TestScene : THintMakerInterface {
    bool MakeHint() override {
        ++hints;
        hintTime = hxGetGameTime();
        if (point)
            gGameApp->mHintManager.HintAt(x, y, 0);
        return point;
    }
    void OnHintReady() override { ++ready; }
    void ResetPuzzle() override { ++resets; }
    bool CanResetPuzzle() override { return canReset; }

    bool point = true, canReset = false;
    int x = 300, y = 200;
    int hints = 0, ready = 0, resets = 0;
    float hintTime = 0;
};

struct SkipCallback {
    void Run(void*) { ++runs; }
    int runs = 0;
};

class HintButton : public FirstLocationTest {
protected:
    HintButton() {
        Hints().SetHintMaker(&scene);
        names.Add(kSkipName, &skip, &SkipCallback::Run);
        SetDifficulty(1);
    }
    ~HintButton() override { Hints().SetHintMaker(nullptr); }

    THintManager& Hints() { return game.App().mHintManager; }
    void SetDifficulty(int level) { game.App().mMenu->m_Difficulty.m_iDifficulty = level; }
    static float Now() { return hxGetGameTime(); }
    float Float(const char* widget, const char* property) {
        return float(std::atof(game.Property(widget, property).c_str()));
    }
    bool Visible(const char* widget) { return Float(widget, "Visible") != 0; }
    unsigned Alpha(const char* widget) {
        return unsigned(std::strtoul(game.Property(widget, "Color").c_str(), nullptr, 16) >> 24);
    }
    // The meters: each frame of their animations is a tile index.
    int HintFrame() { return int(Float("GAMEMENU_c", "TileAnimFrameIndex")); }
    int SkipFrame() { return int(Float("GAMEMENU_skip_zapolnenie", "TileAnimFrameIndex")); }
    bool Sounding(int effect) {
        const TSoundBankEntry* entry = game.App().mSoundBank.Find(effect);
        Zestra::SoundInstance* sound = entry ? Zestra::FindSound(entry->soundId) : nullptr;
        return sound && (sound->flags & Zestra::SOUND_PLAYING);
    }
    // Updates until the game clock is seconds past since; long waits jump most of the way.
    void WaitUntil(float since, float seconds) { game.RunGameSeconds(since, seconds); }
    void Charge() {
        if (!Hints().m_bHintAvailable)
            WaitUntil(Now(), Hints().GetRechargeTime() + 0.1f);
        ASSERT_TRUE(Hints().m_bHintAvailable);
    }
    // The player's saved game, with the hint manager's element as given; the game waits
    // in the main menu (leaving a scene would save over the file).
    void WriteHintElement(const char* attributes) {
        game.App().SetState(STATE_MAIN_MENU);
        const std::string path = game.App().mMenu->GetSaveFilePath();
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(path.c_str()));
        TiXmlElement* root = document.FirstChildElement("GameApp");
        ASSERT_NE(root, nullptr);
        root->RemoveChild(root->FirstChildElement("HintManager"));
        TiXmlDocument element;
        element.Parse((std::string("<HintManager ") + attributes + " />").c_str());
        ASSERT_NE(element.FirstChildElement(), nullptr) << attributes;
        root->InsertEndChild(*element.FirstChildElement());
        ASSERT_TRUE(document.SaveFile(path.c_str()));
    }
    // Reloaded, the scene's entry makes the scene the hint maker again: the test's scene
    // takes its place.
    void Reload() {
        ASSERT_TRUE(game.Reload());
        Hints().SetHintMaker(&scene);
        game.RunFrames(1);
    }
    int AnimationFrame(const char* path) {
        AnimationContainer* animation = g_pHxAnimationRegistry->GetAnimation(path);
        return animation ? animation->currentFrame : -1;
    }

    TestScene scene;
    SkipCallback skip;
    hxCallbackNames names; // after what its callback reaches
};

// The driver's clock starts at 0, as the saved game is made anew: 0 is no mark of a
// charged hint there.
TEST_F(HintButton, ANewGameRechargesFromTheClocksStart) {
    EXPECT_FALSE(Hints().m_bHintAvailable);
    WaitUntil(0, 19.9f);
    EXPECT_FALSE(Hints().m_bHintAvailable);
    WaitUntil(0, 20.05f);
    EXPECT_TRUE(Hints().m_bHintAvailable);
    EXPECT_EQ(scene.ready, 1);
}

TEST_F(HintButton, RechargeAndSkipFillFollowTheDifficulty) {
    const struct {
        int level;
        float recharge, fill;
        int skipFrameAfter10s; // trunc(10 / fill x 100)
    } levels[] = {{1, 20, 45, 22}, {2, 40, 90, 11}};
    for (const auto& l : levels) {
        SCOPED_TRACE("difficulty " + std::to_string(l.level));
        SetDifficulty(l.level);
        Charge();
        scene.hints = scene.ready = 0;
        game.Click("GAMEMENU_hint_button");
        ASSERT_EQ(scene.hints, 1);
        EXPECT_FALSE(Hints().m_bHintAvailable);
        EXPECT_EQ(HintFrame(), 0);
        const float used = scene.hintTime;
        WaitUntil(used, l.recharge - 0.05f);
        EXPECT_EQ(HintFrame(), 149);
        EXPECT_EQ(scene.ready, 0);
        // Pressed while recharging, the button does nothing.
        game.Click("GAMEMENU_hint_button");
        EXPECT_EQ(scene.hints, 1);
        WaitUntil(used, l.recharge);
        EXPECT_EQ(HintFrame(), 150);
        EXPECT_TRUE(Hints().m_bHintAvailable);
        EXPECT_EQ(scene.ready, 1);
        game.RunFrames(30);
        EXPECT_EQ(scene.ready, 1);

        // A mini-game entered 10 s after it first started shows its fill at once; its
        // button runs the skip only once full.
        skip.runs = 0;
        Hints().StartSkipMode(kSkipName, 10);
        const float started = Now() - 10;
        game.RunFrames(1);
        EXPECT_EQ(SkipFrame(), l.skipFrameAfter10s);
        game.Click("GAMEMENU_skip_button");
        WaitUntil(started, l.fill - 0.05f);
        EXPECT_EQ(SkipFrame(), 99);
        game.Click("GAMEMENU_skip_button");
        EXPECT_EQ(skip.runs, 0);
        WaitUntil(started, l.fill);
        EXPECT_EQ(SkipFrame(), 100);
        game.Click("GAMEMENU_skip_button");
        EXPECT_EQ(skip.runs, 1);
        Hints().StopSkipMode();
        game.RunFrames(1);
    }
}

TEST_F(HintButton, ASkipStartedBeforeTheClocksZeroStillFills) {
    // The mini-game ran longer in earlier sessions than this session's clock has.
    const float passed = Now() + 30;
    Hints().StartSkipMode(kSkipName, passed);
    const float started = Now() - passed;
    game.RunFrames(1);
    EXPECT_EQ(SkipFrame(), int((Now() - started) / 45 * 100));
    game.Click("GAMEMENU_skip_button");
    EXPECT_EQ(skip.runs, 0);
    WaitUntil(started, 45);
    EXPECT_EQ(SkipFrame(), 100);
    game.Click("GAMEMENU_skip_button");
    EXPECT_EQ(skip.runs, 1);
}

TEST_F(HintButton, TheProfessionalLevelRefusesHintAndSkip) {
    SetDifficulty(3);
    Charge();
    game.Click("GAMEMENU_hint_button");
    EXPECT_EQ(game.App().mHintWindow.Message(), kBlocked);
    EXPECT_EQ(scene.hints, 0);
    EXPECT_FALSE(Sounding(11));
    EXPECT_TRUE(Hints().m_bHintAvailable);

    Hints().StartSkipMode(kSkipName, 1000);
    game.RunFrames(1);
    game.App().mHintWindow.ShowText("");
    game.Click("GAMEMENU_skip_button");
    EXPECT_EQ(game.App().mHintWindow.Message(), kBlocked);
    EXPECT_EQ(skip.runs, 0);
}

TEST_F(HintButton, NothingWhileAnItemIsCarriedOrTheJournalIsOpen) {
    Charge();
    hxWidget* item = g_pHxManager->CreateWidget("Bitmap", "inventory_test_item", nullptr, "");
    game.App().mCursor.AttachWidget(item, TGameCursor::kStay, false);
    game.Click("GAMEMENU_hint_button");
    EXPECT_EQ(scene.hints, 0);
    game.App().mCursor.AttachWidget(nullptr, TGameCursor::kStay, false);

    game.Click("GAMEMENU_BookTarget");
    game.AdvanceMs(1000);
    ASSERT_TRUE(game.App().mInGameMenu.IsJournalOpen());
    hxRegisterCallback::Run("OnGameMenuGetHint", nullptr); // the button, under the open book
    EXPECT_EQ(scene.hints, 0);
    game.Click("GAMEMENU_BookTarget");
    game.AdvanceMs(1000);
    ASSERT_FALSE(game.App().mInGameMenu.IsJournalOpen());

    game.Click("GAMEMENU_hint_button");
    EXPECT_EQ(scene.hints, 1);
    EXPECT_FALSE(Hints().m_bHintAvailable);
}

TEST_F(HintButton, NothingToPointAtKeepsTheChargeButSounds) {
    Charge();
    scene.point = false;
    game.Click("GAMEMENU_hint_button");
    EXPECT_EQ(scene.hints, 1);
    EXPECT_TRUE(Sounding(11));
    EXPECT_TRUE(Hints().m_bHintAvailable);
    EXPECT_FALSE(Visible("particle1_hint_line"));
}

// A point 315 pixels from where the flight is measured: 1 s to fly.
TEST_F(HintButton, AHintFliesThenItsRingShowsAndFades) {
    enum Ring { kHidden, kFadingIn, kOpaque, kFadingOut, kGone };
    const float start = Now();
    Hints().HintAt(945, 315, 0);
    const struct {
        float seconds;
        bool line;
        Ring ring;
    } moments[] = {
        {0.5f, true, kHidden},    {0.74f, true, kHidden},   {0.76f, true, kFadingIn}, {0.99f, true, kFadingIn},
        {1.01f, false, kOpaque},  {2.5f, false, kOpaque},   {3.2f, false, kFadingOut}, {3.26f, false, kGone},
        {6.0f, false, kGone},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.seconds);
        WaitUntil(start, m.seconds);
        EXPECT_EQ(Visible("particle1_hint_line"), m.line);
        EXPECT_EQ(Visible("particle1_hint_round"), m.ring != kHidden);
        const unsigned alpha = Alpha("particle1_hint_round");
        switch (m.ring) {
        case kFadingIn:
        case kFadingOut:
            EXPECT_GT(alpha, 0u);
            EXPECT_LT(alpha, 255u);
            break;
        case kOpaque:
            EXPECT_EQ(alpha, 255u);
            break;
        case kGone:
            EXPECT_EQ(alpha, 0u);
            break;
        default:
            break;
        }
        if (m.ring != kHidden) { // its pivot on the point
            EXPECT_FLOAT_EQ(Float("particle1_hint_round", "Left") + Float("particle1_hint_round", "PointerX"), 945);
            EXPECT_FLOAT_EQ(Float("particle1_hint_round", "Top") + Float("particle1_hint_round", "PointerY"), 315);
        }
    }
    EXPECT_FALSE(Visible("particle2_hint_line"));
    EXPECT_FALSE(Visible("particle2_hint_round"));
}

TEST_F(HintButton, TheLineFadesOverTheLastFifthOfItsFlight) {
    Hints().HintAt(945, 315, 0); // 1 s
    game.RunFrames(50);
    EXPECT_EQ(Alpha("particle1_hint_line"), 255u);
    game.RunFrames(40); // 0.9 s
    EXPECT_EQ(Alpha("particle1_hint_line"), 127u);
}

// The line stops where a line from the button touches the ring of radius 50 around the
// point; one that would end closer than 300 pixels to the button is not drawn.
TEST_F(HintButton, TheLineEndsWhereItTouchesTheRing) {
    const struct {
        int x, y;
        bool drawn;
    } points[] = {
        {100, 100, true}, {300, 600, true}, {931, 200, true}, {600, 647, true},
        {931 + 60, 647, false},      // just outside the ring: a short line
        {931 + 20, 647 - 30, false}, // the button inside the ring
    };
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        Hints().ClearTargets();
        const float start = Now();
        Hints().HintAt(p.x, p.y, 0);
        game.RunFrames(1);
        const float flight = 2 * std::sqrt(std::hypot(p.x - 945.0f, p.y - 630.0f) / 1260);
        WaitUntil(start, 0.95f * flight); // drawn at its full length
        ASSERT_TRUE(Visible("particle1_hint_line"));
        EXPECT_EQ(Alpha("particle1_hint_line") != 0, p.drawn);
        EXPECT_FLOAT_EQ(Float("particle1_hint_line", "Layer"), 12);
        // The line's centre lies 100 pixels short of its end E, along its turn.
        const float angle = (-90 - Float("particle1_hint_line", "Rotate")) / 57.295776f;
        const float ux = std::cos(angle), uy = std::sin(angle);
        const float cx = Float("particle1_hint_line", "Left") + Float("particle1_hint_line", "Width") / 2;
        const float cy = Float("particle1_hint_line", "Top") + Float("particle1_hint_line", "Height") / 2;
        const float toPoint = std::hypot(p.x - kButtonX, p.y - kButtonY);
        if (toPoint < 50) {
            // E lies on the ring straight through the point: from the button, away from it.
            EXPECT_NEAR(ux * (p.x - kButtonX) + uy * (p.y - kButtonY), -toPoint, 0.01f);
            continue;
        }
        const float touching = std::sqrt(toPoint * toPoint - 2500); // |E - button|
        if (touching > 100) {
            EXPECT_NEAR(std::hypot(cx - kButtonX, cy - kButtonY), touching - 100, 0.01f);
            EXPECT_NEAR(ux * (cx - kButtonX) + uy * (cy - kButtonY), touching - 100, 0.01f);
        } else {
            EXPECT_NEAR(std::hypot(cx - kButtonX, cy - kButtonY), 0, 0.01f);
        }
        const float ex = kButtonX + touching * ux, ey = kButtonY + touching * uy;
        EXPECT_NEAR(std::hypot(ex - p.x, ey - p.y), 50, 0.05f);
        EXPECT_NEAR((ex - kButtonX) * (ex - p.x) + (ey - kButtonY) * (ey - p.y), 0, 0.05f * touching);
    }
}

TEST_F(HintButton, TheRingTurnsEachFrameAndClearingStopsBoth) {
    Hints().HintAt(400, 300, 0);
    Hints().HintSecondAt(600, 200, 0);
    game.AdvanceMs(2000);
    for (const char* ring : {"particle1_hint_round", "particle2_hint_round"}) {
        SCOPED_TRACE(ring);
        ASSERT_TRUE(Visible(ring));
        const float before = Float(ring, "Rotate");
        game.RunFrames(1);
        EXPECT_FLOAT_EQ(Float(ring, "Rotate"), before - 20);
    }
    EXPECT_FLOAT_EQ(Float("particle2_hint_round", "Left") + Float("particle2_hint_round", "PointerX"), 600);
    Hints().ClearTargets();
    game.RunFrames(1);
    for (const char* widget :
         {"particle1_hint_line", "particle1_hint_round", "particle2_hint_line", "particle2_hint_round"})
        EXPECT_FALSE(Visible(widget)) << widget;
}

// A scene names a widget: the hint and the sparkle go to its centre (half its size in
// whole pixels); no widget, no hint.
TEST_F(HintButton, AWidgetIsHintedAtItsCentre) {
    hxWidget* target = g_pHxManager->CreateWidget("Bitmap", "i_test_target", nullptr, "");
    target->SetPropertyByName("Left", "200.7", 0);
    target->SetPropertyByName("Top", "300", 0);
    target->SetPropertyByName("Width", "101", 0);
    target->SetPropertyByName("Height", "51", 0);
    game.App().mEffects.LoadLayouts(); // as a scene's entry loads them
    Hints().SparkleAtName("i_test_target");
    EXPECT_TRUE(Visible("FX_nicely"));
    EXPECT_FLOAT_EQ(Float("FX_nicely", "Left") + Float("FX_nicely", "Width") / 2, 250 + 0.5f); // 121 wide
    EXPECT_FLOAT_EQ(Float("FX_nicely", "zOrder"), 128);
    Hints().HintAtName("i_test_target");
    Hints().HintSecondAtWidget(nullptr);
    game.AdvanceMs(1500);
    EXPECT_FLOAT_EQ(Float("particle1_hint_round", "Left") + Float("particle1_hint_round", "PointerX"), 250);
    EXPECT_FLOAT_EQ(Float("particle1_hint_round", "Top") + Float("particle1_hint_round", "PointerY"), 325);
    EXPECT_FALSE(Visible("particle2_hint_round"));
}

TEST_F(HintButton, ThePanelFollowsTheMode) {
    struct Pose {
        bool hintText, skipText, hintButton, hintLight, skipButton;
        float coulisseTop;
    };
    auto expect = [&](const Pose& pose) {
        EXPECT_EQ(Visible("GAMEMENU_hinttext"), pose.hintText);
        EXPECT_EQ(Visible("GAMEMENU_skiptext"), pose.skipText);
        EXPECT_EQ(Visible("GAMEMENU_hint_button"), pose.hintButton);
        EXPECT_EQ(Visible("GAMEMENU_hint_light"), pose.hintLight);
        EXPECT_EQ(Visible("GAMEMENU_skip_button"), pose.skipButton);
        EXPECT_FLOAT_EQ(Float("GAMEMENU_right_skip_coulisse", "Top"), pose.coulisseTop);
    };
    const Pose hint{true, false, true, true, false, 760}, skipping{false, true, false, false, true, 716};
    game.RunFrames(1);
    expect(hint);
    Hints().StartSkipMode(kSkipName, 0);
    for (bool canReset : {false, true, false}) {
        SCOPED_TRACE(canReset);
        scene.canReset = canReset;
        game.RunFrames(1);
        expect(skipping);
        EXPECT_EQ(Visible("GAMEMENU_reset_button"), canReset);
        EXPECT_EQ(Visible("GAMEMENU_reset_light"), canReset);
    }
    scene.canReset = true;
    game.RunFrames(1);
    game.Click("GAMEMENU_reset_button");
    EXPECT_EQ(scene.resets, 1);
    Hints().StopSkipMode();
    game.RunFrames(1);
    expect(hint);
}

TEST_F(HintButton, ASavedGameKeepsTheRechargeLeft) {
    Charge();
    game.Click("GAMEMENU_hint_button");
    WaitUntil(scene.hintTime, 12);
    ASSERT_TRUE(game.Save());
    const float loaded = Now();
    Reload();
    EXPECT_FALSE(Hints().m_bHintAvailable);
    WaitUntil(loaded, 7.9f);
    EXPECT_FALSE(Hints().m_bHintAvailable);
    WaitUntil(loaded, 8.05f);
    EXPECT_TRUE(Hints().m_bHintAvailable);
}

TEST_F(HintButton, AHintManagerWithoutItsLastUseLoadsCharged) {
    WriteHintElement("m_bSkipMode=\"0\" m_fSkipStartTime=\"0\" m_bHintAvailable=\"1\"");
    Reload();
    EXPECT_TRUE(Hints().m_bHintAvailable);
    EXPECT_EQ(Hints().m_fLastHintUse, 0.0f);
    EXPECT_EQ(AnimationFrame("screen\\gamemenu\\animations\\hint_progress.xml"), 150);
    EXPECT_EQ(AnimationFrame("screen\\gamemenu\\animations\\MG_skip_zapolnenie.xml"), 100);
    game.Click("GAMEMENU_hint_button");
    EXPECT_EQ(scene.hints, 1);

    // Seconds since the last use below 0 read as 0: the recharge starts at the load.
    WriteHintElement("m_fLastHintUse=\"-50\" m_bHintAvailable=\"0\"");
    const float loaded = Now();
    Reload();
    WaitUntil(loaded, 19.9f);
    EXPECT_FALSE(Hints().m_bHintAvailable);
    WaitUntil(loaded, 20.05f);
    EXPECT_TRUE(Hints().m_bHintAvailable);
}

// The saved skip callback is run by name when the full button is pressed: only a
// registered one of a mini-game's form is kept.
TEST_F(HintButton, ASavedSkipCallbackIsKeptOnlyWhenItIsAMiniGamesSkip) {
    const struct {
        const char* saved;
        bool kept;
    } names[] = {
        {"OnGameMenuGetHint", false}, // registered, but the button's own
        {"s_x_skip", false},          // a skip's form, but no such skip
        {"../s", false},
        {kSkipName, true},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.saved);
        skip.runs = 0;
        WriteHintElement((std::string("m_bSkipMode=\"1\" m_fSkipStartTime=\"0\" m_CallBackName=\"") + n.saved + "\"").c_str());
        Reload();
        EXPECT_EQ(Hints().m_CallBackName, n.kept ? n.saved : "");
        game.Click("GAMEMENU_skip_button");
        EXPECT_EQ(skip.runs, n.kept ? 1 : 0);
    }
}

TEST_F(HintButton, ASkipJustStartedIsNotSavedFull) {
    Hints().StartSkipMode(kSkipName, 0);
    game.RunFrames(10);
    ASSERT_TRUE(game.Save());
    EXPECT_NE(game.SaveSection("HintManager").find("m_fSkipStartTime=\"1\""), std::string::npos)
        << game.SaveSection("HintManager");
    Reload();
    game.Click("GAMEMENU_skip_button");
    EXPECT_EQ(skip.runs, 0);
    EXPECT_LE(SkipFrame(), 3);
}

TEST_F(HintButton, ASteadyFrameAllocatesNothing) {
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "only the sanitizer build counts allocations";
    Charge();
    game.Click("GAMEMENU_hint_button"); // recharging, the first particle flying
    Hints().HintSecondAt(600, 200, 0);
    game.RunFrames(50); // both rings show
    for (bool skipMode : {false, true}) {
        SCOPED_TRACE(skipMode);
        if (skipMode) {
            Hints().StartSkipMode(kSkipName, 0);
            scene.canReset = true;
            game.RunFrames(2);
        }
        testing_support::AllocationCounter counter;
        for (int i = 0; i < 20; ++i)
            Hints().Update();
        EXPECT_EQ(counter.Count(), 0);
    }
}

} // namespace hint_manager_test
