/*
 * Plays the crystal cave, where a snake is lured under a stalactite with the toy bunny and driven
 * off by one stroke of the pick. StrikeStalactite then opens the rest: two close-ups and the way
 * to puzzle 36, which gives place to the way to clearing 37 when the puzzle is solved. Taking the
 * wrench in the second close-up starts the demon's offer, and progress goes from 0 to 1 when that
 * story ends. The snake's looping animations hand over to one another through handlers called at
 * an animation's end. UpdateScene also drives a hover film on the painting by a spring.
 */
#include "game/scenes/chapter2/Screen_15.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "game/panels/ZoomScreenFrame.h"
#include "game/scenes/chapter2/PickRule.h"
#include "game/scenes/chapter2/Screen_13.h"
#include "game/scenes/chapter2/Screen_14.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kUseToyBunny = "screen\\screen_15\\use_toy_bunny.xml";
const char* const kClickSnake = "screen\\screen_15\\click_snake.xml";
const char* const kClickSnake2 = "screen\\screen_15\\click_snake2.xml";
const char* const kClickStalactite = "screen\\screen_15\\click_stalactite.xml";
const char* const kKillSnake = "screen\\screen_15\\kill_snake.xml";
const char* const kLoopSnake = "screen\\screen_15\\loop_snake.xml";
const char* const kLoopSnakeDal = "screen\\screen_15\\loop_snake_dal.xml";
const char* const kLoopAfterStart = "screen\\screen_15\\loop_after_start.xml";
const char* const kZoom2Loop = "screen\\screen_15\\zoom_2\\z2_loop_after_start.xml";
const char* const kPaintingHover = "screen\\Screen_15\\zoom_1\\right.xml";
// Turns the spring's position into a frame: 0 is the start of the film, 0.5 is frame 100 and 1 is
// frame 200.
const float kPaintingHoverFrames = 200.0f;

const char* const kToyBunny = "inventory_toy_bunny";
const char* const kPick = "inventory_pick";
const char* const kSnakeMessage = "Ouch! This snake seems dangerous. I have to find a way to get rid of it.";

const int kDynamiteCave = 34, kCrystalCave = 35, kLockPuzzle = 36, kClearing = 37, kMummyCave = 33;
// Numbered in the order of the AddCloseUp calls in the constructor, which must stay in step with
// these.
const int kZoomPainting = 0, kZoomCrystal = 1;

bool Holds(const char* item) { return TScene::Carries(item); }

} // namespace

TScreen_15::TScreen_15()
    : TLocationScene(StoryScene(35), "screen\\Screen_15\\layout.xml"),
      offer_(AddStory(kCrystalCave, 1150, "screen\\Trailer_15_1")) {
    AddCloseUp({"screen\\Screen_15\\zoom_1\\layout.xml", "", 94, 313, {}, &m_bZoom1});
    AddCloseUp({"screen\\Screen_15\\zoom_2\\layout.xml", "", 827, 413, {"z2_wrench2"}, &m_bZoom2});
    // Progress is 0 until the demon's offer has been heard to its end, and 1 from then on.
    HoldProgressIn(0, 1);
    m_hoverSpring.stiffness = 1.0f;
    m_hoverSpring.damping = 2.0f;
}

// ---- entering ----

void TScreen_15::RegisterObjects() {
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_use_toy_bunny", 2);
    AddTargetObject("Target_click_snake", 2);
    AddTargetObject("Target_use_pick", 2);
    AddTargetObject("z1_Target_info_1", 1);
    AddTargetObject("z1_Target_info_1b", 1);
    AddTargetObject("z2_Target_info_1", 1);
    // The wrench is listed from the start but stays out of reach: its close-up gets a target only
    // when the stalactite has fallen.
    AddPickableObject("z2_wrench2", "inventory_wrench2", Loc.GetInventoryName("Wrench"), "", true, false);
    PlayLooping(kLoopSnake);
}

void TScreen_15::SetUp() {
    GrantTesterItem("Toy Bunny", kToyBunny);
    GrantTesterItem("Pick", kPick);
    if (gGameApp) {
        gGameApp->PlayMusic(5);
        gGameApp->PlayAmbience(1);
    }
    PlayLooping(kLoopAfterStart);
    PlayLooping(kZoom2Loop);
}

void TScreen_15::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (!m_bMsg1Shown) {
        ShowMessage("Marvelous! What could it be? A den of the demon? I definitely feel the emanations of evil.");
        m_bMsg1Shown = true;
    }
    // Progress 1 comes only at the offer's end: an offer cut short (the cave left while the
    // close-up closed, the game closed while it played) is made again.
    if (m_bWrenchTaken && m_iCurState == 0)
        MakeOffer();
}

bool TScreen_15::PuzzleSolved() const {
    // The puzzle belongs to scene 36; this cave keeps no flag of its own and reads that scene's
    // progress, where 3 or more means solved.
    return ProgressOf(kLockPuzzle) >= 3;
}

void TScreen_15::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    const bool sparkles = CurrentDifficulty() < 2;
    const bool solved = PuzzleSolved();
    SetVisible("Particle_zoom_1", false);
    SetVisible("Particle_zoom_2", false);
    // The puzzle sparkles between the fall of the stalactite, which makes it a target, and its
    // solution.
    SetVisible("Particle_Screen_15_p1", sparkles && !solved && m_bPickUsed);
    SetVisible("Particle_click_snake", sparkles && !m_bToyBunnyUsed);
    // The sparkles follow the order of play: the bait's spot first, and the stalactite only when
    // the bunny lies under it.
    SetVisible("Particle_use_pick", sparkles && !m_bPickUsed && m_bToyBunnyUsed);
    SetVisible("Particle_use_toy_bunny", sparkles && !m_bToyBunnyUsed);
    // Both ways on are registered together in StrikeStalactite, and this swap decides which of
    // them shows: the puzzle and its pictures before the solution, the stairs and the way to the
    // clearing after it.
    for (const char* closed : {"Target_Screen_15_p1", "mg1", "mg2"})
        SetVisible(closed, !solved);
    for (const char* opened : {"Target_Screen_16", "mg3", "stupenki_light", "stupenki"})
        SetVisible(opened, solved);
}

void TScreen_15::OnZoomChanged(int k, bool open, bool /*animated*/) {
    if (k == kZoomPainting && open && gGameApp)
        gGameApp->AddTask("task_loc_15_z1_map_of_crystal");
}

// ---- the painting's hover ----

void TScreen_15::UpdateScene() {
    const float now = hxGetGameTime();
    // A long gap between two updates, say 2 seconds, moves the spring on by 0.1 only, so the film
    // does not leap.
    const float dt = std::min(now - m_fLastUpdateTime, 0.1f);
    m_fLastUpdateTime = now;
    m_hoverSpring.Update(dt);
    // Near its target the spring counts as at rest and the film keeps the frame last set.
    if (std::fabs(m_hoverSpring.position - m_hoverSpring.target) <= 0.01f || !g_pHxAnimationRegistry)
        return;
    if (AnimationContainer* hover = g_pHxAnimationRegistry->GetAnimation(kPaintingHover)) {
        const float frame = m_hoverSpring.position * kPaintingHoverFrames;
        // The frame is passed as a whole number and thousandths: 100.25 becomes 100 and 250.
        hover->SetFrame(int(frame), int(frame * 1000.0f) % 1000, true);
    }
}

void TScreen_15::OnTargetObjectMouseEnter(hxWidget* sender) {
    // Only the first of the painting's two spots drives the film, although both tell the story
    // when pressed.
    if (sender && std::string(sender->GetName()) == "z1_Target_info_1")
        m_hoverSpring.target = 1.0f;
    TLocationScene::OnTargetObjectMouseEnter(sender);
}

void TScreen_15::OnTargetObjectMouseLeave(hxWidget* sender) {
    if (sender && std::string(sender->GetName()) == "z1_Target_info_1")
        m_hoverSpring.target = 0.0f;
    TLocationScene::OnTargetObjectMouseLeave(sender);
}

// ---- playing ----

void TScreen_15::OnTargetObjectClick(const std::string& target) {
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kDynamiteCave);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "Target_Screen_15_p1") {
        LeaveTo(kLockPuzzle);
    } else if (target == "Target_Screen_16") {
        LeaveTo(kClearing);
    } else if (target == "Target_use_toy_bunny") {
        if (held.empty()) {
            ShowMessage("I may put something to lure a snake here, right beneath the stalactite. A toy bunny would be a "
                        "perfect bait.");
        } else if (held == kToyBunny) {
            // The flag is set before the refresh, which moves the sparkle from the bait's spot to
            // the stalactite.
            m_bToyBunnyUsed = true;
            // The snake leaves its ledge for the bait: its spot shows no more.
            RetireTarget("Target_click_snake");
            UseUp(kToyBunny);
            ShowMessage("Ah-ha! It likes bunnyes. Now we may knock down a stalactite and scare it away!");
            // The ledge's loop must end before the snake is shown going to the bait; OnBaitPlaced
            // then starts the loop for its new place.
            StopAnimation(kLoopSnake);
            PlayOnce(kUseToyBunny, this, &TScreen_15::OnBaitPlaced);
            RefreshSceneObjects();
        }
    } else if (target == "Target_click_snake") {
        ShowMessage(kSnakeMessage);
        StopAnimation(kLoopSnake);
        PlayOnce(kClickSnake, this, &TScreen_15::OnSnakeClickEnd);
    } else if (target == "snake_dal_idle") {
        ShowMessage(kSnakeMessage);
        PlayOnce(kClickSnake2);
        // The snake at the bait answers one press, then its target is gone.
        RemoveTargetObject(target);
    } else if (target == "z2_Target_info_1") {
        ShowMessage("Jackob?! Oh, no! How could this be? Poor boy seems alive, but he is frozen in the crystal. I "
                    "think that only vile demon who put him in there could release the boy...");
    } else if (target.find("z1_Target_info_1") != std::string::npos) {
        // The search by part of the name lets z1_Target_info_1 and z1_Target_info_1b share one
        // story, told in turn.
        static const char* const kStory[] = {
            "Oh... Somebody painted a history of daemon coming to our world with a falling star, which shattered on "
            "several crystal shards...",
            "I see, I see... the daemon tryed to materialize long-long ago... His minions made a ritual in his "
            "heathen...",
            "Hmm... the daemon was slain by a group of brave-ones. I wonder how they banished it?"};
        ShowMessage(kStory[m_iTargetInfoRing % 3]);
        // Runs 0, 1, 2 and back to 0, so after the third part the first is told again. Describe
        // saves it with the same bounds.
        m_iTargetInfoRing = (m_iTargetInfoRing + 1) % 3;
    } else if (target == "Target_use_pick") {
        StrikeStalactite(held);
    }
}

// A bare hand gets advice and a shake of the stalactite, an item other than the pick nothing. With
// the pick but no bait the stroke is refused before any flag is set, so it can be tried again
// later.
void TScreen_15::StrikeStalactite(const std::string& held) {
    if (held.empty()) {
        ShowMessage("Stalactite seems cracked - one good hit with a pick and it'll fall down.");
        PlayOnce(kClickStalactite);
        return;
    }
    if (held != kPick)
        return;
    if (!m_bToyBunnyUsed) {
        ShowMessage("Not so fast. I have to lure a snake under the stalactite. So it'll fall on the serpent and scare "
                    "it away.");
        return;
    }
    // Set before PickLeaves is asked, which takes this cave's use from the flag.
    m_bPickUsed = true;
    StopAnimation(kLoopSnakeDal);
    PlayOnce(kKillSnake, this, &TScreen_15::OnSnakeKilled);
    // The widget and the item differ in name: what is taken as massive_stalactite lies in the
    // inventory as inventory_cannon-ball.
    AddPickableObject("massive_stalactite", "inventory_cannon-ball", Loc.GetInventoryName("Massive Stalactite"), "",
                      true, false);
    RefreshSceneObjects();
    const TScreen_13* mummy = SceneAt<TScreen_13>(kMummyCave);
    const TScreen_14* dynamite = SceneAt<TScreen_14>(kDynamiteCave);
    // The uses go in the order of caves 33, 34 and 35, and a scene that is not found counts as
    // unused. If another cave still needs the pick, it is only dropped from the hand.
    if (PickLeaves(mummy ? mummy->m_iPickUsed : 0, dynamite && dynamite->m_bPickUsed, m_bPickUsed))
        UseUp(kPick);
    else
        DropUsedItem();
    // Allows a single stroke here, and the targets added next are what that stroke opens up.
    RemoveTargetObject("Target_use_pick");
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject("Target_Screen_15_p1", 13);
    AddTargetObject("Target_Screen_16", 10);
}

void TScreen_15::OnSnakeClickEnd(void*) {
    // The loop was stopped for the snake's answer to the press and takes over again when that has
    // played.
    PlayLooping(kLoopSnake);
}

void TScreen_15::OnBaitPlaced(void*) {
    PlayLooping(kLoopSnakeDal);
    // The snake can be pressed in its new place only once it has arrived there.
    AddTargetObject("snake_dal_idle", 1);
}

void TScreen_15::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    if (name == "massive_stalactite") {
        m_bMassiveStalactite = true;
        RefreshSceneObjects();
    } else if (name == "z2_wrench2") {
        // Set before the offer starts, so that OnFadeInDone can make the offer again if this one
        // is cut short.
        m_bWrenchTaken = true;
        MakeOffer();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

void TScreen_15::MakeOffer() {
    // The story waits for an open close-up to close. When it is repeated at a fade-in with the
    // close-up shut, the same handler is called directly; it ignores its argument, so null will
    // do.
    if (m_bZoom2)
        StartClose(kZoomCrystal, hxMakeFunctor(this, &TScreen_15::OnWrenchZoomClosed));
    else
        OnWrenchZoomClosed(nullptr);
}

void TScreen_15::OnWrenchZoomClosed(void*) {
    if (!gGameApp)
        return;
    gGameApp->PlayMusic(14);
    gGameApp->PlayAmbience(1);
    // The panel is hidden and the music changed for the length of the story; OnDemonOfferEnd
    // undoes both, with the same music and ambience that SetUp starts.
    offer_.Start(hxMakeFunctor(this, &TScreen_15::OnDemonOfferEnd));
    gGameApp->mInventory.HidePanel();
}

void TScreen_15::OnDemonOfferEnd(void*) {
    if (gGameApp) {
        gGameApp->PlayMusic(5);
        gGameApp->PlayAmbience(1);
        gGameApp->AddTask("task_loc_15_demon_offer");
        gGameApp->mInventory.ShowPanel();
    }
    // Outside the test for gGameApp, so the progress rises in any case and the offer is not made
    // again.
    m_iCurState = 1;
}

// ---- hints ----

bool TScreen_15::MakeHint() {
    if (HintPickableObject())
        return true;
    if (m_bZoom1)
        return HintOutsideCloseUp();
    // With the wrench still there the hint counts as given, though nothing is pointed at.
    if (m_bZoom2)
        return m_bWrenchTaken ? HintOutsideCloseUp() : true;
    if (!m_bToyBunnyUsed && Holds(kToyBunny)) {
        ShowMessage("I should use toy bunny here...");
        HintAtWidget("Target_use_toy_bunny");
        return true;
    }
    if (!m_bPickUsed && Holds(kPick)) {
        ShowMessage("I should use pick here...");
        HintAtWidget("Target_use_pick");
        return true;
    }
    if (m_bPickUsed && !m_bMassiveStalactite)
        return false;
    // The crystal's close-up is a target only once the stalactite has fallen.
    if (m_bPickUsed && !m_bWrenchTaken) {
        HintAtWidget("Target_zoom_2");
        return false;
    }
    // The puzzle comes before the clearing. Both ask whether the scene ahead has an open task, so
    // the hint does not send the player there for nothing.
    if (m_bPickUsed && HasOpenTaskFromHere(kLockPuzzle)) {
        HintAtWidget("Target_Screen_15_p1");
        return true;
    }
    if (PuzzleSolved() && HasOpenTaskFromHere(kClearing)) {
        HintAtWidget("Target_Screen_16");
        return true;
    }
    HintAtWidget("Target_Back");
    return false;
}

bool TScreen_15::HasOpenTask(std::vector<int>& visited) {
    // Scenes 34 and 35 ask each other, and the visited list keeps that from going round for ever.
    if (!Visit(visited))
        return false;
    // The bunny and the pick count only when carried; the stalactite and the wrench count as soon
    // as the stroke has put them within reach.
    if ((!m_bToyBunnyUsed && Holds(kToyBunny)) || (!m_bPickUsed && Holds(kPick)) ||
        (m_bPickUsed && !m_bMassiveStalactite) || (m_bPickUsed && !m_bWrenchTaken))
        return true;
    if (m_bPickUsed && HasOpenTaskIn(kLockPuzzle, visited))
        return true;
    if (PuzzleSolved() && HasOpenTaskIn(kClearing, visited))
        return true;
    // Unlike the ways on, the way back needs no condition, as it can be taken from the start.
    return HasOpenTaskIn(kDynamiteCave, visited);
}

// ---- the saved state ----

void TScreen_15::Describe(TSceneSave& save) {
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bToyBunnyUsed", m_bToyBunnyUsed);
    save.Bool("m_bPickUsed", m_bPickUsed);
    save.Bool("m_bMassiveStalactite", m_bMassiveStalactite);
    save.Bool("m_bWrenchTaken", m_bWrenchTaken);
    // The bounds 0 to 2 match the three parts of the painting's story that this number picks from.
    save.Int("m_iTargetInfoRing", m_iTargetInfoRing, 0, 2);
    save.Bool("m_bMsg1Shown", m_bMsg1Shown);
    // Restored first: the snake's loops, then what runs over them.
    save.PlayState("use_toy_bunny", kUseToyBunny, this, &TScreen_15::OnBaitPlaced, 1);
    save.PlayState("click_snake", kClickSnake, this, &TScreen_15::OnSnakeClickEnd, 1);
    save.PlayState("click_stalactite", kClickStalactite, 1);
    save.PlayState("kill_snake", kKillSnake, this, &TScreen_15::OnSnakeKilled, 1);
    save.PlayState("loop_snake", kLoopSnake);
    save.PlayState("loop_snake_dal", kLoopSnakeDal);
}
