/*
 * Runs a location whose work is to light a lamp and take a chest key, with a note and two
 * neighbouring scenes beside it. A press arrives as a target's name and starts an animation, a
 * story, a close-up or the way out. The lamp and note flags are set in callbacks, the key flag as
 * the key is taken. Describe lists these flags for the save, while MakeHint and HasOpenTask read
 * the lamp and key flags to tell whether work is left.
 */
#include "tests/game/scenes/Screen_90.h"

#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "tests/game/scenes/TemplateScenes.h"

namespace {

const char* const k90Lamp = "screen\\Screen_90\\lamp.xml";
const char* const k90Leaves = "screen\\Screen_90\\loop_leaves.xml";
// These must match the order of the AddCloseUp calls in the constructor: the chest is added first
// and so is 0.
const int kZoomChest = 0, kZoomLock = 1;

} // namespace

TScreen_90::TScreen_90()
    : TLocationScene(kScene90, "screen\\Screen_90\\layout.xml"),
      story_(AddStory(kState90, 1900, "screen\\Trailer_90_1")) {
    AddCloseUp({"screen\\Screen_90\\zoom_1\\layout.xml", "", 510, 495, {"z1_key"}, &m_bZoom1});
    TCloseUp lock{"screen\\Screen_90\\zoom_2\\layout.xml", "", 300, 600, {}, nullptr};
    lock.usables = {"z2_oilcan"};
    lock.layer = 11;
    AddCloseUp(std::move(lock));
    HoldProgressIn(0, 0); // no stages of its own
}

void TScreen_90::RegisterObjects() {
    AddTargetObject("Target_Screen_90H1", 6);
    AddTargetObject("Target_Screen_90P1", 8);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject("Target_note", 2);
    AddTargetObject("Target_lamp", 2);
    AddPickableObject("z1_key", "inventory_chest_key", Loc.GetInventoryName("Chest Key"), "", true, false);
    AddUsableObject("z2_Target_lock", "z2_oilcan", true, 14, false);
}

void TScreen_90::SetUp() {
    PlayLooping(k90Leaves);
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(5);
}

void TScreen_90::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bKeyTaken", m_bKeyTaken);
    save.Bool("m_bLampLit", m_bLampLit);
    save.Bool("m_bNoteRead", m_bNoteRead);
    save.PlayState("lamp", k90Lamp, this, &TScreen_90::OnLampLit);
}

void TScreen_90::OnZoomChanged(int k, bool open, bool) {
    if (k == kZoomChest && open)
        ShowMessage("An old chest. Its key lies beside it.");
}

void TScreen_90::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Screen_90H1") {
        LeaveTo(kState90H1, target);
    } else if (target == "Target_Screen_90P1") {
        LeaveTo(kState90P1, target);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "Target_lamp") {
        // The target goes before the animation starts, so a second press can't start it again. The
        // lamp counts as lit only in OnLampLit.
        RemoveTargetObject("Target_lamp");
        PlayOnce(k90Lamp, this, &TScreen_90::OnLampLit);
    } else if (target == "Target_note" && !StoryPlays()) {
        story_.Start(hxMakeFunctor(this, &TScreen_90::OnNoteRead));
        // The inventory panel stays hidden during the story; OnNoteRead brings it back.
        gGameApp->mInventory.HidePanel();
    }
}

void TScreen_90::OnLampLit(void*) {
    m_bLampLit = true;
    ShowMessage("The lamp burns.");
}

void TScreen_90::OnNoteRead(void*) {
    m_bNoteRead = true;
    gGameApp->mInventory.ShowPanel();
}

void TScreen_90::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "z1_key") {
        m_bKeyTaken = true;
        // With the key gone the chest has nothing more to offer, so its target is removed and the
        // close-up can't be opened again.
        RemoveTargetObject("Target_zoom_1");
        // It closes through "S90_ZOOM1_CLOSE"; once the frame is hidden the chest is done.
        StartClose(kZoomChest, hxMakeFunctor(this, &TScreen_90::OnChestClosed));
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_90::OnChestClosed(void*) { ShowMessage("The chest can stay here."); }

bool TScreen_90::MakeHint() {
    if (StoryPlays())
        return false; // nothing points anywhere while the story is told
    // In an open close-up its own objects come first, then items to use, and only then something
    // outside it.
    if (IsZoomOpen(kZoomChest) || IsZoomOpen(kZoomLock)) {
        if (HintPickableObject() || HintUsableObject())
            return true;
        return HintOutsideCloseUp();
    }
    if (!m_bLampLit) {
        HintAtWidget("Target_lamp");
        return true;
    }
    if (!m_bKeyTaken) {
        HintAtWidget("Target_zoom_1");
        return true;
    }
    // Nothing left here: toward a neighbour with work left; the hint is not used up.
    if (HasOpenTaskFromHere(kState90H1))
        HintAtWidget("Target_Screen_90H1");
    else if (HasOpenTaskFromHere(kState90P1))
        HintAtWidget("Target_Screen_90P1");
    return false;
}

bool TScreen_90::HasOpenTask(std::vector<int>& visited) {
    // This location and its neighbours ask each other, so a scene already on the list answers no;
    // otherwise the calls would never end.
    if (!Visit(visited))
        return false;
    // An unread note is not counted as work, just as MakeHint never points at it.
    if (!m_bLampLit || !m_bKeyTaken)
        return true;
    return HasOpenTaskIn(kState90H1, visited) || HasOpenTaskIn(kState90P1, visited);
}
