#pragma once
// Console output as usual, then for every benchmark "BM_X" that has a twin doing the same
// work another way, the ratio of their median times over the repetitions: ours / theirs.
// The time is the CPU time of the benchmark's thread, which waiting for a core on a busy
// machine does not inflate; a benchmark that asks for real or manual time keeps it.
// The twin is named "BM_X<suffix>" (more suffixes with AddTwin), or, for a benchmark with arguments "BM_X/args", also
// "BM_X<suffix>/args". A benchmark that counts pixels sets the counter "pixels" (rate:
// pixels per second); the line then shows both sides' Mpixels/s as well.
//
// Each program checks, before anything is timed, that both sides of a pair produce the
// same output, and names that check (SetCheck); the check is printed in the scenario:
//   "Tinted1024x768 [same pixels]: ours / pixman = 0.950".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string suffix, std::string note = "") {
        std::string theirs = suffix;
        for (char& c : theirs)
            c = char(std::tolower((unsigned char)c));
        AddTwin(std::move(suffix), theirs, std::move(note));
    }

    // Another kind of twin, "BM_X<suffix>", called peer in its ratio lines.
    void AddTwin(std::string suffix, std::string peer, std::string note = "") {
        twins_.push_back({std::move(suffix), std::move(peer), std::move(note)});
    }

    // The check both sides passed, for the scenarios whose benchmark name starts with
    // prefix (the longest prefix wins; "" for all).
    void SetCheck(std::string prefix, std::string check) { checks_[std::move(prefix)] = std::move(check); }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // The name without an aggregate's "_median".
            Sides& sides = runs_[run.run_name.str()];
            auto pixels = run.counters.find("pixels");
            if (run.run_type == Run::RT_Iteration) {
                sides.times.push_back(Time(run));
                if (pixels != run.counters.end())
                    sides.rates.push_back(pixels->second.value);
            } else if (run.aggregate_name == "median") {
                // Only the aggregates are reported with --benchmark_report_aggregates_only.
                sides.medianTime = Time(run);
                if (pixels != run.counters.end())
                    sides.medianRate = pixels->second.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const TwinKind& kind : twins_)
            for (const auto& [name, ours] : runs_) {
                const Sides* twin = Twin(name, kind.suffix);
                double ourTime = ours.Time(), twinTime = twin ? twin->Time() : 0;
                if (!twin || !(ourTime > 0) || !(twinTime > 0))
                    continue;
                std::string scenario = name.compare(0, 3, "BM_") == 0 ? name.substr(3) : name;
                const std::string check = Check(name);
                if (!check.empty())
                    scenario += " [" + check + "]";
                std::printf("%s: ours / %s = %.3f", scenario.c_str(), kind.peer.c_str(), ourTime / twinTime);
                double ourRate = ours.Rate(), twinRate = twin->Rate();
                if (ourRate > 0 && twinRate > 0)
                    std::printf(" (%.1f / %.1f Mpixels/s)", ourRate / 1e6, twinRate / 1e6);
                std::printf("%s\n", kind.note.c_str());
            }
        std::fflush(stdout);
    }

private:
    struct Sides {
        std::vector<double> times, rates;
        double medianTime = 0, medianRate = 0;
        double Time() const { return times.empty() ? medianTime : Median(times); }
        double Rate() const { return rates.empty() ? medianRate : Median(rates); }
    };

    // The pixel rate counters follow the same time.
    static double Time(const Run& run) {
        return run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    }

    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    const Sides* Twin(const std::string& name, const std::string& suffix) const {
        auto twin = runs_.find(name + suffix);
        if (twin != runs_.end())
            return &twin->second;
        size_t slash = name.find('/');
        if (slash != std::string::npos) {
            twin = runs_.find(name.substr(0, slash) + suffix + name.substr(slash));
            if (twin != runs_.end())
                return &twin->second;
        }
        return nullptr;
    }

    std::string Check(const std::string& name) const {
        const std::string* best = nullptr;
        size_t length = 0;
        for (const auto& [prefix, check] : checks_)
            if (name.compare(0, prefix.size(), prefix) == 0 && (!best || prefix.size() >= length))
                best = &check, length = prefix.size();
        return best ? *best : std::string();
    }

    struct TwinKind {
        std::string suffix, peer, note; // note: printed after each ratio, such as a goal
    };
    std::vector<TwinKind> twins_;
    std::map<std::string, std::string> checks_;
    std::map<std::string, Sides> runs_;
};

// benchmark::Initialize with the repetitions of all benchmarks run in random order, so a
// change in the machine's load during the run falls on both sides of a pair alike: nine
// repetitions of at least 0.1 s each, only their statistics shown, unless the command
// line says otherwise.
inline void InitializeInterleaved(int* argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=9";
    static char minTime[] = "--benchmark_min_time=0.1";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    static std::vector<char*> arguments;
    arguments.assign(argv, argv + *argc);
    // Before the caller's own arguments, which win.
    arguments.insert(arguments.begin() + (*argc > 0 ? 1 : 0), {interleave, repetitions, minTime, aggregates});
    arguments.push_back(nullptr);
    int count = int(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
}

// Stops the program before anything is timed when a check of both sides failed.
inline void RequireSame(bool same, const char* what) {
    if (!same) {
        std::fprintf(stderr, "check failed, nothing timed: %s\n", what);
        std::exit(1);
    }
}
