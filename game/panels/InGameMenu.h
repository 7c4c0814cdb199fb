#pragma once
// The game-menu panel at the bottom of every location and what opens from it: the
// journal (a book whose pages are the story's tasks), the case layout, the task and map
// buttons, and the fast menu (Resume, Options, Help, Exit) that pauses the game clock
// while it is open.
#include "engine/ui/hxRegisterCallback.h"

#include <string>

class TInGameMenuListener;
namespace Zestra {
class Widget;
}
class TiXmlElement;

class TInGameMenu {
public:
    TInGameMenu();
    virtual ~TInGameMenu() = default;
    TInGameMenu(const TInGameMenu&) = delete;
    TInGameMenu& operator=(const TInGameMenu&) = delete;

    // Every location's entry (mode 1): the panel's layout, its loop, and on a 4:3 screen
    // its outer widgets moved 128 pixels in.
    void SetMode(int mode);
    // Opens the fast menu; once its opening has ended the game clock stands still.
    void OpenFastMenu();
    // Once per game update.
    virtual void Update();
    // A new task: the journal button flashes.
    void FlashJournal();
    void SetFinalAction(const std::string& action) { m_strFinalAction = action; }
    // The element "InGameMenu" under a location's state element. Loading sets the panel
    // up again.
    void SaveState(TiXmlElement* parent);
    void LoadState(TiXmlElement* parent);

    // The layouts of a mode; empty for a mode without them.
    static std::string LayoutPathForMode(int mode);
    static std::string FastMenuLayoutForMode(int mode);
    // The journal page of a task: "screen\Journal\" + the name without its "task_" prefix
    // + "\layout.xml". Empty for a name too short for a page or one that would reach out of
    // the journal's folder (a saved game is outside input).
    static std::string JournalPageOf(const std::string& task);

    // The journal.
    void OnMenuBookButtonClick(void* sender);
    void OpenJournal(void* sender);
    void CloseJournal(void* sender);
    void NextJournalPage(void* sender);
    void PreviousJournalPage(void* sender);
    // A press while the journal is open that lands outside it (on nothing, or on what the
    // book covers: the scene, the game menu) closes it, as the first location's tutorial
    // tells the player, and goes no further; what is drawn over the book keeps its
    // presses. Manager coordinates; true when it closed the journal.
    bool CloseJournalOnPressOutside(int x, int y);
    bool IsJournalOpen() const { return journalOpen_; }
    int JournalPage() const { return journalPage_; }

    // The fast menu.
    void OnFastMenuResume(void* sender);
    void OnFastMenuOptions(void* sender);
    void OnFastMenuExit(void* sender);

    // Set while the fast menu is open: the game clock stands still. Whoever closes the fast
    // menu clears it and resumes the clock.
    bool m_bPauseGameTime = false;
    int m_iMode = 1;
    std::string m_strFinalAction;
    // The current location, which leaves to the main menu on the fast menu's Exit; stored by
    // the location on entering.
    TInGameMenuListener* m_pListener = nullptr;

private:
    void UpdateJournalArrows();
    void ShowJournalPage(int page, bool loadScreenProperties);
    void UnloadJournalPage();
    // The layout of the page shown; empty without one.
    std::string ShownJournalPage() const;
    // Whether the hit widget is drawn under the shown page (a hit on nothing is).
    bool UnderJournalPage(const Zestra::Widget* hit) const;
    // The first location's tutorial moves on with the journal: step from -> to.
    void AdvanceTutorial(int from, int to);
    void OnExitToMenuButtonClick(void* sender);
    void OnFastMenuOpened(void* sender);
    void OnMenuBookButtonEnter(void* sender);
    void OnMenuBookButtonExit(void* sender);
    void OnCaseMenuClose(void* sender);
    void OnMenuCaseButtonClick(void* sender);
    void ClickOnly(void* sender);
    void Nothing(void*) {}
    void OnFastMenuHelpClose(void* sender);
    // The opening of the fast menu shown to its end and stopped: its end would otherwise
    // pause the game once the menu is gone.
    void FinishOpening();

    int journalPage_ = 0;
    bool journalOpen_ = false;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
