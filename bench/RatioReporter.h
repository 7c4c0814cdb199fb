#pragma once
// Console output as usual, then for every benchmark "BM_X" that has a twin "BM_X<suffix>"
// doing the same work another way, the ratio of their times: ours / theirs.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // note: printed after each ratio, such as a goal.
    explicit RatioReporter(std::string suffix, std::string note = "")
        : suffix_(std::move(suffix)), note_(std::move(note)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::string theirs = suffix_;
        for (char& c : theirs)
            c = char(std::tolower((unsigned char)c));
        for (const auto& [name, time] : times_) {
            auto twin = times_.find(name + suffix_);
            if (twin != times_.end() && twin->second > 0)
                std::printf("%s: ours / %s = %.3f%s\n", name.c_str() + 3, theirs.c_str(), time / twin->second,
                            note_.c_str());
        }
    }

private:
    std::string suffix_;
    std::string note_;
    std::map<std::string, double> times_;
};
