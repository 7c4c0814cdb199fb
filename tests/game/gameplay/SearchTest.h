#pragma once
// A fixture: the first location with a hidden-object search laid out by a small layout
// file of the program folder ("search.xml"), and a scene object that notes what the
// search tells it. Pieces lie on layer 1, which is scrolled 200 pixels to the left.
#include "engine/anim/hxAnimationRegistry.h"
#include "framework/sound/SoundEngine.h"
#include "tests/game/gameplay/SceneTest.h"

#include <map>
#include <string>
#include <vector>

// A widget of the fixture layout.
struct LayoutWidget {
    const char* name;
    int left, top, width, height;
    int layer;
    int zOrder = 40;
    const char* image = nullptr; // a picture of the program folder
};

// The layout file of those widgets, shown.
std::string FixtureLayout(const std::vector<LayoutWidget>& widgets);

// Every slot the search reaches, in order, as "<slot> <argument>".
class NotingScene : public THiddenObjectGame {
public:
    void OnInaccessibleObjectClick(hxWidget* widget) override;
    void OnHiddenObjectFound(const std::string& widget) override { calls.push_back("found " + widget); }
    void OnHiddenObjectToInventory(hxWidget*, const std::string& item) override {
        calls.push_back("to inventory " + item);
    }
    // Notes which success sound plays, and ends the search as scenes do.
    void OnHiddenObjectsFound() override;
    void OnTaskObjectFound(const std::string& task) override { calls.push_back("task " + task); }
    void OnTargetObjectClick(const std::string& target) override { calls.push_back("script " + target); }
    bool CanCombineItems(const std::string& clicked, const std::string& held) override {
        calls.push_back("combine " + clicked + " " + held);
        return combine;
    }

    std::vector<std::string> calls;
    bool combine = false;
};

class SearchTest : public SceneTest {
public:
    // The widgets of the search: a vase in three pieces, a leaf that does not count, a key
    // bound for the inventory, a ring that cannot be taken yet, each with its shade.
    static const std::vector<LayoutWidget>& Widgets();

protected:
    // files: further files of the program folder (name -> content).
    explicit SearchTest(const std::vector<LayoutWidget>& widgets = Widgets(),
                        const std::map<std::string, std::string>& files = {});
    // The player's options with the layout file (and the files) in the program folder.
    static testing_support::GameDriver::Options WithLayout(const std::vector<LayoutWidget>& widgets,
                                                           const std::map<std::string, std::string>& files = {});
    ~SearchTest() override;

    // The four items registered, the list filled.
    void RegisterSearch();
    // Whether the sound bank's effect plays now.
    bool Playing(int effect);
    // The registered animation of that name, or null.
    static AnimationContainer* Registered(const std::string& name);
    // A track's keys (frame -> value) of the animation, or none.
    static std::map<int, std::string> Keys(const AnimationContainer* animation, const std::string& track);
    // The keys of the first track whose name ends in "|<property>".
    static std::map<int, std::string> KeysOf(const AnimationContainer* animation, const std::string& property);
    // Updates until no flight of the scene is in the air and every trail is gone.
    void FinishFlights(THiddenObjectGame& scene);
    void FinishFlights() { FinishFlights(search); }

    NotingScene search;
};
