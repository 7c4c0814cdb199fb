/*
 * Runs two hidden-object searches in one view, one after the other. m_iCurState counts them: 0 is
 * the first search, 1 the wait after it, 2 the second search and 3 its end. The step from 1 to 2
 * is taken only in AfterLoadState, once the tin opener has been taken in another scene. Small
 * tasks hold some objects back: two little doors and the pliers in the first search, a rag and
 * three stars in the second. Clicks and used items set saved flags, and RefreshSceneObjects brings
 * the pictures in line with them.
 */
#include "game/scenes/chapter1/Screen_07H1.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter1/CampRules.h"
#include "game/scenes/chapter3/Screen_20.h"

#include <algorithm>
#include <iterator>

namespace {

// kTent is where the way back leads; kHill is only looked up, to ask about the tin opener.
const int kTent = 20, kHill = 45;

const char* const kLoop = "screen\\Screen_07_h1\\loop_after_start.xml";
const char* const kDoor1Up = "screen\\Screen_07_h1\\dvertsa1_up.xml";
const char* const kDoor1Down = "screen\\Screen_07_h1\\dvertsa1_down.xml";
const char* const kDoor2Up = "screen\\Screen_07_h1\\dvertsa2_up.xml";
const char* const kDoor2Down = "screen\\Screen_07_h1\\dvertsa2_down.xml";
const char* const kClickHook = "screen\\Screen_07_h1\\click_hook.xml";
const char* const kUsePliers = "screen\\Screen_07_h1\\use_schiptsi.xml";
const char* const kUseRag = "screen\\Screen_07_h1\\use_trjapk.xml";

// Index k belongs to m_bStarSet[k] and to the star numbered k + 1. StarNumber reads the digit by
// its place in the name, so the names must keep this form.
const char* const kStars[3] = {"u_star1", "u_star2", "u_star3"};

// The name is the key for the localized text, the widget the picture to be found.
struct TObjectEntry {
    const char* name;
    const char* widget;
};

// Each search's pool in list order, of which a random few are kept.
const TObjectEntry kSearch1Pool[] = {
    {"4", "i_4"},         {"Boy", "i_a_boy"},   {"Binocular", "i_binocular"}, {"Boot", "i_boot"},
    {"Bottle", "i_bottle"}, {"Cap", "i_cap"},   {"Coin", "i_coin"},           {"Cork", "i_cork"},
    {"Crowbar", "i_crowbar"}, {"Glass", "i_glass"}, {"Silicon Arrowhead", "i_silicon_arrowhead"},
    {"Smoothing Iron", "i_smoothing-iron"},
};
const TObjectEntry kSearch2Pool[] = {
    {"Glove", "i_glove"},   {"Key", "i_key"},         {"Manometer", "i_manometer"}, {"Matches", "i_matches"},
    {"Photograph", "i_photograph"}, {"Pipe", "i_pipe"}, {"Pistol", "i_pistol"},     {"Powder Case", "i_powder-case"},
    {"Scroll", "i_scroll"}, {"Sea Shell", "i_sea_shell"}, {"Spoon", "i_spoon"},     {"Umbrella", "i_umbrella"},
    {"Walnut", "i_walnut"},
};

// Also false when the application or the scene is absent, or the scene is of another type: the
// cast then gives null.
bool TinOpenerTaken() {
    auto* hill = gGameApp ? dynamic_cast<TScreen_20*>(gGameApp->GetScene(kHill)) : nullptr;
    return hill && hill->m_bTinOpenerTaken;
}

} // namespace

TScreen_07H1::TScreen_07H1() : THiddenObjectScene("07H1", 1072, "screen\\Screen_07_H1\\layout.xml", kTent) {}

// ---- the searches ----

void TScreen_07H1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("dvertsa1", 14);
    AddTargetObject("dvertsa2", 14);
    const char* const file = SceneName().c_str();
    for (const TObjectEntry& entry : kSearch1Pool)
        AddHiddenObject(Loc.GetHiddenObjectName(file, entry.name), entry.widget, 0, "", true, true, false, false);
    // Called before the two objects below are added, so they are never among those dropped: 10 of
    // the 12 in the pool plus these 2 make 12 to find.
    LimitHiddenObjects(10);
    // Coloured in the list at the easiest level until freed.
    const bool coloured = CurrentDifficulty() == 1;
    // This one and the hook start out not findable; the doors free them through SetFindable.
    AddHiddenObject(Loc.GetHiddenObjectName(file, "Humming Top"), "i_humming-top", 0, "", false, true, false, coloured);
    AddHiddenObject(Loc.GetHiddenObjectName(file, "Hook"), "i_hook", 0, "", false, true, false, coloured);
    FillObjectList();
}

void TScreen_07H1::AfterLoadState() {
    THiddenObjectScene::AfterLoadState();
    // The little doors stand as they were left.
    if (m_bDoor1Open)
        ShowLastFrame(kDoor1Up);
    if (m_bDoor2Open)
        ShowLastFrame(kDoor2Up);
    Update();
    // Only state 1 will do: at 0 the first search is still unfinished, and at 2 or 3 a new start
    // would wipe out the second one.
    if (m_iCurState == 1 && TinOpenerTaken())
        StartSecondSearch();
}

void TScreen_07H1::SetUp() {
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    PlayLooping(kLoop);
}

void TScreen_07H1::StartSecondSearch() {
    // The first search's objects must go before the new ones are added.
    ResetObjects(false, false, false, true);
    AddUsableObject("klaksa", "u_trjapk", true, 14, false);
    const char* const file = SceneName().c_str();
    for (const TObjectEntry& entry : kSearch2Pool)
        AddHiddenObject(Loc.GetHiddenObjectName(file, entry.name), entry.widget, 0, "", true, true, false, false);
    // As in the first search, the limit comes before the fixed objects: 9 of 13 from the pool,
    // then the hatchet, the epaulette and the spanner, 12 in all.
    LimitHiddenObjects(9);
    const bool easiest = CurrentDifficulty() == 1;
    AddHiddenObject(Loc.GetHiddenObjectName(file, "Hatchet"), "i_hatchet", 0, "", true, true, false, false);
    // At the harder levels the epaulette can be found before its stars are back.
    AddHiddenObject(Loc.GetHiddenObjectName(file, "Colonel Epaulette"), "i_colonel_epaulette", 0, "", !easiest, true,
                    false, easiest);
    AddHiddenObject(Loc.GetHiddenObjectName(file, "Spanner"), "i_spanner", 0, "", true, true, false, easiest);
    FillObjectList();
    RefreshSceneObjects();
    for (const char* star : kStars)
        AddTargetObject(star, 14);
    AddTargetObject("Target_colonel", 2);
    // The doors belong to the first search; without their targets they stay as they were left.
    RemoveTargetObject("dvertsa1");
    RemoveTargetObject("dvertsa2");
    m_iCurState = 2;
}

// ---- the click script ----

void TScreen_07H1::SetFindable(const char* widget, bool findable) {
    // Keeps two settings opposite: an object is either accessible with no dependency, or
    // inaccessible and marked as dependent. Changing one without the other would make the list
    // disagree with what can be found.
    if (findable)
        SetHiddenObjectAccessible(widget);
    else
        SetHiddenObjectInaccessible(widget);
    SetHiddenObjectDependency(widget, !findable);
}

void TScreen_07H1::OnTargetObjectClick(const std::string& target) {
    if (!gGameApp)
        return;
    const std::string heldName = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kTent);
    } else if (target == "dvertsa1") {
        // The humming top behind it can be found only while it is open.
        m_bDoor1Open = !m_bDoor1Open;
        SetFindable("i_humming-top", m_bDoor1Open);
        PlayOnce(m_bDoor1Open ? kDoor1Up : kDoor1Down);
    } else if (target == "dvertsa2") {
        // Opening offers the spot for the pliers, or the hook itself if they have already been
        // used. Closing withdraws both, but m_bSchiptsiUsed stays, so the pliers are needed only
        // once.
        if (!m_bDoor2Open) {
            if (m_bSchiptsiUsed)
                SetFindable("i_hook", true);
            else
                AddUsableObject("Target_use_schiptsi", "u_schiptsi", true, 14, false);
            PlayOnce(kDoor2Up);
            m_bDoor2Open = true;
        } else {
            SetFindable("i_hook", false);
            RemoveUsableObject("u_schiptsi");
            PlayOnce(kDoor2Down);
            m_bDoor2Open = false;
        }
    } else if (target == "Target_use_schiptsi") {
        if (!m_bSchiptsiUsed) {
            PlayOnce(kClickHook);
            ShowMessage("I have to pinch it off first...");
        }
    } else if (target == "klaksa") {
        ShowMessage("What a mess. I'd better clean it...");
    } else if (target.find("u_star") != std::string::npos) {
        // The star hangs on the cursor, and its widget name then comes back as the held item, by
        // which "Target_colonel" knows it.
        if (hxWidget* star = g_pHxManager ? g_pHxManager->FindWidgetIfAny(target) : nullptr)
            gGameApp->mCursor.AttachWidget(star, TGameCursor::kFlyHome, false);
    } else if (target == "Target_colonel") {
        if (heldName.empty())
            ShowMessage("Colonel epaulette is missing the stars...");
        else if (heldName.find("u_star") != std::string::npos)
            PutStar(heldName);
    }
}

// In "u_star2" the digit stands at index 6, counted from 0, and gives 2. PutStar takes 0 to mean
// that the name holds no star number.
int TScreen_07H1::StarNumber(const std::string& heldName) { return NumberInName(heldName, 6, 1, 3); }

void TScreen_07H1::PutStar(const std::string& heldName) {
    const int n = StarNumber(heldName);
    if (n == 0)
        return;
    gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, false);
    // Numbers start at 1 and the array at 0: "u_star3" sets m_bStarSet[2]. Removing the star's
    // target below keeps it from being put on twice, so the count stays equal to the number of
    // flags set.
    m_bStarSet[n - 1] = true;
    ++m_iStarCnt;
    RemoveTargetObject(kStars[n - 1]);
    RefreshSceneObjects();
    if (m_iStarCnt >= 3)
        SetFindable("i_colonel_epaulette", true);
}

void TScreen_07H1::OnSceneItemUsed(TUsableObject& usable) {
    const std::string& item = usable.widgetName;
    const std::string& spot = usable.onWidgetName;
    // Item and spot must both match; any other pair goes to the base. The pliers' spot is offered
    // only by opening the second door, so the hook can be freed here without looking at the door.
    if (item == "u_schiptsi" && spot == "Target_use_schiptsi") {
        m_bSchiptsiUsed = true;
        gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, true);
        gGameApp->mCursor.NoteClickHandled();
        RemoveUsableObject("u_schiptsi");
        SetFindable("i_hook", true);
        PlayOnce(kUsePliers);
        RefreshSceneObjects();
    } else if (item == "u_trjapk" && spot == "klaksa") {
        m_bTrjapkUsed = true;
        gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, true);
        gGameApp->mCursor.NoteClickHandled();
        RemoveUsableObject("u_trjapk");
        // The spanner is accessible from the start, so only its dependency is cleared, which
        // matters at the easiest level alone.
        SetHiddenObjectDependency("i_spanner", false);
        PlayOnce(kUseRag);
        RefreshSceneObjects();
    } else {
        THiddenObjectScene::OnSceneItemUsed(usable);
    }
}

void TScreen_07H1::OnHiddenObjectsFound() {
    // Ending the first search leads to state 1, where the scene waits; the second search does not
    // begin here.
    if (m_iCurState == 0) {
        GiveReward("inventory_fish-hook", "Fish Hook");
        m_iCurState = 1;
    } else {
        GiveReward("inventory_hatchet", "Hatchet");
        m_iCurState = 3;
    }
    RefreshSceneObjects();
}

// ---- the widgets ----

void TScreen_07H1::RefreshSceneObjects() {
    THiddenObjectScene::RefreshSceneObjects();
    // The stars and the colonel are pressed in the second search only; before it they
    // would be pressed in vain.
    const bool secondSearch = m_iCurState >= 2;
    for (int k = 0; k < 3; ++k)
        SetVisible(kStars[k], secondSearch && !m_bStarSet[k]);
    SetVisible("Target_colonel", secondSearch && m_iStarCnt <= 2);
    // The picture's frame is the number of stars put on: with two in place, frame 2.
    if (hxWidget* epaulette = g_pHxManager ? g_pHxManager->FindWidgetIfAny("i_colonel_epaulette") : nullptr)
        epaulette->SetIntByName("TileAnimFrameIndex", m_iStarCnt, 0);
    // The used pliers went with the hook; their use hides both as it ends.
    if (m_bSchiptsiUsed && !IsPlaying(kUsePliers)) {
        SetVisible("u_schiptsi", false);
        SetVisible("Target_use_schiptsi", false);
    }
    if (m_bTrjapkUsed)
        if (hxWidget* shade = g_pHxManager ? g_pHxManager->FindWidgetIfAny("u_trjapk_sh") : nullptr)
            shade->SetPropertyByName("Color", "0", 0);
}

// ---- hints ----

bool TScreen_07H1::MakeHint() {
    if (HintHiddenObject() || HintUsableObject())
        return true;
    if (m_iCurState >= 2) {
        // Names two places at once, the first star still missing and the colonel who takes it.
        // With all three on, only the way back is left.
        for (int k = 0; k < 3; ++k)
            if (!m_bStarSet[k]) {
                HintAtWidget(kStars[k]);
                gGameApp->mHintManager.HintSecondAtName("Target_colonel");
                return true;
            }
        HintAtWidget("Target_Back");
        return false;
    }
    // In the first search the closed doors come first, the first before the second, since objects
    // wait behind them; with both open the hint points to the way back.
    HintAtWidget(!m_bDoor1Open ? "dvertsa1" : !m_bDoor2Open ? "dvertsa2" : "Target_Back");
    return false;
}

bool TScreen_07H1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // State 1 counts only with the tin opener taken, for then the second search can begin. No
    // neighbours are asked: the one way out leads to the tent, which asks this scene itself.
    return m_iCurState == 0 || m_iCurState == 2 || (m_iCurState == 1 && TinOpenerTaken());
}

// ---- the saved state ----

void TScreen_07H1::Describe(TSceneSave& save) {
    // No animation is saved here; AfterLoadState sets the doors from their two flags.
    save.Bool("m_bDoor1Open", m_bDoor1Open);
    save.Bool("m_bDoor2Open", m_bDoor2Open);
    save.Bool("m_bSchiptsiUsed", m_bSchiptsiUsed);
    save.Bool("m_bTrjapkUsed", m_bTrjapkUsed);
    save.Int("m_iStarCnt", m_iStarCnt, 0, 3);
    // The three flags must be read before the recount below. A save with a count of 3 but only the
    // first star set comes back with a count of 1.
    save.Bool("m_bStarSet0", m_bStarSet[0]);
    save.Bool("m_bStarSet1", m_bStarSet[1]);
    save.Bool("m_bStarSet2", m_bStarSet[2]);
    // The count follows the stars set: a save where they disagree would leave no star to
    // put on, or a star with nowhere to go, and the epaulette never findable.
    if (save.GetPass() == TSceneSave::Pass::ReadMembers)
        m_iStarCnt = int(std::count(std::begin(m_bStarSet), std::end(m_bStarSet), true));
}
