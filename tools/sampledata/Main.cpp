// vesperin_sampledata <output folder> <manifest folder or file>...
// Makes the sample data folder from the manifests; a bad manifest line or a file that
// cannot be written ends it with exit code 1 and the reasons on standard error.
#include "tools/sampledata/Generator.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <manifest folder or file>...\n", argv[0]);
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    std::vector<std::string> errors;
    sampledata::Manifest manifest;
    sampledata::ReadManifests(std::vector<std::string>(argv + 2, argv + argc), manifest, errors);
    sampledata::GenerateStats stats;
    if (errors.empty())
        sampledata::GenerateSampleData(manifest, argv[1], errors, &stats);
    for (const std::string& error : errors)
        std::fprintf(stderr, "%s\n", error.c_str());
    if (!errors.empty())
        return 1;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("sample data: %d files, %.1f MB in %.2f s\n", stats.files, double(stats.bytes) / 1e6, seconds);
    return 0;
}
