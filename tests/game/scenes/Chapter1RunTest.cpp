// The first chapter played as the second tester in story order: every scene change goes
// through a save, a restart and a load; two runs with one seed write the same saved games;
// the hint graph answers as expected at fixed points of progress, and the entrances that
// follow it agree wherever the run stands in the camp, the forest or the tent.
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/menu/Menu.h"
#include "game/scenes/SceneStub.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/Chapter1Run.h"
#include "tests/game/scenes/ChapterRun.h"
#include "tests/support/GameDriver.h"
#include "tests/support/RestartedRun.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tinyxml.h>
#include <typeinfo>
#include <utility>
#include <vector>

namespace chapter1_run_test {

using testing_support::Chapter1Scene;
using testing_support::ExpectWithinBounds;
using testing_support::GraphAnswers;
using testing_support::MutateNumbers;
using testing_support::ParseGraph;
using testing_support::SavedBound;
using testing_support::Settled;
using testing_support::Chapter1Scenes;
using testing_support::Chapter1Leg;
using testing_support::Chapter1Point;
using testing_support::Chapter1RunLegs;
using testing_support::GameDriver;
using testing_support::GameProfile;

// The entrances and sparkles of the current scene that follow the graph agree with it.
void ExpectRefreshesAgree(GameDriver& game, const std::string& table) {
    const GraphAnswers answers = ParseGraph(table);
    const bool sparkles = game.App().mMenu->m_Difficulty.m_iDifficulty < 2;
    auto visible = [&game](const char* widget) { return game.Property(widget, "Visible") == "1"; };
    SCOPED_TRACE("the entrances of state " + std::to_string(game.State()));
    if (game.State() == 9) {
        EXPECT_EQ(visible("Target_Screen_02_h1"), answers.at(10).at(9));
        EXPECT_EQ(visible("Particle_Screen_02_h1"), sparkles && answers.at(10).at(9));
    } else if (game.State() == 14) {
        EXPECT_EQ(visible("Target_Screen_05_h1"), answers.at(17).at(14));
        EXPECT_EQ(visible("Particle_Screen_05_h1"), sparkles && answers.at(17).at(14));
    } else if (game.State() == 20) {
        // The safe's way follows the safe's own state.
        EXPECT_EQ(visible("Target_Screen_07_h1"), answers.at(22).at(20));
        EXPECT_EQ(visible("Particle_Screen_07_h1"), sparkles && answers.at(22).at(20));
    }
}

// Bounds the scenes hold a saved number to.
const std::vector<SavedBound> kSavedBounds = {
    {"Screen_01P1_State", "m_CellSpring_x*", -1, 5}, {"Screen_01P1_State", "m_CellSpring_y*", -1, 5},
    {"Screen_02_State", "m_iShowelID", 0, 2},         {"Screen_02H1_State", "m_iAmphoraFlags", 0, 15},
    {"Screen_04_State", "m_iSawUsed", 0, 2},          {"Screen_04P1_State", "m_iWoodenPlankSet", 0, 2},
    {"Screen_04P1_State", "m_iWoodsSet", 0, 9},       {"Screen_04P1_State", "m_iWoodRotate", 0, 2},
    {"Screen_05P1_State", "m_iTrowelCnt", 0, 3},      {"Screen_05P1_State", "m_iGrid*", 0, 6},
    {"Screen_05P2_State", "m_iCurPos", 0, 19},        {"Screen_06_State", "m_iCode*", 0, 7},
    {"Screen_06P1_State", "m_iHatchetID", 0, 3},      {"Screen_07H1_State", "m_iStarCnt", 0, 3},
};

// A saved game with every chapter-1 scene's element mutated, loaded by a game of its own
// (the second tester's, seeded) that enters each of the scenes in turn and saves: the
// scenes read their elements within their bounds.
void PlayMutatedElements(const std::string& text, unsigned seed) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    ASSERT_FALSE(document.Error());
    TiXmlElement* root = document.FirstChildElement("GameApp");
    ASSERT_NE(root, nullptr);
    for (const Chapter1Scene& scene : Chapter1Scenes())
        if (TiXmlElement* element = root->FirstChildElement(scene.element))
            MutateNumbers(element, seed + unsigned(scene.state));
    auto profile = std::make_shared<GameProfile>();
    WriteTesterSetting(*profile, true, "Mara");
    GameDriver::Options options;
    options.player = "Mara";
    options.seed = seed;
    GameDriver game(profile, options);
    ASSERT_TRUE(document.SaveFile(game.App().mMenu->GetSaveFilePath().c_str()));
    ASSERT_TRUE(game.Reload());
    for (const Chapter1Scene& scene : Chapter1Scenes()) {
        game.App().SetState(scene.state);
        game.RunFrames(60);
        ASSERT_TRUE(game.Running()) << scene.element;
    }
    ASSERT_TRUE(game.Save());
    TiXmlDocument saved;
    saved.Parse(game.SaveDocumentText().c_str());
    for (const Chapter1Scene& scene : Chapter1Scenes()) {
        TiXmlElement* element = saved.FirstChildElement("GameApp")->FirstChildElement(scene.element);
        ASSERT_NE(element, nullptr) << scene.element;
        ExpectWithinBounds(element, scene.element, kSavedBounds);
    }
}

// The game as the second tester on one player's files, restarted at every scene change.
class Chapter1Runner : public testing_support::RestartedRun {
public:
    explicit Chapter1Runner(unsigned seed, std::vector<std::string> missingFiles = {})
        : RestartedRun(Profile(), RunOptions("Mara", seed, std::move(missingFiles))) {}

    // Every leg played, then the game saved, restarted and loaded; afterLeg runs next.
    void Play(const std::vector<Chapter1Leg>& legs,
              const std::function<void(Chapter1Runner&, const Chapter1Leg&)>& afterLeg = nullptr) {
        LegSteps<Chapter1Leg> steps;
        steps.play = [this](const Chapter1Leg& leg) { testing_support::RunSteps(*game_, leg.steps); };
        steps.restart = [this](const Chapter1Leg& leg) { Restart(leg.to, ChapterElements(leg.to)); };
        if (afterLeg)
            steps.after = [this, &afterLeg](const Chapter1Leg& leg) { afterLeg(*this, leg); };
        PlayLegs(legs, steps);
    }

    // The inventory's items in order.
    std::string Inventory() { return testing_support::InventoryNames(game_->App()); }

    // Each scene's answers to each neighbour: "9:7=1,10=1,11=1,20=0" a scene, scenes in
    // state order split by spaces. Every query must end with each scene asked at most once
    // and leave every widget and the hint manager as they were.
    std::string HintGraph() {
        std::vector<testing_support::GraphRow> rows;
        for (const Chapter1Scene& scene : Chapter1Scenes())
            rows.push_back({scene.state, scene.neighbours});
        return testing_support::AskHintGraph(game_->App(), game_->State(), rows);
    }

private:
    static std::shared_ptr<GameProfile> Profile() {
        auto profile = std::make_shared<GameProfile>();
        WriteTesterSetting(*profile, true, "Mara");
        return profile;
    }
    // The chapter's scene elements, the current one as a load settles it.
    static Kept ChapterElements(int to) {
        return [to](const std::string& document, bool) {
            std::map<std::string, std::string> all = testing_support::SceneElements(document), kept;
            for (const Chapter1Scene& scene : Chapter1Scenes())
                kept[scene.element] = scene.state == to ? Settled(all[scene.element]) : all[scene.element];
            return kept;
        };
    }
};

// The answers of a new game.
const char* const kNewGameGraph = "7:8=1,9=1,45=1 8:7=1 9:7=1,10=1,11=1,20=1 10:9=1 11:9=1,12=1,14=1 "
                                  "12:11=1,13=1,40=1 13:12=0 14:11=1,15=1,16=1,17=1 15:14=0 16:14=0,18=0 "
                                  "17:14=1 18:16=1,19=1,33=1 19:18=0,33=0 20:9=1,21=1,22=1,23=1 21:20=0 22:20=1";

// The new game's table with some answers changed ("10:9=0 12:11=0"); a failure prints the
// whole table.
std::string GraphWith(const std::string& changes) {
    GraphAnswers answers = ParseGraph(kNewGameGraph);
    for (const auto& [state, row] : ParseGraph(changes))
        for (const auto& [from, open] : row)
            answers[state][from] = open;
    std::string table;
    for (const Chapter1Scene& scene : Chapter1Scenes()) {
        table += (table.empty() ? "" : " ") + std::to_string(scene.state) + ":";
        for (size_t n = 0; n < scene.neighbours.size(); ++n)
            table += (n ? "," : "") + std::to_string(scene.neighbours[n]) + "=" +
                     (answers[scene.state][scene.neighbours[n]] ? "1" : "0");
    }
    return table;
}

// The graph at each fixed point, as changes to a new game's.
const std::map<Chapter1Point, const char*> kGraphAt = {
    {Chapter1Point::kNewGame, ""},
    // The arrow board is done; the excavation waits for the range finder.
    {Chapter1Point::kAfterCampAndFirstSearch, "8:7=0 10:9=0"},
    // The swamp and the first search under the tree done, the second waits for the wrench
    // in the tent; the tester's set-up in the ruins has moved the range finder on, so the
    // excavation has its second search; the ruins are open through the maze. The swamp's
    // sawn tree leads on to the village, whose work has not begun.
    {Chapter1Point::kAfterMaze, "8:7=0 16:14=1 17:14=0"},
    // Everything of the chapter done but the first location's teapot and ladder, and the
    // mummy cave just entered (the crucifix lies there, its tester's bucket of water is to be
    // poured): the ways from the first location to the cave are open, and from the camp on the
    // tent's way to the river, where nothing is done yet, and from the swamp to the village;
    // the rest only through a way back.
    {Chapter1Point::kEnd, "8:7=0 10:9=0 16:14=1 17:14=0 18:33=0 22:20=0"},
};

// The inventory at the run's end, in order: the tester's grants of every scene entered (the
// mummy cave's last), and the rewards nothing used up (the fish hook of the tent's first
// search).
const char* const kInventoryAtTheEnd =
    "inventory_wooden_bars inventory_slingshot inventory_wheel inventory_tin-opener inventory_chest_key "
    "inventrory_crystal_shard_cnt1 inventory_raw_gas inventory_lighter inventory_showel inventory_wire-cutter "
    "inventory_crane_handle inventory_knife inventory_firewood inventrory_crystal_shard_cnt5 inventory_stale_bread "
    "inventory_rusty_saber inventory_empty_teapot inventory_saw inventory_trowel inventory_torn_toy_bunny "
    "inventory_lockpick inventory_snowflake_puzzle inventory_bowl inventory_piece_of_coal inventory_lantern "
    "inventory_bucket_with_sand inventory_wrench inventory_magnifying_glass inventory_fish-hook "
    "inventory_bucket_with_water inventory_empty_bucket inventory_pick";

class Chapter1RunFixture : public ::testing::Test {
protected:
    Chapter1RunFixture() { Zestra::ClearMissingData(); }
    ~Chapter1RunFixture() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
};

// The whole run, twice: its own test of the CI command (it takes minutes under the
// sanitizers), so the other game tests' shards stay short.
class Chapter1Run : public Chapter1RunFixture {};

TEST_F(Chapter1Run, PlaysThroughSavesAndReloadsAndRepeatsByteForByte) {
    std::map<Chapter1Point, std::string> documentAt;
    auto check = [&documentAt](Chapter1Runner& runner, const Chapter1Leg& leg) {
        const int state = runner.Game().State();
        if (leg.point == Chapter1Point::kNone && state != 9 && state != 14 && state != 20)
            return;
        const std::string graph = runner.HintGraph();
        ExpectRefreshesAgree(runner.Game(), graph);
        if (leg.point == Chapter1Point::kNone)
            return;
        EXPECT_EQ(graph, GraphWith(kGraphAt.at(leg.point))) << "at the end of " << leg.what;
        documentAt[leg.point] = runner.Documents().back();
    };
    std::vector<std::string> documents;
    {
        Chapter1Runner first(11);
        first.Play(Chapter1RunLegs(), check);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(first.Game().State(), 33);
        EXPECT_EQ(first.Inventory(), kInventoryAtTheEnd);
        documents = first.Documents();
        // The journal the chapter wrote, every page from the newest back to the first.
        GameDriver& game = first.Game();
        game.Click("GAMEMENU_BookTarget");
        game.AdvanceMs(800);
        ASSERT_GT(game.App().GetTasks().size(), 5u);
        for (size_t page = 1; page < game.App().GetTasks().size(); ++page)
            game.Click("journal_left");
        game.Click("journal_close");
    }
    // Once more with the same seed, after the first game has ended.
    {
        Chapter1Runner second(11);
        second.Play(Chapter1RunLegs(), check);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(second.Documents().size(), documents.size());
        for (size_t i = 0; i < documents.size(); ++i)
            EXPECT_TRUE(second.Documents()[i] == documents[i]) << "the saved game after " << Chapter1RunLegs()[i].what;
    }
    for (const std::string& line : Zestra::MissingDataList())
        ADD_FAILURE() << "missing: " << line;
    ASSERT_EQ(documentAt.size(), kGraphAt.size());
    for (const auto& [point, document] : documentAt) {
        SCOPED_TRACE("mutated at point " + std::to_string(int(point)));
        PlayMutatedElements(document, 100 * unsigned(point));
        Zestra::ClearMissingData(); // a mutated number may name a file that does not exist
    }
}

// The camp, the forest, the celtic cross, the tent and the safe count found objects in the picture
// list; the other scenes of the chapter in the text list.
TEST_F(Chapter1RunFixture, EachSceneEntersWithItsObjectsList) {
    Chapter1Runner runner(11);
    GameDriver& game = runner.Game();
    const std::set<int> pictures = {9, 14, 15, 20, 21};
    game.EnterState(7);
    game.AdvanceMs(600);
    for (const Chapter1Scene& scene : Chapter1Scenes()) {
        game.App().SetState(scene.state);
        game.RunFrames(2);
        ASSERT_EQ(game.State(), scene.state);
        const THiddenObjectsListInterface* expected =
            pictures.count(scene.state) ? static_cast<const THiddenObjectsListInterface*>(&game.App().mPictureList)
                                        : &game.App().mObjectList;
        EXPECT_EQ(game.App().GetScene(scene.state)->objectsList, expected) << scene.element;
    }
}

// A scene's saved element with every number in it mutated: the game loads it into that
// scene, plays on and saves it again within the scene's bounds.
class Chapter1MutatedElement : public Chapter1RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(Chapter1MutatedElement, LoadsPlaysAndSavesWithinBounds) {
    const Chapter1Scene& scene = Chapter1Scenes()[size_t(GetParam())];
    Chapter1Runner runner(11);
    GameDriver& game = runner.Game();
    game.EnterState(scene.state);
    game.AdvanceMs(600);
    game.App().SetState(STATE_MAIN_MENU); // saved on the way
    const std::string path = game.App().mMenu->GetSaveFilePath();
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(path.c_str()));
    TiXmlElement* state = document.FirstChildElement("GameApp")->FirstChildElement(scene.element);
    ASSERT_NE(state, nullptr);
    EXPECT_GT(MutateNumbers(state, unsigned(scene.state)), 0);
    ASSERT_TRUE(document.SaveFile(path.c_str()));
    ASSERT_TRUE(game.Reload());
    EXPECT_EQ(game.State(), scene.state);
    game.RunFrames(120);
    ASSERT_TRUE(game.Running());
    EXPECT_TRUE(game.Save());
    TiXmlDocument saved;
    saved.Parse(game.SaveDocumentText().c_str());
    TiXmlElement* again = saved.FirstChildElement("GameApp")->FirstChildElement(scene.element);
    ASSERT_NE(again, nullptr);
    ExpectWithinBounds(again, scene.element, kSavedBounds);
    Zestra::ClearMissingData(); // a mutated number may name a file that does not exist
}

INSTANTIATE_TEST_SUITE_P(Scenes, Chapter1MutatedElement, ::testing::Range(0, int(Chapter1Scenes().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(Chapter1Scenes()[size_t(info.param)].element);
                         });

// The story waits on the ends of the maze's coal and the rings' door: without the files of
// those animations, their ends still come and the second half reaches the cave.
TEST_F(Chapter1RunFixture, TheSecondHalfReachesTheCaveWithoutTheCoalAndDoorAnimations) {
    {
        Chapter1Runner runner(11, {"screen/Screen_05_p2/zoom_1/z1_use_piece_of_coal.xml",
                                   "screen/Screen_06_p1/door_open.xml"});
        runner.Play(testing_support::Chapter1ForestToCaveLegs());
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(runner.Game().State(), 33);
    }
    std::set<std::string> missing;
    for (const std::string& line : Zestra::MissingDataList())
        missing.insert(line.find("coal") != std::string::npos ? "coal" : line.find("door_open") != std::string::npos ? "door" : line);
    EXPECT_EQ(missing, (std::set<std::string>{"coal", "door"}));
    Zestra::ClearMissingData();
}

} // namespace chapter1_run_test
