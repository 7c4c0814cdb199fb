/*
 * Runs a hidden-object scene searched twice, with m_iCurState telling how far the player is: 0 is
 * the first search, 1 the wait for the second, 2 the second search. Two tables describe the
 * searches, and the base class is handed both at construction. Some listed objects stay locked
 * until a tool or the valve frees them through MakeFindable. The yard scene's flags are read live
 * to decide when there is work here, so no copy of them is saved with this scene.
 */
#include "game/scenes/chapter2/Screen_12H1.h"

#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter2/Screen_12.h"

#include <algorithm>

namespace {

const int kYard = 30;

const char* const kUseValve = "screen\\Screen_12_H1\\use_dimok.xml";
const char* const kUseKnife = "screen\\Screen_12_H1\\use_knife_Z.xml";
const char* const kUseHammer = "screen\\Screen_12_H1\\use_nail_hammer.xml";
const char* const kUseSpade = "screen\\Screen_12_H1\\use_crystal.xml";
const char* const kSmokeLoop = "screen\\Screen_12_h1\\loop_smoke.xml";

// Lying on the locomotive: gone with it once it has moved.
const char* const kOnTheTrain[] = {"valve",  "i_gear_wheel", "i_metal_puzzle", "i_star",
                                   "i_cookie", "i_badge",    "i_smoke",        "smoke"};
const char* const kCrystalLights[] = {"jama_zakopana_light", "jama_raskopana_light", "i_crystal_shard_light"};

// Freed by a tool or the valve: listed but waiting until then.
TSearchObject Waiting(const char* name, const char* widget, bool visible) {
    // The widget name given here must be the same one later passed to MakeFindable, or the object
    // stays waiting and the search can't free it.
    return {name, widget, false, visible, true};
}

TSearch FirstSearch() {
    TSearch search;
    // The valve takes no tool, so OnTargetObjectClick answers it. The pair Target_Z_sign and
    // u_knife has to match a row of the table in OnSceneItemUsed.
    search.extras = {{"valve", nullptr, 14}, {"Target_Z_sign", "u_knife", 14}};
    search.pool = {{"Badge", "i_badge"},   {"Bolt", "i_bolt"},         {"Bones", "i_bones"},
                   {"Butterfly", "i_butterfly"}, {"Clock", "i_clock"}, {"Coins", "i_coins"},
                   {"Cookie", "i_cookie"}, {"Frog", "i_frog"},         {"Gear Wheel", "i_gear_wheel"},
                   {"Scalpel", "i_scalpel"}, {"Snake", "i_snake"},     {"Spider", "i_spider"},
                   {"Star", "i_star"},     {"Vase", "i_vase"}};
    search.keep = 9;
    search.always = {{"Metal Puzzle", "i_metal_puzzle"}, Waiting("Smoke", "i_smoke", true),
                     Waiting("Z Sign", "i_Z_sign", true)};
    search.rewardWidget = "inventory_metal_puzzle";
    search.rewardName = "Metal Puzzle";
    return search;
}

TSearch SecondSearch() {
    TSearch search;
    // Both targets need a tool, and each pair has its own row in OnSceneItemUsed.
    search.extras = {{"Target_nail", "u_hammer", 14}, {"Target_crystal", "u_spade", 14}};
    // Sixteen widgets share thirteen names: three are called Feather and two Wrench.
    search.pool = {{"Axe", "i_axe"},           {"Brush", "i_brush"},       {"Bunny", "i_bunny"},
                   {"Tamsvik", "i_tamsvik"},   {"Feather", "i_feather"},   {"Feather", "i_feather2"},
                   {"Feather", "i_feather3"},  {"Newspaper", "i_newspaper"}, {"Noggin", "i_noggin"},
                   {"Shoe", "i_shoe"},         {"Skeleton", "i_skeleton"}, {"Teapot", "i_teapot"},
                   {"Tray", "i_tray"},         {"Tubus", "i_tubus"},       {"Wrench", "i_wrench"},
                   {"Wrench", "i_wrench_2"}};
    search.keep = 10;
    search.always = {Waiting("Bent Nail", "i_bent_nail", false), Waiting("Crystal Shard", "i_crystal_shard", false)};
    search.rewardWidget = "inventrory_crystal_shard_cnt4";
    search.rewardName = "Crystal Shard";
    search.task = "task_loc_12_h1_4th_crystal";
    search.taskBeforeWindow = true;
    return search;
}

TScreen_12* Yard() { return TScene::SceneAt<TScreen_12>(kYard); }

} // namespace

TScreen_12H1::TScreen_12H1() : THiddenObjectScene(StoryScene(31), "screen\\Screen_12_H1\\layout.xml", kYard) {
    SetSearches(FirstSearch(), SecondSearch());
}

// A missing yard scene counts as a train that has not moved, so the second search stays shut.
bool TScreen_12H1::SecondSearchOpens() {
    TScreen_12* yard = Yard();
    return yard && yard->m_bTrainGoPlayed;
}

// The smoke loop is started at each set-up and is not among the animations that Describe records.
void TScreen_12H1::SetUp() {
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    PlayLooping(kSmokeLoop);
}

void TScreen_12H1::Describe(TSceneSave& save) {
    save.Bool("m_bValveClicked", m_bValveClicked);
    save.Bool("m_bCrystalShardTaken", m_bCrystalShardTaken);
    save.Bool("m_bSmokeTaken", m_bSmokeTaken);
    save.PlayState("use_dimok", kUseValve);
    save.PlayState("use_knife_Z", kUseKnife);
    save.PlayState("use_nail_hammer", kUseHammer);
    save.PlayState("use_crystal", kUseSpade);
}

// ---- the click script ----

void TScreen_12H1::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back") {
        LeaveTo(kYard);
    } else if (target == "valve") {
        // The valve works once: its target goes, the flag is kept for the save and for MakeHint,
        // and the smoke becomes findable at once, without waiting for the animation to end.
        RemoveTargetObject("valve");
        m_bValveClicked = true;
        PlayOnce(kUseValve);
        MakeFindable("i_smoke");
    } else if (target == "Target_Z_sign") {
        // The knife used on it has just taken the target away: nothing more to say.
        const bool stillThere = std::any_of(targetObjects.begin(), targetObjects.end(),
                                            [](const TTargetObject& t) { return t.widgetName == "Target_Z_sign"; });
        // With an item in the hand the remark is held back, so trying a wrong tool here brings no
        // line from this branch.
        if (stillThere && NothingHeld())
            ShowMessage("I can scratch here some sigh.");
    }
}

// Plays the animation and frees the object for a matching pair of tool and target. Both names must
// agree: u_hammer on Target_nail frees i_bent_nail, while u_hammer on Target_crystal matches no
// row. The base class is told in either case, after the object has been freed.
void TScreen_12H1::OnSceneItemUsed(TUsableObject& usable) {
    const struct {
        const char* usable;
        const char* target;
        const char* animation;
        const char* freed;
    } uses[] = {
        {"u_knife", "Target_Z_sign", kUseKnife, "i_Z_sign"},
        {"u_hammer", "Target_nail", kUseHammer, "i_bent_nail"},
        {"u_spade", "Target_crystal", kUseSpade, "i_crystal_shard"},
    };
    for (const auto& use : uses)
        if (usable.widgetName == use.usable && usable.onWidgetName == use.target) {
            PlayOnce(use.animation);
            MakeFindable(use.freed);
        }
    THiddenObjectScene::OnSceneItemUsed(usable);
}

void TScreen_12H1::OnHiddenObjectClick(hxWidget* sender) {
    // Noted at the click, whether or not the piece can be collected yet.
    const std::string name = sender ? sender->GetName() : std::string();
    if (name == "i_smoke")
        m_bSmokeTaken = true;
    else if (name == "i_crystal_shard")
        m_bCrystalShardTaken = true;
    // The refresh runs before the base class handles the click, so the smoke or the crystal lights
    // vanish at once.
    if (name == "i_smoke" || name == "i_crystal_shard")
        RefreshSceneObjects();
    THiddenObjectScene::OnHiddenObjectClick(sender);
}

// ---- the widgets ----

void TScreen_12H1::RefreshSceneObjects() {
    // The base class refreshes first, so that the rules below have the last word on what is
    // visible.
    THiddenObjectScene::RefreshSceneObjects();
    SetVisible("train", m_iCurState <= 1);
    for (const char* light : kCrystalLights)
        SetVisible(light, !m_bCrystalShardTaken);
    // In state 2 these widgets are hidden even if they were never collected, since the locomotive
    // they lay on is gone.
    if (m_iCurState > 1)
        for (const char* widget : kOnTheTrain)
            SetVisible(widget, false);
    if (m_bSmokeTaken)
        SetVisible("smoke", false);
}

// ---- hints ----

bool TScreen_12H1::MakeHint() {
    if (HintHiddenObject() || HintUsableObject())
        return true;
    // Reached when neither an object nor a tool can be hinted at. With the valve already open only
    // the way back is left, and the result is false.
    if (m_bValveClicked) {
        HintAtWidget("Target_Back");
        return false;
    }
    HintAtWidget("valve");
    return true;
}

// An unfinished search alone is not an open task: in state 0 the yard's fire must burn, in state 1
// the train must have moved. State 2 needs no flag, as the second search is already under way.
bool TScreen_12H1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    const TScreen_12* yard = Yard();
    return (m_iCurState == 0 && yard && yard->m_bFireStarted) ||
           (m_iCurState == 1 && yard && yard->m_bTrainGoPlayed) || m_iCurState == 2;
}
