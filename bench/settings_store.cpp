// The settings store on a key of 100,000 values: reading one value (the whole file is read
// and parsed) and changing one (read, replaced, written through a temporary file), against
// reading and writing the same file's bytes alone. Before timing: the value read is the
// one stored, and a value set to what it held leaves the file byte for byte as it was.
#include "RatioReporter.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr int kValues = 100000;
const char* const kKey = "SOFTWARE\\Bench\\Values";

std::string Dword(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A scratch store filled once for the whole run.
struct Fixture {
    Fixture() {
        char pattern[] = "/tmp/bench_settings_XXXXXX";
        root = ::mkdtemp(pattern) ? std::string(pattern) + "/" : "./";
        store = new platform::SettingsStore(root);
        store->CreateKey(kKey);
        std::vector<platform::RegistryValue> values;
        for (int i = 0; i < kValues; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Value%06d", i);
            values.push_back({name, platform::REG_DWORD, Dword(uint32_t(i))});
        }
        file = root + "Bench/Values/values.reg";
        text = platform::SettingsStore::Format(values);
        platform::WriteFileAtomically(file, text);
    }
    ~Fixture() {
        delete store;
        std::remove(file.c_str());
        ::rmdir((root + "Bench/Values").c_str());
        ::rmdir((root + "Bench").c_str());
        ::rmdir(root.c_str());
    }
    std::string root, file, text;
    platform::SettingsStore* store;
};

Fixture& Store() {
    static Fixture fixture;
    return fixture;
}

void BM_Read100k(benchmark::State& state) {
    Fixture& f = Store();
    uint32_t type = 0;
    std::string data;
    for (auto _ : state) {
        if (!f.store->QueryValue(kKey, "Value099999", type, data))
            state.SkipWithError("value missing");
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_Read100k)->Unit(benchmark::kMillisecond);

void BM_Read100kFile(benchmark::State& state) {
    Fixture& f = Store();
    std::string data;
    for (auto _ : state) {
        platform::ReadWholeFile(f.file, data);
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_Read100kFile)->Unit(benchmark::kMillisecond);

void BM_Write100k(benchmark::State& state) {
    Fixture& f = Store();
    uint32_t n = 0;
    for (auto _ : state)
        if (!f.store->SetValue(kKey, "Value050000", platform::REG_DWORD, Dword(n++)))
            state.SkipWithError("write refused");
}
BENCHMARK(BM_Write100k)->Unit(benchmark::kMillisecond);

void BM_Write100kFile(benchmark::State& state) {
    Fixture& f = Store();
    for (auto _ : state)
        platform::WriteFileAtomically(f.file, f.text);
}
BENCHMARK(BM_Write100kFile)->Unit(benchmark::kMillisecond);

bool SameBytes() {
    Fixture& f = Store();
    uint32_t type = 0;
    std::string data, bytes;
    if (!f.store->QueryValue(kKey, "Value099999", type, data) || data != Dword(99999))
        return false;
    if (!f.store->SetValue(kKey, "Value050000", platform::REG_DWORD, Dword(50000)))
        return false;
    return platform::ReadWholeFile(f.file, bytes) && bytes == f.text;
}

} // namespace

int main(int argc, char** argv) {
    RequireSame(SameBytes(), "the store reads or writes other bytes");
    InitializeInterleaved(&argc, argv);
    RatioReporter reporter("File");
    reporter.SetCheck("", "same value read, same file written");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
