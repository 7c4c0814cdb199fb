/*
 * Describes two hidden-object searches to THiddenObjectScene and handles the four objects that
 * need something done before they can be found. A click on the laces or the cocoon, or a usable
 * item brought to its spot, sets a flag, makes the object findable and plays an animation. The
 * flags are saved; those of the clicks steer the hints, those of the items keep them hidden once
 * used. The second search waits for the hatchet to be used in the vines scene.
 */
#include "game/scenes/chapter2/Screen_10H1.h"

#include "game/app/GameApp.h"
#include "game/scenes/StoryScenes.h"
#include "game/scenes/chapter2/Screen_10P1.h"

namespace {

const int kChest = 28, kVines = 27, kIsland = 26;

TSearch FirstSearch() {
    TSearch search;
    // An extra names a spot and the usable item that belongs to it, or nullptr where a click is
    // enough. The pairs must agree with the names tested in OnSceneItemUsed.
    search.extras = {{"board", "u_compasses", 14}, {"Target_use_laces", nullptr, 14}};
    search.pool = {{"Apple", "i_apple"},   {"Bowl", "i_bowl"},       {"Clew", "i_clew"},   {"Comb", "i_comb"},
                   {"Cream Jug", "i_cream-jug"}, {"Dice", "i_dice"}, {"Doll", "i_doll"},   {"Flower", "i_flower"},
                   {"Glasses", "i_glasses"}, {"Goblet", "i_goblet"}, {"Kettle", "i_kettle"}};
    // Eight from the pool and the four fixed entries below make twelve objects to find.
    search.keep = 8;
    // The entries ending in true are the ones later handed to MakeFindable; a change to either
    // side needs the other.
    search.always = {{"Circle", "i_circle", false, false, true},
                     {"Lace bow", "i_lace_bow", false, false, true},
                     {"Hatchet", "i_hatchet"},
                     {"Horn", "i_horn"}};
    search.rewardWidget = "inventory_hatchet2";
    search.rewardName = "Hatchet";
    return search;
}

TSearch SecondSearch() {
    TSearch search;
    search.extras = {{"click_cocoon", nullptr, 14}, {"tin", "u_train", 14}};
    search.pool = {{"Horse", "i_horse"},
                   {"Money", "i_money"},
                   {"Mushroom", "i_mushroom"},
                   {"Playing Cards", "i_playing_cards"},
                   {"Razor", "i_razor"},
                   {"Rosary", "i_rosary"},
                   {"Scissors", "i_scissors"},
                   {"Shaving Brush", "i_shaving-brush"},
                   {"Sheet Music", "i_sheet_music"},
                   {"Silver Jug", "i_silver_jug"},
                   {"Vial", "i_vial"},
                   {"Walnut", "i_walnut"},
                   {"Hand", "i_hand"},
                   {"Candlestick", "i_candlestick"}};
    // Nine from the pool and three fixed entries, twelve again.
    search.keep = 9;
    search.always = {{"Butterfly", "i_butterfly", false, false, true},
                     {"Red Train", "i_red_train", false, false, true},
                     {"Spade", "i_spade"}};
    search.rewardWidget = "inventory_spade";
    search.rewardName = "Spade";
    return search;
}

} // namespace

TScreen_10H1::TScreen_10H1()
    : THiddenObjectScene(StoryScene(kChest), "screen\\Screen_10_H1\\layout.xml", kIsland) {
    SetSearches(FirstSearch(), SecondSearch());
}

void TScreen_10H1::SetUp() {
    if (!gGameApp)
        return;
    gGameApp->mInGameMenu.SetFinalAction(std::string());
    gGameApp->PlayMusic(4);
    gGameApp->PlayAmbience(1);
}

void TScreen_10H1::Describe(TSceneSave& save) {
    save.Bool("m_bCompassesUsed", m_bCompassesUsed);
    save.Bool("m_bLacesClicked", m_bLacesClicked);
    save.Bool("m_bTrainUsed", m_bTrainUsed);
    save.Bool("m_bCoCoonClicked", m_bCoCoonClicked);
}

bool TScreen_10H1::SecondSearchOpens() {
    const TScreen_10P1* vines = SceneAt<TScreen_10P1>(kVines);
    // The flag is set when the hatchet is used, not when the tree's animation ends, so the search
    // can open from that moment. With no vines scene it stays shut.
    return vines && vines->m_bHatchedUsed;
}

void TScreen_10H1::RefreshSceneObjects() {
    // The base refresh goes first so that hiding the used items has the last word.
    THiddenObjectScene::RefreshSceneObjects();
    if (m_bCompassesUsed)
        SetVisible("u_compasses", false);
    if (m_bTrainUsed)
        SetVisible("u_train", false);
}

// ---- the click script ----

void TScreen_10H1::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back") {
        LeaveTo(kIsland);
    } else if (target == "Target_use_laces") {
        // The flag turns the hint away from the laces; removing the target below ends further
        // clicks on them. The cocoon works the same way.
        m_bLacesClicked = true;
        PlayOnce("screen\\Screen_10_h1\\use_laces.xml");
        MakeFindable("i_lace_bow");
        RemoveTargetObject("Target_use_laces");
    } else if (target == "click_cocoon") {
        m_bCoCoonClicked = true;
        PlayOnce("screen\\Screen_10_h1\\use_cocoon.xml");
        MakeFindable("i_butterfly");
        RemoveTargetObject("click_cocoon");
    } else if (target == "tin") {
        // A click on the tin only talks. The train is dipped through OnSceneItemUsed.
        ShowMessage("Hm, a tin of red paint. I can colour something with it.");
    }
}

void TScreen_10H1::OnSceneItemUsed(TUsableObject& usable) {
    const std::string item = usable.widgetName, spot = usable.onWidgetName;
    // Item and spot must both match: the compasses on the tin, for instance, go on to the base
    // class.
    if (item == "u_compasses" && spot == "board") {
        // Set before UseUsable, whose closing refresh hides the item by this flag.
        m_bCompassesUsed = true;
        UseUsable("u_compasses", "i_circle", "screen\\Screen_10_h1\\use_circul.xml");
    } else if (item == "u_train" && spot == "tin") {
        m_bTrainUsed = true;
        UseUsable("u_train", "i_red_train", "screen\\Screen_10_h1\\use_train.xml");
    } else {
        THiddenObjectScene::OnSceneItemUsed(usable);
    }
}

void TScreen_10H1::UseUsable(const char* usable, const char* object, const char* animation) {
    DropUsedItem();
    RemoveUsableObject(usable);
    MakeFindable(object);
    PlayOnce(animation);
    RefreshSceneObjects();
}

// ---- hints ----

bool TScreen_10H1::MakeHint() {
    // Objects and usable items come first. The laces follow before the cocoon because the lace bow
    // belongs to the first search and the butterfly to the second.
    if (HintHiddenObject() || HintUsableObject())
        return true;
    if (!m_bLacesClicked) {
        HintAtWidget("Target_use_laces");
        return true;
    }
    if (!m_bCoCoonClicked) {
        HintAtWidget("click_cocoon");
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_10H1::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // States 0 and 2 are tasks in themselves, state 1 only once the tree has been cut; any other
    // value leaves nothing to do.
    return m_iCurState == 0 || m_iCurState == 2 || (m_iCurState == 1 && SecondSearchOpens());
}
