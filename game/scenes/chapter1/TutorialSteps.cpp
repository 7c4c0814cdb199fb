/*
 * Opens, changes or closes the tutorial window for the scenes; without a gGameApp nothing happens
 * and the tutorial counts as not running.
 */
#include "game/scenes/chapter1/TutorialSteps.h"

#include "game/app/GameApp.h"
#include "game/scenes/chapter1/Screen_01.h"

void ShowTutorialStepOf(const TTutorialSteps& steps, int index) {
    if (!gGameApp)
        return;
    if (index < 0 || size_t(index) >= steps.size() || steps[size_t(index)].second.empty()) {
        CloseTutorialWindow();
        return;
    }
    // Only showing depends on m_bDisabled; the closing above works either way.
    if (!gGameApp->mTutorialWindow.m_bDisabled)
        gGameApp->mTutorialWindow.ShowStep(steps[size_t(index)].first, steps[size_t(index)].second, nullptr);
}

void CloseTutorialWindow() {
    if (gGameApp && gGameApp->mTutorialWindow.m_bOpened)
        gGameApp->mTutorialWindow.Close();
}

bool FirstLocationTutorialRuns() {
    const int kFirstLocation = 7;
    // A scene of another type casts to null and so reads as not started.
    auto* first = gGameApp ? dynamic_cast<TScreen_01*>(gGameApp->GetScene(kFirstLocation)) : nullptr;
    return first && first->m_bTutorialStarted;
}
