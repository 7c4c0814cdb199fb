#pragma once
// The frame of a mini-game: while its puzzle is open the hint button is its skip button,
// which fills from the seconds it had filled when the player last left by "Target_Back"
// ("m_fSkipPassedTime", saved in whole seconds) and, once full, runs the scene's skip
// callback ("s_04P1_skip"): the scene solves its puzzle and skip mode ends. The skip
// mode offers the reset button. "Target_Back" and the back button lead to its location.
#include "game/gameplay/Scene.h"

#include <string>

class TMiniGameScene : public TScene {
public:
    // locationState: the game state "Target_Back" leads to; skipCallback: the name the
    // skip button runs, registered with the scene.
    TMiniGameScene(const std::string& numberPart, int sceneId, std::string layout, int locationState,
                   std::string skipCallback);
    // A puzzle of the class table: its skip callback is its row's ("s_08P1_skip").
    TMiniGameScene(const TSceneInfo& info, std::string layout, int locationState);

    bool CanGoBack() override { return true; }
    // Back to the location, unless a screen change is under way (or something is held,
    // where the puzzle refuses that).
    void GoBack() override;
    bool CanResetPuzzle() override { return true; }
    // "Target_Back": back to the location, the skip button's filled seconds noted; nothing
    // while something is held, where the puzzle refuses that.
    void OnTargetObjectClick(const std::string& target) override;

    // Seconds the skip button had filled when the player last left by "Target_Back".
    float m_fSkipPassedTime = 0;

protected:
    // The puzzle is open: skip mode, filled by m_fSkipPassedTime when resume is set, and
    // the rules (English, looked up for the scene) as the objective text.
    void StartPuzzle(const char* rules, bool resume = true);
    // Solved: no objective text, skip mode ends.
    void EndPuzzle();
    // The skip button's work: the scene solves its puzzle (skip mode then ends).
    virtual void Skip() = 0;
    // "m_fSkipPassedTime" first: scenes describe theirs after calling this.
    void Describe(TSceneSave& save) override;
    // "m_fSkipPassedTime" alone, for a scene that writes it elsewhere in its element: read
    // held within 0 and the time the skip button takes to fill, past which it is full all
    // the same.
    void DescribeSkipTime(TSceneSave& save);
    // In the constructor: no way back while the pointer holds an item or a piece.
    void RefuseBackWhileHeld() { refuseBackWhileHeld_ = true; }
    // In the constructor: the skip button stays a skip button after its skip, until the
    // next entry (Skip must then refuse a second run).
    void KeepSkipModeAfterSkip() { keepSkipMode_ = true; }

    const int locationState;
    const std::string skipCallback;

private:
    void OnSkip(void* sender);
    bool BackRefused() const { return refuseBackWhileHeld_ && !NothingHeld(); }

    bool refuseBackWhileHeld_ = false;
    bool keepSkipMode_ = false;
};
