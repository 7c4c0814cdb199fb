// The third chapter played by an ordinary player in story order: every scene change goes
// through a save, a restart and a load; two runs with one seed write the same saved games
// and another seed changes only what is drawn by chance; the hint graph answers as
// expected at fixed points of progress, the ways that follow it agree, and the hint never
// points at what cannot be pressed.
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/menu/Menu.h"
#include "game/gameplay/Scene.h"
#include "game/scenes/StoryScenes.h"
#include "tests/game/scenes/ChapterRun.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/scenes/chapter3/Chapter3Run.h"
#include "tests/support/GameDriver.h"
#include "tests/support/RestartedRun.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace chapter3_run_test {

using testing_support::Chapter3HandedOver;
using testing_support::Chapter3Leg;
using testing_support::Chapter3Point;
using testing_support::Chapter3RunLegs;
using testing_support::Chapter3Scene;
using testing_support::Chapter3Scenes;
using testing_support::DriverStep;
using testing_support::ExpectWithinBounds;
using testing_support::GameDriver;
using testing_support::GameProfile;
using testing_support::GraphAnswers;
using testing_support::HintSeen;
using testing_support::MutateNumbers;
using testing_support::ParseGraph;
using testing_support::SavedBound;
using testing_support::IsSceneElement;
using testing_support::SceneElements;
using testing_support::Settled;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The entrances of the current scene that follow the graph agree with it; the hall's way
// to the clock, shown by its own flags, shows whenever the graph finds work behind it.
void ExpectRefreshesAgree(GameDriver& game, const GraphAnswers& answers) {
    auto visible = [&game](const char* widget) { return game.Property(widget, "Visible") == "1"; };
    SCOPED_TRACE("the entrances of state " + std::to_string(game.State()));
    switch (game.State()) {
    case 37:
        EXPECT_EQ(visible("Target_Screen_16_h1"), answers.at(38).at(37));
        EXPECT_EQ(visible("Particle_Screen_16_h1"), answers.at(38).at(37)) << "sparkles at difficulty 1";
        break;
    case 45: EXPECT_EQ(visible("Target_Screen_20_p1"), answers.at(46).at(45)); break;
    case 41: EXPECT_EQ(visible("Target_Screen_18_h1"), answers.at(43).at(41)); break;
    case 48:
        if (answers.at(49).at(48)) {
            EXPECT_TRUE(visible("Target_Screen_22_p1"));
        }
        break;
    case 40:
        if (answers.at(41).at(40) && game.App().GetScene(41)->m_iCurState > 0) {
            EXPECT_TRUE(visible("Target_Screen_18")) << "the house, once entered, stays open";
        }
        break;
    }
}

// The hint pressed in the current scene points at something the player can press: a
// shown widget the scene has registered, or a carried item, that a press there reaches.
void ExpectHintPointsAtAShownTarget(GameDriver& game) {
    if (game.App().mHintManager.m_bSkipMode)
        return; // the button skips a mini-game's puzzle
    const HintSeen seen = testing_support::PressHintButton(game);
    testing_support::ExpectRingsOnPressables(seen, game.State());
    if (!seen.shown[0])
        return;
    THiddenObjectGame* scene = game.App().GetScene(game.State());
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> names;
    for (const TTargetObject& t : scene->targetObjects)
        names.push_back(t.widgetName);
    for (const TPickableObject& p : scene->pickableObjects)
        names.push_back(p.widgetName);
    for (const TUsableObject& u : scene->usableObjects)
        names.push_back(u.widgetName);
    for (const THiddenObject& object : scene->hiddenObjects)
        for (const THiddenObjectPiece& piece : object.pieces)
            names.push_back(piece.widgetName);
    for (const TInventoryItem& item : game.App().mInventory.Items())
        names.push_back(item.inventoryWidgetName);
    std::string at;
    for (const std::string& name : names)
        if (game.Property(name, "Visible") == "1" && seen.At(game, name))
            at = name;
    EXPECT_FALSE(at.empty()) << "the hint in state " << game.State() << " points at (" << seen.x[0] << ", "
                             << seen.y[0] << "), where nothing registered is shown";
}

// The game of an ordinary player on one profile, restarted at every scene change.
class Chapter3Runner : public testing_support::RestartedRun {
public:
    explicit Chapter3Runner(unsigned seed, std::vector<std::string> missingFiles = {})
        : RestartedRun(std::make_shared<GameProfile>(), RunOptions("Player", seed, std::move(missingFiles))) {}

    const std::set<std::string>& EverHeld() const { return everHeld_; }

    using PointCheck = std::function<void(Chapter3Runner&, Chapter3Point)>;

    // The legs in order; atPoint at each fixed point, atEnd once the ritual is won and
    // before the ending plays.
    void Play(const PointCheck& atPoint = nullptr, const std::function<void(Chapter3Runner&)>& atEnd = nullptr) {
        LegSteps<Chapter3Leg> steps;
        steps.play = [this, &atPoint](const Chapter3Leg& leg) {
            quietFile_ = FileText(SavePath()); // as the restart left it
            for (size_t s = 0; s < leg.steps.size(); ++s) {
                const int stateBefore = game_->State();
                testing_support::RunSteps(*game_, {leg.steps[s]});
                if (::testing::Test::HasFatalFailure())
                    return;
                CheckPlayersFile(stateBefore, leg.steps[s]);
                for (const TInventoryItem& item : game_->App().mInventory.Items())
                    everHeld_.insert(item.inventoryWidgetName);
                if (atPoint && leg.point != Chapter3Point::kNone && leg.steps[s].Describe() == leg.pointAfter)
                    atPoint(*this, leg.point);
            }
        };
        steps.standing = [this](const Chapter3Leg& leg) { AddStanding(leg); };
        steps.restart = [this, &atEnd](const Chapter3Leg& leg) {
            if (atEnd && leg.point == Chapter3Point::kAfterRitualLaying)
                atEnd(*this);
            Restart(leg.to, SceneElementsSettled(ElementOf(leg.to)));
        };
        steps.after = [this, &atPoint](const Chapter3Leg& leg) {
            // Back after every sequence: hidden only while one plays.
            auto* scene = dynamic_cast<TScene*>(game_->App().GetScene(leg.to));
            if (scene && !scene->StoryPlays()) {
                EXPECT_FALSE(game_->App().mInventory.IsPanelHidden()) << "the inventory after " << leg.what;
            }
            if (leg.inventory) {
                EXPECT_EQ(Inventory(), leg.inventory) << "after " << leg.what;
            }
            if (atPoint && leg.point != Chapter3Point::kNone && leg.pointAfter.empty())
                atPoint(*this, leg.point);
            const int state = game_->State();
            if (state == 37 || state == 40 || state == 41 || state == 45 || state == 48)
                ExpectRefreshesAgree(*game_, ParseGraph(HintGraph()));
        };
        PlayLegs(Chapter3RunLegs(), steps);
    }

    std::string Inventory() { return testing_support::InventoryNames(game_->App()); }

    // Each scene's answers from each place it is asked from: "41:40=0,42=1,43=0,44=0" a
    // scene, split by spaces. Every query ends with each scene asked at most once and
    // leaves every widget and the hint manager as they were.
    std::string HintGraph() {
        std::vector<testing_support::GraphRow> rows;
        for (const Chapter3Scene& scene : Chapter3Scenes())
            rows.push_back({scene.state, scene.askedFrom});
        return testing_support::AskHintGraph(game_->App(), game_->State(), rows);
    }

    // Whether each chapter scene has work left, asked from within the chapter alone (the
    // other chapters' places count as asked already).
    std::map<int, bool> OpenTasks() {
        std::vector<int> outside;
        for (int state = 7; state <= 37; ++state)
            outside.push_back(IdOf(state));
        std::map<int, bool> open;
        for (const Chapter3Scene& scene : Chapter3Scenes()) {
            std::vector<int> visited = outside;
            open[scene.state] = game_->App().GetScene(scene.state)->HasOpenTask(visited);
        }
        return open;
    }

private:
    std::string SavePath() { return game_->App().mMenu->GetSaveFilePath(); }

    // The cellar door and the attic never write the player's file, neither played nor left
    // (the file holds what leaving the house wrote); the old man's house writes it as it is
    // entered.
    void CheckPlayersFile(int stateBefore, const DriverStep& step) {
        auto quiet = [](int state) { return state == 42 || state == 43; };
        const int state = game_->State();
        if (!quiet(state) && state != 41)
            return;
        const std::string file = FileText(SavePath());
        if (quiet(state) && !quiet(stateBefore)) {
            quietFile_ = file;
            EXPECT_EQ(file.find("state=\"" + std::to_string(state) + "\""), std::string::npos)
                << "the player's file written as state " << state << " is entered";
        } else if (quiet(state)) {
            EXPECT_TRUE(file == quietFile_) << "the player's file written in state " << state << " by "
                                            << step.Describe();
        }
        if (state == 41 && stateBefore != 41) {
            EXPECT_NE(file.find("state=\"41\""), std::string::npos) << "the house not written as it is entered";
        }
    }

    // Where a failed leg stands: the state, the message, the inventory.
    void AddStanding(const Chapter3Leg& leg) {
        ADD_FAILURE() << "after " << leg.what << ": state " << game_->State() << ", message \""
                      << game_->App().mHintWindow.Message() << "\", inventory " << Inventory();
    }

    // Every scene's element, the current one as a load settles it.
    static Kept SceneElementsSettled(const std::string& current) {
        return [current](const std::string& document, bool) {
            std::map<std::string, std::string> all = SceneElements(document);
            if (all.count(current))
                all[current] = Settled(all[current]);
            return all;
        };
    }

    int IdOf(int state) {
        auto* scene = dynamic_cast<TScene*>(game_->App().GetScene(state));
        return scene ? scene->SceneId() : 0;
    }

    std::string ElementOf(int state) {
        auto* scene = dynamic_cast<TScene*>(game_->App().GetScene(state));
        return scene ? scene->ElementName() : std::string();
    }

    std::set<std::string> everHeld_;
    std::string quietFile_; // the player's file as the house left it
};

// Bounds the scenes hold a saved number to.
const std::vector<SavedBound> kSavedBounds = {
    {"Screen_16H1_State", "m_iCurState", 0, 3},      {"Screen_16P1_State", "m_iCurState", 0, 2},
    {"Screen_16P1_State", "m_iCode*", 0, 7},         {"Screen_17_State", "m_iCurState", 0, 0},
    {"Screen_17_State", "m_iClickOnDoor", 0, 4},     {"Screen_18_State", "m_iCurState", 0, 1},
    {"Screen_18P1_State", "m_iCurState", 0, 3},      {"Screen_18P1_State", "m_iTokenNodeTo", 0, 4},
    {"Screen_18P1_State", "m_TokenRotate", 0, 3},    {"Screen_18P1_State", "m_iTokenPlaceBits", 0, 3},
    {"Screen_18P1_State", "m_TokenSpring*", 0, 1},   {"Screen_18H1_State", "m_iCurState", 0, 3},
    {"Screen_20_State", "m_iCurState", 0, 0},        {"Screen_20_State", "m_iSawClickCnt", 1, 4},
    {"Screen_20P1_State", "m_iCurState", 0, 3},      {"Screen_20P1_State", "m_iSignID", 1, 6},
    {"Screen_20P1_State", "m_iARotID", 1, 5},        {"Screen_20P1_State", "m_iBState", 1, 5},
    {"Screen_20P1_State", "m_iCState", -1, 1},       {"Screen_20P1_State", "m_iDRotID", 1, 6},
    {"Screen_21_State", "m_iCurState", 0, 0},        {"Screen_22_State", "m_iCurState", 0, 1},
    {"Screen_22_State", "m_iCurPage", 1, 1},         {"Screen_22P1_State", "m_iCurState", 0, 2},
    {"Screen_22P1_State", "m_Cell*_x", 0, 2},        {"Screen_22P1_State", "m_Cell*_y", 0, 1},
    {"Screen_22P1_State", "m_Cell*_rotate", 0, 3},
};

// The values of the element's attributes whose names start so, in document order.
std::vector<std::string> ValuesOf(TiXmlElement* element, const std::string& start) {
    std::vector<std::string> values;
    testing_support::EachElement(element, [&](TiXmlElement* e) {
        for (TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
            if (std::string(a->Name()).rfind(start, 0) == 0)
                values.push_back(a->Value());
    });
    return values;
}

// A saved game with every chapter-3 element mutated, loaded by a game of its own (an
// ordinary player's, seeded) that enters each of the twelve scenes in turn, plays 120
// frames and saves: the scenes read their elements within their bounds, the ritual's codes
// are the seven places or none and the cellar door's board holds each piece once.
void PlayMutatedElements(const std::string& text, unsigned seed) {
    TiXmlDocument document;
    document.Parse(text.c_str());
    ASSERT_FALSE(document.Error());
    TiXmlElement* root = document.FirstChildElement("GameApp");
    ASSERT_NE(root, nullptr);
    for (const Chapter3Scene& scene : Chapter3Scenes())
        if (TiXmlElement* element = root->FirstChildElement(scene.element))
            MutateNumbers(element, seed + unsigned(scene.state));
    std::vector<int> states;
    for (const Chapter3Scene& scene : Chapter3Scenes())
        states.push_back(scene.state);
    TiXmlDocument saved;
    saved.Parse(testing_support::SavedAfterEntering(document, seed, states, 120).c_str());
    ASSERT_FALSE(saved.Error());
    for (const Chapter3Scene& scene : Chapter3Scenes()) {
        TiXmlElement* element = saved.FirstChildElement("GameApp")->FirstChildElement(scene.element);
        ASSERT_NE(element, nullptr) << scene.element;
        ExpectWithinBounds(element, scene.element, kSavedBounds);
        if (scene.state == 39) {
            std::vector<std::string> codes = ValuesOf(element, "m_iCode");
            std::sort(codes.begin(), codes.end());
            const std::vector<std::string> none(7, "0"), places = {"1", "2", "3", "4", "5", "6", "7"};
            EXPECT_TRUE(codes == none || codes == places) << "the ritual's codes";
        }
        if (scene.state == 42) {
            std::vector<std::string> pieces;
            for (const std::string& piece : ValuesOf(element, "m_Brick_wname"))
                if (!piece.empty())
                    pieces.push_back(piece);
            std::sort(pieces.begin(), pieces.end());
            EXPECT_EQ(std::unique(pieces.begin(), pieces.end()), pieces.end()) << "a piece twice on the board";
        }
    }
}

// The scene elements two documents write differently.
std::set<std::string> DifferingElements(const std::string& a, const std::string& b) {
    const std::map<std::string, std::string> left = SceneElements(a), right = SceneElements(b);
    std::set<std::string> differ;
    for (const auto& [name, text] : left)
        if (!right.count(name) || right.at(name) != text)
            differ.insert(name);
    for (const auto& [name, text] : right)
        if (!left.count(name))
            differ.insert(name);
    return differ;
}

// The document without its scene elements.
std::string WithoutScenes(const std::string& document) {
    TiXmlDocument parsed;
    parsed.Parse(document.c_str());
    TiXmlElement* root = parsed.FirstChildElement("GameApp");
    if (!root)
        return document;
    for (TiXmlElement* e = root->FirstChildElement(); e;) {
        TiXmlElement* next = e->NextSiblingElement();
        if (IsSceneElement(e->Value()))
            root->RemoveChild(e);
        e = next;
    }
    std::ostringstream out;
    out << *root;
    return out.str();
}

class Chapter3Run : public ::testing::Test {
protected:
    Chapter3Run() { Zestra::ClearMissingData(); }
    ~Chapter3Run() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
};

// The answers at each point: "state:from=answer,..." a scene.
const std::map<Chapter3Point, const char*> kGraphAt = {
    // Every place has work but the cellar door (no handle yet) and the ritual (no crystal).
    {Chapter3Point::kHillEntered, "38:37=1 39:37=0 40:12=1,41=1 41:40=1,42=1,43=1,44=1 42:41=0 43:41=1 44:41=1 "
                                  "45:7=1,46=1 46:45=1 47:37=1 48:30=1,49=1 49:48=1"},
    // The hill waits for the rod, the range-finder is done.
    {Chapter3Point::kAfterRangeFinder, "38:37=1 39:37=0 40:12=1,41=1 41:40=1,42=1,43=1,44=1 42:41=0 43:41=1 "
                                       "44:41=1 45:7=0,46=0 46:45=0 47:37=1 48:30=1,49=1 49:48=1"},
    // The altar and the tree are done (the mistletoe lies untaken).
    {Chapter3Point::kAfterAltarSecondSearch, "38:37=0 39:37=0 40:12=1,41=1 41:40=1,42=1,43=1,44=1 42:41=0 43:41=1 "
                                             "44:41=1 45:7=0,46=0 46:45=0 47:37=0 48:30=1,49=1 49:48=1"},
    // The station is done; the saw handle makes work on the hill.
    {Chapter3Point::kAfterStationClock, "38:37=0 39:37=0 40:12=1,41=1 41:40=1,42=1,43=1,44=1 42:41=0 43:41=1 "
                                        "44:41=1 45:7=1,46=1 46:45=0 47:37=0 48:30=0,49=0 49:48=0"},
    {Chapter3Point::kAfterMoltenGlass, "38:37=0 39:37=0 40:12=1,41=1 41:40=1,42=1,43=1,44=1 42:41=0 43:41=1 "
                                       "44:41=1 45:7=0,46=0 46:45=0 47:37=0 48:30=0,49=0 49:48=0"},
    // The house is done, the cup of water carried without work; the shards wait at the
    // ritual; the village has no work but leads on to the first chapter's places.
    {Chapter3Point::kAfterCellar, "38:37=0 39:37=1 40:12=0,41=1 41:40=0,42=0,43=0,44=0 42:41=0 43:41=0 44:41=0 "
                                  "45:7=0,46=0 46:45=0 47:37=0 48:30=0,49=0 49:48=0"},
    {Chapter3Point::kAfterRitualLaying, "38:37=0 39:37=1 40:12=0,41=1 41:40=0,42=0,43=0,44=0 42:41=0 43:41=0 "
                                        "44:41=0 45:7=0,46=0 46:45=0 47:37=0 48:30=0,49=0 49:48=0"},
};

// Every item the inventory held in the run: handed over by the run's list or given by the
// chapter's scenes.
const char* const kEverHeld =
    "inventory_acid inventory_bast-basket inventory_boat-hook inventory_burning_kindling inventory_butterflyes "
    "inventory_cellar_handle inventory_chair inventory_cloth_wrapping inventory_crystal_eye1 "
    "inventory_daydream_flower inventory_firebowl inventory_firewood inventory_fishing-rod inventory_glass_shards "
    "inventory_hammer inventory_horn inventory_kerchief inventory_lantern2 inventory_lemon inventory_locker_key "
    "inventory_magnifying_glass inventory_metal-working_saw inventory_metal_puzzle inventory_molten_red_glass "
    "inventory_nail-file inventory_naildrawer inventory_ovenfork inventory_penknife inventory_piece_of_coal "
    "inventory_pliers inventory_red_candle inventory_red_stuff inventory_rusty_nippers inventory_saw "
    "inventory_saw_handle inventory_seeds inventory_sleeping_tea inventory_soporific inventory_tea_brick "
    "inventory_tin-opener inventory_train_lever inventory_wooden_bars inventory_wooden_planks_1 "
    "inventrory_crystal_shard_cnt1 inventrory_crystal_shard_cnt2 inventrory_crystal_shard_cnt3 "
    "inventrory_crystal_shard_cnt4 inventrory_crystal_shard_cnt5 inventrory_cup_of_water inventrory_fake_crystal "
    "inventrory_fan inventrory_kindling";
// What the chapter's scenes give (the rest of the list is handed over).
const char* const kGivenByTheChapter =
    "inventory_acid inventory_bast-basket inventory_boat-hook inventory_burning_kindling inventory_cellar_handle "
    "inventory_chair inventory_cloth_wrapping inventory_crystal_eye1 inventory_daydream_flower inventory_firebowl "
    "inventory_firewood inventory_glass_shards inventory_horn inventory_kerchief inventory_lantern2 inventory_lemon "
    "inventory_locker_key inventory_magnifying_glass inventory_metal-working_saw inventory_molten_red_glass "
    "inventory_nail-file inventory_naildrawer inventory_ovenfork inventory_penknife inventory_piece_of_coal "
    "inventory_pliers inventory_red_candle inventory_rusty_nippers inventory_saw inventory_seeds "
    "inventory_sleeping_tea inventory_soporific inventory_tea_brick inventory_tin-opener inventory_train_lever "
    "inventory_wooden_planks_1 inventrory_crystal_shard_cnt2 inventrory_crystal_shard_cnt3 inventrory_cup_of_water "
    "inventrory_fan inventrory_kindling";

std::set<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The whole run with every check: its own test of the CI command (minutes under the
// sanitizers), so the other game tests' shards stay short.
TEST_F(Chapter3Run, AnOrdinaryPlayerPlaysTheChapterToTheEndAndRepeatsByteForByte) {
    std::map<Chapter3Point, std::string> graphAt, documentAt;
    auto atPoint = [&](Chapter3Runner& runner, Chapter3Point point) {
        graphAt[point] = runner.HintGraph();
        ExpectRefreshesAgree(runner.Game(), ParseGraph(graphAt[point]));
        ExpectHintPointsAtAShownTarget(runner.Game());
        ASSERT_TRUE(runner.Game().Save());
        documentAt[point] = runner.Game().SaveDocumentText();
    };
    std::vector<std::string> documents;
    {
        Chapter3Runner first(31);
        first.Play(atPoint, [](Chapter3Runner& runner) {
            // The ritual won, the ending not yet played: only the ritual has work left.
            std::map<int, bool> open = runner.OpenTasks();
            for (const auto& [state, work] : open)
                EXPECT_EQ(work, state == 39) << "state " << state << " at the end";
        });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(first.Game().State(), STATE_MAIN_MENU);
        std::set<std::string> handed;
        for (const std::string& item : Chapter3HandedOver())
            handed.insert(item);
        for (const std::string& item : first.EverHeld())
            EXPECT_TRUE(handed.count(item) || Words(kGivenByTheChapter).count(item)) << item << " came from nowhere";
        EXPECT_EQ(first.EverHeld(), Words(kEverHeld));
        documents = first.Documents();
    }
    ASSERT_EQ(graphAt.size(), kGraphAt.size());
    for (const auto& [point, graph] : graphAt)
        EXPECT_EQ(graph, kGraphAt.at(point)) << "at point " << int(point);

    // Once more with the same seed, after the first game has ended.
    Chapter3Runner second(31);
    second.Play(atPoint);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(second.Documents().size(), documents.size());
    for (size_t i = 0; i < documents.size(); ++i)
        EXPECT_TRUE(second.Documents()[i] == documents[i]) << "the saved game " << i;

    for (const auto& [point, document] : documentAt) {
        SCOPED_TRACE("mutated at point " + std::to_string(int(point)));
        PlayMutatedElements(document, 100 * unsigned(point));
        Zestra::ClearMissingData(); // a mutated number may name a file that does not exist
    }
}

// Another seed draws other hidden objects and other words of the old man, and nothing else.
class Chapter3SeedRun : public Chapter3Run {};

TEST_F(Chapter3SeedRun, AnotherSeedDiffersOnlyInTheDrawnObjectsAndTheOldMansWords) {
    std::vector<std::string> documents;
    {
        Chapter3Runner first(31);
        first.Play();
        ASSERT_FALSE(HasFatalFailure());
        documents = first.Documents();
    }
    Chapter3Runner other(47);
    other.Play();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(other.Game().State(), STATE_MAIN_MENU);
    ASSERT_EQ(other.Documents().size(), documents.size());
    // The searches' drawn lists and the house, whose old man talks by chance (his words are
    // not saved).
    const std::set<std::string> drawn = {"Screen_16H1_State", "Screen_18H1_State", "Screen_18_State"};
    std::set<std::string> differ;
    for (size_t i = 0; i < documents.size(); ++i) {
        for (const std::string& name : DifferingElements(documents[i], other.Documents()[i]))
            differ.insert(name);
        EXPECT_EQ(WithoutScenes(documents[i]), WithoutScenes(other.Documents()[i])) << "the saved game " << i;
    }
    for (const std::string& name : differ)
        EXPECT_TRUE(drawn.count(name)) << name << " differs with the seed";
    EXPECT_TRUE(differ.count("Screen_16H1_State")) << "the altar's searches drew the same objects";
}

// The animations whose ends carry the chapter on, and the two sequences it plays, left out
// of the data folder: the run still completes, each end coming once.
class Chapter3MissingAnimationsRun : public ::testing::Test {};

TEST_F(Chapter3MissingAnimationsRun, TheChapterCompletesWithoutItsStoryAnimations) {
    Zestra::ClearMissingData();
    {
        Chapter3Runner run(31, {"screen/Screen_20/zoom_2/click_saw_3.xml", "screen/Screen_20/zoom_1/z1_glassmelt.xml",
                                "screen/Screen_20_p1/A_correct.xml", "screen/Screen_20_p1/B_correct.xml",
                                "screen/Screen_20_p1/C_correct.xml", "screen/Screen_20_p1/D_correct.xml",
                                "screen/Screen_20_p1/E_correct.xml", "screen/Screen_21/use_naildrawer.xml",
                                "screen/Screen_18/zoom_1/z1_use_kindle.xml", "screen/Screen_17/zoom_3/oldman_open.xml",
                                "screen/Screen_18_H1/ani_stamp.xml", "screen/Screen_16_p1/wingame.xml",
                                "screen/Trailer_18_1", "screen/Trailer_20_p1"});
        run.Play();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(run.Game().State(), STATE_MAIN_MENU);
    }
    Zestra::ClearMissingData();
}

} // namespace chapter3_run_test
