// What the scene frame does in the story's own scenes: the inventory panel's back button in
// puzzles and searches of all three chapters plays the change of screen once on its way to
// the location, the first chapter's locations and maze run their one update after the
// saved state and before their own set-up, and a story an entry starts as its fade-in ends
// has its pictures decoded while the scene before fades out.
#include "engine/cache/hxResourceCache.h"
#include "game/gameplay/Scene.h"
#include "game/media/SoundBank.h"
#include "game/scenes/chapter1/Screen_01.h"
#include "game/scenes/chapter1/Screen_02.h"
#include "game/scenes/chapter1/Screen_03.h"
#include "game/scenes/chapter1/Screen_04.h"
#include "game/scenes/chapter1/Screen_05P2.h"
#include "game/scenes/chapter1/Screen_07.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "game/scenes/chapter3/Screen_16P1.h"
#include "tests/game/scenes/SceneFixture.h"

#include <functional>
#include <memory>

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

// The scene noting the order of its entry's steps.
template <class Scene>
class Noting : public Scene {
public:
    void LoadState(bool stateOnly) override {
        if (!stateOnly)
            steps += "load;";
        Scene::LoadState(stateOnly);
    }
    void Update() override {
        steps += "update;";
        Scene::Update();
    }
    std::string steps;

protected:
    void SetUp() override {
        steps += "set up;";
        Scene::SetUp();
    }
};

TEST_F(StoryFrame, TheFirstChaptersLocationsAndMazeUpdateOnceBetweenTheirSavedStateAndSetUp) {
    // Installs a noting scene in the state's place (the one there goes first, so the new
    // one takes its names) and returns its steps.
    auto install = [this](int state, auto made) {
        game.App().InstallScene(state, nullptr, nullptr);
        std::string* steps = &made->steps;
        auto* screen = made.get();
        game.App().InstallScene(state, std::move(made), screen);
        return steps;
    };
    struct Row {
        const char* what;
        int state;
        std::function<std::string*()> install;
    } rows[] = {
        {"the cart", 7, [&] { return install(7, std::make_unique<Noting<TScreen_01>>()); }},
        {"the camp", 9, [&] { return install(9, std::make_unique<Noting<TScreen_02>>()); }},
        {"the forest edge", 11, [&] { return install(11, std::make_unique<Noting<TScreen_03>>()); }},
        {"the swamp", 12, [&] { return install(12, std::make_unique<Noting<TScreen_04>>()); }},
        {"the forest maze", 16, [&] { return install(16, std::make_unique<Noting<TScreen_05P2>>()); }},
        {"the tent", 20, [&] { return install(20, std::make_unique<Noting<TScreen_07>>()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string* steps = row.install();
        game.EnterState(row.state);
        EXPECT_EQ(steps->rfind("load;update;set up;", 0), 0u) << *steps;
    }
}

// A place whose entry starts a story that shows at the end of its fade-in (the river's has
// its own test): the scene before leaves as an exit does, decoding the entry's pictures
// ahead, and the frames that first show the story decode none themselves.
TEST_F(StoryFrame, AStoryAnEntryStartsIsDecodedWhileTheSceneBeforeFadesOut) {
    struct Row {
        const char* what;
        int before, state;
        std::function<void()> ready; // what the game holds when the story starts
    } rows[] = {
        {"the mummy cave's rockfall, the levee cut", 18, 33,
         [this] { SceneOf<TScreen_10>(26).m_bHatchetUsed = true; }},
        {"the clearing's ending, the ritual solved", 14, 37,
         [this] {
             TScreen_16P1& ritual = SceneOf<TScreen_16P1>(39);
             ritual.m_iCurState = 2;
             ritual.StoreProgress();
         }},
    };
    hxResourceCache& cache = *g_pHxResourceCache;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Enter(row.before);
        row.ready();
        TScene::DecodeEntryAhead(row.state); // as the exit's leave does
        game.EnterState(row.state);
        TScene* scene = dynamic_cast<TScene*>(game.App().GetScene(row.state));
        ASSERT_NE(scene, nullptr);
        int decoded = -1;
        for (int n = 0; n < 400 && !scene->StoryPlays(); ++n) {
            decoded = cache.DecodedOnRequest();
            game.RunFrames(1);
        }
        ASSERT_TRUE(scene->StoryPlays());
        game.RunFrames(20); // the story's first frames painted (in a window every tenth update)
        EXPECT_EQ(cache.DecodedOnRequest(), decoded);
    }
}

} // namespace story_frame_test
