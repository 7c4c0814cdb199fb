// The first chapter played as the second tester in story order, a stretch per case: every
// scene change goes through a save, a restart and a load; two runs with one seed write the
// same saved games; the hint graph answers as expected at fixed points of progress.
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "game/GameApp.h"
#include "game/GameStates.h"
#include "game/Menu.h"
#include "game/scenes/SceneStub.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/Chapter1Run.h"
#include "tests/support/GameDriver.h"

#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tinyxml.h>
#include <typeinfo>
#include <utility>
#include <vector>

namespace chapter1_run_test {

using testing_support::Chapter1Scene;
using testing_support::Chapter1Scenes;
using testing_support::Chapter1Stretch;
using testing_support::Chapter1Stretches;
using testing_support::GameDriver;
using testing_support::GameProfile;

// Scene ids outside the chapter that its scenes lead to.
int IdOf(int state) {
    for (const Chapter1Scene& scene : Chapter1Scenes())
        if (scene.state == state)
            return scene.id;
    switch (state) {
    case 23: return 108; // the river
    case 33: return 113; // the cave
    case 40: return 117; // the village
    case 45: return 120; // the hill
    }
    return 0;
}

// A scene with no play yet that counts how often the hint graph asks it.
class CountingStub : public TSceneStub {
public:
    explicit CountingStub(const std::string& numberPart) : TSceneStub(numberPart) {}
    bool HasOpenTask(std::vector<int>&) override {
        ++asked;
        return false;
    }
    int asked = 0;
};

// The game as the second tester on one player's files, restarted at every scene change.
class Chapter1Runner {
public:
    explicit Chapter1Runner(unsigned seed, std::vector<std::string> missingFiles = {})
        : profile_(std::make_shared<GameProfile>()) {
        WriteTesterSetting(*profile_, true, "Mara");
        options_.player = "Mara";
        options_.seed = seed;
        options_.missingFiles = std::move(missingFiles);
        game_ = std::make_unique<GameDriver>(profile_, options_);
    }

    GameDriver& Game() { return *game_; }

    void Play(const Chapter1Stretch& stretch, const std::function<void(Chapter1Runner&, int leg)>& afterLeg = nullptr) {
        game_->EnterState(stretch.first);
        for (size_t i = 0; i < stretch.legs.size(); ++i) {
            SCOPED_TRACE(stretch.legs[i].what);
            testing_support::RunSteps(*game_, stretch.legs[i].steps);
            if (::testing::Test::HasFatalFailure())
                return;
            ChangeScene(stretch.legs[i].to);
            if (::testing::Test::HasFatalFailure())
                return;
            if (afterLeg)
                afterLeg(*this, int(i));
        }
    }

    // The saved game at every scene change.
    const std::vector<std::string>& Documents() const { return documents_; }

    // The inventory's items in order.
    std::string Inventory() {
        std::string names;
        for (const TInventoryItem& item : game_->App().mInventory.Items())
            names += (names.empty() ? "" : " ") + item.inventoryWidgetName;
        return names;
    }

    // Each scene's answers to each neighbour: "9:7=1,10=1,11=1,20=0" a scene, scenes in
    // state order split by spaces. Every query must end with each scene asked at most once
    // and leave every widget and the hint manager as they were.
    std::string HintGraph() {
        std::vector<CountingStub*> stubs = CountingStubs();
        const std::string widgetsBefore = Widgets(), hintsBefore = Hints();
        std::string table;
        for (const Chapter1Scene& scene : Chapter1Scenes()) {
            THiddenObjectGame* asked = game_->App().GetScene(scene.state);
            table += (table.empty() ? "" : " ") + std::to_string(scene.state) + ":";
            for (size_t n = 0; n < scene.neighbours.size(); ++n) {
                const int from = scene.neighbours[n];
                for (CountingStub* stub : stubs)
                    stub->asked = 0;
                std::vector<int> visited{IdOf(from)};
                const bool open = asked && asked->HasOpenTask(visited);
                EXPECT_EQ(open, asked && asked->HasOpenTaskFrom(IdOf(from))) << scene.state << " from " << from;
                for (size_t i = 0; i < visited.size(); ++i)
                    for (size_t j = i + 1; j < visited.size(); ++j)
                        EXPECT_NE(visited[i], visited[j]) << scene.state << " from " << from;
                for (CountingStub* stub : stubs)
                    EXPECT_LE(stub->asked, 1) << stub->SceneName() << ", " << scene.state << " from " << from;
                table += (n ? "," : "") + std::to_string(from) + "=" + (open ? "1" : "0");
            }
        }
        EXPECT_EQ(Widgets(), widgetsBefore);
        EXPECT_EQ(Hints(), hintsBefore);
        return table;
    }

private:
    // Save, quit, start again, load: the game comes back in the scene it was saved in.
    void ChangeScene(int to) {
        ASSERT_EQ(game_->State(), to);
        ASSERT_TRUE(game_->Save());
        documents_.push_back(game_->SaveDocumentText());
        std::map<std::string, std::string> elements;
        for (const Chapter1Scene& scene : Chapter1Scenes())
            if (scene.state != to)
                elements[scene.element] = game_->SaveSection(scene.element);
        game_.reset();
        game_ = std::make_unique<GameDriver>(profile_, options_);
        ASSERT_TRUE(game_->Reload());
        ASSERT_EQ(game_->State(), to);
        // The scenes not entered again keep their elements through the load.
        ASSERT_TRUE(game_->Save());
        for (const auto& [element, text] : elements)
            EXPECT_EQ(game_->SaveSection(element), text) << element;
        game_->AdvanceMs(600); // the fade-in
    }

    // Every scene without play, but the current one, replaced by a counting one that keeps
    // its progress word.
    std::vector<CountingStub*> CountingStubs() {
        std::vector<CountingStub*> stubs;
        GameApp& app = game_->App();
        for (int state = 7; state <= 49; ++state) {
            THiddenObjectGame* scene = app.GetScene(state);
            if (state == game_->State() || !scene)
                continue;
            if (auto* counting = dynamic_cast<CountingStub*>(scene)) {
                stubs.push_back(counting);
                continue;
            }
            if (typeid(*scene) != typeid(TSceneStub))
                continue;
            auto made = std::make_unique<CountingStub>(static_cast<TSceneStub*>(scene)->SceneName().substr(7));
            made->m_iCurState = scene->m_iCurState;
            CountingStub* raw = made.get();
            app.InstallScene(state, std::move(made), raw);
            stubs.push_back(raw);
        }
        return stubs;
    }

    static std::string Widgets() {
        std::string all;
        for (const auto& [name, widget] : g_pHxManager->Widgets()) {
            all += name + '\n';
            std::string text;
            for (int i = 0; i < widget->PropertyCount(); ++i) {
                widget->GetPropertyText(i, text);
                all += std::string(widget->PropertyName(i)) + '=' + text + '\n';
            }
        }
        return all;
    }

    std::string Hints() {
        TiXmlElement root("GameApp");
        game_->App().mHintManager.SaveState(&root);
        std::ostringstream out;
        out << root;
        return out.str();
    }

    std::shared_ptr<GameProfile> profile_;
    GameDriver::Options options_;
    std::unique_ptr<GameDriver> game_;
    std::vector<std::string> documents_;
};

// Asked and answered: table[state][from].
using GraphAnswers = std::map<int, std::map<int, bool>>;

GraphAnswers ParseGraph(const std::string& table) {
    GraphAnswers answers;
    std::istringstream words(table);
    std::string word;
    while (words >> word) {
        const int state = std::stoi(word);
        std::istringstream pairs(word.substr(word.find(':') + 1));
        std::string pair;
        while (std::getline(pairs, pair, ','))
            answers[state][std::stoi(pair)] = pair.back() == '1';
    }
    return answers;
}

// The entrances and sparkles of the current scene that follow the graph agree with it.
void ExpectRefreshesAgree(GameDriver& game, const std::string& table) {
    const GraphAnswers answers = ParseGraph(table);
    const bool sparkles = game.App().mMenu->m_Difficulty.m_iDifficulty < 2;
    auto visible = [&game](const char* widget) { return game.Property(widget, "Visible") == "1"; };
    if (game.State() == 9) {
        EXPECT_EQ(visible("Target_Screen_02_h1"), answers.at(10).at(9));
        EXPECT_EQ(visible("Particle_Screen_02_h1"), sparkles && answers.at(10).at(9));
    } else if (game.State() == 20) {
        EXPECT_EQ(visible("Target_Screen_07_h1"), answers.at(22).at(20));
        EXPECT_EQ(visible("Target_Screen_07_p1"), answers.at(21).at(20));
        EXPECT_EQ(visible("Particle_Screen_07_h1"), sparkles && answers.at(22).at(20));
        EXPECT_EQ(visible("Particle_Screen_07_p1"), sparkles && answers.at(21).at(20));
    }
}

// The answers of a new game, which the scenes a stretch does not play keep.
const char* const kNewGameGraph = "7:8=1,9=1,45=1 8:7=1 9:7=1,10=1,11=1,20=1 10:9=1 11:9=1,12=1,14=1 "
                                  "12:11=1,13=1,40=1 13:12=0 14:11=1,15=1,16=1,17=1 15:14=0 16:14=0,18=0 "
                                  "17:14=1 18:16=1,19=1,33=1 19:18=0,33=0 20:9=1,21=1,22=1,23=1 21:20=0 22:20=1";

// After the camp's chains and the excavation's first search: the excavation waits for the
// range finder.
const char* const kAfterCampAndFirstSearchGraph =
    "7:8=1,9=1,45=1 8:7=1 9:7=1,10=1,11=1,20=1 10:9=0 11:9=1,12=1,14=1 "
    "12:11=1,13=1,40=1 13:12=0 14:11=1,15=1,16=1,17=1 15:14=0 16:14=0,18=0 "
    "17:14=1 18:16=1,19=1,33=1 19:18=0,33=0 20:9=1,21=1,22=1,23=1 21:20=0 22:20=1";

struct StretchEnd {
    const char* inventory; // the items at its end, in order
    const char* graph;     // the hint graph there
};

// By stretch. The tester is given a scene's items at every entry, so they come back.
const StretchEnd kStretchEnds[] = {
    {"inventory_wooden_bars inventory_slingshot inventory_bas-relief_piece_1 inventory_wheel",
     "7:8=1,9=1,45=1 8:7=0 9:7=1,10=1,11=1,20=1 10:9=1 11:9=1,12=1,14=1 "
     "12:11=1,13=1,40=1 13:12=0 14:11=1,15=1,16=1,17=1 15:14=0 16:14=0,18=0 "
     "17:14=1 18:16=1,19=1,33=1 19:18=0,33=0 20:9=1,21=1,22=1,23=1 21:20=0 22:20=1"},
    {"inventory_tin-opener inventory_chest_key inventory_lantern inventrory_crystal_shard_cnt1 inventory_slingshot "
     "inventory_raw_gas inventory_lighter inventory_showel inventory_wire-cutter inventory_crane_handle inventory_knife "
     "inventory_sturdy_musket inventory_wooden_bars inventory_firewood inventrory_crystal_shard_cnt5 "
     "inventory_stale_bread inventory_rusty_saber inventory_empty_teapot inventory_saw",
     "7:8=1,9=1,45=1 8:7=1 9:7=1,10=1,11=1,20=1 10:9=0 11:9=1,12=1,14=1 "
     "12:11=0,13=1,40=1 13:12=0 14:11=1,15=1,16=1,17=1 15:14=0 16:14=0,18=0 "
     "17:14=1 18:16=1,19=1,33=1 19:18=0,33=0 20:9=1,21=1,22=1,23=1 21:20=0 22:20=1"},
    {"inventory_trowel inventory_lockpick inventory_lantern inventory_bowl inventory_snowflake_puzzle "
     "inventory_piece_of_coal",
     "7:8=1,9=1,45=1 8:7=1 9:7=1,10=1,11=1,20=1 10:9=1 11:9=1,12=1,14=1 12:11=1,13=1,40=1 13:12=0 "
     "14:11=1,15=1,16=1,17=1 15:14=0 16:14=1,18=1 17:14=1 18:16=1,19=1,33=1 19:18=0,33=0 20:9=1,21=1,22=1,23=1 21:20=0 "
     "22:20=1"},
    // The bunny and the honey bowl carried, the maze walked: the ruins wait.
    {"inventory_trowel inventory_snowflake_puzzle inventory_torn_toy_bunny inventory_honey_bowl "
     "inventory_sturdy_musket inventory_crystal_eye1 inventory_crystal_eye2 inventory_bowl inventory_scutch",
     "7:8=1,9=1,45=1 8:7=1 9:7=1,10=1,11=1,20=1 10:9=1 11:9=1,12=1,14=1 12:11=1,13=1,40=1 13:12=0 "
     "14:11=1,15=1,16=1,17=1 15:14=1 16:14=1,18=0 17:14=1 18:16=1,19=1,33=1 19:18=0,33=0 20:9=1,21=1,22=1,23=1 21:20=0 "
     "22:20=1"},
    // The bowl and the trowel found in the ruins, the handle under the concrete; the
    // celtic cross has digging to do with that trowel.
    {"inventory_bowl inventory_trowel inventory_crane_handle",
     "7:8=1,9=1,45=1 8:7=1 9:7=1,10=1,11=1,20=1 10:9=1 11:9=1,12=1,14=1 "
     "12:11=1,13=1,40=1 13:12=0 14:11=1,15=1,16=1,17=1 15:14=1 16:14=0,18=0 "
     "17:14=1 18:16=0,19=0,33=0 19:18=0,33=0 20:9=1,21=1,22=1,23=1 21:20=0 22:20=1"},
    {"inventory_bucket_with_sand inventory_wooden_bars inventory_bas-relief_piece_3 inventory_wrench "
     "inventory_magnifying_glass",
     "7:8=1,9=1,45=1 8:7=1 9:7=1,10=1,11=1,20=1 10:9=1 11:9=1,12=1,14=1 "
     "12:11=1,13=1,40=1 13:12=0 14:11=1,15=1,16=1,17=1 15:14=0 16:14=0,18=0 "
     "17:14=1 18:16=1,19=1,33=1 19:18=0,33=0 20:9=1,21=1,22=1,23=1 21:20=0 22:20=1"},
};

class Chapter1RunFixture : public ::testing::Test {
protected:
    Chapter1RunFixture() { Zestra::ClearMissingData(); }
    ~Chapter1RunFixture() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
};

class Chapter1Run : public Chapter1RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(Chapter1Run, StretchPlaysThroughSavesAndReloadsAndRepeatsByteForByte) {
    const size_t index = size_t(GetParam());
    const Chapter1Stretch& stretch = Chapter1Stretches()[index];
    ASSERT_EQ(std::size(kStretchEnds), Chapter1Stretches().size());
    auto graphPoints = [&stretch](Chapter1Runner& runner, int leg) {
        if (leg != stretch.afterCampAndFirstSearch)
            return;
        const std::string graph = runner.HintGraph();
        EXPECT_EQ(graph, kAfterCampAndFirstSearchGraph);
        ExpectRefreshesAgree(runner.Game(), graph);
    };
    std::vector<std::string> documents;
    {
        Chapter1Runner first(11);
        first.Play(stretch, graphPoints);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(first.Inventory(), kStretchEnds[index].inventory);
        const std::string graph = first.HintGraph();
        EXPECT_EQ(graph, kStretchEnds[index].graph);
        ExpectRefreshesAgree(first.Game(), graph);
        documents = first.Documents();
    }
    // Once more with the same seed, after the first game has ended.
    Chapter1Runner second(11);
    second.Play(stretch, graphPoints);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(second.Documents().size(), documents.size());
    for (size_t i = 0; i < documents.size(); ++i)
        EXPECT_TRUE(second.Documents()[i] == documents[i]) << "the saved game after " << stretch.legs[i].what;
}

INSTANTIATE_TEST_SUITE_P(Stretches, Chapter1Run, ::testing::Range(0, int(Chapter1Stretches().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return Chapter1Stretches()[size_t(info.param)].name;
                         });

TEST_F(Chapter1RunFixture, ANewGameAnswersTheHintGraphAsFresh) {
    Chapter1Runner runner(11);
    runner.Game().EnterState(7);
    runner.Game().AdvanceMs(600);
    EXPECT_EQ(runner.HintGraph(), kNewGameGraph);
}

// A scene's saved element with every number in it replaced, by a seeded choice, with -1,
// 2^31 or text: the game loads it into that scene, plays on and saves again.
class Chapter1MutatedElement : public Chapter1RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(Chapter1MutatedElement, LoadsPlaysAndSaves) {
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
    std::mt19937 random(unsigned(scene.state));
    const char* const kValues[] = {"-1", "2147483648", "text"};
    int mutated = 0;
    for (TiXmlElement* element = state; element;) {
        for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
            const std::string value = attribute->Value();
            if (!value.empty() && value.find_first_not_of("-0123456789.") == std::string::npos) {
                attribute->SetValue(kValues[random() % 3]);
                ++mutated;
            }
        }
        // Depth first through the element's tree.
        if (element->FirstChildElement()) {
            element = element->FirstChildElement();
            continue;
        }
        while (element && element != state && !element->NextSiblingElement())
            element = element->Parent()->ToElement();
        element = (element && element != state) ? element->NextSiblingElement() : nullptr;
    }
    EXPECT_GT(mutated, 0);
    ASSERT_TRUE(document.SaveFile(path.c_str()));
    ASSERT_TRUE(game.Reload());
    EXPECT_EQ(game.State(), scene.state);
    game.RunFrames(120);
    ASSERT_TRUE(game.Running());
    EXPECT_TRUE(game.Save());
    Zestra::ClearMissingData(); // a mutated number may name a file that does not exist
}

INSTANTIATE_TEST_SUITE_P(Scenes, Chapter1MutatedElement, ::testing::Range(0, int(Chapter1Scenes().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(Chapter1Scenes()[size_t(info.param)].element);
                         });

const Chapter1Stretch& StretchNamed(const std::string& name) {
    for (const Chapter1Stretch& stretch : Chapter1Stretches())
        if (stretch.name == name)
            return stretch;
    ADD_FAILURE() << "no stretch " << name;
    return Chapter1Stretches().front();
}

// The story waits on the door's animation to open the cave: without its file, its end
// still comes.
TEST_F(Chapter1RunFixture, TheRingsDoorOpensIntoTheCaveWithoutItsAnimationFile) {
    {
        Chapter1Runner runner(11, {"screen/Screen_06_p1/door_open.xml"});
        runner.Play(StretchNamed("RuinsToCave"));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(runner.Game().State(), 33);
    }
    const std::vector<std::string> missing = Zestra::MissingDataList();
    EXPECT_FALSE(missing.empty());
    for (const std::string& line : missing)
        EXPECT_NE(line.find("door_open"), std::string::npos) << line;
    Zestra::ClearMissingData();
}

} // namespace chapter1_run_test
