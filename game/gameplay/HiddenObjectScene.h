#pragma once
// The frame of a hidden-object scene: the text list of objects to find, the rapid-click
// lock before anything else sees a press, the way back to its location, the tester's
// skip of a running search, and the reward: when the list is complete the found window
// shows the reward item, whose OK puts it into the inventory, and one second of game time
// later (held while the game is paused) the scene returns to its location.
#include "game/gameplay/Scene.h"

#include <string>

class THiddenObjectScene : public TScene {
public:
    // locationState: the game state the scene returns to.
    THiddenObjectScene(const std::string& numberPart, int sceneId, std::string layout, int locationState);

    // A press during the click lock goes no further.
    bool MouseDown(int x, int y, int button, int clicks) override;
    bool CanGoBack() override { return true; }
    // Back to the location, unless a screen change is under way.
    void GoBack() override;
    // A running search (m_iCurState 0 or 2) completes as if every object were found.
    void TesterSkip() override;

protected:
    // The search is complete: its pieces hidden and unbound, and the found window opened
    // with the reward item (its inventory widget; the English display name). Its OK adds
    // the task first when one is given.
    void GiveReward(const std::string& inventoryWidget, const std::string& displayName,
                    const std::string& task = std::string());

    const int locationState;

private:
    class TReward;
};
