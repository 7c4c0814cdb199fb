// The game's own work on the sample data, driven as a player plays it (the test driver's
// hand-moved clock, every frame the loop draws painted with its pixels):
// - a still screen: the processor time the loop spends per second of the game's clock on
//   the main menu, in the first location and on the arrow board at rest, against the goal
//   of under 5 % of a core (10 % for the arrow board);
// - the first chapter's scene changes, played through its exits: from the press on an
//   exit to the next scene's fade-in over, the processor time of that stretch (the fades'
//   own timed length costs only its updates), median and worst against the goal of 100 ms.
// Times are the process's user + system time, which a busy machine does not inflate.
#include "engine/anim/AnimationContainer.h"
#include "engine/anim/hxAnimationRegistry.h"
#include "game/app/GameApp.h"
#include "tests/game/TesterSetting.h"
#include "tests/game/scenes/Chapter1Run.h"
#include "tests/support/GameDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

using testing_support::Chapter1Leg;
using testing_support::Chapter1RunLegs;
using testing_support::DriverStep;
using testing_support::GameDriver;
using testing_support::GameProfile;

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

bool FadeInPlaying() {
    AnimationContainer* fade =
        g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation("screen\\fadeinfadeout\\fadein_animation.xml")
                               : nullptr;
    return fade && fade->IsPlaying();
}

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

// Per cent of a core over three seconds of the game's clock on the screen as it stands.
double StillShare(GameDriver& game) {
    game.AdvanceMs(1000); // what was moving settles
    const double before = CpuMs();
    game.AdvanceMs(3000);
    return (CpuMs() - before) / 3000 * 100;
}

void BM_StillScreens(benchmark::State& state) {
    double menu = 0, location = 0, board = 0;
    for (auto _ : state) {
        std::unique_ptr<GameDriver> game = ChapterGame();
        const std::vector<Chapter1Leg>& legs = Chapter1RunLegs();
        game->OpenMainMenu();
        menu = StillShare(*game);
        testing_support::RunSteps(*game, legs[0].steps); // a new game: the first location
        location = StillShare(*game);
        testing_support::RunSteps(*game, legs[1].steps); // its way to the arrow board
        board = StillShare(*game);
    }
    state.counters["menu_pct"] = menu;
    state.counters["location_pct"] = location;
    state.counters["board_pct"] = board;
    std::printf("a still main menu: %.1f %% of a core (goal: under 5 %%)\n", menu);
    std::printf("a still first location: %.1f %% of a core (goal: under 5 %%)\n", location);
    std::printf("the arrow board at rest: %.1f %% of a core (goal: under 10 %%)\n", board);
}
BENCHMARK(BM_StillScreens)->Iterations(1)->Unit(benchmark::kMillisecond);

// A press followed by the wait for another state: a scene change through an exit.
bool IsExit(const std::vector<DriverStep>& steps, size_t i, int now) {
    return i + 1 < steps.size() && steps[i].kind == DriverStep::Kind::kPress &&
           steps[i + 1].kind == DriverStep::Kind::kUntilState && steps[i + 1].value != now;
}

struct Change {
    int from, to;
    double work;  // the press to the fade-in's end
    double setUp; // the longest update of it: the next scene made
};

// The press, then update by update to the next scene and through its fade-in.
Change PlayExit(GameDriver& game, const DriverStep& press, int to) {
    Change change{game.State(), to, 0, 0};
    const double start = CpuMs();
    testing_support::RunSteps(game, {press});
    for (int n = 0; n < 3000 && game.Running() && (game.State() != to || FadeInPlaying()); ++n) {
        const double before = CpuMs();
        game.RunFrames(1);
        change.setUp = std::max(change.setUp, CpuMs() - before);
    }
    change.work = CpuMs() - start;
    return change;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_SceneChanges(benchmark::State& state) {
    std::vector<Change> changes;
    for (auto _ : state) {
        changes.clear();
        std::unique_ptr<GameDriver> game = ChapterGame();
        for (const Chapter1Leg& leg : Chapter1RunLegs()) {
            const std::vector<DriverStep>& steps = leg.steps;
            for (size_t i = 0; i < steps.size(); ++i) {
                if (IsExit(steps, i, game->State())) {
                    changes.push_back(PlayExit(*game, steps[i], int(steps[i + 1].value)));
                    ++i;
                } else {
                    testing_support::RunSteps(*game, {steps[i]});
                }
            }
            // Between legs the chapter's run saves, starts the game again and loads.
            if (!game->RunUntilState(leg.to) || !game->Save()) {
                state.SkipWithError(("the run stopped in: " + leg.what).c_str());
                return;
            }
            game->Restart();
            game->Reload();
            game->AdvanceMs(600);
        }
    }
    if (changes.empty()) {
        state.SkipWithError("no scene change played");
        return;
    }
    std::vector<double> work, setUp;
    for (const Change& change : changes) {
        work.push_back(change.work);
        setUp.push_back(change.setUp);
        std::printf("  %d -> %d: %.1f ms, its set-up %.1f ms\n", change.from, change.to, change.work, change.setUp);
    }
    const double worst = *std::max_element(work.begin(), work.end());
    const double worstSetUp = *std::max_element(setUp.begin(), setUp.end());
    state.counters["changes"] = double(changes.size());
    state.counters["median_ms"] = Median(work);
    state.counters["worst_ms"] = worst;
    state.counters["setup_median_ms"] = Median(setUp);
    state.counters["setup_worst_ms"] = worstSetUp;
    std::printf("%zu scene changes, the press to the next scene taking input: median %.1f ms, worst %.1f ms of "
                "work, the fades' updates included (goal: under 100 ms)\n",
                changes.size(), Median(work), worst);
    std::printf("the next scene's set-up alone: median %.1f ms, worst %.1f ms\n", Median(setUp), worstSetUp);
}
BENCHMARK(BM_SceneChanges)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
