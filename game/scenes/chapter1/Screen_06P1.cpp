/*
 * Runs a lock scene that passes through fixed stages: three hatchet blows, three bas-relief
 * pieces, a puzzle of rotating rings, and a door that leads on to the cave. A press advances a
 * counter or flag and starts an animation, and the animation's end handler prepares the next
 * stage. In the ring puzzle the mouse drives the rings object through Grab, Drag and Snap, while
 * UpdateScene copies its angles to the widgets and watches for the solution. m_iCurState is 0
 * before the rings, 1 while they are in play and 2 once the door opens, and the ruins scene reads
 * that progress to choose where its descent leads.
 */
#include "game/scenes/chapter1/Screen_06P1.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter1/CampRules.h"

#include <string>
#include <vector>

namespace {

const int kRuinsState = 18, kCaveState = 33;
const int kHatchetSound = 164;
const int kBlows = 3, kPieces = 3;

const char* const kFolder = "screen\\Screen_06_p1\\";
const char* const kRules = "Restore the original image to open the stone door. Click on the circles and rotate them to "
                           "move the puzzle parts. You can exchange puzzle parts by clicking between circles.";
const char* const kHatchetItem = "inventory_hatchet";
const char* const kPieceItem = "inventory_bas-relief_piece_"; // 27 characters, then the number
const char* const kNiche = "Target_use_bas-relief_piece_";    // 28 characters, then the number
const char* const kGrip = "arrow_";                           // 6 characters, then the ring

std::string Animation(const std::string& name) { return kFolder + name + ".xml"; }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A point of the window in the play area's coordinates.
float LayoutX(int x) { return float(x - (g_pHxManager ? g_pHxManager->CentringOffset() : 0)); }

} // namespace

TScreen_06P1::TScreen_06P1()
    : TMiniGameScene("06P1", 1061, "screen\\Screen_06_p1\\layout.xml", kRuinsState, "s_06P1_skip") {
    HoldProgressIn(0, 2);
}

// Counts from 1 as the widget names do: 1 gives m_bBasReliefSet0 and 3 gives m_bBasReliefSet2. Any
// other number gives null, so a number taken from a name has to be checked before use.
bool* TScreen_06P1::PieceSet(int n) {
    bool* pieces[] = {&m_bBasReliefSet0, &m_bBasReliefSet1, &m_bBasReliefSet2};
    return n >= 1 && n <= kPieces ? pieces[n - 1] : nullptr;
}

// ---- entering ----

void TScreen_06P1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_use_hatchet", 2);
    // The grips are registered from the start, but the niches are not: OnHatchetEnd adds them
    // after the third blow.
    for (int n = 1; n <= TRingLock::kRings; ++n)
        AddTargetObject(kGrip + std::to_string(n), 14);
    GrantTesterItem("Hatchet", kHatchetItem);
    for (int n = 1; n <= kPieces; ++n)
        GrantTesterItem("Bas-relief piece", kPieceItem + std::to_string(n));
}

void TScreen_06P1::SetUp() {
    if (!gGameApp)
        return;
    Update();
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    // Every entry into the rings starts the skip anew.
    if (m_iCurState == 1)
        StartPuzzle(kRules, false);
    else
        gGameApp->mInGameMenu.SetFinalAction(std::string());
    PlayLooping("screen\\Screen_06_p1\\loop_after_start.xml");
}

void TScreen_06P1::Describe(TSceneSave& save) {
    TMiniGameScene::Describe(save);
    save.Int("m_iHatchetID", m_iHatchetID, 0, kBlows);
    save.Bool("m_bBasReliefSet0", m_bBasReliefSet0);
    save.Bool("m_bBasReliefSet1", m_bBasReliefSet1);
    save.Bool("m_bBasReliefSet2", m_bBasReliefSet2);
    // The blows and pieces name the same end handlers as their PlayOnce calls, since the handlers
    // return the hatchet, open the niches and start the rings.
    for (int n = 1; n <= kBlows; ++n) {
        const std::string name = "use_hatchet_" + std::to_string(n);
        save.PlayState(name.c_str(), Animation(name).c_str(), this, &TScreen_06P1::OnHatchetEnd);
    }
    for (int n = 1; n <= kPieces; ++n) {
        const std::string name = "use_bas-relief_piece_" + std::to_string(n);
        save.PlayState(name.c_str(), Animation(name).c_str(), this, &TScreen_06P1::OnBasReliefEnd);
    }
    save.PlayState("trjaska", Animation("trjaska").c_str());
    save.PlayState("door_open", Animation("door_open").c_str(), this, &TScreen_06P1::OnDoorOpened);
}

void TScreen_06P1::RefreshSceneObjects() {
    TMiniGameScene::RefreshSceneObjects();
    // These two arrows belong to the ring puzzle only, so a change of m_iCurState has to be
    // followed by a refresh.
    SetVisible("arrow_5", m_iCurState == 1);
    SetVisible("arrow_6", m_iCurState == 1);
}

// ---- playing ----

void TScreen_06P1::UpdateScene() {
    // The step is the game time since the last call, so the rings settle by time passed and not by
    // number of frames.
    const float now = hxGetGameTime();
    const float dt = now - m_fLastUpdateTime;
    m_fLastUpdateTime = now;
    rings.Settle(dt);
    // The parts' names made once: this runs every frame.
    static const std::vector<std::string> kPartNames = [] {
        std::vector<std::string> names;
        for (int j = 1; j <= TRingLock::kRings; ++j)
            for (int k = 1; k <= TRingLock::kParts; ++k)
                names.push_back(std::to_string(j) + "_" + std::to_string(k));
        return names;
    }();
    // Names are stored ring by ring, so part k of ring j is entry (j - 1) * kParts + k - 1. Ring
    // 2's first part, "2_1", comes right after ring 1's last. Parts without a widget are skipped.
    if (g_pHxManager)
        for (int j = 1; j <= TRingLock::kRings; ++j)
            for (int k = 1; k <= TRingLock::kParts; ++k)
                if (hxWidget* part = g_pHxManager->FindWidget(kPartNames[size_t((j - 1) * TRingLock::kParts + k - 1)]))
                    part->SetFloatByName("Rotate", TRingLock::PartRotate(k, rings.m_fRingAngle[j - 1]), 0);
    // The state test keeps the door shut before the puzzle starts. It also stops OpenDoor from
    // running again on the next frame, since OpenDoor sets the state to 2.
    if (m_iCurState == 1 && rings.Solved())
        OpenDoor();
}

bool TScreen_06P1::MouseUp(int, int, int, int) {
    if (rings.Snap())
        RefreshSceneObjects();
    return false;
}

// Passes on every movement, whether or not a ring was grabbed, so telling the two apart is left to
// the rings object.
void TScreen_06P1::MouseMove(int x, int y) { rings.Drag(LayoutX(x), float(y)); }

void TScreen_06P1::OnTargetObjectClick(const std::string& target) {
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        TMiniGameScene::OnTargetObjectClick(target);
    } else if (target == "Target_use_hatchet") {
        if (held.empty()) {
            ShowMessage("This thik vines block my way to the hidden descent. Maybe i could hatch them down?");
        } else if (held == kHatchetItem && m_iHatchetID < kBlows) {
            // The count goes up before the animation's name is built, so the first blow plays
            // use_hatchet_1.
            app.mSoundBank.Play(kHatchetSound, false);
            ++m_iHatchetID;
            PlayOnce(Animation("use_hatchet_" + std::to_string(m_iHatchetID)).c_str(), this,
                     &TScreen_06P1::OnHatchetEnd);
            // The hatchet leaves both hand and inventory while the blow plays, so a second press
            // meanwhile finds an empty hand and cannot count as another blow.
            app.mCursor.AttachWidget(nullptr, 0, true);
            app.mInventory.RemoveItem(held);
            RefreshSceneObjects();
        }
    } else if (Contains(target, kNiche)) {
        // A piece fits only the niche with its own number: inventory_bas-relief_piece_2 held over
        // niche 3 compares 2 with 3 and gets the remark that it does not fit.
        const int niche = NumberInName(target, std::string(kNiche).size(), 1, kPieces);
        if (held.empty()) {
            ShowMessage("What a strange pagan image... People are praing to the Horned One... But some peaces of "
                        "bas-relief are missing, maybe they were taken by archeologists.");
        } else if (Contains(held, kPieceItem) && NumberInName(held, std::string(kPieceItem).size(), 1, kPieces) == niche &&
                   PieceSet(niche)) {
            *PieceSet(niche) = true;
            PlayOnce(Animation("use_bas-relief_piece_" + std::to_string(niche)).c_str(), this,
                     &TScreen_06P1::OnBasReliefEnd);
            app.mCursor.AttachWidget(nullptr, 0, true);
            app.mInventory.RemoveItem(held);
        } else {
            ShowMessage("This piece does not fit in this niche. I'd better try more suitable deepening.");
        }
    } else if (Contains(target, kGrip)) {
        Zestra::WidgetManager* widgets =
            g_pHxManager && g_pHxManager->Host() ? g_pHxManager->Host()->GetWidgetManager() : nullptr;
        // x is in the play area's coordinates, as in MouseMove, so grabbing and dragging measure
        // from the same origin. y falls back to 0 without a widget manager.
        rings.Grab(NumberInName(target, std::string(kGrip).size(), 1, TRingLock::kRings), float(GetLayoutMouseX()),
                   widgets ? float(widgets->lastPointerY) : 0.0f);
    }
}

// ---- animation ends ----

void TScreen_06P1::OnHatchetEnd(void*) {
    if (!gGameApp)
        return;
    // After the first and second blows the hatchet is given back. After the third it is not, and
    // the niches become targets instead.
    if (m_iHatchetID < kBlows) {
        // The hatchet comes back to the hand: the next blow is one click.
        gGameApp->mInventory.AddItem(Loc.GetInventoryName("Hatchet"), kHatchetItem);
        if (hxWidget* hatchet = g_pHxManager ? g_pHxManager->FindWidget(kHatchetItem) : nullptr)
            gGameApp->mCursor.AttachWidget(hatchet, TGameCursor::kToInventory, false);
        return;
    }
    for (int n = 1; n <= kPieces; ++n)
        AddTargetObject(kNiche + std::to_string(n), 2);
}

// Runs after each piece and waits for all three, so they may be set in any order.
void TScreen_06P1::OnBasReliefEnd(void*) {
    if (!m_bBasReliefSet0 || !m_bBasReliefSet1 || !m_bBasReliefSet2)
        return;
    PlayOnce(Animation("trjaska").c_str());
    ShowMessage("Oh, no! It got tangled now! This is some kind of rotating lock. I have to restore the image to open "
                "the stone door.");
    StartPuzzle(kRules, false);
    // Set before the refresh, which then shows the two arrows of the puzzle.
    m_iCurState = 1;
    RefreshSceneObjects();
}

// Reached both by solving the rings and by skipping them. Removing the grips keeps the rings from
// being grabbed while the door opens. State 2 is set at once, but the move to the cave waits for
// OnDoorOpened.
void TScreen_06P1::OpenDoor() {
    PlayOnce(Animation("door_open").c_str(), this, &TScreen_06P1::OnDoorOpened);
    for (int n = 1; n <= TRingLock::kRings; ++n)
        RemoveTargetObject(kGrip + std::to_string(n));
    m_iCurState = 2;
    RefreshSceneObjects();
    EndPuzzle();
}

void TScreen_06P1::OnDoorOpened(void*) {
    if (gGameApp)
        gGameApp->SetState(kCaveState);
}

void TScreen_06P1::Skip() {
    // The rings stay where they are; the door covers them.
    OpenDoor();
    RefreshSceneObjects();
}

// Only the rings go back; the blows, the pieces and m_iCurState are kept.
void TScreen_06P1::ResetPuzzle() {
    rings.Reset();
    RefreshSceneObjects();
}

void TScreen_06P1::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshSceneObjects();
}

// ---- hints ----

bool TScreen_06P1::MakeHint() {
    if (HintPickableObject())
        return true;
    if (m_iHatchetID < kBlows) {
        // Without the hatchet nothing can be done here, so the hint sends the player back.
        HintAtWidget(Carries(kHatchetItem) ? "Target_use_hatchet" : "Target_Back");
        return false;
    }
    // Points at the first empty niche whose piece is carried. PieceSet needs no null check here,
    // as p stays within 1 to 3.
    for (int p = 1; p <= kPieces; ++p)
        if (!*PieceSet(p) && Carries(kPieceItem + std::to_string(p))) {
            HintAtWidget(kNiche + std::to_string(p));
            return false;
        }
    HintAtWidget("Target_Back");
    return false;
}

// Looks only at this scene and asks no neighbour; the ruins scene asks the cave itself.
bool TScreen_06P1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    if (m_iCurState == 1)
        return true;
    if (m_iCurState == 2)
        return false;
    // Pieces do not count while vines remain, even if carried, because the niches are not targets
    // until the third blow.
    if (m_iHatchetID < kBlows)
        return Carries(kHatchetItem);
    for (int p = 1; p <= kPieces; ++p)
        if (!*PieceSet(p) && Carries(kPieceItem + std::to_string(p)))
            return true;
    return false;
}
