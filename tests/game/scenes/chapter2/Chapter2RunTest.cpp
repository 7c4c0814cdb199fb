// The second chapter played by an ordinary player in story order: every scene change goes
// through a save, a restart and a load; two runs with one seed write the same saved games;
// the hint graph answers as expected at fixed points of progress, and the entrances that
// follow it agree at every arrival.
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/menu/Menu.h"
#include "game/scenes/chapter2/ControlBars.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/Chapter1Run.h"
#include "tests/game/scenes/ChapterRun.h"
#include "tests/game/scenes/chapter2/Chapter2Run.h"
#include "tests/support/GameDriver.h"
#include "tests/support/RestartedRun.h"

#include <iostream>
#include <cctype>
#include <cstdlib>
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
#include <vector>

namespace chapter2_run_test {

using testing_support::Chapter2Leg;
using testing_support::ExpectWithinBounds;
using testing_support::GraphAnswers;
using testing_support::MutateNumbers;
using testing_support::ParseGraph;
using testing_support::SavedBound;
using testing_support::Settled;
using testing_support::Chapter2Point;
using testing_support::Chapter2RunLegs;
using testing_support::Chapter2Scene;
using testing_support::Chapter2Scenes;
using testing_support::GameDriver;
using testing_support::GameProfile;

// The entrances of the current scene that follow the graph agree with it.
void ExpectRefreshesAgree(GameDriver& game, const std::string& table) {
    const GraphAnswers answers = ParseGraph(table);
    auto visible = [&game](const char* widget) { return game.Property(widget, "Visible") == "1"; };
    SCOPED_TRACE("the entrances of state " + std::to_string(game.State()));
    if (game.State() == 26) {
        EXPECT_EQ(visible("Target_Screen_10_h1"), answers.at(28).at(26));
        // The vines' way stays until the tree lies over the river.
        EXPECT_EQ(visible("Target_Screen_10_p1"), game.App().GetScene(27)->m_iCurState < 3);
    } else if (game.State() == 14) {
        // Back from the clearing through its burnt webs: the way there shows; since the
        // rockfall the way past the shred leads to the clearing too.
        EXPECT_TRUE(visible("Target_Screen_16"));
        EXPECT_FALSE(visible("loskut"));
    } else if (game.State() == 37) {
        EXPECT_EQ(visible("Target_Screen_16_h1"), game.App().GetScene(38)->HasOpenTaskFrom(116));
    } else if (game.State() == 30) {
        EXPECT_EQ(visible("Target_Screen_12_h1"), answers.at(31).at(30));
    }
}

// Bounds the scenes hold a saved number to.
const std::vector<SavedBound> kSavedBounds = {
    {"Screen_08_State", "m_iCurState", 0, 1},         {"Screen_08P1_State", "m_iCurState", 0, 4},
    {"Screen_08P1_State", "m_iTinOpenerCnt", 0, 2},   {"Screen_09_State", "m_iCurState", 0, 0},
    {"Screen_10_State", "m_iCurState", 0, 0},         {"Screen_10P1_State", "m_iCurState", 0, 3},
    {"Screen_10P1_State", "m_vVertex*X", 0, 1023},    {"Screen_10P1_State", "m_vVertex*Y", 0, 639},
    {"Screen_11_State", "m_iCurState", 0, 2},         {"Screen_12_State", "m_iCurState", 0, 1},
    {"Screen_12P1_State", "m_iCurState", 0, 2},       {"Screen_13_State", "m_iCurState", 0, 1},
    {"Screen_13_State", "m_iPickUsed", 0, 2},         {"Screen_14_State", "m_iCurState", 0, 2},
    {"Screen_15_State", "m_iCurState", 0, 1},         {"Screen_15_State", "m_iTargetInfoRing", 0, 2},
    {"Screen_15P1_State", "m_iCurState", 0, 3},       {"Screen_15P1_State", "m_iWeightCnt", 0, 4},
    {"Screen_15P1_State", "m_Level*", 0, 4},          {"Screen_15P1_State", "m_iPuzzleX*", 0, 18},
    {"Screen_16_State", "m_iCurState", 0, 1},
    // The lock board: at most the largest level's cells, each of a kind on the board.
    {"Screen_08P1_State", "m_Cells_size", 0, 17},     {"Screen_08P1_State", "m_Cells*kind", 1, 6},
    {"Screen_08P1_State", "m_Cells*x", 0, 9},         {"Screen_08P1_State", "m_Cells*y", 0, 2},
    // The weight lying in each slot, 0 for none.
    {"Screen_15P1_State", "m_iPosToWId*", 0, 4},
};

// The locomotive's bars: a lying bar of length L keeps its row and stands in columns
// 1 - L to 14, a standing one keeps its column and stands in rows 1 - L to 9.
const std::vector<SavedBound>& BarBounds() {
    static std::vector<std::string> names;
    static std::vector<SavedBound> bounds;
    if (!bounds.empty())
        return bounds;
    const std::vector<TBlockerStart>& table = BlockerTable();
    for (size_t i = 0; i < table.size(); ++i) {
        names.push_back("m_bBlocker" + std::to_string(i) + "X");
        names.push_back("m_bBlocker" + std::to_string(i) + "Y");
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const TBlockerStart& bar = table[i];
        const int length = int(std::string(bar.pattern).size());
        const bool lying = bar.kind == TBlocker::kHorizontal;
        bounds.push_back({"Screen_12P1_State", names[2 * i].c_str(), lying ? 1 - length : bar.x, lying ? 14 : bar.x});
        bounds.push_back({"Screen_12P1_State", names[2 * i + 1].c_str(), lying ? bar.y : 1 - length, lying ? bar.y : 9});
    }
    return bounds;
}

// The element under top that carries the attribute.
TiXmlElement* Carrying(TiXmlElement* top, const char* attribute) {
    TiXmlElement* found = nullptr;
    testing_support::EachElement(top, [&](TiXmlElement* e) {
        if (!found && e->Attribute(attribute))
            found = e;
    });
    return found;
}

// What holds across a scene's numbers: the lock board has as many cells as it says, the
// lockpick first; the weight count is the number of filled slots.
void ExpectConsistent(TiXmlElement* element, const std::string& name) {
    if (name == "Screen_08P1_State") {
        TiXmlElement* board = Carrying(element, "m_Cells_size");
        ASSERT_NE(board, nullptr);
        const int size = std::atoi(board->Attribute("m_Cells_size"));
        for (int i = 0; i <= size; ++i)
            EXPECT_EQ(board->Attribute(("m_Cells" + std::to_string(i) + "kind").c_str()) != nullptr, i < size)
                << "lock cell " << i << " of " << size;
        if (size > 0) {
            EXPECT_STREQ(board->Attribute("m_Cells0kind"), "1");
            EXPECT_STREQ(board->Attribute("m_Cells0wname"), "play");
        }
    } else if (name == "Screen_15P1_State") {
        TiXmlElement* slots = Carrying(element, "m_iWeightCnt");
        ASSERT_NE(slots, nullptr);
        int filled = 0;
        for (int k = 0; k < 4; ++k) {
            const char* weight = slots->Attribute(("m_iPosToWId" + std::to_string(k)).c_str());
            filled += weight && std::string(weight) != "0";
        }
        EXPECT_EQ(std::atoi(slots->Attribute("m_iWeightCnt")), filled);
    }
}

// A saved game with every chapter-2 element mutated, loaded by a game of its own (an
// ordinary player's, seeded) that enters each of the fifteen scenes in turn and saves: the
// scenes read their elements within their bounds.
void PlayMutatedElements(const std::string& text, unsigned seed) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    ASSERT_FALSE(document.Error());
    TiXmlElement* root = document.FirstChildElement("GameApp");
    ASSERT_NE(root, nullptr);
    for (const Chapter2Scene& scene : Chapter2Scenes())
        if (TiXmlElement* element = root->FirstChildElement(scene.element))
            MutateNumbers(element, seed + unsigned(scene.state));
    GameDriver::Options options;
    options.player = "Player";
    options.seed = seed;
    GameDriver game(std::make_shared<GameProfile>(), options);
    ASSERT_TRUE(document.SaveFile(game.App().mMenu->GetSaveFilePath().c_str()));
    ASSERT_TRUE(game.Reload());
    for (const Chapter2Scene& scene : Chapter2Scenes()) {
        game.App().SetState(scene.state);
        game.RunFrames(60);
        ASSERT_TRUE(game.Running()) << scene.element;
    }
    ASSERT_TRUE(game.Save());
    TiXmlDocument saved;
    saved.Parse(game.SaveDocumentText().c_str());
    for (const Chapter2Scene& scene : Chapter2Scenes()) {
        TiXmlElement* element = saved.FirstChildElement("GameApp")->FirstChildElement(scene.element);
        ASSERT_NE(element, nullptr) << scene.element;
        ExpectWithinBounds(element, scene.element, kSavedBounds);
        ExpectWithinBounds(element, scene.element, BarBounds());
        ExpectConsistent(element, scene.element);
    }
}

// The element's text as the load settles it: each attribute named set to its loaded value,
// which it must not have had.
std::string SettledByLoad(const std::string& text, const std::vector<testing_support::Chapter2Settling>& settles) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    TiXmlElement* top = document.RootElement();
    if (!top)
        return text;
    for (const testing_support::Chapter2Settling& settling : settles) {
        int found = 0;
        testing_support::EachElement(top, [&](TiXmlElement* e) {
            const char* widget = e->Attribute("widgetName");
            if (e->ValueStr() != settling.element && !(widget && std::string(widget) == settling.element))
                return;
            const char* saved = e->Attribute(settling.attribute);
            if (!saved)
                return;
            ++found;
            EXPECT_STRNE(saved, settling.loaded) << settling.element << " " << settling.attribute << " before the load";
            e->SetAttribute(settling.attribute, settling.loaded);
        });
        EXPECT_EQ(found, 1) << settling.element << " " << settling.attribute;
    }
    std::ostringstream out;
    out << *top;
    return out.str();
}

// The game of an ordinary player on one profile, restarted at every scene change.
class Chapter2Runner : public testing_support::RestartedRun {
public:
    // The second tester when tester, else an ordinary player.
    explicit Chapter2Runner(unsigned seed, bool tester = false, std::vector<std::string> missingFiles = {})
        : RestartedRun(Profile(tester), RunOptions(tester ? "Mara" : "Player", seed, std::move(missingFiles))) {}

    void Play(const std::vector<Chapter2Leg>& legs,
              const std::function<void(Chapter2Runner&, const Chapter2Leg&)>& afterLeg = nullptr) {
        LegSteps<Chapter2Leg> steps;
        steps.play = [this](const Chapter2Leg& leg) { testing_support::RunSteps(*game_, leg.steps); };
        steps.standing = [this](const Chapter2Leg& leg) { AddStanding(leg); };
        steps.restart = [this](const Chapter2Leg& leg) { Restart(leg.to, ChapterElements(leg)); };
        if (afterLeg)
            steps.after = [this, &afterLeg](const Chapter2Leg& leg) { afterLeg(*this, leg); };
        PlayLegs(legs, steps);
    }

    std::string Inventory() { return testing_support::InventoryNames(game_->App()); }

    // Each scene's answers from each place it is asked from: "26:25=0,27=1,28=1,29=0" a
    // scene, split by spaces. Every query must end with each scene asked at most once and
    // leave every widget and the hint manager as they were.
    std::string HintGraph() {
        std::vector<testing_support::GraphRow> rows;
        for (const Chapter2Scene& scene : Chapter2Scenes())
            rows.push_back({scene.state, scene.askedFrom});
        return testing_support::AskHintGraph(game_->App(), game_->State(), rows);
    }

    // No chapter scene has work left. The first chapter, not played here, and the third's
    // places count as asked already, so that only the chapter's own work answers.
    void ExpectNoOpenTask() {
        std::vector<int> outside;
        for (const testing_support::Chapter1Scene& scene : testing_support::Chapter1Scenes())
            outside.push_back(scene.id);
        for (const TSceneInfo& row : StoryScenes())
            if (row.state > 37)
                outside.push_back(row.sceneId);
        for (const Chapter2Scene& scene : Chapter2Scenes()) {
            std::vector<int> visited = outside;
            THiddenObjectGame* asked = game_->App().GetScene(scene.state);
            ASSERT_NE(asked, nullptr) << scene.state;
            EXPECT_FALSE(asked->HasOpenTask(visited)) << scene.element;
        }
    }

private:
    static std::shared_ptr<GameProfile> Profile(bool tester) {
        auto profile = std::make_shared<GameProfile>();
        if (tester)
            WriteTesterSetting(*profile, true, "Mara");
        return profile;
    }

    // Where a failed leg stands: the hand, the inventory and the current scene's element.
    void AddStanding(const Chapter2Leg& leg) {
        game_->Save();
        std::string element;
        for (const Chapter2Scene& scene : Chapter2Scenes())
            if (scene.state == game_->State())
                element = game_->SaveSection(scene.element);
        ADD_FAILURE() << "after " << leg.what << ": state " << game_->State() << ", message \""
                      << game_->App().mHintWindow.Message() << "\", inventory " << Inventory() << "\n"
                      << element;
    }

    // The chapter's scene elements, the current one as a load settles it and, before the
    // quit, with what the leg says the load settles.
    static Kept ChapterElements(const Chapter2Leg& leg) {
        return [&leg](const std::string& document, bool loaded) {
            std::map<std::string, std::string> all = testing_support::SceneElements(document), kept;
            for (const Chapter2Scene& scene : Chapter2Scenes()) {
                std::string& text = kept[scene.element] = all[scene.element];
                if (scene.state != leg.to)
                    continue;
                text = Settled(text);
                if (!loaded && !leg.settles.empty())
                    text = SettledByLoad(text, leg.settles);
            }
            return kept;
        };
    }
};

class Chapter2Run : public ::testing::Test {
protected:
    Chapter2Run() { Zestra::ClearMissingData(); }
    ~Chapter2Run() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
};

// The answers when the river is first entered.
const char* const kRiverEnteredGraph =
    "23:20=1,24=1,25=1 24:23=1 25:23=1,26=1 26:25=1,27=1,28=0,29=1 27:26=0 28:26=1 29:26=1,30=1 "
    "30:29=1,31=1,32=1,48=1 31:30=0 32:30=1 33:18=1,34=1 34:33=1,35=1 35:34=0,36=1,37=1 36:35=0 "
    "37:35=1,38=1,39=1,47=1,14=1";

// The first table with some answers changed ("26:25=0 28:26=0").
std::string GraphWith(const std::string& changes) {
    GraphAnswers answers = ParseGraph(kRiverEnteredGraph);
    for (const auto& [state, row] : ParseGraph(changes))
        for (const auto& [from, open] : row)
            answers[state][from] = open;
    std::string table;
    for (const Chapter2Scene& scene : Chapter2Scenes()) {
        table += (table.empty() ? "" : " ") + std::to_string(scene.state) + ":";
        for (size_t n = 0; n < scene.askedFrom.size(); ++n)
            table += (n ? "," : "") + std::to_string(scene.askedFrom[n]) + "=" +
                     (answers[scene.state][scene.askedFrom[n]] ? "1" : "0");
    }
    return table;
}

// The graph at each fixed point, as changes to the first.
const std::map<Chapter2Point, const char*> kGraphAt = {
    {Chapter2Point::kRiverEntered, ""},
    // The lock, the bridge's first half and the first search done, the levee cut: the island
    // waits for the glove, the caves are open.
    {Chapter2Point::kAfterLevee, "23:20=0 24:23=0 25:23=0 26:25=0,27=0,29=0 28:26=0"},
    // The caves done up to the clearing: the ways on lead to the altar and the tree.
    {Chapter2Point::kClearingReached,
     "23:20=0 24:23=0 25:23=0 26:25=0,27=0,29=0 28:26=0 33:34=0 34:35=0 35:34=1,37=0"},
    // The station done: the river's mould and the clearing's ritual and ending are left; the
    // clearing's other ways lead back to the forest's work.
    {Chapter2Point::kStationDone, "24:23=0 25:23=0 26:25=0,27=0,29=0 28:26=0 29:26=0,30=0 30:29=0,31=0,32=0,48=0 "
                                  "32:30=0 33:34=0 34:35=0 35:34=1,37=0 37:14=0"},
    // The ritual solved: the ending is left.
    {Chapter2Point::kBeforeEnding, "23:20=0 24:23=0 25:23=0 26:25=0,27=0,29=0 28:26=0 29:26=0,30=0 "
                                   "30:29=0,31=0,32=0,48=0 32:30=0 33:34=0 34:35=0 35:34=1,37=0"},
};

// The first chapter's items a player keeps, and what the second hands on to the first (the
// saw and the tree's planks for the swamp, the coal for the maze).
const char* const kInventoryAtTheEnd =
    "inventory_seal_ring inventory_rusty_saber inventory_knife inventory_wooden_planks_1 inventory_hammer inventory_saw "
    "inventory_piece_of_coal";

// The whole run, twice: its own test of the CI command (it takes minutes under the
// sanitizers), so the other game tests' shards stay short.
TEST_F(Chapter2Run, AnOrdinaryPlayerPlaysTheChapterToTheEndAndRepeatsByteForByte) {
    std::map<Chapter2Point, std::string> documentAt;
    auto check = [&documentAt](Chapter2Runner& runner, const Chapter2Leg& leg) {
        const int state = runner.Game().State();
        if (leg.point == Chapter2Point::kNone && state != 14 && state != 26 && state != 30 && state != 37)
            return;
        const std::string graph = runner.HintGraph();
        ExpectRefreshesAgree(runner.Game(), graph);
        if (leg.point != Chapter2Point::kNone) {
            EXPECT_EQ(graph, GraphWith(kGraphAt.at(leg.point))) << "at the end of " << leg.what;
            documentAt[leg.point] = runner.Documents().back();
        }
    };
    std::vector<std::string> documents;
    {
        Chapter2Runner first(21);
        first.Play(Chapter2RunLegs(), check);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(first.Game().State(), STATE_GAMEEND);
        EXPECT_EQ(first.Inventory(), kInventoryAtTheEnd);
        first.ExpectNoOpenTask();
        documents = first.Documents();
    }
    // Once more with the same seed, after the first game has ended.
    Chapter2Runner second(21);
    second.Play(Chapter2RunLegs(), check);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(second.Documents().size(), documents.size());
    for (size_t i = 0; i < documents.size(); ++i)
        EXPECT_TRUE(second.Documents()[i] == documents[i]) << "the saved game after " << Chapter2RunLegs()[i].what;
    for (const std::string& line : Zestra::MissingDataList())
        ADD_FAILURE() << "missing: " << line;
    ASSERT_EQ(documentAt.size(), kGraphAt.size());
    for (const auto& [point, document] : documentAt) {
        SCOPED_TRACE("mutated at point " + std::to_string(int(point)));
        PlayMutatedElements(document, 100 * unsigned(point));
        Zestra::ClearMissingData(); // a mutated number may name a file that does not exist
    }
}

// The six animations whose ends carry the story on, left out of the data folder.
const char* const kLeftOutAnimations[] = {
    "screen/Screen_08/zoom_2/use_bucket_with_sand.xml", "screen/Screen_08_p1/level_3_win.xml",
    "screen/Screen_10/levee_fall.xml",                  "screen/Screen_13/zoom_1/bunny.xml",
    "screen/Screen_14/zoom_2/use_pick.xml",             "screen/Screen_15_p1/win.xml",
};

// The second tester from the river through the island and the caves to the clearing, with
// those animations missing: their ends still come, and the report names exactly them.
class Chapter2TesterRun : public Chapter2Run {};

TEST_F(Chapter2TesterRun, ReachesTheClearingWithoutSixAnimations) {
    {
        Chapter2Runner runner(23, true, {std::begin(kLeftOutAnimations), std::end(kLeftOutAnimations)});
        runner.Play(testing_support::Chapter2TesterLegs());
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(runner.Game().State(), 37);
    }
    std::set<std::string> missing;
    for (std::string line : Zestra::MissingDataList()) {
        for (char& c : line)
            c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
        std::string named = line;
        for (std::string left : kLeftOutAnimations) {
            for (char& c : left)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (line.find(left) != std::string::npos)
                named = left;
        }
        missing.insert(named);
    }
    std::set<std::string> expected;
    for (std::string left : kLeftOutAnimations) {
        for (char& c : left)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        expected.insert(left);
    }
    EXPECT_EQ(missing, expected);
    Zestra::ClearMissingData();
}

} // namespace chapter2_run_test
