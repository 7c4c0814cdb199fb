#pragma once
// The frame of a hidden-object scene: the text list of objects to find, the rapid-click
// lock before anything else sees a press, the way back to its location, the tester's
// skip of a running search, and the reward: when the list is complete the found window
// shows the reward item, whose OK puts it into the inventory, and one second of game time
// later (held while the game is paused) the scene returns to its location.
//
// A scene of two searches describes them (TSearch) and the frame plays them: the progress
// word is 0 while the first runs, 1 once it is done, 2 while the second runs and 3 once it
// is done. The first is registered on every entry (a saved state then replaces it); the
// second is built on the first entry after the first is done on which the scene's gate
// (SecondSearchOpens) holds; each gives its own reward.
#include "game/gameplay/Scene.h"

#include <string>
#include <vector>

// An object to find: its display name (the key of its localised name) and its piece
// widget; pieces of one name are one item of the list. A dependent object is shown
// as waiting for something at the easiest level only.
struct TSearchObject {
    const char* name;
    const char* widget;
    bool accessible = true;
    bool visible = true;
    bool dependency = false;
};

// Registered with a search, before its objects: a usable in-scene item and the target it
// is used on, or a plain target when usable is null.
struct TSearchExtra {
    const char* target;
    const char* usable;
    int cursorKind;
};

struct TSearch {
    std::vector<TSearchExtra> extras;
    std::vector<TSearchObject> pool; // of which keep items are kept at random (0: all)
    int keep = 0;
    std::vector<TSearchObject> always; // listed after the random choice
    const char* rewardWidget = "";     // "inventory_hatchet2"
    const char* rewardName = "";       // English: "Hatchet"
    const char* task = nullptr;        // added with the reward, or none
    bool taskBeforeWindow = false;     // at the completion, else at the found window's OK
};

class THiddenObjectScene : public TScene {
public:
    // locationState: the game state the scene returns to.
    THiddenObjectScene(const std::string& numberPart, int sceneId, std::string layout, int locationState);
    // A search of the class table: its progress word is held in 0 to 3.
    THiddenObjectScene(const TSceneInfo& info, std::string layout, int locationState);

    // A press during the click lock goes no further.
    bool MouseDown(int x, int y, int button, int clicks) override;
    bool CanGoBack() override { return true; }
    // Back to the location, unless a screen change is under way.
    void GoBack() override;
    // A running search (m_iCurState 0 or 2) completes as if every object were found.
    void TesterSkip() override;
    // With searches described: the first's reward at progress 0 (then 1), else the
    // second's (then 3), and the scene's refresh.
    void OnHiddenObjectsFound() override;

protected:
    // In the constructor: the scene's searches.
    void SetSearches(TSearch first, TSearch second = TSearch());
    // "Target_Back", the first search, the list filled.
    void RegisterObjects() override;
    // The second search starts once the first is done and the gate holds.
    void AfterLoadState() override;
    // The gate of the second search: asked after the saved state and the update, while
    // the progress word is 1.
    virtual bool SecondSearchOpens() { return false; }
    // A search's extras and objects (0 the first, 1 the second).
    void RegisterSearch(int search);
    // The first search's objects go, the second's come: the list filled, the refresh,
    // then the progress word 2.
    void StartSecondSearch();
    // A dependent object can be found now: visible, accessible, no longer waiting.
    void MakeFindable(const std::string& widget);

    // The search is complete: its pieces hidden and unbound, and the found window opened
    // with the reward item (its inventory widget; the English display name). The task,
    // when given, is added now (taskBeforeWindow) or at the window's OK.
    void GiveReward(const std::string& inventoryWidget, const std::string& displayName,
                    const std::string& task = std::string(), bool taskBeforeWindow = false);

    const int locationState;

private:
    class TReward;
    void AddObject(const TSearchObject& object);

    std::vector<TSearch> searches_;
};
