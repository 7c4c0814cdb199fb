/*
 * Runs the hill's three jobs, the tin can, the saw and the bonfire, as flags plus a stroke
 * counter. Clicks change them at once, while results that need an animation to finish, such as the
 * saw, the molten glass and the red glass, arrive through end handlers given to PlayOnce. Describe
 * names the same handlers again, so that a game saved in mid-animation can still go on.
 * RefreshSceneObjects derives what is visible from this state and has to follow a change. Hints
 * and open tasks hand a THillProgress copy of the state to HillRules, together with Holds as the
 * test for carried items.
 */
#include "game/scenes/chapter3/Screen_20.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter3/Screen_20P1.h"

namespace {

const int kFirstLocation = 7, kRangeFinder = 46;
// These indexes must agree with the 0 and 1 that OpenZoom1 and OpenZoom2 pass, so the bonfire is
// close-up 1 and the saw close-up 2.
const int kZoomBonfire = 0, kZoomSaw = 1;

// The script's animations live in the folder spelled in lower case.
const char* const kTinCanLoop = "screen\\screen_20\\loop_after_start.xml";
const char* const kUseFishingRod = "screen\\screen_20\\use_fishing_rod.xml";
const char* const kClickSawBlade = "screen\\screen_20\\zoom_2\\click_saw_blade.xml";
const char* const kUseSawHandle = "screen\\screen_20\\zoom_2\\use_saw_handle.xml";
const char* const kUseFirewood = "screen\\screen_20\\zoom_1\\use_firewood.xml";
const char* const kStartFire = "screen\\screen_20\\zoom_1\\z1_start_fire.xml";
const char* const kPotLoop = "screen\\screen_20\\zoom_1\\z1_loop_kotelok.xml";
const char* const kMakeRedGlass = "screen\\screen_20\\zoom_1\\make_molten_red_glass.xml";
const char* const kUseGlassShards = "screen\\screen_20\\zoom_1\\z1_use_glass_shards.xml";
const char* const kGlassMelt = "screen\\screen_20\\zoom_1\\z1_glassmelt.xml";
const char* const kLoops[] = {
    "screen\\screen_20\\zoom_1\\z1_loop_after_start.xml", "screen\\screen_20\\loop_after_start1.xml",
    "screen\\screen_20\\loop_after_start2.xml",           "screen\\screen_20\\loop_after_start3.xml",
    "screen\\screen_20\\loop_after_start_4.xml",          "screen\\screen_20\\zoom_2\\z2_loop_after_start.xml",
};

const char* const kFishingRod = "inventory_fishing-rod";
const char* const kSawHandle = "inventory_saw_handle";
const char* const kFirewood = "inventory_firewood";
const char* const kFirebowl = "inventory_firebowl";
const char* const kRedStuff = "inventory_red_stuff";
const char* const kGlassShards = "inventory_glass_shards";
// One name serves the bonfire throughout: first for taking the coal, then for the firewood and the
// fire bowl.
const char* const kBonfire = "z1_Target_take_piece_of_coal";
// The working spot of the pot, separate from "z1_dixy", which only answers with remarks. TakeCoal
// registers this one.
const char* const kPot = "z1_dixy_red";
const char* const kBlade = "z2_Target_use_saw_handle";

// A plain function, so that it can be passed to the rules of HillRules, which then need not know
// the scene classes.
bool Holds(const char* item) { return TScene::Carries(item); }

// May be null, so RefreshSceneObjects tests the result before reading the flag behind it.
TScreen_20P1* RangeFinder() { return TScene::SceneAt<TScreen_20P1>(kRangeFinder); }

// The last stroke plays.
bool LastStrokePlays() { return TScene::IsPlaying(SawStroke(3).animation); }

} // namespace

TScreen_20::TScreen_20() : TLocationScene(StoryScene(45), "screen\\Screen_20\\layout.xml") {
    // The close-up receives the address of m_bZoom1. No method of this class assigns that flag
    // directly, yet the refresh, the hints and OnRedGlassMade rely on it to know whether the
    // close-up is open.
    AddCloseUp({"screen\\Screen_20\\zoom_1\\layout.xml", "", 835, 531, {"z1_molten_red_glass", "z1_piece_of_coal"},
                &m_bZoom1});
    AddCloseUp({"screen\\Screen_20\\zoom_2\\layout.xml", "", 118, 486, {"z2_firewood", "z2_saw"}, &m_bZoom2});
    // Never started here.
    AddStory(45, 1200, "screen\\Trailer_101");
    HoldProgressIn(0, 0);
}

// ---- entering ----

void TScreen_20::RegisterObjects() {
    // The pot's spot and "z2_saw" are absent because they are earned in play: TakeCoal adds the
    // first, fitting the saw handle adds the second.
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_Screen_20_p1", 13);
    AddTargetObject("Target_info_1", 1);
    AddTargetObject("Target_use_fishing_rod", 2);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject(kBlade, 2);
    AddTargetObject("z1_dixy", 1);
    AddTargetObject(kBonfire, 14);
}

void TScreen_20::BeforeLoadState() {
    TLocationScene::BeforeLoadState();
    PlayLooping(kTinCanLoop);
    PlayLooping(kPotLoop);
}

void TScreen_20::AfterLoadState() {
    // True between fitting the handle and receiving the saw, the stretch in which the player still
    // needs a way to the saw.
    if (m_bSawHandleUsed && !SawGiven()) {
        // A last stroke whose end was lost is struck again.
        if (m_iSawClickCnt > 3 && !LastStrokePlays())
            m_iSawClickCnt = 3;
        // "z2_saw" is not among the targets of RegisterObjects, so without this the loaded game
        // would have no saw to click. If the last stroke is still playing, the counter stays at 4
        // and OnSawDone brings the saw; if not, it goes back to 3 and one more click repeats the
        // stroke.
        AddTargetObject("Target_zoom_2", 13);
        AddTargetObject("z2_saw", 14);
    }
    TLocationScene::AfterLoadState();
}

void TScreen_20::SetUp() {
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(5);
    }
    GrantTesterItem("Fishing Rod", kFishingRod);
    GrantTesterItem("Saw Handle", kSawHandle);
    GrantTesterItem("Firewood", kFirewood);
    GrantTesterItem("Firebowl", kFirebowl);
    GrantTesterItem("Red Stuff", kRedStuff);
    GrantTesterItem("Glass Shards", kGlassShards);
    // These loops run without pause and nothing here stops them, so Describe does not list them.
    // The loops that play can stop are started in BeforeLoadState instead.
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

void TScreen_20::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    // The sparkles that point out places are shown at difficulties 0 and 1 and left out from 2
    // upwards.
    const bool sparkles = CurrentDifficulty() < 2;
    if (!sparkles)
        SetVisible("Particle_zoom_1", false);
    SetVisible("Particle_zoom_2", sparkles && !m_bFirewoodTaken);
    // Asked once and used for both the sparkle and the target, so the way to the range-finder
    // disappears when nothing is left to do there.
    const bool rangeFinderWaits = HasOpenTaskFromHere(kRangeFinder);
    SetVisible("Particle_Screen_20_p1", sparkles && rangeFinderWaits);
    SetVisible("Target_Screen_20_p1", rangeFinderWaits);
    // Ways that are done no longer show.
    SetVisible("Target_use_fishing_rod", !m_bFishingRodUsed);
    SetVisible("Target_zoom_1", !m_bMoltenRedGlassTaken);
    SetVisible("Target_zoom_2", !SawCloseUpDone(m_bFirewoodTaken, SawGiven()));
    ShowSpot(kPot, m_bCoalTaken); // the pot takes things once the bonfire's coal is out
    // The log's props belong to close-up 2: they show only inside it.
    SetVisible("firewood", m_bZoom2 && m_iSawClickCnt >= 2 && !m_bFirewoodTaken);
    SetVisible("saw_handle", m_bZoom2 && m_iSawClickCnt < 3 && m_bSawHandleUsed);
    SetVisible("saw", m_bZoom2 && m_iSawClickCnt < 3);
    // An opened close-up shows its whole layout: what it does not hold yet stays hidden.
    SetVisible("z2_saw", m_bZoom2 && m_bSawHandleUsed && !SawGiven());
    // These widgets are hidden as long as no pickable of that name has been added; once one
    // exists, this loop leaves it alone.
    for (const char* pickable : {"z2_firewood", "z1_molten_red_glass"})
        if (!HasPickable(pickable))
            SetVisible(pickable, false);
    // Without a range-finder scene the eye counts as not taken and stays visible.
    const TScreen_20P1* rangeFinder = RangeFinder();
    SetVisible("crystal_eye", !(rangeFinder && rangeFinder->m_bCrystalEyeTaken));
    SetVisible("ani_fire", m_bFirebowlUsed);
}

// Holding the close-up still keeps the last stroke and the handing over of the saw in view. The
// bonfire's close-up is never held back.
bool TScreen_20::ZoomAllowed(int k, bool) { return k != kZoomSaw || !LastStrokePlays(); }

// ---- playing ----

void TScreen_20::OnTargetObjectClick(const std::string& target) {
    const std::string held = HeldItemName();
    if (target == "Target_info_1") {
        // The remark depends on how far the range-finder scene has come, not on anything done on
        // this hill.
        if (ProgressOf(kRangeFinder) < 2)
            ShowMessage("What's that?! A ghostly glow on the ruins in the deep wood?");
        else
            ShowMessage("That's the ruins where the monster took Jacob. I should hurry up and find a way through the "
                        "wood to save my nephew.");
    } else if (target == "Target_Screen_20_p1") {
        LeaveTo(kRangeFinder, target);
    } else if (target == "Target_Back") {
        LeaveTo(kFirstLocation);
    } else if (target == "Target_use_fishing_rod") {
        if (held.empty()) {
            ShowMessage("Someone thrown a tin can with a tin-opener, but they got caught by a branch. Maybe I could "
                        "reach them with something long enough.");
        } else if (held == kFishingRod) {
            // Target and loop go first, so the rod cannot be used twice and the can does not keep
            // swinging under the new animation. The tin-opener is pickable from this click on,
            // without waiting for the animation's end.
            RemoveTargetObject(target);
            StopAnimation(kTinCanLoop);
            PlayOnce(kUseFishingRod);
            UseUp(kFishingRod);
            m_bFishingRodUsed = true;
            AddPickableObject("tin-opener", "inventory_tin-opener", Loc.GetInventoryName("Tin Opener"), "", true, false);
            RefreshSceneObjects();
        }
    } else if (target == kBlade) {
        if (held.empty()) {
            PlayOnce(kClickSawBlade);
            ShowMessage("The saw handle is missing. The sawblade is stuck I could not use it with my bare hands.");
        } else if (held == kSawHandle) {
            // The blade's target gives way to "z2_saw", which from now on takes the clicks for the
            // strokes. The flag also lets AfterLoadState restore that target.
            m_bSawHandleUsed = true;
            UseUp(kSawHandle);
            RetireTarget(target);
            PlayOnce(kUseSawHandle);
            AddTargetObject("z2_saw", 14);
            RefreshSceneObjects();
        }
    } else if (target == "z2_saw") {
        // All three are tested, because the counter has already moved on when a stroke starts.
        // Without this a quick second click would begin the next stroke over the running one.
        for (int n = 1; n <= 3; ++n)
            if (IsPlaying(SawStroke(n).animation))
                return; // one stroke at a time
        Stroke();
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "z1_dixy") {
        if (held.empty())
            ShowMessage("I don't need a dixy now. But maybe later I'l need to cook or melt something in it...");
        else if (held == kGlassShards && !m_bFirebowlUsed)
            ShowMessage("I have to find logs and fire up this bonfire before I could start melting glass.");
    } else if (target == kBonfire) {
        ClickBonfire(held);
    } else if (target == kPot) {
        ClickPot(held);
    }
}

void TScreen_20::Stroke() {
    // Counters 1, 2 and 3 each play a stroke and leave 2, 3 and 4 behind. At 4 there is no
    // animation left and the click does nothing.
    const TSawStroke stroke = SawStroke(m_iSawClickCnt);
    if (!stroke.animation)
        return; // the saw is through
    // The stroke that yields the saw needs an end handler, since the saw is handed over after the
    // animation and not at the click.
    if (stroke.givesSaw)
        PlayOnce(stroke.animation, this, &TScreen_20::OnSawDone);
    else
        PlayOnce(stroke.animation);
    if (stroke.message)
        ShowMessage("I should saw more firewood for the bonfire.");
    // Counted at the start of the stroke, not at its end. A game saved during the last stroke
    // therefore already holds 4, which is the case AfterLoadState looks after.
    ++m_iSawClickCnt;
    if (stroke.firewood)
        AddPickableObject("z2_firewood", kFirewood, Loc.GetInventoryName("Firewood"), "", true, false);
    RefreshSceneObjects();
}

void TScreen_20::ClickBonfire(const std::string& held) {
    if (held.empty()) {
        // The coal comes before the talk about firewood, because taking it is what opens the pot
        // and renews this target.
        if (!m_bCoalTaken)
            TakeCoal();
        else if (!m_bFirewoodUsed)
            ShowMessage("I have to find some firewood first, if I wish to kindle this bonfire.");
        else
            ShowMessage("Now I may set it on fire.");
    } else if (held == kFirewood) {
        m_bFirewoodUsed = true;
        PlayOnce(kUseFirewood);
        UseUp(kFirewood);
    } else if (held == kFirebowl) {
        // Returns before the bowl is used up, so a player who comes too early keeps it and can try
        // again.
        if (!m_bFirewoodUsed) {
            ShowMessage("I should use fire wood here...");
            return;
        }
        // Raised when the lighting starts, while the melting waits for OnFireStarted. The pot's
        // loop has to stop here as well as in ClickPot, since either the fire or the shards may
        // come first.
        m_bFirebowlUsed = true;
        PlayOnce(kStartFire, this, &TScreen_20::OnFireStarted);
        StopAnimation(kPotLoop);
        UseUp(kFirebowl);
        RefreshSceneObjects();
    }
}

void TScreen_20::TakeCoal() {
    m_bCoalTaken = true;
    // Added and taken in the same call, so the coal needs no second click.
    AddPickableObject("z1_piece_of_coal", "inventory_piece_of_coal", Loc.GetInventoryName("Piece of Coal"), "", true,
                      false);
    TakePickableObject("z1_piece_of_coal");
    ShowMessage("I could enkindle the bonfire, but hardly without firewood...");
    AddTargetObject(kPot, 2);
    ShowSpot(kPot, true);
    // The bonfire is registered again under the same name, with 2 in place of 14. Since the name
    // stays, later clicks still reach ClickBonfire, which now finds m_bCoalTaken set.
    RemoveTargetObject(kBonfire);
    AddTargetObject(kBonfire, 2);
}

void TScreen_20::ClickPot(const std::string& held) {
    if (held.empty()) {
        // The melted state is tested first, because the shards have been used by then too and the
        // later remarks would miss the point.
        if (m_bGlassMelted)
            ShowMessage("Now I may color up this glass in red, if I wish to make a fake ruby crystal. Simply add some "
                        "red stuff.");
        else if (!m_bGlassShardsUsed)
            ShowMessage("I can melt glass here...");
        else if (!m_bRedStuffUsed)
            ShowMessage("It's a good idea to add something red to the glass...");
    } else if (held == kRedStuff) {
        // Only the molten glass takes the colour.
        if (!m_bGlassMelted)
            return;
        // The pot's target is retired with the colouring, so no further item can go in while the
        // red glass is being made.
        m_bRedStuffUsed = true;
        PlayOnce(kMakeRedGlass, this, &TScreen_20::OnRedGlassMade);
        UseUp(kRedStuff);
        RetireTarget(kPot);
    } else if (held == kGlassShards) {
        // Accepted with or without a fire. With a cold bonfire the shards just lie in the pot
        // until OnFireStarted finds this flag.
        m_bGlassShardsUsed = true;
        StopAnimation(kPotLoop);
        PlayOnce(kUseGlassShards, this, &TScreen_20::OnShardsInPot);
        UseUp(kGlassShards);
    }
}

// ---- animation ends ----

void TScreen_20::OnSawDone(void*) {
    // Guards against a second saw when the end of the stroke is reported again.
    if (SawGiven())
        return;
    AddPickableObject("z2_saw", "inventory_saw", Loc.GetInventoryName("Saw"), "", true, false);
    // Must come before CloseSawCloseUpWhenDone, which asks SawGiven, and that turns true only when
    // the added saw has been taken.
    TakePickableObject("z2_saw");
    CloseSawCloseUpWhenDone();
    RefreshSceneObjects();
}

void TScreen_20::OnFireStarted(void*) {
    // The fire's half of a meeting of two: with shards already in the pot the melting starts now,
    // otherwise OnShardsInPot starts it later. The true stands for the fire, which has just been
    // lit.
    if (GlassMelts(m_bGlassShardsUsed, true))
        PlayOnce(kGlassMelt, this, &TScreen_20::OnGlassMelted);
}

void TScreen_20::OnShardsInPot(void*) {
    // The shards' half of the same meeting. Fire first and shards second ends here with both
    // conditions met; shards first finds no fire and leaves the melting to OnFireStarted.
    if (GlassMelts(true, m_bFirebowlUsed))
        PlayOnce(kGlassMelt, this, &TScreen_20::OnGlassMelted);
}

// The flag waits for the end of the melting, so until then ClickPot refuses the red stuff and
// leaves it with the player.
void TScreen_20::OnGlassMelted(void*) { m_bGlassMelted = true; }

void TScreen_20::OnRedGlassMade(void*) {
    AddPickableObject("z1_molten_red_glass", "inventory_molten_red_glass", Loc.GetInventoryName("Molten Red Glass"), "",
                      true, false);
    // Made while the close-up was being closed: it waits inside it.
    if (!m_bZoom1)
        HidePickableObject("z1_molten_red_glass");
    RefreshSceneObjects();
}

void TScreen_20::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    if (name == "tin-opener") {
        m_bTinOpenerTaken = true;
    } else if (name == "z2_firewood") {
        // Set before the call below, which reads it to decide whether the close-up is finished.
        m_bFirewoodTaken = true;
        CloseSawCloseUpWhenDone();
        RefreshSceneObjects();
    } else if (name == "z1_molten_red_glass") {
        m_bMoltenRedGlassTaken = true;
        // It closes through "S20_ZOOM1_CLOSE".
        StartClose(kZoomBonfire);
        // With the glass taken the bonfire has nothing more to give, so the way into its close-up
        // goes for good.
        RetireTarget("Target_zoom_1");
        RefreshSceneObjects();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_20::CloseSawCloseUpWhenDone() {
    // Called both from OnSawDone and on taking the firewood, because either may come last. If the
    // saw is given while the firewood still lies there, nothing closes; taking the firewood then
    // calls again and closes it.
    if (!SawCloseUpDone(m_bFirewoodTaken, SawGiven()))
        return;
    // It closes through "S20_ZOOM2_CLOSE".
    if (IsZoomOpen(kZoomSaw))
        StartClose(kZoomSaw);
    RetireTarget("Target_zoom_2");
}

// The result points into pickableObjects itself, so use it at once and do not keep it while
// pickables are added. Null means that no pickable of that name has been added.
const TPickableObject* TScreen_20::FindPickable(const std::string& widget) const {
    for (const TPickableObject& pickable : pickableObjects)
        if (pickable.widgetName == widget)
            return &pickable;
    return nullptr;
}

bool TScreen_20::SawGiven() const {
    // No flag is stored for this: a saw that was added and is no longer visible counts as given.
    // Before the last stroke ends there is no entry, and the answer is false.
    const TPickableObject* saw = FindPickable("z2_saw");
    return saw && !saw->bVisible;
}

// ---- hints ----

THillProgress TScreen_20::Progress() const {
    // Copies the state for the rules, so they cannot change the scene. A new flag that matters for
    // hints or open tasks has to be copied here as well.
    THillProgress p;
    p.fishingRodUsed = m_bFishingRodUsed;
    p.tinOpenerTaken = m_bTinOpenerTaken;
    p.sawHandleUsed = m_bSawHandleUsed;
    p.firewoodTaken = m_bFirewoodTaken;
    p.sawStroke = m_iSawClickCnt;
    p.coalTaken = m_bCoalTaken;
    p.firewoodUsed = m_bFirewoodUsed;
    p.firebowlUsed = m_bFirebowlUsed;
    p.glassShardsUsed = m_bGlassShardsUsed;
    p.redStuffUsed = m_bRedStuffUsed;
    p.moltenRedGlassTaken = m_bMoltenRedGlassTaken;
    return p;
}

// The message may be null, which gives a silent pointer. The fixed true lets callers point and
// return in one statement.
bool TScreen_20::Point(const char* message, const char* widget) {
    if (message)
        ShowMessage(message);
    HintAtWidget(widget);
    return true;
}

bool TScreen_20::CloseUpHint() {
    // MakeHint comes here with at least one close-up open, so what follows this block belongs to
    // the saw. The tests go in the order of the work, and steps that use an item also need it
    // carried.
    if (m_bZoom1) {
        if (!m_bCoalTaken)
            return Point(nullptr, kBonfire);
        if (!m_bFirewoodUsed && Holds(kFirewood))
            return Point("The firewood should be used here...", kBonfire);
        if (m_bFirewoodUsed && !m_bFirebowlUsed && Holds(kFirebowl))
            return Point("The firebowl should be used here...", kBonfire);
        if (m_bFirewoodUsed && !m_bGlassShardsUsed && Holds(kGlassShards))
            return Point("The glass shards should be used here...", kPot);
        // Needs both the shards and the fire, but does not ask whether the melting has finished.
        if (m_bGlassShardsUsed && m_bFirebowlUsed && Holds(kRedStuff))
            return Point("The red stuff should be used here...", kPot);
        if (m_bRedStuffUsed && !m_bMoltenRedGlassTaken)
            return false; // the red glass is still being made
        return HintOutsideCloseUp();
    }
    if (!m_bSawHandleUsed && Holds(kSawHandle))
        return Point("The saw handle should be used here...", kBlade);
    if (m_bSawHandleUsed && m_iSawClickCnt <= 3)
        return Point("I need to cut wood...", kBlade);
    if (!m_bSawHandleUsed && m_iSawClickCnt < 3)
        return HintOutsideCloseUp();
    if (!m_bFirewoodTaken)
        return false;
    return HintOutsideCloseUp();
}

bool TScreen_20::MakeHint() {
    // Things ready to be taken go first, then an open close-up, and the hill itself last, so a
    // hint does not point at something behind an open close-up.
    if (HintPickableObject())
        return true;
    if (m_bZoom1 || m_bZoom2)
        return CloseUpHint();
    const THillProgress p = Progress();
    if (!m_bFishingRodUsed && Holds(kFishingRod))
        return Point("I need to use fishing rod here...", "Target_use_fishing_rod");
    // The can is down but the opener is not yet taken, and no pickable hint was given: the player
    // is asked to wait and the hint is not spent.
    if (m_bFishingRodUsed && !m_bTinOpenerTaken)
        return false;
    if (BonfireWorkWaits(p, Holds))
        return Point(nullptr, "Target_zoom_1");
    if (SawWorkWaits(p, Holds))
        return Point(nullptr, "Target_zoom_2");
    // Shows a way to go rather than a step to do, so it returns false and costs no hint. The
    // range-finder is preferred while work waits there; otherwise it is the way back.
    HintAtWidget(HasOpenTaskFromHere(kRangeFinder) ? "Target_Screen_20_p1" : "Target_Back");
    return false;
}

bool TScreen_20::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // The range-finder is reached from the hill, so its open work counts here too. The visited
    // list is handed on to keep the search from running in circles.
    return HillWorkWaits(Progress(), Holds) || HasOpenTaskIn(kRangeFinder, visited);
}

// ---- the saved state ----

void TScreen_20::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bTinOpenerTaken", m_bTinOpenerTaken);
    save.Bool("m_bFishingRodUsed", m_bFishingRodUsed);
    // The bounds match the counter's use: 1 before the first stroke, 4 after the last has begun.
    save.Int("m_iSawClickCnt", m_iSawClickCnt, 1, 4);
    save.Bool("m_bFirewoodTaken", m_bFirewoodTaken);
    save.Bool("m_bSawHandleUsed", m_bSawHandleUsed);
    save.Bool("m_bCoalTaken", m_bCoalTaken);
    save.Bool("m_bRedStuffUsed", m_bRedStuffUsed);
    save.Bool("m_bFirewoodUsed", m_bFirewoodUsed);
    save.Bool("m_bFirebowlUsed", m_bFirebowlUsed);
    save.Bool("m_bGlassShardsUsed", m_bGlassShardsUsed);
    save.Bool("m_bGlassMelted", m_bGlassMelted);
    save.Bool("m_bMoltenRedGlassTaken", m_bMoltenRedGlassTaken);
    save.PlayState("loop_after_start", kTinCanLoop);
    save.PlayState("use_fishing_rod", kUseFishingRod);
    save.PlayState("click_saw_blade", kClickSawBlade);
    save.PlayState("use_saw_handle", kUseSawHandle);
    save.PlayState("click_saw_1", SawStroke(1).animation);
    save.PlayState("click_saw_2", SawStroke(2).animation);
    // The handler has to be the one Stroke passes to PlayOnce, or a game loaded during the last
    // stroke would never give the saw. The same pairing holds for the fire, the shards, the
    // melting and the red glass below. The first two strokes have no handler, since their effects
    // are complete at the click.
    save.PlayState("click_saw_3", SawStroke(3).animation, this, &TScreen_20::OnSawDone);
    save.PlayState("use_firewood", kUseFirewood);
    save.PlayState("z1_start_fire", kStartFire, this, &TScreen_20::OnFireStarted);
    save.PlayState("z1_loop_kotelok", kPotLoop);
    save.PlayState("make_molten_red_glass", kMakeRedGlass, this, &TScreen_20::OnRedGlassMade);
    save.PlayState("z1_use_glass_shards", kUseGlassShards, this, &TScreen_20::OnShardsInPot);
    save.PlayState("z1_glassmelt", kGlassMelt, this, &TScreen_20::OnGlassMelted);
}
