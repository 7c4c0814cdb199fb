// The scene base on the sample data: every scene object's own numbered callbacks reaching
// it from its widgets, the cursor kinds over registered widgets, what a refresh shows and
// hides, and the rules of registration.
#include "game/menu/Menu.h"
#include "game/gameplay/HiddenObjectsList.h"
#include "platform/DebugOutput.h"
#include "tests/game/gameplay/SceneTest.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace hidden_object_game_test {

// A scene that notes the pieces clicked.
class ClickNotingScene : public THiddenObjectGame {
public:
    // The vector belongs to the test and is held by reference, so it must outlive the scene. That
    // also lets a test read the clicks after the scene itself has been destroyed.
    explicit ClickNotingScene(std::vector<std::string>& clicks) : clicks_(clicks) {}
    // The base handler is not called, so a click is noted here without the scene's own handling of
    // a found piece. A null sender is written as "(null)" instead of being dereferenced.
    void OnHiddenObjectClick(hxWidget* sender) override { clicks_.push_back(sender ? sender->GetName() : "(null)"); }

private:
    std::vector<std::string>& clicks_;
};

// The format reaches snprintf as a variable, so the compiler may not check it: it must hold a
// single %d. The longest name used here has 34 letters, so with any int it stays well inside the
// 80 characters, beyond which snprintf would cut it off.
std::string Numbered(const char* format, int n) {
    char name[80];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

using HiddenObjectGameTest = SceneTest;

// Run alone in a process of its own (a test of its own in CTest), where the first scene the
// game makes is the first scene object of the process.
TEST_F(HiddenObjectGameTest, TheFirstSceneObjectOfTheProcessIsNumberZero) {
    // In a process shared with other tests the numbers depend on how many scenes were made before.
    // The environment variable marks the separate run in which the fixed numbers below hold.
    if (!std::getenv("VESPERIN_FIRST_SCENE_OBJECT"))
        GTEST_SKIP() << "only in a process of its own";
    // The game's first scene object (0) has given its place to the fixture's plain scene,
    // the object made after the game's 45.
    EXPECT_EQ(game.App().GetScene(STATE_SCREEN_01 + 1)->InstanceNumber(), 1);
    // The instance number is appended to the callback's base name, so object 1 answers to
    // "OnClickCallback1".
    EXPECT_EQ(game.App().GetScene(STATE_SCREEN_01 + 1)->CallbackName(THiddenObjectGame::kHiddenObjectClick),
              "OnClickCallback1");
    // The game's own scenes take the numbers 0 to 44, and the fixture's scene, made next, gets 45.
    // A change in how many scenes the game makes shifts this number.
    EXPECT_EQ(game.App().GetScene(STATE_SCREEN_01)->InstanceNumber(), 45);
}

TEST_F(HiddenObjectGameTest, EachSceneObjectBindsItsWidgetsToItsOwnNumberedCallbacks) {
    // One log per scene, so a click delivered to the wrong object shows up in the wrong vector.
    // Both are declared before the scenes that refer to them and are therefore destroyed after
    // them.
    std::vector<std::string> clicks, otherClicks;
    // Held by pointer so that this scene can be destroyed in mid-test while the second one lives
    // on.
    auto first = std::make_unique<ClickNotingScene>(clicks);
    ClickNotingScene second(otherClicks);
    const int n = first->InstanceNumber();
    EXPECT_EQ(second.InstanceNumber(), n + 1);

    // The widgets are spread along one row at 80, 160 and so on up to 560, so that a click on one
    // does not land on another.
    int left = 0;
    for (const char* name : {"i_ring", "Target_Back", "p_key", "u_hammer", "Target_door", "t_map", "h_mark"})
        Widget(name, left += 80, 100);
    first->AddHiddenObject("ring", "i_ring", 0, "", true, true, false, false);
    first->AddTargetObject("Target_Back", 5);
    first->AddPickableObject("p_key", "inventory_key", "Key", "", true, false);
    // This call names two widgets: the usable u_hammer and the target it is used on. Target_door
    // is not registered separately, yet the table below expects it to carry a target's callbacks.
    first->AddUsableObject("Target_door", "u_hammer", true, 0, false);
    first->AddTaskObject("t_map", "map", true, false);
    first->AddHintObject("h_mark", true, false);
    first->RefreshObjectWidgets();

    struct Row {
        const char* widget;
        const char* click;
        const char* enter;
        const char* leave;
    };
    // Names are compared letter for letter, including the MOuse spelling in the enter callbacks.
    // The hidden piece is the exception: its names carry no object kind, and its enter callback is
    // spelled Mouse.
    const Row rows[] = {
        {"i_ring", "OnClickCallback%d", "OnMouseEnterCallback%d", "OnMouseLeaveCallback%d"},
        {"Target_Back", "OnTargetObjectClickCallback%d", "OnTargetObjectMOuseEnterCallback%d",
         "OnTargetObjectMouseLeaveCallback%d"},
        {"p_key", "OnPickableObjectClickCallback%d", "OnPickableObjectMOuseEnterCallback%d",
         "OnPickableObjectMouseLeaveCallback%d"},
        {"u_hammer", "OnUsableObjectClickCallback%d", "OnUsableObjectMOuseEnterCallback%d",
         "OnUsableObjectMouseLeaveCallback%d"},
        {"Target_door", "OnTargetObjectClickCallback%d", "OnTargetObjectMOuseEnterCallback%d",
         "OnTargetObjectMouseLeaveCallback%d"},
        {"t_map", "OnTaskObjectClickCallback%d", "OnTaskObjectMOuseEnterCallback%d",
         "OnTaskObjectMouseLeaveCallback%d"},
        {"h_mark", "OnHintObjectClickCallback%d", "OnHintObjectMOuseEnterCallback%d",
         "OnHintObjectMouseLeaveCallback%d"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.widget);
        EXPECT_EQ(Text(row.widget, "OnClickCallback"), Numbered(row.click, n));
        EXPECT_EQ(Text(row.widget, "OnMouseEnterCallback"), Numbered(row.enter, n));
        EXPECT_EQ(Text(row.widget, "OnMouseLeaveCallback"), Numbered(row.leave, n));
    }

    // This goes the whole way from the widget through its numbered callback name to the overridden
    // handler. The empty second log shows that the number picks the object, not just the kind of
    // callback.
    game.Click("i_ring");
    EXPECT_EQ(clicks, std::vector<std::string>{"i_ring"});
    EXPECT_TRUE(otherClicks.empty());

    // Gone with its object: the widget's name leads nowhere.
    first.reset();
    // The widget still carries the name with n in it, but the scene that answered to it is
    // destroyed. The click is therefore reported as a missing callback, and the log stays at its
    // one earlier entry.
    game.Click("i_ring");
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(Zestra::MissingDataList(), std::vector<std::string>{"callback " + Numbered("OnClickCallback%d", n)});
    // The entry was expected, so it is taken out of the shared list once it has been checked.
    Zestra::ClearMissingData();
}

TEST_F(HiddenObjectGameTest, HoveringRegisteredWidgetsSetsTheCursorKind) {
    // These five share one spot, so hover must hide the other four before it moves the pointer
    // there. The target and the empty place to move to lie elsewhere.
    for (const char* name : {"i_ring", "p_key", "t_map", "u_hammer", "h_mark"})
        Widget(name, 100, 100);
    Widget("Target_door", 300, 300);
    Widget("elsewhere", 600, 300);
    scene->AddHiddenObject("ring", "i_ring", 0, "", true, true, false, false);
    scene->AddPickableObject("p_key", "inventory_key", "Key", "", true, false);
    scene->AddTaskObject("t_map", "map", true, false);
    scene->AddUsableObject("Target_door", "u_hammer", true, 0, false);
    scene->AddHintObject("h_mark", true, false);
    scene->RefreshObjectWidgets();

    struct Row {
        const char* widget;
        int onEnter, onLeave; // -1: the kind set before stays
    };
    // Kind 14 is the hand and 1 the arrow. A hidden piece gives the arrow even on entering, while
    // the pickable, the task and the usable offer the hand. A hint object leaves the kind alone
    // both ways.
    const Row rows[] = {
        {"i_ring", 1, 1}, {"p_key", 14, 1}, {"t_map", 14, 1}, {"u_hammer", 14, 1}, {"h_mark", -1, -1},
    };
    // Zero differs from both 1 and 14, so a callback that sets the arrow can be told from one that
    // sets nothing.
    const int before = 0;
    auto hover = [&](const Row& row) {
        SCOPED_TRACE(row.widget);
        // The pointer first leaves whatever it was on, so the later move counts as an entry. The
        // kind is set after this move, because a leave callback run by it would overwrite the
        // value.
        game.MoveTo("elsewhere");
        game.App().mCursor.SetKind(before);
        // Only the widget itself is shown where it lies, so the pointer enters it.
        for (const Row& other : rows)
            game.FindWidget(other.widget)->SetIntByName("Visible", other.widget == row.widget, 0);
        game.MoveTo(row.widget);
        EXPECT_EQ(CursorKind(), row.onEnter < 0 ? before : row.onEnter);
        // Set back once more so that the leave is measured by itself. For i_ring both results are
        // 1, and without this line a leave that did nothing would pass unnoticed.
        game.App().mCursor.SetKind(before);
        game.MoveTo("elsewhere");
        EXPECT_EQ(CursorKind(), row.onLeave < 0 ? before : row.onLeave);
    };
    for (const Row& row : rows)
        hover(row);

    // With an item in the hand the hand is not offered.
    game.App().mCursor.AttachWidget(game.FindWidget("inventory_knife"), TGameCursor::kStay, false);
    // Entering must now leave the 0 set before, while leaving still sets the arrow. The lambda
    // keeps hiding widgets by the outer table, so these shorter rows work with it unchanged.
    for (const Row& row : {Row{"p_key", -1, 1}, Row{"t_map", -1, 1}, Row{"u_hammer", -1, 1}})
        hover(row);
}

TEST_F(HiddenObjectGameTest, ARefreshShowsAndHidesEachRecordsWidgets) {
    // Every widget starts shown unless named here.
    for (const char* name : {"t_kept_hidden", "h_kept_hidden", "Target_u1"})
        Widget(name)->SetIntByName("Visible", 0, 0);
    // WidgetWithShade also makes a second widget with "_sh" after the name, which the table checks
    // as a row of its own.
    for (const char* name : {"i_a", "i_b", "i_c", "x_hide", "p_shown", "p_hidden", "p_taken", "u_shown", "u_hidden",
                             "Target_u2"})
        WidgetWithShade(name);
    for (const char* name : {"s_shown", "s_hidden", "s_taken", "t_kept_shown", "t_found", "t_gone", "h_found",
                             "Target_u1_sh"})
        Widget(name);

    // The three pieces differ only in their flags: b has the second one off and c, already found,
    // has the third one on. Either is enough to hide the piece together with its shade.
    scene->AddHiddenObject("a", "i_a", 0, "", true, true, false, false);
    scene->AddHiddenObject("b", "i_b", 0, "", true, false, false, false);
    scene->AddHiddenObject("c", "i_c", 0, "", true, true, true, false);
    // A name in this list needs no record of its own: the refresh hides the widget and its shade.
    scene->hideObjects.push_back("x_hide");
    // The fourth argument names a second widget that goes with the pickable. It is shown only
    // while the pickable itself is shown, and then at difficulty 1 but not at 3.
    scene->AddPickableObject("p_shown", "inventory_a", "A", "s_shown", true, false);
    scene->AddPickableObject("p_hidden", "inventory_b", "B", "s_hidden", true, true);
    scene->AddPickableObject("p_taken", "inventory_c", "C", "s_taken", false, false);
    // The first two tasks are registered alike but start out shown and hidden. Both must stay as
    // they were, because a refresh hides a found or unavailable task but does not bring a hidden
    // one back.
    scene->AddTaskObject("t_kept_shown", "task1", true, false);
    scene->AddTaskObject("t_kept_hidden", "task2", true, false);
    scene->AddTaskObject("t_found", "task3", true, true);
    scene->AddTaskObject("t_gone", "task4", false, false);
    scene->AddHintObject("h_kept_hidden", true, false);
    scene->AddHintObject("h_found", true, true);
    // Target_u1 starts hidden and its usable is available, so the refresh has to show it, unlike
    // the tasks and hints. The last flag on the second pair takes down the usable, its target and
    // both shades.
    scene->AddUsableObject("Target_u1", "u_shown", true, 0, false);
    scene->AddUsableObject("Target_u2", "u_hidden", true, 0, true);

    struct Row {
        const char* widget;
        int easy, professional; // "Visible" at difficulty 1 and 3
    };
    const Row rows[] = {
        {"i_a", 1, 1},           {"i_a_sh", 1, 1},         {"i_b", 0, 0},           {"i_b_sh", 0, 0},
        {"i_c", 0, 0},           {"i_c_sh", 0, 0},         {"x_hide", 0, 0},        {"x_hide_sh", 0, 0},
        {"p_shown", 1, 1},       {"p_shown_sh", 1, 1},     {"s_shown", 1, 0},       {"p_hidden", 0, 0},
        {"p_hidden_sh", 0, 0},   {"s_hidden", 0, 0},       {"p_taken", 0, 0},       {"p_taken_sh", 0, 0},
        {"s_taken", 0, 0},       {"t_kept_shown", 1, 1},   {"t_kept_hidden", 0, 0}, {"t_found", 0, 0},
        {"t_gone", 0, 0},        {"h_kept_hidden", 0, 0},  {"h_found", 0, 0},       {"u_shown", 1, 1},
        {"Target_u1", 1, 1},     {"Target_u1_sh", 1, 1},   {"u_hidden", 0, 0},      {"u_hidden_sh", 0, 0},
        {"Target_u2", 0, 0},     {"Target_u2_sh", 0, 0},
    };
    // The difficulty changes without registering anything again. The second pass must hide
    // s_shown, which the first pass had just shown, so the refresh has to read the level anew.
    for (int difficulty : {1, 3}) {
        game.App().mMenu->m_Difficulty.m_iDifficulty = difficulty;
        scene->RefreshObjectWidgets();
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.widget) + " at difficulty " + std::to_string(difficulty));
            EXPECT_EQ(Int(row.widget, "Visible"), difficulty == 1 ? row.easy : row.professional);
        }
    }

    // Every piece joins the hide list, found or not, with its shade.
    scene->HideAllHiddenObjects();
    // Only i_a and its shade were still shown before the call, so they prove that it hides. The
    // other four must simply stay hidden.
    for (const char* name : {"i_a", "i_a_sh", "i_b", "i_b_sh", "i_c", "i_c_sh"})
        EXPECT_EQ(Int(name, "Visible"), 0) << name;
}

TEST_F(HiddenObjectGameTest, RegistrationRules) {
    for (const char* name : {"Target_1", "Target_2", "Target_3", "u_2", "u_3", "p_1", "i_v1", "i_v2", "i_r"})
        Widget(name, 100, 100);
    Widget("plain", 600, 300);
    // Only the named widget lies under the pointer at (100, 100).
    auto pointAt = [&](const char* shown) {
        for (const char* name : {"Target_1", "Target_2", "Target_3", "u_2", "u_3", "p_1", "i_v1", "i_v2", "i_r"})
            game.FindWidget(name)->SetIntByName("Visible", std::string(name) == shown, 0);
        game.MoveTo(shown);
    };
    // Kept for the whole test, because the rule about the 31st piece reads the message from it.
    platform::ScopedDebugCapture debug;
    // The steps act and expect checks, though some checks go on to act themselves. The rules share
    // one scene and build on the records left by those before, so their order matters.
    struct Rule {
        const char* rule;
        std::function<void()> steps;
        std::function<void()> expect;
    };
    const Rule rules[] = {
        {"a second AddTargetObject of a name keeps the first cursor kind",
         [&] {
             // The pointer rests on the widget before it is registered, so kind 5 has to come from
             // the registration without a further mouse move. The second call must neither change
             // it to 7 nor add a record.
             pointAt("Target_1");
             scene->AddTargetObject("Target_1", 5);
             scene->AddTargetObject("Target_1", 7);
         },
         [&] {
             EXPECT_EQ(CursorKind(), 5);
             EXPECT_EQ(scene->targetObjects.size(), 1u);
         }},
        {"AddUsableObject registers its target with the action kind, also for a known usable",
         [&] {
             scene->AddUsableObject("Target_2", "u_2", true, 9, false);
             // Only the target's record goes, and the usable stays known. The second registration
             // must therefore restore the target without adding a second usable. The kind expected
             // is 2, not the 9 passed in.
             scene->RemoveTargetObject("Target_2");
             pointAt("Target_2");
             scene->AddUsableObject("Target_2", "u_2", true, 9, false);
         },
         [&] {
             EXPECT_EQ(CursorKind(), 2);
             EXPECT_EQ(scene->usableObjects.size(), 1u);
             EXPECT_EQ(Text("Target_2", "OnClickCallback"),
                       Numbered("OnTargetObjectClickCallback%d", scene->InstanceNumber()));
         }},
        {"RemoveUsableObject leaves an invisible usable and its target",
         [&] {
             scene->AddUsableObject("Target_3", "u_3", false, 0, false);
             scene->RemoveUsableObject("u_3");
         },
         [&] {
             // The usables are u_2 and u_3, and the targets are the three from this rule and the
             // two before it. The removal took away neither record.
             EXPECT_EQ(scene->usableObjects.size(), 2u);
             EXPECT_EQ(scene->targetObjects.size(), 3u);
             EXPECT_FALSE(Text("u_3", "OnClickCallback").empty());
         }},
        {"a piece added to an existing item keeps the item's sort order",
         [&] {
             scene->AddHiddenObject("vase", "i_v1", 3, "", true, true, false, false);
             scene->AddHiddenObject("vase", "i_v2", 8, "", true, true, false, false);
         },
         [&] {
             // A failed ASSERT returns from this lambda only. It guards the index below, and the
             // next rule still runs.
             ASSERT_EQ(scene->hiddenObjects.size(), 1u);
             EXPECT_EQ(scene->hiddenObjects[0].sortOrder, 3);
             EXPECT_EQ(scene->hiddenObjects[0].count(), 2);
         }},
        {"an item takes 30 pieces, not a 31st",
         [&] {
             for (int i = 0; i < 31; ++i)
                 scene->AddHiddenObject("rice", "i_r", 0, "", true, true, false, false);
         },
         [&] {
             // The vase from the rule before is item 0, so rice is item 1. The same widget counts
             // as a new piece each time, which is how one name can fill the item.
             EXPECT_EQ(scene->hiddenObjects.at(1).count(), 30);
             EXPECT_TRUE(debug.Contains("\"rice\" holds 30 pieces already"));
         }},
        {"ResetObjects without a flag still empties the items and the list, and keeps the rest",
         [&] {
             // The list gets an entry first, so that finding it empty afterwards means something.
             scene->objectsList->AddItem("vase", 3, 2, false);
             scene->AddPickableObject("p_1", "inventory_p", "P", "", true, false);
             scene->ResetObjects(false, false, false, false);
         },
         [&] {
             EXPECT_TRUE(scene->hiddenObjects.empty());
             EXPECT_TRUE(scene->objectsList->IsEmpty());
             EXPECT_EQ(scene->targetObjects.size(), 3u);
             EXPECT_EQ(scene->pickableObjects.size(), 1u);
         }},
        {"a hidden usable and its target go at once, a hidden pickable at the next refresh",
         [&] {
             scene->HideUsableObject("u_2");
             scene->HidePickableObject("p_1");
         },
         [&] {
             EXPECT_EQ(Int("u_2", "Visible"), 0);
             EXPECT_EQ(Int("Target_2", "Visible"), 0);
             // The pickable is only marked so far and its widget still shows. Unhiding the usable
             // refreshes the widgets, which brings Target_2 back and takes p_1 down.
             EXPECT_EQ(Int("p_1", "Visible"), 1);
             scene->UnhideUsableObject("u_2");
             EXPECT_EQ(Int("Target_2", "Visible"), 1);
             EXPECT_EQ(Int("p_1", "Visible"), 0);
         }},
        {"the cursor kind under the pointer: a target's, else the hand over a pickable, else the arrow",
         [&] {},
         [&] {
             // Target_3 was registered through its usable, so its kind is the action kind 2.
             pointAt("Target_3");
             scene->UpdateCursorKind();
             EXPECT_EQ(CursorKind(), 2);
             // This sets the widget visible directly, although the rule before hid the pickable.
             // Its record still exists, and the hand is chosen from that.
             pointAt("p_1");
             scene->UpdateCursorKind();
             EXPECT_EQ(CursorKind(), 14);
             game.MoveTo("plain");
             scene->UpdateCursorKind();
             EXPECT_EQ(CursorKind(), 1);
         }},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.rule);
        rule.steps();
        rule.expect();
    }
}

} // namespace hidden_object_game_test
