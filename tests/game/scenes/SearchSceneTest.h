#pragma once
// The story's hidden-object scenes, played by a tester (the tester keys on: Space skips a
// search) at a chosen difficulty, entered from the scene's location. Helpers read the text
// list, the scene's pieces and where the hint button points.
#include "platform/WindowMessages.h"
#include "tests/game/scenes/HintButton.h"
#include "tests/game/scenes/SceneFixture.h"

#include <set>
#include <string>
#include <vector>

class SearchSceneTest : public SceneFixture {
protected:
    SearchSceneTest(int location, int search)
        : SceneFixture({kTester, 7, true, ""}), location(location), search(search) {
        game.EnterState(location);
    }
    static constexpr const char* kTester = "Tester1";
    // The game saved and quit, then started again on another random source and the
    // player's game loaded, as the main menu's Play loads it.
    void SaveAndRestart() { SceneFixture::SaveAndRestart(kTester, 99); }

    // Into the search at that difficulty, its fade-in over.
    void EnterSearch(int difficulty = 1) {
        game.App().mMenu->m_Difficulty.m_iDifficulty = difficulty;
        game.EnterState(search);
        game.AdvanceMs(600);
    }
    THiddenObjectGame& Scene() { return *game.App().GetScene(search); }

    // The running search completed by the tester's Space, the reward taken, back in the
    // location.
    void SkipSearch() {
        game.PressKey(platform::VK_SPACE);
        game.AdvanceMs(600);
        game.Click("sof_ok");
        ASSERT_TRUE(game.RunUntilState(location, 300));
        game.RunFrames(1);
    }

    // The text list's entries, in order.
    std::vector<std::string> ListEntries() {
        std::vector<std::string> entries;
        for (int i = 1; i <= 12; ++i) {
            const std::string text = game.Property("HOList_Item" + std::to_string(i), "Text");
            if (!text.empty())
                entries.push_back(text);
        }
        return entries;
    }
    // The list: so many different entries of the pool, then the task objects in order.
    void ExpectList(const std::set<std::string>& pool, size_t kept, const std::vector<std::string>& tasks) {
        const std::vector<std::string> entries = ListEntries();
        ASSERT_EQ(entries.size(), kept + tasks.size());
        const std::set<std::string> chosen(entries.begin(), entries.begin() + long(kept));
        EXPECT_EQ(chosen.size(), kept);
        for (const std::string& entry : chosen)
            EXPECT_TRUE(pool.count(entry)) << entry;
        EXPECT_EQ(std::vector<std::string>(entries.begin() + long(kept), entries.end()), tasks);
    }
    // The list entry of that name is drawn in the colour of an object still waiting for a
    // task.
    bool Coloured(const std::string& entry) {
        for (int i = 1; i <= 12; ++i) {
            const std::string label = "HOList_Item" + std::to_string(i);
            if (game.Property(label, "Text") == entry)
                return game.Property(label, "Color") == "0xffe37948";
        }
        ADD_FAILURE() << "no entry " << entry;
        return false;
    }
    const THiddenObjectPiece* Piece(const std::string& widget) {
        for (const THiddenObject& item : Scene().hiddenObjects)
            for (const THiddenObjectPiece& piece : item.pieces)
                if (piece.widgetName == widget)
                    return &piece;
        return nullptr;
    }
    bool Findable(const std::string& widget) {
        const THiddenObjectPiece* piece = Piece(widget);
        return piece && piece->bAccesible && !piece->bFound;
    }
    bool Found(const std::string& widget) {
        const THiddenObjectPiece* piece = Piece(widget);
        return piece && piece->bFound;
    }
    // Every kept widget of the search, in list order.
    std::vector<std::string> KeptWidgets() {
        std::vector<std::string> widgets;
        for (const THiddenObject& item : Scene().hiddenObjects)
            for (const THiddenObjectPiece& piece : item.pieces)
                widgets.push_back(piece.widgetName);
        return widgets;
    }
    bool IsTarget(const std::string& widget) {
        for (const TTargetObject& target : Scene().targetObjects)
            if (target.widgetName == widget)
                return true;
        return false;
    }
    std::string HintWindowText() { return game.Property("hint_text", "Text"); }

    // The hint button pressed (charged first), then the updates until the hint's rings
    // show: whether ring 1 (and ring 2 when second is given) rests on the widget. hintUsed
    // tells whether the press spent the hint.
    bool HintPointsAt(const std::string& widget, const std::string& second = std::string()) {
        const testing_support::HintSeen seen = testing_support::PressHintButton(game);
        hintUsed = seen.used;
        return seen.At(game, widget) && (second.empty() || seen.At(game, second, 2));
    }
    bool hintUsed = false;

    // The steps of a path up to (not including) the press of that widget.
    static std::vector<testing_support::DriverStep> StepsBefore(const std::vector<testing_support::DriverStep>& path,
                                                                const std::string& press) {
        size_t next = 0;
        return testing_support::StepsUntil(path, next, "press " + press);
    }

    const int location, search;
};
