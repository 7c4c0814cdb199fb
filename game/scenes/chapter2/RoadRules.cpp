/*
 * Answers what can be done on the road from a progress record and a question about the inventory,
 * keeping no state of its own. RoadHint serves an open close-up first, walking its chain in the
 * order of play; with none open it asks TrolleyWork, CartWork and PumpkinWork in turn and points
 * at the first close-up with work. RoadOwnWork folds the same chains into one yes or no, with a
 * slightly different rule for the pumpkin.
 */
#include "game/scenes/chapter2/RoadRules.h"

namespace {

const char* const kJack = "inventory_lifting_jack";
const char* const kAxle = "inventory_steel_axle";
const char* const kSpade = "inventory_spade";
const char* const kBasket = "inventory_bast-basket";
const char* const kPenknife = "inventory_penknife";
const char* const kLantern = "inventory_lantern2";
// The penknife and the lantern are both used on this one widget.
const char* const kPumpkin = "z3_Target_use_penknife_lantern";

using Where = TSceneHint::Where;

} // namespace

bool TrolleyWork(const TRoadProgress& p, const TRoadHolds& holds) {
    // A step that needs an item counts only while the item is carried; the wheel and the push need
    // none. With the trolley gone and no spade carried the answer is false, although the spade's
    // step is still ahead.
    return (!p.jackUsed && holds(kJack)) || (!p.axleUsed && p.jackUsed && holds(kAxle)) ||
           (p.axleUsed && !p.wheelSet) || (p.wheelSet && !p.trolleyGone) ||
           (p.trolleyGone && !p.spadeUsed && holds(kSpade));
}

bool CartWork(const TRoadProgress& p, const TRoadHolds& holds) {
    return !p.yokeTaken || !p.axleTaken || (!p.basketUsed && holds(kBasket)) || (p.basketUsed && !p.redStuffTaken);
}

bool PumpkinWork(const TRoadProgress& p, const TRoadHolds& holds) {
    if (p.butterfliesTaken)
        return false; // the close-up is closed for good; a hat left on changes nothing
    // The lantern's flag can stand alone at the end because the return above leaves only the case
    // where the butterflies are not yet taken.
    return !p.hatOff || (!p.penknifeUsed && holds(kPenknife)) || (p.penknifeUsed && !p.pumpkinCut) ||
           (p.hatOff && !p.lanternUsed && holds(kLantern)) || p.lanternUsed;
}

bool RoadOwnWork(const TRoadProgress& p, const TRoadHolds& holds) {
    // From the yoke on, these terms repeat CartWork; the two must change together, or the hint
    // graph and the road's own hint would disagree about the cart.
    if (TrolleyWork(p, holds) || !p.yokeTaken || !p.axleTaken || (!p.basketUsed && holds(kBasket)) ||
        (p.basketUsed && !p.redStuffTaken))
        return true;
    // A used penknife and an uncut pumpkin count for the hint only.
    return !p.butterfliesTaken && (!p.hatOff || (!p.pumpkinCut && holds(kPenknife)) ||
                                   (p.hatOff && !p.lanternUsed && holds(kLantern)) || p.lanternUsed);
}

TSceneHint RoadHint(const TRoadProgress& p, const TRoadHolds& holds, bool yardOpen) {
    // Each close-up's block ends in a return, so the hints toward other places below are reached
    // only with no close-up open.
    if (p.zoom1) {
        if (!p.jackUsed && holds(kJack))
            return TSceneHint::At("z1_Target_use_all", true, "I should use lifting jack here...");
        if (!p.axleUsed && p.jackUsed && holds(kAxle))
            return TSceneHint::At("z1_Target_use_all", true, "I should use steel axle here...");
        if (p.axleUsed && !p.wheelSet)
            return {Where::kUsable, nullptr, nullptr, true};
        if (p.wheelSet && !p.trolleyGone)
            return TSceneHint::At("z1_trolley2_empty", true);
        if (p.trolleyGone && !p.spadeUsed && holds(kSpade))
            return TSceneHint::At("z1_Target_use_spade", true, "I should use spade here...");
        return TSceneHint::Outside();
    }
    if (p.zoom2) {
        // Either part still on the cart comes before the clay, even when the basket is already
        // carried.
        if (!p.yokeTaken || !p.axleTaken)
            return TSceneHint::Nowhere(false);
        if (!p.basketUsed && holds(kBasket))
            return TSceneHint::At("z2_Target_red_clay", true, "I should use bast basket here...");
        if (p.basketUsed && !p.redStuffTaken)
            return TSceneHint::Nowhere(false); // the clay is still being scooped
        return TSceneHint::Outside();
    }
    if (p.zoom3) {
        if (!p.butterfliesTaken) {
            // The hat's own widget: the one the message asks for.
            if (!p.hatOff)
                return TSceneHint::At("z3_hat", true, "I should take off hat...");
            if (!p.penknifeUsed && holds(kPenknife))
                return TSceneHint::At(kPumpkin, true, "I should use pen knife here...");
            if (p.penknifeUsed && !p.pumpkinCut)
                return TSceneHint::At("z3_pumpkin_cut", true);
            // This is reached with the pumpkin cut, or with the penknife neither used nor carried;
            // in the second case a carried lantern is hinted at the uncut pumpkin.
            if (!p.lanternUsed && holds(kLantern))
                return TSceneHint::At(kPumpkin, true, "I should use lantern here...");
            if (p.lanternUsed)
                return TSceneHint::Nowhere(false); // the butterflies are on their way
        }
        return TSceneHint::Outside();
    }
    // The hints toward the road's own close-ups leave the hint charged.
    if (TrolleyWork(p, holds))
        return TSceneHint::At("Target_zoom_1", false);
    if (CartWork(p, holds))
        return TSceneHint::At("Target_zoom_2", false);
    if (PumpkinWork(p, holds))
        return TSceneHint::At("Target_zoom_3", false);
    // With no work left in the three close-ups, the yard is named if it has some, otherwise the
    // way back.
    return TSceneHint::At(yardOpen ? "Target_Screen_12" : "Target_Back", false);
}
