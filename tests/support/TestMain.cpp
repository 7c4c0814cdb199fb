// Test entry point: every test process gets its own scratch folders for the XDG
// locations, so no test touches the user's real settings or data.
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const std::string& scratch = testing_support::ScratchFolder();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        std::string folder = scratch + name;
        std::filesystem::create_directories(folder);
        setenv(name, folder.c_str(), 1);
    }
    setenv("VESPERIN3_QUIET", "1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return result;
}
