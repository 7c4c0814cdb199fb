/*
 * Drives the game-menu panel through callback names that the layouts' widgets trigger. SetMode
 * loads the panel for m_iMode, and the same mode later picks the fast menu's layout for both
 * opening and unloading. The fast menu raises m_bPauseGameTime when its opening ends, and Resume
 * and Exit clear it and restart the clock. The journal keeps just a page index; the page's layout
 * is worked out afresh from the host's task list, so a page has to be unloaded before the index
 * changes. Saving covers the final action alone, and loading rebuilds the panel.
 */
#include "game/panels/InGameMenu.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/LocTextEncoding.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameHost.h"
#include "game/GameStates.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "game/gameplay/HiddenObjectsList.h"
#include "game/gameplay/HintManager.h"
#include "game/media/Cursor.h"
#include "game/menu/Menu.h"
#include "game/menu/ShellDialog.h"
#include "game/panels/HOFoundWindow.h"
#include "game/panels/InGameMenuListener.h"
#include "game/panels/PanelWidgets.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tinyxml.h>

namespace {

const char* const kFastMenuOpening = "screen\\FastMenu\\begin.xml";
const char* const kOptionsOpening = "screen\\Options\\begin.xml";
const char* const kPanelLoop = "screen\\GameMenu\\animations\\loop_after_start.xml";
const char* const kBookOpening = "screen\\gamemenu\\animations\\book.xml";
const char* const kBookClosed = "screen\\gamemenu\\animations\\book_closed.xml";
const char* const kBookRenew = "screen\\gamemenu\\animations\\book_renew.xml";
const char* const kCaseLayout = "screen\\case\\layout.xml";
const char* const kHelpLayout = "screen\\Help\\layout.xml";
const char* const kSceneFadeOut = "screen\\fadeinfadeout\\fadeout_animation.xml";
const char* const kWho = "in-game menu";

// Moved towards the middle on a 4:3 screen, where the panel's ends would stand outside.
const char* const kShiftRight[] = {"GAMEMENU_BookTarget", "GAMEMENU_book", "GAMEMENU_b_up_left", "GAMEMENU_menu",
                                   "GAMEMENU_menu_light"};
const char* const kShiftLeft[] = {
    "GAMEMENU_hint_zone",     "GAMEMENU_phint_flash_51", "GAMEMENU_c",           "GAMEMENU_hint_add_light",
    "GAMEMENU_b_up_right",    "GAMEMENU_hint_light",     "GAMEMENU_hint_button", "GAMEMENU_svetlyaki1",
    "GAMEMENU_svetlyaki2",    "GAMEMENU_reset_button",   "GAMEMENU_reset_light", "GAMEMENU_right_skip_coulisse",
    "GAMEMENU_skip_button",   "GAMEMENU_skip_light",     "GAMEMENU_skip_zapolnenie"};
const float kNarrowShift = 128.0f;

// The animation when it is registered and playing; never loads a file.
AnimationContainer* Running(const char* path) {
    if (!g_pHxAnimationRegistry)
        return nullptr;
    // Looks in the registry's entries directly, so asking about an animation does not create one.
    // An entry without a container counts as not running.
    auto found = g_pHxAnimationRegistry->Entries().find(path);
    if (found == g_pHxAnimationRegistry->Entries().end() || !found->second.container)
        return nullptr;
    AnimationContainer* animation = found->second.container.get();
    return animation->IsPlaying() ? animation : nullptr;
}

void ResumeGameClock() {
    if (hxIsGameTimePaused())
        hxPauseGameTime(false);
}

bool OnNarrowScreen() {
    if (!gGameHost)
        return false;
    const auto& config = gGameHost->App().mConfig;
    // A tolerance around 4:3: 1024 x 768 gives 1.333 and passes, while 1280 x 1024 gives 1.25,
    // which is 0.083 off, and fails. The height is tested first to avoid dividing by zero.
    return config.height > 0 && std::fabs(float(config.width) / float(config.height) - 1.333f) < 0.05f;
}

std::vector<std::string> Tasks() { return gGameHost ? gGameHost->GetTasks() : std::vector<std::string>(); }

} // namespace

TInGameMenu::TInGameMenu() {
    callbacks_.Add("JOURNAL_RIGHT", this, &TInGameMenu::NextJournalPage);
    callbacks_.Add("JOURNAL_LEFT", this, &TInGameMenu::PreviousJournalPage);
    callbacks_.Add("OnMenuBookButtonClick", this, &TInGameMenu::OnMenuBookButtonClick);
    callbacks_.Add("OnMenuBookButtonCloseClick", this, &TInGameMenu::CloseJournal);
    callbacks_.Add("OnMenuBookButtonEnter", this, &TInGameMenu::OnMenuBookButtonEnter);
    callbacks_.Add("OnMenuBookButtonExit", this, &TInGameMenu::OnMenuBookButtonExit);
    callbacks_.Add("OnExitToMenuButtonClick", this, &TInGameMenu::OnExitToMenuButtonClick);
    AddLabelHover(callbacks_, "OnExitToMenuButtonMouseEnter", "OnExitToMenuButtonMouseLeave", "G_m_Menu");
    callbacks_.Add("OnCaseMenuClose", this, &TInGameMenu::OnCaseMenuClose);
    callbacks_.Add("OnMenuCaseButtonClick", this, &TInGameMenu::OnMenuCaseButtonClick);
    callbacks_.Add("OnMenuTaskButtonClick", this, &TInGameMenu::ClickOnly);
    callbacks_.Add("game_menu_map_click", this, &TInGameMenu::ClickOnly);
    callbacks_.Add("FastMenuResume", this, &TInGameMenu::OnFastMenuResume);
    callbacks_.Add("FastMenuOptions", this, &TInGameMenu::OnFastMenuOptions);
    callbacks_.Add("FastMenuHelp", this, &TInGameMenu::Nothing);
    callbacks_.Add("FastMenuExit", this, &TInGameMenu::OnFastMenuExit);
    callbacks_.Add("FastMenuHelpClose", this, &TInGameMenu::OnFastMenuHelpClose);
    AddLabelHover(callbacks_, "FastMenuExitMouseEnter", "FastMenuExitMouseLeave", "FastMenu_ok_text");
}

std::string TInGameMenu::LayoutPathForMode(int mode) {
    // Modes 1 and 2 share this panel and differ in their fast menu layouts. Other modes get an
    // empty path, which SetMode takes as nothing to load.
    return mode == 1 || mode == 2 ? "screen\\gamemenu\\layout.xml" : "";
}

std::string TInGameMenu::FastMenuLayoutForMode(int mode) {
    switch (mode) {
    case 1:
        return "screen\\FastMenu\\layout.xml";
    case 2:
        return "screen\\FastMenu1\\layout.xml";
    default:
        return "";
    }
}

std::string TInGameMenu::JournalPageOf(const std::string& task) {
    if (task.size() <= 5)
        return "";
    // Cuts five characters without checking what they are: "task_cellar" gives
    // "screen\Journal\cellar\layout.xml", while "task_" alone was turned away above.
    const std::string page = task.substr(5);
    // The rest becomes a folder name in a path, so separators, a drive colon and the two dot names
    // are refused.
    if (page == "." || page == ".." || page.find_first_of("\\/:") != std::string::npos)
        return "";
    return "screen\\Journal\\" + page + "\\layout.xml";
}

void TInGameMenu::SetMode(int mode) {
    m_iMode = mode;
    const std::string layout = LayoutPathForMode(mode);
    if (!layout.empty() && g_pHxManager) {
        g_pHxManager->LoadLayout(layout, false);
        PutLayoutOnTop(layout);
    }
    PlayWorkingRange(kPanelLoop, true, nullptr);
    SetOptionalProperty("gamemenu_centraltext", "Text", "");
    SetOptionalProperty("GAMEMENU_itemname", "Visible", "0");
    if (OnNarrowScreen()) {
        // The shift is added to the current Left, so it has to meet unmoved widgets: a Left of 900
        // in the second list becomes 772, and a second pass would make it 644.
        for (const char* name : kShiftRight)
            if (hxWidget* widget = PanelWidget(name, kWho))
                widget->SetFloatByName("Left", widget->GetFloatByName("Left") + kNarrowShift, 0);
        for (const char* name : kShiftLeft)
            if (hxWidget* widget = PanelWidget(name, kWho))
                widget->SetFloatByName("Left", widget->GetFloatByName("Left") - kNarrowShift, 0);
    }
    // Zero stands for no hint use recorded, and only then are the progress animations reset;
    // otherwise entering a location leaves them as they are.
    if (gGameHost && gGameHost->HintManager().m_fLastHintUse == 0)
        gGameHost->HintManager().ResetProgressAnimations();
}

void TInGameMenu::Update() {
    if (g_pHxManager && g_pHxManager->EditorMode())
        return;
    if (hxIsGameTimePaused()) {
        // Paused by a dialog or the fast menu: their openings jump to their ends.
        for (const char* opening : {kFastMenuOpening, kOptionsOpening})
            if (AnimationContainer* animation = Running(opening)) {
                // Running has already ruled out animations that are stopped or not registered, so
                // an opening is brought to its end once and then left alone.
                animation->SetFrame(animation->endFrame, 0, true);
                animation->Stop();
            }
    }
    SetOptionalProperty("GAMEMENU_alist", "Visible", "0");
}

void TInGameMenu::FlashJournal() { PlayWorkingRange(kBookRenew, false, nullptr); }

// ---- the fast menu ----

void TInGameMenu::OpenFastMenu() {
    PlayClickSound();
    const std::string layout = FastMenuLayoutForMode(m_iMode);
    if (!layout.empty())
        LoadDialogLayout(layout, false);
    // The pause waits for the end callback, so the clock is not stopped by the click itself.
    PlayWorkingRange(kFastMenuOpening, false, hxMakeFunctor(this, &TInGameMenu::OnFastMenuOpened));
}

void TInGameMenu::OnFastMenuOpened(void*) { m_bPauseGameTime = true; }

void TInGameMenu::OnExitToMenuButtonClick(void*) {
    // While the found window is open its continuation still waits for OK, so the menu button does
    // nothing. OpenFastMenu has no such test of its own.
    if (gGameHost && gGameHost->FoundWindow().IsOpen())
        return;
    OpenFastMenu();
}

void TInGameMenu::FinishOpening() {
    AnimationContainer* opening =
        g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation(kFastMenuOpening) : nullptr;
    if (!opening)
        return;
    opening->SetFrame(opening->endFrame, 0, true);
    opening->Stop();
}

void TInGameMenu::OnFastMenuResume(void*) {
    // The opening is finished before the flag is cleared, so a pause raised by its end cannot
    // outlast the menu.
    FinishOpening();
    m_bPauseGameTime = false;
    ResumeGameClock();
    PlayClickSound();
    // The path is worked out again from m_iMode, so the mode must not change while the fast menu
    // is open, or another layout would be named here.
    if (g_pHxManager)
        g_pHxManager->UnloadLayout(FastMenuLayoutForMode(m_iMode));
}

void TInGameMenu::OnFastMenuOptions(void*) {
    // The clock stays paused; the options dialog resumes it when it closes.
    PlayClickSound();
    if (g_pHxManager)
        g_pHxManager->UnloadLayout(FastMenuLayoutForMode(m_iMode));
    if (gGameHost)
        gGameHost->MainMenu()->m_Options.Show();
}

void TInGameMenu::OnFastMenuExit(void*) {
    FinishOpening();
    m_bPauseGameTime = false;
    ResumeGameClock();
    PlayClickSound();
    // A screen change under way: the location is left already.
    if (Running(kSceneFadeOut))
        return;
    // The clock already runs again when the listener takes over. Without a listener the click has
    // no further effect, and this method does not unload the fast menu's layout.
    if (m_pListener)
        m_pListener->OnInGameMenuExit();
}

void TInGameMenu::OnFastMenuHelpClose(void*) {
    if (g_pHxManager)
        g_pHxManager->UnloadLayout(kHelpLayout);
}

// ---- buttons of the panel ----

void TInGameMenu::OnMenuBookButtonEnter(void*) {
    if (gGameHost)
        gGameHost->Cursor().SetKind(5);
}

void TInGameMenu::OnMenuBookButtonExit(void*) {
    if (gGameHost)
        gGameHost->Cursor().SetKind(1);
}

void TInGameMenu::OnCaseMenuClose(void*) {
    PlayClickSound();
    if (g_pHxManager)
        g_pHxManager->UnloadLayout(kCaseLayout);
}

void TInGameMenu::OnMenuCaseButtonClick(void*) {
    PlayClickSound();
    if (g_pHxManager)
        g_pHxManager->LoadLayout(kCaseLayout, true);
}

void TInGameMenu::ClickOnly(void*) { PlayClickSound(); }

// ---- the journal ----

void TInGameMenu::OnMenuBookButtonClick(void*) {
    // The same button opens and closes the book. journalOpen_ turns true only when the opening
    // animation has ended, so the Running test below is what stops a second click from starting it
    // again.
    if (journalOpen_) {
        CloseJournal(nullptr);
        return;
    }
    if (!Running(kBookOpening) && !Tasks().empty())
        PlayWorkingRange(kBookOpening, false, hxMakeFunctor(this, &TInGameMenu::OpenJournal));
}

void TInGameMenu::OpenJournal(void*) {
    journalOpen_ = true;
    const int tasks = int(Tasks().size());
    // With 5 tasks this is page 4. With none it is 0 rather than -1, and no page is shown.
    journalPage_ = std::max(tasks - 1, 0); // the newest task
    if (tasks > 0)
        ShowJournalPage(journalPage_, false);
    AdvanceTutorial(0, 1);
}

void TInGameMenu::CloseJournal(void*) {
    // The flag and the tutorial move on even when the task list is empty; only the page and the
    // closing animation need a task.
    journalOpen_ = false;
    AdvanceTutorial(1, 2);
    if (Tasks().empty())
        return;
    UnloadJournalPage();
    PlayWorkingRange(kBookClosed, false, nullptr);
}

void TInGameMenu::NextJournalPage(void*) {
    const int tasks = int(Tasks().size());
    if (tasks == 0)
        return;
    // Must come before ShowJournalPage, which overwrites the index that UnloadJournalPage uses to
    // find the layout.
    UnloadJournalPage();
    // On the last page the index stays put and the same page is loaded again: with 3 tasks, page 2
    // gives min(3, 2) = 2.
    ShowJournalPage(std::min(journalPage_ + 1, tasks - 1), true);
}

void TInGameMenu::PreviousJournalPage(void*) {
    const int tasks = int(Tasks().size());
    if (tasks == 0)
        return;
    UnloadJournalPage();
    // The clamp also repairs an index left over from a longer list: page 7 with 3 tasks left gives
    // 2. It needs at least one task, since its upper bound would otherwise lie below its lower
    // one.
    ShowJournalPage(std::clamp(journalPage_ - 1, 0, tasks - 1), true);
}

void TInGameMenu::ShowJournalPage(int page, bool loadScreenProperties) {
    // The index is stored even when the task has no page layout, so the arrows still follow it and
    // the player can turn past such a task.
    journalPage_ = page;
    const std::vector<std::string> tasks = Tasks();
    const std::string layout = page >= 0 && page < int(tasks.size()) ? JournalPageOf(tasks[size_t(page)]) : "";
    if (!layout.empty() && g_pHxManager && g_pHxManager->LoadLayout(layout, loadScreenProperties))
        PutLayoutOnTop(layout);
    UpdateJournalArrows();
}

std::string TInGameMenu::ShownJournalPage() const {
    // The list may have changed under an open journal (a game loaded): no page then.
    const std::vector<std::string> tasks = Tasks();
    if (journalPage_ < 0 || journalPage_ >= int(tasks.size()))
        return std::string();
    return JournalPageOf(tasks[size_t(journalPage_)]);
}

void TInGameMenu::UnloadJournalPage() {
    const std::string layout = ShownJournalPage();
    if (!layout.empty() && g_pHxManager)
        g_pHxManager->UnloadLayout(layout);
}

// Decides by drawing order, not by coordinates. The caller must have checked g_pHxManager, which
// is used here without a test.
bool TInGameMenu::UnderJournalPage(const Zestra::Widget* hit) const {
    if (!hit)
        return true;
    std::set<hxWidget*>* page = g_pHxManager->GetLayoutWidgets(ShownJournalPage());
    if (!page || page->empty())
        return true; // nothing of the journal is shown: every press is outside it
    // Siblings are drawn in their order: compare the hit's branch with the page's lowest
    // widget among the children of the page's parent.
    const Zestra::WidgetContainer* root = (*page->begin())->GetFrameworkWidget()->parent;
    if (!root)
        return false;
    if (hit == root)
        return true; // the screen itself, where the scene's picture lets the press through
    const std::vector<Zestra::Widget*>& order = root->Children();
    auto indexOf = [&order](const Zestra::WidgetContainer* widget) {
        return long(std::find(order.begin(), order.end(), widget) - order.begin());
    };
    // Starts one past the last index, so any page widget directly under root lowers it. With the
    // children scene, panel, page, text, dialog and a page made of the third and fourth, lowest
    // becomes 2.
    long lowest = long(order.size());
    for (hxWidget* widget : *page)
        if (widget->GetFrameworkWidget()->parent == root)
            lowest = std::min(lowest, indexOf(widget->GetFrameworkWidget()));
    const Zestra::WidgetContainer* branch = hit;
    // Climbs from the hit to the direct child of root that holds it, because only siblings can be
    // compared by index. In the example a button inside the panel ends at index 1, under the page;
    // the dialog has 4, over it. A hit on the page itself gives 2, which is not below 2, so the
    // journal stays open.
    while (branch && branch->parent != root)
        branch = branch->parent;
    return branch && indexOf(branch) < lowest; // outside the root: drawn over everything
}

bool TInGameMenu::CloseJournalOnPressOutside(int x, int y) {
    if (!journalOpen_ || !gGameHost || !g_pHxManager)
        return false;
    Zestra::WidgetManager* manager = gGameHost->App().GetWidgetManager();
    // The hit test comes only after the open test, so presses cost nothing extra while the journal
    // is closed. A null hit counts as outside the book.
    if (!manager || !UnderJournalPage(manager->HitTest(x, y, nullptr, nullptr)))
        return false;
    // Returning true afterwards tells the caller that the press is used up.
    CloseJournal(nullptr);
    return true;
}

void TInGameMenu::UpdateJournalArrows() {
    const bool first = journalPage_ == 0;
    // With one task, page 0 is both first and last and both arrows are switched off. With no tasks
    // the bound is -1, so this holds as well.
    const bool last = journalPage_ >= int(Tasks().size()) - 1;
    hxWidget* left = OptionalWidget("journal_left");
    hxWidget* leftArrow = OptionalWidget("journal_left_arrow");
    // Each side changes only when both its click area and its arrow exist, so the two cannot
    // disagree.
    if (left && leftArrow) {
        left->SetPropertyByName("IgnoreMouseClicks", first ? "1" : "0", 0);
        leftArrow->SetPropertyByName("Color", first ? "0" : "0xFFFFFFFF", 0);
    }
    hxWidget* right = OptionalWidget("journal_right");
    hxWidget* rightArrow = OptionalWidget("journal_right_arrow");
    if (right && rightArrow) {
        right->SetPropertyByName("IgnoreMouseClicks", last ? "1" : "0", 0);
        rightArrow->SetPropertyByName("Color", last ? "0" : "0xFFFFFFFF", 0);
    }
}

void TInGameMenu::AdvanceTutorial(int from, int to) {
    // The cast gives null when there is no host, no such scene, or a scene that is not a
    // TJournalTutorial; the journal then works without a tutorial.
    if (auto* first = dynamic_cast<TJournalTutorial*>(gGameHost ? gGameHost->GetScene(STATE_SCREEN_01) : nullptr))
        first->AdvanceJournalTutorial(from, to);
}

// ---- the saved game ----

void TInGameMenu::SaveState(TiXmlElement* parent) {
    if (!parent)
        return;
    TiXmlElement element("InGameMenu");
    element.SetAttribute("version", 1);
    // Stored as UTF-8 and turned back by LocFromUtf8 on loading. The mode and the journal's state
    // are not written.
    element.SetAttribute("m_strFinalAction", LocToUtf8(m_strFinalAction));
    parent->InsertEndChild(element);
}

void TInGameMenu::LoadState(TiXmlElement* parent) {
    TiXmlElement* element = parent ? parent->FirstChildElement("InGameMenu") : nullptr;
    const char* action = element ? element->Attribute("m_strFinalAction") : nullptr;
    // A missing element or attribute clears the action, so none is carried over from the game
    // played before.
    m_strFinalAction = action ? LocFromUtf8(action) : std::string();
    // Unloaded before SetMode loads it again, so that the narrow-screen shift is not added to
    // widgets already moved.
    if (g_pHxManager)
        g_pHxManager->UnloadLayout(LayoutPathForMode(m_iMode));
    SetMode(m_iMode);
    if (gGameHost) {
        // The object list and the hints are reset after the panel has been set up again, and only
        // when there is a host.
        gGameHost->ObjectList().ClearItems();
        gGameHost->HintManager().Init();
    }
}
