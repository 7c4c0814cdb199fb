#include "tests/game/scenes/Screen_90H1.h"

#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"
#include "tests/game/scenes/TemplateScenes.h"

namespace {

// The search: display name (looked up for the scene) and piece widget, in list order.
const struct {
    const char* name;
    const char* widget;
} k90H1Objects[] = {
    {"Cup", "i_cup"},
    {"Bell", "i_bell"},
    {"Coins", "i_coin_1"},
    {"Coins", "i_coin_2"},
};

} // namespace

TScreen_90H1::TScreen_90H1() : THiddenObjectScene("90H1", 1901, "screen\\Screen_90H1\\layout.xml", kState90) {}

void TScreen_90H1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    for (const auto& object : k90H1Objects)
        AddHiddenObject(Loc.GetHiddenObjectName(SceneName().c_str(), object.name), object.widget, 0, "", true, true,
                        false, false);
    FillObjectList();
}

void TScreen_90H1::SetUp() {
    gGameApp->mInGameMenu.SetFinalAction(std::string());
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
}

void TScreen_90H1::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back")
        LeaveTo(kState90);
}

void TScreen_90H1::OnHiddenObjectsFound() {
    if (m_iCurState != 0)
        return;
    GiveReward("inventory_wrench", "Wrench");
    m_iCurState = 1;
    RefreshSceneObjects();
}

bool TScreen_90H1::MakeHint() {
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_90H1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    return m_iCurState == 0 || HasOpenTaskIn(kState90, visited);
}
