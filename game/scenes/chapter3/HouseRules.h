#pragma once
// The rules of the old man's house as plain functions: the cupboard's three locks, what
// the stove takes and in which order, the hints and the open work. The scene carries them
// out; tests read them as tables.
#include "game/gameplay/SceneHint.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The items the house takes and gives, as the inventory names them.
namespace house_items {
constexpr const char* kChair = "inventory_chair";
constexpr const char* kOvenfork = "inventory_ovenfork";
constexpr const char* kFlower = "inventory_daydream_flower";
constexpr const char* kTeaBrick = "inventory_tea_brick";
constexpr const char* kSleepingTea = "inventory_sleeping_tea";
constexpr const char* kCup = "inventrory_cup_of_water";
constexpr const char* kFan = "inventrory_fan";
constexpr const char* kKindling = "inventrory_kindling";
constexpr const char* kRedCandle = "inventory_red_candle";
constexpr const char* kBurningKindling = "inventory_burning_kindling";
} // namespace house_items

// ---- the cupboard ----

// Locks 0, 1 and 2: true stands open.
using THouseLocks = std::array<bool, 3>;

// The locks a press on lock target 1, 2 or 3 toggles, in order; none for another number.
std::vector<int> LockToggles(int target);
// The press toggles them: each (lock, now open) in order.
std::vector<std::pair<int, bool>> PressLock(THouseLocks& locks, int target);
bool AllLocksOpen(const THouseLocks& locks);

// ---- the stove ----

struct TStoveState {
    bool cupUsed = false;
    bool fanUsed = false; // the fire burns
    bool kindlingUsed = false;
    bool flowerUsed = false;
    bool teaBrickUsed = false;
    bool flowerPlays = false;   // the flower's animation runs
    bool teaBrickPlays = false; // the tea brick's
};

enum class TStoveAct { kNothing, kSay, kPourWater, kFan, kKindling, kFlower, kTeaBrick };

struct TStoveAnswer {
    TStoveAct act = TStoveAct::kNothing;
    const char* message = nullptr; // English, for kSay
};

// What an item (empty: none) on a target of the stove's close-up does.
TStoveAnswer StoveUse(const TStoveState& stove, const std::string& target, const std::string& held);

// ---- hints and open work ----

constexpr int kHouseCellarDoorState = 42, kHouseAtticState = 43, kHouseCellarState = 44;

struct THouseProgress {
    bool zoom1 = false, zoom2 = false, zoom3 = false;
    bool chairUsed = false, ovenforkUsed = false, z1DoorOpened = false;
    bool teaUsed = false, carpetRemoved = false, soporificTaken = false;
    bool chairTaken = false, ovenForkTaken = false, flowerTaken = false;
    bool kerchiefTaken = false, teaBrickTaken = false;
    THouseLocks locks{};
    bool cupUsed = false, fanUsed = false, kindlingUsed = false, splinterTaken = false;
    bool flowerUsed = false, teaBrickUsed = false, sleepingTeaTaken = false, teaClicked = false;
    bool redCandleUsed = false, burningKindlingUsed = false, cellarHandleTaken = false;
    bool hatClicked = false, knifeClicked = false, fanTaken = false, kindleTaken = false;
    // The stove can still be opened ("Target_zoom_1" registered): only then does a cup of
    // water count, since it gates nothing and may arrive after the stove is done.
    bool stoveOpenable = false;
    // The cellar door's progress: 0 no handle, 1 or more the handle fitted, 3 open.
    int cellarDoor = 0;
};

using THouseCarries = std::function<bool(const char* item)>;
// Whether the scene of that state has work (HasOpenTask or HasOpenTaskFrom the house).
using THouseAsks = std::function<bool(int state)>;

// The hint after a pickable was not pointed at: the open close-up's rules, else the room's.
TSceneHint HouseHint(const THouseProgress& p, const THouseCarries& carries, const THouseAsks& openFrom);
// The house's own open work, its neighbours asked in turn.
bool HouseWork(const THouseProgress& p, const THouseCarries& carries, const THouseAsks& openIn);
