/*
 * Runs two hidden-object searches in one place, tracked by m_iCurState: 0 is the first search, 1
 * its end, 2 the second search and 3 the end of both. The second begins when the scene is loaded
 * in state 1 after the wrench has been played in the tent. Task objects start out locked, and a
 * click or the right scene item frees them through MakeFindable. Finishing a search gives its
 * reward and moves the state on, which RefreshSceneObjects and the hints then follow.
 */
#include "game/scenes/chapter1/Screen_05H1.h"

#include "engine/loc/hxLocalization.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter1/Screen_07.h"

namespace {

const int kForest = 14, kTent = 20;

const char* const kLoopAfterStart = "screen\\Screen_05_h1\\loop_after_start.xml";
const char* const kLoopClouds = "screen\\Screen_05_h1\\loop_clouds.xml";
const char* const kOpenBox = "screen\\Screen_05_h1\\open_box.xml";
const char* const kClaw = "screen\\Screen_05_h1\\claw.xml";
const char* const kPliers = "screen\\Screen_05_h1\\pliers.xml";
const char* const kHeart = "screen\\Screen_05_h1\\heart.xml";
const char* const kNuts = "screen\\Screen_05_h1\\nuts.xml";
const char* const kSquirrel = "screen\\Screen_05_h1\\sq.xml";

// The name is the key for the localized text, while the widget is the layout name by which
// MakeFindable later reaches the same object.
struct TObjectEntry {
    const char* name;
    const char* widget;
};

// Each search's pool in list order, of which a random few are kept, then its task
// objects, always listed.
const TObjectEntry kSearch1Pool[] = {
    {"Petals", "i_4_petals"},   {"Acorn", "i_acorn"},        {"Bell", "i_bell"},
    {"Bibelot", "i_bibelot_57"}, {"Bishop Piece", "i_bishop_piece"}, {"Boots", "i_boots"},
    {"Bottle", "i_bottle"},     {"Bow", "i_bow"},            {"Butterfly", "i_butterfly"},
    {"Caterpillar", "i_caterpillar"}, {"Clothes-peg", "i_clothes-peg"}, {"Cog Wheel", "i_cog_wheel"},
    {"Comb", "i_comb"},         {"Cross", "i_cross"},
};
// Three tasks join the nine entries kept from the pool of fourteen, giving a list of twelve.
const TObjectEntry kSearch1Tasks[] = {{"Wrench", "i_wrench"}, {"3 Claw Paw", "i_3_claw_paw"}, {"Nail", "i_nail"}};
const TObjectEntry kSearch2Pool[] = {
    {"Mushroom", "i_mushroom"}, {"Scabbard", "i_ornamented_scabbard"}, {"Peas", "i_peas"},
    {"Pin", "i_pin"},           {"Ring", "i_ring"},                     {"Ruler", "i_ruler"},
    {"Sheriff Badge", "i_sheriff_badge"}, {"Spoon", "i_spoon"},        {"Star", "i_star"},
    {"Toy Doggy", "i_toy_doggy"}, {"Feather", "i_feather"},            {"Ladybird", "i_ladybird"},
    {"Medallion", "i_medallion"}, {"Menorah", "i_menorah"},            {"Moustache", "i_moustache"},
};
// Two tasks join ten kept from a pool of fifteen, so this list also comes to twelve.
const TObjectEntry kSearch2Tasks[] = {{"Heart", "i_heart"}, {"Crystal Eye", "i_crystal_eye2"}};

// If the tent scene cannot be found the answer is false and the second search stays closed.
bool WrenchPlayed() {
    auto* tent = TScene::SceneAt<TScreen_07>(kTent);
    return tent && tent->m_bWrenchPlayed;
}

} // namespace

TScreen_05H1::TScreen_05H1() : THiddenObjectScene("05H1", 1053, "screen\\Screen_05_H1\\layout.xml", kForest) {
    UpdateOnceAfterLoad();
}

// ---- the searches ----

template <size_t PoolSize, size_t TaskCount>
static void AddSearch(THiddenObjectGame& scene, const std::string& file, const TObjectEntry (&pool)[PoolSize],
                      int kept, const TObjectEntry (&tasks)[TaskCount]) {
    // Pool objects can be found from the start; the tasks below differ in the flag after the empty
    // string, which is false for them until MakeFindable runs.
    for (const TObjectEntry& entry : pool)
        scene.AddHiddenObject(Loc.GetHiddenObjectName(file.c_str(), entry.name), entry.widget, 0, "", true, true, false,
                              false);
    // Has to stand between the two loops: run after the tasks were added, the random cut could
    // drop one of them and with it a step of the story.
    scene.LimitHiddenObjects(kept);
    // Coloured in the list at the easiest level until freed.
    const bool coloured = CurrentDifficulty() == 1;
    for (const TObjectEntry& entry : tasks)
        scene.AddHiddenObject(Loc.GetHiddenObjectName(file.c_str(), entry.name), entry.widget, 0, "", false, true,
                              false, coloured);
}

// Sets up the first search alone. Each usable object pairs a spot with the scene item that works
// on it, such as "u_claw" on "Target_clawpaw", and OnSceneItemUsed checks for the same pairs.
void TScreen_05H1::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddUsableObject("Target_clawpaw", "u_claw", true, 14, false);
    AddUsableObject("Target_nail", "u_nippers", true, 14, false);
    AddTargetObject("krishk", 14);
    AddSearch(*this, SceneName(), kSearch1Pool, 9, kSearch1Tasks);
    FillObjectList();
}

void TScreen_05H1::AfterLoadState() {
    // The base class goes first, and the state is tested after it. StartSecondSearch raises the
    // state to 2, so a later load does not build the second search again.
    THiddenObjectScene::AfterLoadState();
    if (m_iCurState == 1 && WrenchPlayed())
        StartSecondSearch();
}

void TScreen_05H1::SetUp() {
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    gGameApp->mInGameMenu.SetFinalAction(std::string());
    PlayLooping(kLoopAfterStart);
    PlayLooping(kLoopClouds);
}

void TScreen_05H1::StartSecondSearch() {
    // Clears the first search's objects before new ones are added, so the two lists do not mix.
    ResetObjects(false, false, false, true);
    AddSearch(*this, SceneName(), kSearch2Pool, 10, kSearch2Tasks);
    AddUsableObject("Target_heart", "u_nail", true, 14, false);
    AddUsableObject("Target_leaf", "u_nuts", true, 14, false);
    FillObjectList();
    // Must precede the refresh, because "u_nail" becomes visible from state 2 on.
    m_iCurState = 2;
    RefreshSceneObjects();
}

// ---- the click script ----

void TScreen_05H1::MakeFindable(const char* widget) {
    SetHiddenObjectAccessible(widget);
    SetHiddenObjectDependency(widget, false);
}

// Handles plain clicks; most spots only give a remark, since their work is done by a scene item in
// OnSceneItemUsed. The exception is "krishk", which needs no item: one click opens it and frees
// the wrench, and the target is then removed so that it cannot open twice.
void TScreen_05H1::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back") {
        LeaveTo(kForest);
    } else if (target == "krishk") {
        PlayOnce(kOpenBox);
        MakeFindable("i_wrench");
        RemoveTargetObject("krishk");
    } else if (target == "Target_clawpaw") {
        ShowMessage("One of the claws is missing on this paw. Who could throw such a thing away?!");
    } else if (target == "Target_nail") {
        ShowMessage("This nail is stuck too firmly.");
    } else if (target == "Target_heart") {
        ShowMessage("It's only half of the heart scratched on the tree...");
    } else if (target == "Target_leaf") {
        // Once the nuts have been given, a click on the leaf has no reaction.
        if (!m_bNutOnLeafUsed) {
            PlayOnce(kSquirrel);
            ShowMessage("Who's there?! Do you like nuts tiny 'monster'?");
        }
    }
}

// Common ending for three of the scene items: the cursor is emptied, the click is marked as
// handled, the animation plays and the locked object is freed. The item itself is removed last.
void TScreen_05H1::UseSceneItem(const char* item, const char* animation, const char* freed) {
    gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, true);
    gGameApp->mCursor.NoteClickHandled();
    PlayOnce(animation);
    MakeFindable(freed);
    RemoveUsableObject(item);
}

void TScreen_05H1::OnSceneItemUsed(TUsableObject& usable) {
    // Both names are references into usable and last no longer than it does. That is why the
    // branches pass literals to UseSceneItem and read neither name after it has removed the item.
    const std::string& item = usable.widgetName;
    const std::string& spot = usable.onWidgetName;
    if (item == "u_claw" && spot == "Target_clawpaw") {
        UseSceneItem("u_claw", kClaw, "i_3_claw_paw");
    } else if (item == "u_nippers" && spot == "Target_nail") {
        UseSceneItem("u_nippers", kPliers, "i_nail");
    } else if (item == "u_nail" && spot == "Target_heart") {
        UseSceneItem("u_nail", kHeart, "i_heart");
    } else if (item == "u_nuts" && spot == "Target_leaf") {
        // The nuts do not go through UseSceneItem: the flag silences the squirrel first, and the
        // base class finishes the use of the item.
        m_bNutOnLeafUsed = true;
        PlayOnce(kNuts);
        MakeFindable("i_crystal_eye2");
        THiddenObjectScene::OnSceneItemUsed(usable);
    } else {
        THiddenObjectScene::OnSceneItemUsed(usable);
    }
}

// Finishing the first search does not start the second here; state 1 waits until AfterLoadState
// finds the wrench played.
void TScreen_05H1::OnHiddenObjectsFound() {
    if (m_iCurState == 0) {
        GiveReward("inventory_wrench", "Wrench");
        m_iCurState = 1;
    } else {
        GiveReward("inventory_crystal_eye2", "Crystal Eye");
        m_iCurState = 3;
    }
    RefreshSceneObjects();
}

// ---- the widgets ----

void TScreen_05H1::RefreshSceneObjects() {
    THiddenObjectScene::RefreshSceneObjects();
    // The nail belongs to the second search's heart, so it stays hidden in states 0 and 1.
    SetVisible("u_nail", m_iCurState >= 2);
}

// ---- hints ----

bool TScreen_05H1::MakeHint() {
    // The second kind of hint is tried only if the first finds nothing, so one request gives one
    // hint.
    if (HintHiddenObject() || HintUsableObject())
        return true;
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_05H1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // State 1 uses the same condition as AfterLoadState, so the scene reports work exactly when
    // entering it would open the second search. State 3 falls to the default and reports none.
    switch (m_iCurState) {
    case 0:
    case 2: return true;
    case 1: return WrenchPlayed();
    default: return false;
    }
}

// ---- the saved state ----

void TScreen_05H1::Describe(TSceneSave& save) {
    // Saved because the state alone does not tell whether the nuts were already given during the
    // second search.
    save.Bool("m_bNutOnLeafUsed", m_bNutOnLeafUsed);
    save.PlayState("open_box", kOpenBox);
    save.PlayState("claw", kClaw);
    save.PlayState("pliers", kPliers);
    save.PlayState("heart", kHeart);
    save.PlayState("nuts", kNuts);
}
