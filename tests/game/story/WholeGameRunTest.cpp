// The whole game played by a new player in the story's order: the name entry, the menu,
// the difficulty and the intro, then the chapters as the story interleaves them, each leg
// ending in a save, a quit, a restart and a load. Nothing but the player's input and the
// clock moves the game: no item granted, no state entered, no member written.
#include "tests/game/story/WholeGameRun.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameStates.h"
#include "game/app/GameApp.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "game/menu/Menu.h"
#include "game/scenes/StoryScenes.h"
#include "tests/game/scenes/Chapter1Run.h"
#include "tests/game/scenes/ChapterRun.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/story/StoryOrder.h"
#include "tests/game/story/StorySearch.h"
#include "tests/game/story/StoryTable.h"
#include "tests/game/story/WholeGameMembers.h"
#include "tests/support/GameDriver.h"
#include "tests/support/RestartedRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace whole_game_run_test {

using testing_support::DriverStep;
using testing_support::GameDriver;
using testing_support::GameProfile;
using testing_support::LatestStoryOrder;
using testing_support::SeededStoryOrder;
using testing_support::WholeGameLeg;
using testing_support::WholeGameStep;

const int kClearing = 37, kRitual = 39;

// What a story step found and left: the inventory before and after it.
struct StepRecord {
    std::string id, before, after;
};

// A line of the test's output written at once, so that it stays when the run dies.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Where a save, a quit and a load falls: at the first save point from the driver step
// `from` of the run's step `step` on, in that step or a later one.
struct ReloadMark {
    size_t step = 0, from = 0;
};

// The story table's model, reloads among its steps.
const testing_support::StorySearch& StoryModel() {
    static const testing_support::StorySearch search(testing_support::GameStory(), true);
    return search;
}

// A new player's game on one profile, restarted at every leg's end.
class WholeGameRunner : public testing_support::RestartedRun {
public:
    // Nobody has played yet: the name entry opens.
    explicit WholeGameRunner(unsigned seed)
        : RestartedRun(std::make_shared<GameProfile>(), RunOptions("", seed)), table_(StoryModel()) {}

    std::string Inventory() { return testing_support::InventoryNames(game_->App()); }

    // The legs in turn, each's steps then the save, the quit, the restart and the load;
    // after runs once the game is back (nothing when null).
    void Play(const std::vector<WholeGameLeg>& legs, std::function<void(const WholeGameLeg&)> after = nullptr) {
        LegSteps<WholeGameLeg> steps;
        steps.play = [this](const WholeGameLeg& leg) { PlaySteps(leg.steps); };
        steps.restart = [this](const WholeGameLeg&) { SaveQuitLoad(); };
        steps.after = std::move(after);
        PlayLegs(legs, steps);
    }

    // The steps in turn, with a save, a quit and a load at the first save point from each
    // mark on (see SavePoint), wherever in a step it falls.
    void PlayWithReloads(const std::vector<WholeGameStep>& steps, const std::vector<ReloadMark>& marks) {
        marks_ = marks;
        nextMark_ = 0;
        PlaySteps(steps);
        marks_.clear();
    }

    const std::set<std::string>& RowsPlayed() const { return rowsPlayed_; }
    const std::set<int>& Entered() const { return entered_; }
    const std::vector<StepRecord>& Records() const { return records_; }
    size_t Reloads() const { return reloads_; }

private:
    // Where a step stood as it began: what a reload inside it needs to know which of its
    // rows have been played.
    struct StepStart {
        testing_support::StoryCursor table;
        std::map<std::string, int> charges;
        std::multiset<std::string> carried;
    };

    void PlaySteps(const std::vector<WholeGameStep>& steps) {
        for (size_t k = 0; k < steps.size(); ++k) {
            const WholeGameStep& step = steps[k];
            SCOPED_TRACE(step.id + ": " + step.what);
            for (const DriverStep& input : step.steps)
                ASSERT_TRUE(testing_support::IsPlayerInput(input)) << input.Describe();
            // Once the scene has faded in, its places as the table has them.
            const size_t arrival = !step.steps.empty() && step.steps.front().kind == DriverStep::Kind::kWait ? 1 : 0;
            testing_support::RunSteps(*game_, {step.steps.begin(), step.steps.begin() + long(arrival)});
            ExpectPlacesAsTheTableHasThem("on arrival at " + step.id);
            StepRecord record{step.id, Inventory(), {}};
            std::optional<StepStart> start;
            if (nextMark_ < marks_.size() && marks_[nextMark_].step <= k)
                start = StepStart{table_, charges_, Carried()};
            const std::multiset<std::string> expected = RowsBefore(step);
            const int failuresBefore = Failures();
            size_t at = arrival;
            // A reload falls at the first save point from the mark on; none falls twice at
            // one moment.
            bool reloadedHere = false;
            while (start && nextMark_ < marks_.size() && marks_[nextMark_].step <= k && Failures() == failuresBefore) {
                const size_t from = std::max(at + (reloadedHere ? 1 : 0),
                                             marks_[nextMark_].step == k ? marks_[nextMark_].from : 0);
                if (from > step.steps.size())
                    break;
                testing_support::RunSteps(*game_, {step.steps.begin() + long(at), step.steps.begin() + long(from)});
                at = from;
                std::optional<size_t> played;
                while (Failures() == failuresBefore && !(played = SavePoint(step, at, *start)) && at < step.steps.size())
                    testing_support::RunSteps(*game_, {step.steps[at++]});
                if (!played)
                    break; // the mark carries on into the next step
                ReloadInside(step, at, *played, *start);
                if (::testing::Test::HasFatalFailure())
                    return;
                ++nextMark_;
                reloadedHere = true;
            }
            if (Failures() == failuresBefore)
                testing_support::RunSteps(*game_, {step.steps.begin() + long(at), step.steps.end()});
            if (Failures() == failuresBefore && game_->State() != step.to)
                ADD_FAILURE() << "ends in state " << game_->State() << ", not " << step.to;
            if (Failures() != failuresBefore) {
                Standing();
                FAIL();
            }
            record.after = Inventory();
            RowsAfter(step, expected);
            ExpectPlacesAsTheTableHasThem("after " + step.id);
            records_.push_back(record);
            entered_.insert(game_->State());
            if (step.id == "39:ritual")
                ritualWon_ = true;
            if (game_->State() >= STATE_SCREEN_01 && game_->State() < STATE_DEMOEND) {
                SCOPED_TRACE("the hint graph after " + step.id);
                ExpectHintGraph();
                if (game_->App().mMenu->m_Difficulty.m_iDifficulty == 3)
                    ExpectProfessionalScene();
                else
                    ExpectHintOnAShownTarget();
            }
        }
    }

    // The members the step's rows set that a save keeps, as the scenes hold them now.
    std::map<std::string, int> RowMembers(const WholeGameStep& step) {
        std::set<std::pair<int, std::string>> names;
        for (const std::string& id : step.rows)
            if (const testing_support::StoryStep* row = testing_support::GameStory().Find(id))
                for (const testing_support::StoryMember& member : row->sets)
                    if (!NotSaved(member.name))
                        names.insert({member.state, member.name});
        return testing_support::HeldMembers(game_->App(), names);
    }

    // Before the step's driver step at (after the last when it is the size): a moment the
    // game saves itself on a quit (a scene of the story, no fly-out running) and stands
    // still (the clock has just run on, no story plays, nothing is in the hand or flies,
    // no close-up is open), at which it is clear which of the step's rows have been played
    // (one count of them gives the inventory and the members the game holds) and the table
    // allows the others after a load. How many rows have been played then.
    std::optional<size_t> SavePoint(const WholeGameStep& step, size_t at, const StepStart& start) {
        if (at == 0 || !IsAutoSaveState(game_->State()))
            return std::nullopt;
        const DriverStep::Kind last = step.steps[at - 1].kind;
        if (last != DriverStep::Kind::kWait && last != DriverStep::Kind::kJump &&
            last != DriverStep::Kind::kUntilState)
            return std::nullopt;
        GameApp& app = game_->App();
        THiddenObjectGame* scene = app.GetScene(game_->State());
        if (!scene || scene->IsFlyOutRunning() || app.mInventory.IsPanelHidden() || app.mInventory.IsFlying() ||
            app.Cursor().GetAttachedWidget() || app.Cursor().IsFlyOutRunning() || app.ZoomFrameAnimating())
            return std::nullopt;
        // Not inside a close-up: not every scene keeps which one is open (the dynamite
        // cave's detonation box comes back closed), and the move's next presses are in it.
        for (const char* frame : {"global_zoom_frame", "global_minizoom_frame", "global_minizoom2_frame"})
            if (game_->Property(frame, "Visible") == "1")
                return std::nullopt;
        const std::multiset<std::string> carriedNow = Carried();
        const std::map<std::string, int> membersNow = RowMembers(step);
        // The counts of rows the inventory and the members fit: the members at least as the
        // table has them after the rows counted and short of what the rows left set them
        // to (a search under way holds a value between its rows'). Each with the places of
        // this scene its rows have removed.
        std::vector<std::pair<size_t, std::set<std::string>>> fits;
        std::set<std::string> closed, closable;
        std::multiset<std::string> carried = start.carried;
        std::map<std::string, int> charges = start.charges;
        testing_support::StoryCursor table = start.table;
        for (size_t count = 0; count <= step.rows.size(); ++count) {
            if (count > 0) {
                const testing_support::StoryStep* row = testing_support::GameStory().Find(step.rows[count - 1]);
                if (!row || !table.Take(row->id))
                    return std::nullopt;
                for (const std::string& item : row->uses)
                    UseUp(carried, charges, item);
                for (const std::string& item : row->gives)
                    Give(carried, charges, item);
                for (const testing_support::StoryGate& gate : row->closes)
                    if (gate.place.state == game_->State() && gate.with.empty() &&
                        (gate.kind == testing_support::StoryGateKind::kTargetRemoved ||
                         gate.kind == testing_support::StoryGateKind::kCloseUpEmptied)) {
                        closed.insert(gate.place.name);
                        closable.insert(gate.place.name);
                    }
            }
            bool fit = carried == carriedNow;
            for (const testing_support::StoryCursor::Member& member : table.Members()) {
                const auto now = membersNow.find(std::to_string(member.state) + ":" + member.name);
                if (!fit || now == membersNow.end())
                    continue;
                fit = now->second >= member.value;
                for (size_t k = count; k < step.rows.size() && fit; ++k)
                    if (const testing_support::StoryStep* left = testing_support::GameStory().Find(step.rows[k]))
                        for (const testing_support::StoryMember& set : left->sets)
                            if (set.state == member.state && set.name == member.name && set.value > member.value &&
                                now->second >= set.value)
                                fit = false;
            }
            if (fit)
                fits.push_back({count, closed});
        }
        // Where several counts fit, a place one of their rows removed tells them apart.
        if (fits.size() > 1)
            fits.erase(std::remove_if(fits.begin(), fits.end(),
                                      [&](const std::pair<size_t, std::set<std::string>>& fit) {
                                          for (const std::string& place : closable)
                                              if (fit.second.count(place) ==
                                                  size_t(testing_support::Pressable(*game_, place)))
                                                  return true;
                                          return false;
                                      }),
                       fits.end());
        if (fits.size() != 1)
            return std::nullopt;
        const std::optional<size_t> played = fits.front().first;
        testing_support::StoryCursor loaded = start.table;
        for (size_t k = 0; k < step.rows.size(); ++k) {
            if (k == *played)
                loaded.Reload();
            if (!loaded.Take(step.rows[k]))
                return std::nullopt;
        }
        return played;
    }

    // A save, a quit and a load before the step's driver step at, its first rows played.
    void ReloadInside(const WholeGameStep& step, size_t at, size_t played, const StepStart& start) {
        std::string rows = step.rows.empty() ? "none" : "";
        for (size_t k = 0; k < step.rows.size(); ++k)
            rows += std::string(k == 0 ? "" : ", ") + (k == played ? "| " : "") + step.rows[k];
        Say("reload in " + step.id + " before its step " + std::to_string(at) + " (" +
            (at < step.steps.size() ? step.steps[at].Describe() : std::string("its end")) + "), state " +
            std::to_string(game_->State()) + ", rows " + rows +
            (played == step.rows.size() && played > 0 ? " |" : ""));
        SCOPED_TRACE("the reload before step " + std::to_string(at) + " of " + step.id);
        table_ = start.table;
        for (size_t k = 0; k < played; ++k)
            table_.Take(step.rows[k]);
        SaveQuitLoad(true);
        if (::testing::Test::HasFatalFailure())
            return;
        for (size_t k = played; k < step.rows.size(); ++k)
            if (!table_.Take(step.rows[k]))
                ADD_FAILURE() << "the story table does not allow " << step.rows[k] << " after the load";
        ++reloads_;
    }

    // An item used: it leaves with its last use.
    static bool UseUp(std::multiset<std::string>& carried, std::map<std::string, int>& charges,
                      const std::string& item) {
        const auto at = carried.find(item);
        if (at == carried.end())
            return false;
        auto left = charges.find(item);
        if (left == charges.end() || --left->second == 0)
            carried.erase(at);
        return true;
    }
    static void Give(std::multiset<std::string>& carried, std::map<std::string, int>& charges,
                     const std::string& item) {
        carried.insert(item);
        for (const testing_support::StoryCharges& uses : testing_support::GameStory().charges)
            if (uses.item == item)
                charges[item] = uses.uses;
    }

    std::multiset<std::string> Carried() {
        std::multiset<std::string> items;
        for (const TInventoryItem& item : game_->App().mInventory.Items())
            items.insert(item.inventoryWidgetName);
        return items;
    }
    static std::string Listed(const std::multiset<std::string>& items) {
        std::string text;
        for (const std::string& item : items)
            text += (text.empty() ? "" : " ") + item;
        return text;
    }
    static bool NotSaved(const std::string& member) {
        // Kept by a save in another form (the range-finder's video target gone, the keyhole's
        // pointer) and cleared by the scene once its puzzle has gone on: not read back.
        if (member == "m_bAllCorrect" || member == "m_bKeyInLock")
            return true;
        for (const testing_support::StoryStep& row : testing_support::GameStory().steps)
            for (const testing_support::StoryGate& gate : row.closes)
                if (gate.kind == testing_support::StoryGateKind::kNotSaved && gate.place.name == member)
                    return true;
        return false;
    }
    // A scene's member as its saved element holds it (the scene's own or its base's).
    int Member(int state, const std::string& name) {
        const std::string element = testing_support::SaveElementOf(state);
        bool written = false;
        if (const char* value =
                testing_support::FindSavedAttribute(game_->App().FindSaveSection(element.c_str()), name, &written))
            return std::atoi(value);
        // A scene not yet visited has written nothing: its members are as a new game has them.
        if (written)
            ADD_FAILURE() << "no member " << name << " in " << element;
        return written ? -1 : 0;
    }

    // The story table's rows of the step, played on the inventory before it: each finds
    // what it needs carried and the members it needs set; what they use up leaves, what
    // they give comes (an item of several uses leaves with its last). The inventory the
    // step should leave.
    std::multiset<std::string> RowsBefore(const WholeGameStep& step) {
        std::multiset<std::string> carried = Carried();
        if (step.rows.empty())
            return carried;
        SCOPED_TRACE("the story table's rows before " + step.id);
        game_->Save();
        std::set<std::string> setHere;
        for (const std::string& id : step.rows) {
            const testing_support::StoryStep* row = testing_support::GameStory().Find(id);
            if (!row) {
                ADD_FAILURE() << "no row " << id;
                continue;
            }
            rowsPlayed_.insert(id);
            if (!table_.Take(id))
                ADD_FAILURE() << "the story table does not allow " << id << " here";
            for (const testing_support::StoryMember& member : row->needsMembers)
                if (!NotSaved(member.name) && !setHere.count(std::to_string(member.state) + member.name)) {
                    EXPECT_GE(Member(member.state, member.name), member.value) << id << " needs " << member.name;
                }
            for (const testing_support::StoryMember& member : row->sets)
                setHere.insert(std::to_string(member.state) + member.name);
            for (const std::string& item : row->needs)
                EXPECT_TRUE(carried.count(item)) << id << " needs " << item << "; carried " << Listed(carried);
            if (!row->needsOneOf.empty()) {
                EXPECT_TRUE(std::any_of(row->needsOneOf.begin(), row->needsOneOf.end(),
                                        [&](const std::string& item) { return carried.count(item) > 0; }))
                    << id << " needs one of its items; carried " << Listed(carried);
            }
            for (const std::string& item : row->uses)
                if (!UseUp(carried, charges_, item)) {
                    ADD_FAILURE() << id << " uses " << item << ", not carried; carried " << Listed(carried);
                }
            for (const std::string& item : row->gives)
                Give(carried, charges_, item);
        }
        return carried;
    }

    // After the step: the inventory the rows leave, and the members they set (the last
    // value each) as the saved game holds them.
    void RowsAfter(const WholeGameStep& step, const std::multiset<std::string>& expected) {
        if (step.rows.empty())
            return;
        SCOPED_TRACE("the story table's rows after " + step.id);
        EXPECT_EQ(Listed(Carried()), Listed(expected));
        std::map<std::pair<int, std::string>, int> sets;
        for (const std::string& id : step.rows)
            if (const testing_support::StoryStep* row = testing_support::GameStory().Find(id))
                for (const testing_support::StoryMember& member : row->sets)
                    sets[{member.state, member.name}] = member.value;
        if (game_->State() == STATE_MAIN_MENU || game_->State() == STATE_GAMEEND)
            return; // the game is over: nothing more is saved
        game_->Save();
        for (const auto& [member, value] : sets)
            if (!NotSaved(member.second)) {
                EXPECT_EQ(Member(member.first, member.second), value) << member.second << " of state " << member.first;
            }
    }

    // Before the ritual is won some scene answers open work; afterwards none but the ritual
    // does once no other row of the table is left, and the ritual does until the ending. No
    // query asks a scene twice.
    void ExpectHintGraph() {
        GameApp& app = game_->App();
        const int ritualId = StoryScene(kRitual).sceneId;
        bool open = false;
        for (int state = STATE_SCREEN_01; state <= STATE_SCREEN_22P1; ++state) {
            std::vector<int> visited;
            if (ritualWon_)
                visited.push_back(ritualId);
            const bool answers = app.GetScene(state)->HasOpenTask(visited);
            EXPECT_EQ(std::set<int>(visited.begin(), visited.end()).size(), visited.size()) << "asked from " << state;
            if (ritualWon_ && state != kRitual && OnlyTheEndLeft()) {
                EXPECT_FALSE(answers) << "open work in state " << state;
            }
            open = open || answers;
        }
        if (!ritualWon_) {
            EXPECT_TRUE(open) << "no scene answers open work";
        } else if (game_->State() == kClearing) {
            std::vector<int> visited;
            EXPECT_TRUE(app.GetScene(kRitual)->HasOpenTask(visited)) << "the ritual waits for the ending";
        }
    }

    bool OnlyTheEndLeft() const {
        for (const testing_support::StoryStep& row : testing_support::GameStory().steps)
            if (row.id != testing_support::GameStory().end && !table_.Done(row.id))
                return false;
        return true;
    }

    // The hint button pressed in the scene points only at what the scene has registered and
    // shows (its targets, items lying there, its findable pieces, the carried items), where a
    // press reaches it. Not in a puzzle, where
    // the same button skips it, nor at difficulty 3, where it only answers, nor while a story
    // plays with the inventory's panel hidden.
    void ExpectHintOnAShownTarget() {
        GameApp& app = game_->App();
        if (app.mHintManager.m_bSkipMode || app.mMenu->m_Difficulty.m_iDifficulty == 3 ||
            app.mInventory.IsPanelHidden())
            return;
        THiddenObjectGame* scene = app.GetScene(game_->State());
        const testing_support::HintSeen seen = testing_support::PressHintButton(*game_);
        if (app.mInventory.IsPanelHidden())
            return; // a story began while the rings flew (the clearing's ending takes its targets)
        testing_support::ExpectRingsOnPressables(seen, game_->State());
        auto shown = [this](const std::string& widget) { return game_->Property(widget, "Visible") == "1"; };
        for (int ring = 1; ring <= 2; ++ring) {
            if (!seen.shown[ring - 1])
                continue;
            bool on = false;
            for (const TTargetObject& target : scene->targetObjects)
                on = on || (shown(target.widgetName) && seen.At(*game_, target.widgetName, ring));
            for (const TPickableObject& item : scene->pickableObjects)
                on = on || (shown(item.widgetName) && seen.At(*game_, item.widgetName, ring));
            for (const TUsableObject& item : scene->usableObjects)
                on = on || (shown(item.widgetName) && seen.At(*game_, item.widgetName, ring));
            for (const THiddenObject& object : scene->hiddenObjects)
                for (const THiddenObjectPiece& piece : object.pieces)
                    on = on || (piece.bAccesible && !piece.bFound && shown(piece.widgetName) &&
                                seen.At(*game_, piece.widgetName, ring));
            for (const TInventoryItem& item : app.mInventory.Items())
                on = on || (app.mInventory.DisplayIndexOf(item.inventoryWidgetName) >= 0 &&
                            seen.At(*game_, item.inventoryWidgetName, ring));
            EXPECT_TRUE(on) << "hint ring " << ring << " rests at " << seen.x[ring - 1] << ", " << seen.y[ring - 1]
                            << " on nothing shown and registered in state " << game_->State();
        }
    }

    // At difficulty 3: no sparkle shows (but the marks the scenes show at every level), no
    // tutorial is offered, and the hint and skip button only answers.
    void ExpectProfessionalScene() {
        for (const auto& [name, widget] : g_pHxManager->Widgets())
            if (name.find("Particle_") != std::string::npos && !ShownAtEveryLevel(game_->State(), name)) {
                EXPECT_NE(game_->Property(name, "Visible"), "1") << name << " sparkles";
            }
        EXPECT_NE(game_->Property("YN_panel", "Visible"), "1") << "the tutorial offered";
        if (game_->Property("GAMEMENU_hint_button", "Visible") != "1" || game_->App().mInventory.IsPanelHidden())
            return; // a story plays
        game_->App().mHintWindow.ShowText("");
        game_->Click("GAMEMENU_hint_button");
        EXPECT_EQ(game_->App().mHintWindow.Message(), "Hint and skip function is blocked in professional mode...");
        game_->AdvanceMs(300);
    }

    // The swamp's fallen tree, the tent's safe, the maze's map, the stone lock's empty
    // slots and the cellar's sphere, eye and kerchief are marked whatever the difficulty.
    static bool ShownAtEveryLevel(int state, const std::string& particle) {
        return (state == 12 && particle == "Particle_use_saw") || (state == 20 && particle == "Particle_Screen_07_p1") ||
               (state == 16 && particle == "Particle_zoom_1") ||
               (state == 36 && particle.rfind("Particle_weight", 0) == 0) ||
               (state == 44 && (particle == "Particle_click_sphere" || particle == "Particle_eye_4" ||
                                particle == "Particle_use_kerchief"));
    }

    static int Failures() {
        const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int failed = 0;
        for (int i = 0; i < result->total_part_count(); ++i)
            failed += result->GetTestPartResult(i).failed() ? 1 : 0;
        return failed;
    }

    // Where a failed step stands: the hand's message, the strip, the current scene.
    void Standing() {
        GameApp& app = game_->App();
        const int state = game_->State();
        std::string element, strip;
        if (state >= STATE_SCREEN_01 && state < STATE_DEMOEND) {
            game_->Save();
            for (const testing_support::Chapter1Scene& scene : testing_support::Chapter1Scenes())
                if (scene.state == state)
                    element = game_->SaveSection(scene.element);
            if (state >= kFirstStoryState)
                element = game_->SaveSection(std::string("Screen_") + StoryScene(state).number + "_State");
        }
        for (const TInventoryItem& item : app.mInventory.Items())
            strip += " " + item.inventoryWidgetName + "@" +
                     std::to_string(app.mInventory.DisplayIndexOf(item.inventoryWidgetName));
        ADD_FAILURE() << "state " << state << ", message \"" << app.mHintWindow.Message() << "\", first slot "
                      << app.mInventory.FirstVisible() << ", inventory" << strip << "\n"
                      << element;
    }

    // The table's members a save keeps, as the scenes' objects hold them now: after a load,
    // what each scene read back, not the loaded file's text (a save rewrites only the current
    // scene's element; every other scene's is the file's own).
    std::map<std::string, int> KeptMembers() {
        std::set<std::pair<int, std::string>> names;
        for (const testing_support::StoryCursor::Member& member : table_.Members())
            if (member.saved && !NotSaved(member.name))
                names.insert({member.state, member.name});
        std::map<std::string, int> held = testing_support::HeldMembers(game_->App(), names);
        for (const auto& [state, name] : names)
            if (!held.count(std::to_string(state) + ":" + name)) {
                ADD_FAILURE() << "the scene of state " << state << " keeps no member " << name;
            }
        return held;
    }

    // The current scene's places the table names: those it has closed for good take no
    // press, those a step it allows now passes through do.
    void ExpectPlacesAsTheTableHasThem(const std::string& when) {
        for (const testing_support::StoryCursor::Place& place : table_.Places()) {
            if (place.state != game_->State())
                continue;
            if (place.closed && place.closedBy == testing_support::StoryGateKind::kWayLeadsElsewhere)
                continue; // the target stays; the ways' map says where it leads
            if (place.closed) {
                EXPECT_FALSE(testing_support::Pressable(*game_, place.name))
                    << place.name << " of state " << place.state << " is closed for good, yet pressable " << when;
            } else if (place.needed) {
                EXPECT_TRUE(testing_support::Pressable(*game_, place.name))
                    << place.name << " of state " << place.state << " is needed, yet not pressable " << when;
            }
        }
    }

    // At a leg's end the members the table keeps are as it has them; inside a move (inside
    // says so) at least so, a search under way holding a value between its rows'.
    void SaveQuitLoad(bool inside = false) {
        const int state = game_->State();
        if (state == STATE_MAIN_MENU || state == STATE_GAMEEND) // the game's end: nothing to save
            return;
        const std::map<std::string, int> before = KeptMembers();
        // The inventory before the quit and at once after the load.
        Restart(state, [this](const std::string&, bool) {
            return std::map<std::string, std::string>{{"the inventory", Inventory()}};
        });
        if (::testing::Test::HasFatalFailure())
            return;
        // The player the name entry logged in is back without a name typed.
        ASSERT_EQ(game_->App().mMenu->m_Login.GetPlayerName(), testing_support::kWholeGamePlayer);
        // The members the table keeps through a save hold the values they had, which are
        // the table's.
        table_.Reload();
        const std::map<std::string, int> after = KeptMembers();
        for (const testing_support::StoryCursor::Member& member : table_.Members()) {
            const std::string key = std::to_string(member.state) + ":" + member.name;
            if (!after.count(key) || !before.count(key))
                continue;
            EXPECT_EQ(after.at(key), before.at(key)) << key << " after the load";
            if (member.value == 0)
                continue; // no step taken has set it yet
            if (inside) {
                EXPECT_GE(after.at(key), member.value) << key << " after the load, at least as the table has it";
            } else {
                EXPECT_EQ(after.at(key), member.value) << key << " after the load, as the table has it";
            }
        }
        ExpectPlacesAsTheTableHasThem("after the load");
    }

    std::vector<StepRecord> records_;
    std::set<int> entered_;
    std::set<std::string> rowsPlayed_;
    std::map<std::string, int> charges_; // uses left of the items of several uses
    bool ritualWon_ = false;
    testing_support::StoryCursor table_; // where the story table stands
    std::vector<ReloadMark> marks_;
    size_t nextMark_ = 0, reloads_ = 0;
};

class WholeGameRun : public ::testing::Test {
protected:
    WholeGameRun() { Zestra::ClearMissingData(); }
    ~WholeGameRun() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
};

// What the player carries at the end of each leg.
const std::vector<std::string> kInventoryAfterLeg = {
    "inventory_lantern inventory_bas-relief_piece_1 inventory_torn_toy_bunny inventory_bucket_with_sand "
    "inventory_secret_note inventory_fish-hook inventory_piece_of_coal inventory_magnifying_glass "
    "inventory_crystal_eye1",
    "inventory_torn_toy_bunny inventory_tin-opener inventory_trowel inventory_crane_handle inventory_snowflake_puzzle "
    "inventory_holy_cross",
    "inventory_hatchet2 inventory_wrench2 inventrory_crystal_shard_cnt2 inventory_naildrawer inventory_wooden_planks_1 "
    "inventory_firebowl inventrory_crystal_shard_cnt1",
    "inventrory_crystal_shard_cnt2 inventory_wooden_planks_1 inventory_firebowl inventrory_crystal_shard_cnt1 "
    "inventory_glass_shards inventory_red_stuff inventory_hammer inventory_saw_handle inventrory_crystal_shard_cnt4",
    // Found after the stove's close-up has closed for good, the cup is never poured.
    "inventrory_cup_of_water",
};

// Every leg in turn on one player's files: the inventory pinned at each leg's end; once all
// are played, every scene of the story entered, the demo's end never, back in the main menu.
void PlayTheWholeGame(int difficulty) {
    WholeGameRunner runner(7);
    const std::vector<WholeGameLeg> legs = testing_support::WholeGameLegs(difficulty);
    ASSERT_EQ(legs.size(), kInventoryAfterLeg.size());
    runner.Play(legs, [&](const WholeGameLeg& leg) {
        EXPECT_EQ(runner.Inventory(), kInventoryAfterLeg[size_t(&leg - legs.data())]) << leg.what;
    });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(runner.Game().State(), STATE_MAIN_MENU);
    EXPECT_EQ(runner.Entered().count(STATE_GAMEEND), 1u) << "the game's end never shown";
    for (int state = STATE_SCREEN_01; state <= STATE_SCREEN_22P1; ++state)
        EXPECT_EQ(runner.Entered().count(state), 1u) << "state " << state << " never entered";
    EXPECT_EQ(runner.Entered().count(STATE_DEMOEND), 0u);
    // Every row of the story table is played, or named with the reason the run does not.
    for (const testing_support::StoryStep& row : testing_support::GameStory().steps) {
        const auto& notPlayed = testing_support::WholeGameRowsNotPlayed();
        const bool excused = std::any_of(notPlayed.begin(), notPlayed.end(),
                                         [&](const std::pair<std::string, std::string>& r) { return r.first == row.id; });
        EXPECT_TRUE(runner.RowsPlayed().count(row.id) || excused) << "the story table's row " << row.id << " never played";
    }
}

// The first leg twice with one seed: the saved games agree byte for byte.
TEST_F(WholeGameRun, TheFirstLegRepeatsByteForByte) {
    const std::vector<WholeGameLeg> legs = testing_support::WholeGameLegs(1);
    std::vector<std::string> documents;
    for (int run = 0; run < 2; ++run) {
        WholeGameRunner runner(7);
        runner.Play({legs[0]});
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(runner.Inventory(), kInventoryAfterLeg[0]);
        documents.push_back(runner.Documents().back());
    }
    EXPECT_TRUE(documents[0] == documents[1]);
}

TEST_F(WholeGameRun, ANewPlayerPlaysTheWholeGame) { PlayTheWholeGame(1); }

// The same story at difficulty 3.
class WholeGameRunProfessional : public WholeGameRun {};

TEST_F(WholeGameRunProfessional, ANewPlayerPlaysTheWholeGameWithoutHelp) { PlayTheWholeGame(3); }

// The seed of the drawn order and of the moves the loads follow: VESPERIN_STORY_SEED when
// given, else drawn anew.
unsigned OrderSeed() {
    if (const char* given = std::getenv("VESPERIN_STORY_SEED"))
        return unsigned(std::strtoul(given, nullptr, 10));
    return std::random_device()();
}

// The whole game with its moves in another order the table allows, the walks between them
// found on the scenes' map; the moves cut into five stretches, and in each a save, a quit
// and a load at the first save point from a place drawn from the seed on (a move, then one
// of its driver steps or its end).
struct OrderedGame {
    std::vector<WholeGameStep> steps; // the new player's start, the walks and moves, the menu
    std::vector<ReloadMark> reloads;
    std::string order;
};

OrderedGame OrderedSteps(bool latest, unsigned seed) {
    using testing_support::StoryMove;
    const std::vector<WholeGameStep> moves = testing_support::WholeGameMoves(1);
    const WholeGameStep &start = moves.front(), &menu = moves.back();
    const std::vector<WholeGameStep> played(moves.begin() + 1, moves.end() - 1);
    std::vector<StoryMove> storyMoves;
    for (const WholeGameStep& move : played)
        storyMoves.push_back({move.id, move.rows});
    const testing_support::StoryTable& table = testing_support::GameStory();
    const std::vector<size_t> order = latest ? LatestStoryOrder(table, StoryModel(), storyMoves)
                                             : SeededStoryOrder(table, StoryModel(), storyMoves, seed);
    std::mt19937 draw(seed);
    const size_t kStretches = 5;
    std::map<size_t, size_t> drawn; // a place in the order, the driver step in its move
    for (size_t stretch = 0; stretch < kStretches; ++stretch) {
        const size_t begin = order.size() * stretch / kStretches, end = order.size() * (stretch + 1) / kStretches;
        const size_t at = begin + draw() % (end - begin);
        drawn[at] = draw() % (played[order[at]].steps.size() + 1);
    }
    OrderedGame game;
    std::vector<std::string> ids;
    for (size_t k = 0; k < order.size(); ++k) {
        const WholeGameStep& move = played[order[k]];
        ids.push_back(move.id + (drawn.count(k) ? " (reload from step " + std::to_string(drawn[k]) + ")" : ""));
    }
    game.order = testing_support::DescribeOrder(ids);
    const std::vector<std::string> rows = testing_support::StoryRowsOf(storyMoves, order);
    EXPECT_EQ(StoryModel().Playable(rows), rows.size()) << "the table does not allow the order";

    std::set<std::string> done;
    auto isDone = [&done](const std::string& row) { return done.count(row) > 0; };
    game.steps.push_back(start);
    int at = start.to;
    for (size_t k = 0; k < order.size(); ++k) {
        const WholeGameStep& move = played[order[k]];
        std::vector<WholeGameStep> walks;
        if (!testing_support::WholeGameRoute(at, move.from, isDone, walks))
            ADD_FAILURE() << "no way from state " << at << " to state " << move.from << " for " << move.id;
        game.steps.insert(game.steps.end(), walks.begin(), walks.end());
        if (drawn.count(k))
            game.reloads.push_back({game.steps.size(), drawn[k]});
        game.steps.push_back(move);
        done.insert(move.rows.begin(), move.rows.end());
        at = move.to;
    }
    game.steps.push_back(menu);
    return game;
}

// The moves in another order with a save, a quit and a load in each stretch: every move
// where it stands plays as it does in the story's order, the table's places and members
// hold, and the game ends in the main menu. The seed is written first, at once, so that a
// run that dies still tells how to repeat it.
void PlayInOrder(bool latest) {
    const unsigned seed = OrderSeed();
    const std::string what = latest ? "the latest order" : "an order drawn";
    Say(what + ", seed " + std::to_string(seed) + " (VESPERIN_STORY_SEED=" + std::to_string(seed) + " repeats it)");
    const OrderedGame game = OrderedSteps(latest, seed);
    const std::string described = what + ", seed " + std::to_string(seed) + ": " + game.order;
    Say(described);
    SCOPED_TRACE("seed " + std::to_string(seed));
    [&] {
        ASSERT_FALSE(::testing::Test::HasFailure());
        WholeGameRunner runner(7);
        runner.PlayWithReloads(game.steps, game.reloads);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(runner.Game().State(), STATE_MAIN_MENU);
        EXPECT_EQ(runner.Entered().count(STATE_GAMEEND), 1u) << "the game's end never shown";
        EXPECT_GE(runner.Reloads(), 1u) << "no save point after any mark";
    }();
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << "failed in " << described;
}

class WholeGameOrders : public WholeGameRun {};

// Every move just before the first that needs it, those nothing needs last.
TEST_F(WholeGameOrders, TheLatestOrder) { PlayInOrder(true); }

TEST_F(WholeGameOrders, AnOrderDrawnFromASeed) { PlayInOrder(false); }

} // namespace whole_game_run_test
