/*
 * Decides from progress flags, the inventory and the caller's ask function what is left to do in
 * the yard and where the hint points. Each close-up has a pair of functions: one says whether
 * there is work, the other picks the hint. The two must test the same conditions, because YardHint
 * sends the player to a close-up on the first one's word and, once it is open, takes its answer
 * from the second. Nothing is stored here; the order of the tests sets the priority.
 */
#include "game/scenes/chapter2/YardRules.h"

namespace {

const char* const kMetalSaw = "inventory_metal-working_saw";
const char* const kCloth = "inventory_cloth_wrapping";
const char* const kOiler = "inventory_oiler";
const char* const kClamp = "inventory_clamp";
const char* const kCoal = "inventory_coal";
const char* const kYoke = "inventory_weighty_yoke";
const char* const kCrack = "z2_Target_use_all";
const char* const kLever = "z3_Target_use_oiler_click_richag";

// The first matching test wins, so the order is the order of play. Outside is reached exactly when
// OuthouseWork is false for the same progress and inventory.
TSceneHint OuthouseHint(const TYardProgress& p, const TYardHolds& holds) {
    if (!p.sawUsed && holds(kMetalSaw))
        return TSceneHint::At("z1_Target_use_metal-working_saw", true, "Metal working saw can be used on the lock...");
    if (p.sawUsed && !p.doorOpened)
        return TSceneHint::At("z1_door", true);
    // Tools lying there are the pickables' hint.
    if (p.doorOpened && (!p.jackTaken || !p.hammerTaken))
        return TSceneHint::Nowhere();
    if (p.doorOpened && !p.gazetteRead)
        return TSceneHint::At("z1_gazette", true);
    // Reading the gazette opens this step, and it comes before the cabinet: with the handle still
    // to take, the cabinet is not hinted yet.
    if (p.gazetteRead && !p.sawHandleTaken)
        return TSceneHint::Nowhere();
    if (p.doorOpened && !p.cabinetOpened)
        return TSceneHint::At("z1_tumbochk", true);
    if (p.cabinetOpened && !p.oilerTaken)
        return TSceneHint::Nowhere();
    return TSceneHint::Outside();
}

// Cloth, oiler and clamp all go on the same target, so the flags decide which tool is named. A
// step whose tool is not held gives no hint: with the cloth used and no oiler in the inventory,
// the result is Outside.
TSceneHint PipeHint(const TYardProgress& p, const TYardHolds& holds) {
    if (!p.clothUsed && holds(kCloth))
        return TSceneHint::At(kCrack, true, "I should use cloth wrapping here...");
    if (p.clothUsed && !p.pipeOiled && holds(kOiler))
        return TSceneHint::At(kCrack, true, "I should use oiler here...");
    if (p.pipeOiled && !p.clampUsed && holds(kClamp))
        return TSceneHint::At(kCrack, true, "I should use clamp here...");
    if (p.clothUsed && p.pipeOiled && p.clampUsed && !p.waterStarted)
        return TSceneHint::At("z2_valve", true);
    return TSceneHint::Outside();
}

TSceneHint CabHint(const TYardProgress& p, const TYardHolds& holds, const TYardAsk& ask) {
    if (!p.skeletonSeen)
        return TSceneHint::At("z3_ani_skeleton", true);
    // Asked only after the skeleton has been seen, because the return above comes first.
    if (ask(kYardPuzzleState))
        return TSceneHint::At("z3_Target_Screen_12_p1", true);
    if (!p.clampTaken)
        return TSceneHint::Nowhere();
    if (!p.leverOiled && holds(kOiler))
        return TSceneHint::At(kLever, true, "The oiler can help here...");
    // The lever's second use, a plain click, needs the water from the pipe close-up and the coal
    // from this one. Until both are there, an oiled lever gives no hint.
    if (p.leverOiled && !p.fireStarted && p.coalUsed && p.waterStarted)
        return TSceneHint::At(kLever, true);
    if (!p.coalUsed && holds(kCoal))
        return TSceneHint::At("z3_Target_use_coal", true, "The coal can be used here...");
    if (p.fireStarted && !p.yokeUsed && holds(kYoke))
        return TSceneHint::At("z3_tutu_handle", true, "The weighty yoke can be used here...");
    return TSceneHint::Outside();
}

} // namespace

// Counts a step that needs a tool only while the inventory holds it, so the close-up does not draw
// the player in for something that cannot be done yet. A change to a condition here belongs in
// OuthouseHint as well.
bool OuthouseWork(const TYardProgress& p, const TYardHolds& holds) {
    return (!p.sawUsed && holds(kMetalSaw)) || (p.sawUsed && !p.doorOpened) || (p.doorOpened && !p.jackTaken) ||
           (p.doorOpened && !p.hammerTaken) || (p.doorOpened && !p.gazetteRead) ||
           (p.gazetteRead && !p.sawHandleTaken) || (p.doorOpened && !p.cabinetOpened) ||
           (p.cabinetOpened && !p.oilerTaken);
}

bool PipeWork(const TYardProgress& p, const TYardHolds& holds) {
    return (!p.clothUsed && holds(kCloth)) || (p.clothUsed && !p.pipeOiled && holds(kOiler)) ||
           (p.pipeOiled && !p.clampUsed && holds(kClamp)) ||
           (p.clothUsed && p.pipeOiled && p.clampUsed && !p.waterStarted);
}

bool CabWork(const TYardProgress& p, const TYardHolds& holds, const TYardAsk& ask) {
    // Evaluation stops at the first true term, so ask is not called before the skeleton has been
    // seen, just as in CabHint.
    return !p.skeletonSeen || ask(kYardPuzzleState) || !p.clampTaken || (!p.leverOiled && holds(kOiler)) ||
           (p.leverOiled && !p.fireStarted && p.coalUsed && p.waterStarted) || (!p.coalUsed && holds(kCoal)) ||
           (p.fireStarted && !p.yokeUsed && holds(kYoke));
}

bool YardWork(const TYardProgress& p, const TYardHolds& holds, const TYardAsk& ask) {
    // The cheap flag comes first: before the switch is thrown the answer is already true and
    // neither neighbouring scene is asked.
    return !p.switched || ask(kYardHallState) || ask(kYardUnderTrainState) || OuthouseWork(p, holds) ||
           PipeWork(p, holds) || CabWork(p, holds, ask);
}

TSceneHint YardHint(const TYardProgress& p, const TYardHolds& holds, const TYardAsk& ask) {
    // An open close-up answers alone, even when its answer is Outside; the yard's own targets are
    // considered only with all three closed.
    if (p.zoom1)
        return OuthouseHint(p, holds);
    if (p.zoom2)
        return PipeHint(p, holds);
    if (p.zoom3)
        return CabHint(p, holds, ask);
    // The switch and the ways to the station hall and under the train use the hint up.
    if (!p.switched)
        return TSceneHint::At("Target_perevedistrelki", true);
    if (ask(kYardHallState))
        return TSceneHint::At("Target_Screen_22", true);
    if (ask(kYardUnderTrainState))
        return TSceneHint::At("Target_Screen_12_h1", true);
    // These pass false where the targets above pass true: pointing at a close-up or at the way
    // back does not use the hint up.
    if (OuthouseWork(p, holds))
        return TSceneHint::At("Target_zoom_1", false);
    if (PipeWork(p, holds))
        return TSceneHint::At("Target_zoom_2", false);
    if (CabWork(p, holds, ask))
        return TSceneHint::At("Target_zoom_3", false);
    return TSceneHint::At("Target_Back", false);
}
