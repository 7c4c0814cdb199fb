/*
 * Describes two searches as data and scripts the clicks that free the objects waiting in them.
 * Clicking a cover goes through Uncover, while using a tool on its target goes through
 * OnSceneItemUsed; objects are freed at once or when an animation ends. The stamp is a chain:
 * inking it registers a second tool, and that tool's animation frees the stars. The second search
 * depends on a flag held by the house scene, so nothing done here can open it.
 */
#include "game/scenes/chapter3/Screen_18H1.h"

#include "game/app/GameApp.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter3/Screen_18.h"

#include <algorithm>

namespace {

const int kHouse = 41, kAttic = 43;
const char* const kLayout = "screen\\Screen_18_H1\\layout.xml";
const char* const kBasketLeftOpen = "screen\\Screen_18_h1\\ani_backet_left_open.xml";
const char* const kBasketRightOpen = "screen\\Screen_18_h1\\ani_backet_right_open.xml";
const char* const kBow = "screen\\Screen_18_h1\\bow.xml";
const char* const kComet = "screen\\Screen_18_h1\\2tailcomet.xml";
const char* const kInkStamp = "screen\\Screen_18_h1\\ani_stamp.xml";
const char* const kStars = "screen\\Screen_18_h1\\stars.xml";
const char* const kLoop = "screen\\Screen_18_h1\\loop_after_start.xml";
// The scene's tools show only while they can be used.
const char* const kTools[] = {"u_coal", "u_stamp", "u_stamp2"};

// Freed by an action in the scene: listed but waiting until then.
TSearchObject Waiting(const char* name, const char* widget) { return {name, widget, false, false, true}; }

TSearch FirstSearch() {
    TSearch search;
    search.extras = {{"ani_basket_left", nullptr, 1}, {"parchment", "u_coal", 14}, {"slipper", nullptr, 1}};
    search.pool = {{"Bug", "i_bug"},       {"Nail", "i_nail"},   {"Candy", "i_candy"},         {"Pencil", "i_pencil"},
                   {"Ribbon", "i_ribbon"}, {"Sauce Boat", "i_sauceboat"}, {"Frame", "i_frame"}};
    // Seven is the full size of the pool above, as eight is in the second search.
    search.keep = 7;
    // Every waiting entry needs a step that frees it: the comet comes from the coal, the bow from
    // the slipper and the spring from the left basket. The two spoons share a name but are
    // separate widgets.
    search.always = {Waiting("2 Tailed Comet", "i_2-tailed_comet"), Waiting("Bow", "i_bow"),
                     Waiting("Spring", "i_spring"), {"Red Candle", "i_candle"}, {"Spoon", "i_spoon"},
                     {"Spoon", "i_spoon2"}};
    search.rewardWidget = "inventory_red_candle";
    search.rewardName = "Red Candle";
    return search;
}

TSearch SecondSearch() {
    TSearch search;
    search.extras = {{"ani_basket_right", nullptr, 14}, {"Target_inkpot", "u_stamp", 14}};
    search.pool = {{"Saw", "i_saw"},       {"Griddle", "i_griddle"}, {"Smoothing Iron", "i_smoothing-iron"},
                   {"Brick", "i_brick"},   {"Letter A", "i_letter_A"}, {"Spot", "i_spot"},
                   {"Mirror", "i_mirror"}, {"Wallet", "i_wallet"}};
    search.keep = 8;
    // The stars are freed by OnStarsStamped, the telescope and the wrench by the right basket.
    search.always = {Waiting("Five Stars", "i_five_stars"), Waiting("Telescope", "i_telescope"),
                     Waiting("Wrench", "i_wrench"), {"Cup of Water", "i_cup_of_water"}};
    search.rewardWidget = "inventrory_cup_of_water";
    search.rewardName = "Cup of Water";
    return search;
}

} // namespace

TScreen_18H1::TScreen_18H1() : THiddenObjectScene(StoryScene(kAttic), kLayout, kHouse) {
    SetSearches(FirstSearch(), SecondSearch());
}

// Reads the house's flag at each call instead of keeping a copy here. Without a house scene the
// answer is no.
bool TScreen_18H1::SecondSearchOpens() {
    const TScreen_18* house = SceneAt<TScreen_18>(kHouse);
    return house && house->m_bRedCandleUsed;
}

// The removal has to come before the base call, and it is limited to state 1 with the candle in
// place; in other states the stamp's record is left as loaded.
void TScreen_18H1::AfterLoadState() {
    if (m_iCurState == 1 && SecondSearchOpens())
        RemoveUsableObject("u_stamp");
    THiddenObjectScene::AfterLoadState();
}

void TScreen_18H1::SetUp() {
    if (!gGameApp)
        return;
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
    PlayLooping(kLoop);
}

void TScreen_18H1::Describe(TSceneSave& save) {
    save.Bool("m_bSlipperClicked", m_bSlipperClicked);
    save.Bool("m_bBasketLeftClicked", m_bBasketLeftClicked);
    save.Bool("m_bBasketRightClicked", m_bBasketRightClicked);
    save.PlayState("ani_backet_left_open", kBasketLeftOpen);
    save.PlayState("ani_backet_right_open", kBasketRightOpen);
    save.PlayState("bow", kBow);
    save.PlayState("2tailcomet", kComet);
    // These two animations get the same end handlers as in OnSceneItemUsed, because their ends
    // change the scene: one registers the inked stamp, the other frees the stars.
    save.PlayState("ani_stamp", kInkStamp, this, &TScreen_18H1::OnStampInked);
    save.PlayState("stars", kStars, this, &TScreen_18H1::OnStarsStamped);
}

bool TScreen_18H1::Registered(const std::string& usable) const {
    return std::any_of(usableObjects.begin(), usableObjects.end(),
                       [&](const TUsableObject& u) { return u.widgetName == usable; });
}

// Runs after the base refresh so that hiding has the last word. A tool counts as usable while a
// record with its widget name exists, so adding or removing a record must be followed by a
// refresh.
void TScreen_18H1::RefreshSceneObjects() {
    THiddenObjectScene::RefreshSceneObjects();
    for (const char* tool : kTools)
        if (!Registered(tool))
            SetVisible(tool, false);
}

// ---- the click script ----

void TScreen_18H1::Uncover(const char* target, const char* animation, std::vector<const char*> freed, bool& done) {
    // The objects are freed before the refresh, so it already sees the new state. The flag passed
    // as done is a saved member that MakeHint reads to stop pointing at this target.
    for (const char* widget : freed)
        MakeFindable(widget);
    PlayOnce(animation);
    RemoveTargetObject(target);
    done = true;
    RefreshSceneObjects();
}

void TScreen_18H1::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back")
        LeaveTo(kHouse);
    else if (target == "ani_basket_left")
        Uncover("ani_basket_left", kBasketLeftOpen, {"i_spring"}, m_bBasketLeftClicked);
    else if (target == "ani_basket_right")
        Uncover("ani_basket_right", kBasketRightOpen, {"i_telescope", "i_wrench"}, m_bBasketRightClicked);
    else if (target == "slipper")
        Uncover("slipper", kBow, {"i_bow"}, m_bSlipperClicked);
    else if (target == "parchment" && NothingHeld())
        ShowMessage("Hmm... two stars, and I need five.");
}

void TScreen_18H1::OnSceneItemUsed(TUsableObject& usable) {
    // The coal and the inked stamp give up their records; the shared step works on a copy,
    // since the record it was handed is gone by then.
    const TUsableObject used = usable;
    // The comet can be found as soon as its drawing starts, whereas the stars have to wait for
    // their animation to end.
    if (used.widgetName == "u_coal" && used.onWidgetName == "parchment") {
        RemoveUsableObject("u_coal");
        PlayOnce(kComet);
        MakeFindable("i_2-tailed_comet");
    } else if (used.widgetName == "u_stamp" && used.onWidgetName == "Target_inkpot") {
        PlayOnce(kInkStamp, this, &TScreen_18H1::OnStampInked);
    } else if (used.widgetName == "u_stamp2" && used.onWidgetName == "parchment") {
        RemoveUsableObject("u_stamp2");
        PlayOnce(kStars, this, &TScreen_18H1::OnStarsStamped);
    }
    // The base step takes a non-const reference, so the const copy cannot be handed over directly.
    TUsableObject copy = used;
    THiddenObjectScene::OnSceneItemUsed(copy);
    RefreshSceneObjects();
}

// The inked stamp is a new tool, u_stamp2, used on the parchment. Until this record exists,
// RefreshSceneObjects keeps its widget hidden.
void TScreen_18H1::OnStampInked(void*) {
    AddUsableObject("parchment", "u_stamp2", true, 14, false);
    RefreshSceneObjects();
}

void TScreen_18H1::OnStarsStamped(void*) {
    MakeFindable("i_five_stars");
    RefreshSceneObjects();
}

// ---- hints ----

bool TScreen_18H1::MakeHint() {
    // Listed objects and usable tools come first, then covers still closed. When nothing is left,
    // the way back is shown and false is returned.
    if (HintHiddenObject() || HintUsableObject())
        return true;
    if (!m_bSlipperClicked) {
        HintAtWidget("slipper");
        return true;
    }
    if (!m_bBasketLeftClicked) {
        HintAtWidget("ani_basket_left");
        return true;
    }
    // The right basket is part of the second search's extras, so it gets no hint in state 0.
    if (m_iCurState >= 1 && !m_bBasketRightClicked) {
        HintAtWidget("ani_basket_right");
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_18H1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // State 1 lies between the searches: the attic counts as open work there once the candle is
    // set in the house's hatch, and not before.
    return m_iCurState == 0 || m_iCurState == 2 || (m_iCurState == 1 && SecondSearchOpens());
}
