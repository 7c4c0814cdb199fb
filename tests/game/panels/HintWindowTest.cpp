// The hint window and the found window over a scene of the sample data: a message shown,
// closed by itself after 10 s or by a press after 2 s, the game menu's map, the message in
// the saved game; the found window's pictures, its OK and its continuation.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "framework/sound/SoundEngine.h"
#include "game/app/GameApp.h"
#include "platform/DebugOutput.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/game/PlainScene.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace hint_window_test {

using panel_tests::Player;
using panel_tests::Runs;
using testing_support::GameDriver;

// A name the registry does not hold counts as not playing, so a false here does not prove the
// animation was loaded.
bool Playing(const char* animation) {
    AnimationContainer* found = g_pHxAnimationRegistry->GetAnimation(animation);
    return found && found->IsPlaying();
}

// Goes from the effect's number to its sound bank entry, then by that entry's sound id to the
// framework's sound, whose flags tell whether it plays. An unknown effect or a sound that is not
// found counts as silent.
bool EffectPlaying(GameDriver& game, int effect) {
    const TSoundBankEntry* entry = game.App().mSoundBank.Find(effect);
    Zestra::SoundInstance* sound = entry ? Zestra::FindSound(entry->soundId) : nullptr;
    return sound && (sound->flags & Zestra::SOUND_PLAYING);
}

// The base fixture fails a test that leaves entries in the missing data list, so a test that
// provokes a miss has to clear the list before it ends.
class Panels : public panel_tests::NothingMissing {};

TEST_F(Panels, AMessageClosesAfterTenSecondsOrAtAPressAfterTwo) {
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    THintWindow& hint = game.App().mHintWindow;
    // A press this long after the message came up, and whether the message stays up.
    struct Case {
        // The two values lie on either side of the 2 s limit: 1500 is too early to close the
        // message, 2500 is late enough.
        int pressAtMs;
        bool up;
    } cases[] = {{1500, true}, {2500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressAtMs);
        hint.ShowText("Look behind the cart.");
        game.RunFrames(1);
        EXPECT_EQ(game.Property("hint_text", "Visible"), "1");
        EXPECT_EQ(game.Property("hint_text", "Text"), "Look behind the cart.");
        game.AdvanceMs(c.pressAtMs);
        game.ClickAt(512, 300);
        game.AdvanceMs(500); // a slide-out has ended
        // At most 3000 ms have passed since ShowText, far from the 10 s limit, so only the press
        // can have closed the window.
        EXPECT_EQ(hint.IsVisible(), c.up);
        EXPECT_EQ(game.Property("hint_top", "Visible"), c.up ? "1" : "0");
        EXPECT_EQ(game.Property("hint_text", "Text"), "Look behind the cart.") << "the text stays";
    }
    // A second message replaces the first at once, and its 10 seconds start anew.
    hint.ShowText("First");
    game.AdvanceMs(6000);
    hint.ShowText("Second");
    game.RunFrames(1);
    EXPECT_EQ(game.Property("hint_text", "Text"), "Second");
    // Now 15.5 s after "First" but 9.5 s after "Second": the window would be gone if the first
    // message's time still counted.
    game.AdvanceMs(9500);
    EXPECT_TRUE(hint.IsVisible());
    EXPECT_NE(hint.ShownAt(), 0.0f);
    // 10.5 s after "Second", past its limit. ShownAt goes back to 0 with the closing, so 0 stands
    // for no message.
    game.AdvanceMs(1000);
    EXPECT_EQ(hint.ShownAt(), 0.0f);
    EXPECT_FALSE(hint.IsVisible());
}

TEST_F(Panels, AMessageWithoutItsLayoutIsReportedNotShown) {
    // The main menu has no hint window: the step that needs its widgets does nothing.
    GameDriver game(Player());
    game.EnterState(STATE_MAIN_MENU);
    // Has to exist before ShowText, as it is what collects the debug output that the check below
    // searches.
    platform::ScopedDebugCapture debug;
    game.App().mHintWindow.ShowText("Nowhere");
    game.App().mHintWindow.Close();
    game.AdvanceMs(500);
    EXPECT_TRUE(debug.Contains("hint window: no widget \"hint_text\""));
    const std::vector<std::string> missing = Zestra::MissingDataList();
    // The whole list is compared, so the order counts, and each widget is listed once although
    // both ShowText and Close ran.
    EXPECT_EQ(missing, (std::vector<std::string>{"widget hint_text", "widget hint_top"}));
    // These misses were expected; left in the list they would fail the fixture's TearDown.
    Zestra::ClearMissingData();
}

TEST_F(Panels, TheMapTurnsTheClockIntoTheEarthAndBack) {
    GameDriver game(Player());
    EnterPlainScene(game);
    game.Click("GAMEMENU_map");
    EXPECT_TRUE(game.App().mHintWindow.IsMapOpen());
    EXPECT_TRUE(Playing("screen\\gamemenu\\animations\\clock_in_earth.xml"));
    // Long enough for the turning animation to end and the loop to take over; the same wait below
    // lets the way back finish before the earth is checked as hidden.
    game.AdvanceMs(500);
    EXPECT_TRUE(Playing("screen\\gamemenu\\animations\\earth_loop.xml")) << "looping once turned";
    EXPECT_EQ(game.Property("GAMEMENU_earth", "Visible"), "1") << "the map is up";
    game.Click("GAMEMENU_map");
    EXPECT_FALSE(game.App().mHintWindow.IsMapOpen());
    EXPECT_FALSE(Playing("screen\\gamemenu\\animations\\earth_loop.xml"));
    EXPECT_TRUE(Playing("screen\\gamemenu\\animations\\earth_in_clock.xml"));
    game.AdvanceMs(500);
    EXPECT_EQ(game.Property("GAMEMENU_earth", "Visible"), "0") << "the map is gone";
}

TEST_F(Panels, TheMessageIsSavedWithTheSceneButNeverShownAgain) {
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    // One byte for the accented letter, which the save writes as two. The space after it also ends
    // the hex escape; a letter from a to f there would be read as part of it.
    game.App().mHintWindow.ShowText("Caf\xe9 au lait");
    // Under 10 s, so the message is still up when the game is saved.
    game.AdvanceMs(3000);
    ASSERT_TRUE(game.Save());
    TiXmlDocument section;
    section.Parse(game.SaveSection("Screen_01_State").c_str());
    // The handle passes a missing element on as null, so a wrong path ends at the assertion below
    // instead of a crash.
    const TiXmlElement* saved = TiXmlHandle(&section).FirstChild("Screen_01_State").FirstChild("HintWindow").ToElement();
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->Attribute("version"), "1");
    EXPECT_STREQ(saved->Attribute("bHintBoxVisible"), "1");
    EXPECT_STREQ(saved->Attribute("HintBoxText"), "Caf\xc3\xa9 au lait"); // UTF-8 in the file
    double age = 0;
    ASSERT_TRUE(saved->Attribute("HintBoxTime", &age));
    // The time is saved relative to the moment of saving: shown 3 s earlier gives -3. The
    // tolerance leaves room for the length of a frame.
    EXPECT_NEAR(age, -3.0, 0.05);
    for (const char* animation : {"HintBoxAnim", "HintBoxTopAnim", "HintBoxTopBAnim"})
        EXPECT_NE(saved->FirstChildElement(animation), nullptr) << animation;

    ASSERT_TRUE(game.Reload());
    EXPECT_EQ(game.State(), STATE_SCREEN_01);
    EXPECT_FALSE(game.App().mHintWindow.IsVisible());
    // The text was in the file, yet loading leaves the message empty as well as hidden.
    EXPECT_EQ(game.App().mHintWindow.Message(), "");
    EXPECT_EQ(game.Property("hint_text", "Visible"), "0");
}

TEST_F(Panels, TheFoundWindowCentresItsPicturesAndRunsItsContinuationOnce) {
    GameDriver game(Player());
    game.EnterState(STATE_SCREEN_01);
    THOFoundWindow& found = game.App().mFoundWindow;
    // Read before the window opens, to compare with what the first slot shows.
    const std::string book = game.Property("GAMEMENU_book", "Image");
    // The background is 500 wide at 262: its centre 512, the pictures 112 apart.
    struct Case {
        std::vector<std::string> items;
        std::vector<int> lefts; // of the pictures shown
    } cases[] = {
        {{"GAMEMENU_book"}, {456}},
        {{"GAMEMENU_book", "GAMEMENU_c"}, {400, 512}},
        {{"GAMEMENU_book", "GAMEMENU_c", "GAMEMENU_map", "GAMEMENU_case", "GAMEMENU_task", "GAMEMENU_menu"},
         {288, 400, 512, 624}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.size());
        int runs = 0;
        // The functor keeps a reference to this round's counter, so OK has to run it before the
        // round ends.
        found.Show(new Runs(runs), c.items);
        game.RunFrames(1);
        EXPECT_TRUE(found.IsOpen());
        // All four slots are checked, so those without an item must be hidden. Slot names count
        // from 1, the expected positions from 0.
        for (int slot = 1; slot <= 4; ++slot) {
            const std::string picture = "sof_item" + std::to_string(slot);
            const bool shown = slot <= int(c.lefts.size());
            EXPECT_EQ(game.Property(picture, "Visible"), shown ? "1" : "0") << picture;
            if (shown) {
                EXPECT_EQ(game.FindWidget(picture)->GetIntByName("Left"), c.lefts[size_t(slot - 1)]) << picture;
            }
        }
        EXPECT_EQ(game.Property("sof_item1", "Image"), book);
        // Silences what an earlier click may have left playing, so that the check after OK hears
        // only this click.
        game.App().mSoundBank.Stop(5);
        game.Click("sof_ok");
        EXPECT_TRUE(EffectPlaying(game, 5)) << "OK clicks as every dialog button does";
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(found.IsOpen());
        // Closing removes the window's widgets altogether rather than hiding them.
        EXPECT_FALSE(game.HasWidget("sof_background"));
        EXPECT_TRUE(game.App().mInventory.IsHudRaised());
        // Later frames must not run the continuation again.
        game.AdvanceMs(500);
        EXPECT_EQ(runs, 1);
    }

    // A second Show while open: the first reward is given then, the second at OK.
    int first = 0, second = 0;
    found.Show(new Runs(first), {"GAMEMENU_book"});
    // Replacing the open window's content runs the waiting continuation at once, so it is not
    // lost; the new one waits for its own OK.
    found.Show(new Runs(second), {"GAMEMENU_book", "GAMEMENU_c"});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    game.Click("sof_ok");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Without a continuation OK just closes.
    found.Show(nullptr, {});
    game.Click("sof_ok");
    EXPECT_FALSE(found.IsOpen());
}

} // namespace hint_window_test
