// What every scene shares, played on the three template scenes: the members and progress
// words read back from a saved game as outside input, the in-game menu's exit, the hint
// graph with its fall-back hint toward a neighbour that has work left, and the hints
// while a story is told and inside a close-up.
#include "engine/cache/hxResourceCache.h"
#include "engine/ui/hxManager.h"
#include "game/panels/ZoomScreenFrame.h"
#include "tests/game/scenes/TemplateScenesTest.h"

#include <tinyxml.h>

namespace scene_frame_test {

class SceneFrame : public TemplateScenesTest {
protected:
    // The player's saved game with a scene element changed by edit (state element, scene
    // element); the game waits in the main menu, since leaving a scene would save over the
    // file.
    template <class Edit>
    void EditSaved(const char* section, const char* scene, Edit edit) {
        game.App().SetState(STATE_MAIN_MENU);
        const std::string path = game.App().mMenu->GetSaveFilePath();
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(path.c_str()));
        TiXmlElement* state = document.FirstChildElement("GameApp")->FirstChildElement(section);
        ASSERT_NE(state, nullptr) << section;
        TiXmlElement* element = state->FirstChildElement(scene);
        ASSERT_NE(element, nullptr) << scene;
        edit(*state, *element);
        ASSERT_TRUE(document.SaveFile(path.c_str()));
    }
    // The attributes of a scene element replaced (none given: the scene element removed).
    void EditSavedScene(const char* section, const char* scene,
                        const std::vector<std::pair<const char*, const char*>>& attributes) {
        EditSaved(section, scene, [&](TiXmlElement& state, TiXmlElement& element) {
            if (attributes.empty())
                state.RemoveChild(&element);
            for (const auto& [name, value] : attributes) {
                if (value)
                    element.SetAttribute(name, value);
                else
                    element.RemoveAttribute(name);
            }
        });
    }
    // The progress word in the scene's base element.
    void EditSavedProgress(const char* section, const char* scene, const char* value) {
        EditSaved(section, scene, [&](TiXmlElement&, TiXmlElement& element) {
            element.FirstChildElement("HiddenObjectGame")->SetAttribute("m_iCurState", value);
        });
    }
    THintManager& Hints() { return game.App().mHintManager; }
    void ChargeHint() {
        game.App().mMenu->m_Difficulty.m_iDifficulty = 1;
        game.RunGameSeconds(hxGetGameTime(), Hints().GetRechargeTime() + 0.1f);
        ASSERT_TRUE(Hints().m_bHintAvailable);
    }
    // The hint button's callback, also while the panel is hidden.
    void AskHint() { hxRegisterCallback::Run("OnGameMenuGetHint", nullptr); }
    std::pair<int, int> PointedAt() {
        int x = -1, y = -1;
        Hints().PointsAt(0, x, y);
        return {x, y};
    }
    // The mean of the red, green and blue of the drawn pixels within 40 of the point.
    int BrightnessRound(int x, int y) {
        game.Present();
        long sum = 0, count = 0;
        for (int dy = -40; dy <= 40; dy += 4)
            for (int dx = -40; dx <= 40; dx += 4) {
                const uint32_t pixel = game.ShownPixelAt(x + dx, y + dy);
                sum += long((pixel >> 16) & 0xff) + long((pixel >> 8) & 0xff) + long(pixel & 0xff);
                ++count;
            }
        return int(sum / (3 * count));
    }
    float Float(const char* widget, const char* property) {
        return float(std::atof(game.Property(widget, property).c_str()));
    }
};

TEST_F(SceneFrame, SavedMembersAreReadAsOutsideInput) {
    // The mini-game's element exists once it has been left.
    game.EnterState(kState90P1);
    game.EnterState(kState90);

    const struct {
        const char* name;
        const char* text; // null: the attribute is missing
        int lamps;
        float seconds;
    } ints[] = {
        {"m_iLamps", "5", 5, 0},       {"m_iLamps", "99", 7, 0},   {"m_iLamps", "-3", 0, 0},
        {"m_iLamps", "abc", 0, 0},     {"m_iLamps", "3xyz", 3, 0}, {"m_iLamps", nullptr, 0, 0},
        {"m_fSkipPassedTime", "12.7", 0, 12.7f}, {"m_fSkipPassedTime", "1e30", 0, 45.0f}, // full after 45 s
        {"m_fSkipPassedTime", "nan", 0, 0},       {"m_fSkipPassedTime", "x", 0, 0},
    };
    for (const auto& row : ints) {
        SCOPED_TRACE(std::string(row.name) + "=" + (row.text ? row.text : "(missing)"));
        puzzle->m_iLamps = 1;
        puzzle->m_fSkipPassedTime = 1;
        const bool lamps = std::string(row.name) == "m_iLamps";
        EditSavedScene("Screen_90P1_State", "Screen_90P1",
                       {{row.name, row.text}, {lamps ? "m_fSkipPassedTime" : "m_iLamps", "0"}});
        ASSERT_TRUE(game.Reload()); // every scene reads its members at once
        EXPECT_EQ(puzzle->m_iLamps, row.lamps);
        EXPECT_FLOAT_EQ(puzzle->m_fSkipPassedTime, row.seconds);
    }

    const struct {
        const char* text;
        bool lit;
    } bools[] = {{"1", true}, {"2", true}, {"0", false}, {"x", false}, {nullptr, false}};
    for (const auto& row : bools) {
        SCOPED_TRACE(std::string("m_bLampLit=") + (row.text ? row.text : "(missing)"));
        location->m_bLampLit = !row.lit;
        EditSavedScene("Screen_90_State", "Screen_90", {{"m_bLampLit", row.text}});
        ASSERT_TRUE(game.Reload());
        EXPECT_EQ(location->m_bLampLit, row.lit);
    }

    // A state element without its scene element counts as absent: nothing is read.
    puzzle->m_iLamps = 4;
    EditSavedScene("Screen_90P1_State", "Screen_90P1", {});
    ASSERT_TRUE(game.Reload());
    EXPECT_EQ(puzzle->m_iLamps, 4);
    game.EnterState(kState90P1);
    EXPECT_EQ(puzzle->m_iLamps, 4);
}

TEST_F(SceneFrame, ProgressWordsAreHeldInTheScenesRange) {
    for (int state : {kState90H1, kState90P1})
        game.EnterState(state); // their elements exist once they have been left
    game.EnterState(kState90);
    const struct {
        const char* text;
        int search, puzzle; // ranges 0 to 3 and 0 to 2
    } rows[] = {{"1", 1, 1}, {"-1", 0, 0}, {"2147483648", 3, 2}, {"x", 0, 0}, {"3", 3, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EditSavedProgress("Screen_90H1_State", "Screen_90H1", row.text);
        EditSavedProgress("Screen_90P1_State", "Screen_90P1", row.text);
        ASSERT_TRUE(game.Reload()); // read with every scene's progress
        EXPECT_EQ(search->m_iCurState, row.search);
        EXPECT_EQ(puzzle->m_iCurState, row.puzzle);
        search->m_iCurState = puzzle->m_iCurState = 9;
        game.EnterState(kState90P1); // read whole on entry
        EXPECT_EQ(puzzle->m_iCurState, row.puzzle);
        game.EnterState(kState90);
    }
}

TEST_F(SceneFrame, TheInGameMenusExitSavesAndGoesToTheMainMenuAfterTheFadeOut) {
    location->m_bLampLit = true;
    game.Click("GAMEMENU_menu");
    game.AdvanceMs(400);
    game.Click("FastMenu_exit");
    EXPECT_EQ(game.State(), kState90);
    EXPECT_TRUE(TScene::IsFadingOut());
    ASSERT_TRUE(game.RunUntilState(STATE_MAIN_MENU, 100));

    TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile(game.App().mMenu->GetSaveFilePath().c_str()));
    const TiXmlElement* root = saved.FirstChildElement("GameApp");
    ASSERT_NE(root, nullptr);
    int state = 0;
    root->Attribute("state", &state);
    EXPECT_EQ(state, kState90); // Play goes on where the player left
    const TiXmlElement* scene = root->FirstChildElement("Screen_90_State");
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->FirstChildElement("Screen_90")->Attribute("m_bLampLit"), "1");
}

// An exit has the next scene's pictures decoded while the scene fades out: its first
// frame takes them from there and decodes none itself (the panels' own pictures, which
// every scene shares, are in the cache already), and what it did not show is dropped
// once its fade-in is over. The frames are those of decoding on request (the
// scene-change benchmark compares them frame by frame).
TEST_F(SceneFrame, TheNextScenesPicturesAreDecodedWhileTheSceneFadesOut) {
    game.RunFrames(100); // the location shown whole
    hxResourceCache& cache = *g_pHxResourceCache;
    std::vector<std::string> panels;
    for (const auto& layout : g_pHxManager->Layouts())
        if (layout.first != location->LayoutFile())
            panels.push_back(layout.first);
    for (const std::string& picture : hxManager::LayoutPictures(panels, 0))
        cache.GetImage(picture);
    game.Click("Target_Screen_90H1");
    ASSERT_TRUE(TScene::IsFadingOut());
    EXPECT_GT(cache.DecodedAheadWaiting(), 0u);
    ASSERT_TRUE(game.RunUntilState(kState90H1, 200));
    const size_t waiting = cache.DecodedAheadWaiting();
    const int decoded = cache.DecodedOnRequest();
    game.Present();
    EXPECT_LT(cache.DecodedAheadWaiting(), waiting);
    EXPECT_EQ(cache.DecodedOnRequest(), decoded);
    game.RunFrames(100);
    EXPECT_FALSE(Playing("screen\\fadeinfadeout\\fadein_animation.xml"));
    EXPECT_EQ(cache.DecodedAheadWaiting(), 0u);
}

TEST_F(SceneFrame, TheHintGraphEndsOnItsCycleAndNeverAsksTheAskerAgain) {
    for (int work = 0; work < 8; ++work) {
        const bool here = work & 1, searchOpen = work & 2, puzzleOpen = work & 4;
        SCOPED_TRACE("location " + std::to_string(here) + ", search " + std::to_string(searchOpen) + ", puzzle " +
                     std::to_string(puzzleOpen));
        location->m_bLampLit = true;
        location->m_bKeyTaken = !here;
        search->m_iCurState = searchOpen ? 0 : 3;
        puzzle->m_iCurState = puzzleOpen ? 0 : 2;

        EXPECT_EQ(location->HasOpenTaskFrom(1901), here || puzzleOpen);
        EXPECT_EQ(location->HasOpenTaskFrom(1902), here || searchOpen);
        EXPECT_EQ(search->HasOpenTaskFrom(190), searchOpen); // not back through the location
        EXPECT_EQ(puzzle->HasOpenTaskFrom(190), puzzleOpen);
        EXPECT_EQ(search->HasOpenTaskFrom(1902), searchOpen || here);
        std::vector<int> visited;
        EXPECT_EQ(puzzle->HasOpenTask(visited), here || searchOpen || puzzleOpen);
        EXPECT_EQ(visited.size(), puzzleOpen ? 1u : here ? 2u : 3u); // each scene once at most
    }
}

TEST_F(SceneFrame, WithNothingLeftHereTheHintPointsTowardANeighbourWithWork) {
    game.App().mMenu->m_Difficulty.m_iDifficulty = 1;
    location->m_bLampLit = true;
    location->m_bKeyTaken = true;
    search->m_iCurState = 1;
    game.RunGameSeconds(hxGetGameTime(), Hints().GetRechargeTime() + 0.1f);
    ASSERT_TRUE(Hints().m_bHintAvailable);

    game.Click("GAMEMENU_hint_button");
    EXPECT_TRUE(Hints().m_bHintAvailable); // pointing at a way on uses no hint
    for (int i = 0; i < 200 && Float("particle1_hint_round", "Visible") == 0; ++i)
        game.RunFrames(1);
    // At the middle of the way into the mini-game, whose puzzle is open.
    EXPECT_FLOAT_EQ(Float("particle1_hint_round", "Left") + Float("particle1_hint_round", "PointerX"), 890);
    EXPECT_FLOAT_EQ(Float("particle1_hint_round", "Top") + Float("particle1_hint_round", "PointerY"), 350);
    EXPECT_EQ(PointedAt(), std::make_pair(890, 350));
}

TEST_F(SceneFrame, WhileTheStoryIsToldTheHintPointsNowhereAndStaysCharged) {
    ChargeHint();
    game.Click("Target_note");
    ASSERT_TRUE(location->StoryPlays());
    AskHint();
    EXPECT_TRUE(Hints().m_bHintAvailable);
    EXPECT_EQ(PointedAt(), std::make_pair(-1, -1));

    game.Click("tr901_skip");
    for (int i = 0; i < 100 && location->StoryPlays(); ++i)
        game.RunFrames(1);
    EXPECT_TRUE(location->m_bNoteRead);
    AskHint(); // at the lamp's middle, and used up
    EXPECT_FALSE(Hints().m_bHintAvailable);
    EXPECT_EQ(PointedAt(), std::make_pair(630, 195));
}

TEST_F(SceneFrame, InsideACloseUpWithNothingLeftTheHintPointsOutsideAndStaysCharged) {
    game.Click("Target_zoom_2");
    for (int i = 0; i < 100 && game.App().mZoomFrame->IsAnimating(); ++i)
        game.RunFrames(1);
    game.Click("z2_oilcan");
    game.Click("z2_Target_lock");
    ChargeHint();
    // Below the corner the scene behind is plain, open and closed.
    const int veiled = BrightnessRound(100, 560);
    AskHint();
    EXPECT_TRUE(Hints().m_bHintAvailable);
    EXPECT_EQ(PointedAt(), std::make_pair(100, 270));
    // There lies the close field, drawn as a veil over the scene: a press there closes.
    game.RunGameSeconds(hxGetGameTime(), 3.0f);
    game.ClickAt(100, 270);
    for (int i = 0; i < 100 && game.App().mZoomFrame->IsAnimating(); ++i)
        game.RunFrames(1);
    EXPECT_NE(game.Property("global_zoom_frame_close_field", "Visible"), "1");
    EXPECT_LT(veiled * 10, BrightnessRound(100, 560) * 8) << "the close field darkens nothing";
}

} // namespace scene_frame_test
