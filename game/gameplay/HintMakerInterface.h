#pragma once
// What the hint and skip button asks of the current scene.
class THintMakerInterface {
public:
    // Points a hint at something; true when a hint was shown.
    virtual bool MakeHint() = 0;
    // The hint has recharged.
    virtual void OnHintReady() {}
    // Puts a mini-game's puzzle back to its start.
    virtual void ResetPuzzle() {}
    // True when the skip mode offers the reset.
    virtual bool CanResetPuzzle() { return false; }

protected:
    ~THintMakerInterface() = default;
};
