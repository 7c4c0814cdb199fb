/*
 * Gives a test process its scratch folder, numbered temporary folders inside it and whole-file
 * reads and writes in binary mode. ScratchFolder settles the path once and hands it to child
 * processes through the environment; TempDir takes its folder from there and deletes it at the end
 * of its life. Separately, links can be planted at the names an atomic write is about to use.
 */
#include "tests/support/TestSupport.h"

#include "platform/Files.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

std::vector<std::string> PlantLinksAtTemporaryNames(const std::string& target, const std::string& linkTarget) {
    const fs::path native = platform::ToNativePath(target);
    const std::string stem = native.filename().string() + ".tmp";
    std::string used;
    {
        // A real atomic write is opened just to see which temporary name it takes. The block ends
        // its life before any link is made, since create_symlink fails on a name that still
        // exists.
        platform::AtomicFile probe;
        if (!probe.Open(target))
            return {};
        for (const auto& entry : fs::directory_iterator(native.parent_path()))
            if (entry.path().filename().string().compare(0, stem.size(), stem) == 0)
                used = entry.path().string();
    }
    std::vector<std::string> names{used};
    size_t digits = used.size();
    // Backs up over at most 18 trailing digits, so stoull cannot overflow. A name ending in
    // ".tmp41" gives 41, and the list then holds 41 itself and 42 to 241.
    while (digits > 0 && used[digits - 1] >= '0' && used[digits - 1] <= '9' && used.size() - digits < 18)
        --digits;
    if (digits < used.size()) {
        const unsigned long long number = std::stoull(used.substr(digits));
        for (unsigned long long next = number + 1; next <= number + 200; ++next)
            names.push_back(used.substr(0, digits) + std::to_string(next));
    }
    std::vector<std::string> links;
    for (const std::string& name : names) {
        // A name already taken, or the empty one left when no temporary file was seen, fails
        // through ec and stays out of the result.
        std::error_code ec;
        fs::create_symlink(linkTarget, name, ec);
        if (!ec)
            links.push_back(name);
    }
    return links;
}

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        // A death test's child process runs in its parent's folders, so both see the
        // same settings and single-instance lock.
        if (const char* inherited = std::getenv("VESPERIN3_TEST_SCRATCH"); inherited && *inherited)
            return std::string(inherited);
        std::string base = fs::temp_directory_path().string() + "/vesperin3-test-" + std::to_string(::getpid());
        fs::create_directories(base);
        base += "/";
        // Child processes inherit this and take the branch above. The slash is already on the path
        // because callers append names to it directly.
        setenv("VESPERIN3_TEST_SCRATCH", base.c_str(), 1);
        return base;
    }();
    return folder;
}

TempDir::TempDir() {
    // Numbers the folders t0, t1 and so on. The count starts again in each process, so a folder of
    // that name may already exist and is cleared first.
    static std::atomic<int> counter{0};
    path_ = ScratchFolder() + "t" + std::to_string(counter++) + "/";
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& content) {
    // The unnamed stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file closed before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string TempDir::Write(const std::string& relative, const std::string& content) const {
    std::string full = path_ + relative;
    fs::create_directories(fs::path(full).parent_path());
    WriteFileBytes(full, content);
    return full;
}

std::string TempDir::Read(const std::string& relative) const { return ReadFileBytes(path_ + relative); }

bool TempDir::Exists(const std::string& relative) const { return fs::exists(path_ + relative); }

} // namespace testing_support
