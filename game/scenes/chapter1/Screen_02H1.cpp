/*
 * Runs two searches for hidden objects in one place, told apart by m_iCurState: 0 is the first
 * search, 1 its end, 2 the second search and 3 the end of both. Each list mixes objects that can
 * be clicked from the start with three that must first be made findable by using an item, mending
 * something or clicking a target. AfterLoadState builds the second search when the range finder
 * has come far enough. Beside this runs a tutorial whose step, m_iCurrentMessage, moves with
 * presses, the item on the cursor and the slingshot. RefreshSceneObjects brings the widgets in
 * line with these states.
 */
#include "game/scenes/chapter1/Screen_02H1.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter1/CampRules.h"
#include "game/scenes/chapter1/TutorialSteps.h"

namespace {

const int kCamp = 9, kRangeFinder = 46;

const char* const kStone = "screen\\Screen_02_h1\\stone.xml";
const char* const kSword = "screen\\Screen_02_h1\\sword.xml";
const char* const kSlingshot = "screen\\Screen_02_h1\\slingshot.xml";
const char* const kCuneiform = "screen\\Screen_02_h1\\cuneiform.xml";
const char* const kDeer = "screen\\Screen_02_h1\\deer.xml";
const char* const kLoop = "screen\\Screen_02_h1\\loop_after_start.xml";

const int kScutchSound = 152;

// A name to be translated and its widget in the layout. Names may repeat, as with the two brushes;
// the widget tells the entries apart.
struct TObjectEntry {
    const char* name;
    const char* widget;
};

// Each search's pool in list order, of which a random few are kept.
const TObjectEntry kSearch1Pool[] = {
    {"Italy", "i_Italy"}, {"Nika", "i_Nika"}, {"Bay Leaf", "i_bay_leaf"}, {"Brush", "i_brush_1"},
    {"Brush", "i_brush_2"}, {"Bull", "i_bull"}, {"Chain", "i_chain"},    {"Claw", "i_claw"},
    {"Coin", "i_coin"},     {"Cross", "i_cross"}, {"Crown", "i_crown"},   {"Ear", "i_ear"},
    {"Five", "i_five"},     {"Gallipot", "i_gallipot"},
};
const TObjectEntry kSearch2Pool[] = {
    {"Heart", "i_heart"},     {"Knight", "i_knight"}, {"Lion Head", "i_lion_head"}, {"Moon", "i_moon"},
    {"Night Butterfly", "i_night_butterfly"},         {"Noose", "i_noose"},         {"Pawn", "i_pawn"},
    {"Pencil", "i_pencil"},   {"Pipe", "i_pipe"},     {"Pisces", "i_pisces"},       {"Poppy", "i_poppy"},
    {"Ruler", "i_ruler"},     {"Rusty Ring", "i_rusty_ring"},                       {"Snail", "i_snail"},
    {"Star", "i_star"},       {"Ticket", "i_ticket"},
};
// The interactive objects, findable once made so.
const TObjectEntry kSearch1Interactive[] = {{"Cuneiform", "i_cuneiform"}, {"Slingshot", "i_slingshot"},
                                            {"Amphora", "i_amphora"}};
const TObjectEntry kSearch2Interactive[] = {{"Centripede", "i_centripede"}, {"Deer", "i_deer"},
                                            {"Sword Tip", "i_sword_tip"}};

// The widget is what a press at the point lands on.
bool Under(const char* widgetName, int x, int y) {
    // True when the widget is the very one the hit test returns, so a widget that lies under
    // another, or is missing, gives false.
    Zestra::WidgetManager* manager = gGameApp ? gGameApp->GetWidgetManager() : nullptr;
    hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidgetIfAny(widgetName) : nullptr;
    return manager && widget && manager->HitTest(x, y, nullptr, nullptr) == widget->GetFrameworkWidget();
}

// Element k of both arrays belongs to bit k of m_iAmphoraFlags: a shard to pick up, and the same
// shard set in place.
const char* const kShards[4] = {"u_amphora1", "u_amphora2", "u_amphora3", "u_amphora4"};
const char* const kPlacedShards[4] = {"amphora1", "amphora2", "amphora3", "amphora4"};

} // namespace

TScreen_02H1::TScreen_02H1() : THiddenObjectScene("02H1", 1021, "screen\\Screen_02_H1\\layout.xml", kCamp) {
    const char* const file = "Screen_02H1";
    const std::string sling = Loc.GetMessage(
        file, "There are several interactive objects in such scenes. They are indicated with color on your list. To "
              "make a slingshot put a sling to the wooden handle.");
    // m_iCurrentMessage indexes this list and other methods test it for 0, 1 and 2, so the order
    // is fixed. Steps 1 and 2 share one text and differ in the widget pointed at: first the sling,
    // then the handle it belongs on.
    tutorialSteps_ = {
        {Loc.GetMessage(file, "You have to find all the items on your list to receive a special tool from it to help "
                              "you with your investigation. This item will be stored in your inventory so you can use "
                              "it later. Click the Hint button in a Hidden Object Scene and an item from your list "
                              "will be revealed in the scene. After each hint, you'll need to let your hint meter "
                              "recharge before you can use it again."),
         "GAMEMENU_coulisse"},
        {sling, "u_sling"},
        {sling, "Target_slingshot"},
        {Loc.GetMessage(file, "Congratulations! You've made a slingshot - now you may take it. Click on it and then "
                              "find all other hidden items."),
         "i_slingshot"},
    };
}

// ---- entering ----

void TScreen_02H1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddUsableObject("Target_slingshot", "u_sling", true, 14, false);
    AddUsableObject("Target_cuneiform", "u_scutch", true, 14, false);
    for (const char* shard : kShards)
        AddTargetObject(shard, 14);
    AddTargetObject("Target_amphora", 2);
    const char* const file = SceneName().c_str();
    for (const TObjectEntry& entry : kSearch1Pool)
        AddHiddenObject(Loc.GetHiddenObjectName(file, entry.name), entry.widget, 0, "", true, true, false, false);
    // Cuts the 14 objects added so far to 9. It has to come before the interactive ones, or some
    // of those could be dropped; with them the list has 12.
    LimitHiddenObjects(9);
    const bool coloured = CurrentDifficulty() == 1;
    // These start out of reach, and MakeFindable opens each when its own task is done. At
    // difficulty 1 they are coloured.
    for (const TObjectEntry& entry : kSearch1Interactive)
        AddHiddenObject(Loc.GetHiddenObjectName(file, entry.name), entry.widget, 0, "", false, true, false, coloured);
    FillObjectList();
}

void TScreen_02H1::AfterLoadState() {
    THiddenObjectScene::AfterLoadState();
    Update();
    // The second search waits for state 1 and a range finder progress of 2. BuildHiddenObjectList
    // sets state 2, so a later entry does not build it again with another random choice.
    if (m_iCurState == 1 && ProgressOf(kRangeFinder) >= 2)
        BuildHiddenObjectList();
    if (TutorialRuns()) {
        if (m_iCurrentMessage < 0)
            NextTutorialStep();
        else
            ShowTutorialStep();
    }
}

void TScreen_02H1::SetUp() {
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    gGameApp->mInGameMenu.SetFinalAction(std::string());
    PlayLooping(kLoop);
}

void TScreen_02H1::BuildHiddenObjectList() {
    ResetObjects(false, false, false, true);
    const char* const file = SceneName().c_str();
    for (const TObjectEntry& entry : kSearch2Pool)
        AddHiddenObject(Loc.GetHiddenObjectName(file, entry.name), entry.widget, 0, "", true, true, false, false);
    // Keeps 8 of the 16 in the pool. The scutch, this search's reward, is added after the cut so
    // that it is sure to be on the list, and the three interactive objects make it 12.
    LimitHiddenObjects(8);
    AddHiddenObject(Loc.GetHiddenObjectName(file, "Scutch"), "i_scutch", 0, "", true, true, false, false);
    const bool coloured = CurrentDifficulty() == 1;
    for (const TObjectEntry& entry : kSearch2Interactive)
        AddHiddenObject(Loc.GetHiddenObjectName(file, entry.name), entry.widget, 0, "", false, true, false, coloured);
    AddTargetObject("u_stone", 14);
    AddUsableObject("Target_deer", "u_roga", true, 14, false);
    AddTargetObject("Target_sword_tip", 14);
    AddTargetObject("sw_handle", 14);
    FillObjectList();
    // Set before the refresh, which hides i_scutch below state 2 and u_scutch from it on.
    m_iCurState = 2;
    RefreshSceneObjects();
}

// ---- the tutorial ----

bool TScreen_02H1::TutorialRuns() const { return FirstLocationTutorialRuns(); }

void TScreen_02H1::NextTutorialStep() {
    if (!TutorialRuns())
        return;
    // Counting on from the last step, 3, gives 4, which has no entry and so closes the window.
    ++m_iCurrentMessage;
    ShowTutorialStep();
}

void TScreen_02H1::ShowTutorialStep() { ShowTutorialStepOf(tutorialSteps_, m_iCurrentMessage); }

bool TScreen_02H1::MouseDown(int x, int y, int button, int clicks) {
    if (m_iCurrentMessage == 0) {
        // Asked before the refresh lifts the cover: a press on it is taken here and reaches
        // nothing under it; one beside it (the panel, the menu) goes on to what it falls on.
        const bool onCover = Under("Target_Blocker", x, y);
        if (TutorialRuns()) {
            m_iCurrentMessage = 1;
            ShowTutorialStep();
        }
        RefreshSceneObjects();
        return onCover;
    }
    return THiddenObjectScene::MouseDown(x, y, button, clicks);
}

void TScreen_02H1::GoBack() {
    if (IsFadingOut())
        return;
    // Refused early in the tutorial with the sound alone; the leave plays it itself.
    if (TutorialRuns() && m_iCurrentMessage < 2)
        gGameApp->mSoundBank.Play(10, false);
    else
        LeaveTo(kCamp);
}

void TScreen_02H1::UpdateScene() {
    if (!gGameApp || gGameApp->mTutorialWindow.m_bDisabled || m_bSlingSet)
        return;
    // Follows the sling between steps 1 and 2. Taking it onto the cursor at step 1 moves the
    // window to the handle; letting it go at step 2 sends the tutorial back to 1. Once m_bSlingSet
    // is true none of this runs.
    hxWidget* held = gGameApp->mCursor.GetAttachedWidget();
    if (held && std::string(held->GetName()) == "u_sling" && m_iCurrentMessage == 1) {
        CloseTutorialWindow();
        NextTutorialStep();
    } else if (!held && m_iCurrentMessage == 2) {
        hxWidget* sling = g_pHxManager ? g_pHxManager->FindWidgetIfAny("u_sling") : nullptr;
        // While the dropped sling still flies back, the step waits, so the window does not point
        // at a moving widget. A missing sling counts as landed.
        if (!sling || !gGameApp->mInventory.IsWidgetFlying(sling)) {
            m_iCurrentMessage = 1;
            CloseTutorialWindow();
            ShowTutorialStep();
        }
    }
}

// ---- the click script ----

void TScreen_02H1::MakeFindable(const char* widget) {
    SetHiddenObjectAccessible(widget);
    SetHiddenObjectDependency(widget, false);
}

void TScreen_02H1::OnHiddenObjectClick(hxWidget* sender) {
    if (!sender)
        return;
    if (std::string(sender->GetName()) == "i_slingshot")
        NextTutorialStep();
    THiddenObjectScene::OnHiddenObjectClick(sender);
}

void TScreen_02H1::OnTargetObjectClick(const std::string& target) {
    if (!gGameApp)
        return;
    const std::string heldName = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kCamp);
    } else if (target.find("u_amphora") != std::string::npos) {
        if (hxWidget* shard = g_pHxManager ? g_pHxManager->FindWidgetIfAny(target) : nullptr)
            gGameApp->mCursor.AttachWidget(shard, TGameCursor::kFlyHome, false);
    } else if (target == "Target_amphora") {
        if (heldName.empty()) {
            ShowMessage("The amphora is broken - I need somehow to fix it...");
        } else if (heldName.find("u_amphora") != std::string::npos) {
            // Only the four shards have a bit of their own.
            if (const int k = NumberInName(heldName, 9, 1, 4)) {
                // Shard 3 sets bit 2, value 4. The shards may come in any order, and 15 means that
                // all four bits are set.
                m_iAmphoraFlags |= 1 << (k - 1);
                gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, true);
                if (m_iAmphoraFlags == 15)
                    MakeFindable("i_amphora");
                RefreshSceneObjects();
            }
        }
    } else if (target == "Target_slingshot") {
        if (!m_bSlingSet)
            ShowMessage("The string is missing on this slingshot handle...");
    } else if (target == "Target_cuneiform") {
        ShowMessage("A perfect table for cuneiform.");
    } else if (target == "Target_deer") {
        if (!m_bRogaUsed)
            ShowMessage("An animal without antlers.");
    } else if (target == "u_stone") {
        m_bStoneClicked = true;
        PlayOnce(kStone);
        RemoveTargetObject("u_stone");
        MakeFindable("i_centripede");
    } else if (target == "Target_sword_tip" || target == "sw_handle") {
        // Either part triggers the same step, so both targets go together; leaving one would let
        // the animation be played twice.
        m_bSwordTipClicked = true;
        PlayOnce(kSword);
        RemoveTargetObject("Target_sword_tip");
        RemoveTargetObject("sw_handle");
        MakeFindable("i_sword_tip");
        RefreshSceneObjects();
    }
}

void TScreen_02H1::OnSceneItemUsed(TUsableObject& usable) {
    if (usable.widgetName == "u_sling" && usable.onWidgetName == "Target_slingshot") {
        // Moves on from step 2 to 3, which invites the player to take the slingshot. m_bSlingSet
        // then stops UpdateScene from reading the empty hand as a dropped sling and going back.
        NextTutorialStep();
        m_bSlingSet = true;
        PlayOnce(kSlingshot);
        MakeFindable("i_slingshot");
        THiddenObjectScene::OnSceneItemUsed(usable);
    } else if (usable.widgetName == "u_scutch" && usable.onWidgetName == "Target_cuneiform") {
        // This branch clears the cursor, marks the click as handled and removes the usable itself,
        // where the other branches leave the rest to the base class.
        gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, true);
        gGameApp->mCursor.NoteClickHandled();
        RemoveUsableObject("u_scutch");
        gGameApp->mSoundBank.Play(kScutchSound, false);
        PlayOnce(kCuneiform);
        MakeFindable("i_cuneiform");
    } else if (usable.widgetName == "u_roga" && usable.onWidgetName == "Target_deer") {
        m_bRogaUsed = true;
        PlayOnce(kDeer);
        MakeFindable("i_deer");
        THiddenObjectScene::OnSceneItemUsed(usable);
    } else {
        THiddenObjectScene::OnSceneItemUsed(usable);
    }
}

void TScreen_02H1::OnHiddenObjectsFound() {
    // The searches run in states 0 and 2; the odd state that follows each means it is finished.
    if (m_iCurState == 0) {
        GiveReward("inventory_slingshot", "Slingshot", "task_loc_02_glowing_from_hole");
        m_iCurState = 1;
    } else {
        GiveReward("inventory_scutch", "Scutch");
        m_iCurState = 3;
    }
    RefreshSceneObjects();
}

// ---- the widgets ----

void TScreen_02H1::RefreshSceneObjects() {
    THiddenObjectScene::RefreshSceneObjects();
    const bool assembled = m_iAmphoraFlags == 15;
    // With flags 5, binary 0101, shards 1 and 3 are hidden as loose pieces and shown in place. At
    // 15 the placed pieces and the broken amphora give way to i_amphora.
    for (int k = 0; k < 4; ++k) {
        const bool placed = (m_iAmphoraFlags & (1 << k)) != 0;
        SetVisible(kShards[k], !placed);
        SetVisible(kPlacedShards[k], placed && !assembled);
    }
    SetVisible("Target_Blocker", m_iCurrentMessage == 0 && TutorialRuns());
    SetVisible("amphora", !assembled);
    // The finished amphora is switched by its colour, 0 until all shards are in place, and not by
    // SetVisible like the rest.
    if (hxWidget* amphora = g_pHxManager ? g_pHxManager->FindWidgetIfAny("i_amphora") : nullptr)
        amphora->SetPropertyByName("Color", assembled ? "0xFFFFFFFF" : "0", 0);
    SetVisible("Target_amphora", !assembled);
    SetVisible("Target_sword_tip", !m_bSwordTipClicked);
    // The first search has u_scutch as a tool and the second has i_scutch as an object to find, so
    // the one not in play is hidden. Neither is switched on here.
    if (m_iCurState < 2)
        SetVisible("i_scutch", false);
    else
        SetVisible("u_scutch", false);
}

// ---- hints ----

bool TScreen_02H1::MakeHint() {
    // Objects that can be found and items that can be used come first; what follows covers the
    // shards, the stone and the sword, which are plain targets.
    if (HintHiddenObject() || HintUsableObject())
        return true;
    if (m_iCurState == 0) {
        for (int k = 0; k < 4; ++k)
            if (!(m_iAmphoraFlags & (1 << k))) {
                HintAtWidget(kShards[k]);
                gGameApp->mHintManager.HintSecondAtName("Target_amphora");
                return true;
            }
        HintAtWidget("Target_Back");
        return false;
    }
    if (!m_bStoneClicked) {
        HintAtWidget("u_stone");
        return true;
    }
    if (!m_bSwordTipClicked) {
        HintAtWidget("sw_handle");
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_02H1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // State 1 opens up again when the range finder reaches 2, the same condition on which
    // AfterLoadState builds the second search. The two have to agree, or the camp would point here
    // for nothing.
    switch (m_iCurState) {
    case 0:
    case 2: return true;
    case 1: return ProgressOf(kRangeFinder) >= 2;
    default: return false;
    }
}

// ---- the saved state ----

void TScreen_02H1::Describe(TSceneSave& save) {
    save.Int("m_iAmphoraFlags", m_iAmphoraFlags, 0, 15);
    save.Bool("m_bStoneClicked", m_bStoneClicked);
    save.Bool("m_bSwordTipClicked", m_bSwordTipClicked);
    save.Bool("m_bRogaUsed", m_bRogaUsed);
    save.Bool("m_bSlingSet", m_bSlingSet);
    save.Int("m_iCurrentMessage", m_iCurrentMessage, -1, int(tutorialSteps_.size()));
    // No end callbacks here: the flags and MakeFindable take effect at the click, so nothing waits
    // for an animation's end.
    save.PlayState("stone", kStone);
    save.PlayState("sword", kSword);
    save.PlayState("slingshot", kSlingshot);
    save.PlayState("cuneiform", kCuneiform);
    save.PlayState("deer", kDeer);
}
