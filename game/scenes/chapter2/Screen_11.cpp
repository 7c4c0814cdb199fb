/*
 * Runs a story location whose puzzles sit in three close-ups, each a short chain of items used in
 * order. A click arrives in OnTargetObjectClick, which looks at the item in hand, sets a flag,
 * plays an animation and adds or removes targets; the longer steps finish in a callback when their
 * animation ends. The flags are the shared state: RefreshSceneObjects derives the pictures from
 * them, Progress copies them for the hint rules, and Describe names them for the save. So a flag
 * has to be set before the refresh that should show it.
 */
#include "game/scenes/chapter2/Screen_11.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/scenes/StoryScenes.h"

namespace {

// The same constant goes to PlayOnce and to PlayState in Describe, so an animation and its saved
// state can't drift apart when a path changes.
const char* const kUseJack = "screen\\Screen_11\\zoom_1\\z1_use_lifting_jack.xml";
const char* const kUseAxle = "screen\\Screen_11\\zoom_1\\z1_use_steel_axle.xml";
const char* const kTrolleyGo = "screen\\Screen_11\\zoom_1\\z1_trolley_go.xml";
const char* const kUseSpade = "screen\\Screen_11\\zoom_1\\z1_use_spade.xml";
const char* const kPutWheel = "screen\\Screen_11\\zoom_1\\z1_put_trolley_wheel.xml";
const char* const kUseBasket = "screen\\Screen_11\\zoom_2\\use_bast-basket.xml";
const char* const kPumpkinLoop = "screen\\Screen_11\\zoom_3\\z3_loop.xml";
const char* const kButterflies = "screen\\Screen_11\\zoom_3\\z3_butterflyes.xml";
const char* const kHat = "screen\\Screen_11\\zoom_3\\z3_hat.xml";
const char* const kUsePenknife = "screen\\Screen_11\\zoom_3\\z3_use_penknife.xml";
const char* const kUseLantern = "screen\\Screen_11\\zoom_3\\z3_use_lantern.xml";
const char* const kPumpkinCut = "screen\\Screen_11\\zoom_3\\z3_pumpkin_cut.xml";
// Started afresh by SetUp at each set-up of the scene, which is why Describe does not list them,
// unlike kPumpkinLoop, which begins in the middle of play.
const char* const kLoops[] = {"screen\\Screen_11\\loop_after_start.xml", "screen\\Screen_11\\loop_after_start1.xml",
                              "screen\\Screen_11\\zoom_2\\z2_loop_after_start.xml"};

const char* const kJack = "inventory_lifting_jack";
const char* const kAxle = "inventory_steel_axle";
const char* const kSpade = "inventory_spade";
const char* const kBasket = "inventory_bast-basket";
const char* const kPenknife = "inventory_penknife";
const char* const kLantern = "inventory_lantern2";
// Not an inventory item but a widget of the first close-up: it is registered as a usable and its
// use arrives in OnSceneItemUsed, not in TrolleyClick.
const char* const kWheel = "z1_trolley_wheel";
const char* const kTrolley = "z1_Target_use_all";
const char* const kPumpkin = "z3_Target_use_penknife_lantern";

// Indexes of the close-ups in the order the constructor adds them, the same 0, 1 and 2 that
// OpenZoom1 to OpenZoom3 pass on. Reordering the AddCloseUp calls would break both.
const int kZoomTrolley = 0, kZoomCart = 1, kZoomPumpkin = 2;
const int kOwnState = 29, kIslandState = 26, kYardState = 30;

} // namespace

// The close-ups receive the addresses of m_bZoom1 to m_bZoom3, so those members must live as long
// as the close-ups do, and the order of the calls fixes the indexes used elsewhere.
TScreen_11::TScreen_11() : TLocationScene(StoryScene(kOwnState), "screen\\Screen_11\\layout.xml") {
    // A sequence the road owns and never starts.
    AddStory(kOwnState, 1110, "screen\\Trailer_101");
    // A named local, because the wheel has to be entered in its usables before the close-up is
    // moved into the scene; after the move it must not be read.
    TCloseUp trolley{"screen\\Screen_11\\zoom_1\\layout.xml", "", 111, 369, {"z1_coal_up"}, &m_bZoom1};
    trolley.usables = {kWheel};
    AddCloseUp(std::move(trolley));
    // The names match the pickables of this close-up. The basket with clay is listed from the
    // start but becomes pickable only in OnBasketFilled; the coal and the butterflies likewise
    // wait for their callbacks.
    AddCloseUp({"screen\\Screen_11\\zoom_2\\layout.xml", "", 847, 453,
                {"z2_steel_axle", "z2_weighty_yoke", "z2_i_basket_with_clay"}, &m_bZoom2});
    AddCloseUp({"screen\\Screen_11\\zoom_3\\layout.xml", "", 908, 164, {"z3_ani_butterflyes"}, &m_bZoom3});
    // 0 new, 1 after the night's message, 2 after the cart's.
    HoldProgressIn(0, 2);
}

// ---- entering ----

void TScreen_11::RegisterObjects() {
    // Just the targets a new game begins with. Those of later steps, "z1_trolley2_empty",
    // "z1_Target_use_spade" and "z3_pumpkin_cut", are added by the step before, and that is what
    // keeps the order of play.
    AddTargetObject("Target_Back", 5);
    AddTargetObject("Target_zoom_1", 13);
    AddTargetObject("Target_zoom_2", 13);
    AddTargetObject("Target_zoom_3", 13);
    AddTargetObject("Target_Screen_12", 6);
    AddTargetObject(kTrolley, 2);
    AddTargetObject("z1_Target_info", 2);
    AddTargetObject("z2_Target_red_clay", 2);
    AddTargetObject("z3_hat", 14);
    AddTargetObject(kPumpkin, 2);
    AddPickableObject("z2_steel_axle", kAxle, Loc.GetInventoryName("Steel Axle"), "z2_Particle_steel_axle", true,
                      false);
    AddPickableObject("z2_weighty_yoke", "inventory_weighty_yoke", Loc.GetInventoryName("Weighty Yoke"),
                      "z2_Particle_weighty_yoke", true, false);
    // Ties the wheel to the trolley's target, the same one that takes the jack and the axle by a
    // click.
    AddUsableObject(kTrolley, kWheel, true, 14, false);
}

// With stateOnly set, the work ends after the base class and no widget is touched. Otherwise the
// pictures are brought into line with the restored flags, the refresh coming last so that it sees
// them in place.
void TScreen_11::LoadState(bool stateOnly) {
    TLocationScene::LoadState(stateOnly);
    if (stateOnly)
        return;
    // The butterflies that flew in are the pickable now.
    if (m_bButterfliesPlayed)
        if (hxWidget* flown = g_pHxManager ? g_pHxManager->FindWidget("z3_ani_butterflyes2") : nullptr)
            RemovePicture(flown);
    RefreshSceneObjects();
}

void TScreen_11::SetUp() {
    GrantTesterItem("Bast Basket", kBasket);
    GrantTesterItem("Steel Axle", kAxle);
    GrantTesterItem("Lifting Jack", kJack);
    GrantTesterItem("Spade", kSpade);
    // The two saws and the knife do no work on this road; PumpkinClick merely answers them with a
    // message.
    GrantTesterItem("Metal Working Saw", "inventory_metal-working_saw");
    GrantTesterItem("Saw", "inventory_saw");
    GrantTesterItem("Knife", "inventory_knife");
    GrantTesterItem("Penknife", kPenknife);
    GrantTesterItem("Lantern", kLantern);
    if (gGameApp) {
        gGameApp->PlayMusic(4);
        gGameApp->PlayAmbience(1);
    }
    for (const char* loop : kLoops)
        PlayLooping(loop);
}

// Progress 0 means the night's message is still due. The first fade-in shows it and moves to 1; a
// later one finds 1 or 2 and returns, so a 2 set by the cart is not put back to 1.
void TScreen_11::OnFadeInDone() {
    TLocationScene::OnFadeInDone();
    if (m_iCurState != 0)
        return;
    ShowMessage("What a night, I feel tingles down my spine...");
    m_iCurState = 1;
}

// ---- the close-ups ----

void TScreen_11::OnZoomChanged(int k, bool open, bool) {
    // Works from 0 as well as from 1 and goes straight to 2. Opening the cart again then fails the
    // test 2 < 2, so the message comes once.
    if (k == kZoomCart && open && m_iCurState < 2) {
        m_iCurState = 2;
        ShowMessage("How spooky - somebody left a cart with horse and ran in terror leaving all his trappings "
                    "behind?");
    }
}

// Refuses a single case, closing the cart while kUseBasket plays, because OnBasketFilled registers
// the filled basket as lying in an open close-up. The pumpkin has no such lock: OnLanternPlaced
// allows for a closed one by passing !m_bZoom3.
bool TScreen_11::ZoomAllowed(int k, bool open) { return !(k == kZoomCart && !open && IsPlaying(kUseBasket)); }

// ---- playing ----

void TScreen_11::OnTargetObjectClick(const std::string& target) {
    // Read once, before a branch can use the item up. In the branches below an empty hand gets
    // advice, the right item does the work, and another item changes nothing here.
    const std::string held = HeldItemName();
    if (target == "Target_Back") {
        LeaveTo(kIslandState);
    } else if (target == "Target_Screen_12") {
        LeaveTo(kYardState);
    } else if (target == "Target_zoom_1") {
        OpenZoom1(true, true);
    } else if (target == "Target_zoom_2") {
        OpenZoom2(true, true);
    } else if (target == "Target_zoom_3") {
        OpenZoom3(true, true);
    } else if (target == "z2_Target_red_clay") {
        if (held.empty()) {
            ShowMessage("This clay is too dirty. I would not take it with my bare hands. I'd better use a basket.");
        } else if (held == kBasket) {
            // Set as the animation starts, while the clay becomes pickable only at its end, in
            // OnBasketFilled. The target goes at once, so a second click can't fill the basket
            // twice.
            m_bBaskBasketUsed = true;
            PlayOnce(kUseBasket, this, &TScreen_11::OnBasketFilled);
            RemoveTargetObject(target);
            UseUp(kBasket);
            RefreshSceneObjects();
        }
    } else if (target == kTrolley) {
        TrolleyClick(held);
    } else if (target == "z1_Target_info") {
        ShowMessage("Hmm... an old coal mine.");
    } else if (target == "z1_trolley2_empty") {
        // The spade's target first appears here, so the coal can't be dug while the trolley still
        // stands in front of it. The flag makes the refresh swap "trolley_weels" for
        // "trolley_fallen".
        AddTargetObject("z1_Target_use_spade", 2);
        m_bTrolleyGoPlayed = true;
        PlayOnce(kTrolleyGo);
        RemoveTargetObject(target);
        RefreshSceneObjects();
    } else if (target == "z1_Target_use_spade") {
        if (held.empty()) {
            ShowMessage("It is better to dig this coal with a spade.");
        } else if (held == kSpade) {
            UseUp(kSpade);
            // Unlike the other steps, m_bSpadeUsed waits for OnSpadeDone, so until the digging
            // ends the hints and the sparkles still count the mine as unfinished.
            PlayOnce(kUseSpade, this, &TScreen_11::OnSpadeDone);
            RemoveTargetObject(target);
        }
    } else if (target == "z3_hat") {
        m_bHatClicked = true;
        PlayOnce(kHat);
        RemoveTargetObject(target);
    } else if (target == kPumpkin) {
        PumpkinClick(held);
    } else if (target == "z3_pumpkin_cut") {
        m_bPumpkinCutUsed = true;
        PlayOnce(kPumpkinCut);
        RemoveTargetObject(target);
    }
}

// Takes the jack and then the axle on one target, which stays registered because the wheel goes on
// it afterwards. The wheel itself comes through OnSceneItemUsed.
void TScreen_11::TrolleyClick(const std::string& held) {
    if (held.empty()) {
        ShowMessage("I need to fix trolley...");
    } else if (held == kJack) {
        m_bLiftJackUsed = true;
        PlayOnce(kUseJack);
        UseUp(kJack);
        RefreshSceneObjects();
    } else if (held == kAxle && !m_bLiftJackUsed) {
        // The axle is not used up here: tried before the jack it stays with the player, and the
        // same axle goes in once m_bLiftJackUsed is set.
        ShowMessage("I have to lift up this trolley if I want to put in this sturdy axle in it.");
    } else if (held == kAxle) {
        m_bSteelAxleUsed = true;
        PlayOnce(kUseAxle);
        UseUp(kAxle);
        RefreshSceneObjects();
    }
}

// The penknife and the lantern share one target. The penknife leaves it in place for the lantern,
// and the lantern removes it. For an empty hand m_bPenKnifeUsed picks which of the two tools the
// advice is about.
void TScreen_11::PumpkinClick(const std::string& held) {
    if (held.empty()) {
        ShowMessage(m_bPenKnifeUsed ? "A light of lantern lures night butterflyes..."
                                    : "Heh, I may use a delicate penknife if I want to put a lantern in this pumpkin.");
    } else if (held == "inventory_metal-working_saw" || held == "inventory_saw" || held == "inventory_knife") {
        ShowMessage("To cut a pumpkin with this... how savage. I'd better use a penknife.");
    } else if (held == kPenknife) {
        m_bPenKnifeUsed = true;
        // A second target beside the pumpkin's own; a click on it plays the cut and sets
        // m_bPumpkinCutUsed.
        AddTargetObject("z3_pumpkin_cut", 14);
        PlayOnce(kUsePenknife);
        UseUp(kPenknife);
        RefreshSceneObjects();
    } else if (held == kLantern) {
        // Whether or not the hat is off and the pumpkin cut.
        m_bLantern2Used = true;
        // The butterflies follow from OnLanternPlaced, at the end of this animation.
        PlayOnce(kUseLantern, this, &TScreen_11::OnLanternPlaced);
        UseUp(kLantern);
        RemoveTargetObject(kPumpkin);
        RefreshSceneObjects();
    }
}

// Accepts the wheel once the axle is in. A refusal returns before the base class is told of the
// use; an accepted one falls through to it.
void TScreen_11::OnSceneItemUsed(TUsableObject& usable) {
    if (usable.widgetName == kWheel && usable.onWidgetName == kTrolley) {
        // Testing the axle alone is enough, since TrolleyClick takes it only after the jack. With
        // the jack used and no axle the message asks for the axle; with neither it asks to lift
        // the trolley.
        if (!m_bSteelAxleUsed) {
            // Refused: the wheel stays in the hand and flies back to its place.
            ShowMessage(m_bLiftJackUsed ? "A sturdy axle is missing here." : "I have to lift up this trolley first.");
            return;
        }
        m_bTrolleyWheelSet = true;
        PlayOnce(kPutWheel);
        // The repaired trolley becomes clickable; that click pushes it off and opens the way to
        // the coal.
        AddTargetObject("z1_trolley2_empty", 14);
        RefreshSceneObjects();
    }
    TLocationScene::OnSceneItemUsed(usable);
}

// Finds the flag that belongs to the widget and sets it through the pointer. A name outside the
// four, such as "z1_coal_up", gives null and goes straight to the base class; for the coal
// m_bSpadeUsed already says what is needed.
void TScreen_11::OnPickableTaken(hxWidget* widget, TPickableObject& pickable) {
    const std::string& name = pickable.widgetName;
    bool* taken = name == "z2_steel_axle"           ? &m_bSteelAxleTaken
                  : name == "z2_weighty_yoke"       ? &m_bWeightyYokeTaken
                  : name == "z2_i_basket_with_clay" ? &m_bRedStuffTaken
                  : name == "z3_ani_butterflyes"    ? &m_bButterfliesTaken
                                                    : nullptr;
    if (taken) {
        *taken = true;
        if (taken == &m_bButterfliesTaken) {
            // It closes through "S11_ZOOM3_CLOSE", and the pumpkin is done for good.
            StartClose(kZoomPumpkin);
            RetireTarget("Target_zoom_3");
        }
        RefreshSceneObjects();
    }
    TLocationScene::OnPickableTaken(widget, pickable);
}

// Ends the mine: the coal goes to the player without a click, so it has to be registered before
// TakePickableObject can name it. Then the close-up closes and its target is retired, as nothing
// is left to do there.
void TScreen_11::OnSpadeDone(void*) {
    m_bSpadeUsed = true;
    AddPickableObject("z1_coal_up", "inventory_coal", Loc.GetInventoryName("Coal"), "", true, false);
    TakePickableObject("z1_coal_up");
    StartClose(kZoomTrolley);
    RetireTarget("Target_zoom_1");
    RefreshSceneObjects();
}

// Runs when the basket's animation ends, also one taken up again from a save, since Describe
// passes the same callback.
void TScreen_11::OnBasketFilled(void*) {
    AddPickableObject("z2_i_basket_with_clay", "inventory_red_stuff", Loc.GetInventoryName("Red Stuff"),
                      "z2_Particle_red_clay", true, false);
}

// The butterflies are registered as pickable here, while their flight is still starting; its end
// is noted separately in OnButterfliesPlayed.
void TScreen_11::OnLanternPlaced(void*) {
    PlayLooping(kPumpkinLoop);
    PlayOnce(kButterflies, this, &TScreen_11::OnButterfliesPlayed);
    // Closed meanwhile, the pumpkin keeps them until it is opened again.
    AddPickableObject("z3_ani_butterflyes", "inventory_butterflyes", Loc.GetInventoryName("Butterflies"), "", true,
                      !m_bZoom3);
}

// Read by LoadState, which then removes the picture of the flown-in butterflies so that they don't
// show beside the pickable.
void TScreen_11::OnButterfliesPlayed(void*) { m_bButterfliesPlayed = true; }

// Works out the pictures from the flags and the difficulty alone, so it may be called at any time
// and repeatedly. Callers set their flags first.
void TScreen_11::RefreshSceneObjects() {
    TLocationScene::RefreshSceneObjects();
    const int difficulty = CurrentDifficulty();
    SetVisible("Particle_zoom_1", difficulty == 1 && !m_bSpadeUsed);
    if (difficulty != 1)
        SetVisible("Particle_zoom_2", false); // at the easy level as its layout has it
    SetVisible("Particle_zoom_3", difficulty == 1 && !m_bButterfliesTaken);
    // The wheel's sparkles need the first close-up open as well as the wheel still missing.
    const bool wheelSparkles = !m_bTrolleyWheelSet && m_bZoom1;
    SetVisible("z1_Particle_trolley_wheel", wheelSparkles);
    SetVisible("z1_Particle_use_all", wheelSparkles);
    SetVisible("steel_axle", !m_bSteelAxleTaken);
    SetVisible("weighty_yoke", !m_bWeightyYokeTaken);
    SetVisible("basket_with_clay", m_bBaskBasketUsed && !m_bRedStuffTaken);
    // These four pictures follow one another: no jack shows "trolley_no_weels", jack in shows
    // "trolley_lifting_jack", wheel on shows "trolley_weels", pushed off shows "trolley_fallen".
    // Since the steps can't be done out of order, one shows at a time; fitting the axle changes
    // none of them.
    SetVisible("trolley_no_weels", !m_bLiftJackUsed);
    SetVisible("trolley_lifting_jack", m_bLiftJackUsed && !m_bTrolleyWheelSet);
    SetVisible("trolley_weels", m_bTrolleyWheelSet && !m_bTrolleyGoPlayed);
    SetVisible("trolley_fallen", m_bTrolleyGoPlayed);
    SetVisible("hat", !m_bPumpkinCutUsed);
    for (const char* light : {"bliki1", "light1", "light2", "light3"})
        SetVisible(light, m_bLantern2Used);
}

// ---- hints ----

TRoadProgress TScreen_11::Progress() const {
    // A plain copy of the flags, so that RoadHint and RoadOwnWork can decide without the scene.
    // Only m_bButterfliesPlayed is left out, as it concerns a picture and not a step of play.
    TRoadProgress p;
    p.zoom1 = m_bZoom1;
    p.zoom2 = m_bZoom2;
    p.zoom3 = m_bZoom3;
    p.jackUsed = m_bLiftJackUsed;
    p.axleUsed = m_bSteelAxleUsed;
    p.wheelSet = m_bTrolleyWheelSet;
    p.trolleyGone = m_bTrolleyGoPlayed;
    p.spadeUsed = m_bSpadeUsed;
    p.axleTaken = m_bSteelAxleTaken;
    p.yokeTaken = m_bWeightyYokeTaken;
    p.basketUsed = m_bBaskBasketUsed;
    p.redStuffTaken = m_bRedStuffTaken;
    p.hatOff = m_bHatClicked;
    p.penknifeUsed = m_bPenKnifeUsed;
    p.pumpkinCut = m_bPumpkinCutUsed;
    p.lanternUsed = m_bLantern2Used;
    p.butterfliesTaken = m_bButterfliesTaken;
    return p;
}

// A pickable that can be pointed at comes first; the road's rules are asked only when there is
// none.
bool TScreen_11::MakeHint() {
    if (HintPickableObject())
        return true;
    const auto holds = [](const char* item) { return Carries(item); };
    return GiveHint(RoadHint(Progress(), holds, HasOpenTaskFromHere(kYardState)));
}

// The road and the yard ask each other, so the visited list is what ends the search: a scene
// already on it answers false. The road's own work is tested first, and the neighbours are asked
// only if there is none.
bool TScreen_11::HasOpenTask(std::vector<int>& visited) {
    if (!Visit(visited))
        return false;
    return RoadOwnWork(Progress(), [](const char* item) { return Carries(item); }) ||
           HasOpenTaskIn(kIslandState, visited) || HasOpenTaskIn(kYardState, visited);
}

// ---- the saved state ----

void TScreen_11::Describe(TSceneSave& save) {
    // A flag added to the class needs its line here too, or it is not among the values this scene
    // hands to the save.
    save.Bool("m_bZoom1", m_bZoom1);
    save.Bool("m_bZoom2", m_bZoom2);
    save.Bool("m_bZoom3", m_bZoom3);
    save.Bool("m_bBaskBasketUsed", m_bBaskBasketUsed);
    save.Bool("m_bSteelAxleTaken", m_bSteelAxleTaken);
    save.Bool("m_bWeightyYokeTaken", m_bWeightyYokeTaken);
    save.Bool("m_bRedStuffTaken", m_bRedStuffTaken);
    save.Bool("m_bLiftJackUsed", m_bLiftJackUsed);
    save.Bool("m_bSteelAxleUsed", m_bSteelAxleUsed);
    save.Bool("m_bTrolleyWheelSet", m_bTrolleyWheelSet);
    save.Bool("m_bTrolleyGoPlayed", m_bTrolleyGoPlayed);
    save.Bool("m_bSpadeUsed", m_bSpadeUsed);
    save.Bool("m_bPenKnifeUsed", m_bPenKnifeUsed);
    save.Bool("m_bPumpkinCutUsed", m_bPumpkinCutUsed);
    save.Bool("m_bLantern2Used", m_bLantern2Used);
    save.Bool("m_bHatClicked", m_bHatClicked);
    save.Bool("m_bButterfliesTaken", m_bButterfliesTaken);
    save.Bool("m_bButterfliesPlayed", m_bButterfliesPlayed);
    save.PlayState("z1_use_lifting_jack", kUseJack);
    save.PlayState("z1_use_steel_axle", kUseAxle);
    save.PlayState("z1_trolley_go", kTrolleyGo);
    // The spade, basket, butterflies and lantern animations carry the callbacks they were started
    // with. Without them a restored animation would end with nothing called, and the coal, for
    // one, would not reach the player.
    save.PlayState("z1_use_spade", kUseSpade, this, &TScreen_11::OnSpadeDone);
    save.PlayState("z1_put_trolley_wheel", kPutWheel);
    save.PlayState("use_bast-basket", kUseBasket, this, &TScreen_11::OnBasketFilled);
    save.PlayState("z3_loop", kPumpkinLoop);
    save.PlayState("z3_butterflyes", kButterflies, this, &TScreen_11::OnButterfliesPlayed);
    save.PlayState("z3_hat", kHat);
    save.PlayState("z3_use_penknife", kUsePenknife);
    save.PlayState("z3_use_lantern", kUseLantern, this, &TScreen_11::OnLanternPlaced);
    save.PlayState("z3_pumpkin_cut", kPumpkinCut);
}
