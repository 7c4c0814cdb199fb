// A place the player has used something on leaves the scene with its use: drawn up to the
// use, it is afterwards neither drawn nor found by a press at its middle (also inside a
// close-up that stays open).
#include "framework/widgets/WidgetManager.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/chapter2/Screen_13Paths.h"
#include "tests/game/scenes/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace used_targets_test {

using testing_support::DriverStep;
using namespace testing_support::steps;

const int64_t kBeat = 1500;

struct UsedCase {
    const char* name;
    int state;
    // Carried into the scene besides the second tester's own grants: inventory widget, name.
    std::vector<std::pair<const char*, const char*>> carried;
    // The play from the entry up to the use; the last step is the use itself.
    std::function<std::vector<DriverStep>()> play;
    // Gone after the use.
    std::vector<std::string> used;
};

std::ostream& operator<<(std::ostream& out, const UsedCase& used) { return out << used.name; }

// The entry's stories and question passed, then presses with a pause after each; an
// inventory item is carried to the press that follows it.
std::vector<DriverStep> Presses(const std::vector<std::string>& presses) {
    std::vector<DriverStep> play = {Call("pass the entry", [](testing_support::GameDriver& game) {
        panel_tests::PassStoriesAndQuestion(game);
        if (game.App().mTutorialWindow.m_bOpened) {
            game.App().mTutorialWindow.Close();
            game.AdvanceMs(800);
        }
    })};
    for (size_t i = 0; i < presses.size(); ++i) {
        if (presses[i].rfind("inventory_", 0) == 0 && i + 1 < presses.size()) {
            play.push_back(Carry(presses[i], presses[i + 1]));
            ++i;
        } else {
            play.push_back(Press(presses[i]));
        }
        play.push_back(Wait(kBeat));
    }
    play.pop_back(); // the use is last
    return play;
}

// A scene's happy path cut after the step so described.
std::function<std::vector<DriverStep>()> Through(std::vector<DriverStep> (*path)(), const char* use) {
    return [path, use] {
        std::vector<DriverStep> play = path();
        play.resize(testing_support::StepIndex(play, use) + 1);
        return play;
    };
}

std::function<std::vector<DriverStep>()> Play(std::vector<std::string> presses) {
    return [presses] { return Presses(presses); };
}

const UsedCase kCases[] = {
    {"CelticCrossThirdDig",
     15,
     {{"inventory_trowel", "Trowel"}},
     Play({"inventory_trowel", "Target_use_trowel", "Target_use_trowel", "Target_use_trowel"}),
     {"Target_use_trowel"}},
    {"CelticCrossSnowflake",
     15,
     {{"inventory_trowel", "Trowel"}, {"inventory_snowflake_puzzle", "Snowflake Puzzle"}},
     Play({"inventory_trowel", "Target_use_trowel", "Target_use_trowel", "Target_use_trowel",
           "inventory_snowflake_puzzle", "Target_use_snowflake_puzzle"}),
     {"Target_use_snowflake_puzzle"}},
    {"TentSearchPliers",
     22,
     {},
     Play({"dvertsa2", "u_schiptsi", "Target_use_schiptsi"}),
     {"u_schiptsi", "Target_use_schiptsi"}},
    {"GateLockCover",
     24,
     {{"inventory_tin-opener", "Tin Opener"}},
     Play({"inventory_tin-opener", "Target_use_tin-opener", "Target_use_tin-opener"}),
     {"Target_use_tin-opener", "krishk", "Target_lock"}},
    {"IslandSearchLaces", 28, {}, Play({"Target_use_laces"}), {"Target_use_laces"}},
    // From the island, its levee cut: the rocks fall into the cave and lay the crack open.
    {"MummyCaveCrack",
     26,
     {},
     [] {
         std::vector<DriverStep> play = {Call("cut the levee",
                                              [](testing_support::GameDriver& game) {
                                                  dynamic_cast<TScreen_10&>(*game.App().GetScene(26)).m_bHatchetUsed =
                                                      true;
                                              }),
                                         Enter(33), Wait(600)};
         for (const DriverStep& step : testing_support::MummyRockfallPath())
             play.push_back(step);
         for (const DriverStep& step : Through(testing_support::MummyCrackPath, "press Target_use_pick")())
             play.push_back(step);
         return play;
     },
     {"Target_use_pick"}},
    {"CrystalCaveStalactite",
     35,
     {{"inventory_toy_bunny", "Toy Bunny"}, {"inventory_pick", "Pick"}},
     Play({"inventory_toy_bunny", "Target_use_toy_bunny", "inventory_pick", "Target_use_pick"}),
     {"Target_use_pick"}},
    {"AltarFire", 38, {}, Play({"u_pine_branch", "Target_use_pine_branch"}), {"Target_use_pine_branch"}},
    {"AltarPumpkin", 38, {}, Play({"u_knife", "Target_use_knife_pumpkin"}), {"Target_use_knife_pumpkin"}},
    {"OakPlanks",
     47,
     {{"inventory_naildrawer", "Naildrawer"}},
     Play({"inventory_naildrawer", "Target_use_naildrawer"}),
     {"Target_use_naildrawer"}},
    {"CampShovel", 9, {}, Through(testing_support::CampPath, "press z2_Target_use_showel"), {"z2_Target_use_showel"}},
    {"CampFastening", 9, {}, Through(testing_support::CampPath, "press z3_ts3c"), {"z3_ts3c"}},
    {"CampHandle",
     9,
     {},
     Through(testing_support::CampPath, "press z1_Target_use_crane_handle"),
     {"z1_Target_use_crane_handle"}},
    {"CampRope",
     9,
     {},
     Through(testing_support::CampPath, "carry inventory_knife to z1_Target_use_knife"),
     {"z1_Target_use_knife"}},
    {"SwampBread",
     12,
     {{"inventory_stale_bread", "Stale Bread"}},
     Through(testing_support::SwampPath, "carry inventory_stale_bread to z1_Target_use_stale_bread"),
     {"z1_Target_use_stale_bread"}},
    {"SwampMusket",
     12,
     {{"inventory_stale_bread", "Stale Bread"}, {"inventory_rusty_saber", "Rusty Saber"}},
     Through(testing_support::SwampPath, "carry inventory_rusty_saber to z1_Target_musket"),
     {"z1_Target_musket"}},
    {"SwampTree",
     12,
     {{"inventory_stale_bread", "Stale Bread"},
      {"inventory_rusty_saber", "Rusty Saber"},
      {"inventory_empty_teapot", "Empty Teapot"},
      {"inventory_saw", "Saw"}},
     Through(testing_support::SwampPath, "press Target_use_saw"),
     {"Target_use_saw"}},
};

// The second tester, granted each scene's items as it is entered.
class UsedTargets : public SceneFixture, public ::testing::WithParamInterface<UsedCase> {
protected:
    UsedTargets() : SceneFixture({"Mara", 1, true, "Mara"}) {}

    Zestra::Widget* Frame(const std::string& name) {
        hxWidget* widget = game.FindWidget(name);
        return widget ? widget->GetFrameworkWidget() : nullptr;
    }
    bool Drawn(const std::string& name) {
        Zestra::Widget* frame = Frame(name);
        return frame && panel_tests::Shown(frame) &&
               (std::strtoul(game.Property(name, "Color").c_str(), nullptr, 0) >> 24) != 0;
    }
};

TEST_P(UsedTargets, AreNeitherDrawnNorFoundByAPressAfterTheirUse) {
    const UsedCase& used = GetParam();
    Enter(used.state, used.carried);
    std::vector<DriverStep> play = used.play();
    const DriverStep use = play.back();
    play.pop_back();
    Run(play);
    for (const std::string& name : used.used)
        ASSERT_TRUE(Drawn(name)) << name << " is not drawn before its use";
    Run({use, Wait(2500)});
    Zestra::WidgetManager& manager = *game.App().GetWidgetManager();
    for (const std::string& name : used.used) {
        Zestra::Widget* frame = Frame(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_FALSE(Drawn(name)) << name << " is still drawn after its use";
        const Zestra::IntRect box = panel_tests::DrawnBox(frame);
        EXPECT_NE(manager.HitTest(box.x + box.width / 2, box.y + box.height / 2, nullptr, nullptr), frame)
            << name << " still takes a press at its middle";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, UsedTargets, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UsedCase>& info) { return std::string(info.param.name); });

} // namespace used_targets_test
