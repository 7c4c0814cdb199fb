// The first chapter's puzzles solved by what their pictures and words show, as a person
// solves them who has never seen the answers: the clue read off the pictures' words,
// shapes and frames as the sample data draws them, the controls' states off what they show
// now, and each puzzle then played to its end by presses. And every page the journal keeps
// for the chapter says what it shows.
#include "game/scenes/chapter1/Screen_06.h"
#include "game/scenes/chapter1/Screen_07.h"
#include "tests/game/scenes/Chapter1Paths.h"
#include "tests/game/scenes/DrawnPictures.h"
#include "tests/game/scenes/MiniGameTest.h"
#include "tools/sampledata/Manifest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace chapter1_by_looking {

using namespace testing_support;
using namespace testing_support::steps;
using sampledata::LayoutEntry;
using sampledata::WidgetEntry;

const int kArrowBoard = 8, kSwamp = 12, kPlankFord = 13, kForest = 14, kCelticCross = 15, kMaze = 16, kRuins = 18,
          kRingsLock = 19, kTent = 20, kSafe = 21, kCave = 33;

bool Says(const WidgetEntry& w, const std::string& words) { return w.caption.find(words) != std::string::npos; }
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
// The numbers written in the words, in their order.
std::vector<int> Numbers(const std::string& words) {
    std::vector<int> found;
    for (char c : words)
        if (std::isdigit(static_cast<unsigned char>(c)))
            found.push_back(c - '0');
    return found;
}
// The turns a smeared map's words give after its colon, up to "to the ruins".
std::vector<std::string> MapTurns(const std::string& caption) {
    std::vector<std::string> turns;
    std::string words = caption.substr(caption.find(':') + 1);
    words = words.substr(0, words.find(" to "));
    for (size_t at = 0; at != std::string::npos;) {
        const size_t comma = words.find(',', at);
        std::string turn = words.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        turn.erase(0, turn.find_first_not_of(' '));
        turns.push_back(turn);
        at = comma == std::string::npos ? comma : comma + 1;
    }
    return turns;
}

std::vector<const WidgetEntry*> All(const LayoutEntry& layout, std::function<bool(const WidgetEntry&)> is) {
    std::vector<const WidgetEntry*> found;
    for (const WidgetEntry& w : layout.widgets)
        if (is(w))
            found.push_back(&w);
    return found;
}

class ChapterOneByLooking : public MiniGameTest {
protected:
    int Stage(int state) { return game.App().GetScene(state)->m_iCurState; }
    int Frame(const WidgetEntry& w) { return int(std::lround(Float(w.name, "TileAnimFrameIndex"))); }
    // The words a picture of several frames shows now.
    std::string ShownWords(const WidgetEntry& w) {
        return w.frameCaptions.empty() ? w.caption : w.frameCaptions.at(size_t(Frame(w)));
    }
    std::string ShownShape(const WidgetEntry& w) { return w.glyphs.at(std::min(size_t(Frame(w)), w.glyphs.size() - 1)); }
    void PressAtCentre(const WidgetEntry& w) { Run({PressAt(int(CentreX(w)), int(CentreY(w)))}); }
};

// ---- the arrow board (start 1011) ----

// The board as drawn: pieces on cells, each with the way its arrow points now (0 right,
// 1 up, 2 left, 3 down), fixed or not; the slots where the frame lets pieces out.
struct Board {
    static constexpr int kSize = 5;
    const WidgetEntry* piece[kSize][kSize] = {};
    int way[kSize][kSize] = {};
    bool fixed[kSize][kSize] = {};
    // exit[c][r][d]: a piece on (c, r) going d leaves through a slot.
    bool exit[kSize][kSize][4] = {};
    int chosen[kSize][kSize] = {};
    bool taken[kSize][kSize] = {};
    std::vector<std::pair<int, int>> starts;

    static int Dx(int d) { return d == 0 ? 1 : d == 2 ? -1 : 0; }
    static int Dy(int d) { return d == 3 ? 1 : d == 1 ? -1 : 0; }
    static bool On(int c, int r) { return c >= 0 && r >= 0 && c < kSize && r < kSize; }

    // Each group, in turn, goes from its first piece over pieces not yet taken until it
    // leaves through a slot; every piece must be taken.
    bool Walk(size_t group, int c, int r) {
        for (int d = 0; d < 4; ++d) {
            if (fixed[c][r] && d != way[c][r])
                continue;
            chosen[c][r] = d;
            const int nc = c + Dx(d), nr = r + Dy(d);
            if (!On(nc, nr)) {
                if (exit[c][r][d] && Next(group + 1))
                    return true;
                continue;
            }
            if (!piece[nc][nr] || taken[nc][nr])
                continue;
            taken[nc][nr] = true;
            if (Walk(group, nc, nr))
                return true;
            taken[nc][nr] = false;
        }
        return false;
    }
    bool Next(size_t group) {
        if (group == starts.size()) {
            for (int c = 0; c < kSize; ++c)
                for (int r = 0; r < kSize; ++r)
                    if (piece[c][r] && !taken[c][r])
                        return false;
            return true;
        }
        return Walk(group, starts[group].first, starts[group].second);
    }
};

TEST_F(ChapterOneByLooking, ArrowBoardEmptiedThroughTheCornerSlots) {
    Enter(kArrowBoard);
    const LayoutEntry& drawn = Drawn("screen\\Screen_01_p1\\layout.xml");
    const std::vector<const WidgetEntry*> pieces = All(drawn, [](const WidgetEntry& w) { return StartsWith(w.caption, "==>"); });
    ASSERT_EQ(pieces.size(), 24u);
    int left = 10000, top = 10000;
    for (const WidgetEntry* p : pieces) {
        left = std::min(left, p->rect.x);
        top = std::min(top, p->rect.y);
    }
    float pitch = 1000;
    for (const WidgetEntry* p : pieces)
        if (p->rect.x > left)
            pitch = std::min(pitch, float(p->rect.x - left));
    auto cellOf = [&](float x, float y, int& c, int& r) {
        c = int(std::floor((x - float(left)) / pitch));
        r = int(std::floor((y - float(top)) / pitch));
    };
    Board board;
    for (const WidgetEntry* p : pieces) {
        int c = 0, r = 0;
        cellOf(CentreX(*p), CentreY(*p), c, r);
        ASSERT_TRUE(Board::On(c, r)) << p->name;
        board.piece[c][r] = p;
        // "==>" points right unturned; the picture turns counter-clockwise by its Rotate.
        board.way[c][r] = ((int(std::lround(Float(p->name, "Rotate") / 90)) % 4) + 4) % 4;
        board.fixed[c][r] = Says(*p, "fixed");
    }
    // The slots lie on the cells just beyond the frame.
    int slots = 0;
    for (const WidgetEntry* slot : All(drawn, [](const WidgetEntry& w) { return w.caption == "Slot"; })) {
        int c = 0, r = 0;
        cellOf(CentreX(*slot), CentreY(*slot), c, r);
        for (int d = 0; d < 4; ++d)
            if (Board::On(c - Board::Dx(d), r - Board::Dy(d))) {
                board.exit[c - Board::Dx(d)][r - Board::Dy(d)][d] = true;
                ++slots;
            }
    }
    EXPECT_EQ(slots, 4);
    // The start sends off the four pieces round the empty cell.
    for (int c = 0; c < Board::kSize; ++c)
        for (int r = 0; r < Board::kSize; ++r)
            if (!board.piece[c][r])
                for (int d = 0; d < 4; ++d)
                    if (Board::On(c + Board::Dx(d), r + Board::Dy(d))) {
                        board.starts.push_back({c + Board::Dx(d), r + Board::Dy(d)});
                        board.taken[c + Board::Dx(d)][r + Board::Dy(d)] = true;
                    }
    ASSERT_EQ(board.starts.size(), 4u);
    ASSERT_TRUE(board.Next(0)) << "no way empties the board";

    // Each press turns a piece a quarter counter-clockwise.
    for (int c = 0; c < Board::kSize; ++c)
        for (int r = 0; r < Board::kSize; ++r)
            for (int turn = 0; board.piece[c][r] && turn < (board.chosen[c][r] - board.way[c][r] + 4) % 4; ++turn)
                Run({Press(board.piece[c][r]->name)});
    game.AdvanceMs(1500);
    Run({Press(Picture(drawn, [](const WidgetEntry& w) { return w.caption == "Red button"; }, "start").name)});
    for (int second = 0; second < 40 && Stage(kArrowBoard) == 0; ++second)
        game.AdvanceMs(1000);
    EXPECT_EQ(Stage(kArrowBoard), 1) << "pieces stay on the board";
    for (const WidgetEntry* p : pieces)
        EXPECT_FALSE(Visible(p->name) && Float(p->name, "Left") >= float(left) && Float(p->name, "Top") >= float(top) &&
                     Float(p->name, "Left") < float(left) + 5 * pitch && Float(p->name, "Top") < float(top) + 5 * pitch)
            << p->name << " still on the board";
}

// ---- the plank ford (start 1041) ----

TEST_F(ChapterOneByLooking, PlankFordEachPlankTurnedToItsGap) {
    Enter(kPlankFord, {{"inventory_wooden_planks_1", "Wooden Planks"}, {"inventory_wooden_planks_2", "Wooden Planks"}});
    const LayoutEntry& drawn = Drawn("screen\\Screen_04_p1\\layout.xml");
    const WidgetEntry& pile = Picture(drawn, [](const WidgetEntry& w) { return w.name == "doski"; }, "pile");
    const WidgetEntry& hand = Picture(drawn, [](const WidgetEntry& w) { return w.name == "use_doski"; }, "plank");
    Run({Carry("inventory_wooden_planks_1", "Target_doski"), Wait(600), Carry("inventory_wooden_planks_2", "Target_doski"),
         Wait(600)});
    ASSERT_TRUE(Visible(pile.name));
    EXPECT_EQ(ShownWords(pile), "Planks: 9");
    const std::vector<const WidgetEntry*> gaps = All(drawn, [](const WidgetEntry& w) { return w.caption == "Gap"; });
    for (int laid = 0; laid < 9; ++laid) {
        SCOPED_TRACE("plank " + std::to_string(laid + 1));
        // The one gap that shows is the next.
        const WidgetEntry* gap = nullptr;
        for (const WidgetEntry* g : gaps)
            if (Visible(g->name))
                gap = g;
        ASSERT_NE(gap, nullptr);
        Run({Press(pile.name)});
        ASSERT_EQ(Held(), hand.name);
        EXPECT_EQ(ShownWords(pile), "Planks: " + std::to_string(8 - laid));
        for (int turn = 0; turn < 3 && ShownShape(hand) != gap->glyphs.front(); ++turn)
            Run({RightPress("04p1_background")});
        EXPECT_EQ(ShownShape(hand), gap->glyphs.front());
        Run({Press(gap->name)});
        EXPECT_EQ(Held(), "") << "the plank was refused";
    }
    EXPECT_EQ(Stage(kPlankFord), 2);
    Run({Press("Target_island"), Wait(600), Press("crystal_on_swamp"), UntilState(kSwamp)});
    EXPECT_TRUE(Carries("inventrory_crystal_shard_cnt5"));
}

// ---- the celtic cross (start 1051) ----

TEST_F(ChapterOneByLooking, CelticCrossEachPieceTouchingItsNumber) {
    Enter(kCelticCross, {{"inventory_trowel", "Trowel"}, {"inventory_snowflake_puzzle", "Snowflake Puzzle"}});
    std::vector<DriverStep> opening = CelticCrossPath();
    opening.resize(StepIndex(opening, "carry inventory_snowflake_puzzle to Target_use_snowflake_puzzle") + 2);
    Run(opening);
    ASSERT_EQ(Stage(kCelticCross), 1);

    // The places: each cell over its hollow; neighbours lie one cell's width apart.
    const LayoutEntry& drawn = Drawn("screen\\Screen_05_p1\\layout.xml");
    std::vector<const WidgetEntry*> cells;
    for (const WidgetEntry& hollow : drawn.widgets)
        if (StartsWith(hollow.name, "hollow_"))
            cells.push_back(&Picture(drawn, [&](const WidgetEntry& w) { return "hollow_" + w.name == hollow.name; }, "cell"));
    ASSERT_EQ(cells.size(), 19u);
    const size_t n = cells.size();
    std::vector<std::vector<size_t>> near(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (i != j && std::hypot(CentreX(*cells[i]) - CentreX(*cells[j]), CentreY(*cells[i]) - CentreY(*cells[j])) <
                              1.3f * float(cells[i]->rect.w))
                near[i].push_back(j);
    // The number a cell's piece shows: the words of the picture it shows, its own until
    // the board gives it another; 0 where none shows.
    auto shown = [&](size_t i) {
        if (std::stoul(game.Property(cells[i]->name, "Color"), nullptr, 16) >> 24 == 0)
            return 0;
        const std::string image = game.Property(cells[i]->name, "Image");
        for (const sampledata::ImageEntry& picture : SampleManifest().images)
            if (StartsWith(picture.path, image + "."))
                return std::stoi(picture.text);
        return std::stoi("0" + cells[i]->caption);
    };
    std::vector<int> now(n), want(n);
    std::map<int, int> left;
    for (size_t i = 0; i < n; ++i)
        ++left[now[i] = shown(i)];
    ASSERT_EQ(n - size_t(left[0]), 13u);
    // Every piece touches as many pieces as its number says.
    std::function<bool(size_t)> place = [&](size_t i) {
        if (i == n)
            return true;
        for (auto& [value, count] : left) {
            if (!count)
                continue;
            want[i] = value;
            --count;
            bool fits = true;
            for (size_t j = 0; j <= i && fits; ++j) {
                if (!want[j])
                    continue;
                // Placed pieces it touches, and places still open round it.
                int touching = 0, open = 0;
                for (size_t k : near[j]) {
                    if (k > i)
                        ++open;
                    else if (want[k])
                        ++touching;
                }
                fits = touching <= want[j] && touching + open >= want[j];
            }
            if (fits && place(i + 1))
                return true;
            ++count;
        }
        return false;
    };
    ASSERT_TRUE(place(0)) << "no placing satisfies the rule";

    // Moved one at a time onto an empty place: where one is wanted there, else aside.
    for (int move = 0; move < 40 && now != want; ++move) {
        size_t from = n, to = n;
        for (size_t i = 0; i < n && to == n; ++i)
            if (!now[i] && want[i])
                for (size_t j = 0; j < n && to == n; ++j)
                    if (now[j] == want[i] && want[j] != now[j])
                        from = j, to = i;
        for (size_t i = 0; i < n && to == n; ++i)
            if (now[i] && now[i] != want[i])
                for (size_t j = 0; j < n && to == n; ++j)
                    if (!now[j])
                        from = i, to = j;
        ASSERT_LT(to, n);
        Run({Press(cells[from]->name), Press(cells[to]->name)});
        std::swap(now[from], now[to]);
        for (size_t i = 0; i < n && Stage(kCelticCross) == 1; ++i)
            EXPECT_EQ(shown(i), now[i]) << cells[i]->name;
    }
    EXPECT_EQ(Stage(kCelticCross), 2);
    Run({Wait(600), Press("picklock"), UntilState(kForest)});
    EXPECT_TRUE(Carries("inventory_lockpick"));
}

// ---- the forest maze (start 1052) ----

TEST_F(ChapterOneByLooking, ForestMazeWalkedByTheSmearedMap) {
    Enter(kMaze, {{"inventory_piece_of_coal", "Piece of Coal"}});
    Run({Press("Target_zoom_1"), Wait(1000), Press("z1_map"), Wait(600)});
    const WidgetEntry& map = Picture(Drawn("screen\\Screen_05_p2\\zoom_1\\layout.xml"),
                                     [](const WidgetEntry& w) { return Says(w, "smeared map"); }, "smeared map");
    EXPECT_EQ(game.Property(map.name, "Color"), "0xffffffff") << "the big map shows";
    // Its turns, after the stump and up to the ruins.
    const std::vector<std::string> turns = MapTurns(map.caption);
    ASSERT_EQ(turns.size(), 5u) << map.caption;
    // The coal draws on the big map.
    Run({Carry("inventory_piece_of_coal", map.name), Wait(3000)});
    ASSERT_EQ(Stage(kMaze), 1);

    const LayoutEntry& forest = Drawn("screen\\Screen_05_p2\\layout.xml");
    for (const std::string& turn : turns) {
        SCOPED_TRACE(turn);
        // The arrow that shows and says that way.
        const WidgetEntry* arrow = nullptr;
        for (const WidgetEntry& w : forest.widgets) {
            std::string said = w.caption;
            std::transform(said.begin(), said.end(), said.begin(), [](char c) { return char(std::tolower(c)); });
            if (StartsWith(w.name, "Target_") && Visible(w.name) && said.find(turn) != std::string::npos &&
                said.find("path") != std::string::npos)
                arrow = &w;
        }
        ASSERT_NE(arrow, nullptr);
        Run({Press(arrow->name), Wait(600)});
    }
    EXPECT_EQ(Stage(kMaze), 2);
    EXPECT_TRUE(Visible("Target_Screen_06"));
    Run({Press("Target_Screen_06"), UntilState(kRuins)});
}

// ---- the secret note and the saint statue's code ----

TEST_F(ChapterOneByLooking, SaintStatueSetToTheCodeOfTheNoteReadAgainstTheLight) {
    // The tent's close-up 1: the note hung on the peg against the light, then read through
    // the glass.
    Enter(kTent, {{"inventory_secret_note", "Secret Note"}, {"inventory_magnifying_glass", "Magnifying Glass"}});
    const LayoutEntry& closeUp = Drawn("screen\\Screen_07\\zoom_1\\layout.xml");
    const WidgetEntry& hung = Picture(closeUp, [](const WidgetEntry& w) { return Says(w, "Secret note"); }, "hung note");
    Run({Wait(1000), Press("Target_zoom_1"), Wait(1000), Press("z1_prish_up"), Wait(1000),
         Carry("inventory_secret_note", "z1_Target_use_letter"), Wait(1000)});
    EXPECT_TRUE(Visible(hung.name) && game.Property(hung.name, "Color") == "0xffffffff");
    EXPECT_TRUE(Numbers(hung.caption).empty()) << "too tiny to read";
    Run({Carry("inventory_magnifying_glass", hung.name), Wait(1000)});
    const WidgetEntry& read =
        Picture(closeUp, [](const WidgetEntry& w) { return Says(w, "medallion") && !Numbers(w.caption).empty(); }, "note read");
    EXPECT_EQ(game.Property(read.name, "Color"), "0xffffffff") << "the inscription shows";
    const std::vector<int> code = Numbers(read.caption);
    ASSERT_EQ(code.size(), 3u);
    // The journal opens on the page the reading brought, with the same wheels.
    Run({Press("GAMEMENU_BookTarget"), Wait(1000)});
    ASSERT_TRUE(game.App().mInGameMenu.IsJournalOpen());
    const LayoutEntry& page =
        Drawn(TInGameMenu::JournalPageOf(game.App().GetTasks().at(size_t(game.App().mInGameMenu.JournalPage()))));
    std::vector<const WidgetEntry*> wheels =
        All(page, [](const WidgetEntry& w) { return w.shape == "disc" && Numbers(w.caption).size() == 1; });
    std::sort(wheels.begin(), wheels.end(), [](auto* a, auto* b) { return a->rect.x < b->rect.x; });
    std::vector<int> onPage;
    for (const WidgetEntry* wheel : wheels) {
        EXPECT_TRUE(Visible(wheel->name));
        onPage.push_back(Numbers(wheel->caption).front());
    }
    EXPECT_EQ(onPage, code);
    Run({Press("journal_close"), Wait(1000)});

    // The statue with both eyes becomes the demon with its medallion; each wheel is pressed
    // round until it shows its number.
    Enter(kRuins, {{"inventory_crystal_eye1", "Crystal Eye"}, {"inventory_crystal_eye2", "Crystal Eye"}});
    const LayoutEntry& statue = Drawn("screen\\Screen_06\\zoom_3\\layout.xml");
    std::vector<const WidgetEntry*> medallion = All(statue, [](const WidgetEntry& w) { return w.frameCaptions.size() > 1; });
    std::sort(medallion.begin(), medallion.end(), [](auto* a, auto* b) { return a->rect.x < b->rect.x; });
    ASSERT_EQ(medallion.size(), code.size());
    auto drawn = [&](const WidgetEntry& w) { return Visible(w.name) && game.Property(w.name, "Color") == "0xffffffff"; };
    Run({Press("Target_zoom_3"), Wait(1000), Carry("inventory_crystal_eye1", "z3_Target_use_crystal"), Wait(1000)});
    EXPECT_FALSE(drawn(*medallion.front())) << "the medallion comes with the demon";
    Run({Carry("inventory_crystal_eye2", "z3_Target_use_crystal"), Wait(1500)});
    for (size_t k = 0; k < code.size(); ++k) {
        EXPECT_TRUE(drawn(*medallion[k]));
        for (size_t press = 0; press < medallion[k]->frameCaptions.size() && ShownWords(*medallion[k]) != std::to_string(code[k]);
             ++press)
            PressAtCentre(*medallion[k]);
        EXPECT_EQ(ShownWords(*medallion[k]), std::to_string(code[k]));
    }
    EXPECT_TRUE(SceneOf<TScreen_06>(kRuins).m_bZ3HandsOpenPlayed);
    Run({Wait(600), Press("z3_bas-relief_piece_2"), Wait(1500)});
    EXPECT_TRUE(Carries("inventory_bas-relief_piece_2"));
}

// ---- the rings lock (start 1061) ----

TEST_F(ChapterOneByLooking, RingsLockEachClockTurnedUpright) {
    Enter(kRingsLock, {{"inventory_hatchet", "Hatchet"},
                       {"inventory_bas-relief_piece_1", "Bas-relief piece"},
                       {"inventory_bas-relief_piece_2", "Bas-relief piece"},
                       {"inventory_bas-relief_piece_3", "Bas-relief piece"}});
    Run({Carry("inventory_hatchet", "Target_use_hatchet"), Wait(600), Press("Target_use_hatchet"), Wait(600),
         Press("Target_use_hatchet"), Wait(600)});
    const LayoutEntry& drawn = Drawn("screen\\Screen_06_p1\\layout.xml");
    // Each piece into the niche of its numeral.
    for (const WidgetEntry* item : All(Drawn("screen\\inventory\\layout.xml"),
                                       [](const WidgetEntry& w) { return StartsWith(w.caption, "Bas-relief piece "); })) {
        const std::string numeral = item->caption.substr(std::string("Bas-relief piece ").size());
        const WidgetEntry& niche =
            Picture(drawn, [&](const WidgetEntry& w) { return w.caption == "Niche for piece " + numeral; }, "niche");
        Run({Carry(item->name, niche.name), Wait(600)});
    }
    ASSERT_EQ(Stage(kRingsLock), 1);

    // A ring's parts turn about their ring's centre; its XII stands upright at the top
    // where the door opens. Its grip is the press nearest that centre.
    for (const WidgetEntry* twelve : All(drawn, [](const WidgetEntry& w) { return w.caption == "XII"; })) {
        const float cx = CentreX(*twelve) + Float(twelve->name, "RotateX"), cy = CentreY(*twelve) + Float(twelve->name, "RotateY");
        const WidgetEntry* grip = nullptr;
        for (const WidgetEntry* g : All(drawn, [](const WidgetEntry& w) { return w.caption == "Drag to turn"; }))
            if (!grip || std::hypot(CentreX(*g) - cx, CentreY(*g) - cy) < std::hypot(CentreX(*grip) - cx, CentreY(*grip) - cy))
                grip = g;
        // Turned counter-clockwise by Rotate: the grip is taken that far round clockwise.
        const float from = std::atan2(CentreY(*grip) - cy, CentreX(*grip) - cx);
        const float to = from + Turn(Float(twelve->name, "Rotate")) * 3.14159265f / 180;
        const float radius = std::hypot(CentreX(*grip) - cx, CentreY(*grip) - cy);
        game.DragToAt(grip->name, int(std::lround(cx + radius * std::cos(to))), int(std::lround(cy + radius * std::sin(to))));
        game.AdvanceMs(500);
        EXPECT_NEAR(Turn(Float(twelve->name, "Rotate")), 0.0f, 6.0f) << grip->name;
    }
    EXPECT_TRUE(game.RunUntilState(kCave));
}

// ---- the safe (start 1071) ----

TEST_F(ChapterOneByLooking, SafeHandleEachPartIntoTheSlotOfItsNumber) {
    Enter(kSafe, {{"inventory_seal_ring", "Seal Ring"}});
    Run({Carry("inventory_seal_ring", "Target_use_seal_ring"), Wait(1000), Press("seal_ring"), Wait(1000)});
    ASSERT_EQ(Stage(kSafe), 1);
    const LayoutEntry& drawn = Drawn("screen\\Screen_07_p1\\layout.xml");
    // Bottom parts before top ones, each into the slot of the number it shows.
    for (const char* layer : {"bottom", "top"})
        for (const WidgetEntry* part : All(drawn, [&](const WidgetEntry& w) {
                 return w.role == "target" && StartsWith(w.caption, "Part ") && Says(w, layer);
             })) {
            const int number = Numbers(part->caption).front();
            const WidgetEntry& slot =
                Picture(drawn, [&](const WidgetEntry& w) { return w.caption == "Slot " + std::to_string(number); }, "slot");
            Run({Press(part->name), Press(slot.name)});
            EXPECT_EQ(Held(), "") << part->caption;
        }
    Run({Wait(1000)});
    EXPECT_EQ(Stage(kSafe), 2);
    Run({Press("bas-relief_piece_3"), UntilState(kTent)});
    EXPECT_TRUE(Carries("inventory_bas-relief_piece_3"));
}

// ---- the journal's pages ----

// The pictures a page draws: its own decor, not the book's arrows, hidden by none.
std::vector<const WidgetEntry*> PagePictures(const LayoutEntry& page) {
    return All(page, [](const WidgetEntry& w) {
        return w.role == "decor" && StartsWith(w.name, "journal_") && w.name.find("arrow") == std::string::npos &&
               Given(w, "Visible") != "0";
    });
}

// The page's words in some picture, any case.
bool PageSays(const LayoutEntry& page, std::string words) {
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](char c) { return char(std::tolower(c)); });
        return text;
    };
    words = lower(words);
    for (const WidgetEntry* w : PagePictures(page))
        if (lower(w->caption).find(words) != std::string::npos)
            return true;
    return false;
}

// The saint statue's page draws the medallion and on it the wheels set to the lock's code.
void ShowsTheStatuesCode(const LayoutEntry& page) {
    const std::vector<const WidgetEntry*> pictures = PagePictures(page);
    const WidgetEntry* medallion = nullptr;
    for (const WidgetEntry* w : pictures)
        if (w->shape == "disc" && Numbers(w->caption).empty() && (!medallion || w->rect.w > medallion->rect.w))
            medallion = w;
    ASSERT_NE(medallion, nullptr) << "no medallion";
    std::vector<const WidgetEntry*> wheels;
    for (const WidgetEntry* w : pictures)
        if (w != medallion && w->shape == "disc" && Numbers(w->caption).size() == 1 &&
            Holds(*medallion, CentreX(*w), CentreY(*w)))
            wheels.push_back(w);
    std::sort(wheels.begin(), wheels.end(), [](auto* a, auto* b) { return a->rect.x < b->rect.x; });
    std::vector<int> shown;
    for (const WidgetEntry* wheel : wheels)
        shown.push_back(Numbers(wheel->caption).front());
    EXPECT_EQ(shown, std::vector<int>(std::begin(TScreen_06::kCode), std::end(TScreen_06::kCode)))
        << "the wheels on the medallion, left to right";
}

// The range-finder's page draws the sign to set as a shape the device's signs show, and
// the lens ring's red mark inside the bright window of the scale round it.
void ShowsTheRangeFindersSetting(const LayoutEntry& page) {
    const WidgetEntry *sign = nullptr, *scale = nullptr, *lens = nullptr;
    for (const WidgetEntry* w : PagePictures(page)) {
        if (w->glyphs.size() == 1)
            sign = w;
        if (w->shape == "ring" && w->hasWindow)
            scale = w;
        if (w->shape == "ring" && w->hasMark)
            lens = w;
    }
    ASSERT_TRUE(sign && scale && lens) << "sign, scale and lens";
    bool known = false;
    for (const WidgetEntry& w : Drawn("screen\\Screen_20_p1\\layout.xml").widgets)
        known |= w.frames > 1 && std::count(w.glyphs.begin(), w.glyphs.end(), sign->glyphs.front()) > 0;
    EXPECT_TRUE(known) << "the device shows no " << sign->glyphs.front();
    EXPECT_NEAR(CentreX(*lens), CentreX(*scale), 2);
    EXPECT_NEAR(CentreY(*lens), CentreY(*scale), 2);
    EXPECT_TRUE(lens->mark >= scale->windowFrom && lens->mark <= scale->windowTo) << "the mark out of the window";
}

// The forest maze's page gives the five turns the big map on the stump gives.
void ShowsTheMazesTurns(const LayoutEntry& page) {
    const WidgetEntry& stump = Picture(Drawn("screen\\Screen_05_p2\\zoom_1\\layout.xml"),
                                       [](const WidgetEntry& w) { return Says(w, "smeared map"); }, "smeared map");
    const std::vector<std::string> turns = MapTurns(stump.caption);
    ASSERT_EQ(turns.size(), 5u) << stump.caption;
    bool same = false;
    for (const WidgetEntry* w : PagePictures(page))
        same |= Says(*w, "smeared map") && MapTurns(w->caption) == turns;
    EXPECT_TRUE(same) << "the page's turns are not the map's";
}

// Each page of the chapter shows what it is kept for: the thing in its picture's words, and
// where it keeps a clue, the clue drawn as the puzzle needs it.
TEST(ChapterOnePages, EveryPageSaysWhatItsPictureShows) {
    const struct {
        const char* page;
        const char* words;
        void (*clue)(const LayoutEntry&);
    } rows[] = {
        {"loc_01_demon_cart", "demon cart", nullptr},
        {"loc_02_archeologists_camp", "camp", nullptr},
        {"loc_02_glowing_from_hole", "glow from the hole", nullptr},
        {"loc_02_z1_1st_crystal", "first crystal", nullptr},
        {"loc_02_z1_1st_crystal_take", "first crystal taken", nullptr},
        {"loc_02_code1_range_finder", "range finder", ShowsTheRangeFindersSetting},
        {"loc_03_monster_takes_boy", "monster takes Jacob", nullptr},
        {"loc_04_p1_5th_crystal", "fifth crystal", nullptr},
        {"loc_05_p2_labirinth", "smeared map", ShowsTheMazesTurns},
        {"loc_05_bunny_boy", "bunny", nullptr},
        {"loc_07_secret_note", "read against the light", nullptr},
        {"loc_07_code2_saint_statue", "saint statue", ShowsTheStatuesCode},
        {"loc_08_z2_fake_crystal_take", "fake crystal", nullptr},
    };
    int pages = 0;
    for (const LayoutEntry& page : SampleManifest().layouts) {
        if (!StartsWith(page.path, "screen\\Journal\\loc_0") || StartsWith(page.path, "screen\\Journal\\loc_00"))
            continue;
        ++pages;
        SCOPED_TRACE(page.path);
        const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const auto& r) {
            return page.path == std::string("screen\\Journal\\") + r.page + "\\layout.xml";
        });
        ASSERT_NE(row, std::end(rows)) << "a page without its row here";
        EXPECT_TRUE(PageSays(page, row->words)) << "its picture does not say \"" << row->words << "\"";
        if (row->clue)
            row->clue(page);
    }
    EXPECT_EQ(pages, int(std::size(rows)));
}

} // namespace chapter1_by_looking
