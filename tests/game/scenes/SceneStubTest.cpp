// Scenes without their play yet: the members other scenes read come back with the saved
// game, from a game started again on the player's files.
#include "game/app/GameApp.h"
#include "game/scenes/chapter2/Screen_14.h"
#include "game/scenes/chapter2/Screen_15.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "game/scenes/chapter3/Screen_21.h"
#include "tests/support/GameDriver.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <tinyxml.h>

namespace scene_stub_test {

using testing_support::GameDriver;
using testing_support::GameProfile;

struct Member {
    const char* what;
    int state;
    std::function<bool&(THiddenObjectGame*)> member;
};

TEST(SceneStubs, KeepTheMembersOtherScenesReadThroughARestart) {
    const Member members[] = {
        {"the hill's tin opener", 45,
         [](THiddenObjectGame* scene) -> bool& { return dynamic_cast<TScreen_20&>(*scene).m_bTinOpenerTaken; }},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.what);
        auto profile = std::make_shared<GameProfile>();
        GameDriver::Options options;
        options.player = "Ines";
        {
            GameDriver game(profile, options);
            game.EnterState(m.state);
            game.AdvanceMs(600);
            m.member(game.App().GetScene(m.state)) = true;
            ASSERT_TRUE(game.Save());
        }
        GameDriver game(profile, options);
        ASSERT_TRUE(game.Reload());
        EXPECT_TRUE(m.member(game.App().GetScene(m.state)));
        // Elsewhere, the scene not entered: read with every scene's progress at the load.
        game.App().SetState(9);
        ASSERT_TRUE(game.Save());
        m.member(game.App().GetScene(m.state)) = false;
        ASSERT_TRUE(game.Reload());
        ASSERT_EQ(game.State(), 9);
        EXPECT_TRUE(m.member(game.App().GetScene(m.state)));
    }
}

// What the scenes of the second chapter read of each other, given to the stubs from
// elsewhere as a scene gives it (StoreProgress), comes back with the game.
TEST(SceneStubs, TheLaterChaptersStubsStoreTheMembersOtherScenesRead) {
    auto at = [](GameDriver& game, int state) { return game.App().GetScene(state); };
    const std::vector<std::pair<int, std::function<bool&(THiddenObjectGame*)>>> flags = {
        {47, [](THiddenObjectGame* s) -> bool& { return dynamic_cast<TScreen_21&>(*s).m_bWoodenPlanksTaken; }},
    };
    auto profile = std::make_shared<GameProfile>();
    GameDriver::Options options;
    options.player = "Ines";
    {
        GameDriver game(profile, options);
        game.EnterState(9);
        for (const auto& [state, flag] : flags) {
            flag(at(game, state)) = true;
            at(game, state)->StoreProgress();
        }
        ASSERT_TRUE(game.Save());
    }
    GameDriver game(profile, options);
    ASSERT_TRUE(game.Reload());
    for (const auto& [state, flag] : flags)
        EXPECT_TRUE(flag(at(game, state))) << state;
}

// Given progress while another scene is current, the stub stores its own element only: its
// panels' sections stay as the stub saved them.
TEST(SceneStubs, StoreProgressFromElsewhereKeepsTheirPanelsSections) {
    auto profile = std::make_shared<GameProfile>();
    GameDriver::Options options;
    options.player = "Ines";
    std::string panelsBefore;
    auto panels = [](GameDriver& game) {
        TiXmlDocument document;
        document.Parse(game.SaveSection("Screen_20_State").c_str());
        std::string text;
        for (const char* panel : {"InGameMenu", "HintWindow"})
            if (const TiXmlElement* e = document.RootElement() ? document.RootElement()->FirstChildElement(panel) : nullptr) {
                std::ostringstream out;
                out << *e;
                text += out.str();
            }
        return text;
    };
    {
        GameDriver game(profile, options);
        game.EnterState(45);
        game.AdvanceMs(600);
        game.App().SetState(9); // the hill saved on the way out
        game.AdvanceMs(600);
        panelsBefore = panels(game);
        ASSERT_FALSE(panelsBefore.empty());
        game.App().mHintWindow.ShowText("A message of the camp");
        auto* hill = dynamic_cast<TScreen_20*>(game.App().GetScene(45));
        hill->m_bTinOpenerTaken = true;
        hill->StoreProgress();
        EXPECT_EQ(panels(game), panelsBefore);
        ASSERT_TRUE(game.Save());
    }
    GameDriver game(profile, options);
    ASSERT_TRUE(game.Reload());
    ASSERT_EQ(game.State(), 9);
    EXPECT_TRUE(dynamic_cast<TScreen_20*>(game.App().GetScene(45))->m_bTinOpenerTaken);
    EXPECT_EQ(panels(game), panelsBefore);
}

} // namespace scene_stub_test
