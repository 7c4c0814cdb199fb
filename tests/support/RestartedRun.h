#pragma once
// A run of the game in legs on one player's files, as the chapters' runs play it: each
// leg's steps, then the game saved, quit, started again on the same files and loaded, which
// brings it back where the leg ended with what the load must keep; the run stops at the
// first fatal failure.
#include "tests/support/GameDriver.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A scene's element of the save document: its name ends in "_State".
bool IsSceneElement(const std::string& name);
// Every scene's element of a printed save document, printed, by name.
std::map<std::string, std::string> SceneElements(const std::string& document);

class RestartedRun {
public:
    RestartedRun(std::shared_ptr<GameProfile> profile, GameDriver::Options options);

    // A run's options: the player logged in at the start (nobody when empty), the seed and
    // the data folder's files the game is not to find.
    static GameDriver::Options RunOptions(std::string player, unsigned seed, std::vector<std::string> missingFiles = {});

    GameDriver& Game() { return *game_; }
    // The saved game at every restart.
    const std::vector<std::string>& Documents() const { return documents_; }

    // What a leg of the run does, each step given the leg.
    template <class Leg>
    struct LegSteps {
        std::function<void(const Leg&)> play;
        // Where the leg stands when it brought the test's first failure (nothing when null).
        std::function<void(const Leg&)> standing;
        // The save, quit and load at its end (Restart).
        std::function<void(const Leg&)> restart;
        // Checks once the game is back (nothing when null).
        std::function<void(const Leg&)> after;
    };

    // The legs in turn, each traced by its number and what it is.
    template <class Leg>
    void PlayLegs(const std::vector<Leg>& legs, const LegSteps<Leg>& steps) {
        for (size_t i = 0; i < legs.size(); ++i) {
            const Leg& leg = legs[i];
            SCOPED_TRACE("leg " + std::to_string(i) + ": " + leg.what);
            const bool failedBefore = ::testing::Test::HasFailure();
            steps.play(leg);
            if (!failedBefore && ::testing::Test::HasFailure() && steps.standing)
                steps.standing(leg);
            if (::testing::Test::HasFatalFailure())
                return;
            steps.restart(leg);
            if (::testing::Test::HasFatalFailure())
                return;
            if (steps.after)
                steps.after(leg);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    // Parts of a printed save document by name, as the load must give them back: asked of
    // the document saved before the quit (loaded false) and of the one saved at once after
    // the load (true).
    using Kept = std::function<std::map<std::string, std::string>(const std::string& document, bool loaded)>;

    // Save, quit, start again on the same files, load: the game is back in state, and every
    // part kept names is as it was (none are compared without kept). In the main menu and
    // at the game's end there is no game to save.
    void Restart(int state, const Kept& kept = nullptr);

protected:
    std::shared_ptr<GameProfile> profile_;
    GameDriver::Options options_;
    std::unique_ptr<GameDriver> game_;
    std::vector<std::string> documents_;
};

} // namespace testing_support
