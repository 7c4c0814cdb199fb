/*
 * Runs a puzzle of three switches, each turning its own lamp on or off, that is solved when all
 * are lit. The lamps are the bits of one number, which is saved and from which the widgets are
 * refreshed. Playing and skipping both end in Solve.
 */
#include "tests/game/scenes/Screen_90P1.h"

#include "game/app/GameApp.h"
#include "tests/game/scenes/TemplateScenes.h"

namespace {

// Three lamps, one bit each: 1 + 2 + 4 = 7.
const int k90P1AllLamps = 7;
const char* const k90P1Switches[] = {"Target_switch_1", "Target_switch_2", "Target_switch_3"};
const char* const k90P1Lamps[] = {"lamp_1_on", "lamp_2_on", "lamp_3_on"};

} // namespace

TScreen_90P1::TScreen_90P1() : TMiniGameScene(kScene90P1, "screen\\Screen_90P1\\layout.xml", kState90) {
    HoldProgressIn(0, 2);
}

void TScreen_90P1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    for (const char* target : k90P1Switches)
        AddTargetObject(target, 2);
}

void TScreen_90P1::SetUp() {
    if (m_iCurState == 0)
        StartPuzzle("Light all three lamps.");
    else
        gGameApp->mInGameMenu.SetFinalAction(std::string());
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
}

void TScreen_90P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    save.Int("m_iLamps", m_iLamps, 0, k90P1AllLamps);
}

void TScreen_90P1::RefreshSceneObjects() {
    TMiniGameScene::RefreshSceneObjects();
    for (int i = 0; i < 3; ++i)
        SetVisible(k90P1Lamps[i], (m_iLamps >> i) & 1);
}

void TScreen_90P1::OnTargetObjectClick(const std::string& target) {
    for (int i = 0; i < 3; ++i)
        if (target == k90P1Switches[i]) {
            if (m_iCurState != 0)
                return;
            // The switch flips its own bit only. With lamps 1 and 3 lit the number is 5; switch 2
            // has i = 1, and 5 ^ 2 = 7 solves it.
            m_iLamps ^= 1 << i;
            if (m_iLamps == k90P1AllLamps)
                Solve();
            RefreshSceneObjects();
            return;
        }
    TMiniGameScene::OnTargetObjectClick(target);
}

void TScreen_90P1::Solve() {
    // State 2 stops the switches and the reset, and lets the second search open.
    m_iCurState = 2;
    EndPuzzle();
    ShowMessage("All three lamps are burning.");
}

void TScreen_90P1::Skip() {
    // Solve doesn't touch the lamps, so they are all lit first.
    m_iLamps = k90P1AllLamps;
    Solve();
    RefreshSceneObjects();
}

void TScreen_90P1::ResetPuzzle() {
    if (m_iCurState != 0)
        return;
    m_iLamps = 0;
    RefreshSceneObjects();
}

bool TScreen_90P1::MakeHint() {
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_90P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    return m_iCurState < 2 || HasOpenTaskIn(kState90, visited);
}
