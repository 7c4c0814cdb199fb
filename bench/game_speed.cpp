// The game's own work on the sample data, driven as a player plays it (the test driver's
// hand-moved clock, every frame the loop draws painted with its pixels):
// - a still screen: the processor time the loop spends per second of the game's clock on
//   the main menu, in the first location, on the arrow board at rest and in a search, at
//   the program's pace (every update drawn), against the goal of under 5 % of a core (10 %
//   for the arrow board);
// - the scene changes of the first chapter's run and of the whole game as a new player
//   plays it, played through their exits: from the press on an exit to the next scene's
//   fade-in over, the processor time of that stretch (the fades' own timed length costs
//   only its updates), median and worst against the goal of 100 ms, first visits and
//   revisits apart, with the pictures a revisit had to decode again, and the whole game's
//   pictures asked for in each leg and chapter beside the image cache's limit.
//   A scene that leaves by itself after a press on something else (a found piece flying
//   into the inventory, a dialog closing) changes from the update in which it begins to
//   leave; the play before it is printed beside the change, and the worst press to input.
// Times are user + system time, which a busy machine does not inflate: the main thread's,
// whose work stands between the press and the next input, and beside it the other
// threads' (the next scene's pictures decoded during the fade-out), which must fit in the
// fade-out's 550 ms.
//
// With VESPERIN_FRAME_HASHES=file, every frame presented during the changes is hashed into
// one line a change: runs of two builds that must show the same thing compare line by line.
//
// To profile the scene changes alone: perf record -D -1 --control=fifo:ctl,ack with
// VESPERIN_PERF_CTL=ctl and VESPERIN_PERF_ACK=ack set; sampling runs only inside the changes.
#include "engine/anim/AnimationContainer.h"
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/cache/hxResourceCache.h"
#include "engine/ui/GameClock.h"
#include "game/GameStates.h"
#include "game/app/GameApp.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/Chapter1Run.h"
#include "tests/game/story/WholeGameRun.h"
#include "tests/support/GameDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sys/resource.h>
#include <vector>

namespace {

using testing_support::Chapter1Leg;
using testing_support::Chapter1RunLegs;
using testing_support::DriverStep;
using testing_support::GameDriver;
using testing_support::GameProfile;
using testing_support::WholeGameLeg;
using testing_support::WholeGameLegs;
using testing_support::WholeGameStep;

double UsageMs(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The calling (main) thread's time, and the whole process's.
double CpuMs() { return UsageMs(RUSAGE_THREAD); }
double ProcessCpuMs() { return UsageMs(RUSAGE_SELF); }

// perf's control fifos, when the environment names them.
class PerfControl {
public:
    PerfControl() {
        const char* control = std::getenv("VESPERIN_PERF_CTL");
        const char* ack = std::getenv("VESPERIN_PERF_ACK");
        if (control && ack) {
            control_ = std::fopen(control, "w");
            ack_ = std::fopen(ack, "r");
        }
    }
    ~PerfControl() {
        if (control_)
            std::fclose(control_);
        if (ack_)
            std::fclose(ack_);
    }
    void Send(const char* command) {
        if (!control_ || !ack_)
            return;
        std::fprintf(control_, "%s\n", command);
        std::fflush(control_);
        char reply[16];
        if (!std::fgets(reply, sizeof reply, ack_)) {
            std::fclose(ack_);
            ack_ = nullptr;
        }
    }

private:
    std::FILE* control_ = nullptr;
    std::FILE* ack_ = nullptr;
};

PerfControl& Perf() {
    static PerfControl perf;
    return perf;
}

bool Playing(const char* animation) {
    AnimationContainer* fade = g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation(animation) : nullptr;
    return fade && fade->IsPlaying();
}

bool FadeInPlaying() { return Playing("screen\\fadeinfadeout\\fadein_animation.xml"); }

// The scene has begun to leave: its fade-out plays, or the next state is already there.
bool Leaving(GameDriver& game, int from) {
    return game.State() != from || Playing("screen\\fadeinfadeout\\fadeout_animation.xml");
}

// The scenes' exits are their "Target_" widgets that lead to another scene.
bool IsExitWidget(const std::string& widget) { return widget.rfind("Target_", 0) == 0; }

// The second tester's game, as the chapter's run plays it.
// The test programs' kept files are off: every visit reads and decodes as the program does.
std::unique_ptr<GameDriver> ChapterGame() {
    auto profile = std::make_shared<GameProfile>();
    WriteTesterSetting(*profile, true, "Mara");
    GameDriver::Options options;
    options.player = "Mara";
    options.paintEveryFrame = true;
    options.keepReadData = false;
    return std::make_unique<GameDriver>(profile, options);
}

// Per cent of a core over four seconds of the game's clock on the screen as it stands,
// the loop stepping at the program's pace: an update when one is due, a draw of every
// update, sleeps between.
double StillShare(GameDriver& game) {
    game.RunAsProgramMs(1000); // what was moving settles
    const double before = ProcessCpuMs();
    game.RunAsProgramMs(4000);
    return (ProcessCpuMs() - before) / 4000 * 100;
}

void BM_StillScreens(benchmark::State& state) {
    double menu = 0, location = 0, board = 0, search = 0;
    for (auto _ : state) {
        std::unique_ptr<GameDriver> game = ChapterGame();
        const std::vector<Chapter1Leg>& legs = Chapter1RunLegs();
        game->OpenMainMenu();
        menu = StillShare(*game);
        testing_support::RunSteps(*game, legs[0].steps); // a new game: the first location
        location = StillShare(*game);
        testing_support::RunSteps(*game, legs[1].steps); // its way to the arrow board
        board = StillShare(*game);
        game->App().SetState(10); // the first search, the excavation
        search = StillShare(*game);
    }
    state.counters["menu_pct"] = menu;
    state.counters["location_pct"] = location;
    state.counters["board_pct"] = board;
    state.counters["search_pct"] = search;
    std::printf("a still main menu: %.1f %% of a core (goal: under 5 %%)\n", menu);
    std::printf("a still first location: %.1f %% of a core (goal: under 5 %%)\n", location);
    std::printf("the arrow board at rest: %.1f %% of a core (goal: under 10 %%)\n", board);
    std::printf("a still search: %.1f %% of a core (goal: under 5 %%)\n", search);
}
BENCHMARK(BM_StillScreens)->Iterations(1)->Unit(benchmark::kMillisecond);

// A press followed by the wait for another state: a scene change through an exit.
bool IsExit(const std::vector<DriverStep>& steps, size_t i, int now) {
    return i + 1 < steps.size() && steps[i].kind == DriverStep::Kind::kPress &&
           steps[i + 1].kind == DriverStep::Kind::kUntilState && steps[i + 1].value != now;
}

struct Change {
    int from, to;
    std::string pressed;
    double work;       // the press on the exit, or the scene beginning to leave, to the fade-in's end
    double setUp;      // the longest update of it: the next scene made
    double ownPlay;    // a scene leaving by itself: its play from the press to its leaving
    int playUpdates;   // the updates of that play
    double pressToEnd; // the press to the fade-in's end
    double otherThreads; // the other threads' work from the press to the fade-in's end
    bool firstVisit = false;
    int decoded = 0;      // pictures the image cache decoded on request
    int decodedAgain = 0; // those of them its limit had unloaded
    int decodedAgainAhead = 0; // pictures its limit had unloaded, decoded again during the fade-out
};

// The frames shown during each change, hashed (FNV-1a), when the environment names a file.
class FrameHashes {
public:
    FrameHashes() {
        if (const char* path = std::getenv("VESPERIN_FRAME_HASHES"))
            file_ = std::fopen(path, "w");
    }
    ~FrameHashes() {
        if (file_)
            std::fclose(file_);
    }
    bool On() const { return file_ != nullptr; }
    void Add(const std::vector<uint32_t>& frame) {
        for (uint32_t pixel : frame)
            hash_ = (hash_ ^ pixel) * 0x100000001B3ull;
        ++frames_;
    }
    void EndChange(int from, int to) {
        if (file_)
            std::fprintf(file_, "%d -> %d: %d frames, %016llx\n", from, to, frames_, (unsigned long long)hash_);
        hash_ = 0xCBF29CE484222325ull;
        frames_ = 0;
    }

private:
    std::FILE* file_ = nullptr;
    uint64_t hash_ = 0xCBF29CE484222325ull;
    int frames_ = 0;
};

FrameHashes& Hashes() {
    static FrameHashes hashes;
    return hashes;
}

// The press, then update by update to the next scene and through its fade-in.
Change PlayExit(GameDriver& game, const DriverStep& press, int to) {
    Change change{game.State(), to, press.widget, 0, 0, 0, 0, 0, 0, false, 0};
    double hashing = 0, hashedBeforeLeaving = 0; // not the game's work
    Perf().Send("enable");
    const double pressed = CpuMs(), processPressed = ProcessCpuMs();
    double start = pressed;
    testing_support::RunSteps(game, {press});
    bool leaving = IsExitWidget(press.widget) || Leaving(game, change.from);
    for (int n = 0; n < 3000 && game.Running() && (game.State() != to || FadeInPlaying()); ++n) {
        const double before = CpuMs();
        game.RunFrames(1);
        if (!leaving && Leaving(game, change.from)) {
            leaving = true;
            change.ownPlay = before - pressed - hashing;
            change.playUpdates = n;
            start = before;
            hashedBeforeLeaving = hashing;
        }
        change.setUp = std::max(change.setUp, CpuMs() - before);
        if (Hashes().On()) {
            const double hashed = CpuMs();
            Hashes().Add(game.ShownFrame());
            hashing += CpuMs() - hashed;
        }
    }
    const double end = CpuMs();
    change.work = end - start - (hashing - hashedBeforeLeaving);
    change.pressToEnd = end - pressed - hashing;
    change.otherThreads = ProcessCpuMs() - processPressed - (end - pressed);
    Perf().Send("disable");
    Hashes().EndChange(change.from, change.to);
    return change;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The steps, each press on an exit (or a scene leaving by itself after a press) timed as
// a change; a change's target not entered before is its first visit.
void PlaySteps(GameDriver& game, const std::vector<DriverStep>& steps, std::set<int>& entered,
               std::vector<Change>& changes) {
    for (size_t i = 0; i < steps.size(); ++i) {
        if (IsExit(steps, i, game.State())) {
            const int to = int(steps[i + 1].value);
            const int decodedBefore = g_pHxResourceCache->DecodedOnRequest();
            const int againBefore = g_pHxResourceCache->DecodedAgainOnRequest();
            const int allAgainBefore = g_pHxResourceCache->DecodedAgain();
            changes.push_back(PlayExit(game, steps[i], to));
            changes.back().firstVisit = entered.insert(to).second;
            changes.back().decoded = g_pHxResourceCache->DecodedOnRequest() - decodedBefore;
            changes.back().decodedAgain = g_pHxResourceCache->DecodedAgainOnRequest() - againBefore;
            changes.back().decodedAgainAhead =
                g_pHxResourceCache->DecodedAgain() - allAgainBefore - changes.back().decodedAgain;
            ++i;
        } else {
            testing_support::RunSteps(game, {steps[i]});
        }
        entered.insert(game.State());
    }
}

// Between legs a run saves, starts the game again and loads.
bool SaveRestartLoad(GameDriver& game) {
    if (game.State() == STATE_MAIN_MENU) // the game's end: nothing to save
        return true;
    if (!game.Save())
        return false;
    game.Restart();
    game.Reload();
    game.AdvanceMs(600);
    return true;
}

double Worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// One line per change, then the figures beside their goals.
void Report(benchmark::State& state, const std::vector<Change>& changes, int cacheMegabytes, int cacheLimit) {
    std::vector<double> work, firstVisits, revisits, setUp, other;
    double worstPress = 0;
    int revisitDecodes = 0, revisitDecodesAgain = 0, revisitDecodesAgainAhead = 0;
    for (const Change& change : changes) {
        work.push_back(change.work);
        (change.firstVisit ? firstVisits : revisits).push_back(change.work);
        if (!change.firstVisit) {
            revisitDecodes += change.decoded;
            revisitDecodesAgain += change.decodedAgain;
            revisitDecodesAgainAhead += change.decodedAgainAhead;
        }
        setUp.push_back(change.setUp);
        other.push_back(change.otherThreads);
        worstPress = std::max(worstPress, change.pressToEnd);
        std::printf("  %d -> %d%s: %.1f ms, its set-up %.1f ms, other threads %.1f ms, %d pictures decoded on request",
                    change.from, change.to, change.firstVisit ? " (first visit)" : "", change.work, change.setUp,
                    change.otherThreads, change.decoded);
        if (change.decodedAgain > 0)
            std::printf(", %d of them again after the limit unloaded them", change.decodedAgain);
        if (change.decodedAgainAhead > 0)
            std::printf(", %d decoded again ahead after the limit unloaded them", change.decodedAgainAhead);
        if (change.playUpdates > 0)
            std::printf(" (after a press on %s and %d updates of the scene's own play, %.1f ms)",
                        change.pressed.c_str(), change.playUpdates, change.ownPlay);
        std::printf("\n");
    }
    state.counters["changes"] = double(changes.size());
    state.counters["median_ms"] = Median(work);
    state.counters["worst_ms"] = Worst(work);
    state.counters["first_visit_worst_ms"] = Worst(firstVisits);
    state.counters["worst_press_ms"] = worstPress;
    state.counters["setup_median_ms"] = Median(setUp);
    state.counters["setup_worst_ms"] = Worst(setUp);
    state.counters["other_worst_ms"] = Worst(other);
    std::printf("%zu scene changes, the press on the exit (or the scene beginning to leave by itself) to the next "
                "scene taking input: median %.1f ms, worst %.1f ms of the main thread's work, the fades' updates "
                "included (goal: under 100 ms)\n",
                changes.size(), Median(work), Worst(work));
    state.counters["revisit_decodes_again"] = revisitDecodesAgain;
    std::printf("first visits (%zu): median %.1f ms, worst %.1f ms (goal: under 100 ms); revisits (%zu): median %.1f "
                "ms, worst %.1f ms, %d pictures decoded on request in them, %d of them again after the image cache's "
                "limit unloaded them (goal: none again while the pictures fit the image cache; it held at most %d MB "
                "of its %d), and %d decoded again ahead\n",
                firstVisits.size(), firstVisits.empty() ? 0.0 : Median(firstVisits), Worst(firstVisits),
                revisits.size(), revisits.empty() ? 0.0 : Median(revisits), Worst(revisits), revisitDecodes,
                revisitDecodesAgain, cacheMegabytes, cacheLimit, revisitDecodesAgainAhead);
    std::printf("beside it, the other threads' work (the next scene's pictures decoded during the fade-out): median "
                "%.1f ms, worst %.1f ms (goal: within the fade-out's 550 ms)\n",
                Median(other), Worst(other));
    std::printf("the press to the next scene taking input, a scene's own play before it leaves included: worst "
                "%.1f ms\n",
                worstPress);
    std::printf("the next scene's set-up alone: median %.1f ms, worst %.1f ms\n", Median(setUp), Worst(setUp));
}

// The changes of a run, with the most the image cache held.
struct ChangeRun {
    std::vector<Change> changes;
    std::set<int> entered;
    int cacheMegabytes = 0, cacheLimit = 0;

    void Play(GameDriver& game, const std::vector<DriverStep>& steps) {
        PlaySteps(game, steps, entered, changes);
        cacheMegabytes = std::max(cacheMegabytes, g_pHxResourceCache->EstimateMegabytes());
        cacheLimit = g_pHxResourceCache->LimitMegabytes();
    }
    // The pictures a stretch of play asked for since the game's clock read `since`.
    void NoteWorkingSet(const std::string& what, float since) {
        workingSets.emplace_back(what, g_pHxResourceCache->MegabytesAskedForSince(since));
    }
    void Finish(benchmark::State& state) const {
        if (changes.empty()) {
            state.SkipWithError("no scene change played");
            return;
        }
        Report(state, changes, cacheMegabytes, cacheLimit);
        for (const auto& [what, megabytes] : workingSets)
            std::printf("the pictures asked for in %s: %d MB by the image cache's estimate\n", what.c_str(), megabytes);
    }
    std::vector<std::pair<std::string, int>> workingSets;
};

void BM_SceneChanges(benchmark::State& state) {
    ChangeRun run;
    for (auto _ : state) {
        run = ChangeRun();
        std::unique_ptr<GameDriver> game = ChapterGame();
        for (const Chapter1Leg& leg : Chapter1RunLegs()) {
            run.Play(*game, leg.steps);
            if (!game->RunUntilState(leg.to) || !SaveRestartLoad(*game)) {
                state.SkipWithError(("the run stopped in: " + leg.what).c_str());
                return;
            }
        }
    }
    run.Finish(state);
}
BENCHMARK(BM_SceneChanges)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole game as a new player plays it (the whole-game test's legs), through all three
// chapters in one sitting: saved at each leg's end, never started again, so that late
// revisits meet what the image cache kept of the chapters before.
void BM_WholeGameSceneChanges(benchmark::State& state) {
    ChangeRun run;
    for (auto _ : state) {
        run = ChangeRun();
        GameDriver::Options options;
        options.seed = 7; // nobody has played yet: the name entry opens
        options.paintEveryFrame = true;
        options.keepReadData = false;
        auto game = std::make_unique<GameDriver>(std::make_shared<GameProfile>(), options);
        // The legs of each chapter: the first two, the next two, the last.
        const std::vector<size_t> chapterEnds = {1, 3, 4};
        float chapterStart = 0;
        int chapter = 1;
        const std::vector<WholeGameLeg> legs = WholeGameLegs(1);
        for (size_t n = 0; n < legs.size(); ++n) {
            const WholeGameLeg& leg = legs[n];
            const float legStart = hxGetGameTime();
            for (const WholeGameStep& step : leg.steps) {
                run.Play(*game, step.steps);
                if (game->State() != step.to) {
                    state.SkipWithError(("the run stopped in: " + step.id).c_str());
                    return;
                }
            }
            run.NoteWorkingSet(leg.what.substr(0, leg.what.find(':')), legStart);
            if (std::find(chapterEnds.begin(), chapterEnds.end(), n) != chapterEnds.end()) {
                run.NoteWorkingSet("chapter " + std::to_string(chapter++), chapterStart);
                chapterStart = hxGetGameTime();
            }
            if (game->State() != STATE_MAIN_MENU && !game->Save()) {
                state.SkipWithError(("the run did not save after: " + leg.what).c_str());
                return;
            }
        }
        run.NoteWorkingSet("the whole game", 0);
    }
    run.Finish(state);
}
BENCHMARK(BM_WholeGameSceneChanges)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
