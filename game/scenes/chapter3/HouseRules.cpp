/*
 * Chooses the stove's reactions, the hints and the open-work answer from a snapshot of progress
 * and from callbacks that look up items and neighbouring scenes. HouseHint answers from the open
 * close-up if there is one, else from the room's steps, and falls back to WhereNext. HouseWork
 * walks the same steps but returns only yes or no. The Waits functions repeat the conditions of
 * the matching Hint functions, so a changed step has to be changed in both, or the hint and the
 * open work disagree. PressLock is the one function here that modifies what it is given.
 */
#include "game/scenes/chapter3/HouseRules.h"

namespace {

using namespace house_items;

const char* const kNoFire = "I have to light a fire and boil water first.";

TStoveAnswer Say(const char* message) { return {TStoveAct::kSay, message}; }

// The kettle: the ingredients go in once the fire burns, never while the other's plays.
TStoveAnswer Kettle(const TStoveState& s, const std::string& held) {
    if (held.empty()) {
        if (!s.fanUsed)
            return Say(kNoFire);
        if (s.flowerUsed)
            return Say("Now we have to add a brick of tea to make a sleeping tea.");
        if (s.teaBrickUsed)
            return Say("Now we have to add a daydream flower to make a sleeping tea.");
        return Say("Now I may brew a sleeping tea. I'd better add a brick of tea and daydream flower.");
    }
    const bool flower = held == kFlower;
    if (!flower && held != kTeaBrick)
        return {};
    // Tested before the fire, so an ingredient offered while the other's animation runs gets
    // silence even where the fire message would also apply.
    if (flower ? s.teaBrickPlays : s.flowerPlays)
        return {}; // refused without a word
    if (!s.fanUsed)
        return Say(kNoFire);
    return {flower ? TStoveAct::kFlower : TStoveAct::kTeaBrick, nullptr};
}

TStoveAnswer Fire(const TStoveState& s, const std::string& held) {
    if (held.empty())
        return Say("I'd better fan a fire from this smouldering embers.");
    // The fan is accepted at any time, while the kindling further down needs fanUsed first and
    // otherwise gets only a message.
    if (held == kFan)
        return {TStoveAct::kFan, nullptr};
    if (held == kRedCandle)
        return Say("No-no I'd better not try to fire it up from the coals directly - they are so hot that candle "
                   "would rather melt than fire up.");
    if (held == kKindling)
        return s.fanUsed ? TStoveAnswer{TStoveAct::kKindling, nullptr} : Say("I need to use fan here...");
    return {};
}

TSceneHint StoveHint(const THouseProgress& p, const THouseCarries& carries) {
    // The first match wins, so with the fire burning and both ingredients carried the flower is
    // hinted before the tea brick. The second argument of At and the argument of Nowhere say
    // whether the hint is spent.
    if (p.stoveOpenable && !p.cupUsed && carries(kCup))
        return TSceneHint::At("z1_Target_use_cup_of_water", true, "I should use cup of water here...");
    if (p.fanUsed && !p.flowerUsed && carries(kFlower))
        return TSceneHint::At("z1_soporific", true, "I should use daydream flower here...");
    if (p.fanUsed && !p.teaBrickUsed && carries(kTeaBrick))
        return TSceneHint::At("z1_soporific", true, "I should use tea brick here...");
    if (p.flowerUsed && p.teaBrickUsed && !p.sleepingTeaTaken)
        return TSceneHint::Nowhere(true);
    // Stands before the kindling because that test does not ask for fanUsed: with both items
    // carried, the player is sent to fan the embers first.
    if (!p.fanUsed && carries(kFan))
        return TSceneHint::At("z1_Target_use_fan", true, "I should use fan here...");
    if (!p.kindlingUsed && carries(kKindling))
        return TSceneHint::At("z1_Target_use_fan", true, "I should use kindling here...");
    return TSceneHint::Outside();
}

TSceneHint HatchHint(const THouseProgress& p, const THouseCarries& carries) {
    const char* const candle = "z2_Target_use_candle_burning_kindling";
    // The three steps up to the kindling are strict: each returns until it is done, so nothing
    // later is hinted before it. The candle steps after them also need the item carried, and
    // without it the chain can run through to Outside.
    if (!p.fanTaken)
        return TSceneHint::Nowhere(true);
    if (!p.knifeClicked)
        return TSceneHint::At("z2_Target_click_knife", true);
    if (!p.kindleTaken)
        return TSceneHint::Nowhere(true);
    if (!p.redCandleUsed && carries(kRedCandle))
        return TSceneHint::At(candle, true, "The candle can be set here...");
    if (p.redCandleUsed && !p.burningKindlingUsed && carries(kBurningKindling))
        return TSceneHint::At(candle, true, "The burning kindling can be used here...");
    if (p.burningKindlingUsed && !p.hatClicked)
        return TSceneHint::At("z2_hat", true);
    if (p.hatClicked && !p.cellarHandleTaken)
        return TSceneHint::Nowhere(true);
    return TSceneHint::Outside();
}

TSceneHint CupboardHint(const THouseProgress& p) {
    // Tea and tea brick are not considered until the locks are open and the kerchief is taken.
    // Unlike the stove and the hatch, the Nowhere answers here leave the hint unspent.
    if (!AllLocksOpen(p.locks))
        return {TSceneHint::Where::kNowhere, nullptr, "I should open the lock in correct order...", true};
    if (!p.kerchiefTaken)
        return TSceneHint::Nowhere(false);
    if (!p.teaClicked)
        return TSceneHint::At("z3_Target_tea", true);
    if (!p.teaBrickTaken)
        return TSceneHint::Nowhere(false);
    return TSceneHint::Outside();
}

// The stove's work: the same rules point the way from the room and count as open work.
bool StoveWaits(const THouseProgress& p, const THouseCarries& carries) {
    // One term for each of StoveHint's steps, in the same order. Here the order does not affect
    // the result, since a single true term is enough.
    return (p.stoveOpenable && !p.cupUsed && carries(kCup)) || (p.fanUsed && !p.flowerUsed && carries(kFlower)) ||
           (p.fanUsed && !p.teaBrickUsed && carries(kTeaBrick)) ||
           (p.flowerUsed && p.teaBrickUsed && !p.sleepingTeaTaken) || (!p.fanUsed && carries(kFan)) ||
           (!p.kindlingUsed && carries(kKindling));
}

bool HatchWaits(const THouseProgress& p, const THouseCarries& carries) {
    return !p.fanTaken || !p.knifeClicked || !p.kindleTaken || (!p.redCandleUsed && carries(kRedCandle)) ||
           (p.redCandleUsed && !p.burningKindlingUsed && carries(kBurningKindling)) ||
           (p.burningKindlingUsed && !p.hatClicked) || (p.hatClicked && !p.cellarHandleTaken);
}

bool CupboardDone(const THouseProgress& p) {
    return AllLocksOpen(p.locks) && p.kerchiefTaken && p.teaClicked && p.teaBrickTaken;
}

// Where to go next: always a room target, the hint left charged.
TSceneHint WhereNext(const THouseProgress& p, const THouseCarries& carries) {
    // The stove comes before the hatch and the hatch before the cupboard. The way out is pointed
    // at only when all three have nothing left.
    if (StoveWaits(p, carries))
        return TSceneHint::At("Target_zoom_1", false);
    if (HatchWaits(p, carries))
        return TSceneHint::At("Target_zoom_2", false);
    return TSceneHint::At(CupboardDone(p) ? "Target_Back" : "Target_zoom_3", false);
}

} // namespace

std::vector<int> LockToggles(int target) {
    switch (target) {
    case 1: return {0};
    case 2: return {0, 1};
    case 3: return {1, 2};
    default: return {};
    }
}

std::vector<std::pair<int, bool>> PressLock(THouseLocks& locks, int target) {
    std::vector<std::pair<int, bool>> changes;
    // Each change is recorded after its toggle, so the pair carries the new state. From all
    // closed, target 3 opens locks 1 and 2, and target 1 then opens lock 0, which makes
    // AllLocksOpen true. Pressing the same target twice restores the locks. An unknown target
    // leaves them alone and returns an empty list.
    for (int lock : LockToggles(target)) {
        locks[size_t(lock)] = !locks[size_t(lock)];
        changes.emplace_back(lock, locks[size_t(lock)]);
    }
    return changes;
}

bool AllLocksOpen(const THouseLocks& locks) { return locks[0] && locks[1] && locks[2]; }

TStoveAnswer StoveUse(const TStoveState& stove, const std::string& target, const std::string& held) {
    // Picks the rule by the clicked target's name. A name that matches none of the three yields
    // kNothing, as does an unsuitable item on the water target.
    if (target == "z1_Target_use_cup_of_water") {
        if (held.empty())
            return Say("A water could be boiled here.");
        return held == kCup ? TStoveAnswer{TStoveAct::kPourWater, nullptr} : TStoveAnswer{};
    }
    if (target == "z1_Target_use_fan")
        return Fire(stove, held);
    if (target == "z1_soporific")
        return Kettle(stove, held);
    return {};
}

TSceneHint HouseHint(const THouseProgress& p, const THouseCarries& carries, const THouseAsks& openFrom) {
    // An open close-up answers alone, even when its answer is Outside; the room's steps below are
    // not tried then. If more than one flag were set, the lowest number would win.
    if (p.zoom1)
        return StoveHint(p, carries);
    if (p.zoom2)
        return HatchHint(p, carries);
    if (p.zoom3)
        return CupboardHint(p);
    // The room's own steps are hinted only once the chair, the oven fork and the flower are all
    // taken. Until then, and when none of the steps inside applies, WhereNext chooses the target.
    if (p.chairTaken && p.ovenForkTaken && p.flowerTaken) {
        if (!p.z1DoorOpened)
            return TSceneHint::At("Target_zoom_1", true);
        if (!p.chairUsed && carries(kChair))
            return TSceneHint::At("Target_use_chair_left", true, "I should use chair here...");
        if (p.chairUsed && !p.ovenforkUsed && carries(kOvenfork))
            return TSceneHint::At("Target_zoom_2", true, "I should use ovenfork here...");
        if (openFrom(kHouseAtticState))
            return TSceneHint::At("Target_Screen_18_h1", true);
        if (!p.teaUsed && carries(kSleepingTea))
            return TSceneHint::At("Target_oldman", true, "The sleeping tea can be used to lull old man... ");
        if (p.teaUsed && !p.soporificTaken)
            return TSceneHint::Nowhere(false);
        if (p.teaUsed && !p.carpetRemoved)
            return TSceneHint::At("carpet_opened_out", true);
        // Both cellar tests point at the same widget, but cellarDoor picks which state is asked:
        // at 2 the door's scene, at 3 the cellar itself.
        if (p.carpetRemoved && p.cellarDoor < 3 && openFrom(kHouseCellarDoorState))
            return TSceneHint::At("Target_Screen_19", true);
        if (p.carpetRemoved && p.cellarDoor >= 3 && openFrom(kHouseCellarState))
            return TSceneHint::At("Target_Screen_19", true);
    }
    return WhereNext(p, carries);
}

bool HouseWork(const THouseProgress& p, const THouseCarries& carries, const THouseAsks& openIn) {
    // These four count as work outright, whereas HouseHint passes a missing pickup on to
    // WhereNext.
    if (!p.chairTaken || !p.ovenForkTaken || !p.flowerTaken || !p.z1DoorOpened)
        return true;
    if (!p.chairUsed && carries(kChair))
        return true;
    if (p.chairUsed && !p.ovenforkUsed && carries(kOvenfork))
        return true;
    // The neighbour is asked only after the tests above have failed, so openIn is not called when
    // the house already has such work of its own.
    if (openIn(kHouseAtticState))
        return true;
    if (!p.teaUsed && carries(kSleepingTea))
        return true;
    // Covers two of HouseHint's steps at once: after the tea, both the soporific and the carpet
    // have to be dealt with.
    if (p.teaUsed && (!p.soporificTaken || !p.carpetRemoved))
        return true;
    if (p.carpetRemoved && p.cellarDoor < 3 && openIn(kHouseCellarDoorState))
        return true;
    if (p.carpetRemoved && p.cellarDoor >= 3 && openIn(kHouseCellarState))
        return true;
    return StoveWaits(p, carries) || HatchWaits(p, carries) || !CupboardDone(p);
}
