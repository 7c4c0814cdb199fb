#pragma once
// What the tests of the panels, trailers and end screens share: a player who plays in a
// window (the quickest to draw), a fixture that fails a test for whatever the game looked
// up and did not find, and a callback that counts its runs; for the walks over the scene
// table, one game for all the scenes and where a widget stands on the screen.
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "tests/support/GameDriver.h"

#include <functional>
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

// Shown, with every widget it lies in.
inline bool Shown(Zestra::Widget* frame) {
    for (Zestra::WidgetContainer* at = frame; at && at != at->manager; at = at->parent)
        if (auto* widget = dynamic_cast<Zestra::Widget*>(at); widget && !widget->visible)
            return false;
    return frame && frame->manager;
}

// Its drawn box in the coordinates of the widget manager.
inline Zestra::IntRect DrawnBox(Zestra::Widget* frame) {
    Zestra::IntRect box = frame->InnerBounds();
    for (Zestra::WidgetContainer* at = frame->parent; at && at != at->manager; at = at->parent) {
        box.x += int(at->x);
        box.y += int(at->y);
    }
    return box;
}

inline bool Inside(const Zestra::IntRect& box, int x, int y) {
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

// A scene's story windows skipped with their skip buttons and the question at its entry
// answered no, as a player who knows them does; each story is looked at first (when asked).
inline void PassStoriesAndQuestion(testing_support::GameDriver& game,
                                   const std::function<void()>& lookAtStory = nullptr) {
    for (int story = 0; story < 4; ++story) {
        std::string skip;
        for (const auto& [name, widget] : g_pHxManager->Widgets()) {
            std::string callback;
            widget->GetPropertyTextByName("OnClickCallback", callback);
            if (callback.rfind("TrailerSkipBtn", 0) == 0 && game.Property(name, "Visible") == "1")
                skip = name;
        }
        if (skip.empty())
            break;
        if (lookAtStory)
            lookAtStory();
        game.Click(skip);
        game.AdvanceMs(2000);
    }
    if (game.Property("YN_panel", "Visible") == "1") {
        game.Click("YN_No");
        game.AdvanceMs(1000);
    }
}

// One game for all the scenes a shard of a test program walks, a tester at the casual
// difficulty (many presses in a row in a search do not lock the clicks); each scene's test
// fails for whatever the game looked up and did not find.
class SceneTableWalk : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        game_ = new testing_support::GameDriver(Player());
        game_->App().mMenu->m_Difficulty.m_iDifficulty = 1;
    }
    static void TearDownTestSuite() {
        delete game_;
        game_ = nullptr;
    }
    void SetUp() override { Zestra::ClearMissingData(); }
    void TearDown() override {
        for (const std::string& line : Zestra::MissingDataList())
            ADD_FAILURE() << "missing: " << line;
    }
    static inline testing_support::GameDriver* game_ = nullptr;
};

} // namespace panel_tests
