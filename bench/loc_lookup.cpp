// 100,000 text lookups over a 5,000-row localisation table, as the game asks for them
// (messages in their own group, texts of another scene, common texts, missing texts),
// against the same lookups by a linear scan of the table. Prints the ratio.
#include "engine/loc/hxLocalization.h"
#include "framework/Utilities.h"
#include "platform/Random.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRows = 5000, kLookups = 100000, kGroups = 60, kLanguage = 2;

const char* const kWords[] = {"the", "door", "is", "locked", "I", "need", "a", "key", "to", "open", "it",
                              "old", "man's", "house", "river", "bridge", "can't", "reach", "that", "yet",
                              "maybe", "later", "look", "at", "tree", "wheel", "broken", "teapot", "here", "strange"};

std::string Sentence(int number) {
    std::string text;
    int words = 3 + platform::Rand() % 8;
    for (int i = 0; i < words; ++i) {
        text += kWords[platform::Rand() % int(sizeof kWords / sizeof kWords[0])];
        text += ' ';
    }
    return text + Zestra::StrFormat("(%d)...", number);
}

struct Ask {
    std::string text, group; // an empty group asks for a common text
};

struct Fixture {
    hxLocalization loc;
    std::vector<Ask> asks;
    Fixture() {
        platform::Srand(25);
        std::vector<std::string> keys;
        for (int i = 0; i < kRows; ++i) {
            hxLocRow row(hxLocalization::kColumns);
            row[0] = Sentence(i);
            row[kLanguage + 1] = i % 5 ? "translated " + row[0] : "";
            row[hxLocalization::kGroupColumn] = i % 7 ? Zestra::StrFormat("screen_%02d_msg", i % kGroups) : "Common";
            keys.push_back(row[0]);
            loc.InsertRow(std::move(row));
        }
        for (int i = 0; i < kLookups; ++i) {
            int n = platform::Rand() % kRows;
            std::string group = Zestra::StrFormat("screen_%02d_msg", n % kGroups);
            switch (i % 4) {
            case 0: asks.push_back({keys[size_t(n)], group}); break;                    // its own group
            case 1: asks.push_back({keys[size_t(n)] + "!", "screen_99_msg"}); break; // another scene's
            case 2: asks.push_back({keys[size_t(n)], ""}); break;                      // common
            default: asks.push_back({"Not in the table " + std::to_string(n), group}); break;
            }
        }
        loc.SetLanguage(kLanguage);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The table walked row by row for every question, first match in table order.
const hxLocRow* ScanRow(const hxLocalization& loc, const std::string& key, const std::string& group) {
    for (const hxLocRow& row : loc.Rows())
        if (LocKeysEqual(row[0], key) && (group.empty() || row[hxLocalization::kGroupColumn] == group))
            return &row;
    return nullptr;
}

const char* ScanAnswer(const hxLocalization& loc, const Ask& ask) {
    const hxLocRow* row = ScanRow(loc, ask.text, ask.group);
    if (!row && !ask.group.empty())
        row = ScanRow(loc, ask.text, std::string());
    if (!row)
        return ask.text.c_str();
    const std::string& translation = (*row)[kLanguage + 1];
    return translation.empty() ? (*row)[0].c_str() : translation.c_str();
}

const char* OurAnswer(hxLocalization& loc, const Ask& ask) {
    return ask.group.empty() ? loc.GetC(ask.text.c_str()) : loc.Lookup(ask.text.c_str(), ask.group);
}

void BM_Lookups(benchmark::State& state) {
    Fixture& f = Shared();
    for (size_t i = 0; i < 2000; ++i) { // the same answers, checked on a sample
        const Ask& ask = f.asks[i];
        if (std::string(OurAnswer(f.loc, ask)) != ScanAnswer(f.loc, ask)) {
            std::fprintf(stderr, "different answers for \"%s\"\n", ask.text.c_str());
            std::abort();
        }
    }
    for (auto _ : state)
        for (const Ask& ask : f.asks)
            benchmark::DoNotOptimize(OurAnswer(f.loc, ask));
}
BENCHMARK(BM_Lookups)->Unit(benchmark::kMillisecond);

void BM_LookupsLinearScan(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state)
        for (const Ask& ask : f.asks)
            benchmark::DoNotOptimize(ScanAnswer(f.loc, ask));
}
BENCHMARK(BM_LookupsLinearScan)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("LinearScan");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
