/*
 * Answers what a press or a held item does in the village, and whether any step there can be taken
 * now. Nothing is stored here: the caller passes the current flags in and applies the returned
 * message, animation or action. The work tests build on one another, with the village's answer
 * joining those of the three close-ups.
 */
#include "game/scenes/chapter3/VillageRules.h"

#include <algorithm>

namespace {

const char* const kBucketStuck = "Could not get a bucket up any further, maybe I could grapple a horn by something long "
                                 "with a hook.";
const char* const kShakeBucket = "screen\\screen_17\\zoom_1\\z1_click_kolodets.xml";
const char* const kHookMissing = "Hook is missing...";
const int kCatchClicks = 4;

} // namespace

TWellAnswer TurnWinch(bool handleOn, bool bucketUp, bool wellPlays) {
    if (!handleOn)
        return {"Someone broke out a winch handle from here.", nullptr, false};
    if (!bucketUp)
        return {"Stuck up. The bucket caught on roots. Could not get it out by force.",
                "screen\\screen_17\\zoom_1\\z1_go_up.xml", true};
    // Asked only once the bucket is up: the empty answer keeps a further press from starting the
    // shake over an animation that still runs.
    if (wellPlays)
        return {};
    return {kBucketStuck, kShakeBucket, false};
}

TWellAnswer LookIntoWell(bool bucketUp, bool wellPlays) {
    if (!bucketUp)
        return {"There is something on the bottom of the well. Could not lift it up withoat a winch handle.", nullptr,
                false};
    if (wellPlays)
        return {};
    return {kBucketStuck, kShakeBucket, false};
}

bool BoatHookGrapples(bool bucketUp) { return bucketUp; }

THammerAnswer UseOnHammerPlace(THammerHeld held, bool hookSet, bool nailSet) {
    switch (held) {
    case THammerHeld::kNothing: return {"Almost done - hammer the nail down and the long boat-hook is complete."};
    // The hook comes first: a nail offered without it sets nothing and only brings the message.
    case THammerHeld::kNail: return hookSet ? THammerAnswer{nullptr, true, false} : THammerAnswer{kHookMissing};
    case THammerHeld::kHammer:
        // With both parts missing the hammer names the nail; the hook is named only once the nail
        // is set.
        if (!nailSet)
            return {"Nail is missing..."};
        if (!hookSet)
            return {kHookMissing};
        return {nullptr, false, true};
    case THammerHeld::kOther: break;
    }
    return {};
}

// With 0 clicks before, the answer is click 1 and click1.xml; with 3 it is click 4, which gives
// the nippers. A count of 7 also ends at 4, so no file beyond click4.xml is asked for.
TCatchClick ClickCatch(int clicksBefore) {
    // The count names the click's animation: it never passes the last one.
    const int clicks = std::clamp(clicksBefore + 1, 1, kCatchClicks);
    return {clicks, "screen\\screen_17\\zoom_3\\click" + std::to_string(clicks) + ".xml", clicks >= kCatchClicks};
}

TOldManAction ShowOldMan(TOldManHeld held, bool wireCut) {
    switch (held) {
    case TOldManHeld::kNothing: return wireCut ? TOldManAction::kGoAway : TOldManAction::kKnock;
    case TOldManHeld::kNippers: return TOldManAction::kCutWire;
    // A crystal shown while the wire is whole has no effect; the wire must be cut first.
    case TOldManHeld::kCrystal: return wireCut ? TOldManAction::kOpen : TOldManAction::kNothing;
    case TOldManHeld::kOther: break;
    }
    return TOldManAction::kNothing;
}

bool IsCrystal(const std::string& item) {
    // A shard matches by part of its name, so the counter's suffix does not matter; the fake must
    // match in full.
    return item.find("inventrory_crystal_shard") != std::string::npos || item == "inventrory_fake_crystal";
}

// The inventory is asked by full item name, so each counter is spelled out. A new counter would
// pass IsCrystal but has to be added here to be found.
bool CarriesCrystal(const TCarries& carries) {
    for (const char* crystal : {"inventrory_crystal_shard_cnt1", "inventrory_crystal_shard_cnt2",
                                "inventrory_crystal_shard_cnt3", "inventrory_crystal_shard_cnt4",
                                "inventrory_crystal_shard_cnt5", "inventrory_fake_crystal"})
        if (carries(crystal))
            return true;
    return false;
}

bool WellWorkWaits(const TVillageProgress& p, const TCarries& carries) {
    return !p.ruchkaUsed || !p.wellGoUpPlayed || (!p.boatHookUsed && carries("inventory_boat-hook")) ||
           (p.boatHookUsed && !p.hornTaken);
}

// Each link opens the next. Only the pliers and the hammer are looked up in the inventory; a
// missing hook or nail counts as work even when the player does not carry it.
bool PoleWorkWaits(const TVillageProgress& p, const TCarries& carries) {
    return (!p.nippersUsed && carries("inventory_pliers")) || (p.nippersUsed && !p.hookSet) ||
           (p.hookSet && !p.nailSet) || (p.nailSet && !p.hammerUsed && carries("inventory_hammer")) ||
           (p.hammerUsed && !p.boatHookTaken);
}

// With the horn used, 4 clicks made, the pliers taken and the nippers used, the answer rests on a
// carried crystal: without one nothing waits here.
bool DoorWorkWaits(const TVillageProgress& p, const TCarries& carries) {
    // While the dog guards the door its close-up cannot be opened.
    return p.hornUsed && (p.clicksOnDoor < kCatchClicks || !p.cuttingPliersTaken ||
           (!p.rustyNippersUsed && carries("inventory_rusty_nippers")) ||
           (p.rustyNippersUsed && !p.crystalShardUsed && CarriesCrystal(carries)));
}

bool VillageWorkWaits(const TVillageProgress& p, const TCarries& carries) {
    return !p.pliersTaken || (!p.hornUsed && carries("inventory_horn")) || WellWorkWaits(p, carries) ||
           PoleWorkWaits(p, carries) || DoorWorkWaits(p, carries);
}
