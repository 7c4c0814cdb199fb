/*
 * Plays the dynamite cave by flags: a press on a target sets a flag, starts an animation and adds
 * or removes the targets and finds that follow from it, and RefreshSceneObjects redraws the cave
 * from the flags. Progress m_iCurState is 0 until the ghost comes, 1 while it bars the cave and 2
 * from Exorcise on, which registers nearly all that can be played here. Longer steps go on in
 * handlers called at an animation's end, and Describe names the same handlers so that a restored
 * animation still reaches them. The pick is shared with caves 33 and 35, so its use here asks
 * their scenes whether it may be given up. Hints and HasOpenTask read the same flags.
 */
#include "game/scenes/chapter2/Screen_14.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter2/PickRule.h"
#include "game/scenes/chapter2/Screen_13.h"
#include "game/scenes/chapter2/Screen_15.h"

#include <algorithm>

namespace {

// A path is also the animation's key: the same constant starts it, stops it, asks whether it is
// playing and ties it to its saved entry. Using the constant in all these places keeps them on one
// animation.
const char* const kGhostAppear = "screen\\screen_14\\ghost_boy_appear.xml";
const char* const kGhostIdle = "screen\\screen_14\\ghost_boy_idle.xml";
const char* const kGhostPff = "screen\\screen_14\\ghost_boy_pff.xml";
const char* const kUseHolyCross = "screen\\screen_14\\use_holy_cross.xml";
const char* const kStatuette = "screen\\screen_14\\zoom_2\\statuette.xml";
const char* const kUsePick = "screen\\screen_14\\zoom_2\\use_pick.xml";
const char* const kClickPickBlade = "screen\\screen_14\\zoom_2\\click_pick_blade.xml";
const char* const kUsePickBlade = "screen\\screen_14\\zoom_2\\use_pick_blade.xml";
const char* const kUseCopperWire = "screen\\screen_14\\zoom_2\\use_copper_wire.xml";
const char* const kFire = "screen\\screen_14\\zoom_1\\z1_fire.xml";
const char* const kKlemmaDown = "screen\\screen_14\\zoom_3\\z3_klemma_down.xml";
const char* const kClick = "screen\\screen_14\\zoom_3\\z3_click.xml";
const char* const kBoxBadaboom = "screen\\screen_14\\zoom_3\\z3_badaboom.xml";
const char* const kDetonator = "screen\\screen_14\\zoom_3\\z3_detonator.xml";
const char* const kBadaboom = "screen\\screen_14\\badaboom.xml";
const char* const kKnifeBlik = "screen\\screen_14\\knife_blik.xml";

const char* const kFlint = "inventory_flint_and_steel";
const char* const kKnife = "inventory_knife";
const char* const kDetonatorItem = "inventory_detonator";
const char* const kHolyCross = "inventory_holy_cross";
const char* const kPickBlade = "inventory_pick_blade";
const char* const kCopperWire = "inventory_copper_wire";
const char* const kPick = "inventory_pick";

const int kMummyCave = 33, kCrystalCave = 35;
// These indices follow the order of the AddCloseUp calls in the constructor, and OpenZoom1 to
// OpenZoom3 in the header use the same 0, 1 and 2. Reordering one means reordering all three
// places.
const int kZoomWeb = 0, kZoomPick = 1, kZoomBox = 2;

bool Holds(const char* item) { return TScene::Carries(item); }

// Does nothing when the manager or the widget is absent, so a refresh can call it without testing
// first.
void SetProperty(const char* widgetName, const char* property, const char* value) {
    if (hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidget(widgetName) : nullptr)
        widget->SetPropertyByName(property, value, 0);
}

} // namespace

TScreen_14::TScreen_14() : TLocationScene(StoryScene(34), "screen\\Screen_14\\layout.xml") {
    // The flag handed over with the close-up is the one MakeHint reads to learn that it is open,
    // and Describe saves it. The third close-up passes nullptr instead, so code asking about it
    // has to use IsZoomOpen.
    AddCloseUp({"screen\\Screen_14\\zoom_1\\layout.xml", "", 120, 94, {"z1_pick_blade", "z1_small_statuette"},
                &m_bZoom1});
    AddCloseUp({"screen\\Screen_14\\zoom_2\\layout.xml", "", 293, 445, {"z2_leaden_statuette", "z2_pick"}, &m_bZoom2});
    // Its open state is not saved: a loaded game never shows it open.
    AddCloseUp({"screen\\Screen_14\\zoom_3\\layout.xml", "", 898, 398, {"z3_copper_wire"}, nullptr});
    // Never started here.
    AddStory(34, 1140, "screen\\Trailer_101");
    // Three steps of progress are used here: 0 before the ghost has come, 1 while it stands in the
    // way, 2 after the exorcism.
    HoldProgressIn(0, 2);
}

// ---- entering ----

void TScreen_14::RegisterObjects() {
    // Only the way back is registered at the start. The ghost becomes a target when its appearing
    // ends, and the rest of the cave when Exorcise adds it, so nothing else can be worked on
    // before that.
    AddTargetObject("Target_Back", 5);
}

void TScreen_14::SetUp() {
    if (gGameApp) {
        gGameApp->PlayMusic(5);
        gGameApp->PlayAmbience(1);
    }
    GrantTesterItem("Flint and Steel", kFlint);
    GrantTesterItem("Knife", kKnife);
    GrantTesterItem("Detonator", kDetonatorItem);
    GrantTesterItem("Holy Cross", kHolyCross);
}

// Settles flags that are normally set by an animation's end. The used flag is set at the press and
// the played flag at the end, so a load can find the first true, the second false and nothing
// running that would still set it.
void TScreen_14::AfterLoadState() {
    // A fire or an explosion whose end was not seen (the game left meanwhile) is over.
    if (m_bFlintAndSteelUsed && !m_bZoomFirePlayed && !IsPlaying(kFire))
        m_bZoomFirePlayed = true;
    // This also covers a game left between the press on the detonator and the start of the big
    // explosion, while the close-up was still closing: m_bBadaBoomPlayed is true, kBadaboom is not
    // playing, and the blast counts as over.
    if (m_bBadaBoomPlayed && !m_bBadaboomAnimPlayed && !IsPlaying(kBadaboom))
        m_bBadaboomAnimPlayed = true;
    // The pictures go by the played flags, not by the used ones: a fire or an explosion that was
    // restored and is still running keeps the picture it plays over.
    if (m_bZoomFirePlayed) {
        RemovePicture("z1_web1");
        RemovePicture("z1_sparkles");
    }
    if (m_bBadaboomAnimPlayed)
        RemovePicture("14_peshchera2");
    TLocationScene::AfterLoadState();
    // The box's close-up is never reopened: the wire saved shown with it stays inside.
    if (!IsZoomOpen(kZoomBox))
        HidePickableObject("z3_copper_wire");
}

void TScreen_14::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (m_iCurState != 0)
        return;
    // The progress is raised at once, not at the animation's end, so a later fade-in does not
    // bring the ghost a second time. If the game is saved while it appears, the entry in Describe
    // carries OnGhostAppeared over the load.
    PlayOnce(kGhostAppear, this, &TScreen_14::OnGhostAppeared);
    m_iCurState = 1;
}

void TScreen_14::OnGhostAppeared(void*) {
    PlayLooping(kGhostIdle);
    // The target comes only with the idle loop, so the ghost takes no press while it is still
    // appearing. MakeHint looks for this very target before it points at the ghost.
    AddTargetObject("ghost_boy", 1);
}

void TScreen_14::RefreshSceneObjects() {
    // The base class goes first, so that the visibility set below has the last word. All of it is
    // worked out from flags and the list of finds, which is why this can be called again after any
    // change.
    TLocationScene::RefreshSceneObjects();
    // An open close-up shows its whole layout: its finds stay out of sight (and out of the
    // way of its targets) until they are there to be taken.
    for (const char* find : {"z1_pick_blade", "z1_small_statuette", "z2_pick", "z2_leaden_statuette"})
        if (std::none_of(pickableObjects.begin(), pickableObjects.end(),
                         [find](const TPickableObject& pickable) { return pickable.widgetName == find; }))
            SetVisible(find, false);
    // Difficulty levels 0 and 1 get the sparkles, levels from 2 up do not.
    const bool sparkles = CurrentDifficulty() < 2;
    // The knife's sparkle comes with the knife, once the ghost is gone; the registry shows it
    // only at the easy level.
    if (std::none_of(pickableObjects.begin(), pickableObjects.end(),
                     [](const TPickableObject& pickable) { return pickable.widgetName == "knife"; }))
        SetVisible("Particle_take_knife", false);
    // The sparkle stays until both finds are out. With the blade taken and the statuette left, the
    // bracket is false and the sparkle still shows.
    SetVisible("Particle_zoom_1", sparkles && !(m_bPickBladeTaken && m_bSmallStatuetteTaken));
    SetVisible("Particle_zoom_2", sparkles && !m_bLeadenStatuetteTaken);
    // Two separate jobs hold this one: the blast and the wire. After the blast with the wire still
    // inside, the close-up goes on sparkling.
    SetVisible("Particle_zoom_3", sparkles && !(m_bBadaBoomPlayed && m_bCopperWireTaken));
    if (m_bKlemmaDownClicked)
        SetProperty("klemma", "TileAnimFrameIndex", "1");
    SetVisible("detonator", m_bDetonatorUsed);
    SetVisible("pick_blade", !m_bPickBladeTaken);
    SetVisible("web", !m_bFlintAndSteelUsed);
    SetVisible("leaden_statuette", !m_bLeadenStatuetteTaken);
    SetVisible("pick", !m_bPickTaken);
    if (m_bPickUsed)
        SetProperty("stalaktit_polom", "TileAnimFrameIndex", "1");
    if (m_bPickBladeUsed)
        SetProperty("pick", "TileAnimFrameIndex", "1");
    if (m_bDetonatorCharged)
        SetVisible("z3_Particle_click", false);
    if (m_bBadaBoomPlayed)
        SetVisible("z3_Particle_detonator", false);
    if (m_bKnifeTaken)
        SetVisible("knife_blik", false);
}

void TScreen_14::OnZoomChanged(int k, bool open, bool /*animated*/) {
    // The remark is made once in a game, as m_bMsg1Shown is saved, and not at all if the web was
    // already set on fire.
    if (k == kZoomWeb && open && !m_bFlintAndSteelUsed && !m_bMsg1Shown) {
        ShowMessage("What a dense web... I wonder how big should be a spider who lived here?!");
        m_bMsg1Shown = true;
    }
}

// ---- playing ----

void TScreen_14::OnTargetObjectClick(const std::string& target) {
    // Read once for all branches; an empty name means a bare hand. Where a branch tells items
    // apart, an item it does not name is passed over in silence and stays held.
    const std::string held = HeldItemName();
    if (target == "z2_Target_use_pick") {
        if (held.empty()) {
            ShowMessage("This statuette lays here long enough to ingrow in this stalagmite. Maybe I could chop it off "
                        "with apropriate tool.");
            PlayOnce(kStatuette);
        } else if (held == kPick) {
            // Has to be set before PickDone is asked, because that counts this cave's use by the
            // flag. Set later, the last of the three uses would not be seen as the last.
            m_bPickUsed = true;
            PlayOnce(kUsePick, this, &TScreen_14::OnStatuetteChopped);
            // On its last use the pick is used up; otherwise it is only dropped from the hand
            // here, and OnStatuetteChopped sees to it that it is in the inventory again.
            if (PickDone())
                UseUp(kPick);
            else
                DropUsedItem();
            RefreshSceneObjects();
        }
    } else if (target == "z2_Target_pick") {
        if (held.empty()) {
            // The handle goes through two stages under one target: first the blade is set on, then
            // the wire ties it. A bare hand gets the message of the stage reached, and the wire is
            // refused, and kept, while the blade is missing.
            if (!m_bPickBladeUsed) {
                ShowMessage("Somebody forgot a handy tool handle... I could assemble a pick if I'll find a way to "
                            "attach a pick-blade to it.");
            } else {
                ShowMessage("This blade is not attached firmly and falls off. I have to fixate it somehow.");
                PlayOnce(kClickPickBlade);
            }
        } else if (held == kPickBlade) {
            m_bPickBladeUsed = true;
            PlayOnce(kUsePickBlade);
            UseUp(kPickBlade);
            RefreshSceneObjects();
        } else if (held == kCopperWire) {
            if (!m_bPickBladeUsed) {
                ShowMessage("The pick blade is missing. I must attach it first.");
            } else {
                m_bCopperWireUsed = true;
                UseUp(kCopperWire);
                PlayOnce(kUseCopperWire);
                // The finished pick becomes a find lying in the close-up; it reaches the inventory
                // when the player takes it. It must be listed before the refresh, which hides
                // z2_pick as long as pickableObjects lacks it.
                AddPickableObject("z2_pick", kPick, Loc.GetInventoryName("Pick"), "z2_Particle_Target_pick", true,
                                  false);
                RefreshSceneObjects();
            }
        }
    } else if (target == "Target_Back") {
        LeaveTo(kMummyCave);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "Target_zoom_3") {
        OpenZoom3(true, true);
    } else if (target == "z1_web1") {
        if (held.empty()) {
            ShowMessage("What a thik web. How could I get rid of it?");
        } else if (held == kKnife) {
            ShowMessage("Uh... could not cut it through. I'd better make some sparkles and burn it down.");
        } else if (held == kFlint) {
            // Marks the web as lit, not as gone: m_bZoomFirePlayed follows in OnWebBurnt when the
            // fire has ended. Hints and the refresh go by this earlier flag.
            m_bFlintAndSteelUsed = true;
            PlayOnce(kFire, this, &TScreen_14::OnWebBurnt);
            // Both finds are listed while the fire still plays, and before RefreshSceneObjects,
            // which would otherwise keep them hidden.
            AddPickableObject("z1_pick_blade", kPickBlade, Loc.GetInventoryName("Pick Blade"), "", true, false);
            AddPickableObject("z1_small_statuette", "inventory_small_statuette",
                              Loc.GetInventoryName("Small Statuette"), "", true, false);
            UseUp(kFlint);
            RefreshSceneObjects();
        }
    } else if (target == "z3_Target_info_1") {
        ShowMessage("This is a detonation box, it uses the static electricity to detonate the TNT. Extremely "
                    "dangerous.");
    } else if (target == "z3_klemma_down") {
        m_bKlemmaDownClicked = true;
        PlayOnce(kKlemmaDown);
        // The target goes with its first press, so the clamp is set once. The charging below works
        // the same way.
        RemoveTargetObject(target);
        RefreshSceneObjects();
    } else if (target == "z3_Target_click") {
        // Charging asks for neither the clamp nor the handle. The three preparations can be made
        // in whatever order the player likes, and ClickDetonator checks at the end that none is
        // missing.
        m_bDetonatorCharged = true;
        ShowMessage("The detonation box is charged now.");
        PlayOnce(kClick);
        RemoveTargetObject(target);
    } else if (target == "z3_Target_detonator") {
        ClickDetonator(held);
    } else if (target == "ghost_boy") {
        if (held.empty()) {
            ShowMessage("Oh no! What's happening to Jacob?! Is he possesed? I have to exorcise the evil with power of "
                        "holy cross immediately!");
            // A bare hand changes nothing but the picture: progress stays at 1 and the ghost stays
            // a target.
            PlayOnce(kGhostPff);
        } else if (held == kHolyCross) {
            Exorcise();
        }
    } else if (target == "Target_Screen_15") {
        // One target serves both states of the passage: before the blast it explains the blockage,
        // afterwards it leads to cave 35.
        if (!m_bBadaBoomPlayed)
            ShowMessage("No! Here is the blockage too! But wait a minute, somebody prepared an electric TNT charge to "
                        "blow the passage - that's a good news.");
        else
            LeaveTo(kCrystalCave);
    }
}

// The detonator item is set in place whatever the state of the box. With a bare hand the press
// either fires the charge or names what is still missing; another held item does nothing.
void TScreen_14::ClickDetonator(const std::string& held) {
    if (held == kDetonatorItem) {
        m_bDetonatorUsed = true;
        // The same name is registered again with 14 in place of 2. The old entry is removed first
        // so that the target does not stand in the list twice.
        RemoveTargetObject("z3_Target_detonator");
        AddTargetObject("z3_Target_detonator", 14);
        PlayOnce(kDetonator);
        UseUp(kDetonatorItem);
        return;
    }
    if (!held.empty())
        return;
    // The missing handle is reported before anything else. With the handle set, the charge made
    // and the cable loose, the second test fails and the third asks for the cable; with neither
    // done, the last message names both.
    if (!m_bDetonatorUsed)
        ShowMessage("The detonator is missing here.");
    else if (m_bKlemmaDownClicked && m_bDetonatorCharged)
        Detonate();
    else if (m_bDetonatorCharged)
        ShowMessage("We need to connect a cable to detonation box to blow up a blockage.");
    else if (m_bKlemmaDownClicked)
        ShowMessage("I have to charge the detonator box first.");
    else
        ShowMessage("To blow up a blockage we need to connect a cable and charge the detonator box.");
}

void TScreen_14::Detonate() {
    // The passage counts as open from this moment, not from the end of the explosion, so a game
    // left during the blast does not have to repeat it.
    m_bBadaBoomPlayed = true;
    // Both ways of closing below need this callback, so it is made once. It is handed to
    // StartClose or to the frame's onClosed; when there is no frame to take it, it is deleted here
    // so that it does not leak.
    ThxFunctorBase* whenHidden = hxMakeFunctor(this, &TScreen_14::OnZoomFrameHidden);
    // With the wire already taken nothing is left in the box, and the way into the close-up goes
    // for good.
    if (m_bCopperWireTaken) {
        StartClose(kZoomBox, whenHidden);
        RetireTarget("Target_zoom_3");
    } else {
        // The wire is still to be taken: the close-up closes and stays available.
        if (TZoomScreenFrame* frame = FrameOf(kZoomBox))
            frame->onClosed.reset(whenHidden);
        else
            delete whenHidden;
        OpenZoom3(false, true);
    }
    PlayOnce(kBoxBadaboom);
    RemoveTargetObject("z3_Target_detonator");
    // The passage keeps its name but is registered anew with 6 in place of 2, now that it leads
    // somewhere.
    RemoveTargetObject("Target_Screen_15");
    AddTargetObject("Target_Screen_15", 6);
}

void TScreen_14::OnZoomFrameHidden(void*) {
    // The big explosion waits for the close-up to be gone, since it plays in the cave behind it.
    // The box's own blast was started earlier, in Detonate.
    PlayOnce(kBadaboom, this, &TScreen_14::OnExplosionEnd);
}

void TScreen_14::OnExplosionEnd(void*) {
    // Remembers only that the explosion was seen to its end; AfterLoadState uses it to take the
    // blockage's picture away in a loaded game.
    m_bBadaboomAnimPlayed = true;
}

void TScreen_14::OnWebBurnt(void*) {
    // Marks the end of the fire, by which AfterLoadState removes the web and its sparkle in a
    // loaded game.
    m_bZoomFirePlayed = true;
}

void TScreen_14::Exorcise() {
    if (gGameApp)
        gGameApp->AddTask("task_loc_14_ghost_of_jacob");
    // Progress 2 is set at the press, before the exorcism has been played. Hints and HasOpenTask
    // treat the cave as free from here on.
    m_iCurState = 2;
    // The idle loop has to stop first, or the ghost would go on idling under the exorcism.
    StopAnimation(kGhostIdle);
    PlayOnce(kUseHolyCross, this, &TScreen_14::OnExorcismEnd);
    ShowMessage("What?! It was some kind of psychic projection, not Jacob himself. But then where is the boy?");
    UseUp(kHolyCross);
    RemoveTargetObject("ghost_boy");
    // Everything the ghost kept closed is registered in one go, the targets inside the close-ups
    // included. Their names are the ones OnTargetObjectClick compares, so a renamed target needs
    // both places changed.
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject("Target_zoom_3", 13);
    AddTargetObject("z2_Target_use_pick", 2);
    AddTargetObject("z2_Target_pick", 2);
    AddTargetObject("z1_web1", 2);
    AddTargetObject("z3_klemma_down", 14);
    AddTargetObject("z3_Target_click", 14);
    AddTargetObject("z3_Target_info_1", 2);
    AddTargetObject("z3_Target_detonator", 2);
    AddTargetObject("Target_Screen_15", 2);
    // The wire and the knife can be taken from now on. The other finds are listed later, when the
    // work that frees them is done.
    AddPickableObject("z3_copper_wire", kCopperWire, Loc.GetInventoryName("Copper Wire"), "z3_Particle_copper_wire",
                      true, false);
    AddPickableObject("knife", kKnife, Loc.GetInventoryName("Knife"), "Particle_take_knife", true, false);
    OpenZoom3(false, false);
}

void TScreen_14::OnExorcismEnd(void*) {
    // The glint starts when the exorcism's animation has ended, and RefreshSceneObjects hides it
    // once the knife is taken. MakeHint relies on it instead of pointing at the knife.
    PlayLooping(kKnifeBlik);
}

bool TScreen_14::PickDone() const {
    const TScreen_13* mummy = SceneAt<TScreen_13>(kMummyCave);
    const TScreen_15* crystal = SceneAt<TScreen_15>(kCrystalCave);
    // Passes the uses in the order of caves 33, 34 and 35. A scene that cannot be found counts as
    // not having used the pick, as 0 strokes or false.
    return PickLeaves(mummy ? mummy->m_iPickUsed : 0, m_bPickUsed, crystal && crystal->m_bPickUsed);
}

void TScreen_14::OnStatuetteChopped(void*) {
    m_bPickUsed = true;
    // The pick goes back unless this was its last use (AddItem keeps one of it).
    if (!PickDone() && gGameApp)
        gGameApp->mInventory.AddItem(Loc.GetInventoryName("Pick"), kPick);
    // The statuette is listed only now, so it cannot be taken before the stroke has been played. A
    // game saved in mid-stroke gets it too, because Describe ties this handler to the same
    // animation.
    AddPickableObject("z2_leaden_statuette", "inventory_leaden_statuette", Loc.GetInventoryName("Leaden Statuette"),
                      "z2_Particle_Target_use_pick", true, false);
    RefreshSceneObjects();
}

void TScreen_14::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    // A reference into pickable, not a copy. It is read before the base class is called at the
    // end, and not after it.
    const std::string& name = pickable.widgetName;
    if (name == "z2_leaden_statuette") {
        m_bLeadenStatuetteTaken = true;
        StartClose(kZoomPick);
        RetireTarget("Target_zoom_2");
        RefreshSceneObjects();
    } else if (name == "z1_pick_blade" || name == "z1_small_statuette") {
        (name == "z1_pick_blade" ? m_bPickBladeTaken : m_bSmallStatuetteTaken) = true;
        // The close-up closes with the second find, whichever it is: after the blade alone one
        // flag is still false and it stays open for the statuette.
        if (m_bPickBladeTaken && m_bSmallStatuetteTaken) {
            StartClose(kZoomWeb);
            RetireTarget("Target_zoom_1");
        }
        RefreshSceneObjects();
    } else if (name == "knife" || name == "z3_copper_wire" || name == "z2_pick") {
        (name == "knife" ? m_bKnifeTaken : name == "z2_pick" ? m_bPickTaken : m_bCopperWireTaken) = true;
        RefreshSceneObjects();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

// ---- hints ----

bool TScreen_14::WebWorkWaits() const {
    // True until both finds are taken, with or without the flint in hand, because the last two
    // tests do not ask whether the web is burnt.
    return (!m_bFlintAndSteelUsed && Holds(kFlint)) || !m_bPickBladeTaken || !m_bSmallStatuetteTaken;
}

bool TScreen_14::PickWorkWaits() const {
    // Counts a step only if it can be done now, with an item that is carried or a find that lies
    // ready. With the blade set on but no wire carried and no other pick, all five tests fail and
    // the hint looks elsewhere.
    return (!m_bPickBladeUsed && Holds(kPickBlade)) || (m_bPickBladeUsed && !m_bCopperWireUsed && Holds(kCopperWire)) ||
           (m_bCopperWireUsed && !m_bPickTaken) || (!m_bPickUsed && Holds(kPick)) ||
           (m_bPickUsed && !m_bLeadenStatuetteTaken);
}

bool TScreen_14::BoxWorkWaits() const {
    // The clamp and the wire count without any item in the bag. The handle counts only when
    // carried, so with the clamp set and the wire taken, a missing handle makes this false.
    return !m_bKlemmaDownClicked || (!m_bDetonatorUsed && Holds(kDetonatorItem)) ||
           (m_bDetonatorUsed && !m_bDetonatorCharged) || (m_bDetonatorUsed && !m_bBadaBoomPlayed) ||
           !m_bCopperWireTaken;
}

// A null message means pointing without words. The result is true in both cases, so that MakeHint
// can return the call directly.
bool TScreen_14::Point(const char* message, const char* widget) {
    if (message)
        ShowMessage(message);
    HintAtWidget(widget);
    return true;
}

bool TScreen_14::MakeHint() {
    if (HintPickableObject())
        return true;
    // An open close-up answers for itself and hands over to HintOutsideCloseUp when nothing in it
    // can be done. The tests below repeat the steps of the matching WorkWaits method, so a new
    // step belongs in both.
    if (m_bZoom1) {
        if (!m_bFlintAndSteelUsed && Holds(kFlint))
            return Point("The web can be burned...", "z1_web1");
        if (!m_bPickBladeTaken || !m_bSmallStatuetteTaken)
            return false;
        return HintOutsideCloseUp();
    }
    if (m_bZoom2) {
        if (!m_bPickBladeUsed && Holds(kPickBlade))
            return Point("The pick blade can be used here...", "z2_Target_pick");
        if (m_bPickBladeUsed && !m_bCopperWireUsed && Holds(kCopperWire))
            return Point("The copper wire can be used here...", "z2_Target_pick");
        if (m_bCopperWireUsed && !m_bPickTaken)
            return false;
        if (!m_bPickUsed && Holds(kPick))
            return Point("The pick can be used here...", "z2_Target_use_pick");
        if (m_bPickUsed && !m_bLeadenStatuetteTaken)
            return false;
        return HintOutsideCloseUp();
    }
    // Asked by IsZoomOpen because this close-up has no flag of its own.
    if (IsZoomOpen(kZoomBox)) {
        if (!m_bKlemmaDownClicked)
            return Point("The klemma should be fixed...", "z3_klemma_down");
        if (!m_bDetonatorUsed && Holds(kDetonatorItem))
            return Point("The detonator handle should be set here...", "z3_Target_detonator");
        if (m_bDetonatorUsed && !m_bDetonatorCharged)
            return Point("The handle should be used...", "z3_Target_click");
        if (m_bDetonatorUsed && !m_bBadaBoomPlayed)
            return Point(nullptr, "z3_Target_detonator");
        if (!m_bCopperWireTaken)
            return false;
        return HintOutsideCloseUp();
    }
    if (m_iCurState < 2) {
        if (Holds(kHolyCross)) {
            // While the ghost still appears it takes no press: nothing to point at yet.
            if (!FindByWidget(targetObjects, std::string("ghost_boy")))
                return false;
            return Point("The holy cross can be used here...", "ghost_boy");
        }
        // Without the cross nothing can be done against the ghost, so the hint leads out to cave
        // 33.
        HintAtWidget("Target_Back");
        return false;
    }
    if (!m_bKnifeTaken)
        return true; // its glint shows it
    // The order decides between several open jobs: web, then pick, then box. The passage to cave
    // 35 is pointed at only when all three have nothing to do and that cave has an open task.
    if (WebWorkWaits())
        HintAtWidget("Target_zoom_1");
    else if (PickWorkWaits())
        HintAtWidget("Target_zoom_2");
    else if (BoxWorkWaits())
        HintAtWidget("Target_zoom_3");
    else if (m_bBadaBoomPlayed && HasOpenTaskFromHere(kCrystalCave))
        HintAtWidget("Target_Screen_15");
    else
        HintAtWidget("Target_Back");
    return false;
}

bool TScreen_14::HasOpenTask(std::vector<int>& visited) {
    // Caves 34 and 35 ask each other. The list of visited scenes ends that round: a scene asked a
    // second time answers false.
    if (!Visit(visited))
        return false;
    if (m_iCurState == 0)
        return true;
    // While the ghost stands there, the cross is the only thing that opens work in this cave.
    if (m_iCurState == 1)
        return Holds(kHolyCross);
    if (!m_bKnifeTaken || WebWorkWaits() || PickWorkWaits() || BoxWorkWaits())
        return true;
    // What waits in the crystal cave counts only once the passage is blown, since it cannot be
    // reached from here before.
    return m_bBadaBoomPlayed && HasOpenTaskIn(kCrystalCave, visited);
}

// ---- the saved state ----

void TScreen_14::Describe(TSceneSave& save) {
    // The quoted names are the keys of the saved game, so changing one loses that flag in games
    // already saved.
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bPickBladeUsed", m_bPickBladeUsed);
    save.Bool("m_bCopperWireUsed", m_bCopperWireUsed);
    save.Bool("m_bFlintAndSteelUsed", m_bFlintAndSteelUsed);
    save.Bool("m_bLeadenStatuetteTaken", m_bLeadenStatuetteTaken);
    save.Bool("m_bPickBladeTaken", m_bPickBladeTaken);
    save.Bool("m_bSmallStatuetteTaken", m_bSmallStatuetteTaken);
    save.Bool("m_bDetonatorUsed", m_bDetonatorUsed);
    save.Bool("m_bKlemmaDownClicked", m_bKlemmaDownClicked);
    save.Bool("m_bDetonatorCharged", m_bDetonatorCharged);
    save.Bool("m_bBadaBoomPlayed", m_bBadaBoomPlayed);
    save.Bool("m_bPickTaken", m_bPickTaken);
    save.Bool("m_bPickUsed", m_bPickUsed);
    save.Bool("m_bKnifeTaken", m_bKnifeTaken);
    save.Bool("m_bCopperWireTaken", m_bCopperWireTaken);
    save.Bool("m_bMsg1Shown", m_bMsg1Shown);
    save.Bool("m_bZoomFirePlayed", m_bZoomFirePlayed);
    save.Bool("m_bBadaboomAnimPlayed", m_bBadaboomAnimPlayed);
    // An entry that names a handler must name the one given to PlayOnce. Without
    // OnStatuetteChopped on use_pick, for example, a game loaded in mid-stroke would never list
    // the leaden statuette.
    save.PlayState("ghost_boy_appear", kGhostAppear, this, &TScreen_14::OnGhostAppeared);
    save.PlayState("ghost_boy_idle", kGhostIdle);
    save.PlayState("ghost_boy_pff", kGhostPff);
    save.PlayState("use_holy_cross", kUseHolyCross, this, &TScreen_14::OnExorcismEnd);
    save.PlayState("statuette", kStatuette);
    save.PlayState("use_pick", kUsePick, this, &TScreen_14::OnStatuetteChopped);
    save.PlayState("click_pick_blade", kClickPickBlade);
    save.PlayState("use_pick_blade", kUsePickBlade);
    save.PlayState("use_copper_wire", kUseCopperWire);
    save.PlayState("z1_fire", kFire, this, &TScreen_14::OnWebBurnt);
    save.PlayState("z3_klemma_down", kKlemmaDown);
    save.PlayState("z3_click", kClick);
    save.PlayState("z3_badaboom", kBoxBadaboom);
    save.PlayState("z3_detonator", kDetonator);
    save.PlayState("badaboom", kBadaboom, this, &TScreen_14::OnExplosionEnd);
    save.PlayState("knife_blik", kKnifeBlik);
}
