// The orderings the story table's proof rests on, each checked against the game: played up
// to just before the step that must come first (a start in the scene, with what the player
// would carry there), the game refuses the step that must come after it: its place takes no
// press, or its use changes nothing. The caves' enclosure the same way: from the rockfall
// until the webs burn, neither way out of the caves takes the player out.
#include "engine/ui/hxWidget.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/Screen_10Paths.h"
#include "tests/game/scenes/chapter2/Screen_13Paths.h"
#include "tests/game/scenes/chapter3/Screen_18Paths.h"
#include "tests/game/story/StoryTable.h"
#include "tests/game/story/WholeGameMembers.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace story_edges_test {

using namespace testing_support;
using namespace testing_support::steps;

struct Edge {
    const char* name;
    const char* later;   // the row refused (none for the enclosure's ways out)
    const char* earlier; // the row not yet played
    ScenePlayer player;
    int difficulty;
    std::vector<DriverStep> start; // the items, the scene entered, the play up to the earlier row
    std::vector<std::string> closed; // the places that take no press
    std::vector<DriverStep> attempt;
    int stateAfter; // where the attempt leaves the player
};

void PrintTo(const Edge& edge, std::ostream* out) { *out << edge.name; }

// A press where the widget stands, shown or not: the player presses whatever is there.
DriverStep PressWhere(const std::string& widget) {
    return Call("press where " + widget + " stands", [widget](GameDriver& game) {
        hxWidget* found = game.FindWidget(widget);
        Zestra::Widget* frame = found ? found->GetFrameworkWidget() : nullptr;
        ASSERT_NE(frame, nullptr) << widget;
        const Zestra::IntRect box = frame->InnerBounds();
        float x = 0, y = 0;
        for (Zestra::WidgetContainer* at = frame->parent; at && at != at->manager; at = at->parent) {
            x += at->x;
            y += at->y;
        }
        game.ClickAt(int(x) + box.x + box.width / 2 - (game.App().mConfig.width - 1024) / 2,
                     int(y) + box.y + box.height / 2);
    });
}

// An item taken from the strip and let go where the widget stands.
DriverStep CarryWhere(const std::string& item, const std::string& widget) {
    return Call("carry " + item + " to where " + widget + " stands", [item, widget](GameDriver& game) {
        game.PickUpItem(item);
        RunSteps(game, {PressWhere(widget)});
    });
}

// The second tester, whom the ruins give what is used there.
const ScenePlayer kPlayer{}, kRuinsTester{"Mara", 1, true, "Mara"};

std::vector<DriverStep> Joined(std::vector<std::vector<DriverStep>> parts) {
    std::vector<DriverStep> joined;
    for (std::vector<DriverStep>& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The house entered for the first time, its story told, the room done: the stove opens.
std::vector<DriverStep> HouseStoveReady(std::vector<DriverStep> grants) {
    return Joined({std::move(grants), {Enter(41)}, HouseFirstVisitPath(), HouseRoomPath()});
}

const std::vector<Edge>& Edges() {
    static const std::vector<Edge> edges = {
        // The tent's arrival plays with the inventory's panel hidden: the wrench cannot be
        // taken to the nuts until it has ended.
        {"WrenchAfterTheTentsStory", "20:wrench", "20:story", kPlayer, 1,
         {Grant("inventory_wrench", "Wrench"), Enter(20)},
         {},
         {Press("Target_zoom_2"), Wait(300), Hover("GAMEMENU_hint_button"), Wait(100), PressWhere("inventory_wrench"),
          PressWhere("z2_Target_use_wrench"), Wait(100)},
         20},
        // No way up the hill before the ladder is mended, so no range-finder.
        {"RangeFinderAfterTheLadder", "46:sign_and_ring", "7:ladder", kPlayer, 2,
         FirstLocationOpeningPath(TutorialAnswer::kNotOffered),
         {"Target_Screen_20"},
         {PressWhere("Target_Screen_20"), Wait(1500)},
         7},
        // The way into the maze is there only once the bunny is taken.
        {"MazeAfterTheBunny", "16:maze", "14:bunny", kPlayer, 1,
         {Grant("inventory_piece_of_coal", "Piece of Coal"), Enter(14), Wait(600)},
         {"Target_Screen_05_p2"},
         {PressWhere("Target_Screen_05_p2"), Wait(1500)},
         14},
        // The ruins' descent leads to the rings lock until it is solved, not to the cave.
        {"SpringAfterTheRings", "33:spring", "19:rings", kRuinsTester, 1,
         {Grant("inventory_empty_bucket", "Empty Bucket"), Enter(18), Wait(600), Press("Target_zoom_2"), Wait(600),
          Carry("inventory_sturdy_musket", "z2_Target_use_sturdy_musket"), Wait(1200),
          Press("global_zoom_frame_close_button"), Wait(600), Press("Target_zoom_1"), Wait(600), Press("z1_bowl"),
          Wait(1500), Carry("inventory_honey_bowl", "z1_Target_use_honey_bowl"), Wait(1200)},
         {},
         {Press("Target_Screen_13"), Wait(2500)},
         19},
        // The sleeping tea brews only on a fire: the fan first.
        {"TeaAfterTheFire", "41:tea", "41:fire", kPlayer, 1,
         HouseStoveReady({Grant("inventory_tea_brick", "Tea Brick")}),
         {},
         {Press("Target_zoom_1"), Wait(800), Carry("inventory_daydream_flower", "z1_soporific"), Wait(800),
          Carry("inventory_tea_brick", "z1_soporific"), Wait(1600)},
         41},
        // The kindling catches only on a fire.
        {"KindlingAfterTheFire", "41:stove_fire", "41:fire", kPlayer, 1,
         HouseStoveReady({Grant("inventrory_kindling", "Kindling")}),
         {},
         {Press("Target_zoom_1"), Wait(800), Carry("inventrory_kindling", "z1_Target_use_fan"), Wait(1600)},
         41},
        // The tree behind the vines is a target only once they are untangled.
        {"TreeAfterTheVines", "27:tree", "27:vines", kPlayer, 1,
         {Grant("inventory_glove", "Glove"), Grant("inventory_hatchet2", "Hatches"), Enter(27), Wait(600)},
         {"Target_use_hatchet"},
         {CarryWhere("inventory_hatchet2", "Target_use_hatchet"), Wait(1000)},
         27},
        // From the rockfall on, the mummy cave has no way back to the ruins ...
        {"CavesShutInAfterTheRockfall", nullptr, "37:webs", kPlayer, 1,
         Joined({{Grant("inventory_hatchet2", "Hatches"), Enter(26), Wait(600)},
                 IslandLeveePath(),
                 {Enter(33)},
                 MummyRockfallPath()}),
         {"Target_Back"},
         {PressWhere("Target_Back"), Wait(1500)},
         33},
        // ... and the clearing's way to the forest opens with the webs burnt.
        {"CavesShutInUntilTheWebs", nullptr, "37:webs", kPlayer, 1,
         {Enter(37), Wait(1000)},
         {"Target_Screen_05"},
         {PressWhere("Target_Screen_05"), Wait(400), Press("Target_zoom_1"), Wait(800),
          PressWhere("z1_Target_Screen_05"), Wait(1500)},
         37},
    };
    return edges;
}

class StoryEdges : public SceneFixture, public ::testing::WithParamInterface<Edge> {
protected:
    StoryEdges() : SceneFixture(GetParam().player) {
        SetDifficulty(GetParam().difficulty);
        game.SetSeed(7);
    }

    // The members the row sets that have reached their values.
    std::vector<std::string> SetOf(const StoryStep& row) {
        std::set<std::pair<int, std::string>> names;
        for (const StoryMember& member : row.sets)
            names.insert({member.state, member.name});
        const std::map<std::string, int> held = HeldMembers(game.App(), names);
        std::vector<std::string> set;
        for (const StoryMember& member : row.sets) {
            const std::string key = std::to_string(member.state) + ":" + member.name;
            const auto found = held.find(key);
            if (found == held.end())
                ADD_FAILURE() << "the scene of state " << member.state << " keeps no member " << member.name;
            else if (found->second >= member.value)
                set.push_back(key);
        }
        return set;
    }
    int CountOf(const std::string& item) {
        const std::vector<TInventoryItem>& items = game.App().mInventory.Items();
        return int(std::count_if(items.begin(), items.end(),
                                 [&](const TInventoryItem& i) { return i.inventoryWidgetName == item; }));
    }
};

TEST_P(StoryEdges, TheLaterStepIsRefusedBeforeTheEarlierOne) {
    const Edge& edge = GetParam();
    const StoryTable& table = GameStory();
    const StoryStep* earlier = table.Find(edge.earlier);
    const StoryStep* later = edge.later ? table.Find(edge.later) : nullptr;
    ASSERT_TRUE(earlier) << edge.earlier;
    ASSERT_TRUE(!edge.later || later) << edge.later;
    if (later) {
        // The table says so.
        const bool after = std::count(later->after.begin(), later->after.end(), edge.earlier) > 0;
        EXPECT_TRUE(after) << edge.later << " is not after " << edge.earlier;
    } else {
        const bool encloses = std::any_of(table.enclosures.begin(), table.enclosures.end(),
                                          [&](const StoryEnclosure& e) { return e.until == edge.earlier; });
        EXPECT_TRUE(encloses) << "no enclosure until " << edge.earlier;
    }
    Run(edge.start);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(SetOf(*earlier), std::vector<std::string>()) << edge.earlier << " already played";
    for (const std::string& place : edge.closed)
        EXPECT_FALSE(Pressable(game, place)) << place << " takes a press before " << edge.earlier;
    std::multiset<std::string> carried;
    for (const TInventoryItem& item : game.App().mInventory.Items())
        carried.insert(item.inventoryWidgetName);
    if (later) {
        for (const std::string& item : later->uses)
            EXPECT_TRUE(carried.count(item)) << item << " is not carried: nothing to refuse";
    }

    Run(edge.attempt);
    EXPECT_EQ(game.State(), edge.stateAfter);
    EXPECT_EQ(SetOf(*earlier), std::vector<std::string>()) << edge.earlier << " played during the attempt";
    if (!later)
        return;
    EXPECT_EQ(SetOf(*later), std::vector<std::string>()) << edge.later << " played before " << edge.earlier;
    for (const std::string& item : later->uses)
        EXPECT_EQ(CountOf(item), int(carried.count(item))) << item << " used before " << edge.earlier;
    for (const std::string& item : later->gives)
        EXPECT_EQ(CountOf(item), int(carried.count(item))) << item << " given before " << edge.earlier;
}

INSTANTIATE_TEST_SUITE_P(Story, StoryEdges, ::testing::ValuesIn(Edges()),
                         [](const ::testing::TestParamInfo<Edge>& info) { return std::string(info.param.name); });

} // namespace story_edges_test
