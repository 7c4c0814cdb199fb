#pragma once
// The bridge as pure rules: what a click on the loose bolt does with the item in the
// hand, and which of the bridge's steps the player can take now. The bridge scene applies
// the answers; tests read them as tables.
#include <functional>
#include <string>

// The bridge's progress, as the scene's flags hold it.
struct TBridgeProgress {
    // Close-up 1: the moss over the long rope.
    bool trowelUsed = false, longRopeTaken = false;
    // Close-up 1: the loose bolt of the small door, the brush behind it.
    bool wedgeUsed = false, hammerUsed = false, wrenchUsed = false, smallDoorOpen = false, brushTaken = false;
    // Close-up 1: the cobweb over the glove.
    bool brushUsed = false, gloveTaken = false;
    // The bridge itself: the wedge on the ground, the board, the crate, the rope tied.
    bool wedgeTaken = false, boardSet = false, nailDrawerUsed = false, hammerTaken = false, ropeTied = false;
};

enum class TBoltAction { kNone, kOpenDoor, kSetWedge, kHammerIn, kUnscrew };

struct TBoltAnswer {
    TBoltAction action = TBoltAction::kNone;
    const char* message = nullptr; // English, looked up for the bridge; null: none
    const char* shake = nullptr;   // the one-shot animation of a refused try; null: none
};

// A click on the bolt with the held inventory item (empty: nothing held). An empty hand is
// tried against the wrench first, then the wedge, then the hammer; items no rule names get
// nothing.
TBoltAnswer BoltRule(const TBridgeProgress& progress, const std::string& held);

// holds tells whether the inventory holds an item.
using THolds = std::function<bool(const char*)>;

// A step inside close-up 1 that the player can take now.
bool BridgeCloseUpWorkWaits(const TBridgeProgress& progress, const THolds& holds);
// A step on the bridge (its close-up included) that the player can take now; the board
// and the wedge on the ground count until they are done.
bool BridgeWorkWaits(const TBridgeProgress& progress, const THolds& holds);
