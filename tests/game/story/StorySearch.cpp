/*
 * Turns the rows of a story table into indexed steps, then answers questions about them either by
 * searching a graph of states or by following a single play. Construction resolves all names and
 * works out which steps compete. Run() walks forward from a new game and then back from the end,
 * and the claims about searched states read what it left, so it must come before them. Playable,
 * RandomPlay and StoryCursor need no Run(): each applies the same Enabled, Taken and Reloaded
 * rules to a state of its own. A state stores very little, and See() recomputes the rest whenever
 * a rule has to be checked.
 */
#include "tests/game/story/StorySearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <stdexcept>
#include <unordered_map>

namespace testing_support {

// Named, not anonymous: the game's test files compile as one unit.
namespace story_search {

// Keep this a multiple of 64: kWords rounds down, so 320 gives 5 full words, while 330 would still
// give 5 and leave steps 320 to 329 without a bit.
const size_t kMaxSteps = 320;
const size_t kWords = kMaxSteps / 64;

// A fixed-size set of step indexes: step 70 is bit 6 of word 1. Indexes are not range checked
// here; Index() refuses tables with more than kMaxSteps rows.
struct Bits {
    std::array<uint64_t, kWords> w{};
    bool Has(size_t i) const { return (w[i / 64] >> (i % 64)) & 1; }
    // The 1 has to be 64 bits wide before the shift, as shifting a plain int by 32 or more is
    // undefined.
    void Set(size_t i) { w[i / 64] |= uint64_t(1) << (i % 64); }
    bool Any() const {
        for (uint64_t x : w)
            if (x)
                return true;
        return false;
    }
    bool Intersects(const Bits& o) const {
        for (size_t k = 0; k < kWords; ++k)
            if (w[k] & o.w[k])
                return true;
        return false;
    }
    Bits& operator|=(const Bits& o) {
        for (size_t k = 0; k < kWords; ++k)
            w[k] |= o.w[k];
        return *this;
    }
    bool operator==(const Bits& o) const { return w == o.w; }
};

// What the search keeps of a state: the steps done and the members a reload has dropped.
struct State {
    // Bits are only added along a play; a reload leaves a step done even when a member it set is
    // dropped.
    Bits done;
    // Bit m stands for the member with index m. Reloaded() sets it and Taken() clears it when a
    // step sets the member again.
    uint64_t lost = 0;
    bool operator==(const State& o) const { return lost == o.lost && done == o.done; }
};

// Mixes the lost word and every word of the done set. Unequal states may share a hash, since
// operator== decides, so a change here affects speed and not results.
struct StateHash {
    size_t operator()(const State& s) const {
        uint64_t h = s.lost * 0x9E3779B97F4A7C15ull;
        for (uint64_t x : s.done.w)
            h = (h ^ x) * 0x100000001B3ull + (h >> 29);
        return size_t(h);
    }
};

// A pair whose meaning depends on the list: item and charges, member and value, or, in the setters
// of Relate(), step and value.
struct Count {
    int index;
    int amount;
};

// A row turned into indexes.
struct Step {
    std::vector<int> after;
    std::vector<int> needs, oneOf;
    std::vector<Count> uses, gives;
    std::vector<Count> needsMembers; // member index, value
    std::vector<Count> sets;
    std::vector<int> through; // places, its own closed ones included
    std::vector<int> closes;  // places
    std::vector<std::vector<int>> closesWith; // for each place closed, the steps that must be done too
    // One bit per member index, laid out like State::lost so that the two can be masked against
    // each other.
    uint64_t unsavedSets = 0; // members it sets that no save keeps
    // True when the step sets or needs a member no save keeps. A reload can change what such a
    // step does or waits for, so Safe() never lets it stand for the other choices.
    bool touchesUnsaved = false;
    int state = 0;
    std::vector<int> startsEnclosure; // enclosure indexes
};

// Step indexes start at 0, so -1 cannot be mistaken for a step in parentStep.
const int kReload = -1;

// "state:name" back into its parts.
template <class Item> Item SplitKey(const std::string& key) {
    Item item;
    // atoi stops at the colon, and only the first colon splits: "2:m_bLit" gives state 2 and name
    // "m_bLit".
    item.state = std::atoi(key.c_str());
    item.name = key.substr(key.find(':') + 1);
    return item;
}

} // namespace story_search

struct StorySearch::Impl {
    using Bits = story_search::Bits;
    using State = story_search::State;
    using StateHash = story_search::StateHash;
    using Count = story_search::Count;
    using Step = story_search::Step;
    static const int kReload = story_search::kReload;
    static constexpr size_t kMaxSteps = story_search::kMaxSteps;
    // Held by reference and read again when orders are written out, so the table must outlive the
    // search and keep its rows unchanged.
    const StoryTable& table;
    bool reloads;
    std::vector<Step> steps;
    std::map<std::string, int> stepIndex, itemIndex, memberIndex, placeIndex;
    std::vector<int> itemCharges;
    std::vector<bool> memberUnsaved;
    uint64_t unsavedMask = 0;
    std::vector<Bits> ordered;  // ordered[s]: steps that can only come after s
    std::vector<Bits> conflict; // conflict[s]: steps that compete with s
    // Steps marked by Watch(); Safe() refuses them, so the search branches wherever they are
    // allowed.
    std::vector<bool> visible;
    struct Enclosure {
        int from, until;
        std::vector<int> states;
    };
    std::vector<Enclosure> enclosures;
    int end = -1;

    // The searched graph.
    std::vector<State> states;
    // Maps a state to its position in states; parent, parentStep, predecessors and, after the
    // search, reachesEnd use the same position.
    std::unordered_map<State, uint32_t, StateHash> seen;
    // The state from which this one was first found, UINT32_MAX for the new game. Following it
    // back gives one order that leads here.
    std::vector<uint32_t> parent;
    std::vector<int> parentStep;
    // Every edge found into a state, not just the first one. The walk back from the end needs them
    // all, or a state whose only way to the end joins a known state would look dead.
    std::vector<std::vector<uint32_t>> predecessors;
    std::vector<bool> reachesEnd;

    Impl(const StoryTable& t, bool r) : table(t), reloads(r) { Index(); }

    // Returns the index of a name, giving an unknown one the next free number: with three names
    // known, the fourth gets 3. Indexes are dense and follow the order of first mention, which
    // Index() relies on for its unsaved members.
    static int Find(std::map<std::string, int>& names, const std::string& name) {
        auto it = names.find(name);
        if (it != names.end())
            return it->second;
        const int index = int(names.size());
        names[name] = index;
        return index;
    }
    // Grows itemCharges together with itemIndex, so every item index is valid in both. An item
    // without a charges entry in the table has one charge.
    int Item(const std::string& name) {
        const int index = Find(itemIndex, name);
        if (size_t(index) >= itemCharges.size())
            itemCharges.push_back(1);
        return index;
    }
    // The state is part of the key, so the same member name in two states is two members. A new
    // one counts as saved until Index() marks it otherwise.
    int Member(int state, const std::string& name) {
        const int index = Find(memberIndex, std::to_string(state) + ":" + name);
        if (size_t(index) >= memberUnsaved.size())
            memberUnsaved.push_back(false);
        return index;
    }
    int Place(const StoryPlace& place) { return Find(placeIndex, std::to_string(place.state) + ":" + place.name); }
    // When several rows close the same place, the kind of the last one is kept.
    std::map<int, StoryGateKind> placeKinds; // how each place a step closes is closed
    int StepNamed(const std::string& id) const {
        auto it = stepIndex.find(id);
        if (it == stepIndex.end())
            throw std::invalid_argument("no step " + id);
        return it->second;
    }

    // Keeps one entry per index with the highest amount: a row asking for values 1 and 3 of a
    // member ends up asking for 3.
    static void Add(std::vector<Count>& list, int index, int amount) {
        for (Count& c : list)
            if (c.index == index) {
                c.amount = std::max(c.amount, amount);
                return;
            }
        list.push_back({index, amount});
    }

    // Resolves the table into steps. The order of the passes matters: charges and unsaved members
    // have to be known before the rows are read, and all step names before any row refers to one,
    // as rows may name later rows. Throws std::invalid_argument on a step named twice, an unknown
    // step, or too many steps or unsaved members.
    void Index() {
        if (table.steps.size() > kMaxSteps)
            throw std::invalid_argument("too many steps");
        for (size_t i = 0; i < table.steps.size(); ++i)
            if (!stepIndex.emplace(table.steps[i].id, int(i)).second)
                throw std::invalid_argument("step twice: " + table.steps[i].id);
        for (const StoryCharges& c : table.charges)
            itemCharges[size_t(Item(c.item))] = c.uses;
        // A kNotSaved gate closes no place: its place field names a member, which is marked here
        // and left out of the places below.
        for (const StoryStep& row : table.steps)
            for (const StoryGate& gate : row.closes)
                if (gate.kind == StoryGateKind::kNotSaved)
                    memberUnsaved[size_t(Member(gate.place.state, gate.place.name))] = true;
        // The members no save keeps come first, so each has a bit of a state's "lost" word.
        if (memberUnsaved.size() > 64)
            throw std::invalid_argument("too many members no save keeps");
        for (size_t m = 0; m < memberUnsaved.size(); ++m)
            if (memberUnsaved[m])
                unsavedMask |= uint64_t(1) << m;
        steps.resize(table.steps.size());
        for (size_t i = 0; i < table.steps.size(); ++i) {
            const StoryStep& row = table.steps[i];
            Step& s = steps[i];
            s.state = row.state;
            for (const std::string& id : row.after)
                s.after.push_back(StepNamed(id));
            for (const std::string& item : row.needs)
                s.needs.push_back(Item(item));
            for (const std::string& item : row.needsOneOf)
                s.oneOf.push_back(Item(item));
            // An item listed twice is used twice: the second mention raises the amount from 1 to
            // 2, and the step then waits until two charges are carried.
            for (const std::string& item : row.uses) {
                const int index = Item(item);
                bool found = false;
                for (Count& c : s.uses)
                    if (c.index == index) {
                        ++c.amount;
                        found = true;
                    }
                if (!found)
                    s.uses.push_back({index, 1});
            }
            // The 0 is filled in from itemCharges after this loop. An item listed twice gets two
            // entries, so with 3 charges each the step gives 6.
            for (const std::string& item : row.gives)
                s.gives.push_back({Item(item), 0});
            for (const StoryMember& m : row.needsMembers)
                Add(s.needsMembers, Member(m.state, m.name), m.value);
            for (const StoryMember& m : row.sets) {
                const int index = Member(m.state, m.name);
                Add(s.sets, index, m.value);
                if (memberUnsaved[size_t(index)])
                    s.unsavedSets |= uint64_t(1) << index;
            }
            // Reads the merged needs, after the sets above have filled unsavedSets; both count
            // towards touchesUnsaved.
            for (const Count& r : s.needsMembers)
                if (memberUnsaved[size_t(r.index)])
                    s.touchesUnsaved = true;
            if (s.unsavedSets)
                s.touchesUnsaved = true;
            for (const StoryPlace& place : row.through)
                s.through.push_back(Place(place));
            // closes and closesWith grow together, so the same position in both describes one
            // gate.
            for (const StoryGate& gate : row.closes)
                if (gate.kind != StoryGateKind::kNotSaved) {
                    placeKinds[Place(gate.place)] = gate.kind;
                    s.closes.push_back(Place(gate.place));
                    s.closesWith.emplace_back();
                    for (const std::string& id : gate.with)
                        s.closesWith.back().push_back(StepNamed(id));
                    // A step also passes through the place it closes. It is therefore refused once
                    // something else has closed that place, and two steps closing the same place
                    // count as competing.
                    s.through.push_back(Place(gate.place));
                }
        }
        for (Step& s : steps)
            for (Count& g : s.gives)
                g.amount = itemCharges[size_t(g.index)];
        // From the moment "from" is done until "until" is done, only steps in the listed states
        // are allowed.
        for (const StoryEnclosure& e : table.enclosures) {
            enclosures.push_back({StepNamed(e.from), StepNamed(e.until), e.states});
            steps[size_t(StepNamed(e.from))].startsEnclosure.push_back(int(enclosures.size()) - 1);
        }
        end = StepNamed(table.end);
        visible.assign(steps.size(), false);
        Relate();
    }

    // Which steps can only follow which, and which compete.
    void Relate() {
        // Gathers which steps give each item and which set each member, derives what must come
        // before what, and marks as conflicts the competing pairs whose order is not already
        // fixed.
        const size_t n = steps.size();
        std::vector<std::vector<int>> givers(itemIndex.size());
        for (size_t i = 0; i < n; ++i)
            for (const Count& g : steps[i].gives)
                givers[size_t(g.index)].push_back(int(i));
        std::vector<std::vector<Count>> setters(memberIndex.size());
        for (size_t i = 0; i < n; ++i)
            for (const Count& m : steps[i].sets)
                setters[size_t(m.index)].push_back({int(i), m.amount});
        // before[t]: steps that must be done before t.
        std::vector<Bits> before(n);
        for (size_t t = 0; t < n; ++t) {
            const Step& s = steps[t];
            for (int a : s.after)
                before[t].Set(size_t(a));
            // An item with a single giver forces that giver to come first. With two or more givers
            // neither is certain, so nothing is recorded.
            auto onlyGiver = [&](int item) {
                if (givers[size_t(item)].size() == 1)
                    before[t].Set(size_t(givers[size_t(item)][0]));
            };
            for (int item : s.needs)
                onlyGiver(item);
            for (const Count& u : s.uses)
                onlyGiver(u.index);
            // Only setters that reach the needed value count: if 2 is needed and two steps set 1
            // and 2, the second is the only one that will do and must come first.
            for (const Count& r : s.needsMembers) {
                int only = -1, count = 0;
                for (const Count& setter : setters[size_t(r.index)])
                    if (setter.amount >= r.amount) {
                        only = setter.index;
                        ++count;
                    }
                if (count == 1)
                    before[t].Set(size_t(only));
            }
        }
        // Closed over: a step before a step before t is before t.
        for (bool changed = true; changed;) {
            // Repeats until no set grows. With a before b and b before c, before[c] gains a. Bits
            // are only added, so the loop ends even if the table's rows wait for each other in a
            // circle.
            changed = false;
            for (size_t t = 0; t < n; ++t) {
                Bits grown = before[t];
                for (size_t u = 0; u < n; ++u)
                    if (before[t].Has(u))
                        grown |= before[u];
                if (!(grown == before[t])) {
                    before[t] = grown;
                    changed = true;
                }
            }
        }
        ordered.assign(n, Bits());
        for (size_t t = 0; t < n; ++t)
            for (size_t s = 0; s < n; ++s)
                if (before[t].Has(s)) {
                    // Recorded in both directions, so ordered[a].Has(b) tells that the order of
                    // the pair is fixed, whichever of them comes first.
                    ordered[s].Set(t);
                    ordered[t].Set(s);
                }
        conflict.assign(n, Bits());
        // A pair whose order is fixed offers no choice of which to take first and is left out.
        // Both tests are symmetric, so each conflict appears on both sides.
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b < n; ++b)
                if (a != b && !ordered[a].Has(b) && Compete(steps[a], steps[b]))
                    conflict[a].Set(b);
    }

    bool OutsideOf(const Step& s, const Enclosure& e) const {
        return std::find(e.states.begin(), e.states.end(), s.state) == e.states.end();
    }

    // Whether taking one may keep the other from being taken.
    bool Compete(const Step& a, const Step& b) const {
        // One step must use up an item the other uses, needs or accepts as one of several. Two
        // steps that merely need the same item do not compete, as needing leaves it carried.
        auto takes = [](const Step& user, const Step& other) {
            for (const Count& u : user.uses) {
                for (const Count& o : other.uses)
                    if (o.index == u.index)
                        return true;
                for (int o : other.needs)
                    if (o == u.index)
                        return true;
                for (int o : other.oneOf)
                    if (o == u.index)
                        return true;
            }
            return false;
        };
        // Ignores closesWith: a step counts as shutting a place even when other steps must be done
        // before it really closes. That errs towards branching, which costs states but loses no
        // order.
        auto shuts = [](const Step& closer, const Step& other) {
            for (int place : closer.closes)
                if (std::find(other.through.begin(), other.through.end(), place) != other.through.end())
                    return true;
            return false;
        };
        // Starting an enclosure bars every step whose state is outside its list, so each of those
        // competes with the step that starts it.
        auto encloses = [this](const Step& closer, const Step& other) {
            for (int e : closer.startsEnclosure)
                if (OutsideOf(other, enclosures[size_t(e)]))
                    return true;
            return false;
        };
        return takes(a, b) || takes(b, a) || shuts(a, b) || shuts(b, a) || encloses(a, b) || encloses(b, a);
    }

    // What a state carries, its members and its closed places.
    struct View {
        // Charges left of each item; a step that uses the item lowers this, one that only needs it
        // does not.
        std::vector<int> carried;
        std::vector<int> members;
        std::vector<bool> closed;
        // An enclosure holds between its two steps; once "until" is done it no longer bars
        // anything, whatever order the other steps came in.
        bool enclosed(const Impl& impl, const Step& s) const {
            for (const Enclosure& e : impl.enclosures)
                if (done->Has(size_t(e.from)) && !done->Has(size_t(e.until)) && impl.OutsideOf(s, e))
                    return true;
            return false;
        }
        // Points into the state given to See(), so a view is valid only while that state lives and
        // stays unchanged.
        const Bits* done = nullptr;
    };

    // Rebuilds the view from the done steps alone. Charges are summed and members take the highest
    // value, so the order in which the steps were taken makes no difference, and two orders doing
    // the same steps can share one state. An item with 3 charges, given once and used by two done
    // steps, leaves 3 - 1 - 1 = 1.
    View See(const State& state) const {
        View v;
        v.done = &state.done;
        v.carried.assign(itemIndex.size(), 0);
        v.members.assign(memberIndex.size(), 0);
        v.closed.assign(placeIndex.size(), false);
        for (size_t i = 0; i < steps.size(); ++i) {
            if (!state.done.Has(i))
                continue;
            const Step& s = steps[i];
            for (const Count& g : s.gives)
                v.carried[size_t(g.index)] += g.amount;
            for (const Count& u : s.uses)
                v.carried[size_t(u.index)] -= u.amount;
            // A member whose lost bit is set stays 0 however many done steps set it. The saved
            // test comes first because only unsaved members have a bit, and a saved member's index
            // may lie beyond the 64 bits.
            for (const Count& m : s.sets)
                if (!memberUnsaved[size_t(m.index)] || !((state.lost >> m.index) & 1))
                    v.members[size_t(m.index)] = std::max(v.members[size_t(m.index)], m.amount);
            // The place closes only once every step listed with it is done as well. An empty list
            // passes all_of, so the place then closes with the step itself.
            for (size_t c = 0; c < s.closes.size(); ++c)
                if (std::all_of(s.closesWith[c].begin(), s.closesWith[c].end(),
                                [&state](int with) { return state.done.Has(size_t(with)); }))
                    v.closed[size_t(s.closes[c])] = true;
        }
        return v;
    }

    // Everything the step waits for but its "one of" items.
    bool ReadyButOneOf(const State& state, const View& v, size_t i) const {
        const Step& s = steps[i];
        // A done step may be taken again only after a reload dropped a member it sets; in any
        // other case done means finished.
        if (state.done.Has(i) && !(s.unsavedSets & state.lost))
            return false;
        for (int a : s.after)
            if (!state.done.Has(size_t(a)))
                return false;
        for (int item : s.needs)
            if (v.carried[size_t(item)] <= 0)
                return false;
        for (const Count& u : s.uses)
            if (v.carried[size_t(u.index)] < u.amount)
                return false;
        for (const Count& r : s.needsMembers)
            if (v.members[size_t(r.index)] < r.amount)
                return false;
        for (int place : s.through)
            if (v.closed[size_t(place)])
                return false;
        return !v.enclosed(*this, s);
    }

    // A step with no "one of" items needs nothing further; otherwise one charge of any listed item
    // is enough.
    bool Enabled(const State& state, const View& v, size_t i) const {
        if (!ReadyButOneOf(state, v, i))
            return false;
        const Step& s = steps[i];
        if (s.oneOf.empty())
            return true;
        for (int item : s.oneOf)
            if (v.carried[size_t(item)] > 0)
                return true;
        return false;
    }

    // Whether an allowed step may be taken alone, leaving the other choices of this state for
    // later. It must be unwatched, not yet done, close nothing, start no enclosure and touch no
    // unsaved member, and no step that conflicts with it may remain to be done. Loosening a
    // condition can make the search skip orders that matter.
    bool Safe(const State& state, size_t i) const {
        const Step& s = steps[i];
        if (visible[i] || s.touchesUnsaved || !s.closes.empty() || !s.startsEnclosure.empty() || state.done.Has(i))
            return false;
        // Only competitors still to come count, so a step that forces branching early can become
        // free once its rivals are done.
        for (size_t t = 0; t < steps.size(); ++t)
            if (conflict[i].Has(t) && !state.done.Has(t))
                return false;
        return true;
    }

    // Works on a copy and does not ask whether the step is allowed; callers check Enabled first.
    // Clearing the lost bits lets the members this step sets count again.
    State Taken(State state, size_t i) const {
        state.done.Set(i);
        state.lost &= ~steps[i].unsavedSets;
        return state;
    }

    // The game as a save keeps it: the members no save keeps are gone.
    State Reloaded(State state) const {
        // Only members set by a done step are marked lost. If there are none, the result equals
        // the state given, which Run() uses to leave out pointless reload edges.
        for (size_t i = 0; i < steps.size(); ++i)
            if (state.done.Has(i))
                state.lost |= steps[i].unsavedSets;
        return state;
    }

    // Finds or adds a state. The number offered to emplace is the position the state would take,
    // so it is right only if the state is pushed straight away; a known state keeps its old number
    // and its first parent. The edge is recorded in both cases.
    uint32_t Visit(const State& state, uint32_t from, int step) {
        auto [it, added] = seen.emplace(state, uint32_t(states.size()));
        if (added) {
            states.push_back(state);
            parent.push_back(from);
            parentStep.push_back(step);
            predecessors.emplace_back();
        }
        if (from != UINT32_MAX)
            predecessors[it->second].push_back(from);
        return it->second;
    }

    // Expects Watch() calls to have been made already, since Safe() reads their marks here. The
    // first half builds the graph, the second marks the states that can reach the end.
    void Run() {
        Visit(State(), UINT32_MAX, 0);
        // The states vector doubles as the queue: Visit() appends while this loop reads on, which
        // gives breadth-first order.
        for (size_t k = 0; k < states.size(); ++k) {
            // Has to be a copy: Visit() may reallocate states, and the view below points into this
            // object.
            const State state = states[k];
            // The story is over here, so no steps or reloads are followed from such a state.
            if (state.done.Has(size_t(end)))
                continue;
            const View v = See(state);
            std::vector<size_t> enabled;
            for (size_t i = 0; i < steps.size(); ++i)
                if (Enabled(state, v, i))
                    enabled.push_back(i);
            size_t safe = SIZE_MAX;
            for (size_t i : enabled)
                if (Safe(state, i)) {
                    safe = i;
                    break;
                }
            // One safe step replaces the whole list. With a flower nothing competes for and two
            // rival doors allowed, only the flower is followed here, and the doors branch in the
            // state after it.
            if (safe != SIZE_MAX)
                enabled = {safe};
            for (size_t i : enabled)
                Visit(Taken(state, i), uint32_t(k), int(i));
            if (reloads) {
                const State loaded = Reloaded(state);
                if (!(loaded == state))
                    Visit(loaded, uint32_t(k), kReload);
            }
        }
        // Walks the edges backwards from every state in which the end is done. States never
        // reached stay false: those are the dead ones.
        reachesEnd.assign(states.size(), false);
        std::deque<uint32_t> queue;
        for (size_t k = 0; k < states.size(); ++k)
            if (states[k].done.Has(size_t(end))) {
                reachesEnd[k] = true;
                queue.push_back(uint32_t(k));
            }
        while (!queue.empty()) {
            const uint32_t k = queue.front();
            queue.pop_front();
            for (uint32_t p : predecessors[k])
                if (!reachesEnd[p]) {
                    reachesEnd[p] = true;
                    queue.push_back(p);
                }
        }
    }
};

StorySearch::StorySearch(const StoryTable& table, bool reloads) : impl_(std::make_unique<Impl>(table, reloads)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
StorySearch::~StorySearch() = default;

// Returns the position of the first step refused. In a table where a door uses a key and closes
// the way a lamp needs, "key, door, lamp" gives 2. "reload" is accepted even when the search was
// built without reloads, and an unknown step throws.
size_t StorySearch::Playable(const std::vector<std::string>& order) const {
    const Impl& impl = *impl_;
    Impl::State state;
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k] == "reload") {
            state = impl.Reloaded(state);
            continue;
        }
        const size_t i = size_t(impl.StepNamed(order[k]));
        if (!impl.Enabled(state, impl.See(state), i))
            return k;
        state = impl.Taken(state, i);
    }
    return order.size();
}

// The same seed gives the same play, as std::mt19937 produces a fixed sequence. The play may stop
// short of the end when it gets stuck, so callers have to look at the last step.
std::vector<std::string> StorySearch::RandomPlay(unsigned seed) const {
    const Impl& impl = *impl_;
    std::mt19937 draw(seed);
    std::vector<std::string> order;
    Impl::State state;
    while (!state.done.Has(size_t(impl.end))) {
        const Impl::View v = impl.See(state);
        std::vector<size_t> enabled;
        for (size_t i = 0; i < impl.steps.size(); ++i)
            if (impl.Enabled(state, v, i))
                enabled.push_back(i);
        if (enabled.empty())
            break;
        // About one turn in eight is a reload. Without reloads no number is drawn here, so the
        // same seed leads to different plays in the two modes.
        if (impl.reloads && draw() % 8 == 0) {
            state = impl.Reloaded(state);
            order.push_back("reload");
            continue;
        }
        const size_t i = enabled[draw() % enabled.size()];
        state = impl.Taken(state, i);
        order.push_back(impl.table.steps[i].id);
    }
    return order;
}

// Has an effect only before Run(), which reads the mark while it chooses steps.
void StorySearch::Watch(const std::string& step) { impl_->visible[size_t(impl_->StepNamed(step))] = true; }

void StorySearch::Run() { impl_->Run(); }

size_t StorySearch::States() const { return impl_->states.size(); }

// Needs a finished Run(): with no states searched, all_of is true of the empty list. The same goes
// for the claims below, which find no counterexample.
bool StorySearch::EndAlwaysReachable() const {
    return std::all_of(impl_->reachesEnd.begin(), impl_->reachesEnd.end(), [](bool b) { return b; });
}

std::optional<std::vector<std::string>> StorySearch::ShortestDeadOrder() const {
    // States are numbered in the breadth-first order they were found in: the first dead one
    // is the nearest.
    const Impl& impl = *impl_;
    for (size_t k = 0; k < impl.states.size(); ++k) {
        if (impl.reachesEnd[k])
            continue;
        std::vector<std::string> order;
        // Walks from the dead state to the new game, whose parent is UINT32_MAX, so the steps come
        // out last first and are reversed. If the new game itself is dead, the order stays empty.
        for (uint32_t at = uint32_t(k); impl.parent[at] != UINT32_MAX; at = impl.parent[at])
            order.push_back(impl.parentStep[at] == Impl::kReload ? "reload"
                                                                 : impl.table.steps[size_t(impl.parentStep[at])].id);
        std::reverse(order.begin(), order.end());
        return order;
    }
    return std::nullopt;
}

// Done steps stay done, so an order that takes the second step first must pass through a state
// holding it without the first. Looking at the states is therefore enough, with no need to compare
// orders.
bool StorySearch::AlwaysBefore(const std::string& first, const std::string& second) const {
    const size_t a = size_t(impl_->StepNamed(first)), b = size_t(impl_->StepNamed(second));
    for (const Impl::State& s : impl_->states)
        if (s.done.Has(b) && !s.done.Has(a))
            return false;
    return true;
}

// A step that passes ReadyButOneOf but not Enabled lacks nothing but a "one of" item. For a step
// without such items the two agree, so the answer is true.
bool StorySearch::OneOfAlwaysCarried(const std::string& step) const {
    const Impl& impl = *impl_;
    const size_t i = size_t(impl.StepNamed(step));
    for (const Impl::State& s : impl.states) {
        const Impl::View v = impl.See(s);
        if (impl.ReadyButOneOf(s, v, i) && !impl.Enabled(s, v, i))
            return false;
    }
    return true;
}

struct StoryCursor::Play {
    StorySearch::Impl::State state;
};

// Borrows the search's Impl, so the search must outlive the cursor. The empty state is a new game,
// and no Run() is needed.
StoryCursor::StoryCursor(const StorySearch& search) : impl_(search.impl_.get()), play_(std::make_unique<Play>()) {}

StoryCursor::~StoryCursor() = default;

// Copies the state itself, so the two plays go separate ways from here while sharing the search.
StoryCursor::StoryCursor(const StoryCursor& other) : impl_(other.impl_), play_(std::make_unique<Play>(*other.play_)) {}

StoryCursor& StoryCursor::operator=(const StoryCursor& other) {
    impl_ = other.impl_;
    *play_ = *other.play_;
    return *this;
}

// Recomputes the whole view on each call, so the answer always fits the current state. An unknown
// step throws std::invalid_argument.
bool StoryCursor::Allows(const std::string& step) const {
    return impl_->Enabled(play_->state, impl_->See(play_->state), size_t(impl_->StepNamed(step)));
}

bool StoryCursor::Take(const std::string& step) {
    if (!Allows(step))
        return false;
    play_->state = impl_->Taken(play_->state, size_t(impl_->StepNamed(step)));
    return true;
}

// Steps remain done; what changes is that unsaved members fall back to 0 and the steps that set
// them may be allowed again.
void StoryCursor::Reload() { play_->state = impl_->Reloaded(play_->state); }

bool StoryCursor::Done(const std::string& step) const { return play_->state.done.Has(size_t(impl_->StepNamed(step))); }

bool StoryCursor::Ended() const { return play_->state.done.Has(size_t(impl_->end)); }

// The list follows the text order of the "state:name" keys, not the numbers: "10:x" comes before
// "2:x".
std::vector<StoryCursor::Member> StoryCursor::Members() const {
    const auto view = impl_->See(play_->state);
    std::vector<Member> members;
    for (const auto& [key, index] : impl_->memberIndex) {
        Member member = story_search::SplitKey<Member>(key);
        member.value = view.members[size_t(index)];
        member.saved = !impl_->memberUnsaved[size_t(index)];
        members.push_back(member);
    }
    return members;
}

std::vector<StoryCursor::Place> StoryCursor::Places() const {
    const StorySearch::Impl::State& state = play_->state;
    const auto view = impl_->See(state);
    std::vector<Place> places;
    for (const auto& [key, index] : impl_->placeIndex) {
        Place place = story_search::SplitKey<Place>(key);
        place.closed = view.closed[size_t(index)];
        // A place no step closes has no kind and keeps the default closedBy, which means something
        // only when closed is true.
        if (impl_->placeKinds.count(index))
            place.closedBy = impl_->placeKinds.at(index);
        // Stops at the first step that needs the place. A done step does not count, even if a
        // reload allows it again. The costly Enabled test comes last, after the done and place
        // tests have ruled out most steps.
        for (size_t i = 0; i < impl_->steps.size() && !place.needed; ++i) {
            const auto& through = impl_->steps[i].through;
            place.needed = !state.done.Has(i) && std::find(through.begin(), through.end(), index) != through.end() &&
                           impl_->Enabled(state, view, i);
        }
        places.push_back(place);
    }
    return places;
}

std::string DescribeDeadOrder(const std::optional<std::vector<std::string>>& order) {
    if (!order)
        return "none";
    // An empty order differs from no order: it means the dead state is the new game itself,
    // reached without a single step.
    if (order->empty())
        return "a new game is already stuck";
    return DescribeOrder(*order);
}

std::string DescribeOrder(const std::vector<std::string>& order) {
    std::string text;
    for (const std::string& step : order)
        text += (text.empty() ? "" : ", ") + step;
    return text;
}

} // namespace testing_support
