/*
 * Runs the camp as a set of flags that clicks, finished animations and picked-up items move
 * forward. A click is put to CampClickRule with a snapshot of the flags and the name of the held
 * item, and ApplyAnswer carries out the answer by using up items and starting animations. Some
 * flags change at the click, others in the end callback of an animation. RefreshSceneObjects
 * derives what is visible from the flags, so it has to be called after a change. MakeHint and
 * HasOpenTask read the same snapshot, and Describe lists the flags and animations to be saved.
 */
#include "game/scenes/chapter1/Screen_02.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/TutorialSteps.h"

namespace {

const int kFirstLocation = 7, kCamp = 9, kExcavation = 10, kForestEdge = 11, kTent = 20, kRangeFinder = 46;

const char* const kTentOpens = "screen\\screen_02\\palatk.xml";
const char* const kUseCraneHandle = "screen\\screen_02\\zoom_1\\z1_use_crane_handle.xml";
const char* const kClickCraneHandle = "screen\\screen_02\\zoom_1\\z1_click_crane_handle.xml";
const char* const kUseKnife = "screen\\screen_02\\zoom_1\\z1_use_knife.xml";
const char* const kClickChain = "screen\\screen_02\\zoom_2\\click_chain.xml";
const char* const kUseShowel[2] = {"screen\\screen_02\\zoom_2\\use_showel_1.xml",
                                   "screen\\screen_02\\zoom_2\\use_showel_2.xml"};
const char* const kLoopLight = "screen\\screen_02\\zoom_3\\loop_light.xml";
const char* const kOpenTent = "screen\\screen_02\\zoom_3\\z3_open_tent.xml";
const char* const kLantern = "screen\\screen_02\\zoom_3\\lantern.xml";
const char* const kUseRawGas = "screen\\screen_02\\zoom_3\\use_raw_gas.xml";
const char* const kUseLighter = "screen\\screen_02\\zoom_3\\use_lighter.xml";
// In the order of m_bWireCut: the rule's fastening number, counted from 1, less one picks both the
// flag and the animation.
const char* const kCutFastening[3] = {"screen\\screen_02\\zoom_3\\z3_ts1c.xml", "screen\\screen_02\\zoom_3\\z3_ts2c.xml",
                                      "screen\\screen_02\\zoom_3\\z3_ts3c.xml"};
const char* const kBackgroundLoops[] = {
    "screen\\Screen_02\\loop_after_start.xml",          "screen\\Screen_02\\loop_after_start1.xml",
    "screen\\Screen_02\\loop_after_start2.xml",         "screen\\Screen_02\\loop_after_start3.xml",
    "screen\\Screen_02\\loop_after_start4.xml",         "screen\\Screen_02\\zoom_1\\z1_loop_after_start.xml",
    "screen\\Screen_02\\zoom_1\\z1_loop_after_start2.xml",
};

const int kShovelSound = 82, kGasSound = 37, kCuttersSound = 155, kHandleSound = 168;

void PlaySound(int id) {
    if (gGameApp)
        gGameApp->mSoundBank.Play(id, false);
}

} // namespace

TScreen_02::TScreen_02()
    : TLocationScene("02", 102, "screen\\Screen_02\\layout.xml"),
      story_(std::make_unique<TTrailer>(kCamp, 1020, "screen\\Trailer_02_1", false)) {
    // The order of these calls gives the close-ups their indexes: OpenZoom and FrameOf take 0 for
    // the first, 1 for the second and 2 for the third. Each is handed the address of its flag, and
    // MakeHint reads those flags to learn which close-up is open.
    AddCloseUp({"screen\\Screen_02\\zoom_1\\layout.xml", "S02_ZOOM1_CLOSE", 158, 343, {"z1_crystal_lay"}, &m_bZoom1});
    AddCloseUp({"screen\\Screen_02\\zoom_2\\layout.xml", "S02_ZOOM2_CLOSE", 531, 508, {"z2_chest_key"}, &m_bZoom2});
    AddCloseUp({"screen\\Screen_02\\zoom_3\\layout.xml", "S02_ZOOM3_CLOSE", 825, 220, {"z3_lantern"}, &m_bZoom3});
    // A single step, index 0: first the text, then the widget it points at. Index 1 is past the
    // end and stands for a finished tutorial.
    tutorialSteps_.emplace_back(Loc.GetMessage("Screen_02", "Hidden Object Locations are indicated by sparkles. Click "
                                                            "here to enter a hidden object scene."),
                                "Target_Screen_02_h1");
    UpdateOnceAfterLoad();
}

// Defined here because the header just declares TTrailer, and unique_ptr needs the whole type to
// delete the story.
TScreen_02::~TScreen_02() = default;

// ---- entering ----

void TScreen_02::RegisterObjects() {
    // The way into the tent, Target_Screen_07, is absent: OnFasteningCut adds it once the third
    // fastening is cut.
    static const std::pair<const char*, int> kTargets[] = {
        {"Target_Back", 5},
        {"Target_Screen_02_h1", 13},
        {"Target_Screen_03", 6},
        {"Target_info_1", 2},
        {"z1_Target_use_crane_handle", 2},
        {"z2_Target_use_showel", 2},
        {"z3_lantern", 2},
        {"z3_ts1c", 2},
        {"z3_ts2c", 2},
        {"z3_ts3c", 2},
        {"Target_zoom_1", 13},
        {"Target_zoom_2", 13},
        {"Target_zoom_3", 13},
        {"z1_Target_use_knife", 2},
        {"z3_note", 2},
    };
    for (const auto& [name, kind] : kTargets)
        AddTargetObject(name, kind);
}

void TScreen_02::SetUp() {
    static const std::pair<const char*, const char*> kTesterItems[] = {
        {"inventory_raw_gas", "Raw Gas"},
        {"inventory_lighter", "Lighter"},
        {"inventory_showel", "Showel"},
        {"inventory_wire-cutter", "Wire Cutter"},
        {"inventory_tin-opener", "Tin Opener"},
        {"inventory_crane_handle", "Crane Handle"},
        {"inventory_knife", "Knife"},
    };
    for (const auto& [item, name] : kTesterItems)
        GrantTesterItem(name, item);
    gGameApp->PlayAmbience(5);
    if (m_iCurState == 0)
        gGameApp->mInventory.HidePanel();
    for (const char* loop : kBackgroundLoops)
        PlayLooping(loop);
}

void TScreen_02::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    // State 0 lasts until OnStoryEnd sets it to 1, so a story that did not reach its end starts
    // again at the next fade-in.
    if (m_iCurState == 0) {
        story_->Start(hxMakeFunctor(this, &TScreen_02::OnStoryEnd));
        gGameApp->mInventory.HidePanel();
        gGameApp->PlayMusic(6);
    } else {
        gGameApp->PlayMusic(4);
    }
}

void TScreen_02::UpdateScene() {
    if (gGameApp && gGameApp->GetState() == kCamp)
        story_->Update();
}

void TScreen_02::OnStoryEnd(void*) {
    if (TutorialRuns()) {
        // A first visit raises -1 to 0, the step that points at the excavation; a later value is
        // kept, so a finished step does not come back.
        if (m_iCurrentMessage < 0)
            ++m_iCurrentMessage;
        ShowTutorialStep();
    }
    gGameApp->AddTask("task_loc_02_archeologists_camp");
    gGameApp->mInventory.ShowPanel();
    gGameApp->PlayMusic(4);
    m_iCurState = 1;
}

bool TScreen_02::TutorialRuns() const { return FirstLocationTutorialRuns(); }

void TScreen_02::ShowTutorialStep() { ShowTutorialStepOf(tutorialSteps_, m_iCurrentMessage); }

// ---- the click script ----

TCampProgress TScreen_02::Progress() const {
    // A copy by value, so the rules can judge the state without changing the scene. A step whose
    // flag is set in an end callback, such as handleSet, counts as done when its animation has
    // ended, while digs and fasteningCut count from the click.
    TCampProgress p;
    p.handleSet = m_bCraneHandleUsed;
    p.handleTurned = m_bCraneHandleClicked;
    p.ropeCut = m_bKnifeUsed;
    p.crystalTaken = m_bCrystalTaken;
    p.digs = m_iShowelID;
    p.chestKeyTaken = m_bChestKeyTaken;
    p.fuelled = m_bRawGasUsed;
    p.lit = m_bLighterUsed;
    p.lanternTaken = m_bLatternTaken;
    for (int k = 0; k < 3; ++k)
        p.fasteningCut[k] = m_bWireCut[k];
    return p;
}

void TScreen_02::OnTargetObjectClick(const std::string& target) {
    if (!gGameApp)
        return;
    const std::string held = HeldItemName();
    const TCampAnswer answer = CampClickRule(Progress(), target, held);
    if (answer.message)
        ShowMessage(answer.message);
    ApplyAnswer(answer, target);
}

void TScreen_02::ApplyAnswer(const TCampAnswer& answer, const std::string& target) {
    switch (answer.action) {
    case TCampAction::kNone: break;
    case TCampAction::kToFirstLocation: LeaveTo(kFirstLocation); break;
    case TCampAction::kToExcavation:
        // Going to the excavation fulfils step 0. Step 1 has no entry, so showing it closes the
        // tutorial window before the scene is left.
        if (m_iCurrentMessage == 0 && TutorialRuns()) {
            m_iCurrentMessage = 1;
            ShowTutorialStep();
        }
        LeaveTo(kExcavation, "Target_Screen_02_h1");
        break;
    case TCampAction::kToForestEdge: LeaveTo(kForestEdge, "Target_Screen_03"); break;
    case TCampAction::kToTent: LeaveTo(kTent, "Target_Screen_07"); break;
    // The rule counts close-ups from 1 and OpenZoom from 0: number 3 opens index 2.
    case TCampAction::kOpenZoom: OpenZoom(answer.number - 1, true, true); break;
    case TCampAction::kPullChain: PlayOnce(kClickChain); break;
    case TCampAction::kDig:
        PlaySound(kShovelSound);
        // Two digs bring the key up; a shovel in the hand after them digs nothing more.
        if (m_iShowelID < 2) {
            // Counted at the click, before the animation, because OnDigDone reads the count to
            // tell the first dig from the second: 0 becomes 1 and plays element 0, then 1 becomes
            // 2 and plays element 1.
            ++m_iShowelID;
            PlayOnce(kUseShowel[m_iShowelID - 1], this, &TScreen_02::OnDigDone);
        }
        UseUp("inventory_showel");
        RefreshSceneObjects();
        break;
    case TCampAction::kLiftLantern:
        StopAnimation(kLoopLight);
        PlayOnce(kLantern, this, &TScreen_02::OnLanternLifted);
        break;
    case TCampAction::kFuelLantern:
        PlaySound(kGasSound);
        m_bRawGasUsed = true;
        PlayOnce(kUseRawGas);
        UseUp("inventory_raw_gas");
        break;
    case TCampAction::kLightLantern:
        // Removed and added again to change the target's kind from 2 to 14 under the same name.
        RemoveTargetObject("z3_lantern");
        AddTargetObject("z3_lantern", 14);
        m_bLighterUsed = true;
        PlayOnce(kUseLighter, this, &TScreen_02::OnLightLoop);
        UseUp("inventory_lighter");
        RefreshSceneObjects();
        break;
    case TCampAction::kCutFastening:
        UseUp("inventory_wire-cutter");
        PlaySound(kCuttersSound);
        // Set at the click, so that OnFasteningCut, which runs after the animation, already sees
        // this cut when it checks all three. Taking the target away keeps the same fastening from
        // being cut twice.
        m_bWireCut[answer.number - 1] = true;
        RemoveTargetObject(target);
        PlayOnce(kCutFastening[answer.number - 1], this, &TScreen_02::OnFasteningCut);
        break;
    case TCampAction::kTurnHandle:
        PlaySound(kHandleSound);
        RemoveTargetObject("z1_Target_use_crane_handle");
        PlayOnce(kClickCraneHandle, this, &TScreen_02::OnCrystalLifted);
        gGameApp->AddTask("task_loc_02_z1_1st_crystal");
        break;
    case TCampAction::kSetHandle:
        // The target is gone while the handle is being fitted, and OnHandleSet puts it back for
        // the turning. Until then m_bCraneHandleUsed stays false, so a click in between would be
        // judged as if no handle were there.
        RemoveTargetObject("z1_Target_use_crane_handle");
        PlayOnce(kUseCraneHandle, this, &TScreen_02::OnHandleSet);
        UseUp("inventory_crane_handle");
        RefreshSceneObjects();
        break;
    case TCampAction::kCutRope:
        RemoveTargetObject("z1_Target_use_knife");
        // Unlike the handle's two steps, this one takes effect at once: the flag and the pickable
        // shard are there before the animation has ended.
        m_bKnifeUsed = true;
        PlayOnce(kUseKnife);
        UseUp("inventory_knife");
        AddPickableObject("z1_crystal_lay", "inventrory_crystal_shard_cnt1", Loc.GetInventoryName("Crystal Shard"), "",
                          true, false);
        RefreshSceneObjects();
        break;
    case TCampAction::kEnterTent:
        OpenZoom3(false, false);
        LeaveTo(kTent, "Target_Screen_07");
        break;
    }
}

// The item goes into the inventory first, and its widget is then looked up by the same name to be
// put on the cursor; if none is found, the item just stays in the inventory.
void TScreen_02::GiveBack(const char* displayName, const char* item) {
    gGameApp->mInventory.AddItem(Loc.GetInventoryName(displayName), item, std::string(), false, 0);
    if (hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidgetIfAny(item) : nullptr)
        gGameApp->mCursor.AttachWidget(widget, TGameCursor::kToInventory, false);
}

// ---- end callbacks ----

void TScreen_02::OnHandleSet(void*) {
    AddTargetObject("z1_Target_use_crane_handle", 14);
    m_bCraneHandleUsed = true;
    RefreshSceneObjects();
}

void TScreen_02::OnCrystalLifted(void*) {
    m_bCraneHandleClicked = true;
    RefreshSceneObjects();
}

void TScreen_02::OnDigDone(void*) {
    // ApplyAnswer has counted this dig already: 1 means the first is done and the shovel is needed
    // again, 2 means the key now lies ready to be taken.
    if (m_iShowelID == 1)
        GiveBack("Showel", "inventory_showel");
    else
        AddPickableObject("z2_chest_key", "inventory_chest_key", Loc.GetInventoryName("Chest Key"), "", true, false);
}

void TScreen_02::OnLightLoop(void*) { PlayLooping(kLoopLight); }

void TScreen_02::OnLanternLifted(void*) {
    // The widget changes its role from target to pickable and is taken in the same call, so the
    // player needs no second click. OnPickableTaken then sets m_bLatternTaken.
    RemoveTargetObject("z3_lantern");
    AddPickableObject("z3_lantern", "inventory_lantern", Loc.GetInventoryName("Lantern"), "", true, false);
    TakePickableObject("z3_lantern");
    gGameApp->AddTask("task_loc_02_code1_range_finder");
}

void TScreen_02::OnFasteningCut(void*) {
    // Runs after each cut. With fastenings 1 and 3 cut and 2 left, the cutters come back to the
    // hand; after the last one they stay used up and the tent opens.
    if (m_bWireCut[0] && m_bWireCut[1] && m_bWireCut[2]) {
        m_bTentOpened = true;
        PlayOnce(kOpenTent);
        PlayOnce(kTentOpens);
        AddTargetObject("Target_Screen_07", 6);
        AddTargetObject("z3_back", 6);
    } else {
        GiveBack("Wire Cutter", "inventory_wire-cutter");
    }
}

// ---- picking up ----

void TScreen_02::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    // A reference into the pickable, so it is valid as long as that object is. The base class gets
    // the pickable last, after the flags are set.
    const std::string& name = pickable.widgetName;
    if (name == "z3_lantern") {
        m_bLatternTaken = true;
        RefreshSceneObjects();
    } else if (name == "z2_chest_key") {
        m_bChestKeyTaken = true;
        if (TZoomScreenFrame* frame = FrameOf(1))
            frame->StartClose(); // it closes through "S02_ZOOM2_CLOSE"
        RetireTarget("Target_zoom_2");
        RefreshSceneObjects();
    } else if (name == "z1_crystal_lay") {
        gGameApp->AddTask("task_loc_02_z1_1st_crystal_take");
        m_bCrystalTaken = true;
        if (TZoomScreenFrame* frame = FrameOf(0))
            frame->StartClose();
        RetireTarget("Target_zoom_1");
        RefreshSceneObjects();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_02::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshSceneObjects();
}

// ---- the widgets ----

void TScreen_02::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    const bool excavationOpen = HasOpenTaskFromHere(kExcavation);
    const bool rangeFinderUnsolved = ProgressOf(kRangeFinder) < 1;
    const bool sparkles = CurrentDifficulty() < 2;
    SetVisible("Particle_zoom_1", sparkles && !m_bCrystalTaken);
    SetVisible("Particle_zoom_2", sparkles && !m_bChestKeyTaken);
    SetVisible("Particle_zoom_3", sparkles && rangeFinderUnsolved);
    SetVisible("Particle_Screen_02_h1", sparkles && excavationOpen);
    SetVisible("Target_Screen_02_h1", excavationOpen);
    SetVisible("Target_zoom_3", rangeFinderUnsolved);
    SetVisible("jamk1", m_iShowelID != 0);
    SetVisible("jamk2", m_bChestKeyTaken);
    SetVisible("lantern_light", m_bLighterUsed && !m_bLatternTaken);
    SetVisible("lantern", !m_bLatternTaken);
    SetVisible("ruchk", m_bCraneHandleUsed);
    // The three crystal blocks must stay in this order, as each later step overrides the one
    // before: turning shows the crystal, the knife replaces it with the lying one, and taking it
    // hides all four widgets. With all three flags set, crystal_lay is switched on and then off
    // again.
    if (m_bCraneHandleClicked) {
        SetVisible("crystal", true);
        SetVisible("crystal_light", true);
        SetVisible("verevk", false);
    }
    if (m_bKnifeUsed) {
        for (const char* shown : {"crystal_lay", "crystal_lay_light", "verevk_otrezan"})
            SetVisible(shown, true);
        SetVisible("crystal", false);
        SetVisible("crystal_light", false);
    }
    if (m_bCrystalTaken)
        for (const char* gone : {"crystal", "crystal_light", "crystal_lay", "crystal_lay_light"})
            SetVisible(gone, false);
    if (m_bLatternTaken)
        for (const char* gone : {"z3_light_yellow", "z3_poteki", "z3_fire"})
            SetVisible(gone, false);
    if (m_bChestKeyTaken)
        SetVisible("z2_chain", false);
}

// ---- hints ----

bool TScreen_02::MakeHint() {
    const TCampProgress p = Progress();
    // The result of either helper is what MakeHint returns: true after pointing at a step in the
    // close-up, false after pointing elsewhere.
    auto hintWith = [this](const char* message, const char* widget) {
        if (message)
            ShowMessage(message);
        HintAtWidget(widget);
        return true;
    };
    auto elsewhere = [] {
        gGameApp->mHintManager.HintAt(100, 270, 0);
        return false;
    };
    // Steps are tried in the order of the chain, and one whose item is not carried is passed over.
    // With the handle turned, the rope uncut and no knife carried, nothing fits and the hint
    // points elsewhere.
    if (m_bZoom1) {
        if (!p.handleSet && Carries("inventory_crane_handle"))
            return hintWith("The crane handle should be set here...", "z1_Target_use_crane_handle");
        if (p.handleSet && !p.handleTurned)
            return hintWith(nullptr, "z1_Target_use_crane_handle");
        if (!p.ropeCut && Carries("inventory_knife"))
            return hintWith("The knife should be used here...", "z1_Target_use_knife");
        if (p.ropeCut && !p.crystalTaken)
            return HintPickableObject();
        return elsewhere();
    }
    if (m_bZoom2) {
        if (HintPickableObject())
            return true;
        if (p.digs < 2 && Carries("inventory_showel"))
            return hintWith("The showel should be used here...", "z2_Target_use_showel");
        // Both digs are counted but no pickable was found above, so the second dig's animation has
        // yet to end and there is nothing to point at.
        if (p.digs >= 2 && !p.chestKeyTaken)
            return false;
        return elsewhere();
    }
    if (m_bZoom3) {
        if (!p.fuelled && Carries("inventory_raw_gas"))
            return hintWith("I should use gas here...", "z3_lantern");
        if (p.fuelled && !p.lit && Carries("inventory_lighter"))
            return hintWith("I should use lighter here...", "z3_lantern");
        if (p.lit && !p.lanternTaken)
            return hintWith(nullptr, "z3_lantern");
        // Hints for the fastenings wait until the lantern is taken; while gas or lighter is still
        // lacking, the hint points elsewhere.
        if (!p.lanternTaken)
            return elsewhere();
        static const char* const kFastenings[3] = {"z3_ts1c", "z3_ts2c", "z3_ts3c"};
        for (int k = 0; k < 3; ++k)
            if (!p.fasteningCut[k] && Carries("inventory_wire-cutter"))
                return hintWith("I should use wire cutter here...", kFastenings[k]);
        return elsewhere();
    }
    if (HintPickableObject())
        return true;
    static const char* const kZoomTargets[3] = {"Target_zoom_1", "Target_zoom_2", "Target_zoom_3"};
    // A close-up number from 1 to 3, or 0 when none has work for what is carried; 2 picks
    // kZoomTargets[1]. Work close at hand comes before the other scenes, and the way back is the
    // last resort.
    const int closeUp = CampCloseUpWithWork(p, [](const char* item) { return Carries(item); });
    if (closeUp)
        HintAtWidget(kZoomTargets[closeUp - 1]);
    else if (HasOpenTaskFromHere(kExcavation))
        HintAtWidget("Target_Screen_02_h1");
    else if (HasOpenTaskFromHere(kForestEdge))
        HintAtWidget("Target_Screen_03");
    else if (m_bTentOpened && HasOpenTaskFromHere(kTent))
        HintAtWidget("Target_Screen_07");
    else
        HintAtWidget("Target_Back");
    return false;
}

bool TScreen_02::HasOpenTask(std::vector<int>& visited) {
    // The scenes ask one another, so one already in the list answers false; without this the camp
    // and its neighbours could ask in circles without end.
    if (!Visit(visited))
        return false;
    if (CampCloseUpWithWork(Progress(), [](const char* item) { return Carries(item); }))
        return true;
    if (HasOpenTaskIn(kExcavation, visited) || HasOpenTaskIn(kForestEdge, visited) ||
        (m_bTentOpened && HasOpenTaskIn(kTent, visited)))
        return true;
    return HasOpenTaskIn(kFirstLocation, visited);
}

// ---- the saved state ----

void TScreen_02::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bZoom3", m_bZoom3);
    save.Bool("m_bRawGasUsed", m_bRawGasUsed);
    save.Bool("m_bLighterUsed", m_bLighterUsed);
    save.Bool("m_bLatternTaken", m_bLatternTaken);
    save.Bool("m_bChestKeyTaken", m_bChestKeyTaken);
    // At most 2, in step with the two entries of kUseShowel that this count indexes.
    save.Int("m_iShowelID", m_iShowelID, 0, 2);
    save.Bool("m_bWireCut0", m_bWireCut[0]);
    save.Bool("m_bWireCut1", m_bWireCut[1]);
    save.Bool("m_bWireCut2", m_bWireCut[2]);
    save.Bool("m_bCraneHandleUsed", m_bCraneHandleUsed);
    save.Bool("m_bTentOpened", m_bTentOpened);
    save.Bool("m_bKnifeUsed", m_bKnifeUsed);
    save.Bool("m_bCraneHandleClicked", m_bCraneHandleClicked);
    save.Bool("m_bCrystalTaken", m_bCrystalTaken);
    save.Int("m_iCurrentMessage", m_iCurrentMessage, -1, int(tutorialSteps_.size()));
    // Each animation is listed with the same end callback that PlayOnce was given. This matters
    // where the callback does the step itself: m_bCraneHandleUsed, the shovel's return and the
    // chest key all depend on it. The background loops are left out, since SetUp starts them.
    save.PlayState("palatk", kTentOpens);
    save.PlayState("z1_use_crane_handle", kUseCraneHandle, this, &TScreen_02::OnHandleSet);
    save.PlayState("z1_click_crane_handle", kClickCraneHandle, this, &TScreen_02::OnCrystalLifted);
    save.PlayState("z1_use_knife", kUseKnife);
    save.PlayState("click_chain", kClickChain);
    save.PlayState("use_showel_1", kUseShowel[0], this, &TScreen_02::OnDigDone);
    save.PlayState("use_showel_2", kUseShowel[1], this, &TScreen_02::OnDigDone);
    save.PlayState("loop_light", kLoopLight);
    save.PlayState("z3_open_tent", kOpenTent);
    save.PlayState("lantern", kLantern, this, &TScreen_02::OnLanternLifted);
    save.PlayState("use_raw_gas", kUseRawGas);
    save.PlayState("use_lighter", kUseLighter, this, &TScreen_02::OnLightLoop);
    for (int k = 0; k < 3; ++k)
        save.PlayState(k == 0 ? "z3_ts1c" : k == 1 ? "z3_ts2c" : "z3_ts3c", kCutFastening[k], this,
                       &TScreen_02::OnFasteningCut);
}
