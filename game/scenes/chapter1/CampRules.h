#pragma once
// The archaeologists' camp as pure rules: what a click on one of its targets does, given
// the progress of its three chains and the item in the hand, and which close-up still has
// work the player can do. The camp scene applies the answers; tests read them as tables.
#include <functional>
#include <string>

// The progress of the camp's three chains.
struct TCampProgress {
    // Close-up 1: the hoist.
    bool handleSet = false, handleTurned = false, ropeCut = false, crystalTaken = false;
    // Close-up 2: the chain in the ground.
    int digs = 0;
    bool chestKeyTaken = false;
    // Close-up 3: the lantern and the tent's chain.
    bool fuelled = false, lit = false, lanternTaken = false;
    bool fasteningCut[3] = {false, false, false};
};

enum class TCampAction {
    kNone,
    kToFirstLocation,
    kToExcavation,
    kToForestEdge,
    kToTent,
    kOpenZoom, // close-up `number`
    kPullChain,
    kDig,
    kLiftLantern,
    kFuelLantern,
    kLightLantern,
    kCutFastening, // fastening `number`
    kTurnHandle,
    kSetHandle,
    kCutRope,
    kEnterTent,
};

struct TCampAnswer {
    TCampAction action = TCampAction::kNone;
    int number = 0;                // the close-up or fastening, 1 to 3
    const char* message = nullptr; // English, looked up for the camp; null: none
};

// A click on the target with the held inventory item (empty: nothing held). Targets the
// camp has no rule for, and items no rule names, get nothing.
TCampAnswer CampClickRule(const TCampProgress& progress, const std::string& target, const std::string& held);

// The first close-up (1 to 3) with a step the player can take now, 0 when none; holds
// tells whether the inventory holds an item.
int CampCloseUpWithWork(const TCampProgress& progress, const std::function<bool(const char*)>& holds);

// The decimal number that follows the first `skip` characters of a name ("z3_ts2c" after
// 5 gives 2), or 0 when there is none or it lies outside lo to hi.
int NumberInName(const std::string& name, size_t skip, int lo, int hi);
