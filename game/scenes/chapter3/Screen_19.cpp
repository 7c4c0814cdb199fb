/*
 * Runs a cellar puzzle on a set of flags that the play code raises and never lowers. A successful
 * click raises its flag, plays an animation, takes the clicked spot away and calls
 * RefreshSceneObjects, which derives the particles from the flags. The monster's answers and the
 * hints come from CellarRules, which receives the flags packed into a TCellarSteps and returns
 * what to say or do. Describe ties the same flags to the save, so a new flag belongs there too.
 * UpdateScene stands apart: it moves the pupils from the pointer position and neither reads nor
 * changes the flags.
 */
#include "game/scenes/chapter3/Screen_19.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter3/CellarRules.h"

namespace {

const int kHouse = 41, kCellar = 44;
const char* const kLayout = "screen\\Screen_19\\layout.xml";
const char* const kLoopEye4 = "screen\\Screen_19\\loop_eye_4.xml";
const char* const kLoopAfterStart = "screen\\Screen_19\\loop_after_start.xml";
const char* const kClickSphere = "screen\\Screen_19\\click_sphere.xml";
const char* const kUseKerchief = "screen\\Screen_19\\use_kerchief.xml";
const char* const kUseLemon = "screen\\Screen_19\\use_lemon.xml";
const char* const kClickShtorka = "screen\\Screen_19\\click_shtorka.xml";
const char* const kMonsterRrr = "screen\\Screen_19\\monster_rrr.xml";
const char* const kMonsterSleep = "screen\\Screen_19\\monster_sleep.xml";
const char* const kLemon = "inventory_lemon";
const char* const kKerchief = "inventory_kerchief";
const char* const kSoporific = "inventory_soporific";

// One pupil that UpdateScene moves. rest is a centre point and not a left-top corner, so half the
// widget's size comes off before it is placed.
struct TPupil {
    const char* widget;
    TCellarPoint rest;
    float largest;
};
const TPupil kPupils[] = {
    {"4_eye", {648, 473}, 20},   {"1_eye", {941, 460}, 10},   {"2_eye_1", {419, 207}, 5},
    {"2_eye_2", {459, 191}, 5},  {"2_eye_3", {501, 174}, 5},  {"2_eye_4", {542, 157}, 5},
};

// Gives null both when there is no manager and when the widget is not found, so the result has to
// be checked before use.
hxWidget* WidgetIfAny(const char* name) { return g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr; }

} // namespace

TScreen_19::TScreen_19() : TLocationScene(StoryScene(kCellar), kLayout) {
    AddCloseUpLayout("screen\\Screen_19\\zoom_1\\layout.xml", 0);
    AddCloseUpLayout("screen\\Screen_19\\zoom_2\\layout.xml", 0);
    // The frame's placeholder sequence, never played here.
    AddStory(kCellar, 1190, "screen\\Trailer_101");
}

// ---- entering ----

void TScreen_19::RegisterObjects() {
    // The names are what OnTargetObjectClick compares with, so a name changed here must change
    // there as well. The crystal is missing from this list because it becomes pickable when the
    // monster falls asleep.
    AddTargetObject("Target_Back", 5);
    AddTargetObject("3_eyes_open", 2);
    AddTargetObject("Target_click_sphere", 14);
    AddTargetObject("Target_monster", 2);
    AddTargetObject("Target_use_kerchief", 2);
    AddTargetObject("Target_eye_4", 2);
    AddTargetObject("click_shtorka_closed", 14);
    AddTargetObject("click_shtorka", 14);
    AddPickableObject("lemon", kLemon, Loc.GetInventoryName("Lemon"), "Particle_lemon", true, false);
}

void TScreen_19::BeforeLoadState() {
    TLocationScene::BeforeLoadState();
    PlayLooping(kLoopEye4);
}

// The loop started here has no entry in Describe, unlike the big eye's loop: nothing in this scene
// stops it, so there is no state to keep.
void TScreen_19::SetUp() {
    GrantTesterItem("Lemon", kLemon);
    GrantTesterItem("Kerchief", kKerchief);
    GrantTesterItem("Soporific", kSoporific);
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
    PlayLooping(kLoopAfterStart);
}

void TScreen_19::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (gGameApp)
        gGameApp->AddTask("task_loc_19_3d_crystal");
}

// Works from the flags alone, so raise the flag first and call this afterwards. The crystal's
// lights are only switched off here, while the three particles are set both ways.
void TScreen_19::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    if (m_bCrystalTaken) {
        SetVisible("crystal_light1", false);
        SetVisible("crystal_halo", false);
    }
    SetVisible("Particle_click_sphere", !m_bSphereClicked);
    SetVisible("Particle_eye_4", !m_bLemonUsed);
    SetVisible("Particle_use_kerchief", !m_bUseKerchief);
}

// The growl is left out on purpose of the list's nature: it changes no flag, so losing it in a
// saved game loses no progress.
void TScreen_19::Describe(TSceneSave& save) {
    save.Bool("m_bSphereClicked", m_bSphereClicked);
    save.Bool("m_bUseKerchief", m_bUseKerchief);
    save.Bool("m_bLemonUsed", m_bLemonUsed);
    save.Bool("m_bShtorkaClicked", m_bShtorkaClicked);
    save.Bool("m_bSoporificUsed", m_bSoporificUsed);
    save.Bool("m_bCrystalTaken", m_bCrystalTaken);
    save.Bool("m_bLemonTaken", m_bLemonTaken);
    save.PlayState("loop_eye_4", kLoopEye4);
    save.PlayState("click_sphere", kClickSphere);
    save.PlayState("use_kerchief", kUseKerchief);
    save.PlayState("use_lemon", kUseLemon);
    save.PlayState("click_shtorka", kClickShtorka);
    save.PlayState("monster_sleep", kMonsterSleep);
}

// ---- the pupils ----

void TScreen_19::UpdateScene() {
    Zestra::WidgetManager* widgets = gGameApp ? gGameApp->GetWidgetManager() : nullptr;
    if (!widgets)
        return;
    // The two coordinates come from different sources: x is asked of the scene's layout, y is read
    // from the widget manager. That is why a missing manager ends the update early.
    const TCellarPoint pointer = {float(GetLayoutMouseX()), float(widgets->lastPointerY)};
    for (const TPupil& pupil : kPupils) {
        hxWidget* widget = WidgetIfAny(pupil.widget);
        if (!widget)
            continue;
        // The centre is worked out anew from the fixed rest point, not from the widget's present
        // place, so small errors cannot add up from update to update.
        const TCellarPoint centre = PupilCentre(pupil.rest, pupil.largest, pointer);
        // Turns the centre into a corner: a centre at x 648 and a widget 40 wide give Left 628.
        widget->SetFloatByName("Left", centre.x - widget->GetFloatByName("Width") / 2, 0);
        widget->SetFloatByName("Top", centre.y - widget->GetFloatByName("Height") / 2, 0);
    }
}

// ---- the player's presses ----

void TScreen_19::OnTargetObjectClick(const std::string& target) {
    // Read once before the branches, because UseUp may take the item away while a branch is still
    // running.
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kHouse);
    } else if (target == "3_eyes_open") {
        if (held.empty())
            ShowMessage("Four-eyes - he watches us and is a brave one - he afraids nothing except bright light...");
        else if (held == kLemon)
            ShowMessage("Glasses protect it, but I may try to blind him with reflected light...");
    } else if (target == "Target_click_sphere") {
        // Works with any held item or none. Removing the target keeps the sphere from being
        // clicked a second time.
        m_bSphereClicked = true;
        PlayOnce(kClickSphere);
        RemoveTargetObject("Target_click_sphere");
        RefreshSceneObjects();
    } else if (target == "Target_use_kerchief") {
        if (held.empty()) {
            ShowMessage("How spooky. I'd better cover it with something.");
        } else if (held == kLemon) {
            // A wrong item gets a remark and changes nothing; items not named in these branches
            // are passed over in silence.
            ShowMessage("Lemon juice dissolves in water and becomes non-caustic.");
        } else if (held == kKerchief) {
            m_bUseKerchief = true;
            PlayOnce(kUseKerchief);
            RetireTarget("Target_use_kerchief");
            UseUp(kKerchief);
            RefreshSceneObjects();
        }
    } else if (target == "Target_eye_4") {
        if (held.empty()) {
            ShowMessage("Wha-a-a-t?! It stares at me. I wonder what will screw up this eye?");
        } else if (held == kKerchief) {
            ShowMessage("A kerchief is too small for this grand eye.");
        } else if (held == kLemon) {
            m_bLemonUsed = true;
            // The endless loop has to stop before the lemon's animation starts, or both would go
            // on for the same eye. Describe stores the state of both.
            StopAnimation(kLoopEye4);
            PlayOnce(kUseLemon);
            RetireTarget("Target_eye_4");
            UseUp(kLemon);
            RefreshSceneObjects();
        }
    } else if (target == "click_shtorka_closed") {
        ShowMessage("They are looking at mee. How could I close them?");
    } else if (target == "click_shtorka") {
        m_bShtorkaClicked = true;
        PlayOnce(kClickShtorka);
        RemoveTargetObject("click_shtorka");
        RefreshSceneObjects();
    } else if (target == "Target_monster") {
        // The values go in by position and are all bools, so a swapped pair would still compile
        // and quietly give wrong answers. MakeHint builds the same list and must keep the same
        // order.
        const TCellarSteps steps{m_bSphereClicked, m_bUseKerchief, m_bLemonUsed, m_bShtorkaClicked, m_bSoporificUsed};
        const TMonsterAnswer answer = MonsterAnswer(held, steps.AllEyesClosed());
        if (!answer.message.empty())
            ShowMessage(answer.message.c_str());
        if (answer.growl)
            PlayOnce(kMonsterRrr);
        // The flag, the item and the target change together, so the soporific cannot be given
        // twice. The shard is added here and not in RegisterObjects, which keeps it out of reach
        // until the monster sleeps.
        if (answer.sleeps) {
            m_bSoporificUsed = true;
            UseUp(kSoporific);
            PlayOnce(kMonsterSleep);
            RemoveTargetObject("Target_monster");
            AddPickableObject("crystal", "inventrory_crystal_shard_cnt3", Loc.GetInventoryName("Crystal Shard"),
                              "Particle_crystal", true, false);
            RefreshSceneObjects();
        }
    }
}

// The flag is raised before RefreshSceneObjects, which needs it to put out the crystal's lights.
// The base class gets the call last, for other pickables as well.
void TScreen_19::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == "crystal") {
        m_bCrystalTaken = true;
        LeaveAfter(2.0f, kHouse);
        RefreshSceneObjects();
    } else if (pickable.widgetName == "lemon") {
        m_bLemonTaken = true;
        RefreshSceneObjects();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

// ---- hints ----

bool TScreen_19::MakeHint() {
    // Something lying ready to be taken goes before the puzzle's steps. After that CellarHint
    // decides from the flags and the three carried items; its message may be empty, but its widget
    // is pointed at in either case.
    if (HintPickableObject())
        return true;
    const TCellarSteps steps{m_bSphereClicked, m_bUseKerchief, m_bLemonUsed, m_bShtorkaClicked, m_bSoporificUsed};
    const TCellarHint hint = CellarHint(steps, Carries(kLemon), Carries(kKerchief), Carries(kSoporific));
    if (!hint.message.empty())
        ShowMessage(hint.message.c_str());
    HintAtWidget(hint.widget);
    return hint.spent;
}

bool TScreen_19::HasOpenTask(std::vector<int>& visited) {
    // The shared visited list stops a search that goes from scene to scene from coming back here
    // for ever.
    if (!Visit(visited))
        return false;
    // A step that needs an item counts as open only while the item is carried. With the lemon
    // taken and used, the sphere and the curtain done, but the kerchief neither used nor carried,
    // the answer is false: nothing can be done here for now.
    const bool allSteps = m_bSphereClicked && m_bUseKerchief && m_bLemonUsed && m_bShtorkaClicked && m_bSoporificUsed;
    return !m_bLemonTaken || !m_bSphereClicked || !m_bShtorkaClicked || (!m_bLemonUsed && Carries(kLemon)) ||
           (!m_bUseKerchief && Carries(kKerchief)) || (!m_bSoporificUsed && Carries(kSoporific)) ||
           (allSteps && !m_bCrystalTaken);
}
