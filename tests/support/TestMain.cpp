// Test entry point: every test process gets its own scratch folders for the XDG
// locations, so no test touches the user's real settings or data.
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const bool inheritedScratch = std::getenv("VESPERIN3_TEST_SCRATCH") != nullptr;
    const std::string& scratch = testing_support::ScratchFolder();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        std::string folder = scratch + name;
        std::filesystem::create_directories(folder);
        setenv(name, folder.c_str(), 1);
    }
    setenv("VESPERIN3_QUIET", "1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Applications run threads (the audio pump); a forked child without them can hang
    // on a lock one of them held, so death tests start the program afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int result = RUN_ALL_TESTS();
    if (!inheritedScratch) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return result;
}
