#pragma once
// The game menu of the bottom panel with the journal and the fast menu.
class TInGameMenu {
public:
    void Update() {}
    // The fast menu that pauses the game while the player is away.
    void OpenFastMenu() {}
    bool IsJournalOpen() const { return journalOpen_; }

    // Set while the fast menu is open: the game clock stands still.
    bool m_bPauseGameTime = false;

private:
    bool journalOpen_ = false;
};
