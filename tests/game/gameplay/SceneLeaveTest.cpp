// Leaving a scene (the zoom toward the exit and the fade-out that switches the state),
// what the hint button is pointed at, the tester's item grant and outline overlay. (The
// hint graph's entry is played on the template scenes, SceneFrameTest.)
#include "engine/anim/AnimationContainer.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/codecs/ImageLib.h"
#include "game/GameScreen.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/gameplay/SearchTest.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <functional>

namespace scene_leave_test {

using testing_support::GameDriver;

// A picture file's bytes: w x h pixels of the colour the function gives.
std::string Png(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    // The picture goes through a real file because ImageLib saves to a path. The bytes are read
    // back before dir goes out of scope, so the returned string does not depend on the folder.
    // Each colour carries its alpha in the top byte, as in 0x40ffffff.
    ImageLib::Image image;
    image.Allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixels[size_t(y * w + x)] = pixel(x, y);
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "picture.png";
    EXPECT_TRUE(ImageLib::SavePngImage(path, image));
    return testing_support::ReadFileBytes(path);
}

// Counts its runs and switches to its state, as a scene's state-switch member does.
struct Switch {
    int state;
    int runs = 0;
    // The functor's argument is ignored. The run is counted before the state changes. The functor
    // is made from the address of a Switch on the test's stack, so the Switch has to live until
    // the fade-out has called it.
    void Go(void*) {
        ++runs;
        gGameApp->SetState(state);
    }
};

class SceneLeaveTest : public SearchTest {
protected:
    // Each widget row begins with name, left, top, width and height. The alphas in columns.png sit
    // on either side of the opacity limit: the hint point is expected in column 25, so 0xb0 counts
    // as opaque and 0xaf does not. i_clipped starts at -188 and its layer's clip at -168, which
    // leaves its columns 20 to 39 visible.
    SceneLeaveTest()
        : SearchTest(
              {
                  {"Target_exit", 400, 300, 60, 40, 0},
                  {"u_saw", 100, 100, 60, 40, 0},
                  {"u_stuck", 200, 100, 60, 40, 0},
                  {"Target_tree", 300, 100, 80, 80, 0},
                  {"p_off", 100, 300, 60, 40, 0},
                  {"p_unseen", 200, 300, 60, 40, 0},
                  {"p_ok", 300, 300, 61, 41, 2},
                  {"i_left", -130, 500, 60, 40, 0},
                  {"i_found", 200, 500, 60, 40, 0},
                  {"i_ok", 300, 500, 60, 40, 3},
                  // Opaque only in its top-left corner.
                  {"i_corner", 600, 100, 20, 20, 0, 40, "corner"},
                  // Larger than its 10 x 10 picture.
                  {"i_large", 700, 100, 40, 40, 0, 40, "small"},
                  // Half left of its layer's clip, opaque in its left 26 columns.
                  {"i_clipped", -188, 300, 40, 40, 0, 40, "columns"},
              },
              {{"corner.png", Png(20, 20, [](int x, int y) { return x < 4 && y < 4 ? 0xffffffffu : 0x40ffffffu; })},
               {"small.png", Png(10, 10, [](int, int) { return 0xffffffffu; })},
               {"columns.png", Png(40, 40, [](int x, int) { return x < 26 ? 0xb0ffffffu : 0xafffffffu; })}}) {}

    // The scene is looked up afresh at each call, so one test can follow the game from scene to
    // scene. The current state must have a scene, since the result is dereferenced unchecked.
    THiddenObjectGame& Current() { return *game.App().GetScene(game.State()); }
    // Runs updates until the state changes; false after a few seconds.
    bool SwitchesFrom(int state) {
        // The state is compared before each update, so the loop stops right after the update that
        // switched and the new scene runs no further frames here.
        for (int i = 0; i < 300 && game.State() == state; ++i)
            game.RunFrames(1);
        return game.State() != state;
    }
    float ScreenFloat(const char* property) { return game.FindWidget("Screen")->GetFloatByName(property); }
};

TEST_F(SceneLeaveTest, GoingToAStateFadesOutZoomsTowardTheExitAndSwitches) {
    struct Row {
        const char* what;
        const char* exit;
        bool secondCall;
    };
    const Row rows[] = {
        {"toward a widget", "Target_exit", false},
        {"a second call during the fade-out keeps the first callback", "", true},
        {"an exit that does not exist: no zoom", "Target_nowhere", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts in the state the row before ended in, so the target alternates: from
        // STATE_SCREEN_01 to STATE_SCREEN_01 + 2, then back. A row that fails to switch also
        // spoils the start of the next.
        const int from = game.State(), to = from == STATE_SCREEN_01 ? STATE_SCREEN_01 + 2 : STATE_SCREEN_01;
        // Only this row needs the exit as a real widget, since the zoom takes its centre from it.
        // The other rows pass no exit or one that does not exist.
        if (std::string(row.exit) == "Target_exit")
            g_pHxManager->LoadLayout("search.xml", false);
        // The second switch aims at the state being left. If its callback replaced the first one,
        // the game would stay where it is and SwitchesFrom would return false.
        Switch first{to}, second{from};
        // Sound 10 is stopped first, so that finding it playing afterwards proves that GoToState
        // started it and not something earlier.
        game.App().mSoundBank.Stop(10);
        Current().GoToState(hxMakeFunctor(&first, &Switch::Go), row.exit, false);
        EXPECT_TRUE(Playing(10));
        EXPECT_TRUE(game.HasWidget("LOADING_TEXT"));
        if (row.secondCall) {
            // A few updates put the second call in the middle of the running fade-out. That call
            // still starts the sound again, although its callback is dropped.
            game.RunFrames(3);
            game.App().mSoundBank.Stop(10);
            Current().GoToState(hxMakeFunctor(&second, &Switch::Go), "", false);
            EXPECT_TRUE(Playing(10));
        }
        if (std::string(row.exit) == "Target_exit") {
            // 1.0 to 1.2 in five frames about the exit's centre.
            EXPECT_FLOAT_EQ(ScreenFloat("Scale"), 1.0f);
            // The centre comes from the widget's rectangle: 400 + 60 / 2 = 430 and 300 + 40 / 2 =
            // 320.
            EXPECT_FLOAT_EQ(ScreenFloat("ScalePointX"), 430.0f);
            EXPECT_FLOAT_EQ(ScreenFloat("ScalePointY"), 320.0f);
            // The time has to be long enough for the zoom to reach 1.2 and short enough that the
            // fade-out is still running, because the state is checked below before the switch.
            game.AdvanceMs(180);
            EXPECT_FLOAT_EQ(ScreenFloat("Scale"), 1.2f);
        } else {
            // Several updates pass first, so that a zoom started by mistake would have had time to
            // move the scale away from 1.0.
            game.RunFrames(6);
            EXPECT_FLOAT_EQ(ScreenFloat("Scale"), 1.0f);
        }
        EXPECT_EQ(game.State(), from); // still fading out
        EXPECT_TRUE(SwitchesFrom(from));
        EXPECT_EQ(game.State(), to);
        EXPECT_EQ(first.runs, 1);
        EXPECT_EQ(second.runs, 0);
        // The next scene's set-up undoes the zoom.
        EXPECT_FLOAT_EQ(ScreenFloat("Scale"), 1.0f);
    }
    Zestra::ClearMissingData(); // the exit that does not exist
}

TEST(SceneLeave, AMissingFadeOutStillSwitchesAtTheNextUpdate) {
    // The test deletes a file, so it works on its own copy of the sample data. The folder is
    // declared before the driver and is therefore destroyed after it.
    testing_support::TempDir data;
    std::filesystem::copy(VESPERIN_SAMPLE_DATA_DIR, data.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(data.Path() + "screen/fadeinfadeout/fadeout_animation.xml");
    GameDriver::Options options;
    options.player = "Tester";
    options.dataFolder = data.Path();
    GameDriver game(options);
    game.EnterState(STATE_SCREEN_01);
    Switch next{STATE_SCREEN_01 + 2};
    game.App().GetScene(STATE_SCREEN_01)->GoToState(hxMakeFunctor(&next, &Switch::Go), "", false);
    EXPECT_EQ(game.State(), STATE_SCREEN_01); // never inside the call
    game.RunFrames(1);
    EXPECT_EQ(game.State(), STATE_SCREEN_01 + 2);
    EXPECT_EQ(next.runs, 1);
    Zestra::ClearMissingData();
}

TEST_F(SceneLeaveTest, HintTargetsAreTheFirstQualifyingRecords) {
    // Each list begins with records that must be passed over, each for a reason of its own:
    // u_stuck ignores clicks, p_off has its hint disabled, p_unseen is invisible, *star has a
    // starred name, i_left lies wholly left of x = 0 and i_found is added with the third flag set.
    // A search that simply took the first record would fail.
    search.AddUsableObject("Target_tree", "u_stuck", true, 0, false);
    search.AddUsableObject("Target_tree", "u_saw", true, 0, false);
    game.FindWidget("u_stuck")->SetIntByName("IgnoreMouseClicks", 1, 0);
    search.AddPickableObject("p_off", "inventory_bowl", "Bowl", "", true, false);
    search.AddPickableObject("p_unseen", "inventory_saw", "Saw", "", true, false);
    search.AddPickableObject("p_ok", "inventory_cross", "Cross", "", true, false);
    search.DisablePickableHint("p_off");
    game.FindWidget("p_unseen")->SetIntByName("Visible", 0, 0);
    search.AddHiddenObject("*star", "i_corner", 0, "", true, true, false, false);
    search.AddHiddenObject("ring", "i_left", 1, "", true, true, false, false);
    search.AddHiddenObject("ring", "i_found", 1, "", true, true, true, false);
    search.AddHiddenObject("ring", "i_ok", 1, "", true, true, false, false);
    // The widget of a piece need not show.
    game.FindWidget("i_ok")->SetIntByName("Visible", 0, 0);

    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // For a usable object the returned widget is the target, while the points give both ends:
    // u_saw at 100 + 30, 100 + 20, then Target_tree at 300 + 40, 100 + 40.
    hxWidget* target = search.FindUsableHintTarget(x1, y1, x2, y2);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetName(), std::string("Target_tree"));
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({130, 120, 340, 140}));
    // p_ok has odd sides on purpose: 61 / 2 = 30 and 41 / 2 = 20, giving 330 and 320.
    hxWidget* pickable = search.FindPickableHintTarget(x1, y1);
    ASSERT_NE(pickable, nullptr);
    EXPECT_EQ(pickable->GetName(), std::string("p_ok"));
    EXPECT_EQ(std::vector<int>({x1, y1}), std::vector<int>({330, 320})); // integer halves
    hxWidget* piece = search.FindHiddenObjectHintTarget(x1, y1);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetName(), std::string("i_ok"));
    // These three calls report whether there was something to point at. They succeed now and must
    // fail once the last candidates are withdrawn below.
    EXPECT_TRUE(search.HintUsableObject());
    EXPECT_TRUE(search.HintPickableObject());
    EXPECT_TRUE(search.HintHiddenObject());

    // Nothing left to point at.
    search.HideUsableObject("u_saw");
    search.HidePickableObject("p_unseen"); // a refresh has shown its widget again
    search.DisablePickableHint("p_ok");
    search.SetHiddenObjectInaccessible("i_ok");
    EXPECT_FALSE(search.HintUsableObject());
    EXPECT_FALSE(search.HintPickableObject());
    EXPECT_FALSE(search.HintHiddenObject());
}

TEST_F(SceneLeaveTest, AHintPointLiesOnTheNearestOpaquePixelOfTheVisiblePart) {
    struct Row {
        const char* widget;
        int dx, dy; // relative to the widget
    };
    // The search widens in square rings around a start point. For i_corner it starts at (10, 10)
    // and first meets the 4 x 4 corner at (3, 3), seven steps out. For i_clipped it starts at (30,
    // 20); the ring five steps out touches opaque column 25 along its whole left side, and the
    // topmost pixel, (25, 15), is the one taken.
    const Row rows[] = {
        {"i_corner", 3, 3},  // the first ring that meets the corner
        {"i_large", 9, 9},   // the middle lies beyond the picture: never read
        {"i_clipped", 25, 15}, // the visible part's middle is (30, 20)
        {"i_ok", 30, 20},    // no picture: the middle
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.widget);
        hxWidget* widget = game.FindWidget(row.widget);
        // dx and dy are passed in as the widget's middle and overwritten with the result. For
        // i_clipped that is (20, 20), so the move to the visible part's middle happens inside the
        // function.
        int dx = widget->GetIntByName("Width") / 2, dy = widget->GetIntByName("Height") / 2;
        search.FindOpaqueHintPoint(widget, dx, dy);
        EXPECT_EQ(dx, row.dx);
        EXPECT_EQ(dy, row.dy);
    }
}

TEST(SceneTesters, OnlyTheSecondTesterWithTheSettingOnIsGivenItems) {
    struct Row {
        bool setting;
        const char* player;
        bool granted;
    };
    // The setting names Mara in every row, so the last two rows fail on the player's name alone.
    // The lower-case one shows that the comparison respects case.
    const Row rows[] = {{true, "Mara", true}, {false, "Mara", false}, {true, "Ordinary", false}, {true, "mara", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.player) + (row.setting ? " with the setting" : " without it"));
        // Every row gets its own profile, so an item granted in one row cannot turn up in the
        // next. The setting is written before the driver is created on that profile.
        auto profile = std::make_shared<testing_support::GameProfile>();
        WriteTesterSetting(*profile, row.setting, "Mara");
        GameDriver::Options options;
        options.player = row.player;
        GameDriver game(profile, options);
        game.EnterState(STATE_SCREEN_01);
        GrantTesterItem("Cross", "inventory_cross");
        EXPECT_EQ(game.App().mInventory.HasItem("inventory_cross"), row.granted);
    }
}

TEST(SceneOverlay, RedOutlinesOfClickableWidgetsShiftedOnAWideScreen) {
    Zestra::ClearMissingData();
    GameDriver::Options options;
    options.player = "Tester";
    options.arguments = "-16:9";
    GameDriver game(options);
    game.EnterState(STATE_SCREEN_01);
    THiddenObjectGame& scene = *game.App().GetScene(STATE_SCREEN_01);
    struct Row {
        const char* name;
        bool visible, ignoresClicks, drawn;
    };
    const Row rows[] = {
        {"Target_a", true, false, true}, {"p_b", true, false, true}, {"u_c", true, false, true},
        {"i_d", true, false, true},      {"i_hidden", false, false, false}, {"i_ignored", true, true, false},
    };
    // The widgets are 30 wide and placed 50 apart, so no outline touches its neighbour's and each
    // can be sampled alone.
    int left = 10;
    for (const Row& row : rows) {
        hxWidget* widget = g_pHxManager->CreateWidget("Bitmap", row.name, nullptr, "");
        widget->SetIntByName("Left", left, 0);
        widget->SetIntByName("Top", 20, 0);
        widget->SetIntByName("Width", 30, 0);
        widget->SetIntByName("Height", 20, 0);
        widget->SetIntByName("Visible", row.visible, 0);
        widget->SetIntByName("IgnoreMouseClicks", row.ignoresClicks, 0);
        left += 50;
    }
    scene.AddTargetObject("Target_a", 1);
    scene.AddPickableObject("p_b", "inventory_bowl", "Bowl", "", true, false);
    scene.AddUsableObject("Target_a", "u_c", true, 0, false);
    for (const char* piece : {"i_d", "i_hidden", "i_ignored"})
        scene.AddHiddenObject(piece, piece, 0, "", true, true, false, false);
    // Visibility is set again after the registrations, so that none of them can have undone what
    // the row asks for.
    for (const Row& row : rows)
        game.FindWidget(row.name)->SetIntByName("Visible", row.visible, 0);

    Zestra::MemoryImage image;
    image.Create(1360, 768);
    Zestra::Graphics graphics(&image);
    scene.DrawDebugOverlay(graphics);
    const uint32_t* bits = image.GetBits();
    const int offset = (1360 - 1024) / 2;
    left = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The image is read as rows of 1360 pixels. The column is the middle of the 30 wide
        // widget. Top 20 and height 20 put the lower line in row 40, which is top plus height, and
        // row 30 lies between the two lines and must stay empty.
        const uint32_t top = bits[20 * 1360 + offset + left + 15], bottom = bits[40 * 1360 + offset + left + 15];
        const uint32_t inside = bits[30 * 1360 + offset + left + 15], unshifted = bits[20 * 1360 + left + 15];
        EXPECT_EQ(top, row.drawn ? 0xffff0000u : 0u);
        EXPECT_EQ(bottom, row.drawn ? 0xffff0000u : 0u);
        EXPECT_EQ(inside, 0u);
        // The unshifted place can only be checked left of the offset of 168, that is for the
        // columns 25, 75 and 125. Further right lies the area of the shifted outlines, the first
        // of which begins at 178.
        if (left + 15 < offset) {
            EXPECT_EQ(unshifted, 0u);
        }
        left += 50;
    }
}

} // namespace scene_leave_test
