/*
 * Runs a clearing where several ways meet, and plays the game's ending there. Clicks lead on to
 * other scenes, while RefreshSceneObjects shows or hides ways and props by this scene's own flag
 * and by the state of other scenes. Burning the webs in the close-up opens the way to the forest.
 * Once the ritual is solved, OnFadeInDone starts the first of three stories, each end starts the
 * next, and the last one raises the progress to 1 and switches the game to its end state.
 */
#include "game/scenes/chapter2/Screen_16.h"

#include "engine/ui/hxRegisterCallback.h"
#include "game/GameStates.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "game/scenes/chapter3/Screen_16P1.h"
#include "game/scenes/chapter3/Screen_21.h"

#include <iterator>

namespace {

const int kClearing = 37, kForest = 14, kCave = 35, kAltar = 38, kRitual = 39, kTree = 47;
const int kMusic = 4, kMusicEnding = 6;
const char* const kFirebowl = "inventory_firebowl";
const char* const kBurnWebs = "screen\\screen_16\\zoom_1\\z1_use_firebowl.xml";
const char* const kLoops[] = {"screen\\screen_16\\loop_after_start.xml",
                              "screen\\screen_16\\zoom_1\\z1_loop1_after_start.xml"};
// Read together with kStoryIds by one index, so both arrays need the same length and order, which
// is also the order of playing.
const char* const kStoryFolders[] = {"screen\\Trailer_16_1", "screen\\Trailer_16_2", "screen\\Trailer_16_3"};
const int kStoryIds[] = {1161, 1162, 1163};
// The ways the ending closes; "Target_Back" stays.
const char* const kClosedByEnding[] = {"Target_Screen_16_h1", "Target_Screen_16_p1", "Target_Screen_21",
                                       "Target_zoom_1", "Target_zoom_2"};

bool RitualSolved() { return TScene::ProgressOf(kRitual) >= 2; }

bool PlanksTaken() {
    // With no tree scene to ask, the planks count as not taken and the way to the tree stays
    // shown.
    const TScreen_21* tree = TScene::SceneAt<TScreen_21>(kTree);
    return tree && tree->m_bWoodenPlanksTaken;
}

} // namespace

TScreen_16::TScreen_16() : TLocationScene(StoryScene(kClearing), "screen\\Screen_16\\layout.xml") {
    // The only close-up added here, hence number 0 in the OpenZoom calls; m_bZoom1 is tied to it.
    TCloseUp webs{"screen\\Screen_16\\zoom_1\\layout.xml", "S16_ZOOM1_CLOSE", 980, 472, {}, &m_bZoom1};
    webs.layer = 11;
    AddCloseUp(webs);
    for (size_t k = 0; k < std::size(kStoryFolders); ++k)
        stories_.push_back(&AddStory(kClearing, kStoryIds[k], kStoryFolders[k]));
    HoldProgressIn(0, 1);
}

// ---- entering ----

void TScreen_16::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_Screen_16_h1", 13);
    AddTargetObject("Target_Screen_16_p1", 13);
    AddTargetObject("Target_Screen_21", 6);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("z1_Target_use_firebowl", 2);
}

void TScreen_16::SetUp() {
    GrantTesterItem("Firebowl", kFirebowl);
    if (gGameApp) {
        gGameApp->PlayMusic(kMusic);
        gGameApp->PlayAmbience(1);
    }
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

void TScreen_16::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    const bool sparkles = CurrentDifficulty() < 2;
    // This and the ritual's flags depend on other scenes, so they are read anew at each refresh
    // instead of being kept here.
    const bool altarOpen = HasOpenTaskFromHere(kAltar);
    const TScreen_16P1* ritual = SceneAt<TScreen_16P1>(kRitual);
    SetVisible("Particle_zoom_1", sparkles && !m_bFirebowlUsed);
    SetVisible("Particle_Screen_16_h1", sparkles && altarOpen);
    SetVisible("Target_Screen_16_h1", altarOpen);
    SetVisible("fuego", !m_bFirebowlUsed);
    SetVisible("planks", !PlanksTaken());
    SetVisible("Target_zoom_1", !m_bFirebowlUsed);
    SetVisible("Target_Screen_21", !PlanksTaken());
    const bool fake = ritual && ritual->m_bFakeCrystalSet;
    SetVisible("fake_crystal_light", fake);
    SetVisible("fake_crystal", fake);
    const bool crystals = ritual && ritual->m_bCrystalsSet;
    SetVisible("crystals_light", crystals);
    SetVisible("crystals", crystals);
    // Burnt webs stay gone when the close-up opens again (the burning shows them while it
    // plays).
    if (m_bFirebowlUsed) {
        SetVisible("z1_webs", false);
        SetVisible("z1_Target_use_firebowl", false);
    }
}

// ---- the ending ----

std::vector<std::string> TScreen_16::StoryLayoutsAtEntry() const {
    // The condition has to match the one in OnFadeInDone, since this names the layout of the story
    // about to start there. At progress 1 no story starts and the list is empty.
    return RitualSolved() && m_iCurState == 0 ? std::vector<std::string>{stories_[0]->LayoutFile()}
                                              : std::vector<std::string>{};
}

void TScreen_16::OnFadeInDone() {
    if (!RitualSolved() || m_iCurState != 0)
        return;
    PlayStory(0);
    for (const char* target : kClosedByEnding)
        RemoveTargetObject(target);
}

void TScreen_16::PlayStory(size_t k) {
    // OnStoryEnd counts on from this index, so it is set before the story starts.
    storyPlaying_ = k;
    stories_[k]->Start(hxMakeFunctor(this, &TScreen_16::OnStoryEnd));
    if (gGameApp) {
        gGameApp->mInventory.HidePanel();
        gGameApp->PlayMusic(kMusicEnding);
    }
}

void TScreen_16::OnStoryEnd(void*) {
    // The ends of stories 0 and 1 start the next one; the end of story 2 goes on to close the
    // game.
    if (storyPlaying_ + 1 < stories_.size()) {
        PlayStory(storyPlaying_ + 1);
        return;
    }
    // Keeps a later entry from playing the ending again, as both checks for it ask for progress 0.
    m_iCurState = 1;
    RefreshSceneObjects();
    if (gGameApp)
        gGameApp->SetState(STATE_GAMEEND);
}

// ---- playing ----

void TScreen_16::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back") {
        LeaveTo(kCave);
    } else if (target == "Target_Screen_16_h1") {
        LeaveTo(kAltar);
    } else if (target == "Target_Screen_16_p1") {
        LeaveTo(kRitual);
    } else if (target == "Target_Screen_21") {
        LeaveTo(kTree);
    } else if (target == "Target_zoom_1") {
        OpenZoom(0, true, true);
    } else if (target == "z1_Target_use_firebowl") {
        // An empty hand gets the message and the fire bowl burns the webs; with another item held
        // nothing happens.
        const std::string held = HeldItemName();
        if (held.empty())
            ShowMessage("A way is densely grown with haglock webs. What a mess. I'd better burn it all.");
        else if (held == kFirebowl)
            BurnWebs();
    } else if (target == "z1_Target_Screen_05") {
        // Closed without animation because the scene is left at once.
        OpenZoom(0, false, false);
        LeaveTo(kForest);
        RemoveTargetObject("z1_Target_Screen_05");
        RemoveTargetObject("Target_zoom_1");
    } else if (target == "Target_Screen_05") {
        LeaveTo(kForest);
        RemoveTargetObject("Target_zoom_1");
    }
}

void TScreen_16::BurnWebs() {
    // The forest gets two ways, one inside the close-up and one in the clearing itself.
    // RegisterObjects adds neither, so the forest is closed until the webs burn.
    AddTargetObject("z1_Target_Screen_05", 6);
    AddTargetObject("Target_Screen_05", 6);
    // Has to be set before the refresh below, which reads it to hide the webs and the entry to the
    // close-up.
    m_bFirebowlUsed = true;
    PlayOnce(kBurnWebs);
    // The fire bowl stays carried: the hill burns it later.
    DropUsedItem();
    RemoveTargetObject("z1_Target_use_firebowl");
    RefreshSceneObjects();
}

// ---- hints ----

bool TScreen_16::MakeHint() {
    if (StoryPlays())
        return false;
    if (HintPickableObject())
        return true;
    // Without the fire bowl the webs are no task yet, so the hint passes over them and points to
    // the first way with something left to do, or back to the cave.
    const bool websToBurn = !m_bFirebowlUsed && Carries(kFirebowl);
    if (m_bZoom1) {
        if (!websToBurn)
            return HintOutsideCloseUp();
        HintAtWidget("z1_Target_use_firebowl");
        return true;
    }
    if (m_bZoom2)
        return HintOutsideCloseUp();
    // The ways, none of which uses the hint up.
    if (websToBurn)
        HintAtWidget("Target_zoom_1");
    else if (HasOpenTaskFromHere(kAltar))
        HintAtWidget("Target_Screen_16_h1");
    else if (HasOpenTaskFromHere(kRitual))
        HintAtWidget("Target_Screen_16_p1");
    else if (HasOpenTaskFromHere(kTree))
        HintAtWidget("Target_Screen_21");
    else if (m_bFirebowlUsed && HasOpenTaskFromHere(kForest))
        HintAtWidget("Target_Screen_05");
    else
        HintAtWidget("Target_Back");
    return false;
}

bool TScreen_16::HasOpenTask(std::vector<int>& visited) {
    // Marks this scene as asked before the search goes on to its neighbours, which may lead back
    // here.
    if (!Visit(visited))
        return false;
    if (!m_bFirebowlUsed && Carries(kFirebowl))
        return true;
    // Never back down to the crystal cave.
    if (HasOpenTaskIn(kAltar, visited) || HasOpenTaskIn(kRitual, visited) || HasOpenTaskIn(kTree, visited))
        return true;
    // The forest is reached from here only past the burnt webs, so its tasks do not count before
    // that.
    return m_bFirebowlUsed && HasOpenTaskIn(kForest, visited);
}

// ---- the saved state ----

void TScreen_16::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bFirebowlUsed", m_bFirebowlUsed);
    save.PlayState("z1_use_firebowl", kBurnWebs);
}
