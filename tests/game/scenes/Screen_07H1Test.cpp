// The tent's hidden objects: the two searches played by presses, the little doors, the
// pliers, the rag and the stars, the tester's skip, the hints, the list's colours by
// difficulty and a save in the middle of a search.
#include "game/scenes/chapter1/Screen_07H1.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/SearchSceneTest.h"

#include <set>

namespace screen_07h1_test {

using namespace testing_support;

// Drives the tent's corner through two searches by presses and key strokes, then checks the
// scene's flags, what can be found, the list's colours, the hints and the saved state. m_iCurState
// gives the order: 1 once the first search is over, 2 while the second runs, 3 when that is done
// too. The step from 1 to 2 is taken on entering the corner with the tin opener's flag set on the
// hill's scene, so the tests set that flag and enter again. The fixture's helpers bring the corner
// to a chosen point, and the waits between presses let movements end.
const int kTent = 20, kTentSearch = 22, kHill = 45;
// A found piece's flight into the list.
const int64_t kFlyOut = 3000;

// Twelve names, of which a first search asks for ten; the humming top and the hook join them as
// fixed entries, making twelve in the list.
const std::set<std::string> kPool1 = {"4",    "Boy",  "Binocular", "Boot",    "Bottle",            "Cap",
                                      "Coin", "Cork", "Crowbar",   "Glass",   "Silicon Arrowhead", "Smoothing Iron"};
// Thirteen names for nine places; with the hatchet, the epaulette and the spanner the second list
// also has twelve entries.
const std::set<std::string> kPool2 = {"Glove",  "Key",       "Manometer", "Matches", "Photograph",
                                      "Pipe",   "Pistol",    "Powder Case", "Scroll", "Sea Shell",
                                      "Spoon",  "Umbrella",  "Walnut"};

// The helpers build on each other's end state: a star can be put on only in the second search, the
// doors and pliers belong to the first.
class TentSearch : public SearchSceneTest {
protected:
    TentSearch() : SearchSceneTest(kTent, kTentSearch) {}
    // A cast to a reference throws std::bad_cast if the scene has another type, so a wrong scene
    // number shows at once.
    TScreen_07H1& Tent() { return dynamic_cast<TScreen_07H1&>(Scene()); }
    // Writes the flag straight into the hill's scene, which spares the tests from playing that
    // place.
    void SetTinOpenerTaken(bool taken) {
        dynamic_cast<TScreen_20*>(game.App().GetScene(kHill))->m_bTinOpenerTaken = taken;
    }
    // Search 1 skipped, the tin opener taken on the hill, back in the tent's corner.
    void EnterSecondSearch(int difficulty = 1) {
        EnterSearch(difficulty);
        SkipSearch();
        SetTinOpenerTaken(true);
        EnterSearch(difficulty);
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in that test may just follow from this one.
        ASSERT_EQ(Scene().m_iCurState, 2);
    }
    // Both little doors opened, the pliers used on the hook.
    void OpenDoorsAndUsePliers() {
    // A press toggles a door, so both doors must be closed when this helper is called; an open one
    // would be shut instead.
    game.Click("dvertsa1");
    game.AdvanceMs(600);
    game.Click("dvertsa2");
    game.AdvanceMs(600);
    game.Click("u_schiptsi");
    game.Click("Target_use_schiptsi");
    game.AdvanceMs(600);
    }
    // A star taken and put on the epaulette.
    void PutStar(const std::string& star) {
        game.Click(star);
        // The cursor must hold the star's own widget, which proves the star was picked up before
        // the colonel is pressed.
        EXPECT_EQ(game.App().mCursor.GetAttachedWidget(), game.FindWidget(star));
        game.Click("Target_colonel");
        game.AdvanceMs(600);
    }
};

TEST_F(TentSearch, TheDoorsToggleTheHummingTopAndOfferThePliersForTheHook) {
    EnterSearch();
    ExpectList(kPool1, 10, {"Humming Top", "Hook"});
    // The humming top is in the list from the start but cannot be found until door 1 is open.
    EXPECT_FALSE(Findable("i_humming-top"));

    game.Click("dvertsa1");
    EXPECT_TRUE(Tent().m_bDoor1Open);
    EXPECT_TRUE(Findable("i_humming-top"));
    game.AdvanceMs(600);
    game.Click("dvertsa1");
    EXPECT_FALSE(Tent().m_bDoor1Open);
    EXPECT_FALSE(Findable("i_humming-top"));
    // Closing the door makes the entry a pending task again, so its colour returns.
    EXPECT_TRUE(Coloured("Humming Top"));
    game.AdvanceMs(600);

    // Door 2 offers the pliers; closing it withdraws them.
    EXPECT_FALSE(IsTarget("Target_use_schiptsi"));
    game.Click("dvertsa2");
    EXPECT_TRUE(IsTarget("Target_use_schiptsi"));
    game.AdvanceMs(600);
    game.Click("Target_use_schiptsi");
    EXPECT_EQ(HintWindowText(), "I have to pinch it off first...");
    // Door 2 shuts with the pliers not yet used, so their target goes and the hook stays out of
    // reach.
    game.Click("dvertsa2");
    EXPECT_FALSE(IsTarget("Target_use_schiptsi"));
    EXPECT_FALSE(Findable("i_hook"));
    game.AdvanceMs(600);

    game.Click("dvertsa2");
    game.AdvanceMs(600);
    game.Click("u_schiptsi");
    game.Click("Target_use_schiptsi");
    EXPECT_TRUE(Tent().m_bSchiptsiUsed);
    EXPECT_TRUE(Findable("i_hook"));
    // The pliers leave the cursor once used, so the next press can pick up the hook.
    EXPECT_EQ(game.App().mCursor.GetAttachedWidget(), nullptr);
    game.AdvanceMs(600); // the hook comes out from under the pliers' spot
    game.Click("i_hook");
    game.AdvanceMs(kFlyOut);
    EXPECT_TRUE(Found("i_hook"));
}

TEST_F(TentSearch, AfterThePliersDoorTwoOnlyTogglesTheHook) {
    EnterSearch();
    // Plays the path up to, but not including, the press on the hook's spot. Door 2 is then open
    // and the pliers are in hand, and the test makes that press itself.
    RunSteps(game, StepsBefore(TentSearch1Path(), "Target_use_schiptsi"));
    game.Click("Target_use_schiptsi");
    game.AdvanceMs(600);
    game.Click("dvertsa2");
    EXPECT_FALSE(Findable("i_hook"));
    game.AdvanceMs(600);
    game.Click("dvertsa2");
    EXPECT_TRUE(Findable("i_hook"));
    // With m_bSchiptsiUsed set, opening door 2 brings back the hook and no longer the pliers'
    // target.
    EXPECT_FALSE(IsTarget("Target_use_schiptsi"));
}

TEST_F(TentSearch, AReentryAndALoadShowTheCornerAsItWasLeft) {
    EnterSearch();
    OpenDoorsAndUsePliers();
    // The doors' places are measured after opening and used as the reference, so the test depends
    // on no fixed coordinates.
    const float door1 = Float("dvertsa1", "Top"), door2 = Float("dvertsa2", "Top");
    auto expectAsLeft = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(Visible("u_schiptsi"));
        EXPECT_FALSE(Visible("Target_use_schiptsi"));
        EXPECT_EQ(Float("dvertsa1", "Top"), door1);
        EXPECT_EQ(Float("dvertsa2", "Top"), door2);
        EXPECT_TRUE(Findable("i_humming-top"));
        EXPECT_TRUE(Findable("i_hook"));
    };
    expectAsLeft("as left");
    game.Click("Target_Back");
    ASSERT_TRUE(game.RunUntilState(kTent, 300));
    EnterSearch();
    expectAsLeft("after a re-entry");
    SaveAndRestart();
    // The load may end outside the corner; the comparison needs the search scene, so it is entered
    // if necessary.
    if (game.State() != kTentSearch)
        EnterSearch();
    expectAsLeft("after a load");
}

TEST_F(TentSearch, BothSearchesAlongTheirPathsGiveTheFishHookThenTheHatchet) {
    EnterSearch();
    const std::vector<DriverStep> path1 = TentSearch1Path();
    // Stops with the closing window still open: the state is already 1 there, while the fish-hook
    // is checked after the press on sof_ok.
    RunSteps(game, StepsBefore(path1, "sof_ok"));
    EXPECT_EQ(Scene().m_iCurState, 1);
    game.Click("sof_ok");
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_fish-hook"));
    ASSERT_TRUE(game.RunUntilState(kTent, 300));
    // Back in the corner with both doors open and nothing to do: the way back.
    EnterSearch();
    EXPECT_TRUE(HintPointsAt("Target_Back"));
    // A hint at the way back or at a door does not count as used; one at the pliers does, as the
    // hints test checks.
    EXPECT_FALSE(hintUsed);
    game.Click("Target_Back");
    ASSERT_TRUE(game.RunUntilState(kTent, 300));

    SetTinOpenerTaken(true);
    EnterSearch();
    RunSteps(game, TentSearch2Path());
    EXPECT_EQ(game.State(), kTent);
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_hatchet"));
    EXPECT_EQ(Scene().m_iCurState, 3);
    EXPECT_FALSE(Scene().HasOpenTaskFrom(107));
}

TEST_F(TentSearch, TheSecondSearchWaitsForTheTinOpener) {
    EnterSearch();
    // The corner's open task follows the state and the tin opener: open during the first search,
    // closed in state 1 without the opener, open again as soon as it is taken, even before
    // entering, and closed in state 3.
    EXPECT_TRUE(Scene().HasOpenTaskFrom(107));
    SkipSearch();
    EnterSearch();
    EXPECT_EQ(Scene().m_iCurState, 1);
    EXPECT_TRUE(FindablePieces(game, kTentSearch).empty());
    EXPECT_FALSE(Scene().HasOpenTaskFrom(107));
    game.PressKey(platform::VK_SPACE); // nothing runs to skip
    EXPECT_FALSE(game.App().mFoundWindow.IsOpen());
    // Nothing to find: the hint points at a closed door.
    EXPECT_TRUE(HintPointsAt("dvertsa1"));
    EXPECT_FALSE(hintUsed);
    game.Click("dvertsa1");
    game.AdvanceMs(600);
    // The closed doors are offered in order, door 1 and then door 2; with both open the hint turns
    // to the way back.
    EXPECT_TRUE(HintPointsAt("dvertsa2"));

    game.Click("Target_Back");
    ASSERT_TRUE(game.RunUntilState(kTent, 300));
    SetTinOpenerTaken(true);
    EXPECT_TRUE(Scene().HasOpenTaskFrom(107));
    EnterSearch();
    EXPECT_EQ(Scene().m_iCurState, 2);
    ExpectList(kPool2, 9, {"Hatchet", "Colonel Epaulette", "Spanner"});
    // The doors belong to the first search only, so in the second they take no press.
    EXPECT_FALSE(IsTarget("dvertsa1"));
    EXPECT_FALSE(IsTarget("dvertsa2"));
    EXPECT_TRUE(IsTarget("Target_colonel"));
}

TEST_F(TentSearch, TheRagAndTheStarsInAnyOrderFreeTheSpannerAndTheEpaulette) {
    EnterSecondSearch();
    game.Click("klaksa");
    EXPECT_EQ(HintWindowText(), "What a mess. I'd better clean it...");
    game.Click("Target_colonel");
    EXPECT_EQ(HintWindowText(), "Colonel epaulette is missing the stars...");
    game.AdvanceMs(600);
    // An empty-handed press on the stain only brings a message; the spanner's entry keeps its
    // colour until the rag is used.
    EXPECT_TRUE(Coloured("Spanner"));
    game.Click("u_trjapk");
    game.Click("klaksa");
    EXPECT_TRUE(Tent().m_bTrjapkUsed);
    EXPECT_FALSE(Coloured("Spanner"));
    EXPECT_EQ(game.Property("u_trjapk_sh", "Color"), "0x00000000");
    game.AdvanceMs(600);

    // Star 3 goes first so that count and star number differ: after it the count and the picture's
    // frame are 1, not 3. The third star put on, u_star2, brings both to 3 and removes the
    // colonel's target.
    const char* const order[] = {"u_star3", "u_star1", "u_star2"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(Findable("i_colonel_epaulette"));
        PutStar(order[k]);
        EXPECT_EQ(Tent().m_iStarCnt, k + 1);
        EXPECT_FALSE(Visible(order[k]));
        EXPECT_FALSE(IsTarget(order[k]));
        EXPECT_EQ(std::stof(game.Property("i_colonel_epaulette", "TileAnimFrameIndex")), float(k + 1));
        EXPECT_EQ(Visible("Target_colonel"), k < 2);
    }
    EXPECT_TRUE(Tent().m_bStarSet[0] && Tent().m_bStarSet[1] && Tent().m_bStarSet[2]);
    EXPECT_TRUE(Findable("i_colonel_epaulette"));
    EXPECT_FALSE(Coloured("Colonel Epaulette"));

    game.PressKey(platform::VK_SPACE);
    EXPECT_EQ(Scene().m_iCurState, 3);
    game.PressKey(platform::VK_SPACE); // the search is done
    EXPECT_EQ(Scene().m_iCurState, 3);
    game.Click("sof_ok");
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_hatchet"));
}

// StarNumber gives 1 to 3 for the exact names and 0 for everything else, including longer numbers,
// a sign, a letter and an empty name. These numbers start at 1 while m_bStarSet starts at 0, so
// star 2 is m_bStarSet[1].
TEST(TentStars, OnlyTheThreeStarsHaveAPlaceOnTheEpaulette) {
    const struct {
        const char* held;
        int star;
    } rows[] = {
        {"u_star1", 1}, {"u_star2", 2}, {"u_star3", 3}, {"u_star", 0},  {"u_star0", 0},
        {"u_star4", 0}, {"u_star-1", 0}, {"u_star99", 0}, {"u_starx", 0}, {"", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TScreen_07H1::StarNumber(row.held), row.star) << row.held;
}

TEST_F(TentSearch, HintsPointAtAnObjectThenThePliersThenTheStarsThenTheWayBack) {
    EnterSearch();
    const std::vector<std::string> kept = KeptWidgets();
    EXPECT_TRUE(HintPointsAt(kept.front()));
    // The first ten kept widgets are the ones drawn from the pool; the two behind the doors come
    // after them.
    for (size_t i = 0; i < 10; ++i) {
        game.Click(kept[i]);
        game.AdvanceMs(kFlyOut);
    }
    // Only the humming top and the hook are left, behind their doors.
    EXPECT_TRUE(HintPointsAt("dvertsa1"));
    game.Click("dvertsa2");
    game.AdvanceMs(600);
    // Door 1 is still closed here, yet the pliers come first: a task that can be done now goes
    // before a door to open.
    EXPECT_TRUE(HintPointsAt("u_schiptsi", "Target_use_schiptsi"));
    EXPECT_TRUE(hintUsed);
    game.Click("u_schiptsi");
    game.Click("Target_use_schiptsi");
    game.AdvanceMs(600);

    SkipSearch();
    SetTinOpenerTaken(true);
    EnterSearch();
    game.Click("u_trjapk");
    game.Click("klaksa");
    game.AdvanceMs(600);
    // The epaulette cannot be found before its stars are on, so the check passes over it and
    // everything else gets collected.
    for (const std::string& widget : KeptWidgets())
        if (Findable(widget)) {
            game.Click(widget);
            game.AdvanceMs(kFlyOut);
        }
    // The epaulette waits for its stars: the first not set, with the colonel.
    EXPECT_TRUE(HintPointsAt("u_star1", "Target_colonel"));
    PutStar("u_star1");
    EXPECT_TRUE(HintPointsAt("u_star2", "Target_colonel"));
}

// TentSearch already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base a second time.
class TentColours : public TentSearch, public ::testing::WithParamInterface<int> {};

TEST_P(TentColours, TaskObjectsAreColouredInTheListOnlyAtTheEasiestLevel) {
    const bool easiest = GetParam() == 1;
    EnterSearch(GetParam());
    for (const char* entry : {"Humming Top", "Hook"})
        EXPECT_EQ(Coloured(entry), easiest) << entry;
    EXPECT_FALSE(Coloured(ListEntries().front()));
    EXPECT_FALSE(Findable("i_hook"));
    // Closing a door takes its object back at every level.
    game.Click("dvertsa1");
    EXPECT_FALSE(Coloured("Humming Top"));
    game.AdvanceMs(600);
    game.Click("dvertsa1");
    // At level 3 the entry began without colour, so it goes plain, plain, coloured, while at level
    // 1 it goes coloured, plain, coloured.
    EXPECT_TRUE(Coloured("Humming Top"));
    game.AdvanceMs(600);

    SkipSearch();
    SetTinOpenerTaken(true);
    EnterSearch(GetParam());
    // The hatchet is a fixed entry too, but no task guards it, so it has no colour at either
    // level.
    EXPECT_FALSE(Coloured("Hatchet"));
    for (const char* entry : {"Colonel Epaulette", "Spanner"})
        EXPECT_EQ(Coloured(entry), easiest) << entry;
    // At level 3 the epaulette can be found at once, without its stars; at level 1 it waits for
    // them.
    EXPECT_EQ(Findable("i_colonel_epaulette"), !easiest);
    EXPECT_TRUE(Findable("i_spanner")); // before the rag too
}

// Runs the test twice, at the easiest level and at level 3.
INSTANTIATE_TEST_SUITE_P(Difficulty, TentColours, ::testing::Values(1, 3));

TEST_F(TentSearch, ASavedSearchComesBackWithItsChoiceDoorsAndStars) {
    EnterSecondSearch();
    game.Click("u_trjapk");
    game.Click("klaksa");
    game.AdvanceMs(600);
    PutStar("u_star2");
    // The choice is drawn from a pool, so it is noted before the save and compared with what the
    // load brings back, order included.
    const std::vector<std::string> kept = KeptWidgets();
    for (int i = 0; i < 4; ++i) {
        game.Click(kept[size_t(i)]);
        game.AdvanceMs(kFlyOut);
    }
    const std::vector<std::string> entries = ListEntries();
    SaveAndRestart();

    ASSERT_EQ(game.State(), kTentSearch);
    EXPECT_EQ(Scene().m_iCurState, 2);
    EXPECT_EQ(KeptWidgets(), kept);
    EXPECT_EQ(ListEntries(), entries);
    // Goes one past the four pieces found: index 4 must still be missing, so a load that marks
    // everything found would fail.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Found(kept[size_t(i)]), i < 4) << kept[size_t(i)];
    EXPECT_TRUE(Tent().m_bTrjapkUsed);
    EXPECT_EQ(Tent().m_iStarCnt, 1);
    EXPECT_TRUE(Tent().m_bStarSet[1]);
    EXPECT_FALSE(Tent().m_bStarSet[0] || Tent().m_bStarSet[2]);
    EXPECT_FALSE(Visible("u_star2"));
    EXPECT_FALSE(IsTarget("u_star2"));
    // Star 2 alone shows frame 1, since the frame follows the count of stars and not their
    // numbers.
    EXPECT_EQ(std::stof(game.Property("i_colonel_epaulette", "TileAnimFrameIndex")), 1.0f);
    PutStar("u_star1");
    PutStar("u_star3");
    EXPECT_TRUE(Findable("i_colonel_epaulette"));
}

// A saved star count that disagrees with the stars set: the stars decide, and the search
// can still be finished.
TEST_F(TentSearch, ASavedStarCountFollowsTheStarsSet) {
    EnterSecondSearch();
    game.Click("u_trjapk");
    game.Click("klaksa");
    game.AdvanceMs(600);
    ASSERT_TRUE(game.Save());
    TiXmlDocument document;
    const std::string path = game.App().mMenu->GetSaveFilePath();
    ASSERT_TRUE(document.LoadFile(path.c_str()));
    TiXmlElement* tent = document.RootElement()->FirstChildElement("Screen_07H1_State")->FirstChildElement("Screen_07H1");
    ASSERT_NE(tent, nullptr);
    // Puts a count of 3 beside three stars that are not set. The change is only in memory until
    // SaveFile writes it, which must come before Reload; otherwise the file would still hold 0 and
    // the check below would prove nothing.
    tent->SetAttribute("m_iStarCnt", 3);
    ASSERT_TRUE(document.SaveFile(path.c_str()));
    game.Restart(Options(kTester, 99));
    ASSERT_TRUE(game.Reload());
    game.AdvanceMs(600);
    ASSERT_EQ(game.State(), kTentSearch);
    EXPECT_EQ(Tent().m_iStarCnt, 0);
    EXPECT_TRUE(Visible("Target_colonel"));
    // Counting restarts from 0, so all three stars can be put on and the third one frees the
    // epaulette.
    for (const char* star : {"u_star1", "u_star2", "u_star3"})
        PutStar(star);
    EXPECT_TRUE(Findable("i_colonel_epaulette"));
}

TEST_F(TentSearch, ASavedFirstSearchKeepsItsDoors) {
    EnterSearch();
    OpenDoorsAndUsePliers();
    const std::vector<std::string> kept = KeptWidgets();
    // These four come from the drawn objects at the front, so the humming top and the hook remain
    // unfound and can be checked after the load.
    for (int i = 0; i < 4; ++i) {
        game.Click(kept[size_t(i)]);
        game.AdvanceMs(kFlyOut);
    }
    SaveAndRestart();

    ASSERT_EQ(game.State(), kTentSearch);
    EXPECT_EQ(KeptWidgets(), kept);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Found(kept[size_t(i)]), i < 4) << kept[size_t(i)];
    EXPECT_TRUE(Tent().m_bDoor1Open);
    EXPECT_TRUE(Tent().m_bDoor2Open);
    EXPECT_TRUE(Tent().m_bSchiptsiUsed);
    EXPECT_TRUE(Findable("i_humming-top"));
    EXPECT_TRUE(Findable("i_hook"));
    // The used pliers must stay used: an open door 2 alone would otherwise offer their target
    // again.
    EXPECT_FALSE(IsTarget("Target_use_schiptsi"));
}

} // namespace screen_07h1_test
