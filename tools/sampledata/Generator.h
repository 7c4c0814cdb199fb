#pragma once
// Makes the sample data folder from manifests: layouts through the engine's layout
// saver, animations through the animation files' writer, box pictures as PNG (or JPEG
// where the name says so), Ogg Vorbis tones, Ogg Theora clips, bitmap fonts, "loc.xml"
// through the workbook writer and literal text files. The same manifests always give
// the same bytes.
#include "tools/sampledata/Manifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

struct GenerateStats {
    int files = 0;
    uint64_t bytes = 0;
};

// Checks everything first: with any error nothing is written and false is returned, each
// error as "file:line: message". Otherwise the folder is made in a sibling folder and
// then replaces the old one whole.
bool GenerateSampleData(const Manifest& manifest, const std::string& folder, std::vector<std::string>& errors,
                        GenerateStats* stats = nullptr);

} // namespace sampledata
