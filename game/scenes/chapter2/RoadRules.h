#pragma once
// The road to the station as pure rules: which of its three close-ups has a step the
// player can take, what the hint does with its progress and the inventory, and whether
// the road itself still has work for the hint graph. The road scene applies the answers;
// tests read them as tables.
#include "game/gameplay/SceneHint.h"

#include <functional>

// The road's progress: its open close-up and its three chains.
struct TRoadProgress {
    bool zoom1 = false, zoom2 = false, zoom3 = false;
    // Close-up 1, the trolley: jack, axle, wheel, the push, the spade.
    bool jackUsed = false, axleUsed = false, wheelSet = false, trolleyGone = false, spadeUsed = false;
    // Close-up 2, the cart: axle and yoke taken, the basket on the clay, the red stuff taken.
    bool axleTaken = false, yokeTaken = false, basketUsed = false, redStuffTaken = false;
    // Close-up 3, the pumpkin: hat, penknife, the cut pumpkin, lantern, butterflies.
    bool hatOff = false, penknifeUsed = false, pumpkinCut = false, lanternUsed = false, butterfliesTaken = false;
};

// Whether the inventory holds the item (its widget name).
using TRoadHolds = std::function<bool(const char* item)>;

// A step of close-up 1 the player can take now.
bool TrolleyWork(const TRoadProgress& p, const TRoadHolds& holds);
// Work in close-up 2, as the way into it counts it.
bool CartWork(const TRoadProgress& p, const TRoadHolds& holds);
// Work in close-up 3, as the way into it counts it: none once the butterflies are taken,
// whatever was left undone on the way.
bool PumpkinWork(const TRoadProgress& p, const TRoadHolds& holds);
// The road's own open work for the hint graph (its neighbours are asked after it).
bool RoadOwnWork(const TRoadProgress& p, const TRoadHolds& holds);

// The hint once no pickable took it; yardOpen: the station yard has work, asked from here.
TSceneHint RoadHint(const TRoadProgress& p, const TRoadHolds& holds, bool yardOpen);
