#pragma once
// What the in-game menu asks of the screen it is shown over: leave to the main menu.
class TInGameMenuListener {
public:
    virtual void OnInGameMenuExit() = 0;

protected:
    ~TInGameMenuListener() = default;
};
