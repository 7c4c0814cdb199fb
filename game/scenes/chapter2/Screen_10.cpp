/*
 * Runs a hub scene: clicks on its targets lead to the neighbouring scenes or cut the levee's rope,
 * and the rest keeps the picture in step with what has been done here and next door. Whether the
 * tree is down is read from the vines scene's own flag, so no copy of it is stored here. The levee
 * has two flags, one set at the cut and one at the end of the fall; a load settles them before the
 * objects are refreshed. Hints and the open-task check both ask the search first, then the vines,
 * then the road.
 */
#include "game/scenes/chapter2/Screen_10.h"

#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/scenes/chapter2/IslandRules.h"
#include "game/scenes/chapter2/Screen_10P1.h"

namespace {

const char* const kLeveeFall = "screen\\Screen_10\\levee_fall.xml";
const char* const kLoops[] = {"screen\\Screen_10\\loop_after_start.xml", "screen\\Screen_10\\loop_after_start1.xml",
                              "screen\\Screen_10\\loop_after_start2.xml", "screen\\Screen_10\\loop_after_start3.xml",
                              "screen\\Screen_10\\loop_after_start_clouds.xml"};
const char* const kHatchet = "inventory_hatchet2";
const int kBridgeState = 25, kVinesState = 27, kSearchState = 28, kRoadState = 29;

// The vines puzzle has felled the tree: a bridge over the river to the road.
bool TreeFelled() {
    // With no vines scene to ask, the tree counts as standing.
    const TScreen_10P1* vines = TScene::SceneAt<TScreen_10P1>(kVinesState);
    return vines && vines->m_bHatchedUsed;
}

} // namespace

TScreen_10::TScreen_10() : TLocationScene(StoryScene(26), "screen\\Screen_10\\layout.xml") {
    // Never started here.
    AddStory(26, 1100, "screen\\Trailer_101");
    HoldProgressIn(0, 0);
}

// ---- entering ----

void TScreen_10::LoadLayouts() {
    SetZoomClipLayers(10, 0);
    LoadSceneLayouts();
}

void TScreen_10::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_Screen_10_h1", 13);
    AddTargetObject("Target_Screen_10_p1", 13);
    AddTargetObject("Target_Screen_11", 2);
    AddTargetObject("Target_use_hatchet2", 2);
}

void TScreen_10::LoadState(bool stateOnly) {
    TLocationScene::LoadState(stateOnly);
    // A state-only load ends with the frame's restore: the levee's flags are not settled and no
    // widget is touched.
    if (stateOnly)
        return;
    // A fall that does not resume (over, never saved, its file gone) has ended: the levee
    // is down whether or not its end was seen.
    if (m_bHatchetUsed && !m_bLeveeFallAnimPlayed && !IsPlaying(kLeveeFall))
        m_bLeveeFallAnimPlayed = true;
    // Serves a fall seen to its end on an earlier visit as well as one settled just above;
    // otherwise only the animation's end handler takes the picture away.
    if (m_bLeveeFallAnimPlayed)
        LeveeFallen();
    RefreshSceneObjects();
}

void TScreen_10::SetUp() {
    GrantTesterItem("Knife", "inventory_knife");
    GrantTesterItem("Hatchet", kHatchet);
    // RegisterObjects gives this target the number 2; over the felled tree it is 6. The old entry
    // goes first, so that the name is not listed twice.
    if (TreeFelled()) {
        RemoveTargetObject("Target_Screen_11");
        AddTargetObject("Target_Screen_11", 6);
    }
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

void TScreen_10::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    // IslandView decides everything shown here from the difficulty, the open tasks and the two
    // scenes' progress; this method only carries its answer to the widgets. The search's open task
    // is asked for apart from its progress.
    const TIslandView view = IslandView(CurrentDifficulty(), HasOpenTaskFromHere(kSearchState),
                                        ProgressOf(kVinesState), ProgressOf(kSearchState));
    SetVisible("Particle_Screen_10_h1", view.searchSparkle);
    SetVisible("Particle_Screen_10_p1", view.vinesSparkle);
    SetVisible("Target_Screen_10_h1", view.searchEntrance);
    SetVisible("Target_Screen_10_p1", view.vinesEntrance);
    SetVisible("kusti", view.shrubs);
    SetVisible("tree", view.tree);
    SetVisible("tree_fallen", view.treeFallen);
    SetVisible("spade", view.spade);
}

// ---- playing ----

void TScreen_10::OnTargetObjectClick(const std::string& target) {
    if (target == "Target_Back") {
        LeaveTo(kBridgeState);
    } else if (target == "Target_Screen_10_h1") {
        LeaveTo(kSearchState);
    } else if (target == "Target_Screen_10_p1") {
        LeaveTo(kVinesState);
    } else if (target == "Target_Screen_11") {
        if (TreeFelled())
            LeaveTo(kRoadState);
        else
            ShowMessage("I could not cross this river it is too swift. But, maybe I'll be able to fall the tree to make "
                        "a bridge.");
    } else if (target == "Target_use_hatchet2") {
        // Items other than the knife and the hatchet get no answer from this branch.
        const std::string held = HeldItemName();
        if (held.empty())
            ShowMessage("This levee is connectred by a thik rope if I'll cut it down the levee will fall and water will "
                        "slip down. This will slip down the water in caves too, I think.");
        else if (held == "inventory_knife")
            ShowMessage("The rope is too thik for this knife. I'll better try something sharper.");
        else if (held == kHatchet)
            CutLevee();
    }
}

void TScreen_10::CutLevee() {
    // The cut counts from here, the fall only from OnLeveeFallEnd. A save made between the two
    // holds true and false, the very pair LoadState looks for.
    m_bHatchetUsed = true;
    ShowMessage("Now when the waters slept down the water in caves is gone too. We'll be able to go to the lower levels "
                "of the caves.");
    PlayOnce(kLeveeFall, this, &TScreen_10::OnLeveeFallEnd);
    RetireTarget("Target_use_hatchet2");
    // The hatchet stays carried: the tree still needs it.
    DropUsedItem();
    RefreshSceneObjects();
}

void TScreen_10::OnLeveeFallEnd(void*) {
    m_bLeveeFallAnimPlayed = true;
    LeveeFallen();
}

void TScreen_10::LeveeFallen() {
    // Reached both from the animation's end and from a load, so a missing manager or a picture
    // already gone simply leaves nothing to do.
    if (hxWidget* crossing = g_pHxManager ? g_pHxManager->FindWidget("10_Pereprava") : nullptr)
        RemovePicture(crossing);
}

// ---- hints ----

bool TScreen_10::MakeHint() {
    if (HintPickableObject())
        return true;
    if (m_bZoom1 || m_bZoom2)
        return HintOutsideCloseUp();
    if (!m_bHatchetUsed && Carries(kHatchet)) {
        ShowMessage("The hatchet should be used here...");
        HintAtWidget("Target_use_hatchet2");
        return true;
    }
    // The ways, none of which uses the hint up.
    if (HasOpenTaskFromHere(kSearchState))
        HintAtWidget("Target_Screen_10_h1");
    else if (HasOpenTaskFromHere(kVinesState))
        HintAtWidget("Target_Screen_10_p1");
    else if (TreeFelled() && HasOpenTaskFromHere(kRoadState))
        HintAtWidget("Target_Screen_11");
    else
        HintAtWidget("Target_Back");
    return false;
}

bool TScreen_10::HasOpenTask(std::vector<int>& visited) {
    // When Visit refuses, the walk ends here with no task; the same list is handed on to the
    // neighbouring scenes.
    if (!Visit(visited))
        return false;
    // The uncut rope is a task only while the hatchet is carried. Without it the answer rests with
    // the neighbours.
    if (!m_bHatchetUsed && Carries(kHatchet))
        return true;
    // Never back up to the bridge.
    if (HasOpenTaskIn(kSearchState, visited) || HasOpenTaskIn(kVinesState, visited))
        return true;
    // A task on the road counts only over the felled tree, since a click on Target_Screen_11 leads
    // nowhere before that.
    return TreeFelled() && HasOpenTaskIn(kRoadState, visited);
}

// ---- the saved state ----

void TScreen_10::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bHatchetUsed", m_bHatchetUsed);
    save.Bool("m_bLeveeFallAnimPlayed", m_bLeveeFallAnimPlayed);
    // The end handler is given along with the play state because m_bLeveeFallAnimPlayed is set
    // there when a resumed fall finishes.
    save.PlayState("levee_fall", kLeveeFall, this, &TScreen_10::OnLeveeFallEnd);
}
