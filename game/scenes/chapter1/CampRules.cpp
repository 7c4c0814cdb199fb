/*
 * Decides what a click at the camp means, without changing anything: from the progress, the
 * clicked target and the held item it answers with an action, a spoken line or both. CampClickRule
 * picks by target name and passes the objects whose answer depends on the item to a helper each.
 * CampCloseUpWithWork reads the same progress to tell which close-up has something to do now.
 * Carrying out an action and updating the progress is left to the caller.
 */
#include "game/scenes/chapter1/CampRules.h"

namespace {

TCampAnswer Do(TCampAction action, int number = 0) { return TCampAnswer{action, number, nullptr}; }
TCampAnswer Say(const char* message) { return TCampAnswer{TCampAction::kNone, 0, message}; }

TCampAnswer ShovelClick(const std::string& held) {
    // The one answer here with both an action and a message, so neither Do nor Say can build it.
    if (held.empty())
        return TCampAnswer{TCampAction::kPullChain, 0, "It is too hard to pull out this chain. I'd better dig it out."};
    if (held == "inventory_showel")
        return Do(TCampAction::kDig);
    return {};
}

TCampAnswer LanternClick(const TCampProgress& p, const std::string& held) {
    if (held.empty()) {
        // A burning lantern has been fuelled as well, so lit is tested first; the other way round
        // the player would be told to light it again.
        if (p.lit)
            return Do(TCampAction::kLiftLantern);
        if (p.fuelled)
            return Say("Now I can light it up with a lighter or something like that.");
        return Say("Hmm... a lantern. A useful thing if I could manage to fuel and light it up.");
    }
    if (held == "inventory_raw_gas")
        return Do(TCampAction::kFuelLantern);
    // Lighting is offered only after fuelling, the same order in which CampCloseUpWithWork counts
    // the two steps.
    if (held == "inventory_lighter")
        return p.fuelled ? Do(TCampAction::kLightLantern) : Say("I'd better fuel it with gas first.");
    if (held == "inventory_empty_teapot")
        return Say("This teapot is empty, but, maybe, I could bring some gas in it.");
    return {};
}

TCampAnswer FasteningClick(const std::string& target, const std::string& held) {
    if (held.empty())
        return Say("Strange, colonel said he would go to the tent. But it is closed... and long ago. I have to cut "
                   "this chain to enter it.");
    if (held == "inventory_tin-opener")
        return Say("The chain sags I could not cut it with this. It's better to find a good wire-cutter.");
    if (held == "inventory_wire-cutter") {
        // Only the three fastenings have a number to cut.
        const int k = NumberInName(target, 5, 1, 3);
        // Skipping the five characters of "z3_ts" leaves the number: "z3_ts2" gives 2, while
        // "z3_ts4" or a name without a digit there gives 0 and so an empty answer.
        return k ? Do(TCampAction::kCutFastening, k) : TCampAnswer{};
    }
    return {};
}

TCampAnswer HandleClick(const TCampProgress& p, const std::string& held) {
    if (held.empty()) {
        if (!p.handleSet)
            return Say("I wonder why should somebody take the crane handle away?! They were not using the device "
                       "or, maybe, didn't want anywone lift the thing laying in the pit?");
        return Do(TCampAction::kTurnHandle);
    }
    if (held == "inventory_crane_handle")
        return Do(TCampAction::kSetHandle);
    return {};
}

TCampAnswer RopeClick(const TCampProgress& p, const std::string& held) {
    if (held.empty()) {
        // This must come before the handleSet test: a turned handle has been set too, and the
        // wider test would hide this line.
        if (!p.ropeCut && p.handleTurned)
            return Say("Now I may cut it down.");
        if (p.handleSet)
            return Say("What's that? A huge ruby crystal shard? I'd better pull and cut it down to examine it closer.");
        return Say("I think there is something heavy in the pit. Maybe I could lift it winding a hoist.");
    }
    if (held == "inventory_knife")
        return Do(TCampAction::kCutRope);
    if (held == "inventory_hatchet" || held == "inventory_hatchet2")
        return Say("Could not chop a hanging rope. I'd better cut it with a knife.");
    return {};
}

} // namespace

TCampAnswer CampClickRule(const TCampProgress& progress, const std::string& target, const std::string& held) {
    if (target == "Target_Back")
        return Do(TCampAction::kToFirstLocation);
    if (target == "Target_Screen_02_h1")
        return Do(TCampAction::kToExcavation);
    if (target == "Target_Screen_03")
        return Do(TCampAction::kToForestEdge);
    if (target == "Target_Screen_07")
        return Do(TCampAction::kToTent);
    // The names are matched in full, so the last character is 1, 2 or 3 and the subtraction yields
    // that number.
    if (target == "Target_zoom_1" || target == "Target_zoom_2" || target == "Target_zoom_3")
        return Do(TCampAction::kOpenZoom, target.back() - '0');
    if (target == "z2_Target_use_showel")
        return ShovelClick(held);
    if (target == "z3_lantern")
        return LanternClick(progress, held);
    if (target == "z3_note")
        return Say(progress.lanternTaken ? "Archeologist's note. I think this number and sign is for some "
                                           "land-surveying device. Maybe I could find it on a hill nearby?"
                                         : "A note. I think something useful is written on it. I'd better lighten "
                                           "up and take off the lantern to read it.");
    // Unlike the other tests this one accepts the text anywhere in the name, so a target without a
    // number still gets the lines about the closed tent.
    if (target.find("z3_ts") != std::string::npos)
        return FasteningClick(target, held);
    if (target == "z1_Target_use_crane_handle")
        return HandleClick(progress, held);
    if (target == "z1_Target_use_knife")
        return RopeClick(progress, held);
    if (target == "z3_back")
        return Do(TCampAction::kEnterTent);
    return {};
}

// The numbers are those of the kOpenZoom targets, and 0 means no work. The close-ups are tried in
// order, so the lowest wins when several have work. A step that uses an item counts only while
// holds confirms the item; taking or turning something needs none.
int CampCloseUpWithWork(const TCampProgress& p, const std::function<bool(const char*)>& holds) {
    if ((!p.handleSet && holds("inventory_crane_handle")) || (p.handleSet && !p.handleTurned) ||
        (!p.ropeCut && holds("inventory_knife")) || (p.ropeCut && !p.crystalTaken))
        return 1;
    // With digs at 2 the shovel no longer matters: the close-up keeps counting until the chest key
    // is taken.
    if ((p.digs < 2 && holds("inventory_showel")) || (p.digs >= 2 && !p.chestKeyTaken))
        return 2;
    // A wire-cutter makes work only after the lantern is taken, and only until all three
    // fastenings are cut.
    const bool someFasteningLeft = !p.fasteningCut[0] || !p.fasteningCut[1] || !p.fasteningCut[2];
    if ((!p.fuelled && holds("inventory_raw_gas")) || (p.fuelled && !p.lit && holds("inventory_lighter")) ||
        (p.lit && !p.lanternTaken) || (p.lanternTaken && someFasteningLeft && holds("inventory_wire-cutter")))
        return 3;
    return 0;
}

// Reads the digits from position skip on and ignores what follows them, so "z3_ts2b" with skip 5
// gives 2. As 0 stands for no number, lo should be at least 1 for a caller to tell the two apart.
int NumberInName(const std::string& name, size_t skip, int lo, int hi) {
    if (name.size() <= skip)
        return 0;
    long value = 0;
    for (size_t i = skip; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        value = value * 10 + (name[i] - '0');
        // Leaving at once keeps a long run of digits from overflowing value. With hi 3, "z3_ts12"
        // passes 1, reaches 12 and gives 0.
        if (value > hi)
            return 0;
    }
    return value >= lo ? int(value) : 0;
}
