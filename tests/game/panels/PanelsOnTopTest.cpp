// Every panel and dialog that can open lies over what is under it and takes the clicks on
// what it shows, and what a scene offers to be clicked lies clear of them. Walked over
// the scene table, so that a scene built later is checked as soon as it is no stub: its
// story window and first question, the game menu, the hint window, the tutorial, the
// journal, the case, the fast menu and its options, the help, the yes/no question, the
// found window and each close-up; and over the main menu the name entry, the player
// selection, the options, the exit question and the difficulty.
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/GameStates.h"
#include "game/menu/Menu.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/gameplay/LocationScene.h"
#include "platform/WindowMessages.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/support/GameDriver.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace panels_on_top {

using panel_tests::DrawnBox;
using panel_tests::Inside;
using panel_tests::Shown;
using testing_support::GameDriver;

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The pointer and the screen effects draw over everything by design and take no clicks.
bool DrawsOverEverything(const std::string& layout) {
    const std::string name = Lower(layout);
    return name.find("\\cursor\\") != std::string::npos || name.find("\\particles\\") != std::string::npos;
}

// Whether the widget leaves a mark: a colour that is not fully transparent.
bool Draws(hxWidget* widget) {
    for (const char* property : {"Color", "AnimColor"}) {
        std::string text;
        widget->GetPropertyTextByName(property, text);
        if (!text.empty() && (std::strtoul(text.c_str(), nullptr, 16) >> 24) == 0)
            return false;
    }
    return true;
}

struct Panel {
    std::map<Zestra::Widget*, hxWidget*> widgets; // by their framework part
    bool Holds(Zestra::Widget* frame) const {
        for (Zestra::WidgetContainer* at = frame; at && at != at->manager; at = at->parent)
            if (auto* widget = dynamic_cast<Zestra::Widget*>(at); widget && widgets.count(widget))
                return true;
        return false;
    }
};

Panel PanelOf(const std::vector<std::string>& layouts) {
    Panel panel;
    for (const std::string& layout : layouts)
        if (std::set<hxWidget*>* widgets = g_pHxManager->GetLayoutWidgets(layout))
            for (hxWidget* widget : *widgets)
                panel.widgets[widget->GetFrameworkWidget()] = widget;
    return panel;
}

std::string NameOf(Zestra::Widget* frame) {
    for (const auto& [name, widget] : g_pHxManager->Widgets())
        if (widget->GetFrameworkWidget() == frame)
            return name;
    return "a widget of the framework";
}

std::string Callback(hxWidget* widget) {
    std::string text;
    widget->GetPropertyTextByName("OnClickCallback", text);
    return text;
}

// At the middle of every shown widget of the layouts: one that takes clicks wins the hit
// test with a widget of the layouts, nothing of another layout is drawn over one that
// draws, and a press on one that runs no callback of its own reaches the layouts.
void ExpectOnTop(GameDriver& game, const std::vector<std::string>& layouts, const std::string& what) {
    SCOPED_TRACE(what);
    const Panel panel = PanelOf(layouts);
    ASSERT_FALSE(panel.widgets.empty()) << "nothing of " << layouts.front() << " is loaded";
    Zestra::WidgetManager& manager = *game.App().GetWidgetManager();
    hxWidget* root = g_pHxManager->FindWidgetIfAny("Screen");
    ASSERT_NE(root, nullptr);
    const std::vector<Zestra::Widget*>& order = root->GetFrameworkWidget()->Children(); // back to front
    const int width = game.App().mConfig.width, height = game.App().mConfig.height;
    std::vector<std::pair<hxWidget*, Zestra::IntRect>> toPress;
    int checked = 0;
    for (const auto& [frame, widget] : panel.widgets) {
        const Zestra::IntRect box = DrawnBox(frame);
        const int x = box.x + box.width / 2, y = box.y + box.height / 2;
        if (!Shown(frame) || box.width <= 0 || box.height <= 0 || x < 0 || y < 0 || x >= width || y >= height)
            continue;
        const std::string own = NameOf(frame);
        ++checked;
        if (frame->hittable) {
            Zestra::Widget* hit = manager.HitTest(x, y, nullptr, nullptr);
            EXPECT_TRUE(hit && panel.Holds(hit))
                << own << " does not take the clicks at its middle (" << x << ", " << y << "): "
                << (hit ? NameOf(hit) : std::string("nothing")) << " does";
            // Pressed where it is the one hit and a press runs nothing of its own.
            const std::string kind = widget->GetClassName();
            if (hit == frame && Callback(widget).empty() && Draws(widget) && (kind == "Bitmap" || kind == "TextLabel"))
                toPress.emplace_back(widget, box);
        }
        if (!Draws(widget))
            continue;
        // Whatever is drawn after the widget's branch of the tree and covers its middle.
        Zestra::WidgetContainer* branch = frame;
        while (branch->parent && branch->parent != root->GetFrameworkWidget())
            branch = branch->parent;
        auto at = std::find(order.begin(), order.end(), branch);
        for (auto above = at == order.end() ? order.end() : at + 1; above != order.end(); ++above) {
            Zestra::Widget* other = *above;
            const std::string otherName = NameOf(other);
            hxWidget* otherWidget = g_pHxManager->FindWidgetIfAny(otherName);
            if (panel.Holds(other) || !Shown(other) || !otherWidget || !Draws(otherWidget) ||
                DrawsOverEverything(g_pHxManager->FindLayoutOfWidget(otherName)) || !Inside(DrawnBox(other), x, y))
                continue;
            ADD_FAILURE() << otherName << " (zOrder " << other->priority << ", "
                          << g_pHxManager->FindLayoutOfWidget(otherName) << ") is drawn over " << own << " (zOrder "
                          << frame->priority << ") at (" << x << ", " << y << ")";
        }
    }
    EXPECT_GT(checked, 0) << "nothing of it is shown";
    // The presses, through the window as a player's: the pressed widget is the panel's.
    const int left = (width - 1024) / 2;
    for (const auto& [widget, box] : toPress) {
        const int x = box.x + box.width / 2 - left, y = box.y + box.height / 2;
        // The loop hands a queued message on in the step after the one it arrives in.
        game.MouseMessageAt(platform::WM_LBUTTONDOWN, x, y);
        game.RunFrames(1);
        Zestra::Widget* pressed = manager.pressed;
        EXPECT_TRUE(pressed && panel.Holds(pressed))
            << "a press on " << NameOf(widget->GetFrameworkWidget()) << " reaches "
            << (pressed ? NameOf(pressed) : std::string("nothing"));
        game.MouseMessageAt(platform::WM_LBUTTONUP, x, y);
        game.RunFrames(1);
    }
}

// What the scene itself offers to be clicked lies clear of the game menu and the panels:
// each shown widget of its layout with a click callback wins the hit test at its middle
// with a widget of the layout.
void ExpectSceneClickable(GameDriver& game, const std::string& layout) {
    SCOPED_TRACE(layout);
    const Panel scene = PanelOf({layout});
    Zestra::WidgetManager& manager = *game.App().GetWidgetManager();
    for (const auto& [frame, widget] : scene.widgets) {
        const Zestra::IntRect box = DrawnBox(frame);
        const int x = box.x + box.width / 2, y = box.y + box.height / 2;
        if (!Shown(frame) || !frame->hittable || Callback(widget).empty() || box.width <= 0 || box.height <= 0)
            continue;
        Zestra::Widget* hit = manager.HitTest(x, y, nullptr, nullptr);
        EXPECT_TRUE(hit && scene.Holds(hit)) << NameOf(frame) << " cannot be clicked at its middle (" << x << ", "
                                             << y << "): " << (hit ? NameOf(hit) : std::string("nothing"))
                                             << " takes the click";
    }
}

// The layout file the widget came from; empty when it is not there.
std::string LayoutOf(const std::string& widget) {
    return g_pHxManager->FindWidgetIfAny(widget) ? g_pHxManager->FindLayoutOfWidget(widget) : std::string();
}

// Shown, with its middle on the screen (a hidden game menu is moved below it).
bool IsShown(GameDriver& game, const std::string& widget) {
    hxWidget* found = game.FindWidget(widget);
    if (!found || !Shown(found->GetFrameworkWidget()))
        return false;
    const Zestra::IntRect box = DrawnBox(found->GetFrameworkWidget());
    const int x = box.x + box.width / 2, y = box.y + box.height / 2;
    return x >= 0 && y >= 0 && x < game.App().mConfig.width && y < game.App().mConfig.height;
}

// A click on the widget when it is shown (as a player would), else the call its click
// would make.
void ClickOr(GameDriver& game, const std::string& widget, const std::function<void()>& call) {
    if (IsShown(game, widget))
        game.Click(widget);
    else
        call();
}

// Layouts loaded now whose name holds the part and that show something.
std::vector<std::string> ShownLayouts(const std::string& part) {
    std::set<std::string> found;
    for (const auto& [name, widget] : g_pHxManager->Widgets()) {
        const std::string layout = g_pHxManager->FindLayoutOfWidget(name);
        if (Lower(layout).find(Lower(part)) != std::string::npos && Shown(widget->GetFrameworkWidget()))
            found.insert(layout);
    }
    return {found.begin(), found.end()};
}

const char* const kLongText =
    "A long sentence, as the story and the tutorial tell them, to see that it wraps inside its box: the cart "
    "blocks the way to the camp, and the wheel lies in the grass beside it.";

// The scene's own windows when it is entered: its story, then the question that may
// follow (the first location asks whether to play the tutorial).
void CheckEntry(GameDriver& game) {
    for (const std::string& story : ShownLayouts("\\Trailer_")) {
        ExpectOnTop(game, {story}, "the story window " + story);
        for (const auto& [name, widget] : g_pHxManager->Widgets())
            if (g_pHxManager->FindLayoutOfWidget(name) == story && Callback(widget).rfind("TrailerSkipBtn", 0) == 0 &&
                IsShown(game, name)) {
                game.Click(name);
                break;
            }
        game.AdvanceMs(2000);
    }
    if (IsShown(game, "YN_panel")) {
        ExpectOnTop(game, {"screen\\YesNo\\layout.xml"}, "the question at the entry");
        game.Click("YN_No");
        game.AdvanceMs(1000);
    }
}

void CheckPanels(GameDriver& game, int state) {
    GameApp& app = game.App();
    // The game menu with the inventory strip on it, where the scene shows it.
    if (IsShown(game, "GAMEMENU_panel"))
        ExpectOnTop(game, {"screen\\gamemenu\\layout.xml", "screen\\inventory\\layout.xml"}, "the game menu");

    app.mHintWindow.ShowText(kLongText);
    game.AdvanceMs(500);
    ExpectOnTop(game, {"screen\\HintWindow\\layout.xml"}, "the hint window");
    app.mHintWindow.Close();
    game.AdvanceMs(500);

    const char* target = IsShown(game, "GAMEMENU_case") ? "GAMEMENU_case" : "hint_top";
    app.mTutorialWindow.ShowStep(kLongText, target, nullptr);
    game.AdvanceMs(500);
    ExpectOnTop(game, {"screen\\Tutorial\\layout.xml"}, "the tutorial window");
    app.mTutorialWindow.Close();
    game.AdvanceMs(500);

    if (app.GetTasks().empty())
        app.AddTask("task_loc_01_demon_cart");
    ClickOr(game, "GAMEMENU_BookTarget", [&] { app.mInGameMenu.OnMenuBookButtonClick(nullptr); });
    game.AdvanceMs(800);
    ASSERT_FALSE(LayoutOf("journal_book").empty()) << "the journal did not open";
    ExpectOnTop(game, {LayoutOf("journal_book")}, "the journal");
    game.Click("journal_close");
    game.AdvanceMs(800);

    if (IsShown(game, "GAMEMENU_case")) {
        game.Click("GAMEMENU_case");
        game.AdvanceMs(300);
        ExpectOnTop(game, {"screen\\case\\layout.xml"}, "the case");
        game.Click("case_close");
    }

    ClickOr(game, "GAMEMENU_menu", [&] { app.mInGameMenu.OpenFastMenu(); });
    game.AdvanceMs(800);
    ExpectOnTop(game, {"screen\\FastMenu\\layout.xml"}, "the fast menu");
    game.Click("FastMenu_options");
    game.AdvanceMs(800);
    ExpectOnTop(game, {"screen\\Options\\layout.xml"}, "the options over a scene");
    game.Click("options_cancel");
    game.AdvanceMs(800);

    app.mHelp.Show();
    game.AdvanceMs(500);
    ExpectOnTop(game, {"screen\\Help\\layout.xml"}, "the help");
    game.Click("help_ok");
    game.AdvanceMs(500);

    app.mDlgYN.Show(TDlgYN::kExit, kLongText, nullptr, nullptr);
    game.AdvanceMs(500);
    ExpectOnTop(game, {"screen\\YesNo\\layout.xml"}, "the yes/no question");
    game.Click("YN_No");
    game.AdvanceMs(500);

    app.mFoundWindow.Show(nullptr, {});
    game.AdvanceMs(800);
    ExpectOnTop(game, {"screen\\SceneryObjectsFound\\layout.xml"}, "the found window");
    game.Click("sof_ok");
    game.AdvanceMs(800);

    auto* location = dynamic_cast<TLocationScene*>(app.GetScene(state));
    for (size_t k = 0; location && k < location->CloseUps().size(); ++k) {
        std::set<hxWidget*>* widgets = g_pHxManager->GetLayoutWidgets(location->CloseUps()[k].layout);
        for (hxWidget* widget : widgets ? *widgets : std::set<hxWidget*>()) {
            EXPECT_FALSE(Shown(widget->GetFrameworkWidget()))
                << NameOf(widget->GetFrameworkWidget()) << " of the closed close-up " << k + 1 << " is shown";
        }
    }
    for (int k = 0; location && k < int(location->CloseUps().size()); ++k) {
        ASSERT_TRUE(location->OpenZoom(k, true, true)) << "close-up " << k;
        game.AdvanceMs(800);
        const std::string& layout = location->CloseUps()[size_t(k)].layout;
        ExpectOnTop(game, {layout, location->FrameOf(k)->LayoutFile()}, "close-up " + std::to_string(k + 1));
        // What shows over an open close-up: the tutorial pointing into it, a message.
        std::set<hxWidget*>* inside = g_pHxManager->GetLayoutWidgets(layout);
        ASSERT_TRUE(inside && !inside->empty());
        app.mTutorialWindow.ShowStep(kLongText, NameOf((*inside->begin())->GetFrameworkWidget()), nullptr);
        app.mHintWindow.ShowText(kLongText);
        game.AdvanceMs(500);
        ExpectOnTop(game, {"screen\\Tutorial\\layout.xml"}, "the tutorial over close-up " + std::to_string(k + 1));
        ExpectOnTop(game, {"screen\\HintWindow\\layout.xml"}, "a message over close-up " + std::to_string(k + 1));
        app.mTutorialWindow.Close();
        app.mHintWindow.Close();
        game.AdvanceMs(500);
        location->OpenZoom(k, false, true);
        game.AdvanceMs(1200);
    }
}

class PanelsOverScenes : public panel_tests::SceneTableWalk {};

TEST_P(PanelsOverScenes, EveryPanelLiesOverTheSceneAndTakesItsClicks) {
    const int state = GetParam();
    GameDriver& game = *game_;
    if (!dynamic_cast<TScene*>(game.App().GetScene(state)))
        GTEST_SKIP() << "no scene of the scene frame (a stub, or an end screen)";
    game.EnterState(state);
    game.AdvanceMs(2000); // the fade-in
    ASSERT_EQ(game.State(), state);
    CheckEntry(game);
    ExpectSceneClickable(game, dynamic_cast<TScene*>(game.App().GetScene(state))->LayoutFile());
    CheckPanels(game, state);
}

INSTANTIATE_TEST_SUITE_P(SceneTable, PanelsOverScenes, ::testing::Range(kFirstSceneState, kLastSceneState + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "State" + std::to_string(info.param); });

TEST(PanelsOverTheMainMenu, TheNameEntryPlayerSelectionAndDialogsTakeTheirClicks) {
    Zestra::ClearMissingData();
    GameDriver game; // nobody has played yet: the name entry opens
    game.OpenMainMenu();
    game.AdvanceMs(1000);
    game.TypeText("Ann"); // before the presses, which take the focus from the box
    ExpectOnTop(game, {"screen\\Login\\layout.xml"}, "the name entry at the first start");
    game.Click("Login_OK");
    game.AdvanceMs(500);

    game.Click("MAINMENU_Text");
    game.AdvanceMs(800);
    ExpectOnTop(game, {"screen\\SelectPlayer\\layout.xml"}, "the player selection");
    game.Click("SelPlr_Edit");
    game.AdvanceMs(500);
    game.TypeText("Bea"); // a new name: the old one is refused
    ExpectOnTop(game, {"screen\\Login\\layout.xml"}, "the name entry over the player selection");
    game.Click("Login_OK");
    game.AdvanceMs(500);
    game.Click("SelPlr_OK");
    game.AdvanceMs(800);

    game.Click("MAINMENU_options");
    game.AdvanceMs(800);
    ExpectOnTop(game, {"screen\\Options\\layout.xml"}, "the options over the main menu");
    game.Click("options_cancel");
    game.AdvanceMs(800);

    game.Click("MAINMENU_exit");
    game.AdvanceMs(500);
    ExpectOnTop(game, {"screen\\YesNo\\layout.xml"}, "the exit question");
    game.Click("YN_No");
    game.AdvanceMs(500);

    game.Click("MAINMENU_play");
    game.AdvanceMs(800);
    ExpectOnTop(game, {"screen\\Difficulty\\layout.xml"}, "the difficulty before a new game");
    for (const std::string& line : Zestra::MissingDataList())
        ADD_FAILURE() << "missing: " << line;
}

} // namespace panels_on_top
