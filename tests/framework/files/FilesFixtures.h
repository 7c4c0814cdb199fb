#pragma once
// Fixtures of the file tests: archives through our own writer, sound files through the
// shared makers, and file times set by hand.
#include "framework/files/ByteOrder.h"
#include "framework/files/FileTime.h"
#include "framework/files/GroupArchive.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/files/SoundHeader.h"
#include "tools/sampledata/SoundMaker.h"
#include "tests/support/TestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <utime.h>
#include <vector>

namespace files_test {

using sampledata::EncodeOgg;
using sampledata::HeaderBytes;
using sampledata::MakeOggFile;
using sampledata::MakeWav;
using sampledata::Tone;
using Zestra::kSecondsFrom1601To1970;

constexpr int64_t kSomeTime = 1500000000; // 2017, seconds since 1970

inline void SetFileTime(const std::string& path, int64_t unixSeconds) {
    struct utimbuf times;
    times.actime = time_t(unixSeconds);
    times.modtime = time_t(unixSeconds);
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

// The whole content of a table entry, "<missing>" when it cannot be opened.
inline std::string ReadAll(const std::string& name) {
    Zestra::GroupFile h = Zestra::OpenGroupFile(name);
    if (!h)
        return "<missing>";
    std::string data(Zestra::GetGroupFileSize(h), '\0');
    data.resize(size_t(Zestra::ReadGroupFile(h, &data[0], int(data.size()))));
    h.reset();
    return data;
}

struct Member {
    std::string name;    // as stored in the archive
    std::string content;
    int64_t unixTime = kSomeTime;
};

// Writes the members as files into staging, then packs them into archivePath.
inline void PackArchive(const testing_support::TempDir& staging, const std::string& archivePath,
                        const std::vector<Member>& members) {
    static int packed = 0;
    std::vector<Zestra::GroupArchiveInput> inputs;
    for (size_t i = 0; i < members.size(); ++i) {
        std::string path = staging.Write("m" + std::to_string(packed++), members[i].content);
        inputs.push_back({members[i].name, path, members[i].unixTime + kSecondsFrom1601To1970});
    }
    std::string error;
    ASSERT_TRUE(Zestra::WriteGroupArchive(archivePath, inputs, error)) << error;
}

} // namespace files_test
