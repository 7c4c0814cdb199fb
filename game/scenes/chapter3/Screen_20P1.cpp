/*
 * Runs a range-finder puzzle as a small state machine over m_iCurState, from 0 to 3. Presses and
 * drags change the sign, the ring and the five control values, and the picture follows them partly
 * through widget properties, partly through numbered animations. CheckSignAndLens takes stage 0 to
 * 1, OnSolved takes 1 to 2, and OnTrailerDone takes 2 to 3. A right check can reach OnSolved
 * through an animation's end or through the scene's update, so m_bAllCorrect and the stage
 * together keep it from being solved twice.
 */
#include "game/scenes/chapter3/Screen_20P1.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxMath.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/panels/Trailer.h"
#include "game/scenes/chapter1/Screen_02.h"
#include "game/scenes/chapter3/RangeFinderRules.h"

namespace {

const int kCamp = 9, kHill = 45, kRangeFinder = 46;
const char* const kLayout = "screen\\Screen_20_p1\\layout.xml";
const char* const kFolder = "screen\\Screen_20_p1\\";
const char* const kLoops[] = {
    "screen\\Screen_20_p1\\loop_after_start.xml",
    "screen\\Screen_20_p1\\loop_after_start1.xml",
    "screen\\Screen_20_p1\\loop_after_start2.xml",
    "screen\\Screen_20_p1\\loop_after_start3.xml",
};
const char* const kStartGame = "screen\\Screen_20_p1\\start_game.xml";
const char* const kTakeMagnifyingGlass = "screen\\Screen_20_p1\\take_magnifying_glass.xml";
// In the order A to E, since Check uses one index for this table and for check.right.
const char* const kCorrect[5] = {
    "screen\\Screen_20_p1\\A_correct.xml", "screen\\Screen_20_p1\\B_correct.xml", "screen\\Screen_20_p1\\C_correct.xml",
    "screen\\Screen_20_p1\\D_correct.xml", "screen\\Screen_20_p1\\E_correct.xml",
};
// Names for the saved play states, paired by index with kCorrect in Describe.
const char* const kCorrectNames[5] = {"A_correct", "B_correct", "C_correct", "D_correct", "E_correct"};
const char* const kRules =
    "This intricate range-finder is napravlen to the deep of the dark forest. It could be be focused on target by "
    "setting the correct parameters. Click on the control elements A to E and then try focusing by clicking on the "
    "lens. The formulas will help you.";
// Indexed by the switch position plus one: -1 is at index 0, 0 at 1 and 1 at 2.
const char* const kSwitchC[3] = {"-1_c", "0_c", "1_c"};
// The widget B_krut is the slider of control B, while the animation files that begin with B_krut
// turn knob D.
const char* const kControls[] = {"A_krut", "B_krut", "D_krut", "tumblr", "-1_c", "0_c", "1_c"};
const char* const kCrystalEye = "crystal_eye_1";
const char* const kMagnifyingGlass = "magnifying_glass";
// 180 divided by pi. The ring's turn is kept in radians but its widget is rotated in degrees, so
// 0.5 becomes about 28.6.
const float kDegreesPerRadian = 57.295776f;

// "signs_s3.xml": the animation of a control at a position.
std::string ControlAnimation(const char* control, int n) { return kFolder + std::string(control) + std::to_string(n) + ".xml"; }

hxWidget* Widget(const char* name) { return g_pHxManager ? g_pHxManager->FindWidget(name) : nullptr; }

void SetFloat(const char* widget, const char* property, float value) {
    if (hxWidget* w = Widget(widget))
        w->SetFloatByName(property, value, 0);
}

void SetProperty(const char* widget, const char* property, const char* value) {
    if (hxWidget* w = Widget(widget))
        w->SetPropertyByName(property, value, 0);
}

// Takes the centring offset off a raw mouse x, so that it can be compared with the lens centre:
// with an offset of 100, x 612 gives 512.
float LayoutX(int x) { return float(x - (g_pHxManager ? g_pHxManager->CentringOffset() : 0)); }

// Direction from the lens centre to the point, in radians like m_fObodAngle, with which it is
// added and subtracted. The x must already be a layout coordinate.
float PointerAngle(float x, float y) {
    const float v[2] = {x - kLensCentreX, y - kLensCentreY};
    return GetVectorAngle(v);
}

float PointerY() {
    Zestra::WidgetManager* widgets = gGameApp ? gGameApp->GetWidgetManager() : nullptr;
    return widgets ? float(widgets->lastPointerY) : 0.0f;
}

} // namespace

TScreen_20P1::TScreen_20P1()
    : TMiniGameScene(StoryScene(kRangeFinder), kLayout, kHill), story_(AddStory(7, 1201, "screen\\Trailer_20_p1")) {
    HoldProgressIn(0, 3);
}

// ---- entering ----

bool TScreen_20P1::LatternTaken() const {
    // Also false when the camp's scene is not found; the sign and the ring then stay locked.
    const TScreen_02* camp = SceneAt<TScreen_02>(kCamp);
    return camp && camp->m_bLatternTaken;
}

void TScreen_20P1::RegisterObjects() {
    // A drag left over from before would keep the ring or the slider tied to the pointer.
    m_bLensDrag = m_bSliderDrag = false;
    AddTargetObject("Target_Back", 5);
    AddPickableObject(kCrystalEye, "inventory_crystal_eye1", Loc.GetInventoryName("Crystal Eye"),
                      "Particle_crystal_eye_1", true, false);
    AddTargetObject("signs_s", 14);
    AddTargetObject("LENS_obod", 14);
}

void TScreen_20P1::LoadState(bool stateOnly) {
    TMiniGameScene::LoadState(stateOnly);
    // Done in both modes because it only adjusts the loaded value; the pictures below are needed
    // for a full entry alone.
    m_fObodAngle = HeldLensAngle(m_fObodAngle);
    if (stateOnly)
        return;
    // In every stage: past the first the thumbnail still shows the sign that started the controls.
    ShowLastFrame(ControlAnimation("signs_s", SignShownBy(m_iSignID)));
    // A knob has no frame of its own for a position. It is shown by the last frame of the
    // animation that ends there, so the saved position is first turned into that animation's
    // number.
    ShowLastFrame(ControlAnimation("A_krut", KnobAShownBy(m_iARotID)));
    ShowLastFrame(ControlAnimation("B_krut", KnobDShownBy(m_iDRotID)));
    // A check that found all five right has taken its button away; the win it waited for
    // comes at the next update when no correct animation is left to end.
    m_bAllCorrect = m_iCurState == 1 && !IsTarget("video");
    RefreshSceneObjects();
}

void TScreen_20P1::SetUp() {
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    app.mInGameMenu.SetFinalAction(std::string());
    app.PlayMusic(4);
    app.PlayAmbience(1);
    // Sets the flag in the camp's own scene, so LatternTaken needs no special case for the tester.
    if (app.mTesters.IsSecondTester(app.mMenu->m_Login.GetPlayerName()))
        if (TScreen_02* camp = SceneAt<TScreen_02>(kCamp))
            camp->m_bLatternTaken = true;
    if (m_iCurState == 1) {
        // Needed again on an entry in stage 1, since CheckSignAndLens calls it only at the moment
        // the stage begins.
        StartPuzzle(kRules, false);
    } else if (m_iCurState == 2) {
        // Hidden before the story starts: without its files it ends at once.
        app.mInventory.HidePanel();
        app.PlayMusic(6);
        story_.Start(hxMakeFunctor(this, &TScreen_20P1::OnTrailerDone));
    }
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

// ---- the board ----

void TScreen_20P1::RefreshSceneObjects() {
    RefreshObjectWidgets();
    SetFloat("LENS_obod", "Rotate", m_fObodAngle * kDegreesPerRadian);
    SetProperty("tumblr", "TileAnimFrameIndex", m_bEState ? "1" : "0");
    // The chosen position gets frame 0 and the other two frame 1, the reverse of switch E above,
    // where 1 means on.
    for (int c = -1; c <= 1; ++c)
        SetProperty(kSwitchC[c + 1], "TileAnimFrameIndex", c == m_iCState ? "0" : "1");
    // Puts the slider on the place of its stored position, which also corrects the free movement
    // drawn during a drag.
    SetFloat("B_krut", "Top", SliderTopAt(m_iBState));
    // Its take is refused while the controls are played: the hint leaves it alone then.
    if (m_iCurState == 1)
        DisablePickableHint(kCrystalEye);
    else
        EnablePickableHint(kCrystalEye);
}

bool TScreen_20P1::IsTarget(const std::string& widget) const {
    for (const TTargetObject& target : targetObjects)
        if (target.widgetName == widget)
            return true;
    return false;
}

void TScreen_20P1::UpdateScene() {
    if (Widget("HIGHLIGHT_LENS"))
        SetVisible("HIGHLIGHT_LENS", m_iCurState == 0 && LensInWindow(m_fObodAngle));
    // Moves the picture only; m_iBState keeps the old position until MouseUp.
    if (m_bSliderDrag)
        SetFloat("B_krut", "Top", SliderY(PointerY()));
    // The second way to a win, for when no animation end calls OnCorrectShown, as after a load. It
    // waits until none of the five is playing and holds off while the scene fades out.
    if (m_bAllCorrect && m_iCurState == 1 && !IsFadingOut()) {
        bool shown = true;
        for (const char* correct : kCorrect)
            shown = shown && !IsPlaying(correct);
        if (shown)
            OnSolved();
    }
}

// ---- the player's presses ----

void TScreen_20P1::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back") {
        TMiniGameScene::OnTargetObjectClick(target);
    } else if (target == "signs_s") {
        if (!LatternTaken()) {
            ShowMessage("I'd better know the correct sign for this thumbnail to make the range-finder working. I think I "
                        "can find it out in the archeologist's tent at the camp downside.");
            return;
        }
        // Played before the number changes: animation n starts from sign n and ends on the one
        // after it.
        PlayOnce(ControlAnimation("signs_s", m_iSignID).c_str());
        m_iSignID = NextSign(m_iSignID);
        // The ring may already stand in its window, in which case the right sign alone starts
        // stage 1.
        CheckSignAndLens();
    } else if (target == "LENS_obod") {
        if (!LatternTaken()) {
            ShowMessage("I don't know the correct focal number to put this range-finder on focus. I'd better search for "
                        "it in the archeologist's tent at the camp downside.");
            return;
        }
        m_bLensDrag = true;
        // Pointer angle plus ring angle stays constant through a drag, so the ring does not jump
        // when grabbed. Grabbed at pointer angle 1.0 with the ring at 0.5, the sum is 1.5; once
        // the pointer reaches 1.2, MouseMove sets the ring to 0.3.
        m_fLensGrabAngle = PointerAngle(float(GetLayoutMouseX()), PointerY()) + m_fObodAngle;
    } else if (target.find("Target_formula_") != std::string::npos) {
        ShowMessage("This is the formulas of parameters for correct positioning of range finder. I may count them all or "
                    "simply use trial and error method.");
    } else if (target == "A_krut") {
        // The animation is chosen by the position being left: 2 turns A to 1, and 1 turns it round
        // to 5, as Skip and ResetPuzzle pair them.
        PlayOnce(ControlAnimation("A_krut", m_iARotID).c_str());
        m_iARotID = NextKnobA(m_iARotID);
    } else if (target == "D_krut") {
        // Knob D counts the other way from A: animation 2 ends on position 3, and animation 6
        // wraps round to 1.
        PlayOnce(ControlAnimation("B_krut", m_iDRotID).c_str());
        m_iDRotID = NextKnobD(m_iDRotID);
    } else if (target == "B_krut") {
        m_bSliderDrag = true;
        RefreshSceneObjects();
    } else if (target == "tumblr") {
        m_bEState = !m_bEState;
        RefreshSceneObjects();
    } else if (target == "-1_c" || target == "0_c" || target == "1_c") {
        m_iCState = target == "-1_c" ? -1 : target == "0_c" ? 0 : 1;
        RefreshSceneObjects();
    } else if (target == "video") {
        Check();
    }
}

// Turns only the ring; a held slider is moved by UpdateScene from the pointer's last y.
void TScreen_20P1::MouseMove(int x, int y) {
    TMiniGameScene::MouseMove(x, y);
    if (!m_bLensDrag)
        return;
    m_fObodAngle = m_fLensGrabAngle - PointerAngle(LayoutX(x), float(y));
    SetFloat("LENS_obod", "Rotate", m_fObodAngle * kDegreesPerRadian);
}

// Ends whichever drag is running. The ring is judged only here, so sweeping through the window
// while turning starts nothing.
bool TScreen_20P1::MouseUp(int x, int y, int button, int clicks) {
    TMiniGameScene::MouseUp(x, y, button, clicks);
    if (m_bLensDrag) {
        m_bLensDrag = false;
        // May snap the angle, so the redraw has to follow it.
        CheckSignAndLens();
        RefreshSceneObjects();
    }
    if (m_bSliderDrag) {
        m_bSliderDrag = false;
        // Turns the height of the release into one of the slider's positions; the redraw then
        // drops the slider onto it.
        m_iBState = SliderPosition(float(y));
        RefreshSceneObjects();
    }
    return false;
}

// Called after a sign press and after a ring release, since either can complete the pair.
void TScreen_20P1::CheckSignAndLens() {
    if (!LensInWindow(m_fObodAngle))
        return;
    // Snaps whatever the sign is, so a ring let go in the window rests at one fixed angle while
    // the player still looks for the sign.
    m_fObodAngle = kLensSnapAngle;
    if (m_iSignID != 3 || m_iCurState != 0)
        return;
    // Set before the redraw at the end, which reads the stage to switch off the crystal eye's
    // hint.
    m_iCurState = 1;
    // With both targets gone, neither sign nor ring answers a press during stage 1.
    RemoveTargetObject("signs_s");
    RemoveTargetObject("LENS_obod");
    PlayOnce(kStartGame);
    StartPuzzle(kRules, false);
    RegisterControls();
    RefreshSceneObjects();
}

void TScreen_20P1::RegisterControls() {
    for (int k = 1; k <= 5; ++k)
        AddTargetObject("Target_formula_" + std::to_string(k), 1);
    for (const char* control : kControls)
        AddTargetObject(control, 14);
    // Must stay registered through stage 1 until a check succeeds, because LoadState takes its
    // absence as proof of that.
    AddTargetObject("video", 1);
}

// Right controls show their animation even when others are wrong: with only A and D right,
// A_correct and D_correct play and the stage stays 1.
void TScreen_20P1::Check() {
    const TControlsCheck check = CheckControls({m_iARotID, m_iBState, m_iCState, m_iDRotID, m_bEState});
    // Stored before the animations start, because their ends read it.
    m_bAllCorrect = check.all;
    for (size_t k = 0; k < check.right.size(); ++k)
        if (check.right[k])
            PlayOnce(kCorrect[k], this, &TScreen_20P1::OnCorrectShown);
    if (m_bAllCorrect)
        RemoveTargetObject("video");
}

// After a full success the first animation to end solves the puzzle; the later ones find stage 2
// and do nothing.
void TScreen_20P1::OnCorrectShown(void*) {
    if (m_iCurState == 1 && m_bAllCorrect)
        OnSolved();
}

void TScreen_20P1::OnSolved() {
    // Has to come before the story starts, as OnTrailerDone ignores any other stage and can be
    // called straight away.
    m_iCurState = 2;
    m_bAllCorrect = false;
    EndPuzzle();
    RefreshSceneObjects();
    if (!gGameApp)
        return;
    gGameApp->PlayMusic(15);
    gGameApp->PlayAmbience(1);
    // Hidden before Start: a story that ends at once shows the panel again, and hiding it
    // afterwards would leave it gone.
    gGameApp->mInventory.HidePanel();
    story_.Start(hxMakeFunctor(this, &TScreen_20P1::OnTrailerDone));
}

void TScreen_20P1::OnTrailerDone(void*) {
    // The story replays on an entry in stage 2 only.
    if (m_iCurState != 2 || !gGameApp)
        return;
    gGameApp->AddTask("task_loc_20_way_to_cave");
    PlayOnce(kTakeMagnifyingGlass);
    AddPickableObject(kMagnifyingGlass, "inventory_magnifying_glass", Loc.GetInventoryName("Magnifying Glass"),
                      "Particle_LENS_obod", true, false);
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    gGameApp->mInventory.ShowPanel();
    // From now on a repeated story end is ignored, so the glass is not added twice.
    m_iCurState = 3;
    RefreshSceneObjects();
}

void TScreen_20P1::Skip() {
    if (m_iCurState != 1)
        return;
    m_iARotID = 1;
    m_iBState = 3;
    m_iCState = 0;
    m_iDRotID = 1;
    m_bEState = true;
    RefreshSceneObjects();
    // Animation 2 ends on position 1 of knob A, and animation 6 on position 1 of knob D.
    PlayOnce(ControlAnimation("A_krut", 2).c_str());
    PlayOnce(ControlAnimation("B_krut", 6).c_str());
    // Played without an end callback, since OnSolved is called directly below.
    for (const char* correct : kCorrect)
        PlayOnce(correct);
    RemoveTargetObject("video");
    OnSolved();
}

void TScreen_20P1::ResetPuzzle() {
    // The sign, like the ring, is kept once it has started the controls' stage.
    if (m_iCurState == 0) {
        m_iSignID = 1;
        ShowLastFrame(ControlAnimation("signs_s", SignShownBy(m_iSignID)));
    }
    m_iBState = 1;
    m_iCState = 1;
    // Otherwise the next release would set B from the pointer and undo the reset.
    m_bSliderDrag = false;
    m_iARotID = 5;
    m_iDRotID = 3;
    m_bEState = false;
    // These end on the positions just set: A_krut 1 on 5 and B_krut 2 on 3.
    PlayOnce(ControlAnimation("A_krut", 1).c_str());
    PlayOnce(ControlAnimation("B_krut", 2).c_str());
    RefreshSceneObjects();
}

void TScreen_20P1::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    if (pickable.widgetName == kMagnifyingGlass) {
        m_bMagGlassTaken = true;
    } else if (pickable.widgetName == kCrystalEye) {
        if (m_iCurState == 1) {
            ShowMessage("I need to solve puzzle first...");
            // Returning before the base class is called leaves the crystal eye untaken.
            return;
        }
        m_bCrystalEyeTaken = true;
    }
    // Tested after either take, so the order in which the two are picked up does not matter.
    if (m_bMagGlassTaken && m_bCrystalEyeTaken)
        LeaveAfter(2.0f, kHill);
    TMiniGameScene::OnPickableTaken(widget, pickable);
}

// ---- hints ----

bool TScreen_20P1::MakeHint() {
    // Hints follow the order in which the work can be done: things to pick up, then in stage 0 the
    // lantern, the sign and the ring. From stage 1 on only pickables are hinted at.
    if (HintPickableObject())
        return true;
    if (m_iCurState != 0)
        return false;
    if (!LatternTaken()) {
        HintAtWidget("Target_Back");
        return false;
    }
    if (m_iSignID != 3) {
        ShowMessage("I should set right code here...");
        HintAtWidget("sign_back_ani");
        return true;
    }
    if (LensInWindow(m_fObodAngle))
        return false;
    ShowMessage("I should set right code here...");
    // The hint for the ring points at the magnifying glass's widget, though the glass itself can
    // be taken only from stage 3.
    HintAtWidget(kMagnifyingGlass);
    return true;
}

bool TScreen_20P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // Without the lantern neither sign nor ring moves, so the work that is open lies at the camp.
    if (m_iCurState == 0 && !LatternTaken())
        return false;
    return !(m_bMagGlassTaken && m_bCrystalEyeTaken);
}

// ---- the saved state ----

void TScreen_20P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    save.Int("m_iSignID", m_iSignID, 1, 6);
    save.FixedFloat("m_fObodAngle", m_fObodAngle);
    save.Int("m_iARotID", m_iARotID, 1, 5);
    save.Int("m_iBState", m_iBState, 1, 5);
    save.Int("m_iCState", m_iCState, -1, 1);
    save.Int("m_iDRotID", m_iDRotID, 1, 6);
    save.Bool("m_bEState", m_bEState);
    save.Bool("m_bMagGlassTaken", m_bMagGlassTaken);
    save.Bool("m_bCrystalEyeTaken", m_bCrystalEyeTaken);
    save.PlayState("start_game", kStartGame);
    // The end callback is given here too, so that a win saved while these play can still be
    // completed by OnCorrectShown, once LoadState has rebuilt m_bAllCorrect.
    for (int k = 0; k < 5; ++k)
        save.PlayState(kCorrectNames[k], kCorrect[k], this, &TScreen_20P1::OnCorrectShown);
    save.PlayState("take_magnifying_glass", kTakeMagnifyingGlass);
}
