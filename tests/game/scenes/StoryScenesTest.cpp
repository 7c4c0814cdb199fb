// The class table of the second and third chapters, checked on the scene objects the game
// makes: each state's class, hint-graph id, save element, objects list and named
// callbacks, which come and go with their scenes; and the shell's edges with those
// scenes: the same state entered again, the states where the game does not save itself.
#include "game/app/GameApp.h"
#include "game/gameplay/Scene.h"
#include "game/scenes/SceneStub.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter2/Screen_08.h"
#include "game/scenes/chapter2/Screen_08P1.h"
#include "game/scenes/chapter2/Screen_09.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "game/scenes/chapter2/Screen_10H1.h"
#include "game/scenes/chapter2/Screen_10P1.h"
#include "game/scenes/chapter2/Screen_11.h"
#include "game/scenes/chapter2/Screen_12.h"
#include "game/scenes/chapter2/Screen_12H1.h"
#include "game/scenes/chapter2/Screen_12P1.h"
#include "game/scenes/chapter2/Screen_13.h"
#include "game/scenes/chapter2/Screen_14.h"
#include "game/scenes/chapter2/Screen_15.h"
#include "game/scenes/chapter2/Screen_15P1.h"
#include "game/scenes/chapter2/Screen_16.h"
#include "game/scenes/chapter3/Screen_16H1.h"
#include "game/scenes/chapter3/Screen_16P1.h"
#include "game/scenes/chapter3/Screen_17.h"
#include "game/scenes/chapter3/Screen_18.h"
#include "game/scenes/chapter3/Screen_18H1.h"
#include "game/scenes/chapter3/Screen_18P1.h"
#include "game/scenes/chapter3/Screen_19.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "game/scenes/chapter3/Screen_20P1.h"
#include "game/scenes/chapter3/Screen_21.h"
#include "game/scenes/chapter3/Screen_22.h"
#include "game/scenes/chapter3/Screen_22P1.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>
#include <set>
#include <tinyxml.h>

namespace story_scenes_test {

using testing_support::GameDriver;

template <class Scene>
bool Is(THiddenObjectGame* scene) {
    return dynamic_cast<Scene*>(scene) != nullptr;
}

// The class of each state, in state order from 23.
bool (*const kClasses[])(THiddenObjectGame*) = {
    Is<TScreen_08>,   Is<TScreen_08P1>, Is<TScreen_09>,   Is<TScreen_10>,   Is<TScreen_10P1>, Is<TScreen_10H1>,
    Is<TScreen_11>,   Is<TScreen_12>,   Is<TScreen_12H1>, Is<TScreen_12P1>, Is<TScreen_13>,   Is<TScreen_14>,
    Is<TScreen_15>,   Is<TScreen_15P1>, Is<TScreen_16>,   Is<TScreen_16H1>, Is<TScreen_16P1>, Is<TScreen_17>,
    Is<TScreen_18>,   Is<TScreen_18P1>, Is<TScreen_18H1>, Is<TScreen_19>,   Is<TScreen_20>,   Is<TScreen_20P1>,
    Is<TScreen_21>,   Is<TScreen_22>,   Is<TScreen_22P1>,
};

// A row's named callbacks: its close names, or its skip name.
std::vector<std::string> NamesOf(const TSceneInfo& row) {
    std::vector<std::string> names;
    for (int k = 0; k < row.closeNames; ++k)
        names.push_back(CloseName(row, k));
    if (!SkipName(row).empty())
        names.push_back(SkipName(row));
    return names;
}

bool Registered(const std::string& name) { return hxRegisterCallback::GetMap().count(name) == 1; }

GameDriver::Options Player() {
    GameDriver::Options options;
    options.player = "Ines";
    return options;
}

TEST(StoryScenes, EachStateHasItsClassIdElementListAndNamedCallbacks) {
    ASSERT_EQ(StoryScenes().size(), std::size(kClasses));
    GameDriver game(Player());
    GameApp& app = game.App();
    std::set<std::string> allNames;
    for (const TSceneInfo& row : StoryScenes()) {
        SCOPED_TRACE(row.className);
        EXPECT_EQ(&StoryScene(row.state), &row);
        THiddenObjectGame* scene = app.GetScene(row.state);
        EXPECT_TRUE(kClasses[row.state - kFirstStoryState](scene));
        std::vector<int> visited;
        scene->HasOpenTask(visited);
        ASSERT_FALSE(visited.empty());
        EXPECT_EQ(visited.front(), row.sceneId);

        game.EnterState(row.state);
        EXPECT_EQ(scene->objectsList, row.pictureList ? static_cast<THiddenObjectsListInterface*>(&app.mPictureList)
                                                       : &app.mObjectList);
        ASSERT_TRUE(game.Save());
        const std::string element = "Screen_" + std::string(row.number);
        TiXmlElement* section = app.FindSaveSection((element + "_State").c_str());
        ASSERT_NE(section, nullptr);
        EXPECT_NE(section->FirstChildElement(element.c_str()), nullptr);

        for (const std::string& name : NamesOf(row)) {
            EXPECT_TRUE(Registered(name)) << name;
            EXPECT_TRUE(allNames.insert(name).second) << name << " twice";
        }
    }
    EXPECT_EQ(allNames.size(), 43u); // 35 close names, 8 skip names

    // A scene's names go with it, and come back with the scenes made anew.
    game.EnterState(9);
    for (const TSceneInfo& row : StoryScenes()) {
        app.InstallScene(row.state, nullptr, nullptr);
        for (const std::string& name : NamesOf(row))
            EXPECT_FALSE(Registered(name)) << name;
    }
    app.RecreateScenes();
    for (const std::string& name : allNames)
        EXPECT_TRUE(Registered(name)) << name;
    for (const std::string& name : allNames)
        hxRegisterCallback::Run(name, nullptr); // bound to nothing until the scenes are built
}

struct Trace {
    explicit Trace(GameApp& app) : app_(app) { app.SetTraceObserver(&Note, this); }
    ~Trace() { app_.SetTraceObserver(nullptr, nullptr); }
    static void Note(const char* event, int value, void* self) {
        auto* trace = static_cast<Trace*>(self);
        const std::string name = event;
        if (name == "save" || name == "enter")
            trace->events += name + " " + std::to_string(value) + ";";
    }
    GameApp& app_;
    std::string events;
};

TEST(StoryScenes, TheShellsEdgesHoldForTheirStates) {
    GameDriver game(Player());
    game.EnterState(25);
    // The same state again: left and entered, not saved, the hint's targets kept.
    game.App().mHintManager.HintAt(300, 200, 0);
    const struct {
        int to;
        const char* events;
    } steps[] = {
        {25, "enter 25;"},
        {41, "save 25;enter 41;save 41;"},
        {42, "save 41;enter 42;"}, // no save while the cellar door or the baskets are current
        {43, "enter 43;"},
        {41, "enter 41;save 41;"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.to);
        Trace trace(game.App());
        game.App().SetState(step.to);
        EXPECT_EQ(trace.events, step.events);
        if (step.to == 25) {
            int x = 0, y = 0;
            EXPECT_TRUE(game.App().mHintManager.PointsAt(0, x, y));
            EXPECT_EQ(x, 300);
            EXPECT_EQ(y, 200);
        }
    }
}

} // namespace story_scenes_test
