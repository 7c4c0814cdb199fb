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
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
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

// The quarter a direction lies in: 0 up and right, 1 up and left, 2 down and left, 3 down
// and right.
int QuarterOf(float degrees) { return int((Turn(degrees - 180) + 180) / 90) % 4; }

// The door's board as a person reads it off the drawing and the rules' words: the nodes at
// the ends of the drawn paths, the round holes about them, each in the quarter it lies
// from its node, and the arrows that take the token along a path their way; the token's
// two arms, a press of it attaching what they point at and the next detaching it into the
// holes they point at. Played out press by press, a play found on it.
struct DrawnDoor {
    std::vector<std::pair<float, float>> nodes;
    std::vector<std::array<int, 4>> along; // the node a path leads to that quarter; -1 none
    struct Hole {
        const WidgetEntry* picture;
        int node, quarter;
        bool left;
    };
    std::vector<Hole> holes;
    std::map<std::string, int> arrows; // an arrow's widget and its quarter
    std::string turnButton, token;
    float arms[2] = {0, 0}; // the arms' directions unturned, degrees
    float step = 90;        // a press of the turn button, degrees

    // A board: the token's node, its quarter turns, what the next press of it does; each
    // hole and each arm 0 empty, 1 white, 2 dark. Searched packed into a key: the node in
    // bits 0-2, the turns 3-4, attaching 5, the arms 6-9, hole h at 10 + 2h.
    struct Board {
        int node = 0, turns = 0;
        bool attaches = true;
        std::vector<int> holes;
        int arms[2] = {0, 0};
    };
    using Key = uint64_t;
    static int Get(Key key, int at) { return int(key >> at) & 3; }
    static Key Put(Key key, int at, int value) { return (key & ~(Key(3) << at)) | Key(value) << at; }
    static Key KeyOf(const Board& board) {
        Key key = Key(board.node) | Key(board.turns) << 3 | Key(board.attaches) << 5 | Key(board.arms[0]) << 6 |
                  Key(board.arms[1]) << 8;
        for (size_t h = 0; h < board.holes.size(); ++h)
            key |= Key(board.holes[h]) << (10 + 2 * h);
        return key;
    }
    Board BoardOf(Key key) const {
        Board board;
        board.node = int(key & 7);
        board.turns = Get(key, 3);
        board.attaches = (key >> 5) & 1;
        board.arms[0] = Get(key, 6);
        board.arms[1] = Get(key, 8);
        for (size_t h = 0; h < holes.size(); ++h)
            board.holes.push_back(Get(key, 10 + 2 * int(h)));
        return board;
    }

    // The presses: the turn button, the token, then the arrows.
    std::vector<std::string> presses;
    std::vector<int> pressQuarter;         // an arrow's quarter
    int holeAt[8][4] = {}, armAt[4][2] = {}; // a node's hole a quarter (-1 none); an arm's quarter a turn
    int turnsRound = 4;
    // Made ready for the search once the board is read.
    void Ready() {
        presses = {turnButton, token};
        pressQuarter = {-1, -1};
        for (const auto& [arrow, quarter] : arrows) {
            presses.push_back(arrow);
            pressQuarter.push_back(quarter);
        }
        turnsRound = int(std::lround(360 / std::fabs(step)));
        for (int node = 0; node < 8; ++node)
            for (int quarter = 0; quarter < 4; ++quarter) {
                holeAt[node][quarter] = -1;
                for (size_t h = 0; h < holes.size(); ++h)
                    if (holes[h].node == node && holes[h].quarter == quarter)
                        holeAt[node][quarter] = int(h);
            }
        for (int turns = 0; turns < turnsRound && turns < 4; ++turns)
            for (int arm = 0; arm < 2; ++arm)
                armAt[turns][arm] = QuarterOf(arms[arm] + step * float(turns));
    }
    // The board after the press; the same key where the press does nothing it could be
    // seen to do (the token where no hole is).
    Key After(Key key, size_t press) const {
        const int node = int(key & 7), turns = Get(key, 3);
        if (press == 0)
            return Put(key, 3, (turns + 1) % turnsRound);
        if (press > 1) {
            const int to = along[size_t(node)][size_t(pressQuarter[press])];
            return to < 0 ? key : (key & ~Key(7)) | Key(to);
        }
        const bool attaches = (key >> 5) & 1;
        bool anyHole = false;
        for (int arm = 0; arm < 2; ++arm) {
            const int h = holeAt[node][armAt[turns][arm]];
            if (h < 0)
                continue;
            anyHole = true;
            const int held = Get(key, 6 + 2 * arm), in = Get(key, 10 + 2 * h);
            if ((attaches && !held) || (!attaches && held && !in))
                key = Put(Put(key, 6 + 2 * arm, in), 10 + 2 * h, held);
        }
        return anyHole ? key ^ (Key(1) << 5) : key;
    }
    Board After(const Board& board, const std::string& press) const {
        return BoardOf(After(KeyOf(board), size_t(std::find(presses.begin(), presses.end(), press) - presses.begin())));
    }
    // The stones on the wrong side or held: none when solved (dark on the left, white on the
    // right, the arms empty).
    int Wrong(Key key) const {
        int wrong = (Get(key, 6) != 0) + (Get(key, 8) != 0);
        for (size_t h = 0; h < holes.size(); ++h)
            wrong += Get(key, 10 + 2 * int(h)) == (holes[h].left ? 1 : 2);
        return wrong;
    }
    // A play as a person finds one: the boards fewest presses away tried first, those with
    // fewer stones wrong far sooner (a stone takes some presses to cross).
    std::vector<std::string> PlayToTheEnd(const Board& start) const {
        const int kPressesAStone = 5;
        std::unordered_map<Key, std::pair<Key, uint8_t>> came;
        std::unordered_map<Key, int> fewest; // presses to each board reached
        using Next = std::tuple<int, int, Key>; // presses plus the weighed wrong, presses, board
        std::priority_queue<Next, std::vector<Next>, std::greater<Next>> open;
        const Key first = KeyOf(start);
        fewest[first] = 0;
        open.emplace(kPressesAStone * Wrong(first), 0, first);
        while (!open.empty()) {
            const auto [weighed, made, key] = open.top();
            open.pop();
            if (made > fewest[key])
                continue;
            if (!Wrong(key)) {
                std::vector<std::string> play;
                for (Key at = key; at != first; at = came[at].first)
                    play.insert(play.begin(), presses[came[at].second]);
                return play;
            }
            for (size_t press = 0; press < presses.size(); ++press) {
                const Key next = After(key, press);
                const auto known = fewest.find(next);
                if (next == key || (known != fewest.end() && known->second <= made + 1))
                    continue;
                fewest[next] = made + 1;
                came[next] = {key, uint8_t(press)};
                open.emplace(made + 1 + kPressesAStone * Wrong(next), made + 1, next);
            }
        }
        return {};
    }
};

TEST_F(ChapterThreeByLooking, TheCellarDoorsPiecesCrossAsItsWordsSayWhereTheTokensArmsPoint) {
    Enter(kCellarDoor, {{"inventory_cellar_handle", "Cellar Handle"}});
    Run(CellarDoorHandlePath());
    const std::string rules = game.Property("GameMenuAction", "Text");
    EXPECT_NE(rules.find("ALL the dark pieces are to the left"), std::string::npos) << rules;
    EXPECT_NE(rules.find("ALL white pieces are to the right"), std::string::npos) << rules;
    EXPECT_NE(rules.find("Click on a puzzle to attach or detach pieces"), std::string::npos) << rules;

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

    // The board as drawn: the paths are the thin turned bars, the nodes the round marks at
    // their ends, the holes the other round marks on the board.
    DrawnDoor drawn;
    std::vector<std::pair<std::pair<float, float>, std::pair<float, float>>> paths;
    for (const WidgetEntry& w : door.widgets)
        if (w.role == "decor" && !Given(w, "Rotate").empty() && w.rect.h * 4 <= w.rect.w) {
            const float a = std::stof(Given(w, "Rotate")) * 3.14159265f / 180, half = float(w.rect.w) / 2;
            paths.push_back({{CentreX(w) - half * std::cos(a), CentreY(w) + half * std::sin(a)},
                             {CentreX(w) + half * std::cos(a), CentreY(w) - half * std::sin(a)}});
        }
    ASSERT_EQ(paths.size(), 4u);
    std::vector<const WidgetEntry*> marks;
    for (const WidgetEntry& w : door.widgets)
        if (w.role == "decor" && (w.shape == "disc" || w.shape == "ring") && Holds(board, CentreX(w), CentreY(w)))
            marks.push_back(&w);
    auto away = [](const WidgetEntry* w, float x, float y) { return std::hypot(CentreX(*w) - x, CentreY(*w) - y); };
    auto nearest = [&](const std::vector<const WidgetEntry*>& among, float x, float y) {
        const WidgetEntry* found = nullptr;
        for (const WidgetEntry* w : among)
            if (!found || away(w, x, y) < away(found, x, y))
                found = w;
        return found;
    };
    std::vector<const WidgetEntry*> nodeMarks;
    std::vector<std::pair<int, int>> joined;
    for (const auto& [from, to] : paths) {
        int ends[2] = {};
        for (int e = 0; e < 2; ++e) {
            const auto [x, y] = e ? to : from;
            const WidgetEntry* mark = nearest(marks, x, y);
            ASSERT_LT(away(mark, x, y), 30.0f) << "a path ends on no mark";
            auto at = std::find(nodeMarks.begin(), nodeMarks.end(), mark);
            if (at == nodeMarks.end())
                at = nodeMarks.insert(nodeMarks.end(), mark);
            ends[e] = int(at - nodeMarks.begin());
        }
        joined.emplace_back(ends[0], ends[1]);
    }
    ASSERT_EQ(nodeMarks.size(), 5u);
    auto nodeNear = [&](float x, float y) {
        return int(std::find(nodeMarks.begin(), nodeMarks.end(), nearest(nodeMarks, x, y)) - nodeMarks.begin());
    };
    for (const WidgetEntry* mark : nodeMarks)
        drawn.nodes.emplace_back(CentreX(*mark), CentreY(*mark));
    drawn.along.assign(nodeMarks.size(), {-1, -1, -1, -1});
    for (const auto& [a, b] : joined)
        for (const auto& [from, to] : {std::make_pair(a, b), std::make_pair(b, a)}) {
            const auto [fx, fy] = drawn.nodes[size_t(from)];
            const auto [tx, ty] = drawn.nodes[size_t(to)];
            drawn.along[size_t(from)][size_t(QuarterOf(Towards(fx, fy, tx, ty)))] = to;
        }
    for (const WidgetEntry* mark : marks) {
        if (std::count(nodeMarks.begin(), nodeMarks.end(), mark))
            continue;
        const int node = nodeNear(CentreX(*mark), CentreY(*mark));
        const auto [nx, ny] = drawn.nodes[size_t(node)];
        drawn.holes.push_back({mark, node, QuarterOf(Towards(nx, ny, CentreX(*mark), CentreY(*mark))),
                               CentreX(*mark) < CentreX(board)});
    }
    ASSERT_EQ(drawn.holes.size(), 12u);
    // The arrows by their words; the turn button; the token's arms by its red marks.
    for (const WidgetEntry& w : door.widgets) {
        std::string said = w.caption;
        std::transform(said.begin(), said.end(), said.begin(), [](char c) { return char(std::tolower(c)); });
        const bool up = said.rfind("up ", 0) == 0, down = said.rfind("down ", 0) == 0;
        const bool left = said.find("left") != std::string::npos, right = said.find("right") != std::string::npos;
        if (w.role == "target" && (up || down) && (left || right))
            drawn.arrows[w.name] = up ? (right ? 0 : 1) : (left ? 2 : 3);
        if (w.role == "target" && said == "turn")
            drawn.turnButton = w.name;
    }
    ASSERT_EQ(drawn.arrows.size(), 4u);
    ASSERT_FALSE(drawn.turnButton.empty());
    drawn.token = token.name;
    for (int arm = 0; arm < 2; ++arm)
        drawn.arms[arm] = float(token.marks[size_t(arm)].first) + Float(token.name, "Rotate");

    // What stands where now, each piece on the hole nearest it; the token on its node.
    auto seen = [&]() {
        std::vector<int> holes(drawn.holes.size(), 0);
        for (const WidgetEntry* piece : pieces)
            for (size_t h = 0; h < drawn.holes.size(); ++h)
                if (std::hypot(NowX(piece->name) - CentreX(*drawn.holes[h].picture),
                               NowY(piece->name) - CentreY(*drawn.holes[h].picture)) < 10)
                    holes[h] = IsDark(DrawnColour(*piece)) ? 2 : 1;
        return holes;
    };
    DrawnDoor::Board now;
    now.holes = seen();
    ASSERT_EQ(std::count(now.holes.begin(), now.holes.end(), 0), 2) << "a piece off the holes";
    now.node = nodeNear(NowX(token.name), NowY(token.name));
    // How far a press of the turn button turns the token, seen once.
    const float unturned = Float(token.name, "Rotate");
    Run(CellarDoorPresses({drawn.turnButton}));
    game.AdvanceMs(1000); // come to rest, about a quarter round
    const float turnedBy = Float(token.name, "Rotate") - unturned;
    drawn.step = 90.0f * std::round(turnedBy / 90.0f);
    ASSERT_NEAR(std::fabs(turnedBy), 90.0f, 5.0f);
    now.turns = 1;
    drawn.Ready();
    ASSERT_TRUE(drawn.turnsRound == 4 && drawn.nodes.size() <= 8);
    const std::vector<std::string> play = drawn.PlayToTheEnd(now);
    ASSERT_FALSE(play.empty()) << "no play solves the board as drawn";

    // The play; at every press of the token what moves lies where its arms point, and after
    // every press the holes hold what the board as read says.
    int moved = 0;
    for (const std::string& press : play) {
        now = drawn.After(now, press);
        if (press != token.name) {
            Run(CellarDoorPresses({press}));
            EXPECT_EQ(seen(), now.holes) << "after " << press;
            continue;
        }
        const float tx = NowX(token.name), ty = NowY(token.name), turned = Float(token.name, "Rotate");
        std::map<std::string, std::pair<float, float>> before;
        for (const WidgetEntry* piece : pieces)
            before[piece->name] = {NowX(piece->name), NowY(piece->name)};
        Run(CellarDoorPresses({press}));
        EXPECT_EQ(seen(), now.holes) << "after " << press;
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
