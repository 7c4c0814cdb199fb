#pragma once
// The seven-crystals ritual as pure rules: what the ritual place does with what the hand
// holds, the exchange of two places' crystals along a line, the glows of the seven places
// and the win, and the codes a saved game may give back. The ritual scene applies them;
// tests read them as tables.
#include <array>
#include <functional>
#include <string>

// ---- laying the crystals ----

enum class TRitualHeld { kNothing, kShard, kFakeCrystal, kOther };

// What the hand holds, by the held widget's name (empty: nothing).
TRitualHeld RitualHeld(const std::string& widget);

struct TRitualPlace {
    bool crystalsSet = false;  // the five shards lie there
    bool fakeCrystalSet = false;
    bool allShardsCarried = false; // the five shard counters are carried
    bool fakeCrystalTaken = false; // taken at the river
};

enum class TLaying {
    kNothing,
    kSayNeitherLaid,   // nothing held, nothing laid
    kSayFakeLaid,      // nothing held, only the fake crystal laid
    kSayShardsLaid,    // nothing held, only the shards laid
    kSayCollectFive,   // a shard held without all five carried
    kSayOneMore,       // all five, but the fake crystal not taken at the river
    kLayShards,
    kLayFakeCrystal,
};

TLaying LayingAt(const TRitualPlace& place, TRitualHeld held);
// The English message of a kSay result; null for the others.
const char* LayingMessage(TLaying laying);
// The puzzle starts once both lie there.
inline bool RitualStarts(bool crystalsSet, bool fakeCrystalSet) { return crystalsSet && fakeCrystalSet; }
// Something is left to lay with what is carried.
bool SomethingToLay(const TRitualPlace& place, bool fakeCrystalCarried);

// ---- the exchange puzzle ----

// The code of place i (1..7) at index i - 1: the number of the crystal standing there.
using TRitualCodes = std::array<int, 7>;

// Place i holds crystal 8 - i.
TRitualCodes RitualStartCodes();
// Every place holds its own crystal.
bool RitualInOrder(const TRitualCodes& codes);
// The codes are the seven crystals 1..7, each once.
bool IsRitualArrangement(const TRitualCodes& codes);
// Codes read from a saved game: as they are when they are an arrangement, else the start.
TRitualCodes HeldRitualCodes(const TRitualCodes& codes);
// The place a target stands for: "c1".."c7" give 1..7, any other name 0.
int RitualPlaceOf(const std::string& target);
// The exchange animation of the places lo and hi: "screen\Screen_16_p1\<lo>_<hi>.xml".
std::string RitualPairFile(int lo, int hi);

// A click on a place. With none selected it is selected. Otherwise the pair's places
// (lo < hi, or twice the same) exchange their crystals when connected says so, the glows
// are set, and the selection is cleared.
struct TRitualClick {
    bool second = false;    // a place was selected: the pair was tried and the glows set
    bool exchanged = false; // lo and hi exchanged their crystals
    int lo = 0, hi = 0;     // the pair tried
    std::array<bool, 7> right{}; // place i's crystal is its own, at index i - 1
    bool won = false;
};
TRitualClick ClickRitualPlace(TRitualCodes& codes, int& selected, int place,
                              const std::function<bool(int lo, int hi)>& connected);
