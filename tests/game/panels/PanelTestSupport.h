#pragma once
// What the tests of the panels, trailers and end screens share: a player who plays in a
// window (the quickest to draw), a fixture that fails a test for whatever the game looked
// up and did not find, and a callback that counts its runs.
#include "engine/ui/hxRegisterCallback.h"
#include "framework/MissingData.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <string>

namespace panel_tests {

inline testing_support::GameDriver::Options Player(const std::string& arguments = std::string()) {
    testing_support::GameDriver::Options options;
    options.player = "Tester";
    options.arguments = arguments;
    return options;
}

class NothingMissing : public ::testing::Test {
protected:
    void SetUp() override { Zestra::ClearMissingData(); }
    void TearDown() override {
        std::string missing;
        for (const std::string& line : Zestra::MissingDataList())
            missing += line + "\n";
        EXPECT_EQ(missing, "");
    }
};

// The panel owns the functor; the count stays with the test.
struct Runs final : ThxFunctorBase {
    explicit Runs(int& count) : count_(count) {}
    void Invoke(void*) override { ++count_; }
    int& count_;
};

} // namespace panel_tests
