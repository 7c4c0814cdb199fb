/*
 * Decides what the bridge allows without changing anything: the functions read the progress flags
 * and the held or carried items and return an answer. BoltRule covers one click on the bolt, while
 * the two WorkWaits functions scan for a step that can be taken, the bridge's own check starting
 * with the close-up's.
 */
#include "game/scenes/chapter2/BridgeRules.h"

namespace {

const char* const kLoose =
    "This bolt is too loose to unscrew the nut and bores through. I should fixate it somehow, maybe with a wedge...";
const char* const kClickBolt = "screen\\Screen_09\\zoom_1\\z1_click_bolt.xml";
const char* const kClickWedge = "screen\\Screen_09\\zoom_1\\z1_click_wedge.xml";

TBoltAnswer Do(TBoltAction action) { return TBoltAnswer{action, nullptr, nullptr}; }
TBoltAnswer Say(const char* message, const char* shake = nullptr) { return TBoltAnswer{TBoltAction::kNone, message, shake}; }

} // namespace

TBoltAnswer BoltRule(const TBridgeProgress& p, const std::string& held) {
    if (held.empty()) {
        if (p.wrenchUsed)
            return Do(TBoltAction::kOpenDoor);
        if (!p.wedgeUsed)
            return Say(kLoose, kClickBolt);
        if (!p.hammerUsed)
            return Say("Could not hammer in a wedge tightly with my bare hands.", kClickWedge);
        // Reached with the wedge hammered in and the wrench not yet used.
        return Say("Now I can unscrew the nut. The bolt won't bore through.");
    }
    if (held == "inventory_wedge")
        return Do(TBoltAction::kSetWedge);
    if (held == "inventory_wooden_hammer")
        return p.wedgeUsed ? Do(TBoltAction::kHammerIn) : Say("I need to set wedge first...");
    // A wedge that is set but not hammered in is not enough: the wrench then gets the same refusal
    // and shake as on an untouched bolt.
    if (held == "inventory_wrench2")
        return p.hammerUsed ? Do(TBoltAction::kUnscrew) : Say(kLoose, kClickBolt);
    // An empty answer carries kNone and two null pointers.
    return {};
}

// A step counts when its item is carried and its flag is still unset, or when an earlier step has
// uncovered something not yet taken. With trowelUsed set and longRopeTaken not, the answer is true
// without asking the inventory.
bool BridgeCloseUpWorkWaits(const TBridgeProgress& p, const THolds& holds) {
    // The moss and the rope under it.
    if ((!p.trowelUsed && holds("inventory_trowel")) || (p.trowelUsed && !p.longRopeTaken))
        return true;
    // The bolt, step by step, then the small door.
    if ((!p.wedgeUsed && holds("inventory_wedge")) || (p.wedgeUsed && !p.hammerUsed && holds("inventory_wooden_hammer")) ||
        (p.hammerUsed && !p.wrenchUsed && holds("inventory_wrench2")) || (p.wrenchUsed && !p.smallDoorOpen))
        return true;
    // The brush behind the door, the cobweb and the glove under it.
    return (p.smallDoorOpen && !p.brushTaken) || (p.smallDoorOpen && !p.brushUsed && holds("inventory_brush")) ||
           (p.brushUsed && !p.gloveTaken);
}

bool BridgeWorkWaits(const TBridgeProgress& p, const THolds& holds) {
    if (BridgeCloseUpWorkWaits(p, holds))
        return true;
    // Neither of these asks for an item, so until both are done the bridge reports work whatever
    // the player carries.
    if (!p.boardSet || !p.wedgeTaken)
        return true;
    if ((!p.nailDrawerUsed && holds("inventory_naildrawer")) || (p.nailDrawerUsed && !p.hammerTaken))
        return true;
    // An unset board has already returned true above, so the rope alone decides here.
    return p.boardSet && !p.ropeTied && holds("inventory_long_rope");
}
