/*
 * Derives the saw's strokes and the hill's open work from progress flags and an inventory lookup,
 * storing nothing. HillWorkWaits adds the tin can's steps to the two close-up checks, so a step
 * added to a close-up's check reaches the hill's answer as well.
 */
#include "game/scenes/chapter3/HillRules.h"

TSawStroke SawStroke(int n) {
    switch (n) {
    case 1: return {"screen\\screen_20\\zoom_2\\click_saw_1.xml", false, false, false};
    case 2: return {"screen\\screen_20\\zoom_2\\click_saw_2.xml", true, true, false};
    case 3: return {"screen\\screen_20\\zoom_2\\click_saw_3.xml", true, true, true};
    default: return {};
    }
}

bool SawCloseUpDone(bool firewoodTaken, bool sawGiven) { return firewoodTaken && sawGiven; }

bool GlassMelts(bool shardsInPot, bool fireBurns) { return shardsInPot && fireBurns; }

bool BonfireWorkWaits(const THillProgress& p, const THolds& holds) {
    // Coal not yet taken is work by itself. The firebowl and the shards count only after the
    // firewood is used, and the red stuff only after both of them are.
    return !p.coalTaken || (!p.firewoodUsed && holds("inventory_firewood")) ||
           (p.firewoodUsed && !p.firebowlUsed && holds("inventory_firebowl")) ||
           (p.firewoodUsed && !p.glassShardsUsed && holds("inventory_glass_shards")) ||
           (p.glassShardsUsed && p.firebowlUsed && holds("inventory_red_stuff")) ||
           (p.redStuffUsed && !p.moltenRedGlassTaken);
}

bool SawWorkWaits(const THillProgress& p, const THolds& holds) {
    // With the handle fitted, work ends when sawStroke has reached 4 and the firewood is taken.
    if (p.sawHandleUsed)
        return p.sawStroke <= 3 || !p.firewoodTaken;
    // A next stroke of 3 means stroke 2 has already freed the firewood, so it can be taken
    // whatever is carried.
    return holds("inventory_saw_handle") || (p.sawStroke >= 3 && !p.firewoodTaken);
}

bool HillWorkWaits(const THillProgress& p, const THolds& holds) {
    return (!p.fishingRodUsed && holds("inventory_fishing-rod")) || (p.fishingRodUsed && !p.tinOpenerTaken) ||
           BonfireWorkWaits(p, holds) || SawWorkWaits(p, holds);
}
