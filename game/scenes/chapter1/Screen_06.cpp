/*
 * Drives one scene and its three close-ups from a set of saved flags. A press reaches
 * OnTargetObjectClick, which compares the target's name with the item held, sets a flag, uses up
 * the item and starts an animation. Where a step has a second half, the handler run at the
 * animation's end carries it out, such as registering new targets or closing a close-up.
 * RefreshSceneObjects works out what is visible from the flags, so a flag has to be set before the
 * refresh that should show it. MakeHint and HasOpenTask read the same flags together with what the
 * player carries, and their conditions have to stay in step.
 */
#include "game/scenes/chapter1/Screen_06.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/scenes/chapter1/CampRules.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter1/Screen_07.h"


namespace {

// State numbers of the neighbouring scenes, as passed to LeaveTo, ProgressOf and HasOpenTaskIn.
const int kMazeState = 16, kRingsState = 19, kTentState = 20, kCaveState = 33, kThirdMazeState = 46;
const int kFliesSound = 142, kScutchSound = 152, kSlabSound = 163;

// SetUp starts these on entry, the loops of the three close-ups included, whether or not a
// close-up is open.
const char* const kLoops[] = {
    "screen\\Screen_06\\loop_after_start.xml",       "screen\\Screen_06\\zoom_1\\z1_loop_after_start.xml",
    "screen\\Screen_06\\zoom_2\\z2_loop_after_start.xml", "screen\\Screen_06\\zoom_3\\z3_loop_after_start.xml",
    "screen\\Screen_06\\loop_clouds1.xml",           "screen\\Screen_06\\loop_clouds2.xml",
    "screen\\Screen_06\\loop_flyes.xml",
};
// The script's animations live in the folder spelled in lower case.
const char* const kSlabOpen = "screen\\screen_06\\zoom_2\\open.xml";
const char* const kHoneyBowl = "screen\\screen_06\\zoom_1\\z1_use_honey_bowl.xml";
const char* const kFliesFly = "screen\\screen_06\\anim_flyes_fly.xml";
const char* const kEye1 = "screen\\screen_06\\zoom_3\\z3_crystal_eye1.xml";
const char* const kEye2 = "screen\\screen_06\\zoom_3\\z3_crystal_eye2.xml";
const char* const kDemon = "screen\\screen_06\\zoom_3\\z3_demon.xml";
const char* const kHandsOpen = "screen\\screen_06\\zoom_3\\z3_hands_open.xml";
const char* const kScutch = "screen\\screen_06\\zoom_1\\z1_use_scutch.xml";
const char* const kBrickOpen = "screen\\screen_06\\zoom_1\\z1_open_kirpich.xml";

// Entry w belongs to m_iCode0, m_iCode1 or m_iCode2 and to kCode[w]. The names count from 1 and
// the entries from 0, so z3_Target_code2 is entry 1.
const char* const kCodeTargets[] = {"z3_Target_code1", "z3_Target_code2", "z3_Target_code3"};
// Positions run from 0 to 7. The number sets both the wrap in TurnCodeWheel and the range accepted
// from a save, so the two cannot drift apart.
const int kWheelPositions = 8;

TScreen_07* Tent() { return TScene::SceneAt<TScreen_07>(kTentState); }

// The clue is a flag of the tent scene and is read from there, with no copy kept here. Without a
// tent scene the answer is false, which leaves the code wheels locked and their hint unspoken.
bool MagnifyingGlassUsed() {
    const TScreen_07* tent = Tent();
    return tent && tent->m_bMagnifyingGlassUsed;
}

} // namespace

// The close-ups are addressed elsewhere by index 0, 1 and 2 (OpenZoom, FrameOf), so the order of
// these calls matters. Each call also hands over the address of the flag that tells whether that
// close-up is open, which MakeHint reads and Describe saves.
TScreen_06::TScreen_06() : TLocationScene("06", 106, "screen\\Screen_06\\layout.xml") {
    AddCloseUp({"screen\\Screen_06\\zoom_1\\layout.xml", "S06_ZOOM1_CLOSE", 303, 303,
                {"z1_bowl", "z1_trowel", "z1_crane_handle"}, &m_bZoom1});
    AddCloseUp({"screen\\Screen_06\\zoom_2\\layout.xml", "S06_ZOOM2_CLOSE", 477, 543, {}, &m_bZoom2});
    AddCloseUp({"screen\\Screen_06\\zoom_3\\layout.xml", "S06_ZOOM3_CLOSE", 845, 324, {"z3_bas-relief_piece_2"},
                &m_bZoom3});
}

// ---- entering ----

void TScreen_06::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_Screen_13", 13);
    for (const char* zoom : {"Target_zoom_1", "Target_zoom_2", "Target_zoom_3"})
        AddTargetObject(zoom, 13);
    for (const char* target : {"z1_Target_use_scutch", "z2_Target_use_sturdy_musket", "z3_Target_use_crystal",
                               "z3_Target_info_1"})
        AddTargetObject(target, 2);
    // The first argument is the name OnPickableTaken compares. Only the bowl and the trowel are
    // registered at the start; the crane handle and the bas-relief piece are added when the brick
    // and the statue's hands open.
    AddPickableObject("z1_bowl", "inventory_bowl", Loc.GetInventoryName("Bowl"), "z1_Particle_use_honey_bowl", true,
                      false);
    AddPickableObject("z1_trowel", "inventory_trowel", Loc.GetInventoryName("Trowel"), "z1_Particle_trowel", true,
                      false);
}

void TScreen_06::AfterLoadState() {
    Update();
    TLocationScene::AfterLoadState();
}

void TScreen_06::SetUp() {
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    // The second tester comes here with the tent's clue read and the third chapter's maze
    // far enough for the slab.
    if (app.mTesters.IsSecondTester(app.mMenu->m_Login.GetPlayerName())) {
        if (TScreen_07* tent = Tent())
            tent->m_bMagnifyingGlassUsed = true;
        // Progress 3 is the lowest value SlabReachable accepts.
        if (THiddenObjectGame* maze = app.GetScene(kThirdMazeState)) {
            maze->m_iCurState = 3;
            // Only the current scene is saved: a reload before the maze is entered would
            // lose the progress otherwise.
            maze->StoreProgress();
        }
    }
    // Both eyes share one display name, so it cannot serve as a key: the item name on the right
    // tells them apart, here and in the click script.
    const std::pair<const char*, const char*> grants[] = {
        {"Sturdy Musket", "inventory_sturdy_musket"}, {"Crystal Eye", "inventory_crystal_eye1"},
        {"Crystal Eye", "inventory_crystal_eye2"},    {"Honey Bowl", "inventory_honey_bowl"},
        {"Bowl", "inventory_bowl"},                   {"Trowel", "inventory_trowel"},
        {"Scutch", "inventory_scutch"},
    };
    for (const auto& [name, item] : grants)
        GrantTesterItem(name, item);
    app.mInGameMenu.SetFinalAction(std::string());
    for (const char* loop : kLoops)
        PlayLooping(loop);
    app.PlayMusic(4);
    app.PlayAmbience(5);
    // The flies' sound starts with the slab's opening and stops when the honey bowl goes in. An
    // entry between those two moments has to start it again.
    if (m_bMusketUsed && !m_bHoneyBowlUsed)
        app.mSoundBank.Play(kFliesSound, true);
}

// ---- the saved state ----

void TScreen_06::Describe(TSceneSave& save) {
    // The strings are keys in the saved state, so a renamed key would no longer match a save that
    // was made with the old one.
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bZoom3", m_bZoom3);
    save.Bool("m_bMusketUsed", m_bMusketUsed);
    save.Bool("m_bBowlTaken", m_bBowlTaken);
    save.Bool("m_bTrowelTaken", m_bTrowelTaken);
    save.Bool("m_bBasReliefTaken", m_bBasReliefTaken);
    save.Bool("m_bHoneyBowlUsed", m_bHoneyBowlUsed);
    save.Bool("m_bHoneyBowlSet", m_bHoneyBowlSet);
    save.Bool("m_bEye1Set", m_bEye1Set);
    save.Bool("m_bEye2Set", m_bEye2Set);
    save.Bool("m_bScutchUsed", m_bScutchUsed);
    save.Bool("m_bKirpichOpened", m_bKirpichOpened);
    save.Bool("m_bCraneHandleTaken", m_bCraneHandleTaken);
    save.Bool("m_bZ3DemonPlayed", m_bZ3DemonPlayed);
    save.Bool("m_bZ3HandsOpenPlayed", m_bZ3HandsOpenPlayed);
    save.Bool("m_bZ3DemonAnimPlayed", m_bZ3DemonAnimPlayed);
    // A larger saved position would never come round to the code.
    save.Int("m_iCode0", m_iCode0, 0, kWheelPositions - 1);
    save.Int("m_iCode1", m_iCode1, 0, kWheelPositions - 1);
    save.Int("m_iCode2", m_iCode2, 0, kWheelPositions - 1);
    save.PlayState("anim_flyes_fly", kFliesFly);
    save.PlayState("open", kSlabOpen);
    save.PlayState("z3_demon", kDemon);
    // The eyes and the honey bowl name the same end handlers as their PlayOnce calls. Those
    // handlers do the second half of the step: without them, a restored animation would end with
    // no demon, or with the niche left open.
    save.PlayState("z3_crystal_eye1", kEye1, this, &TScreen_06::OnCrystalEyeSet);
    save.PlayState("z3_crystal_eye2", kEye2, this, &TScreen_06::OnCrystalEyeSet);
    save.PlayState("z3_hands_open", kHandsOpen);
    save.PlayState("z1_use_honey_bowl", kHoneyBowl, this, &TScreen_06::OnHoneyBowlSet);
    save.PlayState("z1_open_kirpich", kBrickOpen);
    save.PlayState("z1_use_scutch", kScutch);
}

// With stateOnly set, only the base class's loading is done and no widget is touched.
void TScreen_06::LoadState(bool stateOnly) {
    TLocationScene::LoadState(stateOnly);
    if (stateOnly)
        return;
    // The demon's flag is set when its animation starts, so a game loaded after that moment has to
    // take this picture away itself.
    if (m_bZ3DemonPlayed)
        if (hxWidget* rubble = g_pHxManager ? g_pHxManager->FindWidget("z3_razval_statui") : nullptr)
            RemovePicture(rubble);
    RefreshSceneObjects();
}

// ---- widgets ----

bool TScreen_06::SlabReachable() const {
    // Both flags are needed to shut the slab off. With the musket used and no honey yet it stays
    // reachable, so the remarks about the flies can still be heard. The niche does not ask for the
    // musket, so the honey may go in first, and then the slab stays reachable until it is levered
    // open.
    return ProgressOf(kThirdMazeState) >= 3 && !(m_bMusketUsed && m_bHoneyBowlUsed);
}

// Computes visibility from the flags, the difficulty and the third maze's progress, and changes
// none of them, so it may be called again after any change.
void TScreen_06::RefreshSceneObjects() {
    // Comes first so that the calls below have the last word on the widgets they name.
    RefreshObjectWidgets();
    // An opened close-up shows its whole layout: the pickables not yet given stay hidden,
    // or they would lie over the brick and the statue's hands and take their presses.
    if (!m_bKirpichOpened)
        SetVisible("z1_crane_handle", false);
    if (!m_bZ3HandsOpenPlayed)
        SetVisible("z3_bas-relief_piece_2", false);
    // Difficulties 2 and 3 show no particles over the close-ups. On the others a particle marks a
    // close-up that still has something to offer.
    if (CurrentDifficulty() == 2 || CurrentDifficulty() == 3) {
        for (const char* particle : {"Particle_zoom_1", "Particle_zoom_2", "Particle_zoom_3"})
            SetVisible(particle, false);
    } else {
        // Needs no branch to show the particle again, since nothing in this scene clears the three
        // flags during play.
        if (m_bTrowelTaken && m_bCraneHandleTaken && m_bHoneyBowlSet)
            SetVisible("Particle_zoom_1", false);
        SetVisible("Particle_zoom_2", SlabReachable());
        SetVisible("Particle_zoom_3", !m_bBasReliefTaken);
    }
    // Uses the same test as the particle above, so on the difficulties with particles the mark and
    // the target appear and vanish together.
    SetVisible("Target_zoom_2", SlabReachable());
    // The way down needs both the slab open and the flies gone; either one alone leaves it hidden.
    SetVisible("Target_Screen_13", m_bMusketUsed && m_bHoneyBowlUsed);
    const int codes[] = {m_iCode0, m_iCode1, m_iCode2};
    // The wheel's position is used directly as the frame number: with m_iCode1 at 5, widget
    // z3_code2 shows frame 5.
    for (int w = 0; w < 3; ++w)
        if (hxWidget* wheel = g_pHxManager ? g_pHxManager->FindWidget("z3_code" + std::to_string(w + 1)) : nullptr)
            wheel->SetIntByName("TileAnimFrameIndex", codes[w], 0);
    if (hxWidget* niche = g_pHxManager ? g_pHxManager->FindWidget("z1_Target_use_honey_bowl") : nullptr)
        // Open to presses from the bowl's taking until the honey bowl stands in it, when
        // its picture has gone.
        niche->SetPropertyByName("IgnoreMouseClicks", m_bBowlTaken && !m_bHoneyBowlUsed ? "0" : "1", 0);
    if (!m_bHoneyBowlUsed) // once used, its animation has taken its picture away
        ShowSpot("z1_Target_use_honey_bowl", m_bBowlTaken);
    // Hidden only between the two steps. The bowl is seen before it is taken, is gone while the
    // player has it, and is seen again once the honey bowl is in the niche.
    SetVisible("bowl", !(m_bBowlTaken && !m_bHoneyBowlUsed));
    SetVisible("zoom_open", m_bScutchUsed);
    SetVisible("crane_handle", !m_bCraneHandleTaken);
    SetVisible("trowel", !m_bTrowelTaken);
    if (m_bMusketUsed) {
        SetVisible("sk_zakr1", false);
        SetVisible("b_up_otkr2", true);
        SetVisible("otkr_glow", true);
    }
    // Exactly one of statue, demon and demon2 is shown: the statue until both eyes are in, the
    // demon while its hands are closed, demon2 once the code has opened them.
    if (!m_bZ3DemonPlayed) {
        SetVisible("crystal_eye", m_bEye1Set || m_bEye2Set);
        SetVisible("demon", false);
        SetVisible("demon2", false);
        SetVisible("statue", true);
    } else {
        SetVisible("crystal_eye", false);
        SetVisible("demon", !m_bZ3HandsOpenPlayed);
        SetVisible("demon2", m_bZ3HandsOpenPlayed);
        SetVisible("statue", false);
    }
    // Before the slab opens, all three idle animations are hidden. Then the first and third show
    // until the honey is used, and the second takes over after that.
    const bool fliesOut = m_bMusketUsed && !m_bHoneyBowlUsed;
    SetVisible("anim_flyes_idle", fliesOut);
    SetVisible("anim_flyes_idle3", fliesOut);
    SetVisible("anim_flyes_idle2", m_bMusketUsed && m_bHoneyBowlUsed);
}

// ---- the click script ----

void TScreen_06::OnTargetObjectClick(const std::string& target) {
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kMazeState, target);
    } else if (target == "Target_Screen_13") {
        // One target serves two destinations. Progress 2 is what Screen_06P1 sets when its door
        // opens, and from then on the descent skips the rings and leads straight to the cave.
        LeaveTo(ProgressOf(kRingsState) >= 2 ? kCaveState : kRingsState, target);
    } else if (target == "Target_zoom_1" || target == "Target_zoom_2" || target == "Target_zoom_3") {
        // The last digit of the name becomes the close-up's index: Target_zoom_3 gives '3' - '1' =
        // 2.
        OpenZoom(target.back() - '1', true, true);
    } else if (target == "z2_Target_use_sturdy_musket") {
        if (held.empty()) {
            ShowMessage("It is too heavy. Maybe I should try to push it out with a sturdy lever.");
        } else if (held == "inventory_sturdy_musket") {
            app.mSoundBank.Play(kSlabSound, false);
            app.mSoundBank.Play(kFliesSound, true);
            m_bMusketUsed = true;
            PlayOnce(kSlabOpen);
            UseUp(held);
            // Registered only now, so the remarks about the flies cannot be heard while the slab
            // is still shut.
            AddTargetObject("z2_Target_flyes", 1);
            ShowMessage("Oh! What an ugly flyes... gosh!");
        }
    } else if (target == "z2_Target_flyes") {
        if (held.empty())
            ShowMessage("Gosh! I could not force myself to go down through this flyes cloud. Maybe I'll find a way to "
                        "lure them to something attractive for them...");
        else if (held == "inventory_honey_bowl")
            ShowMessage("I have honey to lure this flyes away. I'd better put a bowl with it to the niche nearby, where "
                        "I've taken it.");
    } else if (target == "z3_Target_info_1") {
        ShowMessage("What heretics could defile a holy place? Or, maybe... It was a pagan site masked as a a holy temple "
                    "long-long ago?!");
    } else if (target == "z1_Target_use_honey_bowl") {
        if (held.empty()) {
            ShowMessage("Niche - a good place for a bowl empty or not.");
        } else if (held == "inventory_bowl") {
            ShowMessage("I'd better fill this bowl with something and only then put it back in here.");
        } else if (held == "inventory_honey_bowl") {
            RemoveTargetObject(target);
            // Set as soon as the bowl leaves the hand, which stops the sound and counts the flies
            // as gone. m_bHoneyBowlSet follows only at the animation's end and decides when the
            // niche may close.
            m_bHoneyBowlUsed = true;
            app.mSoundBank.Stop(kFliesSound);
            PlayOnce(kHoneyBowl, this, &TScreen_06::OnHoneyBowlSet);
            UseUp(held);
        }
    } else if (target == "z3_Target_use_crystal") {
        if (held.empty()) {
            ShowMessage("Somebody pluck out incrustation of this statue of saint. I think it is missing a pair of crystal "
                        "eyes.");
        } else if (held == "inventory_crystal_eye1" || held == "inventory_crystal_eye2") {
            // The eyes may go in in either order, as each has its own flag and animation. Both
            // animations end in one handler, which waits for the second flag.
            const bool first = held == "inventory_crystal_eye1";
            (first ? m_bEye1Set : m_bEye2Set) = true;
            PlayOnce(first ? kEye1 : kEye2, this, &TScreen_06::OnCrystalEyeSet);
            UseUp(held);
        }
    } else if (target.find("z3_Target_code") != std::string::npos) {
        // The wheels need two things: their targets, which exist only after both eyes are in, and
        // the clue read in the tent. Without the clue a press gives this remark and turns nothing.
        if (!MagnifyingGlassUsed())
            ShowMessage("Don't know what should be picted on this medallion. Maybe, I could find some clues in "
                        "archeologist's tent they could have known more about this place.");
        else
            TurnCodeWheel(target);
    } else if (target == "z1_Target_use_scutch") {
        if (held.empty()) {
            // One target serves two steps. The scutch breaks the concrete, and a later press with
            // an empty hand opens the brick.
            if (m_bScutchUsed) {
                // Set before RefreshSceneObjects below, which would otherwise hide the crane
                // handle that has just been registered.
                m_bKirpichOpened = true;
                PlayOnce(kBrickOpen);
                // The brick's target has done its work, and the crane handle takes its place as
                // something to pick up.
                RemoveTargetObject(target);
                AddPickableObject("z1_crane_handle", "inventory_crane_handle", Loc.GetInventoryName("Crane Handle"),
                                  "z1_Particle_use_scutch", true, false);
                RefreshSceneObjects();
                ShowMessage("A-ha! I knew there is something hidden. But why somebody need to hide a simple crane "
                            "handle?");
            } else {
                ShowMessage("Somebody renewed the ruins recently... Wonder how could I get rid of this concrete?");
            }
        } else if (held == "inventory_trowel") {
            ShowMessage("It is too hard for a trowel. I'd better use a more specialized stonamason tool.");
        } else if (held == "inventory_scutch") {
            app.mSoundBank.Play(kScutchSound, false);
            m_bScutchUsed = true;
            UseUp(held);
            PlayOnce(kScutch);
            // The target is registered anew with 14 in place of 2, the value the code wheels use
            // too, because the next press on it needs no item.
            RemoveTargetObject(target);
            AddTargetObject(target, 14);
        }
    }
}

// Turns one wheel a step, then checks the whole code. The press that completes the code also opens
// the hands, so there is no separate confirming press.
void TScreen_06::TurnCodeWheel(const std::string& target) {
    const int wheel = NumberInName(target, std::string("z3_Target_code").size(), 1, 3);
    int* codes[] = {&m_iCode0, &m_iCode1, &m_iCode2};
    // A zero means the name carried no number from 1 to 3, and without this check wheel - 1 would
    // index before the array.
    if (!wheel)
        return;
    int& code = *codes[wheel - 1];
    // The wheel turns one way only: 6 goes to 7 and 7 goes to 0. One step past a digit therefore
    // costs seven more presses, as from 4 through 5, 6, 7, 0, 1 and 2 to 3.
    code = code >= kWheelPositions - 1 ? 0 : code + 1;
    // Comes before the test so that the wheel shows its new digit whether or not the code is
    // complete.
    RefreshSceneObjects();
    if (!CodeOpen())
        return;
    // Set before the second refresh, which then shows demon2 and no longer hides the bas-relief
    // piece.
    m_bZ3HandsOpenPlayed = true;
    PlayOnce(kHandsOpen);
    AddPickableObject("z3_bas-relief_piece_2", "inventory_bas-relief_piece_2", Loc.GetInventoryName("Bas-relief piece"),
                      "", true, false);
    // With their targets gone the wheels stay at 3-5-7. MakeHint and HasOpenTask rely on this:
    // they take CodeOpen() to mean that the piece is waiting.
    for (const char* codeTarget : kCodeTargets)
        RemoveTargetObject(codeTarget);
    RefreshSceneObjects();
}

// Checks from left to right, so wheels at 3, 0, 1 give z3_Target_code2 although the third is wrong
// too. The result is null once all three match.
const char* TScreen_06::WrongCodeWheel() const {
    const int codes[] = {m_iCode0, m_iCode1, m_iCode2};
    for (int w = 0; w < 3; ++w)
        if (codes[w] != kCode[w])
            return kCodeTargets[w];
    return nullptr;
}

// ---- animation ends ----

void TScreen_06::CloseNicheWhenDone() {
    if (TZoomScreenFrame* frame = FrameOf(0))
        frame->StartClose();
    RetireTarget("Target_zoom_1");
}

// The close-up shuts in both cases, but its target is retired only when nothing is left to take.
// Otherwise the player can open it again for the trowel or the crane handle.
void TScreen_06::OnHoneyBowlSet(void*) {
    m_bHoneyBowlSet = true;
    if (m_bTrowelTaken && m_bCraneHandleTaken)
        CloseNicheWhenDone();
    else
        OpenZoom1(false, true);
    PlayOnce(kFliesFly);
}

// Runs at the end of each eye's animation and returns early while only one eye is in.
void TScreen_06::OnCrystalEyeSet(void*) {
    if (!m_bEye1Set || !m_bEye2Set)
        return;
    m_bZ3DemonPlayed = true;
    RemoveTargetObject("z3_Target_use_crystal");
    PlayOnce(kDemon, this, &TScreen_06::OnDemonShown);
    ShowMessage("Oh! What's that it is not a saint, but a demon! What heretics could defile a holy place?");
    // The only place that registers the wheels' targets, so the code cannot be turned before the
    // demon appears.
    for (const char* codeTarget : kCodeTargets)
        AddTargetObject(codeTarget, 14);
}

void TScreen_06::OnDemonShown(void*) { m_bZ3DemonAnimPlayed = true; }

void TScreen_06::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    if (name == "z1_bowl") {
        // The niche becomes a target only when the bowl has left it, so nothing can be put in
        // while the bowl is still there.
        AddTargetObject("z1_Target_use_honey_bowl", 2);
        m_bBowlTaken = true;
        RefreshSceneObjects();
    } else if (name == "z1_trowel" || name == "z1_crane_handle") {
        (name == "z1_trowel" ? m_bTrowelTaken : m_bCraneHandleTaken) = true;
        // The same test stands in OnHoneyBowlSet. The trowel, the crane handle and the honey bowl
        // may be finished in any order, and whichever comes last closes the niche.
        if (m_bTrowelTaken && m_bCraneHandleTaken && m_bHoneyBowlSet)
            CloseNicheWhenDone();
        RefreshSceneObjects();
    } else if (name == "z3_bas-relief_piece_2") {
        m_bBasReliefTaken = true;
        // The piece is the last thing close-up 3 holds, so it closes and its target is retired.
        if (TZoomScreenFrame* frame = FrameOf(2))
            frame->StartClose();
        RetireTarget("Target_zoom_3");
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_06::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshSceneObjects();
}

// ---- hints ----

bool TScreen_06::MakeHint() {
    if (!gGameApp)
        return false;
    THintManager& hints = gGameApp->mHintManager;
    if (m_bZoom1) {
        if (HintPickableObject())
            return true;
        // Stops here while the bowl or the trowel is still in place, so no tool is suggested
        // before both are taken.
        if (!m_bBowlTaken || !m_bTrowelTaken)
            return false;
        // A step that needs an item is hinted at only while the player carries that item.
        if (!m_bHoneyBowlUsed && Carries("inventory_honey_bowl")) {
            ShowMessage("The honey bowl should be used here...");
            HintAtWidget("z1_Target_use_honey_bowl");
            return true;
        }
        if (!m_bScutchUsed && Carries("inventory_scutch")) {
            ShowMessage("The scutch should be used here...");
            HintAtWidget("z1_Target_use_scutch");
            return true;
        }
        // This press takes no item, so there is no message that names one.
        if (m_bScutchUsed && !m_bKirpichOpened) {
            HintAtWidget("z1_Target_use_scutch");
            return true;
        }
        if (m_bKirpichOpened && !m_bCraneHandleTaken)
            return false;
        // Nothing can be done in this close-up for now, so the hint goes to a fixed point and not
        // to one of its widgets.
        hints.HintAt(100, 270, 0);
        return false;
    }
    if (m_bZoom2) {
        if (HintPickableObject())
            return true;
        if (!m_bMusketUsed && Carries("inventory_sturdy_musket")) {
            ShowMessage("The sturdy musket should be used here...");
            HintAtWidget("z2_Target_use_sturdy_musket");
            return true;
        }
        hints.HintAt(100, 270, 0);
        return false;
    }
    if (m_bZoom3) {
        if (HintPickableObject())
            return true;
        if ((!m_bEye1Set && Carries("inventory_crystal_eye1")) || (!m_bEye2Set && Carries("inventory_crystal_eye2"))) {
            ShowMessage("The crystal eye should be set here...");
            HintAtWidget("z3_Target_use_crystal");
            return true;
        }
        // The same conditions a press on a wheel needs: both eyes in and the clue read. Without
        // the clue the hint would send the player to a wheel that does not turn.
        if (m_bEye1Set && m_bEye2Set && MagnifyingGlassUsed() && !CodeOpen()) {
            ShowMessage("I should set right code here...");
            // The medallion as a whole is no widget: the first wheel still off its digit.
            if (const char* wheel = WrongCodeWheel())
                HintAtWidget(wheel);
            return true;
        }
        if (!m_bBasReliefTaken && CodeOpen())
            return false;
        hints.HintAt(100, 270, 0);
        return false;
    }
    // The first matching case wins, so work in this scene comes before work in the scenes beyond
    // it. The rings and the cave share Target_Screen_13, because that target itself picks between
    // them by the rings' progress.
    const char* at = nullptr;
    const bool fliesGone = m_bMusketUsed && m_bHoneyBowlUsed;
    if (!m_bBowlTaken || !m_bTrowelTaken || (!m_bHoneyBowlUsed && Carries("inventory_honey_bowl")) ||
        (!m_bScutchUsed && Carries("inventory_scutch")) || (m_bScutchUsed && !m_bKirpichOpened) ||
        (m_bKirpichOpened && !m_bCraneHandleTaken))
        at = "Target_zoom_1";
    else if (!m_bMusketUsed && Carries("inventory_sturdy_musket"))
        at = "Target_zoom_2";
    else if ((!m_bEye1Set && Carries("inventory_crystal_eye1")) || (!m_bEye2Set && Carries("inventory_crystal_eye2")))
        at = "Target_zoom_3";
    else if ((m_bEye1Set && m_bEye2Set && MagnifyingGlassUsed() && !CodeOpen()) || (!m_bBasReliefTaken && CodeOpen()))
        at = "Target_zoom_3"; // the medallion turns only once the demon shows
    else if (fliesGone && HasOpenTaskFromHere(kRingsState))
        at = "Target_Screen_13";
    else if (fliesGone && ProgressOf(kRingsState) >= 2 && HasOpenTaskFromHere(kCaveState))
        at = "Target_Screen_13";
    else if (HasOpenTaskFromHere(kMazeState))
        at = "Target_Back";
    // Stays null when neither this scene nor a reachable neighbour has anything to do, and then
    // nothing is pointed at.
    if (at)
        HintAtWidget(at);
    return false;
}

// Answers for this scene and for those reachable through it. The visited list is passed along, and
// Visit ends the search at a scene already asked; otherwise two scenes that lead to each other
// would ask in circles.
bool TScreen_06::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // Covers the same cases as MakeHint's choice of a close-up. A case added to only one of them
    // would lead the player here with nothing to point at, or leave a task that other scenes
    // cannot find.
    if (!m_bBowlTaken || !m_bTrowelTaken || (!m_bHoneyBowlUsed && Carries("inventory_honey_bowl")) ||
        (!m_bScutchUsed && Carries("inventory_scutch")) || (m_bScutchUsed && !m_bKirpichOpened) ||
        (m_bKirpichOpened && !m_bCraneHandleTaken) || (!m_bEye1Set && Carries("inventory_crystal_eye1")) ||
        (!m_bEye2Set && Carries("inventory_crystal_eye2")) ||
        (m_bEye1Set && m_bEye2Set && MagnifyingGlassUsed() && !CodeOpen()) || (!m_bBasReliefTaken && CodeOpen()) ||
        (!m_bMusketUsed && Carries("inventory_sturdy_musket")))
        return true;
    const bool fliesGone = m_bMusketUsed && m_bHoneyBowlUsed;
    if (fliesGone && HasOpenTaskIn(kRingsState, visited))
        return true;
    // The cave is asked from here because the rings scene looks only at its own tasks and answers
    // false once its door is open. Above 1 is the same threshold as the exit's >= 2.
    if (fliesGone && ProgressOf(kRingsState) > 1 && HasOpenTaskIn(kCaveState, visited))
        return true;
    return HasOpenTaskIn(kMazeState, visited);
}
