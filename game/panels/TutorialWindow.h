#pragma once
// The step-by-step tutorial of the first locations: a text box with a skip button, an
// arrow that points at a widget of the scene and bobs towards it, and a click-catching
// area over that widget. A location shows one step at a time; the window follows the
// target every update and keeps its box on the screen. Skip disables the tutorial for
// good (saved with the game).
#include "engine/ui/hxRegisterCallback.h"

#include <memory>
#include <string>

class TiXmlElement;

class TTutorialWindow {
public:
    TTutorialWindow();
    TTutorialWindow(const TTutorialWindow&) = delete;
    TTutorialWindow& operator=(const TTutorialWindow&) = delete;

    // Shows a step (localised text, the widget it points at); the window takes done (null
    // for none), run once when the step has closed. While disabled nothing is shown and
    // done runs at once. A done still waiting from the step before runs first.
    void ShowStep(const std::string& text, const std::string& target, ThxFunctorBase* done);
    // Fades out; then the layout goes and done runs.
    void Close();
    // Once per game update: the box, arrow and click area follow the target.
    void Update();
    // The element "TutorialWindow" under the save document's root.
    void SaveState(TiXmlElement* root);
    void LoadState(TiXmlElement* root);

    // "TUT_SKIP".
    void OnSkip(void* sender);

    const std::string& Target() const { return target_; }

    bool m_bOpened = false;
    // Set by the skip button: no step is shown. The locations set and clear it too.
    bool m_bDisabled = false;

private:
    void OnClosed(void* sender);
    void RunDone();

    std::unique_ptr<ThxFunctorBase> done_;
    std::string target_;
    float textX_ = 0, textY_ = 0;
    float skipX_ = 0, skipY_ = 0;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
