// The sample-data generator: the time to make the folder and its size, for the game's own
// manifests and for a stand-in of the whole game (45 scenes with their layouts, pictures,
// animations and sounds, the music, ambience, effects, fonts and clips), against the goal
// of 15 s on two cores and 50 MB.
#include "tools/sampledata/Generator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The process id keeps two runs at the same time out of each other's folders, and the name keeps
// the two benchmarks of one run apart.
std::string Scratch(const char* name) {
    return (fs::temp_directory_path() / ("vesperin3-bench-" + std::to_string(getpid()) + "-" + name)).string();
}

// One scene as its manifest would list it.
std::string SceneManifest(int n) {
    // For n = 7 the prefix is "Screen_7" and the folder "screen\Screen_7\"; the number in each
    // name keeps the 45 scenes from sharing widgets or files.
    std::string s = "Screen_" + std::to_string(n), folder = "screen\\" + s + "\\";
    std::string text = "layout " + folder + "layout.xml\n";
    text += "widget " + s + "_bg Bitmap role=background\n";
    for (int i = 0; i < 10; ++i)
        text += "widget Target_" + s + "_" + std::to_string(i) + " Bitmap role=target\n";
    for (int i = 0; i < 6; ++i)
        text += "widget u_" + s + "_" + std::to_string(i) + " Bitmap role=usable frames=2 mask=1\n";
    // The font named here is one that SharedManifest lists, so the two must change together.
    text += "widget " + s + "_text TextLabel role=text FontName=fonts\\body.txt Text=\"A line\"\n";
    text += "layout " + folder + "H1\\layout.xml\n";
    text += "widget " + s + "H1_bg Bitmap role=background\n";
    for (int i = 0; i < 30; ++i)
        text += "widget i_" + s + "_" + std::to_string(i) + " Bitmap role=hidden frames=2\n";
    for (int i = 0; i < 3; ++i) {
        text += "animation " + folder + "anim" + std::to_string(i) + ".xml frames=0-60\n";
        // All three animations move the scene's first target, so this name must match the one the
        // target loop above builds for i = 0.
        text += "track Target_" + s + "_0 Left 0:10 60:200\ntrack Target_" + s + "_0 Visible 0:1 30:0\n";
    }
    for (int i = 0; i < 4; ++i)
        text += "sound sounds\\" + s + "_" + std::to_string(i) + ".ogg seconds=0.5\n";
    return text;
}

std::string SharedManifest() {
    std::string text;
    for (int i = 0; i < 15; ++i)
        text += "sound music\\track" + std::to_string(i) + ".ogg seconds=4 channels=2 rate=44100\n";
    for (int i = 0; i < 8; ++i)
        text += "sound ambience\\amb" + std::to_string(i) + ".ogg seconds=4 channels=2 rate=22050\n";
    for (int i = 0; i < 170; ++i)
        text += "sound sounds\\fx" + std::to_string(i) + ".ogg seconds=0.3\n";
    for (const char* font : {"body", "title", "small"})
        text += std::string("font fonts\\") + font + ".txt size=18\n";
    for (int i = 0; i < 5; ++i)
        text += "clip video\\clip" + std::to_string(i) + ".ogg size=128x96 frames=25\n";
    for (int i = 0; i < 200; ++i)
        text += "loc common \"Text number " + std::to_string(i) + "\"\n";
    return text;
}

// Expects a manifest that is already parsed, so that only the generating is timed. The folder is
// removed after the loop, outside the timing and also after a failure; a second iteration would
// therefore write over the first one's files.
void Run(benchmark::State& state, const sampledata::Manifest& manifest, const char* name) {
    const std::string folder = Scratch(name);
    sampledata::GenerateStats stats;
    for (auto _ : state) {
        std::vector<std::string> errors;
        if (!sampledata::GenerateSampleData(manifest, folder, errors, &stats)) {
            state.SkipWithError(errors.empty() ? "failed" : errors[0].c_str());
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
    // Decimal megabytes: 50,000,000 bytes show as 50.
    state.counters["MB"] = double(stats.bytes) / 1e6;
    state.counters["files"] = stats.files;
    fs::remove_all(folder);
}

void BM_GameManifests(benchmark::State& state) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_MANIFESTS_DIR}, manifest, errors);
    if (!errors.empty()) {
        state.SkipWithError(errors[0].c_str());
        return;
    }
    Run(state, manifest, "game");
}
// Wall-clock time is what the goal in seconds is about, and the main thread's CPU time would leave
// out work done on other threads. One iteration means that the folder is made from nothing.
BENCHMARK(BM_GameManifests)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_WholeGameStandIn(benchmark::State& state) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    // All 45 scenes and the shared part go into one manifest, and the errors are looked at once,
    // before anything is timed.
    for (int n = 1; n <= 45; ++n)
        sampledata::ParseManifest("scene" + std::to_string(n), SceneManifest(n), manifest, errors);
    sampledata::ParseManifest("shared", SharedManifest(), manifest, errors);
    if (!errors.empty()) {
        state.SkipWithError(errors[0].c_str());
        return;
    }
    Run(state, manifest, "standin");
}
BENCHMARK(BM_WholeGameStandIn)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
