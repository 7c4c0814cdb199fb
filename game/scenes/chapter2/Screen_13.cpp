/*
 * Runs a cave location with three close-ups: a torn bunny to mend, two items to collect, and a
 * hollow where water freezes into a puzzle piece. Clicks set flags and start animations; where a
 * step has to wait for the picture, the animation's end callback adds the item or starts the next
 * step. RefreshSceneObjects works out what is visible and clickable from those flags, so it is
 * called after they change. Progress goes from 0 to 1 when the rockfall story ends, and that story
 * starts only if another scene's levee is cut. Hints and HasOpenTask read the same flags, and
 * Describe lists them for the saved game.
 */
#include "game/scenes/chapter2/Screen_13.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "game/scenes/chapter2/PickRule.h"
#include "game/scenes/chapter2/Screen_10.h"
#include "game/scenes/chapter2/Screen_14.h"
#include "game/scenes/chapter2/Screen_15.h"

#include <algorithm>

namespace {

// Apart from kClickStone and the two zoom loops, each of these paths serves twice: to start the
// animation and, in Describe, to save how it stands. One constant for both uses keeps them from
// drifting apart.
const char* const kClickSnowflake = "screen\\screen_13\\zoom_3\\z3_click_snowflake.xml";
const char* const kPourWater = "screen\\screen_13\\zoom_3\\z3_use_bucket_with_water.xml";
const char* const kPlaceBunny = "screen\\screen_13\\zoom_1\\z1_use_bunny.xml";
const char* const kNeedleHead = "screen\\screen_13\\zoom_1\\z1_needle_head.xml";
const char* const kSetHead = "screen\\Screen_13\\zoom_1\\z1_Head.xml";
const char* const kSetEye = "screen\\Screen_13\\zoom_1\\z1_eye.xml";
const char* const kAssemble = "screen\\screen_13\\zoom_1\\bunny.xml";
const char* const kFillBucket = "screen\\screen_13\\use_bucket.xml";
const char* const kPick1 = "screen\\screen_13\\use_pick1.xml";
const char* const kPick2 = "screen\\screen_13\\use_pick2.xml";
const char* const kClickStone = "screen\\screen_13\\click_stone.xml";
const char* const kAfterRockfall = "screen\\Screen_13\\loop_after_start.xml";
const char* const kCutScene = "screen\\screen_13\\cut_scene1.xml";
const char* const kZoomLoops[] = {"screen\\Screen_13\\zoom_2\\z2_loop_after_start.xml",
                                  "screen\\Screen_13\\zoom_3\\z3_loop_after_start.xml"};

// What the player holds is compared by widget name, so inventory items and the close-up's own
// padding and needle are told apart in the same way.
const char* const kEmptyBucket = "inventory_empty_bucket";
const char* const kBucketWithWater = "inventory_bucket_with_water";
const char* const kTornBunny = "inventory_torn_toy_bunny";
const char* const kPick = "inventory_pick";
const char* const kHollow = "z3_Target_use_bucket_with_water";
const char* const kPadding = "z1_padding";
const char* const kNeedle = "z1_needle";

const int kRuinsState = 18, kIslandState = 26, kDynamiteState = 34, kCrystalState = 35, kBlockerState = 50;
const int kBucketSound = 153, kRockfallSound = 159;

const char* const kSewItUp = "The final move - sew it up.";
const char* const kLeveeMessage =
    "The cave is periodicaly flooded, if we'll get rid of the levee on river - the water level will lower.";
// Shown both on the first opening of the close-up and on a click on the mummy itself.
const char* const kMummyMessage =
    "Oh my god, this is one of the lost archeologists from the camp. Poor man! What a bad luck...";

// A limb of the bunny: lying flat, stuffed (a usable carried onto its seam), sewn on.
struct TLimbParts {
    const char* name;     // "Larm": its animations' names in the saved game
    const char* flat;     // the target the padding is used on
    const char* stuffed;  // the usable
    const char* seam;     // its target on the bunny, where the needle sews it
    const char* stuffing; // the animations: stuffed, put on, sewn
    const char* putOn;
    const char* stitch;
    // Pointers to the scene's flags let one routine serve all four limbs, as in this->*limb.fixed.
    // They are set in this order: fixed by the padding, set when the limb is carried onto its
    // seam, sewn by the needle.
    bool TScreen_13::*fixed;
    bool TScreen_13::*set;
    bool TScreen_13::*sewn;
};

// In the order of TBunnyProgress::Limb.
const TLimbParts kLimbs[TBunnyProgress::kLimbs] = {
    {"Larm", "z1_Larm_sd", "z1_Larm", "z1_Target_Larm", "screen\\screen_13\\zoom_1\\z1_Larm_sd.xml",
     "screen\\Screen_13\\zoom_1\\Larm.xml", "screen\\screen_13\\zoom_1\\z1_needle_Larm.xml", &TScreen_13::m_bLArmFixed,
     &TScreen_13::m_bLArmSet, &TScreen_13::m_bLArmSewed},
    {"Rarm", "z1_Rarm_sd", "z1_Rarm", "z1_Target_Rarm", "screen\\screen_13\\zoom_1\\z1_Rarm_sd.xml",
     "screen\\Screen_13\\zoom_1\\Rarm.xml", "screen\\screen_13\\zoom_1\\z1_needle_Rarm.xml", &TScreen_13::m_bRArmFixed,
     &TScreen_13::m_bRArmSet, &TScreen_13::m_bRArmSewed},
    {"Lleg", "z1_Lleg_sd", "z1_Lleg", "z1_Target_Lleg", "screen\\screen_13\\zoom_1\\z1_Lleg_sd.xml",
     "screen\\Screen_13\\zoom_1\\Lleg.xml", "screen\\screen_13\\zoom_1\\z1_needle_Lleg.xml", &TScreen_13::m_bLLegFixed,
     &TScreen_13::m_bLLegSet, &TScreen_13::m_bLLegSewed},
    {"Rleg", "z1_Rleg_sd", "z1_Rleg", "z1_Target_Rleg", "screen\\screen_13\\zoom_1\\z1_Rleg_sd.xml",
     "screen\\Screen_13\\zoom_1\\Rleg.xml", "screen\\screen_13\\zoom_1\\z1_needle_Rleg.xml", &TScreen_13::m_bRLegFixed,
     &TScreen_13::m_bRLegSet, &TScreen_13::m_bRLegSewed},
};

// Finds the limb whose chosen field has this text, or null if there is none, which is how the
// click handler tells limb targets from the others. With &TLimbParts::seam and "z1_Target_Lleg" it
// returns the third row. The comparison is by text, since one side is a std::string.
template <class Field>
const TLimbParts* LimbBy(Field TLimbParts::*field, const std::string& name) {
    for (const TLimbParts& limb : kLimbs)
        if (name == limb.*field)
            return &limb;
    return nullptr;
}

// The island's levee is cut: the water has sunk.
bool LeveeCut() {
    // A scene that isn't there counts as a levee not cut.
    const TScreen_10* island = TScene::SceneAt<TScreen_10>(kIslandState);
    return island && island->m_bHatchetUsed;
}

// Null when the manager or the widget is missing, so a caller has only one case to test.
hxWidget* FindOptional(const char* name) { return g_pHxManager ? g_pHxManager->FindWidgetIfAny(name) : nullptr; }

// Does nothing for a widget that isn't there, so a refresh need not ask first whether each widget
// exists.
void SetProperty(const char* widget, const char* property, const char* value) {
    if (hxWidget* w = FindOptional(widget))
        w->SetPropertyByName(property, value, 0);
}

// The property says the opposite of the argument: clickable writes "0", not clickable writes "1".
void SetClickable(const char* widget, bool clickable) {
    SetProperty(widget, "IgnoreMouseClicks", clickable ? "0" : "1");
}

} // namespace

TScreen_13::TScreen_13()
    : TLocationScene(StoryScene(33), "screen\\Screen_13\\layout.xml"),
      rockfall_(AddStory(33, 1130, "screen\\Trailer_13_1")) {
    // The flag handed to each close-up is the one MakeHint and CloseUpHint read to tell which view
    // is open.
    TCloseUp bunny{"screen\\Screen_13\\zoom_1\\layout.xml", "", 525, 569, {"z1_bunny"}, &m_bZoom1};
    // The six pieces that are later carried onto the bunny with AddUsableObject. The padding and
    // the needle are not among them, because they are targets that get attached to the cursor.
    bunny.usables = {"z1_Head", "z1_bunny_eye", "z1_Larm", "z1_Rarm", "z1_Lleg", "z1_Rleg"};
    AddCloseUp(std::move(bunny));
    AddCloseUp({"screen\\Screen_13\\zoom_2\\layout.xml", "", 797, 342, {"z2_detonator", "z2_flint_and_steel"},
                &m_bZoom2});
    AddCloseUp({"screen\\Screen_13\\zoom_3\\layout.xml", "", 972, 390, {"z3_snowflake_puzzle", "z3_holy_cross"},
                &m_bZoom3});
    HoldProgressIn(0, 1);
}

// ---- entering ----

void TScreen_13::RegisterObjects() {
    // Only what can be used from the start. Target_zoom_1, Target_zoom_2 and Target_use_pick come
    // with the rockfall, and the bucket, bunny, stone and snowflake are registered as pickables
    // when the step that yields them is done.
    AddTargetObject("Target_Back", 5);
    AddTargetObject("z1_Target_use_bunny", 2);
    AddTargetObject(kPadding, 14);
    AddTargetObject(kHollow, 2);
    AddTargetObject("Target_zoom_3", 13);
    AddTargetObject("Target_Screen_14", 6);
    AddTargetObject("Target_Screen_06", 7);
    AddTargetObject("Target_use_bucket", 2);
    AddTargetObject("mummy", 1);
    AddPickableObject("z2_detonator", "inventory_detonator", Loc.GetInventoryName("Detonator"), "", true, false);
    AddPickableObject("z2_flint_and_steel", "inventory_flint_and_steel", Loc.GetInventoryName("Flint and Steel"), "",
                      true, false);
    AddPickableObject("z3_holy_cross", "inventory_holy_cross", Loc.GetInventoryName("Holy Cross"), "", true, false);
}

void TScreen_13::SetUp() {
    // The spring runs dry with the levee, whatever the save says.
    if (LeveeCut())
        RemoveTargetObject("Target_use_bucket");
    GrantTesterItem("Bucket with Water", kBucketWithWater);
    GrantTesterItem("Empty Bucket", kEmptyBucket);
    GrantTesterItem("Torn Toy Bunny", kTornBunny);
    GrantTesterItem("Pick", kPick);
    for (const char* loop : kZoomLoops)
        PlayLooping(loop);
    if (gGameApp) {
        gGameApp->PlayMusic(5);
        gGameApp->PlayAmbience(1);
    }
}

std::vector<std::string> TScreen_13::StoryLayoutsAtEntry() const {
    // The same test as in OnFadeInDone, which starts the story. The two must change together, or
    // the story could start without its layout having been named at entry.
    return m_iCurState == 0 && LeveeCut() ? std::vector<std::string>{rockfall_.LayoutFile()}
                                          : std::vector<std::string>{};
}

void TScreen_13::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (!gGameApp)
        return;
    // Progress 1 comes only at the story's end: a story cut short starts again next time.
    if (m_iCurState == 0 && LeveeCut()) {
        // The inventory panel stays hidden while the story plays; OnRockfallSequenceEnd shows it
        // again and sets the progress to 1.
        rockfall_.Start(hxMakeFunctor(this, &TScreen_13::OnRockfallSequenceEnd));
        gGameApp->mInventory.HidePanel();
        gGameApp->PlayMusic(6);
    }
    gGameApp->AddTask("task_loc_13_cave_water");
}

void TScreen_13::OnRockfallSequenceEnd(void*) {
    if (!gGameApp)
        return;
    gGameApp->AddTask("task_loc_13_after_blockage");
    // From here the cave has its later shape: the bunny's and the archaeologist's close-ups and
    // the crack in the stone can be used.
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject("Target_use_pick", 2);
    // The way back now answers with the blockage.
    RemoveTargetObject("Target_Screen_06");
    // Registered again under the same name, with 2 in place of the 7 from RegisterObjects. The
    // click handler tells the two meanings apart by m_iCurState.
    AddTargetObject("Target_Screen_06", 2);
    gGameApp->mSoundBank.Play(kRockfallSound, false);
    PlayOnce(kCutScene, this, &TScreen_13::OnCutSceneEnd);
    gGameApp->mInventory.ShowPanel();
    gGameApp->PlayMusic(4);
    // Must come before the refresh, which reads it to show Target_zoom_2 and the way to
    // Target_Screen_14 and to hide Target_Back.
    m_iCurState = 1;
    RefreshSceneObjects();
}

void TScreen_13::OnCutSceneEnd(void*) { PlayLooping(kAfterRockfall); }

void TScreen_13::RefreshSceneObjects() {
    // The base goes first, so that the settings below have the last word.
    TLocationScene::RefreshSceneObjects();
    // Difficulties 0 and 1 show the sparkles, 2 and above do not. Each sparkle also goes out once
    // its place is dealt with; the one at the hollow waits for both the snowflake and the cross.
    const bool sparkles = CurrentDifficulty() < 2;
    SetVisible("Particle_zoom_1", sparkles && !m_bBunnyTaken);
    SetVisible("Particle_zoom_3", sparkles && !(m_bSnowFlakeTaken && m_bHolyCrossTaken));
    SetVisible("Particle_use_bucket", sparkles && !m_bEmptyBucketUsed);
    SetVisible("Target_Blocker", false);

    const TBunnyProgress bunny = Bunny();
    if (bunny.AllStuffed()) {
        SetVisible("z1_padding_doll", false);
        SetClickable(kPadding, false);
    }
    // One condition decides both calls, so the needle doesn't take clicks while it is hidden.
    SetClickable(kNeedle, m_bHeadSewed || bunny.AnyOn());
    ShowSpot(kNeedle, m_bHeadSewed || bunny.AnyOn());
    // A seam answers clicks only once its limb is stuffed; until then the flat limb is the thing
    // to work on.
    for (const TLimbParts& limb : kLimbs)
        SetClickable(limb.seam, this->*limb.fixed);
    // Has to follow the ShowSpot above, whose condition may still hold when the sewing is over and
    // would bring the needle back.
    if (bunny.AllSewn())
        for (const char* needle : {kNeedle, "z1_needle_sh", "z1_needle_thread"})
            SetVisible(needle, false);

    // The archaeologist shows after the rockfall until his things are taken.
    SetVisible("Target_zoom_2", m_iCurState != 0 && !(m_bDetonatorTaken && m_bFlintAndSteelTaken));
    SetVisible("Target_Screen_14", m_iCurState != 0);
    const bool drained = LeveeCut();
    if (drained) {
        SetProperty("b_p_light", "Color", "0xffffffff");
        for (const char* water : {"blik1", "blik2", "water1", "water2"})
            SetVisible(water, false);
    }
    SetVisible("Target_use_bucket", !drained);
    SetVisible("m_detonator", !m_bDetonatorTaken);
    SetVisible("m_flint_and_steel", !m_bFlintAndSteelTaken);
    // After the rockfall the way back is gone, and Target_Screen_06 answers with the blockage
    // instead.
    SetVisible("Target_Back", m_iCurState != 1);
}

void TScreen_13::UpdateScene() {
    hxWidget* padding = FindOptional(kPadding);
    if (!padding || !gGameApp)
        return;
    // The padding has its colour only while it is in the hand. This is compared with the cursor at
    // every update, so it also follows a padding that was let go without being used.
    hxWidget* held = gGameApp->mCursor.GetAttachedWidget();
    padding->SetPropertyByName("Color", held == padding ? "0xFFFFFFFF" : "0", 0);
    // Let go after the last limb, the cursor gives it back the clicks it took it with.
    if (held != padding && m_bLArmFixed && m_bRArmFixed && m_bLLegFixed && m_bRLegFixed &&
        padding->GetIntByName("IgnoreMouseClicks") == 0)
        padding->SetPropertyByName("IgnoreMouseClicks", "1", 0);
}

void TScreen_13::OnZoomChanged(int k, bool open, bool) {
    if (!open)
        return;
    // The flags are part of the saved game, so each message comes once and not again after a load.
    // The one about the crucifix is skipped if the cross has already been taken.
    if (k == kArchaeologistZoom && !m_bMsg1Shown) {
        ShowMessage(kMummyMessage);
        m_bMsg1Shown = true;
    } else if (k == kHollowZoom && !m_bHolyCrossTaken && !m_bMsg2Shown) {
        ShowMessage("What a luck! Somebody left a crucifix here. I hope it will help me to deal with visions and "
                    "demons.");
        m_bMsg2Shown = true;
    }
}

// ---- playing ----

void TScreen_13::OnTargetObjectClick(const std::string& target) {
    // Empty when the hand is empty. The handlers below treat that as a look, answered with a
    // message, and ignore an item that doesn't belong to the spot.
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kRuinsState);
    } else if (target == "Target_Screen_14") {
        LeaveTo(kDynamiteState, target);
    } else if (target == "Target_Screen_06") {
        if (m_iCurState == 1)
            ShowMessage("So massive blockage... doubt that I'll be able to get rid of it with any means... I'd better "
                        "find another way out through caves.");
        else
            LeaveTo(kRuinsState, target);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "Target_zoom_3") {
        OpenZoom3(true, true);
    } else if (target == "Target_Blocker") {
        LeaveTo(kBlockerState);
    } else if (target == kHollow) {
        ClickHollow(held);
    } else if (target == "z1_Target_use_bunny") {
        if (held.empty()) {
            ShowMessage("It's a good place to put bunny toy...");
        } else if (held == kTornBunny) {
            m_bTornToyBunnyUsed = true;
            PlayOnce(kPlaceBunny);
            UseUp(kTornBunny);
            RemoveTargetObject(target);
            // The head and the eye can be carried to their places at once. The limbs must be
            // stuffed first, so they begin as plain targets, and StuffLimb adds the usable for
            // each.
            AddUsableObject("z1_Target_Head", "z1_Head", true, 14, false);
            AddUsableObject("z1_Target_bunny_eye", "z1_bunny_eye", true, 14, false);
            for (const TLimbParts& limb : kLimbs)
                AddTargetObject(limb.flat, 2);
            RefreshSceneObjects();
        }
    } else if (target == "z1_Target_bunny_eye") {
        ShowMessage("Eye for a button-eye.");
    } else if (target == kPadding || target == kNeedle) {
        // Neither goes through the inventory: the widget itself is attached to the cursor, and its
        // name then reaches StuffLimb, SewLimb or SewHead as the held item.
        if (hxWidget* widget = gGameApp ? FindOptional(target.c_str()) : nullptr)
            gGameApp->mCursor.AttachWidget(widget, TGameCursor::kFlyHome, false);
    } else if (target == "mummy") {
        ShowMessage(kMummyMessage);
    } else if (LimbBy(&TLimbParts::flat, target)) {
        StuffLimb(target, held);
    } else if (LimbBy(&TLimbParts::seam, target)) {
        SewLimb(target, held);
    } else if (target == "z1_Head") {
        SewHead(held);
    } else if (target == "Target_use_bucket") {
        ClickSpring(held);
    } else if (target == "Target_use_pick") {
        StrikeCrack(held);
    }
}

// One spot with three uses in turn: a look with an empty hand, then the water, then the frozen
// piece with an empty hand again. m_bBucketUsed separates the two empty-handed clicks.
void TScreen_13::ClickHollow(const std::string& held) {
    if (held.empty() && !m_bBucketUsed) {
        ShowMessage("What a weird hollow - looks like a snowflake. I've seen something similar on a celtic cross in "
                    "the forest. And it is so cold here... Maybe, I could freeze water to make a snowflake-shaped "
                    "puzzle part myself?");
        PlayOnce(kClickSnowflake);
    } else if (held.empty()) {
        // The water has frozen into the snowflake.
        m_bSnowFlakeTaken = true;
        RetireTarget(kHollow);
        AddPickableObject("z3_snowflake_puzzle", "inventory_snowflake_puzzle", Loc.GetInventoryName("Snowflake Puzzle"),
                          "", true, false);
        // Registered and taken within the same click. The flag and the closing of the view are
        // therefore handled here, and OnPickableTaken has no branch for this name.
        TakePickableObject("z3_snowflake_puzzle");
        // Either the snowflake or the cross may be the last to go; OnPickableTaken makes the
        // matching test for the cross.
        if (m_bHolyCrossTaken)
            CloseUpDone(kHollowZoom, "Target_zoom_3");
        RefreshSceneObjects();
    } else if (held == kBucketWithWater) {
        m_bBucketUsed = true;
        PlayOnce(kPourWater);
        UseUp(kBucketWithWater);
        // The target is swapped for one of the same name because the hollow now waits for an empty
        // hand and no longer for an item.
        RemoveTargetObject(kHollow);
        AddTargetObject(kHollow, 14);
    }
}

void TScreen_13::StuffLimb(const std::string& flatLimb, const std::string& held) {
    // Not null: the click handler calls this only after LimbBy has found the same name among the
    // flat limbs. The same holds in SewLimb for the seams.
    const TLimbParts& limb = *LimbBy(&TLimbParts::flat, flatLimb);
    if (held.empty()) {
        ShowMessage("All padding tousled, we have to stuff it up first.");
        return;
    }
    if (held != kPadding)
        return;
    // The stuffed limb becomes something to carry, and its seam the place to carry it to;
    // OnSceneItemUsed takes over when it arrives there.
    AddUsableObject(limb.seam, limb.stuffed, true, 14, false);
    this->*limb.fixed = true;
    PlayOnce(limb.stuffing);
    RemoveTargetObject(flatLimb);
    // The padding stays in the hand for the next limb: taken again, its flight home is
    // called off.
    if (hxWidget* padding = gGameApp ? FindOptional(kPadding) : nullptr)
        gGameApp->mCursor.AttachWidget(padding, TGameCursor::kFlyHome, false);
    // Makes the seam clickable and, after the last limb, takes the clicks from the padding.
    // UpdateScene does the latter once more when the padding has left the hand.
    RefreshSceneObjects();
}

void TScreen_13::SewLimb(const std::string& seam, const std::string& held) {
    const TLimbParts& limb = *LimbBy(&TLimbParts::seam, seam);
    if (held.empty()) {
        ShowMessage(kSewItUp);
        return;
    }
    // Only a limb put on is sewn; the needle goes back from an empty seam.
    if (held != kNeedle || !(this->*limb.set))
        return;
    this->*limb.sewn = true;
    DropUsedItem();
    // The flag is set before the animation starts, so when OnStitchEnd asks whether the bunny is
    // complete, this limb already counts. The limbs, the head and the eye can therefore be
    // finished in any order.
    PlayOnce(limb.stitch, this, &TScreen_13::OnStitchEnd);
    RemoveTargetObject(seam);
    RefreshSceneObjects();
}

void TScreen_13::SewHead(const std::string& held) {
    if (held.empty()) {
        // A head that is not yet on the bunny gets no message about sewing.
        if (m_bRabbitHeadSet)
            ShowMessage(kSewItUp);
        return;
    }
    if (held != kNeedle)
        return;
    // The head takes the needle as a limb does, but it needs no padding and so has no row in
    // kLimbs.
    m_bHeadSewed = true;
    DropUsedItem();
    PlayOnce(kNeedleHead, this, &TScreen_13::OnStitchEnd);
    RemoveTargetObject("z1_Head");
    RefreshSceneObjects();
}

void TScreen_13::ClickSpring(const std::string& held) {
    if (held.empty()) {
        if (!m_bEmptyBucketUsed)
            ShowMessage("A spring clear water - I could see a passage beneath it... The cave is periodicaly flooded, "
                        "if we'll get rid of the levee on river - the water level will lower.");
        else
            ShowMessage(kLeveeMessage);
    } else if (held == kEmptyBucket) {
        if (gGameApp)
            gGameApp->mSoundBank.Play(kBucketSound, false);
        // The empty bucket is gone at once, while the full one appears only when the animation
        // ends. In between the player has neither, and m_bEmptyBucketUsed without
        // m_bBucketWithWaterTaken marks that gap for the hints.
        UseUp(kEmptyBucket);
        m_bEmptyBucketUsed = true;
        PlayOnce(kFillBucket, this, &TScreen_13::OnBucketFilled);
        RefreshSceneObjects();
    }
}

void TScreen_13::OnBucketFilled(void*) {
    AddPickableObject("bucket_with_water", kBucketWithWater, Loc.GetInventoryName("Bucket with Water"), "", true,
                      false);
    RefreshSceneObjects();
}

void TScreen_13::StrikeCrack(const std::string& held) {
    if (held.empty()) {
        ShowMessage("A crack in the stone. A few more hits and a heavy stone will be chopped off.");
        PlayOnce(kClickStone);
        return;
    }
    if (held != kPick)
        return;
    DropUsedItem();
    // The crack's target goes with the second stroke.
    m_iPickUsed = std::min(m_iPickUsed + 1, 2);
    // The first stroke takes the count from 0 to 1, plays its picture and stops here; its end puts
    // the pick back in the hand. The second takes it from 1 to 2 and goes on to the stone. The cap
    // at 2 agrees with the range in Describe.
    if (m_iPickUsed == 1) {
        PlayOnce(kPick1, this, &TScreen_13::OnFirstPickHitEnd);
        return;
    }
    PlayOnce(kPick2);
    AddPickableObject("heavy_stone", "inventory_heavy_stone", Loc.GetInventoryName("Heavy Stone"),
                      "Particle_heavy_stone", true, false);
    // Hidden for good: the rockfall's picture shows the crack again on every load.
    RetireTarget("Target_use_pick");
    const TScreen_14* dynamite = SceneAt<TScreen_14>(kDynamiteState);
    const TScreen_15* crystal = SceneAt<TScreen_15>(kCrystalState);
    // The pick is also used in two other scenes, so finishing here isn't enough to lose it:
    // PickLeaves weighs all three uses. A scene that isn't there counts as one where the pick has
    // not been used.
    if (PickLeaves(m_iPickUsed, dynamite && dynamite->m_bPickUsed, crystal && crystal->m_bPickUsed))
        UseUp(kPick);
    RefreshSceneObjects();
}

void TScreen_13::OnFirstPickHitEnd(void*) {
    // Back in the hand for the second stroke.
    hxWidget* pick = FindOptional(kPick);
    // Only if the pick is still carried when the animation ends. Unlike the padding and the needle
    // it is an inventory item, so it is attached with kToInventory.
    if (pick && gGameApp && Carries(kPick))
        gGameApp->mCursor.AttachWidget(pick, TGameCursor::kToInventory, true);
}

void TScreen_13::OnSceneItemUsed(TUsableObject& usable) {
    // The record goes with the usable below.
    const std::string item = usable.widgetName, spot = usable.onWidgetName;
    // Both names must match: a piece carried to the wrong spot falls through to the base class.
    if (item == "z1_Head" && spot == "z1_Target_Head") {
        m_bRabbitHeadSet = true;
        DropUsedItem();
        PlayOnce(kSetHead);
        RemoveUsableObject(item);
        // Where the needle sews it on.
        AddTargetObject(item, 2);
    } else if (item == "z1_bunny_eye" && spot == "z1_Target_bunny_eye") {
        m_bRabbitEyeSet = true;
        DropUsedItem();
        PlayOnce(kSetEye);
        RemoveUsableObject(item);
        // Nothing is sewn for the eye, so no stitch would end after it. If it is the last piece to
        // be set, this call is what starts the assembly.
        OnStitchEnd(nullptr);
    } else if (const TLimbParts* limb = LimbBy(&TLimbParts::stuffed, item); limb && spot == limb->seam) {
        // Putting on a limb is what makes the needle a target; the head and the eye don't do so.
        AddTargetObject(kNeedle, 14);
        this->*limb->set = true;
        DropUsedItem();
        PlayOnce(limb->putOn);
        RemoveUsableObject(item);
        // The seam is now a place to click with the needle, and SewLimb answers it.
        AddTargetObject(spot, 2);
        RefreshSceneObjects();
    } else {
        TLocationScene::OnSceneItemUsed(usable);
    }
}

void TScreen_13::OnStitchEnd(void*) {
    // Reached after each stitch and after the eye, and does nothing until all the work is done.
    // The assembly's own end then adds the finished bunny.
    if (Bunny().Complete())
        PlayOnce(kAssemble, this, &TScreen_13::OnBunnyAssembled);
}

void TScreen_13::OnBunnyAssembled(void*) {
    // Not registered before this point, so the bunny can't be picked up while it is still being
    // put together.
    AddPickableObject("z1_bunny", "inventory_toy_bunny", Loc.GetInventoryName("Toy Bunny"), "", true, false);
    // Shown and clickable as the assembly's last frame leaves it, also when its file is gone.
    SetProperty("z1_bunny", "Color", "0xFFFFFFFF");
    SetClickable("z1_bunny", true);
    RefreshSceneObjects();
}

void TScreen_13::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    if (name == "z1_bunny") {
        m_bBunnyTaken = true;
        CloseUpDone(kBunnyZoom, "Target_zoom_1");
    } else if (name == "z2_detonator" || name == "z2_flint_and_steel") {
        if (name == "z2_detonator")
            m_bDetonatorTaken = true;
        else
            m_bFlintAndSteelTaken = true;
        // The two items can be taken in either order; the view closes with the second.
        if (m_bDetonatorTaken && m_bFlintAndSteelTaken)
            CloseUpDone(kArchaeologistZoom, "Target_zoom_2");
    } else if (name == "z3_holy_cross") {
        m_bHolyCrossTaken = true;
        if (m_bSnowFlakeTaken)
            CloseUpDone(kHollowZoom, "Target_zoom_3");
    } else if (name == "heavy_stone") {
        m_bHeavyStoneTaken = true;
    } else if (name == "bucket_with_water") {
        m_bBucketWithWaterTaken = true;
    }
    RefreshSceneObjects();
    // The name above refers into this record, so nothing here reads it after the record has been
    // handed on.
    TLocationScene::OnPickableTaken(widget, pickable);
}

// Called when the last item of a close-up is taken. The target that opens the view is retired with
// it, so that an emptied view can't be entered again. The caller must pass the target that belongs
// to k.
void TScreen_13::CloseUpDone(int k, const char* zoomTarget) {
    // It closes through its "S13_ZOOMk_CLOSE".
    StartClose(k);
    RetireTarget(zoomTarget);
}

// ---- hints ----

TBunnyProgress TScreen_13::Bunny() const {
    // A copy of the flags as they are now, on which the bunny's rules are worked out. It doesn't
    // follow later changes, so it has to be asked for again after a flag is set.
    TBunnyProgress bunny;
    bunny.placed = m_bTornToyBunnyUsed;
    bunny.headSet = m_bRabbitHeadSet;
    bunny.eyeSet = m_bRabbitEyeSet;
    bunny.headSewn = m_bHeadSewed;
    for (int limb = 0; limb < TBunnyProgress::kLimbs; ++limb) {
        // The loop relies on kLimbs having the order of the Limb values: row 2 is "Lleg", so
        // m_bLLegSet ends up in on[2].
        bunny.stuffed[size_t(limb)] = this->*kLimbs[limb].fixed;
        bunny.on[size_t(limb)] = this->*kLimbs[limb].set;
        bunny.sewn[size_t(limb)] = this->*kLimbs[limb].sewn;
    }
    bunny.taken = m_bBunnyTaken;
    return bunny;
}

// Returns true in every case, so that a hint can end with "return Point(...)". A null message only
// points. A caller that wants to keep the hint charged ignores the result and returns false
// itself.
bool TScreen_13::Point(const char* message, const char* widget) {
    if (message)
        ShowMessage(message);
    HintAtWidget(widget);
    return true;
}

bool TScreen_13::MakeHint() {
    if (StoryPlays())
        return false;
    // Things that can be picked up or carried come first; only when there are none do the rules of
    // the open view decide.
    if (HintPickableObject() || HintUsableObject())
        return true;
    if (m_bZoom1 || m_bZoom2 || m_bZoom3)
        return CloseUpHint();
    return MainViewHint();
}

bool TScreen_13::CloseUpHint() {
    if (m_bZoom1) {
        const TBunnyHint hint = BunnyCloseUpHint(Bunny(), Carries(kTornBunny));
        switch (hint.kind) {
        case TBunnyHint::kPoint:
            Point(hint.message, hint.first);
            if (hint.second && gGameApp)
                gGameApp->mHintManager.HintSecondAtName(hint.second);
            return true;
        case TBunnyHint::kSilent: return false;
        case TBunnyHint::kOutside: return HintOutsideCloseUp();
        }
    }
    if (m_bZoom2) {
        // Nothing here is pointed at but its items; the hint stays charged.
        if (m_bFlintAndSteelTaken && m_bDetonatorTaken)
            HintOutsideCloseUp();
        return false;
    }
    // Only the hollow is left here, since the other two views have returned above. The order
    // follows the work: pour the water, take the frozen piece, then the cross.
    if (!m_bBucketUsed && Carries(kBucketWithWater))
        return Point("The bucket with water should be used here...", kHollow);
    if (m_bBucketUsed && !m_bSnowFlakeTaken)
        return Point(nullptr, kHollow);
    // The cross is an item, and MakeHint has already tried the items before coming here.
    if (!m_bHolyCrossTaken)
        return false;
    return HintOutsideCloseUp();
}

// Of the hints given here, only the empty bucket at the spring uses up the charge. The others may
// point at something but return false.
bool TScreen_13::MainViewHint() {
    // Stays the answer only while the progress is 0 and nothing is left to do at the hollow; with
    // progress 1 another way is chosen each time, because Target_Back is hidden then.
    const char* way = "Target_Back";
    if (m_iCurState == 0) {
        if (!m_bEmptyBucketUsed && Carries(kEmptyBucket))
            return Point("The empty bucket should be used here...", "Target_use_bucket");
        // The filled bucket is on its way out of the spring.
        if (m_bEmptyBucketUsed && !m_bBucketWithWaterTaken)
            return false;
        if ((!m_bBucketUsed && Carries(kBucketWithWater)) || (m_bBucketUsed && !m_bSnowFlakeTaken) ||
            !m_bHolyCrossTaken)
            way = "Target_zoom_3";
    } else if (m_iCurState == 1) {
        if (m_iPickUsed < 2 && Carries(kPick)) {
            // Pointed at, yet kept charged.
            Point("Pick should be used here...", "Target_use_pick");
            return false;
        }
        // The stone has been struck off but not yet taken, so no other place is pointed at.
        if (m_iPickUsed >= 2 && !m_bHeavyStoneTaken)
            return false;
        // Tried in a fixed order: the bunny, the archaeologist's things, the cross, and the way on
        // only when all of these are done.
        if (BunnyWorkLeft(Bunny(), Carries(kTornBunny)))
            way = "Target_zoom_1";
        else if (!m_bFlintAndSteelTaken || !m_bDetonatorTaken)
            way = "Target_zoom_2";
        else if (!m_bHolyCrossTaken)
            way = "Target_zoom_3";
        else
            way = "Target_Screen_14";
    }
    HintAtWidget(way);
    return false;
}

bool TScreen_13::HasOpenTask(std::vector<int>& visited) {
    // A scene already on the list answers no. Scenes that ask one another would otherwise go round
    // without end.
    if (!Visit(visited))
        return false;
    // The cut levee counts as a task by itself, because the rockfall story is then still to be
    // played.
    if (m_iCurState == 0)
        return (!m_bEmptyBucketUsed && Carries(kEmptyBucket)) || (m_bEmptyBucketUsed && !m_bBucketWithWaterTaken) ||
               (!m_bBucketUsed && Carries(kBucketWithWater)) || (m_bBucketUsed && !m_bSnowFlakeTaken) ||
               !m_bHolyCrossTaken || LeveeCut();
    if (m_iCurState != 1)
        return false;
    if ((m_iPickUsed < 2 && Carries(kPick)) || (m_iPickUsed >= 2 && !m_bHeavyStoneTaken) ||
        BunnyWorkLeft(Bunny(), Carries(kTornBunny)) || !m_bFlintAndSteelTaken || !m_bDetonatorTaken ||
        !m_bHolyCrossTaken)
        return true;
    // With nothing left to do here, the answer depends on the scene ahead; the way back is blocked
    // and isn't asked.
    return HasOpenTaskIn(kDynamiteState, visited);
}

// ---- the saved state ----

void TScreen_13::Describe(TSceneSave& save) {
    // The strings are the names used in the saved game, so they have to stay as they are even if a
    // field is renamed.
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bZoom3", m_bZoom3);
    save.Bool("m_bBucketUsed", m_bBucketUsed);
    save.Bool("m_bTornToyBunnyUsed", m_bTornToyBunnyUsed);
    save.Bool("m_bRabbitHeadSet", m_bRabbitHeadSet);
    save.Bool("m_bRabbitEyeSet", m_bRabbitEyeSet);
    save.Bool("m_bCutscenePlayed", m_bCutscenePlayed);
    save.Bool("m_bLArmFixed", m_bLArmFixed);
    save.Bool("m_bRArmFixed", m_bRArmFixed);
    save.Bool("m_bLLegFixed", m_bLLegFixed);
    save.Bool("m_bRLegFixed", m_bRLegFixed);
    save.Bool("m_bLLegSet", m_bLLegSet);
    save.Bool("m_bRLegSet", m_bRLegSet);
    save.Bool("m_bLArmSet", m_bLArmSet);
    save.Bool("m_bRArmSet", m_bRArmSet);
    save.Bool("m_bHeadSewed", m_bHeadSewed);
    save.Bool("m_bLLegSewed", m_bLLegSewed);
    save.Bool("m_bRLegSewed", m_bRLegSewed);
    save.Bool("m_bLArmSewed", m_bLArmSewed);
    save.Bool("m_bRArmSewed", m_bRArmSewed);
    save.Bool("m_bBunnyTaken", m_bBunnyTaken);
    save.Bool("m_bDetonatorTaken", m_bDetonatorTaken);
    save.Bool("m_bFlintAndSteelTaken", m_bFlintAndSteelTaken);
    save.Bool("m_bHolyCrossTaken", m_bHolyCrossTaken);
    save.Bool("m_bEmptyBucketUsed", m_bEmptyBucketUsed);
    save.Bool("m_bSnowFlakeTaken", m_bSnowFlakeTaken);
    save.Int("m_iPickUsed", m_iPickUsed, 0, 2);
    save.Bool("m_bHeavyStoneTaken", m_bHeavyStoneTaken);
    save.Bool("m_bBucketWithWaterTaken", m_bBucketWithWaterTaken);
    save.Bool("m_bMsg1Shown", m_bMsg1Shown);
    save.Bool("m_bMsg2Shown", m_bMsg2Shown);
    save.PlayState("z3_click_snowflake", kClickSnowflake);
    save.PlayState("z3_use_bucket_with_water", kPourWater);
    save.PlayState("z1_use_bunny", kPlaceBunny);
    for (const TLimbParts& limb : kLimbs)
        save.PlayState(limb.flat, limb.stuffing);
    // The needle's and the limbs' animations are saved legs first.
    const int legsFirst[] = {TBunnyProgress::kLeftLeg, TBunnyProgress::kRightLeg, TBunnyProgress::kLeftArm,
                             TBunnyProgress::kRightArm};
    // The name is joined from a prefix and the limb's own: the first turn gives "z1_needle_Lleg",
    // the last "z1_needle_Rarm".
    for (int limb : legsFirst)
        save.PlayState(("z1_needle_" + std::string(kLimbs[limb].name)).c_str(), kLimbs[limb].stitch, this,
                       &TScreen_13::OnStitchEnd);
    save.PlayState("z1_needle_head", kNeedleHead, this, &TScreen_13::OnStitchEnd);
    // No callback for the head, the eye or the limbs put on: OnSceneItemUsed does what follows as
    // soon as the animation starts, so nothing waits for its end.
    save.PlayState("z1_Head", kSetHead);
    save.PlayState("z1_eye", kSetEye);
    for (int limb : legsFirst)
        save.PlayState(kLimbs[limb].name, kLimbs[limb].putOn);
    // Where PlayOnce names a callback for the end, the same one is named here, so that an
    // animation restored from a save still leads to its next step.
    save.PlayState("bunny", kAssemble, this, &TScreen_13::OnBunnyAssembled);
    save.PlayState("use_bucket", kFillBucket, this, &TScreen_13::OnBucketFilled);
    save.PlayState("use_pick1", kPick1, this, &TScreen_13::OnFirstPickHitEnd);
    save.PlayState("use_pick2", kPick2);
    // After the rockfall's cut scene, whose end may start it.
    save.PlayState("loop_after_start", kAfterRockfall, 1);
    save.PlayState("cut_scene1", kCutScene, this, &TScreen_13::OnCutSceneEnd);
}
