/*
 * Runs the river bank: a rod that needs a hook, a close-up of a stain in the sand that yields a
 * saber, and a close-up of a sieve where sand is sifted and a fake crystal cast. Clicks arrive in
 * OnTargetObjectClick, which sets a flag and often starts an animation; the animation's end or the
 * taking of a find opens the next step. Those flags are the shared state: Describe saves them,
 * RefreshSceneObjects turns them into visible widgets, and MakeHint and HasOpenTask read them to
 * find what is left to do.
 */
#include "game/scenes/chapter2/Screen_08.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter2/Screen_09.h"

#include <algorithm>

namespace {

// Scene ids, used alike for leaving, for reading another scene's progress and for asking it about
// open work.
const int kTent = 20, kRiver = 23, kLock = 24, kBridge = 25, kOldMansHouse = 41;
// The lock scene's progress at which the closed door gives way to the open one and the bridge
// replaces the lock as the way on.
const int kLockOpen = 4;
// The indexes follow the order of the two AddCloseUp calls in the constructor; swapping those
// calls would swap the close-ups' rules.
const int kZoomStain = 0, kZoomSieve = 1;
const int kSandSound = 160, kStickSound = 161;

// These paths also serve as the animations' identities: starting, stopping and saving one all go
// by the same string, so each is written once here.
const char* const kRodLoop = "screen\\Screen_08\\loop_fishing-rod.xml";
const char* const kRodLift = "screen\\Screen_08\\fishing-rod.xml";
const char* const kFitHook = "screen\\Screen_08\\use_fish-hook.xml";
const char* const kClickSand = "screen\\Screen_08\\zoom_1\\click_sand.xml";
const char* const kPourSand = "screen\\Screen_08\\zoom_2\\use_bucket_with_sand.xml";
const char* const kSieveOut = "screen\\Screen_08\\zoom_2\\z2_sito_out.xml";
const char* const kPressShard = "screen\\Screen_08\\zoom_2\\z2_use_crystal_shard.xml";
const char* const kPourGlass = "screen\\Screen_08\\zoom_2\\z2_use_molten_red_glass.xml";
const char* const kCrystalGlow = "screen\\Screen_08\\zoom_2\\z2_loop_crystal.xml";

const char* const kFishHook = "inventory_fish-hook";
const char* const kLongStick = "inventory_long_stick";
const char* const kBucketWithSand = "inventory_bucket_with_sand";
const char* const kMoltenGlass = "inventory_molten_red_glass";
// Any counted shard; the way's hint asks for the first one by name.
const char* const kShard = "inventrory_crystal_shard";
// This name contains kShard, so the substring tests accept it along with the shard's other counts.
const char* const kFirstShard = "inventrory_crystal_shard_cnt1";
const char* const kMould = "z2_Target_use_molten_red_glass";

// Matches part of an item's name, and answers false while there is no game object.
bool CarriesLike(const std::string& text) { return gGameApp && gGameApp->mInventory.HasItemLike(text); }

// Stopped with its end dropped.
} // namespace

TScreen_08::TScreen_08()
    : TLocationScene(StoryScene(kRiver), "screen\\Screen_08\\layout.xml"),
      story_(AddStory(kRiver, 1080, "screen\\Trailer_08_1")) {
    // Each close-up is given the address of its open flag, the same member that Describe saves.
    AddCloseUp({"screen\\Screen_08\\zoom_1\\layout.xml", "", 343, 508, {}, &m_bZoom1});
    AddCloseUp({"screen\\Screen_08\\zoom_2\\layout.xml", "", 105, 537, {"z2_seal_ring", "z2_bucket", "z2_fake_crystal"},
                &m_bZoom2});
    HoldProgressIn(0, 1);
}

// ---- entering ----

void TScreen_08::RegisterObjects() {
    // The mould's target is left out of this table: it is added when the seal ring is taken and
    // removed once the glass is poured.
    static const std::pair<const char*, int> kTargets[] = {
        {"Target_Back", 5},   {"Target_Screen_08_p1", 13}, {"Target_Screen_09", 9},       {"Target_info_1", 2},
        {"Target_zoom_1", 13}, {"Target_zoom_2", 13},      {"z2_sito", 2},                {"Target_use_fish-hook", 2},
        {"sand", 2},          {"s1", 14},
    };
    for (const auto& [name, kind] : kTargets)
        AddTargetObject(name, kind);
}

void TScreen_08::BeforeLoadState() {
    TLocationScene::BeforeLoadState();
    // The rod's loop starts here and not with the other loops in SetUp because its state is one
    // that Describe saves: a click on the rod stops it.
    PlayLooping(kRodLoop);
}

void TScreen_08::SetUp() {
    PlayLooping("screen\\Screen_08\\zoom_1\\z1_loop_after_start.xml");
    // OnStoryTold sets this same music and ambience again after the story, so a change here
    // belongs there too.
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(5);
    GrantTesterItem("Bucket with Sand", kBucketWithSand);
    GrantTesterItem("Fish Hook", kFishHook);
    GrantTesterItem("Long Stick", kLongStick);
    GrantTesterItem("Crystal Shard", kFirstShard);
    GrantTesterItem("Molten Red Glass", kMoltenGlass);
    PlayLooping("screen\\Screen_08\\loop_after_start.xml");
    PlayLooping("screen\\Screen_08\\loop_clouds.xml");
}

std::vector<std::string> TScreen_08::StoryLayoutsAtEntry() const {
    // State 0 means the story has not been told yet; once OnStoryTold has set state 1, an entry
    // asks for no story layout.
    return m_iCurState == 0 ? std::vector<std::string>{story_.LayoutFile()} : std::vector<std::string>{};
}

void TScreen_08::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (m_iCurState != 0)
        return;
    gGameApp->PlayMusic(10);
    gGameApp->PlayAmbience(1);
    // The story hands control back through OnStoryTold, which restores the sound, shows the
    // inventory panel hidden below and moves the scene out of state 0. Without that call the panel
    // would stay hidden and the story would play again at the next entry.
    story_.Start(hxMakeFunctor(this, &TScreen_08::OnStoryTold));
    gGameApp->mInventory.HidePanel();
}

void TScreen_08::OnStoryTold(void*) {
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(5);
    gGameApp->mInventory.ShowPanel();
    m_iCurState = 1;
    RefreshSceneObjects();
}

// Names each flag and animation for the save. The four animations listed with a callback are those
// whose end moves the scene on: without it, a pour restored halfway would finish and its finds
// would not appear.
void TScreen_08::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bZoom3", m_bZoom3);
    save.Bool("m_bSealRingTaken", m_bSealRingTaken);
    save.Bool("m_bFishHookClicked", m_bFishHookClicked);
    save.Bool("m_bFishHookUsed", m_bFishHookUsed);
    save.Bool("m_bBucketWithSand", m_bBucketWithSand);
    save.Bool("m_bRustySaberTaken", m_bRustySaberTaken);
    save.Bool("m_bFishingRodTaken", m_bFishingRodTaken);
    save.Bool("m_bFishingRodUsed", m_bFishingRodUsed);
    save.Bool("m_bBucketTaken", m_bBucketTaken);
    save.Bool("m_bCrystalShardUsed", m_bCrystalShardUsed);
    save.Bool("m_bFakeCrystalTaken", m_bFakeCrystalTaken);
    save.Bool("m_bMoltenRedGlassUsed", m_bMoltenRedGlassUsed);
    save.PlayState("loop_fishing-rod", kRodLoop);
    save.PlayState("use_fish-hook", kFitHook, this, &TScreen_08::OnHookFitted);
    save.PlayState("fishing-rod", kRodLift, this, &TScreen_08::OnRodLifted);
    save.PlayState("use_bucket_with_sand", kPourSand, this, &TScreen_08::OnSandPoured);
    save.PlayState("z2_sito_out", kSieveOut);
    save.PlayState("z2_use_crystal_shard", kPressShard);
    save.PlayState("z2_use_molten_red_glass", kPourGlass, this, &TScreen_08::OnGlassPoured);
    save.PlayState("z2_loop_crystal", kCrystalGlow);
}

// ---- close-ups ----

void TScreen_08::OnZoomChanged(int k, bool open, bool animated) {
    // A close-up opened without animation stays silent, so the remark goes with an opening the
    // player sees.
    if (k == kZoomStain && open && animated)
        ShowMessage("Gosh! Is it blood?! Looks so creepy... Wonder what this vile fog is doing?");
}

bool TScreen_08::ZoomAllowed(int k, bool) {
    // Only the player's requests wait for the pour: an entry must reopen a close-up saved
    // open mid-pour, or its flag would stay set with the close-up shut.
    return k != kZoomSieve || !IsPlaying(kPourSand);
}

// Called after either find is taken, so the second one closes the close-up, in whichever order
// they come. The caller must set its flag first. The ring needs no test: the mould that leads to
// the fake crystal only becomes a target once the ring is taken.
void TScreen_08::CloseSieveWhenDone() {
    if (!m_bFakeCrystalTaken || !m_bBucketTaken)
        return;
    StartClose(kZoomSieve);
    // With the target retired as well, the finished close-up cannot be opened again from the
    // river.
    RetireTarget("Target_zoom_2");
}

// ---- the click script ----

void TScreen_08::OnTargetObjectClick(const std::string& target) {
    if (!gGameApp)
        return;
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kTent);
    } else if (target == "Target_Screen_08_p1") {
        LeaveTo(kLock, target);
    } else if (target == "Target_Screen_09") {
        LeaveTo(kBridge, target);
    } else if (target == "Target_info_1") {
        ShowMessage("I think I'm sure there is something strange on this island. I wonder how could I het there... "
                    "maybe, it is possible to come down from the bridge somehow?");
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "z2_sito") {
        if (held.empty()) {
            ShowMessage("Hmm... looks like an archeologist's sieve. It is used to bolt small artifacts from "
                        "archeological dig. I've seen a bucket with unsifted sand in the tent nearby.");
        } else if (held == kBucketWithSand) {
            gGameApp->mSoundBank.Play(kSandSound, false);
            // The flag says the sand has been used, not that the pour is over; the ring and the
            // bucket come only in OnSandPoured.
            m_bBucketWithSand = true;
            PlayOnce(kPourSand, this, &TScreen_08::OnSandPoured);
            UseUp(kBucketWithSand);
        }
    } else if (target == "Target_use_fish-hook") {
        if (held.empty()) {
            // Only the first click with an empty hand lifts the rod; later ones just repeat the
            // remark. The loop is stopped first so that it does not run alongside the lift.
            if (!m_bFishHookClicked) {
                StopAnimation(kRodLoop);
                PlayOnce(kRodLift, this, &TScreen_08::OnRodLifted);
                m_bFishHookClicked = true;
            }
            ShowMessage("Somebody forgot a rod, but it lacks a hook.Why do I need a fishing-rod if it can not catch "
                        "anything?");
        } else if (held == kFishHook) {
            // The hook is refused until the rod has been clicked once, and it stays in the
            // inventory for a later try.
            if (!m_bFishHookClicked) {
                ShowMessage("I can't attach fishing hook right now...");
            } else {
                m_bFishHookUsed = true;
                UseUp(kFishHook);
                OnRodLifted(nullptr);
            }
        }
    } else if (target == "sand") {
        if (held.empty()) {
            ShowMessage("I'm afraid to touch it with bare hands. Maybe I should try to poke it with something long "
                        "to chek whats in there.");
        } else if (held == kLongStick) {
            gGameApp->mSoundBank.Play(kStickSound, false);
            // Despite its name, this flag records the long stick being poked into the sand.
            // StickWork and MakeHint read it in that sense.
            m_bFishingRodUsed = true;
            PlayOnce(kClickSand);
            ShowMessage("Oh! Thank God it's not blood - only rust from that old saber.");
            UseUp(kLongStick);
            RemoveTargetObject("sand");
        }
    } else if (target == "s1") {
        StartClose(kZoomStain);
        m_bRustySaberTaken = true;
        // The saber is registered as a find and taken in the same click, so it needs no second
        // click in the close-up that is just closing.
        AddPickableObject("rusty_saber", "inventory_rusty_saber", Loc.GetInventoryName("Rusty Saber"), "", true,
                          false);
        TakePickableObject("rusty_saber");
        RemoveTargetObject("s1");
        RetireTarget("Target_zoom_1");
        RefreshSceneObjects();
    } else if (target == kMould) {
        // The mould takes the shard first and the glass second. Its remark to an empty hand
        // changes with the imprint, and glass offered before the shard does nothing.
        if (held.empty()) {
            ShowMessage(m_bCrystalShardUsed ? "A perfect imprint of the crystal - I may cast a molten glas in here to "
                                              "make a fake one."
                                            : "This sand is ideally flat. I think it is good for making an imprint of "
                                              "something for a cast moulding.");
        } else if (held.find(kShard) != std::string::npos) {
            DropUsedItem(); // the shard is only pressed in: it stays in the inventory
            m_bCrystalShardUsed = true;
            PlayOnce(kPressShard);
        } else if (held == kMoltenGlass && m_bCrystalShardUsed) {
            m_bMoltenRedGlassUsed = true;
            UseUp(kMoltenGlass);
            PlayOnce(kPourGlass, this, &TScreen_08::OnGlassPoured);
            RemoveTargetObject(kMould);
            AddPickableObject("z2_fake_crystal", "inventrory_fake_crystal", Loc.GetInventoryName("Fake Crystal"), "",
                              true, false);
            RefreshSceneObjects();
        }
    }
}

// ---- the ends of animations ----

void TScreen_08::OnRodLifted(void*) {
    // A lift that ends before the hook is used starts nothing, and the rod waits; the fitting then
    // begins from the click that uses the hook.
    if (m_bFishHookUsed)
        PlayOnce(kFitHook, this, &TScreen_08::OnHookFitted);
}

void TScreen_08::OnHookFitted(void*) {
    // The rod can be taken only from here on, after the fitting. Until then MakeHint has nothing
    // to point at and returns false.
    AddPickableObject("fishing-rod_inventory", "inventory_fishing-rod", Loc.GetInventoryName("Fishing Rod"),
                      "Particle_use_fish-hook", true, false);
    RefreshSceneObjects();
}

void TScreen_08::OnSandPoured(void*) {
    // Both finds are added together at the end of the pour, which keeps them from being taken
    // while the sand still runs.
    AddPickableObject("z2_seal_ring", "inventory_seal_ring", Loc.GetInventoryName("Seal Ring"), "", true, false);
    AddPickableObject("z2_bucket", "inventory_empty_bucket", Loc.GetInventoryName("Empty Bucket"), "", true, false);
    RefreshSceneObjects();
}

// The glow repeats until the fake crystal is taken, where OnPickableTaken stops it.
void TScreen_08::OnGlassPoured(void*) { PlayLooping(kCrystalGlow); }

// Records the finds that other steps depend on, then passes the taking to the base class. The name
// is a reference into the pickable, so it is read before the base class gets the object.
void TScreen_08::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    if (name == "z2_seal_ring") {
        PlayOnce(kSieveOut);
        m_bSealRingTaken = true;
        // Taking the ring is what makes the sand usable as a mould: from now on the shard and then
        // the glass have a target.
        AddTargetObject(kMould, 2);
    } else if (name == "z2_bucket") {
        m_bBucketTaken = true;
        CloseSieveWhenDone();
        RefreshSceneObjects();
    } else if (name == "z2_fake_crystal") {
        StopAnimation(kCrystalGlow);
        gGameApp->AddTask("task_loc_08_z2_fake_crystal_take");
        // The flag must be set before the next call, which closes the close-up only if it finds
        // both takings recorded.
        m_bFakeCrystalTaken = true;
        CloseSieveWhenDone();
        RefreshSceneObjects();
    } else if (name == "fishing-rod_inventory") {
        m_bFishingRodTaken = true;
        RefreshSceneObjects();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

// ---- the widgets ----

void TScreen_08::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    // An open close-up shows its whole layout: its finds stay out of sight (and out of the
    // way of its targets) until they are there to be taken.
    for (const char* find : {"rusty_saber", "z2_seal_ring", "z2_bucket", "z2_fake_crystal"})
        if (std::none_of(pickableObjects.begin(), pickableObjects.end(),
                         [find](const TPickableObject& pickable) { return pickable.widgetName == find; }))
            SetVisible(find, false);
    const bool sparkles = CurrentDifficulty() == 1;
    SetVisible("Particle_zoom_1", sparkles && !m_bRustySaberTaken);
    SetVisible("Particle_zoom_2", sparkles && !(m_bFakeCrystalTaken && m_bBucketTaken));
    // The two doors and the two ways on hang on one condition, so exactly one of each pair shows:
    // at lock progress 3 the closed door with the way to the lock, at 4 the open door with the way
    // to the bridge.
    const bool gateOpen = ProgressOf(kLock) == kLockOpen;
    SetVisible("door_closed", !gateOpen);
    SetVisible("Target_Screen_08_p1", !gateOpen);
    SetVisible("door_open", gateOpen);
    SetVisible("Target_Screen_09", gateOpen);
    // The ring lies in close-up 2: shown over the river it would float there.
    SetVisible("jamka_ring", m_bZoom2 && m_bBucketWithSand && !m_bSealRingTaken);
    // The bridge scene may not be there to ask, in which case the rope stays hidden.
    const TScreen_09* bridge = SceneAt<TScreen_09>(kBridge);
    SetVisible("long_rope", bridge && bridge->m_bScr10Opened);
    // The widgets in these last three groups are only ever hidden here; before the taking their
    // visibility is left as it was.
    if (m_bRustySaberTaken)
        for (const char* saber : {"s1", "s2"})
            SetVisible(saber, false);
    if (m_bFishingRodTaken)
        for (const char* rod : {"fishing-rod", "fishing-rod_leska1", "fishing-rod_leska2"})
            SetVisible(rod, false);
    if (m_bFakeCrystalTaken)
        for (const char* light : {"z2_light1", "z2_light2", "z2_light3"})
            SetVisible(light, false);
}

// ---- hints ----

bool TScreen_08::StickWork() const {
    // Once the saber is taken close-up 1 is gone: a stick still carried is no work here.
    return !m_bRustySaberTaken && ((!m_bFishingRodUsed && Carries(kLongStick)) || m_bFishingRodUsed);
}

bool TScreen_08::SieveWork(bool wayHint) const {
    // The way's hint and the open work ask for the shard and the glass in their own ways.
    const bool shard = wayHint ? Carries(kFirstShard) : CarriesLike(kShard);
    const bool glass = wayHint ? CarriesLike(kMoltenGlass) : Carries(kMoltenGlass);
    // One term for each step of the chain, from the sand to the fake crystal. With the sand poured
    // and the ring taken but the bucket left, the second term is enough. The waiting crystal
    // counts as open work only once the old man's house has progress 1 or more, while the way's
    // hint shows it regardless.
    return (!m_bBucketWithSand && Carries(kBucketWithSand)) ||
           (m_bBucketWithSand && (!m_bSealRingTaken || !m_bBucketTaken)) ||
           (m_bSealRingTaken && !m_bCrystalShardUsed && shard) ||
           (m_bCrystalShardUsed && !m_bMoltenRedGlassUsed && glass) ||
           (m_bMoltenRedGlassUsed && !m_bFakeCrystalTaken && (wayHint || ProgressOf(kOldMansHouse) >= 1));
}

// Looks in the open close-up first, then at the river's own steps, then at the ways out. It
// returns true after pointing at a find or a usable target in view, and false while the story
// plays, while a step is still running or when it only shows a way.
bool TScreen_08::MakeHint() {
    if (StoryPlays())
        return false;
    if (IsZoomOpen(kZoomStain)) {
        if (HintPickableObject())
            return true;
        if (!m_bRustySaberTaken && !m_bFishingRodUsed && Carries(kLongStick)) {
            ShowMessage("I should use fishing rod here...");
            HintAtWidget("sand");
            return true;
        }
        // The sand has been poked, so the saber itself is the next click.
        if (m_bFishingRodUsed && !m_bRustySaberTaken) {
            HintAtWidget("s1");
            return true;
        }
        return HintOutsideCloseUp();
    }
    if (IsZoomOpen(kZoomSieve)) {
        if (HintPickableObject())
            return true;
        if (!m_bBucketWithSand && Carries(kBucketWithSand)) {
            ShowMessage("I should use bucket with sand here...");
            HintAtWidget("z2_sito");
            return true;
        }
        // Finds already lying there were offered above, so a missing ring or bucket at this point
        // means waiting, not another target.
        if (m_bBucketWithSand && (!m_bSealRingTaken || !m_bBucketTaken))
            return false; // the pour still brings them
        if (m_bSealRingTaken && !m_bCrystalShardUsed && CarriesLike(kShard)) {
            ShowMessage("I can use crystal here to make form for fake crystal...");
            HintAtWidget(kMould);
            return true;
        }
        if (m_bCrystalShardUsed && !m_bMoltenRedGlassUsed && Carries(kMoltenGlass)) {
            ShowMessage("I can use molten red glass here to make fake crystal...");
            HintAtWidget(kMould);
            return true;
        }
        if (m_bMoltenRedGlassUsed && !m_bFakeCrystalTaken)
            return false; // the glass still sets
        return HintOutsideCloseUp();
    }
    if (HintPickableObject())
        return true;
    // The first click on the rod needs no item, so this hint comes before any that depends on the
    // inventory.
    if (!m_bFishHookClicked) {
        HintAtWidget("Target_use_fish-hook");
        return true;
    }
    if (!m_bFishHookUsed && Carries(kFishHook)) {
        ShowMessage("I should use fish hook here...");
        HintAtWidget("Target_use_fish-hook");
        return true;
    }
    if (m_bFishHookUsed && !m_bFishingRodTaken)
        return false; // the hook is still being fitted
    const int lock = ProgressOf(kLock);
    // The scene's own close-ups come before its neighbours, and the way back is the last resort.
    // With the stick and the sand both carried, the stain's close-up is named first.
    if (StickWork())
        HintAtWidget("Target_zoom_1");
    else if (SieveWork(true))
        HintAtWidget("Target_zoom_2");
    else if (lock < kLockOpen && HasOpenTaskFromHere(kLock))
        HintAtWidget("Target_Screen_08_p1");
    else if (lock >= kLockOpen && HasOpenTaskFromHere(kBridge))
        HintAtWidget("Target_Screen_09");
    else
        HintAtWidget("Target_Back");
    return false;
}

// Tells the hint graph whether this scene, or one reachable from it, has something to do. The
// shared list of visited scenes stops the search from going round between scenes that lead to each
// other.
bool TScreen_08::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // The river's own work is tested first, so the neighbours are searched only when nothing is
    // left here.
    if (!m_bFishHookClicked || (!m_bFishHookUsed && Carries(kFishHook)) || (m_bFishHookUsed && !m_bFishingRodTaken) ||
        StickWork() || SieveWork(false))
        return true;
    // Only one of the lock and the bridge is asked, the one the gate currently lets the player
    // reach; the tent comes last.
    const int lock = ProgressOf(kLock);
    if (lock < kLockOpen && HasOpenTaskIn(kLock, visited))
        return true;
    if (lock >= kLockOpen && HasOpenTaskIn(kBridge, visited))
        return true;
    return HasOpenTaskIn(kTent, visited);
}
