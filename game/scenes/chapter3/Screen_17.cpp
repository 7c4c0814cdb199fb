/*
 * Plays a village location with three close-ups whose tasks feed one another. The pliers found
 * outside free a nail and a hook at the pole, from which the boat hook is made; the boat hook
 * brings the horn out of the well, and the horn drives off the dog that bars the door. Behind it
 * the catch, the wire and a crystal open the way to the next scene. OnTargetObjectClick chooses a
 * handler by target and held item, the handlers set flags, and RefreshSceneObjects derives from
 * those flags what is shown. The hints read the same flags through Progress, so a new step needs
 * its flag set, shown, saved and hinted.
 */
#include "game/scenes/chapter3/Screen_17.h"

#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"

namespace {

const int kSwamp = 12, kOldMansHouse = 41;
// Indexes for StartClose, in the order in which the constructor adds the close-ups. Reordering the
// AddCloseUp calls means changing these too.
const int kZoomWell = 0, kZoomPole = 1;

// The script's animations live in the folder spelled in lower case.
const char* const kLoops[] = {
    "screen\\screen_17\\loop_after_start.xml",
    "screen\\screen_17\\zoom_2\\z2_loop_after_start.xml",
    "screen\\screen_17\\zoom_3\\z3_loop_after_start.xml",
};
const char* const kDogGrowls = "screen\\screen_17\\dog_rrr.xml";
const char* const kDogGoesAway = "screen\\screen_17\\dog_goaway.xml";
// This and the next path are also what WellPlays asks about, while ClickWell and ClickWinch play
// the path the rules return. Both sides must name the same files, or a running animation goes
// unnoticed.
const char* const kShakeBucket = "screen\\screen_17\\zoom_1\\z1_click_kolodets.xml";
const char* const kBucketUp = "screen\\screen_17\\zoom_1\\z1_go_up.xml";
const char* const kPutHandleOn = "screen\\screen_17\\zoom_1\\z1_use_ruchka.xml";
const char* const kGrappleHorn = "screen\\screen_17\\zoom_1\\z1_use_boat-hook.xml";
const char* const kSetHook = "screen\\screen_17\\zoom_2\\z2_use_hook.xml";
const char* const kPullNail = "screen\\screen_17\\zoom_2\\z2_use_nippers.xml";
const char* const kSetNail = "screen\\screen_17\\zoom_2\\z2_use_nail.xml";
const char* const kHammerNail = "screen\\screen_17\\zoom_2\\z2_use_hammer.xml";
const char* const kKnock = "screen\\screen_17\\zoom_3\\knok-knok.xml";
// Used for the saved state only: PressCatch plays the path that ClickCatch returns, so the two
// must agree.
const char* const kCatchClicks[] = {
    "screen\\screen_17\\zoom_3\\click1.xml",
    "screen\\screen_17\\zoom_3\\click2.xml",
    "screen\\screen_17\\zoom_3\\click3.xml",
    "screen\\screen_17\\zoom_3\\click4.xml",
};
const char* const kCutWire = "screen\\screen_17\\zoom_3\\use_cutting_pliers.xml";
const char* const kOldManGoesAway = "screen\\screen_17\\zoom_3\\oldman_goaway.xml";
const char* const kOldManOpens = "screen\\screen_17\\zoom_3\\oldman_open.xml";

const char* const kPliers = "inventory_pliers";
const char* const kHammer = "inventory_hammer";
const char* const kBoatHook = "inventory_boat-hook";
const char* const kHorn = "inventory_horn";
// Given by the widget z3_cutting_pliers. The flag for picking it up is m_bCuttingPliersTaken, the
// one for using it m_bRustyNippersUsed; m_bNippersUsed belongs to the pliers at the old nail.
const char* const kRustyNippers = "inventory_rusty_nippers";

const char* const kWinch = "z1_Target_use_ruchka_kolodets_30";
const char* const kHandle = "z1_ruchka_kolodets_lezhit";
const char* const kWellBottom = "z1_Target_use_boat-hook";
const char* const kHookPlace = "z2_Target_use_hook";
const char* const kOldNail = "z2_Target_use_rusty_nippers";
const char* const kHammerPlace = "z2_Target_use_hammer";
const char* const kNail = "z2_nail0";
const char* const kHook = "z2_hook";
// A second widget for the same hook: the click falls on kHook, but this one is carried on the
// pointer, and its name is what HeldItemName is compared with.
const char* const kHookInHand = "z2_hook2";
const char* const kDoor = "z3_door_closed";
const char* const kCatch = "z3_Target_click";
const char* const kOldMan = "z3_Target_oldman";
const char* const kOpenDoor = "z3_Target_Screen_18";

// Asks what the player carries, not what is on the pointer. As a plain function it can be handed
// to the progress rules.
bool Holds(const char* item) { return TScene::Carries(item); }

// The result may be null, so callers check it before use.
hxWidget* FindOptional(const char* name) { return g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr; }

// Hides through the colour and leaves alone the visibility that RefreshSceneObjects sets.
void SetColor(hxWidget* widget, bool shown) { widget->SetPropertyByName("Color", shown ? "0xFFFFFFFF" : "0", 0); }

// The bucket's rise or its shake still plays.
bool WellPlays() { return TScene::IsPlaying(kShakeBucket) || TScene::IsPlaying(kBucketUp); }

} // namespace

TScreen_17::TScreen_17() : TLocationScene(StoryScene(40), "screen\\Screen_17\\layout.xml") {
    // Each close-up is tied to its flag by address; the m_bZoom flags tell the rest of the code
    // which one is open.
    AddCloseUp({"screen\\Screen_17\\zoom_1\\layout.xml", "", 281, 281, {"z1_horn"}, &m_bZoom1});
    AddCloseUp({"screen\\Screen_17\\zoom_2\\layout.xml", "", 40, 479, {"z2_boat-hook"}, &m_bZoom2});
    AddCloseUp({"screen\\Screen_17\\zoom_3\\layout.xml", "", 714, 373, {"z3_cutting_pliers"}, &m_bZoom3});
    // Never started here.
    AddStory(40, 1170, "screen\\Trailer_101");
    HoldProgressIn(0, 0);
}

// ---- entering ----

void TScreen_17::RegisterObjects() {
    // Some targets are left out here and added by the step that earns them: the nail and the hook
    // by the pliers, Target_zoom_3 by the horn, kOpenDoor by the end of the door's animation.
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject("dog_idle", 2);
    AddTargetObject("Target_Screen_18", 9);
    AddTargetObject(kHookPlace, 2);
    AddTargetObject(kOldNail, 2);
    AddTargetObject(kHammerPlace, 2);
    AddTargetObject(kDoor, 14);
    AddTargetObject(kCatch, 14);
    AddTargetObject(kOldMan, 1);
    AddTargetObject(kHandle, 14);
    AddTargetObject(kWellBottom, 2);
    AddTargetObject(kWinch, 2);
    // The only pickable there from the start; the horn, the boat hook and the rusty nippers are
    // added once they have been earned.
    AddPickableObject("pliers", kPliers, Loc.GetInventoryName("Pliers"), "Particle_pliers", true, false);
}

void TScreen_17::SetUp() {
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
    GrantTesterItem("Hammer", kHammer);
    GrantTesterItem("Crystal Shard", "inventrory_crystal_shard_cnt1");
    GrantTesterItem("Horn", kHorn);
    GrantTesterItem("Boat Hook", kBoatHook);
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

// Works everything out from the flags, so it can be called after any change. The base class goes
// first, so that the settings below have the last word.
void TScreen_17::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    // The sparkles over the close-ups show only on difficulties below 2, and each goes out when
    // its close-up has nothing more to give.
    const bool sparkles = CurrentDifficulty() < 2;
    SetVisible("Particle_zoom_1", sparkles && !m_bHornTaken);
    SetVisible("Particle_zoom_2", sparkles && !m_bBoatHookTaken);
    SetVisible("Particle_zoom_3", sparkles && !m_bCrystalShardUsed);
    SetVisible("Target_zoom_3", !m_bScr18Opened);
    SetVisible("Target_Screen_18", m_bScr18Opened);
    // The handle lies inside the first close-up, so it needs that open as well as being unused.
    SetVisible(kHandle, !m_bRuchkaUsed && m_bZoom1);
    SetVisible("horn", m_bBoatHookUsed && !m_bHornTaken);
    SetVisible("crane_handle", m_bRuchkaUsed);
    // The pole shows without its hook until the hook is set, then with it until the boat hook is
    // taken.
    SetVisible("boat-hook_hook", !m_bHookSet);
    SetVisible("boat-hook", m_bHookSet && !m_bBoatHookTaken);
    if (m_bBoatHookTaken)
        SetVisible("boat-palk", false);
    // Ways that are done no longer show.
    SetVisible("Target_zoom_1", !m_bHornTaken);
    SetVisible("Target_zoom_2", !m_bBoatHookTaken);
    // An opened close-up shows its whole layout: what it does not hold yet stays hidden.
    SetVisible(kOpenDoor, m_bZoom3 && m_bScr18Opened);
    // This only hides. A pickable that is registered keeps whatever visibility it already has.
    for (const char* pickable : {"z1_horn", "z2_boat-hook", "z3_cutting_pliers"})
        if (!HasPickable(pickable))
            SetVisible(pickable, false);
}

// Follows what is on the pointer, which no flag records. If the hook is let go without being set,
// held no longer matches and the hook shows again where it lay.
void TScreen_17::UpdateScene() {
    hxWidget* hook = FindOptional(kHook);
    hxWidget* hookInHand = FindOptional(kHookInHand);
    if (hook && hookInHand) {
        hxWidget* held = gGameApp ? gGameApp->mCursor.GetAttachedWidget() : nullptr;
        if (m_bBoatHookTaken) {
            SetColor(hook, false);
            SetColor(hookInHand, false);
        } else {
            // The hook shows either where it lies or where it goes (or in the hand).
            const bool moved = m_bHookSet || held == hookInHand;
            SetColor(hook, !moved);
            SetColor(hookInHand, moved);
        }
    }
    // Once the nail is set its widget stays unseen, even while it is still on the pointer.
    hxWidget* nail = FindOptional(kNail);
    if (nail && m_bNailSet)
        SetColor(nail, false);
}

// ---- playing ----

void TScreen_17::OnTargetObjectClick(const std::string& target) {
    // Read once before the branches, since some of them change what is held. In the branches that
    // compare it, an item that does not fit gets no answer.
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kSwamp);
    } else if (target == "Target_Screen_18") {
        LeaveTo(kOldMansHouse, target);
    } else if (target == kOpenDoor) {
        // The close-up is put away before the scene is left through the open door.
        OpenZoom3(false, false);
        LeaveTo(kOldMansHouse, target);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "Target_zoom_3") {
        OpenZoom3(true, true);
    } else if (target == kHookPlace) {
        if (held.empty()) {
            ShowMessage("A long pole - suppose that it is a boat-hook handle...");
        } else if (held == kHookInHand) {
            // The hook is a scene widget on the pointer and not an inventory item, so it is let go
            // with DropUsedItem where inventory tools go through UseUp.
            DropUsedItem();
            // The hook can no longer be picked up from where it lay.
            RemoveTargetObject(kHook);
            m_bHookSet = true;
            PlayOnce(kSetHook);
            RefreshSceneObjects();
        }
    } else if (target == kNail) {
        TakeInHand(kNail);
    } else if (target == kHook) {
        TakeInHand(kHookInHand);
    } else if (target == kOldNail) {
        if (held.empty()) {
            ShowMessage("I wonder who need to nail down a hook?!");
        } else if (held == kPliers) {
            // From here on the nail and the hook can be taken; before the pliers did their work
            // neither was a target.
            m_bNippersUsed = true;
            AddTargetObject(kNail, 14);
            AddTargetObject(kHook, 14);
            PlayOnce(kPullNail);
            UseUp(kPliers);
            RefreshSceneObjects();
        }
    } else if (target == kHammerPlace) {
        ClickHammerPlace(held);
    } else if (target == kDoor) {
        ShowMessage("Mr... mr... mr... Who is there?... Go away!");
        PlayOnce(kKnock);
    } else if (target == kCatch) {
        PressCatch();
    } else if (target == kOldMan) {
        ClickOldMan(held);
    } else if (target == "dog_idle") {
        ClickDog(held);
    } else if (target == kWellBottom) {
        ClickWell(held);
    } else if (target == kWinch) {
        ClickWinch(held);
    } else if (target == kHandle) {
        TakeInHand(kHandle);
    }
}

// Puts a scene widget on the pointer without passing through the inventory. If the widget is not
// found, the click does nothing.
void TScreen_17::TakeInHand(const char* widget) {
    if (hxWidget* item = gGameApp ? FindOptional(widget) : nullptr)
        gGameApp->mCursor.AttachWidget(item, TGameCursor::kFlyHome, false);
}

// One target serves two steps, the nail first and then the hammer. The held name is turned into a
// kind, and UseOnHammerPlace decides from it and the two flags. An answer may carry a message, an
// action or neither.
void TScreen_17::ClickHammerPlace(const std::string& held) {
    THammerHeld what = THammerHeld::kOther;
    if (held.empty())
        what = THammerHeld::kNothing;
    else if (held == kNail)
        what = THammerHeld::kNail;
    else if (held == kHammer)
        what = THammerHeld::kHammer;
    const THammerAnswer answer = UseOnHammerPlace(what, m_bHookSet, m_bNailSet);
    if (answer.message)
        ShowMessage(answer.message);
    if (answer.setsNail) {
        // The nail stays in the hand: its flight home leaves it out of sight.
        m_bNailSet = true;
        PlayOnce(kSetNail);
    } else if (answer.hammers) {
        m_bHammerUsed = true;
        // The boat hook cannot be taken until this animation ends. The flag is already set by
        // then, so in the meantime the close-up's hint points at nothing.
        PlayOnce(kHammerNail, this, &TScreen_17::OnBoatHookMade);
        UseUp(kHammer);
        RefreshSceneObjects();
    }
}

// The rules return the new count, the animation to play and whether this press frees the nippers.
// The count runs from 0 to 4, the same limit that Describe and CloseUpHint use.
void TScreen_17::PressCatch() {
    const TCatchClick click = ClickCatch(m_iClickOnDoor);
    m_iClickOnDoor = click.clicks;
    PlayOnce(click.animation.c_str());
    if (!click.givesNippers)
        return;
    // With the target gone no further press can add the nippers a second time.
    RemoveTargetObject(kCatch);
    AddPickableObject("z3_cutting_pliers", kRustyNippers, Loc.GetInventoryName("Rusty Nippers"), "", true, false);
    RefreshSceneObjects();
}

// The same target stands for knocking, cutting the wire and showing the crystal. Which of them
// happens depends on the kind of item held and on whether the wire is already cut.
void TScreen_17::ClickOldMan(const std::string& held) {
    TOldManHeld what = TOldManHeld::kOther;
    if (held.empty())
        what = TOldManHeld::kNothing;
    else if (held == kRustyNippers)
        what = TOldManHeld::kNippers;
    else if (IsCrystal(held))
        what = TOldManHeld::kCrystal;
    switch (ShowOldMan(what, m_bRustyNippersUsed)) {
    case TOldManAction::kKnock:
        ShowMessage("I think somebody is there. I have to find a way to cut the wire and open the catch to ask for "
                    "help...");
        PlayOnce(kKnock);
        break;
    case TOldManAction::kGoAway:
        ShowMessage("I only want to show you a redruby crystal I've found nearby and ask a couple of questions. Where "
                    "I've put a crystal shard?");
        PlayOnce(kOldManGoesAway);
        break;
    case TOldManAction::kCutWire:
        m_bRustyNippersUsed = true;
        UseUp(kRustyNippers);
        // With the wire cut, the closed door no longer answers clicks with a knock.
        RemoveTargetObject(kDoor);
        PlayOnce(kCutWire);
        break;
    case TOldManAction::kOpen:
        // The crystal stays in the inventory.
        m_bCrystalShardUsed = true;
        ShowMessage("A crystal?! Sh-sh-sh... I won't tell, no-no-no...");
        // Let go, not used up: the ritual in Screen_16P1.cpp asks for all five shards, and one
        // spent here would be missing there.
        DropUsedItem();
        RetireTarget(kOldMan);
        PlayOnce(kOldManOpens, this, &TScreen_17::OnDoorOpened);
        RefreshSceneObjects();
        break;
    case TOldManAction::kNothing: break;
    }
}

void TScreen_17::ClickDog(const std::string& held) {
    if (held.empty()) {
        ShowMessage("Ouch! What a big fangs. I'd better stay away... but maybe I could frighten it with a loud noise?");
        PlayOnce(kDogGrowls);
    } else if (held == kHorn) {
        m_bHornUsed = true;
        PlayOnce(kDogGoesAway);
        // The door's close-up becomes a target only now, which is how the dog guards it. No
        // refresh is needed, as RefreshSceneObjects does not read m_bHornUsed.
        AddTargetObject("Target_zoom_3", 13);
        RemoveTargetObject("dog_idle");
        UseUp(kHorn);
    }
}

// An empty hand only looks, and the answer depends on whether the bucket is up and whether an
// animation of the well still plays. The boat hook works only if BoatHookGrapples accepts the
// bucket's state; otherwise it stays with the player.
void TScreen_17::ClickWell(const std::string& held) {
    if (held.empty()) {
        const TWellAnswer answer = LookIntoWell(m_bWellGoUpPlayed, WellPlays());
        if (answer.message)
            ShowMessage(answer.message);
        if (answer.animation)
            PlayOnce(answer.animation);
    } else if (held == kBoatHook && BoatHookGrapples(m_bWellGoUpPlayed)) {
        PlayOnce(kGrappleHorn);
        UseUp(kBoatHook);
        // The well has done its part, so both its bottom and, below, the winch are retired.
        RetireTarget(kWellBottom);
        m_bBoatHookUsed = true;
        AddPickableObject("z1_horn", kHorn, Loc.GetInventoryName("Horn"), "", true, false);
        RetireTarget(kWinch);
        RefreshSceneObjects();
    }
}

void TScreen_17::ClickWinch(const std::string& held) {
    if (held.empty()) {
        const TWellAnswer answer = TurnWinch(m_bRuchkaUsed, m_bWellGoUpPlayed, WellPlays());
        // The flag is set when the rise begins, not when it ends. This is why the rules are also
        // told whether the well still plays.
        if (answer.raisesBucket)
            m_bWellGoUpPlayed = true;
        if (answer.animation)
            PlayOnce(answer.animation);
        if (answer.message)
            ShowMessage(answer.message);
    } else if (held == kHandle) {
        DropUsedItem();
        // The target is taken out and added again so that its number changes from 2, for placing
        // the handle, to 14, for turning it.
        RemoveTargetObject(kWinch);
        AddTargetObject(kWinch, 14);
        m_bRuchkaUsed = true;
        PlayOnce(kPutHandleOn);
        RefreshSceneObjects();
    }
}

// ---- animation ends ----

void TScreen_17::OnBoatHookMade(void*) {
    // Keeps an end that comes late or twice from offering a second boat hook.
    if (m_bBoatHookTaken)
        return;
    AddPickableObject("z2_boat-hook", kBoatHook, Loc.GetInventoryName("Boat Hook"), "", true, false);
    // Made while the close-up was being closed: it waits inside it.
    if (!m_bZoom2)
        HidePickableObject("z2_boat-hook");
    RefreshSceneObjects();
}

// Until this runs the door is not a way out: the flag swaps Target_zoom_3 for Target_Screen_18
// outside and lets kOpenDoor show in the close-up.
void TScreen_17::OnDoorOpened(void*) {
    AddTargetObject(kOpenDoor, 6);
    m_bScr18Opened = true;
    RefreshSceneObjects();
}

void TScreen_17::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    // A reference into the pickable, so the pickable must outlive the last use of name. The base
    // class is therefore called at the very end.
    const std::string& name = pickable.widgetName;
    if (name == "z2_boat-hook") {
        m_bBoatHookTaken = true;
        // It closes through "S17_ZOOM2_CLOSE".
        StartClose(kZoomPole);
        RemoveTargetObject("Target_zoom_2");
    } else if (name == "pliers") {
        m_bPliersTaken = true;
    } else if (name == "z1_horn") {
        m_bHornTaken = true;
        // It closes through "S17_ZOOM1_CLOSE".
        StartClose(kZoomWell);
        RemoveTargetObject("Target_zoom_1");
    } else if (name == "z3_cutting_pliers") {
        m_bCuttingPliersTaken = true;
    }
    // The refresh comes after the flags are set, because it hides the finished ways by them.
    if (name == "z2_boat-hook" || name == "pliers" || name == "z1_horn" || name == "z3_cutting_pliers")
        RefreshSceneObjects();
    TLocationScene::OnPickableTaken(widget, pickable);
}

// Compares widget names, not inventory names: the nippers are found as z3_cutting_pliers, not as
// inventory_rusty_nippers.
bool TScreen_17::HasPickable(const std::string& widget) const {
    for (const TPickableObject& pickable : pickableObjects)
        if (pickable.widgetName == widget)
            return true;
    return false;
}

// ---- hints ----

TVillageProgress TScreen_17::Progress() const {
    TVillageProgress p;
    p.pliersTaken = m_bPliersTaken;
    p.ruchkaUsed = m_bRuchkaUsed;
    p.wellGoUpPlayed = m_bWellGoUpPlayed;
    p.boatHookUsed = m_bBoatHookUsed;
    p.hornTaken = m_bHornTaken;
    p.nippersUsed = m_bNippersUsed;
    p.hookSet = m_bHookSet;
    p.nailSet = m_bNailSet;
    p.hammerUsed = m_bHammerUsed;
    p.boatHookTaken = m_bBoatHookTaken;
    p.hornUsed = m_bHornUsed;
    p.clicksOnDoor = m_iClickOnDoor;
    p.cuttingPliersTaken = m_bCuttingPliersTaken;
    p.rustyNippersUsed = m_bRustyNippersUsed;
    p.crystalShardUsed = m_bCrystalShardUsed;
    return p;
}

// The message and the second widget are optional. The second names the other half of a step, such
// as the winch for the handle. The result is true in every case, so callers can return it
// directly.
bool TScreen_17::Point(const char* message, const char* widget, const char* then) {
    if (message)
        ShowMessage(message);
    HintAtWidget(widget);
    if (then && gGameApp)
        gGameApp->mHintManager.HintSecondAtName(then);
    return true;
}

// Walks the open close-up's steps in their order and points at the first one that can be done. If
// the next step needs an item not carried, the checks run through to HintOutsideCloseUp: with the
// bucket up and no boat hook in hand, the hint leads away from the well.
bool TScreen_17::CloseUpHint() {
    if (m_bZoom1) {
        if (!m_bRuchkaUsed)
            return Point(nullptr, kHandle, kWinch);
        if (!m_bWellGoUpPlayed)
            return Point(nullptr, kWinch);
        if (!m_bBoatHookUsed && Holds(kBoatHook))
            return Point("The boat hook should be used here...", kWellBottom);
        // The horn is waiting to be taken, and pickables were already tried in MakeHint, so there
        // is nothing else to point at.
        if (m_bBoatHookUsed && !m_bHornTaken)
            return false;
        return HintOutsideCloseUp();
    }
    if (m_bZoom2) {
        if (!m_bNippersUsed && Holds(kPliers))
            return Point("The pliers should be used here...", kOldNail);
        if (m_bNippersUsed && !m_bHookSet)
            return Point("The hook should be set here...", kHookPlace, kHookInHand);
        if (m_bHookSet && !m_bNailSet)
            return Point("The nail should be set here...", kHammerPlace, kNail);
        if (m_bNailSet && !m_bHammerUsed && Holds(kHammer))
            return Point("The hammer should be used here...", kHammerPlace);
        if (m_bHammerUsed && !m_bBoatHookTaken)
            return false;
        return HintOutsideCloseUp();
    }
    // Only the third close-up is left, as MakeHint calls this with one of the three open. Counts 0
    // to 3 still point at the catch.
    if (m_iClickOnDoor < 4)
        return Point(nullptr, kCatch);
    if (!m_bCuttingPliersTaken)
        return false;
    if (!m_bRustyNippersUsed && Holds(kRustyNippers))
        return Point("The rusty nippers should be used here...", kOldMan);
    if (m_bRustyNippersUsed && !m_bCrystalShardUsed && CarriesCrystal(Holds))
        return Point("The crystal shard should be used here...", kOldMan);
    return HintOutsideCloseUp();
}

// Goes from near to far: something to pick up, the open close-up, the horn for the dog, then the
// way to the next work. Point returns true, while merely showing a way returns false.
bool TScreen_17::MakeHint() {
    if (HintPickableObject())
        return true;
    if (m_bZoom1 || m_bZoom2 || m_bZoom3)
        return CloseUpHint();
    // The pliers come before all other work here, so until they are taken no other way is pointed
    // out.
    if (!m_bPliersTaken)
        return false;
    if (!m_bHornUsed && Holds(kHorn))
        return Point("The horn should be used here...", "dog_idle");
    const TVillageProgress p = Progress();
    const char* way = "Target_Back";
    // The first match wins, so work at the well goes before the pole and the pole before the door.
    // The way back remains if nothing fits.
    if (WellWorkWaits(p, Holds))
        way = "Target_zoom_1";
    else if (PoleWorkWaits(p, Holds))
        way = "Target_zoom_2";
    else if (DoorWorkWaits(p, Holds))
        way = "Target_zoom_3";
    else if (!m_bHornUsed)
        way = "dog_idle"; // the door's work lies behind it
    else if (m_bScr18Opened && HasOpenTaskFromHere(kOldMansHouse))
        way = "Target_Screen_18";
    HintAtWidget(way);
    return false;
}

// The visited list keeps the search from running in circles between neighbouring scenes. Work here
// is asked about first, then the swamp, and the old man's house only once its door is open.
bool TScreen_17::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    return VillageWorkWaits(Progress(), Holds) || HasOpenTaskIn(kSwamp, visited) ||
           (m_bScr18Opened && HasOpenTaskIn(kOldMansHouse, visited));
}

// ---- the saved state ----

void TScreen_17::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bZoom3", m_bZoom3);
    save.Bool("m_bHookSet", m_bHookSet);
    save.Bool("m_bNailSet", m_bNailSet);
    save.Bool("m_bBoatHookTaken", m_bBoatHookTaken);
    save.Bool("m_bNippersUsed", m_bNippersUsed);
    save.Bool("m_bHammerUsed", m_bHammerUsed);
    save.Bool("m_bScr18Opened", m_bScr18Opened);
    // Four presses free the nippers, so 4 is the highest count.
    save.Int("m_iClickOnDoor", m_iClickOnDoor, 0, 4);
    save.Bool("m_bRustyNippersUsed", m_bRustyNippersUsed);
    save.Bool("m_bCrystalShardUsed", m_bCrystalShardUsed);
    save.Bool("m_bPliersTaken", m_bPliersTaken);
    save.Bool("m_bHornUsed", m_bHornUsed);
    save.Bool("m_bRuchkaUsed", m_bRuchkaUsed);
    save.Bool("m_bWellGoUpPlayed", m_bWellGoUpPlayed);
    save.Bool("m_bBoatHookUsed", m_bBoatHookUsed);
    save.Bool("m_bHornTaken", m_bHornTaken);
    save.Bool("m_bCuttingPliersTaken", m_bCuttingPliersTaken);
    save.PlayState("dog_rrr", kDogGrowls);
    save.PlayState("dog_goaway", kDogGoesAway);
    save.PlayState("z1_click_kolodets", kShakeBucket);
    save.PlayState("z1_use_boat-hook", kGrappleHorn);
    save.PlayState("z1_go_up", kBucketUp);
    save.PlayState("z1_use_ruchka", kPutHandleOn);
    save.PlayState("z2_use_hook", kSetHook);
    save.PlayState("z2_use_nippers", kPullNail);
    save.PlayState("z2_use_nail", kSetNail);
    // The handler goes along because the hammer is already used up when this animation starts, and
    // only its end gives the boat hook.
    save.PlayState("z2_use_hammer", kHammerNail, this, &TScreen_17::OnBoatHookMade);
    save.PlayState("click1", kCatchClicks[0]);
    save.PlayState("click2", kCatchClicks[1]);
    save.PlayState("click3", kCatchClicks[2]);
    save.PlayState("click4", kCatchClicks[3]);
    save.PlayState("use_cutting_pliers", kCutWire);
    save.PlayState("oldman_goaway", kOldManGoesAway);
    // Likewise the opened way depends on this animation's end, not on the flag for the shown
    // crystal.
    save.PlayState("oldman_open", kOldManOpens, this, &TScreen_17::OnDoorOpened);
}
