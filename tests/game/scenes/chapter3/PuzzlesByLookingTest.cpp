// The third chapter's puzzles solved by what their pictures and words show, a test a row
// of the chapter's table in docs/puzzles.md (the range-finder's row is its own scene's
// test): the clue read off the drawn pictures and their words, the controls' states off
// their marks, scales, colours and where the game has put them, then the puzzle played
// through the game. Nothing is taken from the scenes' own constants.
#include "game/panels/InGameMenu.h"
#include "game/scenes/chapter2/Screen_08.h"
#include "platform/WindowMessages.h"
#include "tests/game/scenes/DrawnPictures.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/Screen_16Paths.h"
#include "tests/game/scenes/chapter3/Screen_16P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_18P1Paths.h"
#include "tests/game/scenes/chapter3/Screen_18Paths.h"
#include "tests/game/scenes/chapter3/Screen_22Paths.h"
#include "tools/sampledata/BoxPainter.h"
#include "tools/sampledata/Manifest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace chapter3_by_looking {

using namespace testing_support;
using namespace testing_support::steps;
using sampledata::LayoutEntry;
using sampledata::WidgetEntry;

const int kRiver = 23, kYard = 30, kClearing = 37, kRitual = 39, kHouse = 41, kCellarDoor = 42, kHall = 48,
          kStationClock = 49, kGameEnd = 51;

bool IsNumber(const std::string& words) {
    return !words.empty() && words.size() < 3 && std::isdigit(static_cast<unsigned char>(words[0])) &&
           std::isdigit(static_cast<unsigned char>(words.back()));
}

float Degrees(float radians) { return radians * 180.0f / 3.14159265f; }

// A picture's colour as drawn: its box's colour tinted by its "Color".
uint32_t DrawnColour(const WidgetEntry& w) {
    uint32_t colour = w.fill ? w.fill : sampledata::RoleColour(w.role.empty() ? "decor" : w.role);
    for (const auto& [property, value] : w.properties)
        if (property == "Color") {
            const uint32_t tint = uint32_t(std::stoul(value, nullptr, 16));
            uint32_t tinted = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                tinted |= ((colour >> shift & 0xFF) * (tint >> shift & 0xFF) / 255) << shift;
            colour = tinted;
        }
    return colour;
}
bool IsDark(uint32_t argb) {
    return ((argb >> 16) & 0xFF) * 299 + ((argb >> 8) & 0xFF) * 587 + (argb & 0xFF) * 114 < 128000;
}

class ChapterThreeByLooking : public SceneFixture {
protected:
    ChapterThreeByLooking() : SceneFixture({"Player", 5, false, ""}) { SetDifficulty(1); }

    // Where the game draws the picture now: its middle.
    float NowX(const std::string& widget) { return Float(widget, "Left") + Float(widget, "Width") / 2; }
    float NowY(const std::string& widget) { return Float(widget, "Top") + Float(widget, "Height") / 2; }
    // The direction from one point to another as a turn counter-clockwise from the right.
    static float Towards(float fromX, float fromY, float toX, float toY) {
        return Degrees(std::atan2(-(toY - fromY), toX - fromX));
    }
    // The picture of the list nearest to the point.
    const WidgetEntry* Nearest(const std::vector<const WidgetEntry*>& pictures, float x, float y) {
        const WidgetEntry* nearest = nullptr;
        float best = 1e9f;
        for (const WidgetEntry* w : pictures) {
            const float d = std::hypot(NowX(w->name) - x, NowY(w->name) - y);
            if (d < best) {
                best = d;
                nearest = w;
            }
        }
        return nearest;
    }
};

// ---- the seven crystals ----

TEST_F(ChapterThreeByLooking, TheRitualsCrystalsGoToTheirMenhirsAlongTheGlowingLines) {
    SceneOf<TScreen_08>(kRiver).m_bFakeCrystalTaken = true;
    Enter(kRitual);
    // Granted in the scene: the journal's page on the ritual comes with the last of them.
    Run({Grant("inventrory_fake_crystal", "Fake Crystal")});
    for (const char* shard : {"inventrory_crystal_shard_cnt1", "inventrory_crystal_shard_cnt2",
                              "inventrory_crystal_shard_cnt3", "inventrory_crystal_shard_cnt4",
                              "inventrory_crystal_shard_cnt5"})
        Run({Grant(shard, "Crystal Shard")});
    Run(RitualLayingPath());
    const LayoutEntry& ritual = Drawn("screen\\Screen_16_p1\\layout.xml");

    // The menhirs, each with its number; the glowing numbers beside the crystals.
    std::map<int, const WidgetEntry*> menhirs;
    std::vector<const WidgetEntry*> menhirList, numbers;
    for (const WidgetEntry& w : ritual.widgets)
        if (IsNumber(w.caption) && Visible(w.name)) {
            if (w.role == "target") {
                menhirs[std::stoi(w.caption)] = &w;
                menhirList.push_back(&w);
            } else {
                numbers.push_back(&w);
            }
        }
    ASSERT_EQ(menhirs.size(), 7u);
    ASSERT_EQ(numbers.size(), 7u);
    // The lines: thin pictures turned from one menhir to another.
    std::set<std::pair<int, int>> lines;
    for (const WidgetEntry& w : ritual.widgets)
        if (w.rect.h <= 10 && w.rect.w > 100 && Visible(w.name)) {
            const float a = Float(w.name, "Rotate") * 3.14159265f / 180, half = Float(w.name, "Width") / 2;
            const float dx = half * std::cos(a), dy = -half * std::sin(a);
            const int one = std::stoi(Nearest(menhirList, NowX(w.name) - dx, NowY(w.name) - dy)->caption);
            const int two = std::stoi(Nearest(menhirList, NowX(w.name) + dx, NowY(w.name) + dy)->caption);
            ASSERT_NE(one, two) << w.name;
            lines.emplace(std::min(one, two), std::max(one, two));
        }
    ASSERT_GE(lines.size(), 6u);
    // Which crystal stands on which menhir: the number nearest to it.
    auto arrangement = [&] {
        std::vector<int> on(8, 0);
        for (const WidgetEntry* number : numbers)
            on[size_t(std::stoi(Nearest(menhirList, NowX(number->name), NowY(number->name))->caption))] =
                std::stoi(number->caption);
        return on;
    };
    std::vector<int> now = arrangement();
    EXPECT_NE(now, std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7})) << "the crystals start out of place";

    // The fewest exchanges along the lines that put every crystal on its own menhir.
    std::map<std::vector<int>, std::pair<std::vector<int>, std::pair<int, int>>> came;
    std::vector<std::vector<int>> frontier = {now};
    came[now] = {};
    const std::vector<int> home = {0, 1, 2, 3, 4, 5, 6, 7};
    while (!frontier.empty() && !came.count(home)) {
        std::vector<std::vector<int>> further;
        for (const std::vector<int>& at : frontier)
            for (const auto& [a, b] : lines) {
                std::vector<int> swapped = at;
                std::swap(swapped[size_t(a)], swapped[size_t(b)]);
                if (came.emplace(swapped, std::make_pair(at, std::make_pair(a, b))).second)
                    further.push_back(swapped);
            }
        frontier = further;
    }
    ASSERT_TRUE(came.count(home)) << "the lines put no arrangement in order";
    std::vector<std::pair<int, int>> exchanges;
    for (std::vector<int> at = home; at != now; at = came[at].first)
        exchanges.insert(exchanges.begin(), came[at].second);

    for (const auto& [a, b] : exchanges) {
        Run({Press(menhirs[a]->name), Press(menhirs[b]->name), Wait(1000)});
        std::swap(now[size_t(a)], now[size_t(b)]);
        if (game.State() == kRitual) {
            EXPECT_EQ(arrangement(), now) << "the numbers moved with their crystals";
        }
    }
    // Back at the clearing the story ends, and the game with it.
    Run({UntilState(kClearing), Wait(600)});
    Run(ClearingEndingPath());
    EXPECT_EQ(game.State(), kGameEnd);
    // Its one button, which says where it leads, back to the main menu.
    const WidgetEntry& out = Picture(
        Drawn("screen\\GameEnd\\layout.xml"), [](const WidgetEntry& w) { return w.role == "button"; }, "the way out");
    EXPECT_EQ(out.caption, "Main menu");
    Run({Press(out.name), UntilState(STATE_MAIN_MENU)});
}

// ---- the cellar door ----

TEST_F(ChapterThreeByLooking, TheCellarDoorsPiecesCrossAsItsWordsSayWhereTheTokensArmsPoint) {
    Enter(kCellarDoor, {{"inventory_cellar_handle", "Cellar Handle"}});
    Run(CellarDoorHandlePath());
    const std::string rules = game.Property("GameMenuAction", "Text");
    EXPECT_NE(rules.find("ALL the dark pieces are to the left"), std::string::npos) << rules;
    EXPECT_NE(rules.find("ALL white pieces are to the right"), std::string::npos) << rules;

    const LayoutEntry& door = Drawn("screen\\Screen_18_p1\\layout.xml");
    // The pieces: stones drawn inside their pictures, white or dark.
    std::vector<const WidgetEntry*> pieces;
    int dark = 0;
    for (const WidgetEntry& w : door.widgets)
        if (w.inset > 0) {
            pieces.push_back(&w);
            dark += IsDark(DrawnColour(w)) ? 1 : 0;
        }
    ASSERT_EQ(pieces.size(), 10u);
    EXPECT_EQ(dark, 5);
    const WidgetEntry& token = Picture(door, [](const WidgetEntry& w) { return w.marks.size() == 2; }, "token");
    const WidgetEntry& board = Picture(
        door,
        [&](const WidgetEntry& w) {
            return w.role == "decor" && std::all_of(pieces.begin(), pieces.end(), [&](const WidgetEntry* p) {
                       return Holds(w, CentreX(*p), CentreY(*p));
                   });
        },
        "board");
    auto side = [&](const WidgetEntry* piece) { return NowX(piece->name) < CentreX(board) ? "left" : "right"; };
    for (const WidgetEntry* piece : pieces)
        EXPECT_STREQ(side(piece), IsDark(DrawnColour(*piece)) ? "right" : "left") << piece->name;

    // The shortest play; at every press of the token what moves lies where its arms point.
    int moved = 0;
    for (const std::string& press : CellarDoorSolution()) {
        if (press != token.name) {
            Run(CellarDoorPresses({press}));
            continue;
        }
        const float tx = NowX(token.name), ty = NowY(token.name), turned = Float(token.name, "Rotate");
        std::map<std::string, std::pair<float, float>> before;
        for (const WidgetEntry* piece : pieces)
            before[piece->name] = {NowX(piece->name), NowY(piece->name)};
        Run(CellarDoorPresses({press}));
        auto alongAnArm = [&](float x, float y) {
            for (const auto& [degrees, length] : token.marks)
                if (std::fabs(Turn(Towards(tx, ty, x, y) - (float(degrees) + turned))) < 20)
                    return true;
            return false;
        };
        for (const WidgetEntry* piece : pieces) {
            const auto [bx, by] = before[piece->name];
            if (std::hypot(NowX(piece->name) - bx, NowY(piece->name) - by) < 2)
                continue;
            ++moved;
            EXPECT_TRUE(alongAnArm(bx, by) || alongAnArm(NowX(piece->name), NowY(piece->name)))
                << piece->name << " moved off the token's arms";
        }
    }
    EXPECT_GE(moved, 10);
    for (const WidgetEntry* piece : pieces)
        EXPECT_STREQ(side(piece), IsDark(DrawnColour(*piece)) ? "left" : "right") << piece->name;
    Run(CellarDoorOpenPath());
}

// ---- the cupboard's three locks ----

TEST_F(ChapterThreeByLooking, TheCupboardsLocksOpenByWhatEachPressIsSeenToTurn) {
    Enter(kHouse);
    Run(HouseFirstVisitPath());
    Run({Press("Target_zoom_3"), Wait(800)});
    const LayoutEntry& cupboard = Drawn("screen\\Screen_18\\zoom_3\\layout.xml");
    // Each lock a knob with a mark over its plate's words.
    std::vector<std::pair<const WidgetEntry*, const WidgetEntry*>> locks;
    for (const WidgetEntry& knob : cupboard.widgets)
        if (knob.role == "target" && knob.hasMark)
            locks.emplace_back(&knob, &Picture(
                                          cupboard,
                                          [&](const WidgetEntry& w) {
                                              return !w.dial.empty() && Holds(w, CentreX(knob), CentreY(knob));
                                          },
                                          "lock's plate"));
    ASSERT_EQ(locks.size(), 3u);
    auto says = [&] {
        std::vector<std::string> words;
        for (const auto& [knob, plate] : locks)
            words.push_back(PointedAt(*plate, float(knob->mark) + Float(knob->name, "Rotate")));
        return words;
    };
    const std::vector<std::string> shut(3, "shut"), open(3, "open");
    ASSERT_EQ(says(), shut);

    // Each lock pressed, and pressed again: the locks it is seen to turn.
    std::vector<unsigned> turns;
    for (const auto& [knob, plate] : locks) {
        Run({Press(knob->name), Wait(800)});
        const std::vector<std::string> after = says();
        unsigned turned = 0;
        for (size_t i = 0; i < after.size(); ++i)
            turned |= after[i] != "shut" ? 1u << i : 0u;
        EXPECT_NE(turned, 0u) << knob->name;
        turns.push_back(turned);
        Run({Press(knob->name), Wait(800)});
        EXPECT_EQ(says(), shut) << "a second press turns them back";
    }
    // The presses that turn every lock an odd number of times.
    unsigned presses = 0;
    for (unsigned set = 1; set < 8 && !presses; ++set) {
        unsigned turned = 0;
        for (size_t i = 0; i < 3; ++i)
            turned ^= set & (1u << i) ? turns[i] : 0u;
        presses = turned == 7 ? set : 0;
    }
    ASSERT_NE(presses, 0u);
    for (size_t i = 0; i < 3; ++i)
        if (presses & (1u << i))
            Run({Press(locks[i].first->name), Wait(800)});
    EXPECT_EQ(says(), open);
    Run({Press("z3_kerchief"), Wait(1600)});
    EXPECT_TRUE(Carries("inventory_kerchief")) << "the cupboard's door opened";
}

// ---- the station clock ----

// A physical edge of a board: a vertical one left of column x in row y, or a horizontal one
// above row y in column x.
int Edge(int board, bool vertical, int x, int y) { return board * 64 + (vertical ? 32 : 0) + y * 8 + x; }
// The sides of a cell, counter-clockwise from the right as a turn moves them: right, top,
// left, bottom.
int SideEdge(int board, int column, int row, int side) {
    switch (side & 3) {
    case 0:
        return Edge(board, true, column + 1, row);
    case 1:
        return Edge(board, false, column, row);
    case 2:
        return Edge(board, true, column, row);
    default:
        return Edge(board, false, column, row + 1);
    }
}
int SideOf(const std::string& name) {
    return name == "right" ? 0 : name == "top" ? 1 : name == "left" ? 2 : 3;
}
// A digit's segments as a seven-segment figure draws it (a top, b upper right, c lower
// right, d bottom, e lower left, f upper left, g middle), one column wide and two rows
// high.
std::set<int> DigitEdges(int board, int column, int digit) {
    static const char* const kSegments[10] = {"abcdef", "bc",   "abdeg", "abcdg",   "bcfg",
                                              "acdfg",  "acdefg", "abc", "abcdefg", "abcdfg"};
    std::set<int> edges;
    for (const char* s = kSegments[digit]; *s; ++s) {
        const int x = column, r = column + 1;
        const int edge = *s == 'a'   ? Edge(board, false, x, 0)
                         : *s == 'b' ? Edge(board, true, r, 0)
                         : *s == 'c' ? Edge(board, true, r, 1)
                         : *s == 'd' ? Edge(board, false, x, 2)
                         : *s == 'e' ? Edge(board, true, x, 1)
                         : *s == 'f' ? Edge(board, true, x, 0)
                                     : Edge(board, false, x, 1);
        edges.insert(edge);
    }
    return edges;
}

struct Spot {
    int board = 0, column = 0, row = 0, turns = 0;
    bool operator==(const Spot& o) const {
        return board == o.board && column == o.column && row == o.row && turns == o.turns;
    }
};

std::set<int> EdgesAt(const std::vector<int>& sides, const Spot& at) {
    std::set<int> edges;
    for (int side : sides)
        edges.insert(SideEdge(at.board, at.column, at.row, side + at.turns));
    return edges;
}

// Every piece a spot, so that their bars cover the wanted edges each once; a piece's spot
// now is tried first.
bool Cover(const std::vector<std::vector<int>>& bars, const std::vector<Spot>& now, std::set<int>& open,
           std::vector<Spot>& spots, std::vector<bool>& placed) {
    if (open.empty())
        return std::all_of(placed.begin(), placed.end(), [](bool b) { return b; });
    const int edge = *open.begin();
    for (size_t p = 0; p < bars.size(); ++p) {
        if (placed[p])
            continue;
        std::vector<Spot> tries = {now[p]};
        for (int board = 0; board < 2; ++board)
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 2; ++row)
                    for (int turns = 0; turns < 4; ++turns)
                        tries.push_back({board, column, row, turns});
        for (const Spot& at : tries) {
            const std::set<int> edges = EdgesAt(bars[p], at);
            if (!edges.count(edge) ||
                !std::all_of(edges.begin(), edges.end(), [&](int e) { return open.count(e) != 0; }))
                continue;
            for (int e : edges)
                open.erase(e);
            placed[p] = true;
            spots[p] = at;
            if (Cover(bars, now, open, spots, placed))
                return true;
            placed[p] = false;
            open.insert(edges.begin(), edges.end());
        }
    }
    return false;
}

TEST_F(ChapterThreeByLooking, TheStationClocksTimeIsSetFromTheStoppedClocksPage) {
    // The yard's stopped clock, and the journal's page on it.
    Enter(kYard);
    Run({Wait(1000), Press("tr121_skip"), Wait(1000), Press("clock"), Wait(300)});
    EXPECT_EQ(Message(), "It was half past nine when the clock stopped.");
    Run({Press("GAMEMENU_BookTarget"), Wait(1000)});
    ASSERT_TRUE(game.App().mInGameMenu.IsJournalOpen());
    const std::string page =
        TInGameMenu::JournalPageOf(game.App().GetTasks().at(size_t(game.App().mInGameMenu.JournalPage())));
    const LayoutEntry& note = Drawn(page);
    for (const WidgetEntry& drawing : note.widgets)
        EXPECT_TRUE(game.HasWidget(drawing.name) && Visible(drawing.name)) << drawing.name << " of " << page;
    // Its face: the long hand on the minutes round the edge, the short one on the hours.
    const WidgetEntry& face = Picture(note, [](const WidgetEntry& w) { return w.marks.size() == 2; }, "clock face");
    const WidgetEntry& hours = Picture(
        note,
        [&](const WidgetEntry& w) {
            return w.marks.empty() && !w.dial.empty() && Holds(w, CentreX(face), CentreY(face));
        },
        "hours");
    const auto& longHand = face.marks[0].second > face.marks[1].second ? face.marks[0] : face.marks[1];
    const auto& shortHand = face.marks[0].second > face.marks[1].second ? face.marks[1] : face.marks[0];
    const int minute = int(std::lround(DialReading(face, float(longHand.first))));
    const int hour = int(std::floor(DialReading(hours, float(shortHand.first))));
    const int digits[4] = {hour / 10, hour % 10, minute / 10, minute % 10};
    game.Click("journal_close");
    game.AdvanceMs(800);

    // The locker worked open and the missing piece put back: the pieces come into play.
    Enter(kStationClock, {{"inventory_locker_key", "Locker Key"}, {"inventory_metal_puzzle", "Metal Puzzle"}});
    Run(ClockLockerPath());
    ASSERT_EQ(game.App().GetScene(kStationClock)->m_iCurState, 1);
    const LayoutEntry& clock = Drawn("screen\\Screen_22_p1\\layout.xml");
    // The boards, left one first, and the rules across them: a cell lies between two
    // neighbouring rules each way.
    std::vector<const WidgetEntry*> rules, boards;
    for (const WidgetEntry& w : clock.widgets)
        if (w.fill && (w.rect.w <= 4 || w.rect.h <= 4))
            rules.push_back(&w);
    for (const WidgetEntry& w : clock.widgets) {
        const auto ruled = std::count_if(rules.begin(), rules.end(),
                                         [&](const WidgetEntry* r) { return Holds(w, CentreX(*r), CentreY(*r)); });
        if (w.fill && w.rect.w > 4 && w.rect.h > 4 && ruled > 2)
            boards.push_back(&w);
    }
    ASSERT_EQ(boards.size(), 2u);
    if (boards[0]->rect.x > boards[1]->rect.x)
        std::swap(boards[0], boards[1]);
    std::vector<float> xs[2], ys[2];
    for (size_t b = 0; b < 2; ++b) {
        for (const WidgetEntry* r : rules)
            if (Holds(*boards[b], CentreX(*r), CentreY(*r)))
                (r->rect.w <= 4 ? xs[b] : ys[b]).push_back(r->rect.w <= 4 ? CentreX(*r) : CentreY(*r));
        std::sort(xs[b].begin(), xs[b].end());
        std::sort(ys[b].begin(), ys[b].end());
        ASSERT_EQ(xs[b].size(), 4u) << "three columns";
        ASSERT_EQ(ys[b].size(), 3u) << "two rows";
    }
    auto cellMiddle = [&](const Spot& at, int& x, int& y) {
        x = int((xs[at.board][size_t(at.column)] + xs[at.board][size_t(at.column) + 1]) / 2);
        y = int((ys[at.board][size_t(at.row)] + ys[at.board][size_t(at.row) + 1]) / 2);
    };
    // The pieces: their bars, and where and how turned the game draws them now.
    std::vector<const WidgetEntry*> pieces;
    std::vector<std::vector<int>> bars;
    for (const WidgetEntry& w : clock.widgets)
        if (!w.bars.empty()) {
            pieces.push_back(&w);
            bars.emplace_back();
            for (const std::string& side : w.bars)
                bars.back().push_back(SideOf(side));
        }
    auto spotNow = [&](const WidgetEntry& piece) {
        Spot at;
        const float x = NowX(piece.name), y = NowY(piece.name);
        at.board = Holds(*boards[0], x, y) ? 0 : 1;
        while (at.column < 2 && x >= xs[at.board][size_t(at.column) + 1])
            ++at.column;
        while (at.row < 1 && y >= ys[at.board][size_t(at.row) + 1])
            ++at.row;
        at.turns = int(std::lround(Float(piece.name, "Rotate") / 90)) & 3;
        return at;
    };
    std::vector<Spot> now;
    for (const WidgetEntry* piece : pieces)
        now.push_back(spotNow(*piece));

    // The time in bars: its first two digits on the left board's outer columns, the last
    // two on the right one's; the pieces put so that their bars draw exactly that.
    std::set<int> wanted;
    for (int d = 0; d < 4; ++d) {
        const std::set<int> edges = DigitEdges(d / 2, d % 2 ? 2 : 0, digits[d]);
        wanted.insert(edges.begin(), edges.end());
    }
    size_t barCount = 0;
    for (const std::vector<int>& b : bars)
        barCount += b.size();
    ASSERT_EQ(wanted.size(), barCount) << "the pieces' bars cannot draw " << hour << ":" << minute;
    std::vector<Spot> spots(pieces.size());
    std::vector<bool> placed(pieces.size(), false);
    std::set<int> open = wanted;
    ASSERT_TRUE(Cover(bars, now, open, spots, placed)) << "the pieces cannot draw " << hour << ":" << minute;

    // Whichever piece comes up when one is pressed, turned and put down where it belongs,
    // until the box opens.
    for (int round = 0; round < 12 && game.App().GetScene(kStationClock)->m_iCurState == 1; ++round)
        for (size_t p = 0; p < pieces.size() && game.App().GetScene(kStationClock)->m_iCurState == 1; ++p) {
            if (spotNow(*pieces[p]) == spots[p])
                continue;
            const int turnsBefore = spotNow(*pieces[p]).turns;
            game.Click(pieces[p]->name);
            const std::string held = Held();
            size_t q = 0;
            while (q < pieces.size() && pieces[q]->name != held)
                ++q;
            ASSERT_LT(q, pieces.size()) << "pressing " << pieces[p]->name << " takes up no piece";
            const int from = q == p ? turnsBefore : int(std::lround(Float(held, "Rotate") / 90)) & 3;
            int x = 0, y = 0;
            cellMiddle(spots[q], x, y);
            for (int k = 0; k < ((spots[q].turns - from) & 3); ++k) {
                game.MouseMessageAt(platform::WM_RBUTTONDOWN, x, y);
                game.MouseMessageAt(platform::WM_RBUTTONUP, x, y);
            }
            game.ClickAt(x, y);
            game.RunFrames(2);
        }
    EXPECT_EQ(game.App().GetScene(kStationClock)->m_iCurState, 2) << "the box opens at " << hour << ":" << minute;
    Run({Wait(1500), Press("train_lever"), UntilState(kHall)});
}

} // namespace chapter3_by_looking
