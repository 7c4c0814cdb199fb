// The second chapter's puzzles solved by what their pictures and words show, a test for
// each row of the puzzles' page: the gate lock's parts read off its board and the lockpick
// steered round them; the vines laid out anew until none is drawn crossing; the control
// box's bars read from their teeth and the frame's openings and slid out; the locomotive
// started by the steps of the machinist's manual; the toy bunny mended on the places named
// like its parts; the weights sorted by the pounds written on them and the snake's pieces
// put on their numbered outlines. Each test checks on the
// way that what is drawn is what the game holds.
#include "game/gameplay/Scene.h"
#include "game/panels/InGameMenu.h"
#include "game/scenes/chapter2/Screen_12.h"
#include "tests/game/scenes/DrawnPictures.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter2/Screen_08P1Paths.h"
#include "tests/game/scenes/chapter2/Screen_10Paths.h"
#include "tests/game/scenes/chapter2/Screen_12Paths.h"
#include "tests/game/scenes/chapter2/Screen_13Paths.h"
#include "tools/sampledata/BoxPainter.h"
#include "tools/sampledata/Manifest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <queue>
#include <set>
#include <tuple>

namespace chapter2_by_looking {

using namespace testing_support;
using namespace testing_support::steps;
using sampledata::LayoutEntry;
using sampledata::WidgetEntry;

const int kGateLock = 24, kBridge = 25, kIsland = 26, kVines = 27, kYard = 30, kControlBox = 32, kMummyCave = 33, kCave = 35,
          kStoneLock = 36;
const char* const kLockLayout = "screen\\Screen_08_p1\\layout.xml";
const char* const kVinesLayout = "screen\\Screen_10_p1\\layout.xml";
const char* const kBarsLayout = "screen\\Screen_12_p1\\layout.xml";
const char* const kStoneLockLayout = "screen\\Screen_15_p1\\layout.xml";
const char* const kBunnyLayout = "screen\\Screen_13\\zoom_1\\layout.xml";
const char* const kYardLayouts[] = {"screen\\Screen_12\\layout.xml", "screen\\Screen_12\\zoom_1\\layout.xml",
                                    "screen\\Screen_12\\zoom_2\\layout.xml", "screen\\Screen_12\\zoom_3\\layout.xml"};

int Mod(int a, int n) { return ((a % n) + n) % n; }

class ChapterTwoByLooking : public SceneFixture {
protected:
    ChapterTwoByLooking() : SceneFixture({"Player", 1, false, ""}) { SetDifficulty(1); }

    // Shown and not see-through.
    bool Seen(const std::string& widget) {
        return Visible(widget) && (std::strtoul(game.Property(widget, "Color").c_str(), nullptr, 16) >> 24) != 0;
    }
    // The picture's words as drawn now: its tile frame's where it has several.
    std::string Shown(const WidgetEntry& w) {
        return WordsOn(w, int(std::lround(Float(w.name, "TileAnimFrameIndex"))));
    }
    float CentreXNow(const WidgetEntry& w) { return Float(w.name, "Left") + float(w.rect.w) / 2; }
    float CentreYNow(const WidgetEntry& w) { return Float(w.name, "Top") + float(w.rect.h) / 2; }

    // ---- the control box's bars ----

    struct Bar {
        std::string name;
        bool lying = true;
        std::vector<bool> teeth;
        int x = 0, y = 0; // the first cell, counted from 1
        bool gone = false;
        int Length() const { return int(teeth.size()); }
    };
    struct BarsBoard {
        int columns = 0, rows = 0;
        float left = 0, top = 0, pitch = 64;
        std::set<std::pair<char, int>> exits; // ('l' or 'r', row), ('t' or 'b', column)
        std::vector<Bar> bars;
    };
    struct BarMove {
        size_t bar;
        int cells;
    };

    // The bars as drawn: each a spine along its whole length with a tooth block on some
    // of its cells; the board, a bar's thickness a cell; the openings in its frame.
    BarsBoard ReadBars() {
        const LayoutEntry& box = Drawn(kBarsLayout);
        BarsBoard board;
        for (const WidgetEntry& w : box.widgets) {
            const std::vector<const WidgetEntry*> parts = PartsOf(box, w.name);
            const auto spine = std::find_if(parts.begin(), parts.end(), [&](const WidgetEntry* p) {
                return p->rect.w == w.rect.w ? p->rect.h < w.rect.h / 2
                                             : p->rect.h == w.rect.h && p->rect.w < w.rect.w / 2;
            });
            if (w.role != "target" || spine == parts.end())
                continue;
            Bar bar;
            bar.name = w.name;
            bar.lying = w.rect.w > w.rect.h;
            board.pitch = float(std::min(w.rect.w, w.rect.h));
            bar.teeth.assign(size_t(std::lround(float(std::max(w.rect.w, w.rect.h)) / board.pitch)), false);
            for (const WidgetEntry* part : parts)
                if (part != *spine)
                    bar.teeth.at(size_t(float(bar.lying ? part->rect.x : part->rect.y) / board.pitch)) = true;
            board.bars.push_back(bar);
        }
        const WidgetEntry& field = Picture(
            box, [&](const WidgetEntry& w) { return w.role == "decor" && w.rect.w > 10 * board.pitch; }, "board");
        board.left = float(field.rect.x);
        board.top = float(field.rect.y);
        board.columns = int(std::lround(float(field.rect.w) / board.pitch));
        board.rows = int(std::lround(float(field.rect.h) / board.pitch));
        for (const WidgetEntry& w : box.widgets) {
            const int row = 1 + int(std::floor((CentreY(w) - board.top) / board.pitch));
            const int column = 1 + int(std::floor((CentreX(w) - board.left) / board.pitch));
            if (w.caption == "<" || w.caption == ">")
                board.exits.insert({w.caption == "<" ? 'l' : 'r', row});
            else if (w.caption == "^" || w.caption == "v")
                board.exits.insert({w.caption == "^" ? 't' : 'b', column});
        }
        for (Bar& bar : board.bars)
            Place(board, bar);
        return board;
    }
    // Where the bar's picture stands now; gone when it is no longer shown.
    void Place(const BarsBoard& board, Bar& bar) {
        bar.x = 1 + int(std::lround((Float(bar.name, "Left") - board.left) / board.pitch));
        bar.y = 1 + int(std::lround((Float(bar.name, "Top") - board.top) / board.pitch));
        bar.gone = !Visible(bar.name);
    }
    static std::vector<std::pair<int, int>> Cells(const Bar& bar, int x, int y) {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < bar.Length(); ++i)
            cells.emplace_back(bar.lying ? x + i : x, bar.lying ? y : y + i);
        return cells;
    }
    // What a person sees of a bar moving there: a bar in its own line stops it, and so does
    // a tooth of a crossing bar that stays put; a bar slid out still lies outside its
    // opening, where the next one out of it stops short.
    static bool Stopped(const BarsBoard& board, size_t moving, int x, int y) {
        const Bar& bar = board.bars[moving];
        for (size_t other = 0; other < board.bars.size(); ++other) {
            const Bar& o = board.bars[other];
            if (other == moving)
                continue;
            for (const auto& cell : Cells(bar, x, y)) {
                const std::vector<std::pair<int, int>> its = Cells(o, o.x, o.y);
                const auto at = std::find(its.begin(), its.end(), cell);
                if (at != its.end() && (o.lying == bar.lying || o.teeth[size_t(at - its.begin())]))
                    return true;
            }
        }
        return false;
    }
    static bool Off(const BarsBoard& board, const Bar& bar, int x, int y) {
        return bar.lying ? x > board.columns || x + bar.Length() - 1 < 1 : y > board.rows || y + bar.Length() - 1 < 1;
    }
    // Past the board's edge only through an opening there.
    static bool Inside(const BarsBoard& board, const Bar& bar, int x, int y) {
        if (bar.lying)
            return (x >= 1 || board.exits.count({'l', y})) &&
                   (x + bar.Length() - 1 <= board.columns || board.exits.count({'r', y}));
        return (y >= 1 || board.exits.count({'t', x})) &&
               (y + bar.Length() - 1 <= board.rows || board.exits.count({'b', x}));
    }
    // The cells the bar can slide by, up to its first place wholly off the board.
    static std::vector<int> Slides(const BarsBoard& board, size_t i) {
        const Bar& bar = board.bars[i];
        std::vector<int> slides;
        for (int way : {1, -1})
            for (int cells = way;; cells += way) {
                const int x = bar.lying ? bar.x + cells : bar.x, y = bar.lying ? bar.y : bar.y + cells;
                if (!Inside(board, bar, x, y) || Stopped(board, i, x, y))
                    break;
                slides.push_back(cells);
                if (Off(board, bar, x, y))
                    break;
            }
        return slides;
    }
    static void Slide(BarsBoard& board, const BarMove& move) {
        Bar& bar = board.bars[move.bar];
        (bar.lying ? bar.x : bar.y) += move.cells;
        bar.gone = Off(board, bar, bar.x, bar.y);
    }
    // Every bar that can leave leaves; where none can, one or two bars are slid aside.
    static bool Plan(BarsBoard board, std::vector<BarMove>& moves, int depth) {
        for (bool left = true; left;) {
            left = false;
            for (size_t i = 0; i < board.bars.size(); ++i)
                for (int cells : board.bars[i].gone ? std::vector<int>{} : Slides(board, i)) {
                    Bar b = board.bars[i];
                    (b.lying ? b.x : b.y) += cells;
                    if (Off(board, b, b.x, b.y)) {
                        moves.push_back({i, cells});
                        Slide(board, moves.back());
                        left = true;
                        break;
                    }
                }
        }
        if (std::all_of(board.bars.begin(), board.bars.end(), [](const Bar& b) { return b.gone; }))
            return true;
        for (size_t i = 0; depth > 0 && i < board.bars.size(); ++i)
            for (int cells : board.bars[i].gone ? std::vector<int>{} : Slides(board, i)) {
                BarsBoard aside = board;
                std::vector<BarMove> more = moves;
                more.push_back({i, cells});
                Slide(aside, more.back());
                if (Plan(aside, more, depth - 1)) {
                    moves = more;
                    return true;
                }
            }
        return false;
    }
    // The bars read, planned and dragged off one by one, each seen where the plan puts it.
    void ClearBars() {
        BarsBoard board = ReadBars();
        ASSERT_EQ(board.bars.size(), 15u);
        ASSERT_GE(board.exits.size(), 6u);
        std::vector<BarMove> moves;
        ASSERT_TRUE(Plan(board, moves, 2)) << "no way out for the bars as drawn";
        for (const BarMove& move : moves) {
            const Bar& bar = board.bars[move.bar];
            const int pixels = int(std::lround(float(move.cells) * board.pitch));
            Run({bar.lying ? DragBy(bar.name, pixels, 0) : DragBy(bar.name, 0, pixels), Wait(300)});
            Slide(board, move);
            Bar seen = bar;
            Place(board, seen);
            EXPECT_EQ(seen.gone, bar.gone) << bar.name;
            if (!bar.gone) {
                EXPECT_EQ(std::make_pair(seen.x, seen.y), std::make_pair(bar.x, bar.y)) << bar.name;
            }
        }
        game.AdvanceMs(1800);
    }
};

// ---- the gate lock ----

struct LockPart {
    int x, y;
    std::string words; // "Stop", "Pusher: in", "Pusher: OUT", "Slider up", "Slider down"
    bool operator<(const LockPart& o) const { return std::tie(x, y, words) < std::tie(o.x, o.y, o.words); }
    bool operator==(const LockPart& o) const { return x == o.x && y == o.y && words == o.words; }
};
struct LockState {
    int x, y, ups, downs;
    bool flipped;
    bool operator<(const LockState& o) const {
        return std::tie(x, y, ups, downs, flipped) < std::tie(o.x, o.y, o.ups, o.downs, o.flipped);
    }
};

TEST_F(ChapterTwoByLooking, TheGateLockIsSteeredRoundItsDrawnParts) {
    Enter(kGateLock, {{"inventory_tin-opener", "Tin Opener"}, {"inventory_lockpick", "Lockpick"}});
    const std::vector<DriverStep> path = LockPath();
    size_t next = 0;
    Run(StepsUntil(path, next, "press u_arrow")); // the cover pried off, the lockpick set
    const LayoutEntry& lock = Drawn(kLockLayout);
    const WidgetEntry& hole = Picture(
        lock, [](const WidgetEntry& w) { return w.caption == "Hole"; }, "hole");
    const WidgetEntry& pick = Picture(
        lock, [](const WidgetEntry& w) { return w.caption == "Pick"; }, "lockpick");
    // The board: the smallest picture round the hole, several cells wide.
    const WidgetEntry* board = nullptr;
    for (const WidgetEntry& w : lock.widgets)
        if (&w != &hole && w.role == "decor" && Holds(w, CentreX(hole), CentreY(hole)) && w.rect.w > 5 * hole.rect.w &&
            (!board || w.rect.w < board->rect.w))
            board = &w;
    ASSERT_NE(board, nullptr);
    // A cell is the hole's size; the hole lies in the board's last column.
    const float pitch = float(hole.rect.w);
    const int columns = int(float(board->rect.w) / pitch), rows = int(float(board->rect.h) / pitch);
    const int holeX = int(float(hole.rect.x - board->rect.x) / pitch),
              holeY = int(float(hole.rect.y - board->rect.y) / pitch);
    ASSERT_EQ(holeX, columns - 1);
    auto cellOf = [&](const WidgetEntry& w, int& x, int& y) {
        x = holeX + int(std::lround((Float(w.name, "Left") - float(hole.rect.x)) / pitch));
        y = holeY + int(std::lround((Float(w.name, "Top") - float(hole.rect.y)) / pitch));
    };
    auto seenParts = [&] {
        std::vector<LockPart> parts;
        for (const WidgetEntry& w : lock.widgets) {
            const std::string words = Shown(w);
            if (w.parent.empty() && Seen(w.name) &&
                (words == "Stop" || words.rfind("Pusher", 0) == 0 || words.rfind("Slider", 0) == 0)) {
                LockPart part{0, 0, words};
                cellOf(w, part.x, part.y);
                parts.push_back(part);
            }
        }
        std::sort(parts.begin(), parts.end());
        return parts;
    };
    const std::pair<char, const char*> arrows[] = {{'U', "^"}, {'D', "v"}, {'L', "<"}, {'R', ">"}};
    std::map<char, std::string> arrowOf;
    for (const auto& [move, words] : arrows)
        arrowOf[move] = Picture(
                            lock, [w = words](const WidgetEntry& e) { return e.caption == w; }, words)
                            .name;

    for (int level = 1; level <= 3 && Seen(pick.name); ++level) {
        SCOPED_TRACE(level);
        const std::vector<LockPart> start = seenParts();
        ASSERT_FALSE(start.empty());
        // What the parts become, as the lock shows its parts moving: every vertical step
        // flips each pusher, and moves the sliders of its way one row, round the rows.
        auto partsAt = [&](const LockState& s) {
            std::vector<LockPart> parts = start;
            for (LockPart& p : parts) {
                if (p.words.rfind("Pusher", 0) == 0 && s.flipped)
                    p.words = p.words == "Pusher: in" ? "Pusher: OUT" : "Pusher: in";
                if (p.words == "Slider up")
                    p.y = Mod(p.y - s.ups, rows);
                if (p.words == "Slider down")
                    p.y = Mod(p.y + s.downs, rows);
            }
            std::sort(parts.begin(), parts.end());
            return parts;
        };
        auto blocked = [&](const LockState& s) {
            if (s.x < 0 || s.x >= columns)
                return true;
            for (const LockPart& p : partsAt(s))
                if (p.x == s.x && p.y == s.y && p.words != "Pusher: in")
                    return true;
            return false;
        };
        int startX = 0, startY = 0;
        cellOf(pick, startX, startY);
        const LockState first{startX, startY, 0, 0, false};
        std::map<LockState, std::pair<LockState, char>> cameFrom;
        std::queue<LockState> open;
        open.push(first);
        cameFrom[first] = {first, 0};
        LockState end = first;
        bool found = false;
        while (!open.empty() && !found) {
            const LockState s = open.front();
            open.pop();
            for (const auto& [move, words] : arrows) {
                LockState n = s;
                if (move == 'U' || move == 'D') {
                    n.y = Mod(n.y + (move == 'U' ? -1 : 1), rows);
                    n.flipped = !n.flipped;
                    (move == 'U' ? n.ups : n.downs) = Mod((move == 'U' ? n.ups : n.downs) + 1, rows);
                } else {
                    n.x += move == 'L' ? -1 : 1;
                }
                if (blocked(n) || cameFrom.count(n))
                    continue;
                cameFrom[n] = {s, move};
                if (n.x == holeX && n.y == holeY) {
                    end = n;
                    found = true;
                    break;
                }
                open.push(n);
            }
        }
        ASSERT_TRUE(found) << "no way to the hole past the parts as drawn";
        std::vector<std::pair<char, LockState>> route;
        for (LockState s = end; cameFrom[s].second; s = cameFrom[s].first)
            route.insert(route.begin(), {cameFrom[s].second, s});
        for (size_t step = 0; step < route.size(); ++step) {
            game.Click(arrowOf[route[step].first]);
            if (step + 1 == route.size())
                break;
            // The lock draws what the lockpick has done to it.
            int x = 0, y = 0;
            cellOf(pick, x, y);
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(route[step].second.x, route[step].second.y)) << step;
            EXPECT_EQ(seenParts(), partsAt(route[step].second)) << step;
        }
        game.AdvanceMs(1600);
    }
    EXPECT_TRUE(game.RunUntilState(kBridge, 600));
}

// ---- the vines ----

struct Point2 {
    float x, y;
};

// Two vines cross where they meet, ends included, unless they run side by side.
bool Cross(Point2 a1, Point2 a2, Point2 b1, Point2 b2) {
    const float rx = a2.x - a1.x, ry = a2.y - a1.y, sx = b2.x - b1.x, sy = b2.y - b1.y;
    const float d = rx * sy - ry * sx;
    if (std::fabs(d) <= 0.0001f)
        return false;
    const float t = ((b1.x - a1.x) * sy - (b1.y - a1.y) * sx) / d, u = ((b1.x - a1.x) * ry - (b1.y - a1.y) * rx) / d;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

// The two points a vine joins.
std::pair<std::string, std::string> Ends(const WidgetEntry& vine) {
    return {Given(vine, "SourceAttachedToWidget"), Given(vine, "TargetAttachedToWidget")};
}

// Two vines that share no point cross where their lines do, the points standing at.
template <class At>
bool VinesCross(const WidgetEntry& a, const WidgetEntry& b, At at) {
    const auto [a1, a2] = Ends(a);
    const auto [b1, b2] = Ends(b);
    return a1 != b1 && a1 != b2 && a2 != b1 && a2 != b2 && Cross(at(a1), at(a2), at(b1), at(b2));
}

TEST_F(ChapterTwoByLooking, TheVinesAreLaidOutUntilNoneIsDrawnCrossing) {
    Enter(kVines, {{"inventory_glove", "Glove"}});
    Run({Carry("inventory_glove", "Target_use_glove"), Wait(600)});
    const LayoutEntry& vines = Drawn(kVinesLayout);
    const sampledata::Manifest& manifest = SampleManifest();
    // The colour a vine's picture has: the picture file's own, else its widget's role's.
    auto colourOf = [&](const WidgetEntry& vine) {
        const std::string image = game.Property(vine.name, "Image") + ".png";
        auto same = [](std::string a, std::string b) {
            for (std::string* s : {&a, &b})
                std::transform(s->begin(), s->end(), s->begin(), [](unsigned char c) { return char(std::tolower(c)); });
            return a == b;
        };
        for (const sampledata::ImageEntry& entry : manifest.images)
            if (same(entry.path, image))
                return entry.fill ? entry.fill : sampledata::RoleColour(entry.role);
        return sampledata::RoleColour(vine.role);
    };
    auto red = [](uint32_t argb) { return ((argb >> 16) & 0xFF) > 2 * ((argb >> 8) & 0xFF); };
    auto seenVines = [&] {
        std::vector<const WidgetEntry*> seen;
        for (const WidgetEntry& w : vines.widgets)
            if (w.className == "Rope" && Seen(w.name))
                seen.push_back(&w);
        return seen;
    };
    auto at = [&](const std::string& point) {
        return Point2{Float(point, "Left") + Float(point, "PointerX"), Float(point, "Top") + Float(point, "PointerY")};
    };
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const std::vector<const WidgetEntry*> levelVines = seenVines();
        ASSERT_FALSE(levelVines.empty());
        std::vector<std::string> points;
        for (const WidgetEntry* vine : levelVines)
            for (const std::string& end : {Ends(*vine).first, Ends(*vine).second})
                if (std::find(points.begin(), points.end(), end) == points.end())
                    points.push_back(end);
        // Red where a vine crosses another that shares no point with it, as a person sees it.
        for (const WidgetEntry* vine : levelVines) {
            bool crossing = false;
            for (const WidgetEntry* other : levelVines)
                crossing = crossing || VinesCross(*vine, *other, at);
            EXPECT_EQ(red(colourOf(*vine)), crossing) << vine->name;
        }
        // The points on a ring in an order where no two vines cross.
        std::vector<size_t> order(points.size());
        std::iota(order.begin(), order.end(), 0);
        auto slot = [&](size_t k) {
            const float a = 0.3f + 6.2831853f * float(k) / float(points.size());
            return Point2{480 + 230 * std::cos(a), 330 + 230 * std::sin(a)};
        };
        bool untangled = false;
        do {
            std::map<std::string, Point2> placed;
            for (size_t k = 0; k < order.size(); ++k)
                placed[points[order[k]]] = slot(k);
            untangled = true;
            for (const WidgetEntry* a : levelVines)
                for (const WidgetEntry* b : levelVines)
                    untangled = untangled && !VinesCross(*a, *b, [&](const std::string& p) { return placed[p]; });
        } while (!untangled && std::next_permutation(order.begin(), order.end()));
        ASSERT_TRUE(untangled);
        // Each point picked up and put down on its place on the ring; the level ends as
        // soon as nothing crosses.
        for (size_t k = 0; k < order.size() && seenVines() == levelVines; ++k) {
            const Point2 to = slot(k);
            Run({Press(points[order[k]]), PressAt(int(std::lround(to.x)), int(std::lround(to.y))), Wait(400)});
        }
        EXPECT_NE(seenVines(), levelVines) << "the untangled level gives way";
    }
    game.AdvanceMs(1500);
    EXPECT_TRUE(Seen("Target_use_hatchet")) << "the freed tree";
    EXPECT_EQ(TScene::ProgressOf(kVines), 2);
}

// ---- the locomotive ----

TEST_F(ChapterTwoByLooking, TheControlBoxsBarsSlideOutByTheirTeethAndTheFramesOpenings) {
    Enter(kControlBox);
    ClearBars();
    EXPECT_EQ(TScene::ProgressOf(kControlBox), 1);
    EXPECT_TRUE(Seen("Target_use_train_lever")) << "the start lever's socket";
}

TEST_F(ChapterTwoByLooking, TheLocomotiveStartsByTheStepsOfTheMachinistsManual) {
    Enter(kYard, {{"inventory_metal-working_saw", "Metal Working Saw"},
                  {"inventory_oiler", "Oiler"},
                  {"inventory_clamp", "Clamp"},
                  {"inventory_cloth_wrapping", "Cloth Wrapping"},
                  {"inventory_coal", "Coal"},
                  {"inventory_weighty_yoke", "Weighty Yoke"},
                  {"inventory_train_lever", "Train Lever"}});
    Run({Wait(3000), Press("Target_zoom_1"), Wait(700),
         Carry("inventory_metal-working_saw", "z1_Target_use_metal-working_saw"), Wait(700), Press("z1_door"),
         Wait(700), Press("z1_instructions_for_train"), Wait(700)});
    // The manual opened in the outhouse, and the journal's page it gives: its numbered steps.
    auto steps = [&](const LayoutEntry& layout, bool seenNow) {
        std::vector<const WidgetEntry*> found;
        for (const WidgetEntry& w : layout.widgets)
            if (w.caption.size() > 3 && std::isdigit(static_cast<unsigned char>(w.caption[0])) && w.caption[1] == '.' &&
                (!seenNow || Seen(w.name)))
                found.push_back(&w);
        std::sort(found.begin(), found.end(),
                  [](const WidgetEntry* a, const WidgetEntry* b) { return a->rect.y < b->rect.y; });
        std::vector<std::string> words;
        for (const WidgetEntry* w : found)
            words.push_back(w->caption.substr(3));
        return words;
    };
    const std::vector<std::string> manual = steps(Drawn(kYardLayouts[1]), true);
    ASSERT_GE(manual.size(), 5u);
    ASSERT_TRUE(game.App().HasTask("task_loc_12_z1_instructions_for_train"));
    EXPECT_EQ(steps(Drawn(TInGameMenu::JournalPageOf("task_loc_12_z1_instructions_for_train")), false), manual);
    // The steps that name a control of the yard and the state it shows when done.
    struct Wanted {
        const LayoutEntry* layout;
        const WidgetEntry* control;
        std::string words;
    };
    std::vector<Wanted> wanted;
    for (const std::string& step : manual)
        for (const char* path : kYardLayouts)
            for (const WidgetEntry& w : Drawn(path).widgets)
                if (std::find(w.frameCaptions.begin(), w.frameCaptions.end(), step) != w.frameCaptions.end())
                    wanted.push_back({&Drawn(path), &w, step});
    ASSERT_EQ(wanted.size(), 2u) << "the steam handle and the switch lever";
    for (const Wanted& w : wanted)
        EXPECT_NE(Shown(*w.control), w.words) << "not done yet";
    Run({Press("z1_instructions"), Wait(700), Press("global_zoom_frame_close_button"), Wait(700)});
    // The water, the coal, the fire and the handle, as the cab and the pipe ask for them.
    Run(YardCabPath());
    Run(YardPipePath());
    Run(YardFirePath());
    // A control is set by the spot over its picture until it shows the step's state.
    auto setControl = [&](const Wanted& w) {
        for (int press = 0; press < 2 && Shown(*w.control) != w.words; ++press)
            for (const WidgetEntry& spot : w.layout->widgets)
                if (spot.role == "target" && Registered(spot.name) &&
                    Holds(spot, CentreX(*w.control), CentreY(*w.control))) {
                    Run({Press(spot.name), Wait(700)});
                    break;
                }
    };
    std::vector<const Wanted*> undone;
    for (const Wanted& w : wanted)
        if (Shown(*w.control) != w.words)
            undone.push_back(&w);
    ASSERT_EQ(undone.size(), 1u) << "the yard's switch lever is the step left";
    // The control box cleared and the lever set: a pull before the last step is refused.
    Run(YardToControlsPath());
    ClearBars();
    Run({Carry("inventory_train_lever", "Target_use_train_lever"), Wait(700), Press("train_lever"), Wait(700)});
    EXPECT_EQ(Message(), "I have to switch the rails before starting an engine or else the train will crash.");
    EXPECT_EQ(game.State(), kControlBox);
    Run({Press("Target_Back"), UntilState(kYard), Wait(700)});
    if (Seen("global_zoom_frame_close_button")) // the cab comes back open
        Run({Press("global_zoom_frame_close_button"), Wait(700)});
    setControl(*undone.front());
    for (const Wanted& w : wanted)
        EXPECT_EQ(Shown(*w.control), w.words);
    Run(YardToControlsPath());
    Run({Press("train_lever"), UntilState(kYard), Wait(1500)});
    EXPECT_TRUE(SceneOf<TScreen_12>(kYard).m_bTrainGoPlayed) << "the train moves off";
}

// ---- the weights and the snake ----

// The toy bunny in the mummy cave mended by what its close-up shows: each part carried onto
// the drawn place that bears its own name (a limb once it is stuffed), then the needle
// onto each of those places; every place a part goes to is drawn while it takes the part.
TEST_F(ChapterTwoByLooking, TheToyBunnyIsMendedOnThePlacesNamedLikeItsParts) {
    Enter(kIsland, {{"inventory_hatchet2", "Hatchet"}});
    Run(IslandLeveePath());
    Enter(kMummyCave, {{"inventory_torn_toy_bunny", "Torn Toy Bunny"}});
    Run(MummyRockfallPath());
    const LayoutEntry& bunny = Drawn(kBunnyLayout);
    auto named = [&](const std::string& words, const char* role) -> const WidgetEntry& {
        return Picture(
            bunny, [&](const WidgetEntry& w) { return w.role == role && w.caption == words; }, words.c_str());
    };
    // The drawn place, other than the part, that bears the part's name and shows now.
    auto placeOf = [&](const WidgetEntry& part) -> const WidgetEntry* {
        for (const WidgetEntry& w : bunny.widgets)
            if (w.role == "target" && w.caption == part.caption && w.name != part.name && Seen(w.name))
                return &w;
        return nullptr;
    };
    auto pressOn = [&](const WidgetEntry& w) { return PressAt(int(CentreX(w)), int(CentreY(w))); };
    Run({Press("Target_zoom_1"), Wait(800), Carry("inventory_torn_toy_bunny", named("Use: Torn Toy Bunny", "target").name),
         Wait(600)});
    // Each flat limb stuffed with the padding, which is let go in an empty corner after.
    Run({Press(named("Padding", "target").name)});
    for (const WidgetEntry& w : bunny.widgets)
        if (w.role == "target" && w.caption.rfind("Flat ", 0) == 0)
            Run({Press(w.name), Wait(400)});
    Run({PressAt(230, 120), Wait(600)});
    std::vector<const WidgetEntry*> placed;
    for (const WidgetEntry& part : bunny.widgets) {
        if (part.role != "usable" || part.caption.empty())
            continue;
        SCOPED_TRACE(part.caption);
        ASSERT_TRUE(Seen(part.name)) << "the part is not drawn";
        const WidgetEntry* place = placeOf(part);
        ASSERT_NE(place, nullptr) << "no place drawn for it";
        Run({Press(part.name), Wait(200), pressOn(*place), Wait(600)});
        EXPECT_EQ(Held(), "");
        EXPECT_NEAR(Float(part.name, "Left") + float(part.rect.w) / 2, CentreX(*place), float(place->rect.w) / 2)
            << "it does not lie on its place";
        if (part.caption != "Eye")
            placed.push_back(place);
    }
    const WidgetEntry& needle = named("Needle", "target");
    for (const WidgetEntry* place : placed) {
        SCOPED_TRACE(place->caption);
        ASSERT_TRUE(Seen(needle.name));
        Run({Press(needle.name), Wait(200), pressOn(*place), Wait(1200)});
    }
    RunWhile([&] { return !Seen("z1_bunny"); });
    Run({Press("z1_bunny"), Wait(1500)});
    EXPECT_TRUE(Carries("inventory_toy_bunny"));
}

TEST_F(ChapterTwoByLooking, TheWeightsAreSortedByTheirPoundsAndTheSnakeLaidOnItsOutline) {
    Enter(kStoneLock, {{"inventory_small_statuette", "Small Statuette"},
                       {"inventory_leaden_statuette", "Leaden Statuette"},
                       {"inventory_heavy_stone", "Heavy Stone"},
                       {"inventory_cannon-ball", "Massive Stalactite"}});
    const LayoutEntry& lock = Drawn(kStoneLockLayout);
    std::vector<const WidgetEntry*> slots;
    for (const WidgetEntry& w : lock.widgets)
        if (w.role == "target" && w.caption.rfind("Slot ", 0) == 0)
            slots.push_back(&w);
    std::sort(slots.begin(), slots.end(),
              [](const WidgetEntry* a, const WidgetEntry* b) { return a->rect.x < b->rect.x; });
    ASSERT_EQ(slots.size(), 4u);
    // Into the slots from the right, in the order they are carried.
    const char* const carried[] = {"inventory_small_statuette", "inventory_leaden_statuette", "inventory_heavy_stone",
                                   "inventory_cannon-ball"};
    for (size_t i = 0; i < 4; ++i)
        Run({Carry(carried[i], slots[3 - i]->name), Wait(400)});
    // The weights as the lock shows them: the pounds written on each, the slot it lies in.
    std::vector<std::pair<int, const WidgetEntry*>> weights;
    for (const WidgetEntry& w : lock.widgets) {
        const size_t colon = w.caption.rfind(": ");
        if (w.role == "target" && colon != std::string::npos && w.caption.size() > 3 &&
            w.caption.compare(w.caption.size() - 3, 3, " lb") == 0)
            weights.emplace_back(std::atoi(w.caption.c_str() + colon + 2), &w);
    }
    ASSERT_EQ(weights.size(), 4u);
    auto slotOf = [&](const WidgetEntry& weight) {
        size_t nearest = 0;
        for (size_t s = 0; s < slots.size(); ++s)
            if (std::fabs(CentreX(*slots[s]) - CentreXNow(weight)) <
                std::fabs(CentreX(*slots[nearest]) - CentreXNow(weight)))
                nearest = s;
        return nearest;
    };
    std::sort(weights.begin(), weights.end());
    for (size_t s = 0; s < 4; ++s) {
        const WidgetEntry& lightest = *weights[s].second;
        for (const auto& [pounds, other] : weights)
            if (slotOf(*other) == s && other != &lightest) {
                Run({Press(lightest.name), Wait(300), Press(other->name), Wait(300)});
                break;
            }
    }
    for (size_t s = 0; s < 4; ++s)
        EXPECT_EQ(slotOf(*weights[s].second), s) << "left to right from the lightest";
    RunWhile([] { return TScene::ProgressOf(kStoneLock) == 1; });
    ASSERT_EQ(TScene::ProgressOf(kStoneLock), 2) << "every pan sunk";

    // The snake: each piece of the tray onto the outline that bears its number.
    const WidgetEntry& field = Picture(
        lock, [](const WidgetEntry& w) { return w.name == "Target_Field"; }, "field");
    for (const WidgetEntry& piece : lock.widgets) {
        if (piece.role != "target" || piece.caption.rfind("Snake ", 0) != 0)
            continue;
        const std::string number = piece.caption.substr(6);
        const WidgetEntry& outline = Picture(
            lock,
            [&](const WidgetEntry& w) {
                return w.role == "decor" && w.caption == number && Holds(field, CentreX(w), CentreY(w));
            },
            "outline");
        const WidgetEntry& twin = Picture(
            lock, [&](const WidgetEntry& w) { return w.role == "target" && w.caption == number; },
            "piece on the field");
        Run({Press(piece.name), Wait(300), PressAt(int(CentreX(outline)), int(CentreY(outline))), Wait(300)});
        if (TScene::ProgressOf(kStoneLock) == 2) {
            EXPECT_NEAR(Float(twin.name, "Left") + Float(twin.name, "PointerX"), CentreX(outline), 15.0f) << number;
        }
    }
    EXPECT_EQ(TScene::ProgressOf(kStoneLock), 3);
    EXPECT_TRUE(game.RunUntilState(kCave, 600));
}

} // namespace chapter2_by_looking
