#pragma once
// The bonfire hill as pure rules: the saw's strokes, when the saw's close-up is done, when
// the glass melts, and which of the hill's steps the player can take now. The hill scene
// applies the answers; tests read them as tables.
#include <functional>

// The hill's progress, as the scene's flags hold it.
struct THillProgress {
    // The tin can in the branch.
    bool fishingRodUsed = false, tinOpenerTaken = false;
    // Close-up 2: the saw on the log. sawStroke is the number of the next stroke, 1 to 4.
    bool sawHandleUsed = false, firewoodTaken = false;
    int sawStroke = 1;
    // Close-up 1: the bonfire place and the pot.
    bool coalTaken = false, firewoodUsed = false, firebowlUsed = false, glassShardsUsed = false,
         redStuffUsed = false, moltenRedGlassTaken = false;
};

// What one stroke of the saw does.
struct TSawStroke {
    const char* animation = nullptr; // null: no stroke (the saw is through)
    bool message = false;            // "I should saw more firewood for the bonfire."
    bool firewood = false;           // the firewood can be taken from now on
    bool givesSaw = false;           // the stroke's end gives the saw
};

// Stroke n (m_iSawClickCnt before it): 1 and 2 cut, 2 frees the firewood, 3 cuts through
// and gives the saw at its end; any other n strokes nothing.
TSawStroke SawStroke(int n);

// The saw's close-up has nothing left once the firewood is taken and the saw given: it
// closes for good. Taking the firewood before the last stroke leaves it open for that
// stroke, whose end then closes it.
bool SawCloseUpDone(bool firewoodTaken, bool sawGiven);

// The glass in the pot melts once both the shards are in and the fire burns, whichever
// came last.
bool GlassMelts(bool shardsInPot, bool fireBurns);

// holds tells whether the inventory holds an item.
using THolds = std::function<bool(const char*)>;

// A step of close-up 1 (the bonfire and the pot) that the player can take now.
bool BonfireWorkWaits(const THillProgress& progress, const THolds& holds);
// A step of close-up 2 (the saw) that the player can take now.
bool SawWorkWaits(const THillProgress& progress, const THolds& holds);
// A step on the hill itself, its close-ups included; the range-finder is asked apart.
bool HillWorkWaits(const THillProgress& progress, const THolds& holds);
