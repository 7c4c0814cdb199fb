/*
 * Runs a location whose tasks form a chain: a step sets its flag, then registers the target or
 * pickable that the next step needs. Clicks arrive in OnTargetObjectClick, which compares the held
 * item, and finished pickups in OnPickableTaken. Both lead to RefreshSceneObjects, which works out
 * what is visible from the flags and the registered pickables, so a flag must be set before the
 * redraw. Hints and the open-task test ignore the widgets and work on the snapshot that Progress
 * builds.
 */
#include "game/scenes/chapter3/Screen_21.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter3/TreeRules.h"

#include <algorithm>

namespace {

const int kClearing = 37, kTree = 47;

// The script's animations live in the folder spelled in lower case.
const char* const kLoop = "screen\\screen_21\\loop_after_start.xml";
const char* const kBirdLoop = "screen\\screen_21\\zoom_1\\z1_loop_ptichk.xml";
const char* const kBirdClick = "screen\\screen_21\\zoom_1\\z1_click_ptichk.xml";
const char* const kUseSeeds = "screen\\screen_21\\zoom_1\\z1_use_seeds.xml";
const char* const kBranchesApart = "screen\\screen_21\\zoom_1\\z1_razdvig.xml";
const char* const kUseNailDrawer = "screen\\screen_21\\use_naildrawer.xml";
const char* const kUsePoison = "screen\\screen_21\\use_omella.xml";
const char* const kUseNailFile = "screen\\screen_21\\use_nail_file.xml";

// Item names, as compared with HeldItemName and given to UseUp. Widgets have names of their own:
// taking the widget "naildrawer" gives the item "inventory_naildrawer".
const char* const kSeeds = "inventory_seeds";
const char* const kNailFile = "inventory_nail-file";
const char* const kMistletoe = "inventory_poisonous_mistletoe";
const char* const kNailDrawer = "inventory_naildrawer";
const char* const kCrystal = "Target_use_nail-file_omella";
const char* const kPlanks = "Target_use_naildrawer";
// The mistletoe is registered from the start, the other two only once the nail file has been used
// on the crystal. OnZoomChanged switches the hints of all three together.
const char* const kMainPickables[] = {"mistletoe", "crystal_on_tree", "naildrawer"};
const char* const kSparkles[] = {"Particle_info1", "Particle_take_omella", "Particle_use_naildrawer",
                                 "Particle_use_nail-file_omella", "Particle_zoom_1"};

} // namespace

TScreen_21::TScreen_21() : TLocationScene(StoryScene(kTree), "screen\\Screen_21\\layout.xml") {
    // The first close-up, so it is index 0 in OpenZoom, StartClose and OnZoomChanged.
    AddCloseUp({"screen\\Screen_21\\zoom_1\\layout.xml", "", 531, 295, {"z1_nail-file"}, &m_bZoom1});
    // Loaded with the close-ups; nothing shows it.
    AddCloseUpLayout("screen\\Screen_21\\zoom_2\\layout.xml", 0);
    // Never started here.
    AddStory(kTree, 1210, "screen\\Trailer_101");
    HoldProgressIn(0, 0);
}

// ---- entering ----

void TScreen_21::RegisterObjects() {
    // Only what can be used from the beginning. The twigs, the nail file, the crystal, the nail
    // drawer and the planks are registered later, by the step that frees each of them.
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_info1", 1);
    AddTargetObject(kPlanks, 2);
    AddTargetObject(kCrystal, 2);
    AddTargetObject("z1_Target_use_seeds", 2);
    AddPickableObject("mistletoe", kMistletoe, Loc.GetInventoryName("Poisonous Mistletoe"), "Particle_take_omella",
                      true, false);
}

void TScreen_21::BeforeLoadState() {
    TLocationScene::BeforeLoadState();
    PlayLooping(kLoop);
    PlayLooping(kBirdLoop);
}

void TScreen_21::SetUp() {
    // These five are the items that the clicks on this scene know; the hatchet among them only
    // earns a message.
    GrantTesterItem("Seeds", kSeeds);
    GrantTesterItem("Naildrawer", kNailDrawer);
    GrantTesterItem("Poisonous Mistletoe", kMistletoe);
    GrantTesterItem("Hatchet", "inventory_hatchet2");
    GrantTesterItem("Nail File", kNailFile);
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
}

void TScreen_21::OnFadeInDone() {
    if (gGameApp)
        gGameApp->AddTask("task_loc_21_2nd_crystal");
}

void TScreen_21::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    // From difficulty 2 on no sparkle gives a place away, including those that belong to
    // pickables.
    if (CurrentDifficulty() >= 2) {
        for (const char* sparkle : kSparkles)
            SetVisible(sparkle, false);
    } else {
        // The sparkles of the mistletoe and of the nail drawer are not set here, as they were
        // handed over with their pickables.
        SetVisible("Particle_info1", !infoClicked_);
        SetVisible("Particle_use_naildrawer", !m_bNailDrawerUsed);
        // m_bWrenchTaken starts out true and nothing here clears it, so in effect the nail file
        // alone decides.
        SetVisible("Particle_zoom_1", !(m_bNailFileTaken && m_bWrenchTaken));
    }
    // The nail drawer can be taken only once the crystal is.
    if (hxWidget* nailDrawer = g_pHxManager ? g_pHxManager->FindWidgetIfAny("naildrawer") : nullptr)
        nailDrawer->SetPropertyByName("IgnoreMouseClicks", m_bCrystalOnTreeTaken ? "0" : "1", 0);
    // Goes together with the click lock above: the nail drawer is registered at the same moment as
    // the crystal, and these two keep it out of reach until the crystal is gone.
    ShowSpot("naildrawer", m_bCrystalOnTreeTaken);
    SetVisible("crow", !m_bSeedsUsed);
    // The fed bird has flown (an opened close-up shows its whole layout).
    if (m_bSeedsUsed)
        SetVisible("z1_Target_use_seeds", false);
    // Both lights stay until the crystal is taken; using the poison alone does not put them out.
    SetVisible("light_1", !m_bCrystalOnTreeTaken);
    SetVisible("light_3", !m_bCrystalOnTreeTaken);
    // The way into close-up 1 goes with the nail file.
    SetVisible("Target_zoom_1", !(m_bNailFileTaken && m_bWrenchTaken));
    // An opened close-up shows its whole layout: the nail file stays hidden until the
    // twigs part.
    const bool nailFileThere = std::any_of(pickableObjects.begin(), pickableObjects.end(),
                                           [](const TPickableObject& p) { return p.widgetName == "z1_nail-file"; });
    if (!nailFileThere)
        SetVisible("z1_nail-file", false);
}

void TScreen_21::OnZoomChanged(int k, bool open, bool) {
    if (k != 0)
        return;
    for (const char* pickable : kMainPickables) {
        if (open)
            DisablePickableHint(pickable);
        else
            EnablePickableHint(pickable);
    }
}

// ---- playing ----

void TScreen_21::OnTargetObjectClick(const std::string& target) {
    // Kept as a copy, so that the comparisons do not depend on what UseUp or DropUsedItem does to
    // the held item. Empty means an empty hand, and an item that fits no branch has no effect.
    const std::string held = HeldItemName();
    if (target == "z1_Target_use_seeds") {
        if (held.empty()) {
            ShowMessage("Tweet-tweet... The bird is hungry.");
            PlayOnce(kBirdClick);
        } else if (held == kSeeds) {
            m_bSeedsUsed = true;
            // Stopped first, or the loop would run on beside the feeding animation.
            StopAnimation(kBirdLoop);
            PlayOnce(kUseSeeds);
            UseUp(kSeeds);
            // The bird's target gives way to the twigs, so the seeds cannot be used twice and the
            // twigs answer no press before the bird is fed.
            RemoveTargetObject(target);
            AddTargetObject("z1_3", 14);
            RefreshSceneObjects();
        }
    } else if (target == "z1_3") {
        m_bZ13Clicked = true;
        PlayOnce(kBranchesApart);
        // Has to be registered before the redraw, which hides the nail file's widget for as long
        // as it is not found among the pickables.
        AddPickableObject("z1_nail-file", kNailFile, Loc.GetInventoryName("Nail File"), "", true, false);
        RemoveTargetObject(target);
        RefreshSceneObjects();
    } else if (target == "Target_Back") {
        LeaveTo(kClearing);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_info1") {
        infoClicked_ = true;
        ShowMessage("I came down to the caves through this ruins. I think I may find a way back through the forest.");
        RefreshSceneObjects();
    } else if (target == kPlanks) {
        if (held.empty()) {
            ShowMessage("Nailed firmly. How could I draw this planks out?");
        } else if (held == kNailDrawer) {
            // Marks the tool as used, not the planks as taken. Those follow in OnPlanksDrawn when
            // the animation ends, so for a while this flag is true and m_bWoodenPlanksTaken still
            // false.
            m_bNailDrawerUsed = true;
            PlayOnce(kUseNailDrawer, this, &TScreen_21::OnPlanksDrawn);
            // The nail drawer stays carried: the bridge of the river wants it too.
            DropUsedItem();
            // Since the tool stays with the player, removing the target is what prevents a second
            // use.
            RemoveTargetObject(target);
            RefreshSceneObjects();
        }
    } else if (target == kCrystal) {
        ClickCrystal(held);
    }
}

// The nail file has to come before the poison. m_bNailFileUsed decides both what an empty hand is
// told and whether the mistletoe works.
void TScreen_21::ClickCrystal(const std::string& held) {
    const char* const kWantsPoison = "The glow doesn't feeble. But it seems to me that some poison can deal with that now.";
    if (held.empty()) {
        ShowMessage(m_bNailFileUsed ? kWantsPoison
                                    : "The crystal ingrowed in tree too much. I need to get rid of this glowing "
                                      "capillaries if I want to take it out.");
    } else if (held == kMistletoe) {
        // Refused before anything is used up, so the mistletoe is still there after the filing.
        if (!m_bNailFileUsed) {
            ShowMessage("Nothing came out of it. Crystal capillaries have too thick capsule. I need to saw them "
                        "delicately first.");
            return;
        }
        m_bPoisonousMistletoe = true;
        PlayOnce(kUsePoison);
        UseUp(kMistletoe);
        // The poison is the last thing this target accepts.
        RetireTarget(kCrystal);
    } else if (held == kNailFile) {
        m_bNailFileUsed = true;
        UseUp(kNailFile);
        ShowMessage(kWantsPoison);
        PlayOnce(kUseNailFile);
        // Filing registers the crystal and the nail drawer together. The redraw after them then
        // locks the nail drawer until m_bCrystalOnTreeTaken is set.
        AddPickableObject("crystal_on_tree", "inventrory_crystal_shard_cnt2", Loc.GetInventoryName("Crystal Shard"), "",
                          true, false);
        AddPickableObject("naildrawer", kNailDrawer, Loc.GetInventoryName("Naildrawer"), "Particle_use_nail-file_omella",
                          true, false);
        RefreshSceneObjects();
    } else if (held == "inventory_hatchet2") {
        // Only answered: the hatchet is not used up and no flag changes.
        ShowMessage("The hatchet is a too rough tool. I am afraid I may fell down while using it. I'd better find a "
                    "more delicate tool.");
    }
}

void TScreen_21::OnPlanksDrawn(void*) {
    // Once, also when a saved game resumes the animation.
    if (m_bWoodenPlanksTaken)
        return;
    // Set before the planks are added, so that another end of the animation cannot hand them over
    // again.
    m_bWoodenPlanksTaken = true;
    AddPickableObject("wooden_planks_1", "inventory_wooden_planks_1", Loc.GetInventoryName("Wooden Planks"),
                      "Particle_use_naildrawer", true, false);
    // Taken in the same step as it is added, so the player needs no further click; the entry made
    // just above has to exist first.
    TakePickableObject("wooden_planks_1");
}

void TScreen_21::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    // Refers into the pickable, so it is read before the base class is handed that object.
    const std::string& name = pickable.widgetName;
    if (name == "z1_nail-file") {
        m_bNailFileTaken = true;
        RefreshSceneObjects();
        if (m_bWrenchTaken) {
            // It closes through "S21_ZOOM1_CLOSE".
            StartClose(0);
            // Nothing is left to fetch in the close-up. The redraw above has hidden the way in,
            // and this retires its target as well.
            RetireTarget("Target_zoom_1");
        }
    } else if (name == "crystal_on_tree") {
        // Set before the redraw, which unlocks the nail drawer in the same call.
        m_bCrystalOnTreeTaken = true;
        RefreshSceneObjects();
    } else if (name == "naildrawer") {
        m_bNaildrawerTaken = true;
        RefreshSceneObjects();
    } else if (name == "mistletoe") {
        m_bOmellaTaken = true;
        RefreshSceneObjects();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

// ---- hints ----

TTreeProgress TScreen_21::Progress() const {
    // Joins two kinds of facts: the flags tell what has been done, while Carries tells what the
    // player holds now. After the filing, for example, nailFileTaken is true but hasNailFile is
    // false, because the file was used up.
    TTreeProgress p;
    p.seedsUsed = m_bSeedsUsed;
    p.z13Clicked = m_bZ13Clicked;
    p.nailFileTaken = m_bNailFileTaken;
    p.nailFileUsed = m_bNailFileUsed;
    // This flag stands for using the mistletoe; picking it up is m_bOmellaTaken.
    p.poisonUsed = m_bPoisonousMistletoe;
    p.crystalTaken = m_bCrystalOnTreeTaken;
    p.nailDrawerTaken = m_bNaildrawerTaken;
    p.mistletoeTaken = m_bOmellaTaken;
    p.nailDrawerUsed = m_bNailDrawerUsed;
    p.planksTaken = m_bWoodenPlanksTaken;
    p.hasSeeds = Carries(kSeeds);
    p.hasNailFile = Carries(kNailFile);
    p.hasMistletoe = Carries(kMistletoe);
    p.hasNailDrawer = Carries(kNailDrawer);
    return p;
}

bool TScreen_21::MakeHint() {
    // Things lying ready to be taken come first; only without them do the tree's rules choose,
    // which also look at the close-up flags.
    if (HintPickableObject())
        return true;
    return GiveHint(TreeHint(Progress(), m_bZoom1, m_bZoom2));
}

bool TScreen_21::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    // Rests on the same snapshot as the hints, so a new step in the chain has to be entered in
    // Progress for both to notice it.
    return TreeWorkWaits(Progress());
}

// ---- the saved state ----

void TScreen_21::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bSeedsUsed", m_bSeedsUsed);
    save.Bool("m_bNailFileTaken", m_bNailFileTaken);
    save.Bool("m_bWrenchTaken", m_bWrenchTaken);
    save.Bool("m_bNailDrawerUsed", m_bNailDrawerUsed);
    save.Bool("m_bNailFileUsed", m_bNailFileUsed);
    save.Bool("m_bPoisonousMistletoe", m_bPoisonousMistletoe);
    save.Bool("m_bWoodenPlanksTaken", m_bWoodenPlanksTaken);
    save.Bool("m_bCrystalOnTreeTaken", m_bCrystalOnTreeTaken);
    save.Bool("m_bNaildrawerTaken", m_bNaildrawerTaken);
    save.Bool("m_bOmellaTaken", m_bOmellaTaken);
    save.Bool("m_bZ13Clicked", m_bZ13Clicked);
    save.PlayState("z1_loop_ptichk", kBirdLoop);
    save.PlayState("z1_click_ptichk", kBirdClick);
    save.PlayState("z1_use_seeds", kUseSeeds);
    save.PlayState("z1_razdvig", kBranchesApart);
    // The one animation here with an end callback. In a game saved while it plays, the target is
    // already gone, so without the callback the player could never get the planks.
    save.PlayState("use_naildrawer", kUseNailDrawer, this, &TScreen_21::OnPlanksDrawn);
    save.PlayState("use_omella", kUsePoison);
    save.PlayState("use_nail_file", kUseNailFile);
}
