#include "framework/MissingData.h"

#include "platform/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace Zestra {

namespace {

thread_local int t_quiet = 0;

const char* KindName(MissingKind kind) {
    switch (kind) {
    case MissingKind::kFile: return "file";
    case MissingKind::kWidget: return "widget";
    case MissingKind::kAnimation: return "animation";
    case MissingKind::kCallback: return "callback";
    case MissingKind::kImage: return "image";
    }
    return "name";
}

struct Report {
    std::mutex lock; // guards names
    std::set<std::string> names;
    std::string file; // from VESPERIN_MISSING_DATA; empty: no file
};

void WriteReportAtExit();

// Never destroyed: threads and other objects' destructors may still look things up
// while the program ends.
Report& TheReport() {
    static Report* report = [] {
        auto* r = new Report;
        if (const char* file = std::getenv("VESPERIN_MISSING_DATA"); file && *file) {
            r->file = file;
            std::atexit(WriteReportAtExit);
        }
        return r;
    }();
    return *report;
}

void WriteReportAtExit() {
    std::vector<std::string> names = MissingDataList();
    Report& r = TheReport();
    if (FILE* out = std::fopen(r.file.c_str(), "w")) {
        for (const std::string& name : names)
            std::fprintf(out, "%s\n", name.c_str());
        std::fclose(out);
    }
    platform::OutputWarning("Missing data: " + std::to_string(names.size()) + " names, listed in " + r.file +
                                "\n");
}

// The variable is read as the program starts, so that a run that misses nothing still
// leaves its (empty) report.
const bool g_started = (TheReport(), true);

} // namespace

void ReportMissing(MissingKind kind, const std::string& name) {
    if (t_quiet > 0)
        return;
    Report& r = TheReport();
    std::lock_guard<std::mutex> guard(r.lock);
    r.names.insert(std::string(KindName(kind)) + " " + name);
}

std::vector<std::string> MissingDataList() {
    Report& r = TheReport();
    std::lock_guard<std::mutex> guard(r.lock);
    return std::vector<std::string>(r.names.begin(), r.names.end());
}

void ClearMissingData() {
    Report& r = TheReport();
    std::lock_guard<std::mutex> guard(r.lock);
    r.names.clear();
}

QuietLookups::QuietLookups() { ++t_quiet; }
QuietLookups::~QuietLookups() { --t_quiet; }

} // namespace Zestra
