// 100,000 text lookups over a 5,000-row localisation table, as the game asks for them
// (messages in their own group, texts of another scene, common texts, missing texts),
// against the same lookups through an absl::flat_hash_map from the folded key to its
// rows. Every answer of both sides is compared before timing.
#include "bench/RatioReporter.h"
#include "engine/loc/hxLocalization.h"
#include "framework/Utilities.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

#ifdef HAVE_ABSL
#include <absl/container/flat_hash_map.h>
#endif

#include <cstring>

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

const char* OurAnswer(hxLocalization& loc, const Ask& ask) {
    return ask.group.empty() ? loc.GetC(ask.text.c_str()) : loc.Lookup(ask.text.c_str(), ask.group);
}

void BM_Lookups(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state)
        for (const Ask& ask : f.asks)
            benchmark::DoNotOptimize(OurAnswer(f.loc, ask));
}
BENCHMARK(BM_Lookups)->Unit(benchmark::kMillisecond);

#ifdef HAVE_ABSL
// The rows of each folded key in table order; a text in the asked group first, any other
// row of the key next, the translation when there is one.
class AbslTable {
public:
    explicit AbslTable(const hxLocalization& loc) {
        for (const hxLocRow& row : loc.Rows())
            index_[LocFoldedKey(row[0])].push_back(&row);
    }
    const char* Answer(const Ask& ask) const {
        auto it = index_.find(LocFoldedKey(ask.text));
        if (it == index_.end())
            return ask.text.c_str();
        const hxLocRow* row = it->second.front();
        if (!ask.group.empty())
            for (const hxLocRow* candidate : it->second)
                if ((*candidate)[hxLocalization::kGroupColumn] == ask.group) {
                    row = candidate;
                    break;
                }
        const std::string& translation = (*row)[kLanguage + 1];
        return translation.empty() ? (*row)[0].c_str() : translation.c_str();
    }

private:
    absl::flat_hash_map<std::string, std::vector<const hxLocRow*>> index_;
};

void BM_LookupsAbsl(benchmark::State& state) {
    Fixture& f = Shared();
    AbslTable table(f.loc);
    for (auto _ : state)
        for (const Ask& ask : f.asks)
            benchmark::DoNotOptimize(table.Answer(ask));
}
BENCHMARK(BM_LookupsAbsl)->Unit(benchmark::kMillisecond);

bool SameAnswers() {
    Fixture& f = Shared();
    AbslTable table(f.loc);
    for (const Ask& ask : f.asks)
        if (std::strcmp(OurAnswer(f.loc, ask), table.Answer(ask)) != 0)
            return false;
    return true;
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef HAVE_ABSL
    RequireSame(SameAnswers(), "the tables answer differently");
#endif
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("Absl", " (goal <= 1.5)");
    reporter.SetCheck("", "same answer to each of 100,000 asks");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
