/*
 * Runs the station hall on a set of progress flags. A click on a target or the taking of an item
 * sets a flag, RefreshSceneObjects turns the flags into what is seen, and Describe hands them to
 * the save. Some objects are registered on entry, others are added by the click that uncovers
 * them, so the order of play is built into OnTargetObjectClick and OnPickableTaken. MakeHint and
 * HasOpenTask test the same flags in much the same order and have to change with them. The hall
 * also reads flags of the clock's scene, but does not write them.
 */
#include "game/scenes/chapter3/Screen_22.h"

#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter3/Screen_22P1.h"

namespace {

// Game states as LeaveTo takes them. 49 is also the number under which Clock() looks up the
// neighbouring scene.
const int kStationYard = 30, kStationClock = 49;
// Index of the frog's close-up, counted from 0 in the order of the AddCloseUp calls; OpenZoom2
// relies on the same 1.
const int kZoomFrog = 1;

// The hall's animations live in the folder spelled in lower case.
const char* const kLoop = "screen\\screen_22\\loop_after_start.xml";
const char* const kUseAcid = "screen\\Screen_22\\use_acid.xml";
const char* const kClickSkeleton = "screen\\Screen_22\\click_skeleton.xml";
const char* const kClickLantern = "screen\\Screen_22\\click_lantern.xml";
const char* const kClickFrog = "screen\\Screen_22\\zoom_2\\click_frog.xml";
const char* const kUseButterflies = "screen\\Screen_22\\zoom_2\\use_butterflyes.xml";
const char* const kPage2 = "screen\\Screen_22\\zoom_1\\z1_page2.xml";
const char* const kPage3 = "screen\\Screen_22\\zoom_1\\z1_page3.xml";
const char* const kPage2Back = "screen\\Screen_22\\zoom_1\\z1_page2_back.xml";
const char* const kPage3Back = "screen\\Screen_22\\zoom_1\\z1_page3_back.xml";

const char* const kAcid = "inventory_acid";
const char* const kButterflies = "inventory_butterflyes";
const char* const kFrog = "z2_Target_use_butterflyes";

// Hints and open tasks ask whether an item is carried. Clicks compare HeldItemName() instead,
// which is empty when nothing is in hand.
bool Holds(const char* item) { return TScene::Carries(item); }

TScreen_22P1* Clock() { return TScene::SceneAt<TScreen_22P1>(kStationClock); }

} // namespace

TScreen_22::TScreen_22() : TLocationScene(StoryScene(48), "screen\\Screen_22\\layout.xml") {
    // The order of these two calls fixes the indices: the diary is 0, the frog 1. Swapping them
    // would make OpenZoom1 open the frog.
    AddCloseUp({"screen\\Screen_22\\zoom_1\\layout.xml", "", 524, 423, {"z1_cloth_wrapping"}, &m_bZoom1});
    AddCloseUp({"screen\\Screen_22\\zoom_2\\layout.xml", "", 842, 338, {"z2_locker_key", "z2_acid"}, &m_bZoom2});
    // m_iCurState is 0 until the arrival message has been shown and 1 after it.
    HoldProgressIn(0, 1);
}

// ---- entering ----

void TScreen_22::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject("Target_Screen_22_p1", 13);
    AddTargetObject("Target_use_acid", 2);
    AddTargetObject("Target_click_skeleton", 1);
    // The lantern starts as a mere target that answers with a message; the acid later swaps it for
    // a pickable of the same name.
    AddTargetObject("lantern2", 2);
    AddPickableObject("bast-basket", "inventory_bast-basket", Loc.GetInventoryName("Bast Basket"), "", true, false);
    AddPickableObject("z1_cloth_wrapping", "inventory_cloth_wrapping", Loc.GetInventoryName("Cloth Wrapping"), "", true,
                      false);
    AddPickableObject("z2_acid", kAcid, Loc.GetInventoryName("Acid"), "", true, false);
    // The frog is a target from the start, but z2_locker_key, glass_shards and Target_zoom_1 are
    // not registered here: the click that frees each of them adds it.
    AddTargetObject(kFrog, 2);
}

void TScreen_22::LoadState(bool stateOnly) {
    // Has to run before the page is set, so that a saved m_iCurPage cannot overwrite the 1.
    TLocationScene::LoadState(stateOnly);
    // The page animations are not saved: the diary opens on its first page.
    m_iCurPage = 1;
}

void TScreen_22::SetUp() {
    GrantTesterItem("Acid", kAcid);
    GrantTesterItem("Butterflies", kButterflies);
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
    PlayLooping(kLoop);
}

void TScreen_22::OnFadeInDone() {
    // The message comes once: the state moves on to 1 below, and a later fade-in returns here.
    if (m_iCurState != 0)
        return;
    ShowMessage("How could this be - a lantern is glowing in so desolated place. Who could fire it up? I doubt that it "
                "was this skeleton. But I'd better be on alert... just in case.");
    m_iCurState = 1;
}

void TScreen_22::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    const TScreen_22P1* clock = Clock();
    // Without a clock scene the hall keeps its untouched look: the way there open, the penknife in
    // place, the door shut.
    const bool leverTaken = clock && clock->m_bTrainLeverTaken;
    const bool sparkles = CurrentDifficulty() < 2;
    SetVisible("Particle_zoom_1", sparkles && !m_bClothWrappingTaken);
    // Two items lie in this close-up, so the sparkle goes out with the second: acid taken and key
    // still there keeps it lit.
    SetVisible("Particle_zoom_2", sparkles && !(m_bLockerKeyTaken && m_bAcidTaken));
    SetVisible("Particle_Screen_22_p1", sparkles && !leverTaken);
    SetVisible("Particle_use_acid", sparkles && !m_bAcidUsed);
    SetVisible("Target_Screen_22_p1", !leverTaken);
    SetVisible("Target_click_skeleton", !m_bSkeletonClicked);
    SetVisible("Target_zoom_1", m_bSkeletonClicked);
    // The diary's pages turn once its wrapping is off.
    for (const char* page : {"z1_Target_prev_page", "z1_Target_next_page"})
        ShowSpot(page, m_bClothWrappingTaken);
    // Blocks like this one hide and never show. While the flag is false the widgets are left as
    // they are.
    if (m_bAcidTaken)
        for (const char* widget : {"z2_nameplate", "z2_nameplate_sh", "z2_text"})
            SetVisible(widget, false);
    SetVisible("z2_eye", m_bButterfliesUsed && m_bZoom2);
    // An opened close-up shows its whole layout: the key shows once the frog lets it go.
    if (!m_bButterfliesUsed)
        SetVisible("z2_locker_key", false);
    if (m_bLanternTaken)
        for (const char* widget : {"lantern2_sh", "lantern2_l1", "lantern2_l2", "lantern2_l3", "lantern2_blik"})
            SetVisible(widget, false);
    SetVisible("penknife", !(clock && clock->m_bPenknifeTaken));
    SetVisible("door_open", clock && clock->m_bDoorOpened);
    SetVisible("acid", !m_bAcidTaken);
}

// ---- playing ----

void TScreen_22::OnTargetObjectClick(const std::string& target) {
    // Targets that want an item have three answers: an empty hand gets a message, the right item
    // does the step, and another item in hand does nothing.
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kStationYard, "Target_Screen_12");
    } else if (target == "Target_Screen_22_p1") {
        LeaveTo(kStationClock, target);
    } else if (target == "Target_use_acid") {
        if (held.empty()) {
            ShowMessage("If I could get rid of this chain the lantern is myne. But they are so thick and sturdy... I'll "
                        "cut them for ever. It's better to dissolve it with acid.");
        } else if (held == kAcid) {
            // Set before the refresh at the end of this branch, which reads it to put out the
            // sparkle.
            m_bAcidUsed = true;
            PlayOnce(kUseAcid);
            // Target and pickable share one widget name, so the first has to go before the second
            // takes its place.
            RemoveTargetObject("lantern2");
            AddPickableObject("lantern2", "inventory_lantern2", Loc.GetInventoryName("Lantern"), "Particle_lantern2", true,
                              false);
            UseUp(kAcid);
            RemoveTargetObject(target);
            RefreshSceneObjects();
        }
    } else if (target == kFrog) {
        if (held.empty()) {
            ShowMessage("How could I distract it? I know that one who is well fed goes to sleep and frogs like "
                        "butterflyes...");
            PlayOnce(kClickFrog);
        } else if (held == kButterflies) {
            m_bButterfliesUsed = true;
            PlayOnce(kUseButterflies);
            // The key becomes an item here and not in RegisterObjects, so it cannot be taken past
            // an unfed frog.
            AddPickableObject("z2_locker_key", "inventory_locker_key", Loc.GetInventoryName("Locker Key"), "", true,
                              false);
            UseUp(kButterflies);
            RemoveTargetObject(target);
            RefreshSceneObjects();
        }
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "Target_click_skeleton") {
        ShowMessage("What? His hand moved?! No-no... it is only my imagination.");
        m_bSkeletonClicked = true;
        PlayOnce(kClickSkeleton);
        AddPickableObject("glass_shards", "inventory_glass_shards", Loc.GetInventoryName("Glass Shards"),
                          "Particle_glass_shards", true, false);
        // The skeleton's target gives way to the diary's, and the refresh shows the new one
        // through m_bSkeletonClicked.
        RemoveTargetObject(target);
        AddTargetObject("Target_zoom_1", 13);
        RefreshSceneObjects();
    } else if (target == "z1_Target_next_page") {
        TurnPage(1);
    } else if (target == "z1_Target_prev_page") {
        TurnPage(-1);
    } else if (target == "lantern2" && !m_bAcidUsed) {
        PlayOnce(kClickLantern);
        ShowMessage("A chain holds this high hanging lantern firmly. I'd better get rid of the chain if I want this "
                    "lantern.");
    }
}

// The animation is chosen by the page being left, so it is picked before m_iCurPage changes.
// Forward from 1 plays kPage2 and ends on 2; back from 3 plays kPage3Back and ends on 2. At either
// end the call does nothing, which keeps the page within the 1 to 3 given in Describe.
void TScreen_22::TurnPage(int step) {
    if (step > 0) {
        if (m_iCurPage >= 3)
            return;
        PlayOnce(m_iCurPage == 1 ? kPage2 : kPage3);
    } else {
        if (m_iCurPage < 2)
            return;
        PlayOnce(m_iCurPage == 2 ? kPage2Back : kPage3Back);
    }
    m_iCurPage += step;
}

// Sets the item's flag before the refresh that reads it, and hands the item to the base last,
// whether or not its name is known here.
void TScreen_22::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    bool known = true;
    if (name == "bast-basket") {
        m_bBastBasketTaken = true;
    } else if (name == "lantern2") {
        m_bLanternTaken = true;
    } else if (name == "glass_shards") {
        if (gGameApp)
            gGameApp->AddTask("task_loc_22_make_fake_crystal");
        m_bGlassShardsTaken = true;
    } else if (name == "z1_cloth_wrapping") {
        if (gGameApp)
            gGameApp->AddTask("task_loc_22_z1_diary_of_soldier");
        // The page spots are added with the wrapping gone, so the diary cannot be leafed through
        // while it is covered.
        AddTargetObject("z1_Target_next_page", 8);
        AddTargetObject("z1_Target_prev_page", 7);
        m_bClothWrappingTaken = true;
    } else if (name == "z2_acid") {
        m_bAcidTaken = true;
        CloseFrogCloseUpWhenDone();
    } else if (name == "z2_locker_key") {
        m_bLockerKeyTaken = true;
        CloseFrogCloseUpWhenDone();
    } else {
        known = false;
    }
    if (known)
        RefreshSceneObjects();
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_22::CloseFrogCloseUpWhenDone() {
    // Called after each of the two items, as they can be taken in either order. The first call
    // finds one flag still false and leaves the close-up open.
    if (!(m_bAcidTaken && m_bLockerKeyTaken))
        return;
    // It closes through "S22_ZOOM2_CLOSE".
    StartClose(kZoomFrog);
    RetireTarget("Target_zoom_2");
}

// ---- hints ----

bool TScreen_22::CloseUpHint() {
    // MakeHint comes here when a close-up is open and HintPickableObject has found nothing to
    // point at.
    if (m_bZoom1) {
        if (m_bSkeletonClicked && !m_bClothWrappingTaken)
            return false;
        return HintOutsideCloseUp();
    }
    if (!m_bAcidTaken)
        return false;
    if (!m_bButterfliesUsed && Holds(kButterflies)) {
        ShowMessage("Butterflies can help me here...");
        HintAtWidget(kFrog);
        return true;
    }
    if (m_bButterfliesUsed && !m_bLockerKeyTaken)
        return false;
    // Reached when the key is taken, or when the frog is unfed and no butterflies are carried:
    // either way the next step lies elsewhere.
    return HintOutsideCloseUp();
}

// Walks the hall's steps in the order of play and stops at the first open one. Using the acid or
// the butterflies is skipped while that item is not carried, so the player is not sent to a spot
// that cannot be solved yet.
bool TScreen_22::MakeHint() {
    if (HintPickableObject())
        return true;
    if (m_bZoom1 || m_bZoom2)
        return CloseUpHint();
    if (!m_bBastBasketTaken)
        return false;
    if (!m_bSkeletonClicked) {
        HintAtWidget("Target_click_skeleton");
        return true;
    }
    if (!m_bGlassShardsTaken)
        return false;
    if (!m_bAcidUsed && Holds(kAcid)) {
        HintAtWidget("Target_use_acid");
        return true;
    }
    if (m_bAcidUsed && !m_bLanternTaken)
        return false;
    if (!m_bClothWrappingTaken) {
        HintAtWidget("Target_zoom_1");
        return false;
    }
    // Three reasons to visit the frog. With the acid taken and the butterflies neither used nor
    // carried, none of them holds and the hint goes on to the exits.
    if (!m_bAcidTaken || (!m_bButterfliesUsed && Holds(kButterflies)) || (m_bButterfliesUsed && !m_bLockerKeyTaken)) {
        HintAtWidget("Target_zoom_2");
        return false;
    }
    HintAtWidget(HasOpenTaskFromHere(kStationClock) ? "Target_Screen_22_p1" : "Target_Back");
    return false;
}

bool TScreen_22::HasOpenTask(std::vector<int>& visited) {
    // A scene for which Visit answers false reports nothing, which ends a search that comes round
    // in a circle.
    if (!Visit(visited))
        return false;
    if (!m_bBastBasketTaken || !m_bSkeletonClicked || !m_bGlassShardsTaken)
        return true;
    if (!m_bAcidUsed && Holds(kAcid))
        return true;
    if ((m_bAcidUsed && !m_bLanternTaken) || !m_bClothWrappingTaken || !m_bAcidTaken)
        return true;
    if (!m_bButterfliesUsed && Holds(kButterflies))
        return true;
    if (m_bButterfliesUsed && !m_bLockerKeyTaken)
        return true;
    // With the hall itself done for now, the answer is the clock's; visited goes along so that the
    // search stays finite.
    return HasOpenTaskIn(kStationClock, visited);
}

// ---- the saved state ----

void TScreen_22::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bAcidUsed", m_bAcidUsed);
    save.Bool("m_bSkeletonClicked", m_bSkeletonClicked);
    save.Bool("m_bBastBasketTaken", m_bBastBasketTaken);
    save.Bool("m_bLanternTaken", m_bLanternTaken);
    save.Bool("m_bGlassShardsTaken", m_bGlassShardsTaken);
    save.Bool("m_bButterfliesUsed", m_bButterfliesUsed);
    save.Bool("m_bClothWrappingTaken", m_bClothWrappingTaken);
    save.Bool("m_bAcidTaken", m_bAcidTaken);
    save.Bool("m_bLockerKeyTaken", m_bLockerKeyTaken);
    save.Int("m_iCurPage", m_iCurPage, 1, 3);
    // These go with steps that also set a flag. The answers of the lantern and the frog to a plain
    // click are left out.
    save.PlayState("use_acid", kUseAcid);
    save.PlayState("click_skeleton", kClickSkeleton);
    save.PlayState("use_butterflyes", kUseButterflies);
}
