/*
 * Sets up a hidden-object scene that is searched twice, each time with its own pool, reward and
 * way of uncovering an object. Pressing the box makes the ring findable in the first search, and
 * using the brush does the same for the medal in the second. The second search waits for the
 * mini-game's progress, and the hints and the open-task answer follow the current stage.
 */
#include "tests/game/scenes/Screen_90H1.h"

#include "game/app/GameApp.h"
#include "tests/game/scenes/TemplateScenes.h"

namespace {

TSearch FirstSearch() {
    TSearch search;
    search.extras = {{"Target_box", nullptr, 14}};
    // Ten widgets under nine names: both coin widgets are listed as "Coins".
    search.pool = {{"Cup", "i_cup"},   {"Bell", "i_bell"}, {"Coins", "i_coin_1"}, {"Coins", "i_coin_2"},
                   {"Comb", "i_comb"}, {"Dice", "i_dice"}, {"Doll", "i_doll"},    {"Fan", "i_fan"},
                   {"Glove", "i_glove"}, {"Horn", "i_horn"}};
    search.keep = 6;
    search.always = {{"Key", "i_key"}, {"Ring", "i_ring", false, true, true}};
    search.rewardWidget = "inventory_wrench";
    search.rewardName = "Wrench";
    return search;
}

TSearch SecondSearch() {
    TSearch search;
    search.extras = {{"Target_dust", "u_brush", 14}};
    search.pool = {{"Apple", "i_apple"}, {"Book", "i_book"}, {"Candle", "i_candle"},
                   {"Hat", "i_hat"},     {"Mask", "i_mask"}, {"Pipe", "i_pipe"}};
    search.keep = 4;
    search.always = {{"Star", "i_star"}, {"Medal", "i_medal", false, false, true}};
    search.rewardWidget = "inventory_hatchet2";
    search.rewardName = "Hatchet";
    search.task = "task_loc_90_h1_hatchet";
    search.taskBeforeWindow = true;
    return search;
}

} // namespace

TScreen_90H1::TScreen_90H1() : THiddenObjectScene(kScene90H1, "screen\\Screen_90H1\\layout.xml", kState90) {
    SetSearches(FirstSearch(), SecondSearch());
}

void TScreen_90H1::SetUp() {
    gGameApp->mInGameMenu.SetFinalAction(std::string());
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
}

void TScreen_90H1::Describe(TSceneSave& save) { save.Bool("m_bBoxOpened", m_bBoxOpened); }

// 2 is the state the mini-game takes when it is solved or skipped.
bool TScreen_90H1::SecondSearchOpens() { return ProgressOf(kState90P1) == 2; }

void TScreen_90H1::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back") {
        LeaveTo(kState90);
    } else if (target == "Target_box") {
        m_bBoxOpened = true;
        RemoveTargetObject("Target_box");
        MakeFindable("i_ring");
    }
}

void TScreen_90H1::OnSceneItemUsed(TUsableObject& usable) {
    if (usable.widgetName == "u_brush")
        MakeFindable("i_medal");
    // The base class still gets the used item after the medal has been made findable.
    THiddenObjectScene::OnSceneItemUsed(usable);
}

bool TScreen_90H1::MakeHint() {
    if (HintHiddenObject() || HintUsableObject())
        return true;
    // The box matters only in the first search, and only until it is opened.
    if (m_iCurState == 0 && !m_bBoxOpened) {
        HintAtWidget("Target_box");
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_90H1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // Stages 0 and 2 always have work here. Stage 1 has some only once the mini-game is solved;
    // until then the answer comes from the location.
    const bool here = m_iCurState == 0 || m_iCurState == 2 || (m_iCurState == 1 && SecondSearchOpens());
    return here || HasOpenTaskIn(kState90, visited);
}
