/*
 * Runs the old man's house: the first-visit story, clicks in the room and its three close-ups,
 * hints and the saved state. OnTargetObjectClick handles room targets itself and passes stove,
 * hatch and lock targets on by name prefix. Handlers set a member flag as they start an animation;
 * where an animation yields something, its end callback registers it. OnPickableTaken records what
 * was taken and closes a close-up once it is emptied. RefreshSceneObjects derives what the room
 * shows from these flags, so they must be set before it runs, and Progress hands the same flags to
 * the hint and open-task rules.
 */
#include "game/scenes/chapter3/Screen_18.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "platform/Random.h"

#include <algorithm>

namespace {

using namespace house_items;

const int kOwnState = 41, kVillage = 40;
// These indices follow the order of the AddCloseUp calls in the constructor; CloseForGood depends
// on the two agreeing.
const int kZoomStove = 0, kZoomHatch = 1, kZoomCupboard = 2;

// The script's animations live in the folder spelled in lower case.
const char* const kLoops[] = {"screen\\screen_18\\loop_after_start.xml", "screen\\screen_18\\loop_after_start1.xml"};
const char* const kOldManSit = "screen\\screen_18\\oldman_sit.xml";
const char* const kUseSleepingTea = "screen\\screen_18\\use_sleeping_tea.xml";
const char* const kCarpetRolling = "screen\\screen_18\\carpet_roleing.xml";
const char* const kUseChair = "screen\\screen_18\\use_chair.xml";
const char* const kDoorOpening = "screen\\screen_18\\door_opening.xml";
const char* const kUseOvenfork = "screen\\screen_18\\use_ovenfork.xml";
const char* const kSleepingTeaReady = "screen\\screen_18\\zoom_1\\z1_sleeping_tea.xml";
const char* const kUseCup = "screen\\screen_18\\zoom_1\\z1_use_cup_of_water.xml";
const char* const kUseFan = "screen\\screen_18\\zoom_1\\z1_use_fan.xml";
const char* const kUseKindle = "screen\\screen_18\\zoom_1\\z1_use_kindle.xml";
const char* const kUseFlower = "screen\\screen_18\\zoom_1\\z1_use_daydream_flower.xml";
const char* const kUseTeaBrick = "screen\\screen_18\\zoom_1\\z1_use_tea_brick.xml";
const char* const kAtticLoop = "screen\\screen_18\\zoom_2\\z2_loop_after_start.xml";
const char* const kUseRedCandle = "screen\\screen_18\\zoom_2\\z2_use_red_candle.xml";
const char* const kUseBurningKindling = "screen\\screen_18\\zoom_2\\z2_use_burning_kindling.xml";
const char* const kHat = "screen\\screen_18\\zoom_2\\z2_hat.xml";
const char* const kKnife = "screen\\screen_18\\zoom_2\\z2_klick_knife.xml";
const char* const kDoorOpen = "screen\\screen_18\\zoom_3\\z3_door_open.xml";
const char* const kTeaLooked = "screen\\screen_18\\zoom_3\\click_krishk.xml";
const char* const kLockOpen[] = {"screen\\screen_18\\zoom_3\\lock1_open.xml", "screen\\screen_18\\zoom_3\\lock2_open.xml",
                                 "screen\\screen_18\\zoom_3\\lock3_open.xml"};
const char* const kLockClose[] = {"screen\\screen_18\\zoom_3\\lock1_close.xml",
                                  "screen\\screen_18\\zoom_3\\lock2_close.xml",
                                  "screen\\screen_18\\zoom_3\\lock3_close.xml"};

const char* const kCandleTarget = "z2_Target_use_candle_burning_kindling";
// Things lying in the room itself rather than in a close-up; OnZoomChanged switches their hints
// off while a close-up covers them.
const char* const kRoomPickables[] = {"chair_left", "ovenfork", "daydream_flower"};

// OldManClick picks from these with a remainder of 3, so adding or removing a text means changing
// that number too.
const char* const kOldManTexts[] = {
    "What are you doing here? This is my house and my things! go away, go away.",
    ("Khe-khe-khe-khe!.. Who are you? You can't be here, no! Oh, it's you again. Don't you need to go somewhere "
     "else? And don't even thing to go after me in the cellar!"),
    "Are you looking at the cellar door? There is nothing interesting. khe-khe-khe...",
};

// Searching backwards from position 0 can match at the very start and nowhere else, so this is a
// prefix test that does not scan the rest of the text.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The door's progress belongs to another state and is read afresh at each use. In this scene a
// value of 1 or more shows the handle, and 3 means the door stands open.
int CellarDoor() { return TScene::ProgressOf(kHouseCellarDoorState); }

// Yields null both when there is no manager and when the widget is absent, so the caller has to
// test the result.
hxWidget* FindOptional(const char* name) { return g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr; }

// A widget that cannot be found is passed over silently, which lets RefreshSceneObjects run
// whatever layouts are loaded.
void SetProperty(const char* widget, const char* property, const char* value) {
    if (hxWidget* w = FindOptional(widget))
        w->SetPropertyByName(property, value, 0);
}

} // namespace

TScreen_18::TScreen_18()
    : TLocationScene(StoryScene(kOwnState), "screen\\Screen_18\\layout.xml"),
      story_(AddStory(kOwnState, 1180, "screen\\Trailer_18_1")) {
    // The widgets named for each close-up are the ones OnPickableTaken waits for before closing it
    // for good. The flag passed by address is the one the animation callbacks read to learn
    // whether the close-up is open.
    AddCloseUp({"screen\\Screen_18\\zoom_1\\layout.xml", "", 41, 387, {"z1_splinter_burning", "z1_soporific"},
                &m_bZoom1});
    AddCloseUp({"screen\\Screen_18\\zoom_2\\layout.xml", "", 706, 51, {"z2_fan", "z2_kindle", "z2_cellar_handle"},
                &m_bZoom2});
    AddCloseUp({"screen\\Screen_18\\zoom_3\\layout.xml", "", 897, 231, {"z3_kerchief", "z3_tea_brick"}, &m_bZoom3});
    // 0 until the first visit's sequence has ended, then 1.
    HoldProgressIn(0, 1);
}

// ---- entering ----

void TScreen_18::RegisterObjects() {
    // Targets that exist from the start. Others appear as play goes on: the carpet after the tea
    // is drunk, the hat once the attic is lit, the tea once the cupboard opens.
    const std::pair<const char*, int> targets[] = {
        {"Target_Back", 5},
        {"Target_use_chair_left", 2},
        {"Target_oldman", 2},
        {"Target_zoom_2", 2},
        {"Target_zoom_3", 13},
        {"Target_Screen_18_h1", 13},
        {"z1_Target_use_cup_of_water", 2},
        {"z1_Target_use_fan", 2},
        {"z1_soporific", 2},
        {kCandleTarget, 2},
        {"z3_Target_lock1", 14},
        {"z3_Target_lock2", 14},
        {"z3_Target_lock3", 14},
        {"curtain_close", 1},
    };
    for (const auto& [name, kind] : targets)
        AddTargetObject(name, kind);
    // These items can be picked up from the start. Items that have to be made or uncovered are
    // registered later, by the click handlers or animation callbacks, and HasPickable tells
    // whether that has happened.
    AddPickableObject("chair_left", kChair, Loc.GetInventoryName("Chair"), "", true, false);
    AddPickableObject("ovenfork", kOvenfork, Loc.GetInventoryName("Ovenfork"), "", true, false);
    AddPickableObject("daydream_flower", kFlower, Loc.GetInventoryName("Daydream Flower"), "", true, false);
    AddPickableObject("z2_fan", kFan, Loc.GetInventoryName("Fan"), "", true, false);
    AddTargetObject("z2_Target_click_knife", 14);
}

void TScreen_18::SetUp() {
    if (gGameApp)
        gGameApp->PlayAmbience(1);
    GrantTesterItem("Ovenfork", kOvenfork);
    GrantTesterItem("Chair", kChair);
    GrantTesterItem("Sleeping Tea", kSleepingTea);
    GrantTesterItem("Cup of Water", kCup);
    GrantTesterItem("Fan", kFan);
    GrantTesterItem("Kindling", kKindling);
    GrantTesterItem("Daydream Flower", kFlower);
    GrantTesterItem("Tea Brick", kTeaBrick);
    GrantTesterItem("Red Candle", kRedCandle);
    GrantTesterItem("Burning Kindling", kBurningKindling);
    // On a first visit the panel stays away until the story is over; OnTrailerEnd brings it back.
    if (m_iCurState == 0 && gGameApp)
        gGameApp->mInventory.HidePanel();
    // With the cellar door open the way leads on to the cellar.
    if (CellarDoor() == 3) {
        // Rolling up the carpet registers this same target with kind 13, so the old entry is
        // removed before the one with kind 5 goes in.
        RemoveTargetObject("Target_Screen_19");
        AddTargetObject("Target_Screen_19", 5);
    }
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

// The story's layout is named for a first visit alone; later visits get an empty list, since
// OnFadeInDone will not start the story again.
std::vector<std::string> TScreen_18::StoryLayoutsAtEntry() const {
    return m_iCurState == 0 ? std::vector<std::string>{story_.LayoutFile()} : std::vector<std::string>{};
}

void TScreen_18::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (!gGameApp)
        return;
    if (m_iCurState == 0) {
        // Hidden before the story starts: without its files it ends at once and shows the
        // panel again.
        gGameApp->mInventory.HidePanel();
        gGameApp->PlayMusic(6);
        // The state stays 0 until OnTrailerEnd runs, so entering again before the story has ended
        // starts it from the beginning.
        story_.Start(hxMakeFunctor(this, &TScreen_18::OnTrailerEnd));
    } else {
        gGameApp->PlayMusic(4);
    }
}

// Ends the first visit's story: gives the task, returns the panel, changes the music and seats the
// old man.
void TScreen_18::OnTrailerEnd(void*) {
    if (gGameApp) {
        gGameApp->AddTask("task_loc_18_oldman_crystal");
        gGameApp->mInventory.ShowPanel();
        gGameApp->PlayMusic(4);
    }
    PlayOnce(kOldManSit);
    // The state must change before the refresh below, because RefreshSceneObjects keeps the
    // sparkles hidden while it is 0.
    m_iCurState = 1;
    RefreshSceneObjects();
}

// Works out visibility from the flags and the cellar door's progress instead of switching things
// step by step, so it can be called after any change, and repeatedly, with the same result.
void TScreen_18::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    const int difficulty = CurrentDifficulty();
    // Sparkles need the story to be over and a difficulty other than 2 or 3; otherwise the whole
    // list of them is hidden below.
    const bool sparkles = m_iCurState != 0 && difficulty != 2 && difficulty != 3;
    const bool atticWaits = HasOpenTaskFromHere(kHouseAtticState);
    const int door = CellarDoor();
    if (sparkles) {
        // The stove sparkles from the taking of the oven fork until both the burning splinter and
        // the sleeping tea are gone. With the splinter taken and the tea still there it goes on
        // sparkling.
        SetVisible("Particle_zoom_1", !(m_bSplinterBurningTaken && m_bSleepingTeaTaken) && m_bOvenForkTaken);
        SetVisible("Particle_zoom_3", !(m_bKerchiefTaken && m_bTeaBrickTaken));
        SetVisible("Particle_use_chair", !m_bChairUsed);
        SetVisible("Particle_Screen_18_h1", atticWaits);
        SetVisible("Particle_Screen_18_p1", m_bCarperRemoved && door < 3);
    } else {
        for (const char* sparkle : {"Particle_zoom_1", "Particle_zoom_2", "Particle_zoom_3", "Particle_use_chair",
                                    "Particle_Screen_18_h1", "Particle_Screen_18_p1", "Particle_oldman"})
            SetVisible(sparkle, false);
    }
    SetVisible("Target_Screen_18_h1", atticWaits);
    // The stove takes no clicks while the oven fork is still there. OnPickableTaken registers its
    // target at the moment the fork is taken, so both places must keep the same condition.
    SetProperty("Target_zoom_1", "IgnoreMouseClicks", m_bOvenForkTaken ? "0" : "1");
    ShowSpot("Target_zoom_1", m_bOvenForkTaken);
    SetVisible("bottomhatch_close", door != 3);
    SetVisible("bottomhatch_open", door == 3);
    SetVisible("hell_light", door == 3);
    // The handle shows from progress 1 onwards, so it remains visible at 3 along with the open
    // hatch.
    SetVisible("handle", door >= 1);
    const bool cupboardEmptied = m_bKerchiefTaken && m_bTeaBrickTaken;
    // The open cupboard is drawn while its three locks are open and something is left inside. With
    // the kerchief taken and the tea brick not, it is still drawn; once both are taken the colour
    // goes back to 0.
    SetProperty("closet_open", "Color", !cupboardEmptied && AllLocksOpen(Locks()) ? "0xFFFFFFFF" : "0");
    // An opened close-up shows its whole layout: what it does not hold yet stays hidden.
    for (const char* pickable : {"z1_splinter_burning", "z2_kindle", "z2_cellar_handle", "z3_kerchief", "z3_tea_brick"})
        if (!HasPickable(pickable))
            SetVisible(pickable, false);
}

// MakeHint tries pickable items first, so without this a hint could point at something in the room
// behind an open close-up. Closing the close-up turns the hints on again.
void TScreen_18::OnZoomChanged(int, bool open, bool) {
    for (const char* pickable : kRoomPickables) {
        if (open)
            DisablePickableHint(pickable);
        else
            EnablePickableHint(pickable);
    }
}

// ---- playing ----

void TScreen_18::OnTargetObjectClick(const std::string& target) {
    // Empty when nothing is held. Branches that test for an empty hand and for one particular item
    // do nothing with any other item.
    const std::string held = HeldItemName();
    if (target == "Target_Screen_19") {
        // The same target leads to two places: to the cellar once the door stands open, and to the
        // door itself before that.
        LeaveTo(CellarDoor() == 3 ? kHouseCellarState : kHouseCellarDoorState);
        return;
    }
    if (target == "Target_Screen_18_h1") {
        LeaveTo(kHouseAtticState);
        return;
    }
    if (target == "Target_Back") {
        LeaveTo(kVillage);
        return;
    }
    if (target == "Target_use_chair_left") {
        if (held.empty()) {
            ShowMessage("I'd better put something high enough here to be able to open the hatch door.");
        } else if (held == kChair) {
            PlayOnce(kUseChair);
            m_bChairUsed = true;
            UseUp(kChair);
            RetireTarget(target);
        }
    } else if (target == "Target_zoom_1") {
        // Opening the stove takes two clicks: the first plays the door and changes the target's
        // kind, the second opens the close-up.
        if (m_bZ1DoorOpened) {
            OpenZoom1(true, true);
        } else {
            RemoveTargetObject(target);
            AddTargetObject(target, 13);
            PlayOnce(kDoorOpening);
            m_bZ1DoorOpened = true;
        }
    } else if (target == "Target_zoom_2") {
        if (held.empty()) {
            // The hatch can be looked into with an empty hand, but not before the oven fork has
            // pushed it open.
            if (m_bOvenforkUsed)
                OpenZoom2(true, true);
            else
                ShowMessage("It's too high. What if  I'll use something long to push the hatch.");
        } else if (held == kOvenfork) {
            // Without the chair the fork is refused before UseUp is reached, so the player keeps
            // it for another try.
            if (!m_bChairUsed) {
                ShowMessage("It's too high. I need to stand on something and open the hatch.");
                return;
            }
            PlayOnce(kUseOvenfork);
            m_bOvenforkUsed = true;
            UseUp(kOvenfork);
            RemoveTargetObject(target);
            AddTargetObject(target, 13);
        }
    } else if (target == "Target_zoom_3") {
        OpenZoom3(true, true);
    } else if (target == "Target_oldman") {
        OldManClick(held);
    } else if (target == "carpet_opened_out") {
        PlayOnce(kCarpetRolling);
        // Uncovers the cellar door: the target added below is the one that leads out of the scene
        // downwards.
        m_bCarperRemoved = true;
        RemoveTargetObject(target);
        AddTargetObject("Target_Screen_19", 13);
    } else if (target == "curtain_close") {
        if (!m_bCarperRemoved)
            ShowMessage("Sh-sh-sh... Quite - I don't want to awaken an old man. It would be better for him to rest and "
                        "for me - to search his apartment for crystal shard.");
    } else if (StartsWith(target, "z1_")) {
        StoveClick(target, held);
    } else if (StartsWith(target, "z2_")) {
        HatchClick(target, held);
    } else if (StartsWith(target, "z3_Target_lock")) {
        // The last character of the name is the lock's number, counted from 1: "z3_Target_lock2"
        // gives '2' - '0' = 2.
        LockClick(target.back() - '0');
    } else if (target == "z3_Target_tea") {
        ShowMessage("What a nice smell. A true pekoe gold tea. An old man knows the sense in sorts of tea...");
        m_bTeaClicked = true;
        // The tea brick becomes a pickable with this click; until then RefreshSceneObjects keeps
        // its widget hidden.
        AddPickableObject("z3_tea_brick", kTeaBrick, Loc.GetInventoryName("Tea Brick"), "", true, false);
        PlayOnce(kTeaLooked);
        RemoveTargetObject(target);
    }
    RefreshSceneObjects();
}

void TScreen_18::OldManClick(const std::string& held) {
    if (held.empty()) {
        // The remainder is 0, 1 or 2 for a non-negative number, one for each text in the array.
        ShowMessage(kOldManTexts[platform::Rand() % 3]);
    } else if (held == kSleepingTea) {
        m_bTeaUsed = true;
        // Two similar names are in use: "z1_soporific" is the sleeping tea made on the stove,
        // while this "soporific" is a separate item that appears when that tea is given to the old
        // man.
        AddPickableObject("soporific", "inventory_soporific", Loc.GetInventoryName("Soporific"), "", true, false);
        PlayOnce(kUseSleepingTea);
        UseUp(kSleepingTea);
        RetireTarget("Target_oldman");
        // The carpet can be clicked only from here on, so the way to the cellar door depends on
        // the tea having been used.
        AddTargetObject("carpet_opened_out", 14);
    }
}

// Copies the stove's flags into a plain state, lets StoveUse decide what the click means, then
// carries out the answer. StoveUse is given a copy, so changes to the members are made in the
// switch here.
void TScreen_18::StoveClick(const std::string& target, const std::string& held) {
    TStoveState stove;
    stove.cupUsed = m_bCupOfWaterUsed;
    stove.fanUsed = m_bFanUsed;
    stove.kindlingUsed = m_bKindlingUsed;
    stove.flowerUsed = m_bDayDreamFlowerUsed;
    stove.teaBrickUsed = m_bTeaBrickUsed;
    // The used flags are set when an animation starts, not when it ends, so they cannot tell that
    // an ingredient is still being added; these two fields can.
    stove.flowerPlays = IsPlaying(kUseFlower);
    stove.teaBrickPlays = IsPlaying(kUseTeaBrick);
    const TStoveAnswer answer = StoveUse(stove, target, held);
    switch (answer.act) {
    case TStoveAct::kNothing: break;
    case TStoveAct::kSay: ShowMessage(answer.message); break;
    case TStoveAct::kPourWater:
        PlayOnce(kUseCup);
        m_bCupOfWaterUsed = true;
        UseUp(kCup);
        RemoveTargetObject(target);
        break;
    case TStoveAct::kFan:
        PlayOnce(kUseFan);
        m_bFanUsed = true;
        UseUp(kFan);
        // The clicked target outlives the fan for as long as the kindling has not been used.
        if (m_bKindlingUsed)
            RemoveTargetObject(target);
        break;
    case TStoveAct::kKindling:
        // The burning splinter comes from the callback at the end of this animation, not from the
        // click.
        PlayOnce(kUseKindle, this, &TScreen_18::OnKindleBurnt);
        m_bKindlingUsed = true;
        UseUp(kKindling);
        RemoveTargetObject(target);
        break;
    case TStoveAct::kFlower:
        PlayOnce(kUseFlower, this, &TScreen_18::OnTeaIngredientAdded);
        m_bDayDreamFlowerUsed = true;
        UseUp(kFlower);
        // Either ingredient may come first, and the second one removes the target. If the flower
        // goes in first, the brick is still unused and the target stays; the brick then finds the
        // flower used and removes it.
        if (m_bTeaBrickUsed)
            RemoveTargetObject(target);
        break;
    case TStoveAct::kTeaBrick:
        PlayOnce(kUseTeaBrick, this, &TScreen_18::OnTeaIngredientAdded);
        m_bTeaBrickUsed = true;
        UseUp(kTeaBrick);
        if (m_bDayDreamFlowerUsed)
            RemoveTargetObject(target);
        break;
    }
}

// Leads through the attic in steps: the candle is set, the burning kindling lights it, the hat
// then becomes clickable, and the hat gives up the cellar handle. The knife stands apart from this
// chain.
void TScreen_18::HatchClick(const std::string& target, const std::string& held) {
    if (target == "z2_Target_click_knife") {
        ShowMessage("Now I have a kindling to bring a fire from the stove and lighten up a candle.");
        PlayOnce(kKnife, this, &TScreen_18::OnKnifeCut);
        m_bKnifeClicked = true;
        RemoveTargetObject(target);
    } else if (target == kCandleTarget) {
        if (held.empty()) {
            ShowMessage(!m_bRedCandleUsed
                            ? "How dark... I'd better put a candle here and light it up to see what is on this attic."
                            : "A candle. I may bring flame to it with burning kindling from a stove.");
        } else if (held == kRedCandle) {
            ShowMessage("No-no I'd better not try to fire it up from the coals directly - they are so hot that "
                        "candle would rather melt than fire up.");
            PlayOnce(kUseRedCandle);
            // The target is kept after the candle is set, because the burning kindling is used on
            // the same one.
            m_bRedCandleUsed = true;
            UseUp(kRedCandle);
        } else if (held == kBurningKindling && m_bRedCandleUsed) {
            ShowMessage("What an old-fashioned hat. I've seen such things only on illustrations...");
            PlayOnce(kUseBurningKindling, this, &TScreen_18::OnAtticLit);
            m_bBurningKindlingUsed = true;
            UseUp(kBurningKindling);
            RemoveTargetObject(target);
        }
    } else if (target == "z2_hat") {
        PlayOnce(kHat);
        m_bHatClicked = true;
        // The hat's target is registered by OnAtticLit, so the handle cannot be reached in the
        // dark.
        AddPickableObject("z2_cellar_handle", "inventory_cellar_handle", Loc.GetInventoryName("Cellar Handle"), "",
                          true, false);
        RemoveTargetObject(target);
    }
}

// Covers opening and closing of all three locks, so LockClick can ignore presses until the last
// change has finished playing.
bool TScreen_18::IsLockAnimationRunning() {
    for (int lock = 0; lock < 3; ++lock)
        if (IsPlaying(kLockOpen[lock]) || IsPlaying(kLockClose[lock]))
            return true;
    return false;
}

// Returns the member itself, so assigning to the result changes the saved flag. Expects 0 to 2;
// any index other than 0 and 1 ends up at the third lock.
bool& TScreen_18::Lock(int lock) { return lock == 0 ? m_bLockOpened0 : lock == 1 ? m_bLockOpened1 : m_bLockOpened2; }

void TScreen_18::LockClick(int target) {
    if (IsLockAnimationRunning())
        return;
    THouseLocks locks = Locks();
    // One press can change several locks. PressLock takes the number counted from 1, while the
    // pairs it returns carry indices from 0, as the animation arrays need.
    for (const auto& [lock, open] : PressLock(locks, target)) {
        // The flag changes at once, ahead of the animation, so OnLockOpened judges the final
        // position of the locks. Closing needs no callback, as it can never complete the set.
        Lock(lock) = open;
        if (open)
            PlayOnce(kLockOpen[lock], this, &TScreen_18::OnLockOpened);
        else
            PlayOnce(kLockClose[lock]);
    }
}

// ---- animation ends ----

void TScreen_18::OnKindleBurnt(void*) {
    // One burning splinter, however often the end comes.
    if (m_bSplinterBurningTaken || HasPickable("z1_splinter_burning"))
        return;
    AddPickableObject("z1_splinter_burning", kBurningKindling, Loc.GetInventoryName("Burning Kindling"), "", true,
                      false);
    // The splinter is taken as soon as it is registered, with no click from the player in between.
    TakePickableObject("z1_splinter_burning");
    RefreshSceneObjects();
}

void TScreen_18::OnTeaIngredientAdded(void*) {
    // Both ingredients end here. The end of the first finds the other flag still false and leaves;
    // the end of the second brews the tea, unless it is registered already.
    if (!m_bDayDreamFlowerUsed || !m_bTeaBrickUsed || HasPickable("z1_soporific"))
        return;
    PlayOnce(kSleepingTeaReady);
    AddPickableObject("z1_soporific", kSleepingTea, Loc.GetInventoryName("Sleeping Tea"), "", true, false);
    // Brewed while the close-up was being closed: it waits inside it.
    if (!m_bZoom1)
        HidePickableObject("z1_soporific");
    RefreshSceneObjects();
}

void TScreen_18::OnAtticLit(void*) {
    PlayLooping(kAtticLoop);
    // This end can also come from a restored animation, so a hat that was already clicked must not
    // become a target again.
    if (!m_bHatClicked)
        AddTargetObject("z2_hat", 14);
    RefreshSceneObjects();
}

void TScreen_18::OnKnifeCut(void*) {
    // A repeated end must not register a second piece of kindling.
    if (HasPickable("z2_kindle"))
        return;
    AddPickableObject("z2_kindle", kKindling, Loc.GetInventoryName("Kindling"), "", true, false);
    // The player may close the attic while the knife is still cutting; the kindling then waits
    // hidden inside.
    if (!m_bZoom2)
        HidePickableObject("z2_kindle");
    RefreshSceneObjects();
}

void TScreen_18::OnLockOpened(void*) {
    // Each lock that opens ends here, but the door moves only when the other two stand open as
    // well.
    if (!AllLocksOpen(Locks()))
        return;
    PlayOnce(kDoorOpen);
    // Two locks opened by one press end together: the second end registers nothing new.
    if (HasPickable("z3_kerchief"))
        return;
    // With their targets gone the locks cannot be pressed shut again once the cupboard is open.
    for (const char* lock : {"z3_Target_lock1", "z3_Target_lock2", "z3_Target_lock3"})
        RemoveTargetObject(lock);
    AddTargetObject("z3_Target_tea", 14);
    AddPickableObject("z3_kerchief", "inventory_kerchief", Loc.GetInventoryName("Kerchief"), "", true, false);
    if (!m_bZoom3)
        HidePickableObject("z3_kerchief");
    RefreshSceneObjects();
}

void TScreen_18::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    // A reference into the pickable, not a copy, so it is valid only as long as that object is.
    const std::string& name = pickable.widgetName;
    if (name == "soporific") {
        m_bSoporificTaken = true;
    } else if (name == "chair_left") {
        m_bChairTaken = true;
    } else if (name == "ovenfork") {
        m_bOvenForkTaken = true;
        // Taking the fork clears the way to the stove, which was not a target before.
        AddTargetObject("Target_zoom_1", 14);
    } else if (name == "daydream_flower") {
        m_bDayDreamFlowerTaken = true;
    } else if (name == "z1_splinter_burning" || name == "z1_soporific") {
        (name == "z1_soporific" ? m_bSleepingTeaTaken : m_bSplinterBurningTaken) = true;
        // Both items may be taken in either order; the one taken last closes the stove.
        if (m_bSplinterBurningTaken && m_bSleepingTeaTaken)
            CloseForGood(kZoomStove, "Target_zoom_1");
    } else if (name == "z2_cellar_handle" || name == "z2_fan" || name == "z2_kindle") {
        (name == "z2_fan" ? m_bFanTaken : name == "z2_kindle" ? m_bKindleTaken : m_bCellarHandleTaken) = true;
        // The attic holds three things and stays available until the last of them is taken, even
        // when its puzzle is already solved.
        if (m_bCellarHandleTaken && m_bFanTaken && m_bKindleTaken)
            CloseForGood(kZoomHatch, "Target_zoom_2");
    } else if (name == "z3_kerchief" || name == "z3_tea_brick") {
        (name == "z3_kerchief" ? m_bKerchiefTaken : m_bTeaBrickTaken) = true;
        if (m_bKerchiefTaken && m_bTeaBrickTaken)
            CloseForGood(kZoomCupboard, "Target_zoom_3");
    }
    // The flag set above must be in place first, as the refresh reads it; the base class gets its
    // turn last.
    RefreshSceneObjects();
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_18::CloseForGood(int k, const char* zoomTarget) {
    // It closes through its "S18_ZOOMn_CLOSE".
    if (IsZoomOpen(k))
        StartClose(k);
    // Retired even when the close-up is already shut, so that an emptied one cannot be opened
    // again.
    RetireTarget(zoomTarget);
}

// Looks through the registered pickables by widget name. The animation callbacks use it to stay
// harmless when an end arrives twice.
bool TScreen_18::HasPickable(const std::string& widget) const {
    return std::any_of(pickableObjects.begin(), pickableObjects.end(),
                       [&](const TPickableObject& pickable) { return pickable.widgetName == widget; });
}

// ---- hints ----

THouseProgress TScreen_18::Progress() const {
    // A snapshot made anew for each question, so the hint rules and the open-task rules judge the
    // same flags without touching the scene. A new flag that matters to either has to be copied
    // here too.
    THouseProgress p;
    p.zoom1 = m_bZoom1;
    p.zoom2 = m_bZoom2;
    p.zoom3 = m_bZoom3;
    p.chairUsed = m_bChairUsed;
    p.ovenforkUsed = m_bOvenforkUsed;
    p.z1DoorOpened = m_bZ1DoorOpened;
    p.teaUsed = m_bTeaUsed;
    p.carpetRemoved = m_bCarperRemoved;
    p.soporificTaken = m_bSoporificTaken;
    p.chairTaken = m_bChairTaken;
    p.ovenForkTaken = m_bOvenForkTaken;
    p.flowerTaken = m_bDayDreamFlowerTaken;
    p.kerchiefTaken = m_bKerchiefTaken;
    p.teaBrickTaken = m_bTeaBrickTaken;
    p.locks = Locks();
    p.cupUsed = m_bCupOfWaterUsed;
    p.fanUsed = m_bFanUsed;
    p.kindlingUsed = m_bKindlingUsed;
    p.splinterTaken = m_bSplinterBurningTaken;
    p.flowerUsed = m_bDayDreamFlowerUsed;
    p.teaBrickUsed = m_bTeaBrickUsed;
    p.sleepingTeaTaken = m_bSleepingTeaTaken;
    p.teaClicked = m_bTeaClicked;
    p.redCandleUsed = m_bRedCandleUsed;
    p.burningKindlingUsed = m_bBurningKindlingUsed;
    p.cellarHandleTaken = m_bCellarHandleTaken;
    p.hatClicked = m_bHatClicked;
    p.knifeClicked = m_bKnifeClicked;
    p.fanTaken = m_bFanTaken;
    p.kindleTaken = m_bKindleTaken;
    // No flag records this: the stove counts as openable while its target is in the list.
    p.stoveOpenable = std::any_of(targetObjects.begin(), targetObjects.end(),
                                  [](const TTargetObject& target) { return target.widgetName == "Target_zoom_1"; });
    p.cellarDoor = CellarDoor();
    return p;
}

bool TScreen_18::MakeHint() {
    if (StoryPlays())
        return false; // nothing points anywhere while the story is told
    // A thing that can simply be picked up takes precedence over the hints worked out from the
    // puzzle's progress.
    if (HintPickableObject())
        return true;
    return GiveHint(HouseHint(
        Progress(), [](const char* item) { return Carries(item); },
        [this](int state) { return HasOpenTaskFromHere(state); }));
}

bool TScreen_18::HasOpenTask(std::vector<int>& visited) {
    // The list of visited states is passed on by reference to the scenes asked below, so scenes
    // that lead back to each other do not keep asking in a circle.
    if (!Visit(visited))
        return false;
    return HouseWork(
        Progress(), [](const char* item) { return Carries(item); },
        [&visited](int state) { return HasOpenTaskIn(state, visited); });
}

// ---- the saved state ----

void TScreen_18::Describe(TSceneSave& save) {
    // The same description serves saving and restoring. The quoted names identify the values, so
    // they must stay as they are, odd spellings included, for existing saves to be understood.
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bZoom3", m_bZoom3);
    save.Bool("m_bChairUsed", m_bChairUsed);
    save.Bool("m_bOvenforkUsed", m_bOvenforkUsed);
    save.Bool("m_bZ1DoorOpened", m_bZ1DoorOpened);
    save.Bool("m_bTeaUsed", m_bTeaUsed);
    save.Bool("m_bCarperRemoved", m_bCarperRemoved);
    save.Bool("m_bSoporificTaken", m_bSoporificTaken);
    save.Bool("m_bChairTaken", m_bChairTaken);
    save.Bool("m_bOvenForkTaken", m_bOvenForkTaken);
    save.Bool("m_bDayDreamFlowerTaken", m_bDayDreamFlowerTaken);
    save.Bool("m_bKerchiefTaken", m_bKerchiefTaken);
    save.Bool("m_bTeaBrickTaken", m_bTeaBrickTaken);
    save.Bool("m_bLockOpened0", m_bLockOpened0);
    save.Bool("m_bLockOpened1", m_bLockOpened1);
    save.Bool("m_bLockOpened2", m_bLockOpened2);
    save.Bool("m_bCupOfWaterUsed", m_bCupOfWaterUsed);
    save.Bool("m_bFanUsed", m_bFanUsed);
    save.Bool("m_bKindlingUsed", m_bKindlingUsed);
    save.Bool("m_bSplinterBurningTaken", m_bSplinterBurningTaken);
    save.Bool("m_bDayDreamFlowerUsed", m_bDayDreamFlowerUsed);
    save.Bool("m_bTeaBrickUsed", m_bTeaBrickUsed);
    save.Bool("m_bSleepingTeaTaken", m_bSleepingTeaTaken);
    save.Bool("m_bTeaClicked", m_bTeaClicked);
    save.Bool("m_bRedCandleUsed", m_bRedCandleUsed);
    save.Bool("m_bBurningKindlingUsed", m_bBurningKindlingUsed);
    save.Bool("m_bCellarHandleTaken", m_bCellarHandleTaken);
    save.Bool("m_bHatClicked", m_bHatClicked);
    save.Bool("m_bKnifeClicked", m_bKnifeClicked);
    save.Bool("m_bFanTaken", m_bFanTaken);
    save.Bool("m_bKindleTaken", m_bKindleTaken);
    save.PlayState("oldman_sit", kOldManSit);
    save.PlayState("use_sleeping_tea", kUseSleepingTea);
    save.PlayState("carpet_roleing", kCarpetRolling);
    save.PlayState("use_chair", kUseChair);
    save.PlayState("door_opening", kDoorOpening);
    save.PlayState("use_ovenfork", kUseOvenfork);
    save.PlayState("z1_sleeping_tea", kSleepingTeaReady);
    save.PlayState("z1_use_cup_of_water", kUseCup);
    save.PlayState("z1_use_fan", kUseFan);
    // Animations with a follow-up name their callback again here; without it, one restored halfway
    // would end without handing over its item.
    save.PlayState("z1_use_kindle", kUseKindle, this, &TScreen_18::OnKindleBurnt);
    save.PlayState("z1_use_daydream_flower", kUseFlower, this, &TScreen_18::OnTeaIngredientAdded);
    save.PlayState("z1_use_tea_brick", kUseTeaBrick, this, &TScreen_18::OnTeaIngredientAdded);
    // The attic's loop is listed because it starts in the middle of play, whereas SetUp starts the
    // room's own loops on every entry.
    save.PlayState("z2_loop_after_start", kAtticLoop);
    save.PlayState("z2_use_red_candle", kUseRedCandle);
    save.PlayState("z2_use_burning_kindling", kUseBurningKindling, this, &TScreen_18::OnAtticLit);
    save.PlayState("z2_hat", kHat);
    save.PlayState("z2_klick_knife", kKnife, this, &TScreen_18::OnKnifeCut);
    save.PlayState("z3_door_open", kDoorOpen);
    // A lock's opening comes back only while the lock stands open.
    const bool restoring = save.GetPass() == TSceneSave::Pass::ReadPlayStates;
    const char* const lockNames[] = {"lock1_open", "lock2_open", "lock3_open"};
    for (int lock = 0; lock < 3; ++lock)
        if (!restoring || Lock(lock))
            save.PlayState(lockNames[lock], kLockOpen[lock], this, &TScreen_18::OnLockOpened);
}
