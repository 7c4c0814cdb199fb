#include "tests/game/scenes/Chapter1Paths.h"

#include "game/scenes/chapter1/RingLock.h"
#include "tests/support/GameDriver.h"

#include <string>

namespace testing_support {

using namespace steps;

namespace {
const int kCart = 7, kCamp = 9, kExcavation = 10, kSwamp = 12, kForest = 14, kMaze = 16, kUnderTree = 17,
          kRuins = 18, kTent = 20, kTentSearch = 22;
// Long enough for a scene's short animations and the zoom frame's opening.
const int64_t kBeat = 600;
// A picked item's flight into the inventory and a solved close-up's closing.
const int64_t kFlight = 1500;
// The last found piece's flight to the list, wiggle included.
const int64_t kLastFlight = 3000;
} // namespace

std::vector<DriverStep> CampPath() {
    return {
        // The story told over the camp: its fade-in, the skip, its fade-out.
        Wait(kBeat),
        Press("tr021_skip"),
        Wait(kBeat),
        // Close-up 2: the shovel comes back after the first dig; the key closes it.
        Press("Target_zoom_2"),
        Wait(kBeat),
        Carry("inventory_showel", "z2_Target_use_showel"),
        Wait(kBeat),
        Press("z2_Target_use_showel"),
        Wait(kBeat),
        Press("z2_chest_key"),
        Wait(kFlight),
        // Close-up 3: fuelled, lit, lifted; the wire cutter comes back after cuts 1 and 2.
        Press("Target_zoom_3"),
        Wait(kBeat),
        Carry("inventory_raw_gas", "z3_lantern"),
        Wait(kBeat),
        Carry("inventory_lighter", "z3_lantern"),
        Wait(kBeat),
        Press("z3_lantern"),
        Wait(kFlight),
        Carry("inventory_wire-cutter", "z3_ts1c"),
        Wait(kBeat),
        Press("z3_ts2c"),
        Wait(kBeat),
        Press("z3_ts3c"),
        Wait(kBeat),
        Press("global_zoom_frame_close_button"),
        Wait(kBeat),
        // Close-up 1: handle set and turned, the rope cut, the shard taken.
        Press("Target_zoom_1"),
        Wait(kBeat),
        Carry("inventory_crane_handle", "z1_Target_use_crane_handle"),
        Wait(kBeat),
        Press("z1_Target_use_crane_handle"),
        Wait(kBeat),
        Carry("inventory_knife", "z1_Target_use_knife"),
        Wait(kBeat),
        Press("z1_crystal_lay"),
        Wait(kFlight),
    };
}

std::vector<DriverStep> ExcavationSearch1Path() {
    return {
        Wait(kBeat),
        // The shards in an order of their own.
        Press("u_amphora3"),
        Press("Target_amphora"),
        Press("u_amphora1"),
        Press("Target_amphora"),
        Press("u_amphora4"),
        Press("Target_amphora"),
        Press("u_amphora2"),
        Press("Target_amphora"),
        Press("u_sling"),
        Press("Target_slingshot"),
        Wait(kBeat),
        Press("u_scutch"),
        Press("Target_cuneiform"),
        Wait(kBeat),
        FindAllObjects(kExcavation),
        Wait(kLastFlight),
        Press("sof_ok"),
        UntilState(kCamp),
    };
}

std::vector<DriverStep> ExcavationSearch2Path() {
    return {
        Wait(kBeat),
        Press("u_stone"),
        Wait(kBeat),
        Press("sw_handle"),
        Wait(kBeat),
        Press("u_roga"),
        Press("Target_deer"),
        Wait(kBeat),
        FindAllObjects(kExcavation),
        Wait(kLastFlight),
        Press("sof_ok"),
        UntilState(kCamp),
    };
}

std::vector<DriverStep> UnderTreeSearch1Path() {
    return {
        Wait(kBeat),
        Press("krishk"),
        Wait(kBeat),
        Press("u_claw"),
        Press("Target_clawpaw"),
        Wait(kBeat),
        Press("u_nippers"),
        Press("Target_nail"),
        Wait(kBeat),
        FindAllObjects(kUnderTree),
        Wait(2 * kFlight),
        Press("sof_ok"),
        UntilState(kForest),
    };
}

std::vector<DriverStep> UnderTreeSearch2Path() {
    return {
        Wait(kBeat),
        Press("u_nail"),
        Press("Target_heart"),
        Wait(kBeat),
        Press("u_nuts"),
        Press("Target_leaf"),
        Wait(kBeat),
        FindAllObjects(kUnderTree),
        Wait(2 * kFlight),
        Press("sof_ok"),
        UntilState(kForest),
    };
}

std::vector<DriverStep> TentSearch1Path() {
    return {
        Wait(kBeat),
        Press("dvertsa1"),
        Wait(kBeat),
        Press("dvertsa2"),
        Wait(kBeat),
        Press("u_schiptsi"),
        Press("Target_use_schiptsi"),
        Wait(kBeat),
        FindAllObjects(kTentSearch),
        Wait(2 * kFlight),
        Press("sof_ok"),
        UntilState(kTent),
    };
}

std::vector<DriverStep> TentSearch2Path() {
    std::vector<DriverStep> path = {Wait(kBeat), Press("u_trjapk"), Press("klaksa"), Wait(kBeat)};
    for (const char* star : {"u_star2", "u_star3", "u_star1"}) {
        path.push_back(Press(star));
        path.push_back(Press("Target_colonel"));
        path.push_back(Wait(kBeat));
    }
    for (DriverStep step : {FindAllObjects(kTentSearch), Wait(2 * kFlight), Press("sof_ok"), UntilState(kTent)})
        path.push_back(std::move(step));
    return path;
}

const std::vector<std::pair<std::string, int>>& ArrowBoardSolvingTurns() {
    static const std::vector<std::pair<std::string, int>> turns = {
        {"1_1", 3}, {"1_3", 1}, {"1_4", 2}, {"1_5", 2}, {"2_5", 1}, {"3_1", 2}, {"3_2", 2}, {"3_4", 3},
        {"3_5", 3}, {"4_1", 1}, {"4_2", 3}, {"4_3", 1}, {"5_1", 1}, {"5_3", 1}, {"5_5", 2},
    };
    return turns;
}

std::vector<DriverStep> ArrowBoardPath() {
    std::vector<DriverStep> path;
    for (const auto& [piece, presses] : ArrowBoardSolvingTurns())
        for (int i = 0; i < presses; ++i)
            path.push_back(Press(piece));
    path.push_back(Wait(2000)); // the last turns settle (a turn takes about 1.3 s)
    path.push_back(Press("button_Active"));
    path.push_back(Wait(10000)); // the board plays itself out
    path.push_back(Carry("inventory_chest_key", "Target_lock"));
    path.push_back(Wait(kBeat));
    path.push_back(Press("Target_lock"));
    path.push_back(Wait(kBeat));
    path.push_back(Press("chains_up"));
    path.push_back(Wait(kBeat));
    path.push_back(Press("bas-relief_piece_1"));
    path.push_back(UntilState(kCart));
    return path;
}

std::vector<DriverStep> PlankFordPath() {
    // Right presses before each plank: from orientation 0 to 0, 1, 2, 0, 2, 0, 0, 1, 1.
    const int turns[9] = {0, 1, 1, 1, 2, 1, 0, 1, 0};
    std::vector<DriverStep> path = {
        Carry("inventory_wooden_planks_1", "Target_doski"),
        Wait(kBeat),
        Carry("inventory_wooden_planks_2", "Target_doski"),
        Wait(kBeat),
    };
    for (int place = 1; place <= 9; ++place) {
        path.push_back(Press("doski"));
        for (int i = 0; i < turns[place - 1]; ++i)
            path.push_back(RightPress("04p1_background"));
        path.push_back(Press("Target_d" + std::to_string(place)));
    }
    path.push_back(Press("Target_island"));
    path.push_back(Wait(kBeat));
    path.push_back(Press("crystal_on_swamp"));
    path.push_back(UntilState(kSwamp));
    return path;
}

const std::vector<std::pair<std::string, std::string>>& CelticCrossSolvingMoves() {
    static const std::vector<std::pair<std::string, std::string>> moves = {
        {"x1y3", "x2y4"}, {"x1y7", "x2y6"}, {"x3y1", "x3y3"}, {"x3y9", "x3y7"}, {"x5y3", "x4y4"}, {"x5y7", "x4y6"},
        {"x1y5", "x1y3"}, {"x2y2", "x3y1"}, {"x2y8", "x1y7"}, {"x4y2", "x5y3"}, {"x4y8", "x3y9"}, {"x5y5", "x5y7"},
    };
    return moves;
}

std::vector<DriverStep> CelticCrossPath() {
    std::vector<DriverStep> path = {
        // The trowel comes back into the hand after the first two digs.
        Carry("inventory_trowel", "Target_use_trowel"),
        Wait(kBeat),
        Press("Target_use_trowel"),
        Wait(kBeat),
        Press("Target_use_trowel"),
        Wait(kBeat),
        Carry("inventory_snowflake_puzzle", "Target_use_snowflake_puzzle"),
        Wait(kBeat),
    };
    for (const auto& [from, to] : CelticCrossSolvingMoves()) {
        path.push_back(Press(from));
        path.push_back(Press(to));
    }
    path.push_back(Wait(kBeat));
    path.push_back(Press("picklock"));
    path.push_back(UntilState(kForest));
    return path;
}

std::vector<DriverStep> ForestBunnyPath() { return {Press("bunny"), Wait(kFlight)}; }

std::vector<DriverStep> ForestHoneyPath() {
    return {
        Press("Target_zoom_1"),
        Wait(kBeat),
        Carry("inventory_lantern", "z1_Target_use_bowl"),
        Wait(kBeat),
        // The bowl fills, flies to the strip, and the close-up closes for good.
        Carry("inventory_bowl", "z1_Target_use_bowl"),
        Wait(2 * kFlight),
    };
}

std::vector<DriverStep> ForestToMazePath() {
    return {Press("Target_Screen_05_p2"), UntilState(kMaze), Wait(kBeat)};
}

std::vector<DriverStep> MazePath() {
    std::vector<DriverStep> path = {
        Press("Target_zoom_1"),
        Wait(kBeat),
        // The coal draws on the map, the close-up closes, the walk begins.
        Carry("inventory_piece_of_coal", "z1_map"),
        Wait(2 * kFlight),
    };
    for (const char* go : {"Target_01", "Target_02", "Target_03", "Target_04", "Target_05"}) {
        path.push_back(Press(go));
        path.push_back(Wait(kBeat));
    }
    path.push_back(Press("Target_Screen_06"));
    path.push_back(UntilState(kRuins));
    path.push_back(Wait(kBeat));
    return path;
}

std::vector<DriverStep> RuinsPath() {
    std::vector<DriverStep> path = {
        // Close-up 1: bowl and trowel taken, the concrete broken, the crane handle taken.
        Press("Target_zoom_1"),
        Wait(kBeat),
        Press("z1_bowl"),
        Wait(kBeat),
        Press("z1_trowel"),
        Wait(kBeat),
        Carry("inventory_scutch", "z1_Target_use_scutch"),
        Wait(kBeat),
        Press("z1_Target_use_scutch"),
        Wait(kBeat),
        Press("z1_crane_handle"),
        Wait(kBeat),
        Press("global_zoom_frame_close_button"),
        Wait(kBeat),
        // Close-up 2: the slab levered open; the flies come out.
        Press("Target_zoom_2"),
        Wait(kBeat),
        Carry("inventory_sturdy_musket", "z2_Target_use_sturdy_musket"),
        Wait(kBeat),
        Press("global_zoom_frame_close_button"),
        Wait(kBeat),
        // Close-up 1 again: the honey lures the flies away and the close-up is done.
        Press("Target_zoom_1"),
        Wait(kBeat),
        Carry("inventory_honey_bowl", "z1_Target_use_honey_bowl"),
        Wait(2 * kFlight), // the bowl set, then the done close-up's closing flourish
        // Close-up 3: both eyes, the code 3-5-7, the bas-relief piece.
        Press("Target_zoom_3"),
        Wait(kBeat),
        Carry("inventory_crystal_eye1", "z3_Target_use_crystal"),
        Wait(kBeat),
        Carry("inventory_crystal_eye2", "z3_Target_use_crystal"),
        Wait(kBeat),
    };
    const std::pair<const char*, int> wheels[] = {{"z3_Target_code1", 3}, {"z3_Target_code2", 5}, {"z3_Target_code3", 7}};
    for (const auto& [wheel, turns] : wheels)
        for (int i = 0; i < turns; ++i)
            path.push_back(Press(wheel));
    for (DriverStep step : {Wait(kBeat), Press("z3_bas-relief_piece_2"), Wait(kFlight), Press("Target_Screen_13"),
                            UntilState(19)})
        path.push_back(std::move(step));
    return path;
}

std::vector<DriverStep> RingsLockPath() {
    std::vector<DriverStep> path = {
        // The hatchet comes back to the hand after blows 1 and 2.
        Carry("inventory_hatchet", "Target_use_hatchet"),
        Wait(kBeat),
        Press("Target_use_hatchet"),
        Wait(kBeat),
        Press("Target_use_hatchet"),
        Wait(kBeat),
    };
    for (const char* n : {"1", "2", "3"}) {
        path.push_back(Carry(std::string("inventory_bas-relief_piece_") + n, std::string("Target_use_bas-relief_piece_") + n));
        path.push_back(Wait(kBeat));
    }
    // Each grip lies 60 pixels right of its ring's centre: let go 60 pixels left of the
    // centre, the ring has turned half round.
    for (int n = 1; n <= TRingLock::kRings; ++n) {
        const int x = int(TRingLock::kCentre[n - 1][0]) - 60, y = int(TRingLock::kCentre[n - 1][1]);
        const std::string grip = "arrow_" + std::to_string(n);
        path.push_back(Call("turn ring " + std::to_string(n), [grip, x, y](GameDriver& game) { game.DragToAt(grip, x, y); }));
    }
    path.push_back(UntilState(33));
    return path;
}

} // namespace testing_support

// ---- the first location ----

namespace testing_support {

using namespace steps;

namespace {
const int kFirstLocation = 7, kArrowBoard = 8, kHill = 45;
} // namespace

std::vector<DriverStep> FirstLocationOpeningPath(TutorialAnswer answer) {
    std::vector<DriverStep> path = {
        Enter(kFirstLocation),
        Wait(1600), // the fade-in, then the colonel walks in
        Press("Target_Colonel"),
        Press("tr011_background"), // the colonel's second phrase
        Press("tr011_background"), // the story closes
        Wait(2400),                // the vision, at five sixths of its speed
    };
    if (answer == TutorialAnswer::kAccept)
        path.push_back(Press("YN_Yes"));
    else if (answer == TutorialAnswer::kDecline)
        path.push_back(Press("YN_No"));
    return path;
}

std::vector<DriverStep> FirstLocationTutorialPath(std::function<void(GameDriver&, int step)> atStep) {
    auto at = [atStep](int step) {
        return Call("tutorial step " + std::to_string(step), [atStep, step](GameDriver& game) {
            if (atStep)
                atStep(game, step);
        });
    };
    return {
        at(0),
        Press("GAMEMENU_BookTarget"), // the journal opens
        Wait(500),
        at(1),
        Press("GAMEMENU_BookTarget"), // and closes
        at(2),
        Call("move to wheel", [](GameDriver& game) { game.MoveTo("wheel"); }),
        at(3),
        Press("wheel"),
        at(4),
        Wait(1000), // the wheel flies into the inventory
        Press("Target_zoom_2"),
        Wait(500),
        at(5),
        Call("pick up inventory_wheel", [](GameDriver& game) { game.PickUpItem("inventory_wheel"); }),
        at(6),
        Press("z2_Target_use_wheel"),
        Wait(1000), // the wheel is fitted; the close-up stays open
        at(7),
        Press("global_zoom_frame_close_button"),
        Wait(1500), // the close-up closes, the cart rolls aside
        at(9),
        Press("Target_Screen_02"),
        at(10),
        UntilState(kCamp),
    };
}

std::vector<DriverStep> FirstLocationWheelPath() {
    return {
        Press("wheel"),
        Wait(1000),
        Press("Target_zoom_2"),
        Wait(500),
        Carry("inventory_wheel", "z2_Target_use_wheel"),
        Wait(3500), // the wheel fitted, the close-up's flourish and closing, the cart rolls
    };
}

std::vector<DriverStep> FirstLocationChestPath() {
    return {Press("Target_zoom_3"), Wait(500), Press("z3_sunduk"), UntilState(kArrowBoard)};
}

std::vector<DriverStep> FirstLocationToCampPath() { return {Press("Target_Screen_02"), UntilState(kCamp)}; }

std::vector<DriverStep> FirstLocationTeapotPath() {
    return {Carry("inventory_slingshot", "Target_use_slingshot"), Wait(1000), Press("teapot"), Wait(1000)};
}

std::vector<DriverStep> FirstLocationHillPath() {
    return {
        Press("Target_zoom_1"),
        Wait(500),
        Press("z1_Target_use_wooden_bars"), // the first look
        Press("z1_palk_niz"),
        Carry("inventory_wooden_bars", "z1_Target_use_wooden_bars"),
        Wait(1000),
        Press("global_zoom_frame_close_button"), // the way up from the location
        Wait(1000),
        Press("Target_Screen_20"),
        UntilState(kHill),
    };
}

} // namespace testing_support
