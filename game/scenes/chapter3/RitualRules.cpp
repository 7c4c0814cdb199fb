/*
 * Carries the ritual from laying the crystals to solving the exchange puzzle. RitualHeld
 * classifies the held widget, LayingAt turns that and the place's state into a result, and
 * LayingMessage supplies the words for it. In the puzzle, ClickRitualPlace works on the caller's
 * codes and selected, which have to persist between clicks because an exchange takes two of them.
 */
#include "game/scenes/chapter3/RitualRules.h"

#include <algorithm>
#include <utility>

TRitualHeld RitualHeld(const std::string& widget) {
    if (widget.empty())
        return TRitualHeld::kNothing;
    // Matches the text anywhere in the name, so differently numbered shard widgets all count as a
    // shard. The fake crystal needs its exact name.
    if (widget.find("inventrory_crystal_shard") != std::string::npos)
        return TRitualHeld::kShard;
    if (widget == "inventrory_fake_crystal")
        return TRitualHeld::kFakeCrystal;
    return TRitualHeld::kOther;
}

TLaying LayingAt(const TRitualPlace& place, TRitualHeld held) {
    switch (held) {
    case TRitualHeld::kNothing:
        if (!place.crystalsSet && !place.fakeCrystalSet)
            return TLaying::kSayNeitherLaid;
        if (!place.crystalsSet)
            return TLaying::kSayFakeLaid;
        if (!place.fakeCrystalSet)
            return TLaying::kSayShardsLaid;
        return TLaying::kNothing;
    case TRitualHeld::kShard:
        // The count is tested first: a shard held without all five gets kSayCollectFive even if
        // the fake crystal is also missing.
        if (!place.allShardsCarried)
            return TLaying::kSayCollectFive;
        if (!place.fakeCrystalTaken)
            return TLaying::kSayOneMore;
        return TLaying::kLayShards;
    case TRitualHeld::kFakeCrystal:
        return TLaying::kLayFakeCrystal;
    case TRitualHeld::kOther:
        break;
    }
    return TLaying::kNothing;
}

const char* LayingMessage(TLaying laying) {
    switch (laying) {
    case TLaying::kSayNeitherLaid:
        return "Place to perform a ritual. Daemon said that if I want Jackob free I must put all six crystal shards "
               "here.";
    case TLaying::kSayFakeLaid:
        return "I've put a fake crystal shard - so the last thing - place the rest five pieces here.";
    case TLaying::kSayShardsLaid:
        return "I've put all five original pieces here. So now I have to fool daemon and put the fake crystal shard "
               "here.";
    case TLaying::kSayCollectFive:
        return "I have to collect all FIVE crystal shards before starting to perform a ritual.";
    case TLaying::kSayOneMore:
        return "I have not enough crystals, I need somehow to find one more...";
    default:
        return nullptr;
    }
}

bool SomethingToLay(const TRitualPlace& place, bool fakeCrystalCarried) {
    return (!place.fakeCrystalSet && fakeCrystalCarried) || (!place.crystalsSet && place.allShardsCarried);
}

TRitualCodes RitualStartCodes() { return {7, 6, 5, 4, 3, 2, 1}; }

bool RitualInOrder(const TRitualCodes& codes) {
    for (int i = 0; i < 7; ++i)
        if (codes[size_t(i)] != i + 1)
            return false;
    return true;
}

bool IsRitualArrangement(const TRitualCodes& codes) {
    // Sorts a copy, so the caller's order is kept. A duplicate or an out-of-range code leaves some
    // index wrong after sorting: 1, 1, 3, 4, 5, 6, 7 fails at index 1.
    TRitualCodes sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    return RitualInOrder(sorted);
}

TRitualCodes HeldRitualCodes(const TRitualCodes& codes) {
    return IsRitualArrangement(codes) ? codes : RitualStartCodes();
}

int RitualPlaceOf(const std::string& target) {
    // The size test has to come first, since it guarantees that both characters exist before they
    // are read.
    if (target.size() != 2 || target[0] != 'c' || target[1] < '1' || target[1] > '7')
        return 0;
    return target[1] - '0';
}

std::string RitualPairFile(int lo, int hi) {
    return "screen\\Screen_16_p1\\" + std::to_string(lo) + "_" + std::to_string(hi) + ".xml";
}

TRitualClick ClickRitualPlace(TRitualCodes& codes, int& selected, int place,
                              const std::function<bool(int lo, int hi)>& connected) {
    TRitualClick click;
    if (place < 1 || place > 7)
        return click;
    // A selected value outside 1 to 7 counts as no selection, so the 0 stored after a pair makes
    // the next click a first click again.
    if (selected < 1 || selected > 7) {
        selected = place;
        return click;
    }
    click.second = true;
    click.lo = std::min(selected, place);
    click.hi = std::max(selected, place);
    selected = 0;
    // An empty connected function counts as no line, and the codes then stay as they are. The
    // selection is cleared either way.
    if (connected && connected(click.lo, click.hi)) {
        std::swap(codes[size_t(click.lo - 1)], codes[size_t(click.hi - 1)]);
        click.exchanged = true;
    }
    click.won = true;
    // Runs even when nothing was exchanged, so the glows always match the codes after a second
    // click. From the start codes, exchanging places 1 and 7 gives 1, 6, 5, 4, 3, 2, 7: places 1,
    // 4 and 7 are right and won is false.
    for (int i = 0; i < 7; ++i) {
        click.right[size_t(i)] = codes[size_t(i)] == i + 1;
        click.won = click.won && click.right[size_t(i)];
    }
    return click;
}
