#pragma once
// What the in-game menu asks of the screen it is shown over: leave to the main menu.
class TInGameMenuListener {
public:
    virtual void OnInGameMenuExit() = 0;

protected:
    ~TInGameMenuListener() = default;
};

// What the in-game menu tells the first location, whose tutorial waits for the journal
// wherever the player opens it: the journal opened (step 0 to 1) or closed (step 1 to 2).
class TJournalTutorial {
public:
    virtual void AdvanceJournalTutorial(int from, int to) = 0;

protected:
    ~TJournalTutorial() = default;
};
