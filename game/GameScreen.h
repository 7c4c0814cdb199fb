#pragma once
// The screen of a game state: the main menu and every scene implement it. The
// application holds the current one and calls it; an implementer that does not
// override an operation gets the behaviour written here.
class THiddenObjectGame;
namespace Zestra {
class Graphics;
}

class TGameScreen {
public:
    // Once, after the framework is initialised.
    virtual void Init() = 0;
    // The state is entered: layouts, registered objects, music, fade-in.
    virtual void Enter() = 0;
    // Once per update while the screen is current.
    virtual void Update() = 0;
    virtual void Save() {}
    virtual void SaveState() {}
    virtual bool MouseDown(int /*x*/, int /*y*/, int /*button*/, int /*clicks*/) { return false; }
    virtual bool MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clicks*/) { return false; }
    virtual void MouseMove(int /*x*/, int /*y*/) {}
    virtual THiddenObjectGame* GetHiddenObjectGame() { return nullptr; }
    // Stops the looping sound effects, writes the screen's state, stops every animation
    // and removes the particle trails.
    virtual void Leave();
    virtual void GoBack() {}
    virtual bool CanGoBack() { return false; }
    // The inventory's fade-in hook.
    virtual void OnFadeInDone();
    // After the widgets are drawn.
    virtual void Draw(Zestra::Graphics& /*graphics*/) {}
    // The tester's skip key.
    virtual void TesterSkip() {}

protected:
    // Owners delete a screen through its own class, never through this interface.
    ~TGameScreen() = default;
};
