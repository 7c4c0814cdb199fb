// What the scene frame does in the story's own scenes: the inventory panel's back button in
// puzzles and searches of all three chapters plays the change of screen once on its way to
// the location.
#include "game/media/SoundBank.h"
#include "tests/game/scenes/SceneFixture.h"

namespace story_frame_test {

class StoryFrame : public SceneFixture {
protected:
    StoryFrame() : SceneFixture({"Player", 1, false, ""}) { SetDifficulty(2); }
    int ChangeScreenPlays() { return game.App().mSoundBank.Find(10)->plays; }
};

TEST_F(StoryFrame, TheBackButtonPlaysTheChangeOfScreenOnceOnItsWayToTheLocation) {
    struct Way {
        const char* what;
        int state, location;
    } ways[] = {
        {"the arrow board", 8, 7},          {"the excavation", 10, 9},      {"the chest on the sand", 28, 26},
        {"under the train", 31, 30},        {"the altar stone", 38, 37},    {"the attic", 43, 41},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        Enter(way.state);
        ASSERT_TRUE(game.App().GetCurrentScreen()->CanGoBack());
        const int before = ChangeScreenPlays();
        game.Click("GAMEMENU_ListTarget");
        EXPECT_EQ(ChangeScreenPlays(), before + 1);
        // Pressed again while the screen fades out: nothing, not even the sound.
        game.Click("GAMEMENU_ListTarget");
        EXPECT_EQ(ChangeScreenPlays(), before + 1);
        EXPECT_TRUE(game.RunUntilState(way.location, 400));
    }
}

} // namespace story_frame_test
