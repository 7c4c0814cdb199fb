/*
 * Runs a hidden-object scene with two searches, in which the pine branch and the knife free
 * objects that are listed but cannot be found at first. A click on an item attaches it to the
 * cursor, and a click on its target then goes through Use, which sets the step's flag, after which
 * the waiting object is released. The flags drive which props are visible, what the hint points at
 * and what is saved. m_iCurState separates the stages: 0 is the first search, 1 the wait between
 * them and 2 the second search, which depends on progress in the tree scene.
 */
#include "game/scenes/chapter3/Screen_16H1.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter3/Screen_21.h"

namespace {

const int kClearing = 37, kTree = 47;

// The script's animations live in the folder spelled "Screen_16_h1".
const char* const kLoop = "screen\\Screen_16_h1\\loop_after_start.xml";
const char* const kUsePineBranch = "screen\\Screen_16_h1\\use_pine_branch.xml";
const char* const kSmokeLoop = "screen\\Screen_16_h1\\smoke_loop.xml";
const char* const kUseKnifePumpkin = "screen\\Screen_16_h1\\use_knife_pumpkin.xml";
const char* const kUseKnifeApple = "screen\\Screen_16_h1\\use_knife_apple.xml";
const char* const kWheel = "screen\\Screen_16_h1\\sharpening_wheel.xml";
const char* const kFirebowl = "screen\\Screen_16_h1\\firebowl.xml";

const char* const kPineBranch = "u_pine_branch";
const char* const kKnife = "u_knife";
const char* const kFire = "Target_use_pine_branch";
const char* const kPumpkin = "Target_use_knife_pumpkin";
const char* const kApple = "Target_use_knife_apple";
const char* const kWheelTarget = "sharpening_wheel_spin";
const char* const kFirebowlObject = "ani_firebowl_luminescence";

// Freed by an in-scene item: listed, waiting until then (shown so at the easiest level).
TSearchObject Waiting(const char* name, const char* widget, bool visible) {
    return {name, widget, false, visible, true};
}

TSearch FirstSearch() {
    TSearch search;
    search.extras = {{kPineBranch, nullptr, 14}, {kFire, nullptr, 2}, {kKnife, nullptr, 14}, {kPumpkin, nullptr, 2}};
    search.pool = {{"Bell", "i_bell"},   {"Bone", "i_bone"},   {"Bottle", "i_bottle"},
                   {"Cheese", "i_cheese"}, {"Crown of Thorns", "i_crown_of_thorns"},
                   {"Doll", "i_doll"},   {"Eagle", "i_eagle"}, {"Faun", "i_faun"},
                   {"Frog", "i_frog"},   {"Garlic", "i_garlic"}, {"Sleep Catcher", "i_sleepcatcher(wolf)"},
                   {"Snail", "i_snail"}, {"Spoon", "i_spoon"}};
    search.keep = 10;
    // OnTargetObjectClick releases these two by widget name, the smoke when the branch is burnt
    // and the seed when the pumpkin is cut. A name changed here has to be changed there too, or
    // the object stays locked.
    search.always = {Waiting("Smoke", "i_smoke", true), Waiting("Seed", "i_seed", true)};
    search.rewardWidget = "inventory_seeds";
    search.rewardName = "Seeds";
    return search;
}

TSearch SecondSearch() {
    TSearch search;
    // The knife is listed again because cutting the pumpkin removed its target object, and this
    // search needs it for both the apple and the wheel.
    search.extras = {{kKnife, nullptr, 14}, {kApple, nullptr, 2}, {kWheelTarget, nullptr, 2}};
    search.pool = {{"Hazelnut", "i_hazelnut"}, {"Hook", "i_hook"}, {"Leaf", "i_leaf"},
                   {"Magnifying Glass", "i_magnifying_glass"}, {"Moon", "i_moon"},
                   {"Mushroom", "i_mushroom"}, {"Nail", "i_nail"}, {"Nest", "i_nest"},
                   {"Pin", "i_pin"},           {"Poppy", "i_poppy"}, {"Star", "i_star"}};
    search.keep = 10;
    // The worm is freed by cutting the apple, the fire bowl by using the knife on the wheel.
    search.always = {Waiting("Worm", "i_worm", true), Waiting("Fire Bowl", kFirebowlObject, false)};
    search.rewardWidget = "inventory_firebowl";
    search.rewardName = "Firebowl";
    return search;
}

} // namespace

TScreen_16H1::TScreen_16H1()
    : THiddenObjectScene(StoryScene(38), "screen\\Screen_16_H1\\layout.xml", kClearing) {
    SetSearches(FirstSearch(), SecondSearch());
}

bool TScreen_16H1::SecondSearchOpens() {
    // Without a tree scene the answer is no, so the second search counts as closed until that
    // scene exists and its nail drawer has been used.
    const TScreen_21* tree = SceneAt<TScreen_21>(kTree);
    return tree && tree->m_bNailDrawerUsed;
}

void TScreen_16H1::SetUp() {
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
    PlayLooping(kLoop);
}

void TScreen_16H1::Describe(TSceneSave& save) {
    save.Bool("m_bPineBranchUsed", m_bPineBranchUsed);
    save.Bool("m_bKnifeOnPumpkinUsed", m_bKnifeOnPumpkinUsed);
    save.Bool("m_bKnifeOnAppleUsed", m_bKnifeOnAppleUsed);
    save.Bool("m_bKnifeOnWheelSpinUsed", m_bKnifeOnWheelSpinUsed);
    save.Bool("m_bWheelClicked", m_bWheelClicked);
    save.Bool("m_bFireBowlTaken", m_bFireBowlTaken);
    save.PlayState("smoke_loop", kSmokeLoop);
    // This entry carries a callback because the end of the animation starts the smoke loop; the
    // other animations listed here end without a follow-up.
    save.PlayState("use_pine_branch", kUsePineBranch, this, &TScreen_16H1::OnPineBranchBurnt);
    save.PlayState("use_knife_pumpkin", kUseKnifePumpkin);
    save.PlayState("use_knife_apple", kUseKnifeApple);
    save.PlayState("sharpening_wheel", kWheel);
    save.PlayState("firebowl", kFirebowl);
}

void TScreen_16H1::UpdateScene() {
    // The knife's shade stays dark while the knife is carried.
    if (HeldItemName() == kKnife)
        if (hxWidget* shade = g_pHxManager ? g_pHxManager->FindWidgetIfAny("u_knife_sh") : nullptr)
            shade->SetPropertyByName("Color", "0", 0);
}

// ---- the widgets ----

bool TScreen_16H1::KnifeWanted() const {
    // In state 0 the knife is wanted until the pumpkin is cut, in state 2 until both the apple and
    // the wheel are done. With the apple cut and the wheel still open, it remains wanted. In state
    // 1 and after state 2 it is not.
    if (m_iCurState < 2)
        return m_iCurState == 0 && !m_bKnifeOnPumpkinUsed;
    return m_iCurState == 2 && !(m_bKnifeOnAppleUsed && m_bKnifeOnWheelSpinUsed);
}

void TScreen_16H1::RefreshSceneObjects() {
    // The base class goes first so that the visibility set below has the last word.
    THiddenObjectScene::RefreshSceneObjects();
    // A used item leaves the scene; the knife comes back for the second search.
    if (m_bPineBranchUsed)
        SetVisible(kPineBranch, false);
    // Follows the flags rather than the click that changed them, so a step has to set its flag
    // before it calls for a refresh.
    SetVisible(kKnife, KnifeWanted());
    // The pointer hides the shade while the knife is carried.
    SetVisible("u_knife_sh", KnifeWanted() && HeldItemName() != kKnife);
    if (m_bFireBowlTaken)
        for (const char* prop : {"ani_luminescence", "firebowl", "firebowl_sh"})
            SetVisible(prop, false);
}

// ---- the click script ----

void TScreen_16H1::Use(bool& flag, const char* target) {
    // The shared part of every item step. The flag is passed by reference, so the scene's own
    // member changes. Callers refresh the scene objects afterwards, because KnifeWanted and the
    // branch's visibility read these flags.
    DropUsedItem();
    flag = true;
    RemoveTargetObject(target);
}

void TScreen_16H1::OnTargetObjectClick(const std::string& target) {
    // Taken once, before Use drops the item. In the branches for the item targets an empty hand
    // gets a remark, the fitting item does the step, and any other item is ignored without a
    // message.
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kClearing);
    } else if (target == kPineBranch || target == kKnife) {
        // Picking up needs both the widget and the game application; if either is missing, the
        // click does nothing.
        if (hxWidget* item = g_pHxManager ? g_pHxManager->FindWidgetIfAny(target) : nullptr)
            if (gGameApp)
                gGameApp->mCursor.AttachWidget(item, TGameCursor::kFlyHome, false);
    } else if (target == kFire) {
        if (held.empty()) {
            ShowMessage("Pine branches are so smoky if put in fire.");
        } else if (held == kPineBranch) {
            Use(m_bPineBranchUsed, kFire);
            RemoveTargetObject(kPineBranch);
            // When this animation ends, OnPineBranchBurnt starts the smoke loop.
            PlayOnce(kUsePineBranch, this, &TScreen_16H1::OnPineBranchBurnt);
            // Smoke is released by two calls, one making the object accessible and one lifting its
            // dependency. Both are made at once, without waiting for the animation to end.
            SetHiddenObjectAccessible("i_smoke");
            SetHiddenObjectDependency("i_smoke", false);
            RefreshSceneObjects();
        }
    } else if (target == kPumpkin) {
        if (held.empty()) {
            ShowMessage("What a large pumkin. Seeds definitely ripen in it.");
        } else if (held == kKnife) {
            Use(m_bKnifeOnPumpkinUsed, kPumpkin);
            // The first search has no further use for the knife, so its target object goes
            // straight away.
            RemoveTargetObject(kKnife);
            PlayOnce(kUseKnifePumpkin);
            SetHiddenObjectAccessible("i_seed");
            SetHiddenObjectDependency("i_seed", false);
            RefreshSceneObjects();
        }
    } else if (target == kApple) {
        if (held.empty()) {
            ShowMessage("The tastyest have a worm inside.");
        } else if (held == kKnife) {
            Use(m_bKnifeOnAppleUsed, kApple);
            // The apple and the wheel can be done in either order, so the knife's target object
            // goes only with the second of them. If the wheel came first, its flag is already set
            // here and the knife is removed; if not, the wheel's branch does it.
            if (m_bKnifeOnWheelSpinUsed)
                RemoveTargetObject(kKnife);
            PlayOnce(kUseKnifeApple);
            SetHiddenObjectAccessible("i_worm");
            SetHiddenObjectDependency("i_worm", false);
            RefreshSceneObjects();
        }
    } else if (target == kWheelTarget) {
        if (held.empty()) {
            // The wheel is set spinning by the first empty-handed click only, while the message is
            // shown on each such click.
            if (!m_bWheelClicked) {
                PlayLooping(kWheel);
                m_bWheelClicked = true;
            }
            ShowMessage("The knifes may be sharpened here.");
        } else if (held == kKnife) {
            // The wheel need not spin for it.
            Use(m_bKnifeOnWheelSpinUsed, kWheelTarget);
            if (m_bKnifeOnAppleUsed)
                RemoveTargetObject(kKnife);
            PlayOnce(kFirebowl);
            // Ends the wait of the fire bowl that SecondSearch lists as not visible. Its widget is
            // the same object that OnHiddenObjectClick later recognises.
            MakeFindable(kFirebowlObject);
            RefreshSceneObjects();
        }
    }
}

void TScreen_16H1::OnPineBranchBurnt(void*) { PlayLooping(kSmokeLoop); }

void TScreen_16H1::OnHiddenObjectClick(hxWidget* sender) {
    // A null sender gives an empty name, which matches neither special case and still reaches the
    // base class.
    const std::string name = sender ? sender->GetName() : std::string();
    if (name == "i_smoke") {
        // The smoke has been collected, so its loop must not go on playing.
        StopAnimation(kSmokeLoop);
    } else if (name == kFirebowlObject) {
        // Set before the refresh, which hides the bowl, its shade and its glow only when it finds
        // this flag true.
        m_bFireBowlTaken = true;
        RefreshSceneObjects();
    }
    // Called for every object, the two special ones included, so the search itself still handles
    // the click.
    THiddenObjectScene::OnHiddenObjectClick(sender);
}

// ---- hints ----

bool TScreen_16H1::Point(const char* first, const char* second) {
    // Marks the item and the place to use it together. The result is always true so that MakeHint
    // can return it directly.
    HintAtWidget(first);
    if (gGameApp)
        gGameApp->mHintManager.HintSecondAtName(second);
    return true;
}

bool TScreen_16H1::MakeHint() {
    // An object that can be found or used right now comes before the item steps.
    if (HintHiddenObject() || HintUsableObject())
        return true;
    // The first search's steps only while it runs: a search skipped by the tester left
    // them undone, and their items are gone.
    if (m_iCurState == 0 && !m_bPineBranchUsed)
        return Point(kPineBranch, kFire);
    if (m_iCurState == 0 && !m_bKnifeOnPumpkinUsed)
        return Point(kKnife, kPumpkin);
    // The second search's two knife steps, else the hint would send the player away
    // from the work left here.
    if (m_iCurState == 2 && !m_bKnifeOnAppleUsed)
        return Point(kKnife, kApple);
    if (m_iCurState == 2 && !m_bKnifeOnWheelSpinUsed)
        return Point(kKnife, kWheelTarget);
    // Reached between the searches, or when no knife or branch step of the current search is left.
    // Only this way out returns false.
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_16H1::HasOpenTask(std::vector<int>& visited) {
    // A visit that is refused ends the question here with no, before any state is looked at.
    if (!Visit(visited))
        return false;
    switch (m_iCurState) {
    case 0:
    case 2:
        return true;
    case 1:
        // Between the searches there is work here only if the tree scene has already opened the
        // second one; otherwise the player has to make progress elsewhere first.
        return SecondSearchOpens();
    default:
        return false;
    }
}
