/*
 * Holds the moves and checks of the door's board, which the caller owns and passes in. A piece
 * goes from a place to an arm and back in three steps: ClickDoorToken takes it, a second click
 * marks the arm for putting down, and SettleDoorPieces moves it once the arm's spring has settled.
 * All of them find the place an arm points at through DoorArmMatches. IsDoorSolved then judges the
 * colours, and IsWholeDoorBoard checks that no piece is lost or doubled.
 */
#include "game/scenes/chapter3/CellarDoorRules.h"

#include <algorithm>
#include <cmath>

// Stays outside the unnamed namespace, because the header declares it extern for other code to
// use.
const TDoorPoint kDoorNodeAt[kDoorNodes] = {{350, 142}, {350, 416}, {481, 283}, {618, 143}, {618, 416}};

namespace {

const std::array<const char*, 10> kPieces = {"a2_1", "a2_2", "a2_3", "a5_3", "a5_1",
                                             "a3_1", "a3_3", "a4_1", "a4_2", "a4_3"};

} // namespace

const std::array<const char*, 10>& DoorPieces() { return kPieces; }

TDoorBoard DoorStartBoard() {
    struct Row {
        int node, direction;
        const char* piece;
        float x, y;
    };
    static const Row rows[kDoorPlaces] = {
        {0, 2, "a2_1", 266, 222}, {0, 1, "a2_2", 271, 73}, {0, 0, "a2_3", 421, 68},  {1, 1, "a5_3", 268, 340},
        {1, 2, "", 273, 491},     {1, 3, "a5_1", 422, 497}, {3, 1, "a3_1", 537, 73}, {3, 0, "", 689, 74},
        {3, 3, "a3_3", 690, 226}, {4, 0, "a4_1", 693, 341}, {4, 3, "a4_2", 691, 492}, {4, 2, "a4_3", 540, 494},
    };
    TDoorBoard board;
    for (int i = 0; i < kDoorPlaces; ++i) {
        const Row& row = rows[i];
        board.places[size_t(i)] = {row.node, row.direction, row.piece, row.x, row.y, row.direction * 90};
    }
    return board;
}

int DoorArrowMove(const std::string& arrow, int node) {
    struct Move {
        const char* arrow;
        int from, to;
    };
    // Each arrow follows one diagonal in two steps through the centre: "r_d" leads from 0 to 2,
    // and from 2 to 4.
    static const Move moves[] = {{"r_d", 0, 2}, {"r_d", 2, 4}, {"r_u", 1, 2}, {"r_u", 2, 3},
                                 {"l_d", 3, 2}, {"l_d", 2, 1}, {"l_u", 4, 2}, {"l_u", 2, 0}};
    for (const Move& move : moves)
        if (arrow == move.arrow && node == move.from)
            return move.to;
    return node;
}

int DoorPathToCentre(int node) {
    // This is the one direction in which a corner has no place. Corner 0 has places at 0, 1 and 2,
    // so its path is 3.
    static const int paths[kDoorNodes] = {3, 0, -1, 2, 1};
    return node >= 0 && node < kDoorNodes ? paths[node] : -1;
}

bool DoorArmMatches(int arm, int direction, float rotation) {
    // Arm 1 points opposite arm 0, hence the 2. With direction 3 and rotation 1, arm 1 gives 3 - 1
    // + 2 = 4 and matches, while arm 0 gives 2 and does not. Negative multiples of 4 match too, so
    // rotation need not be kept within 0 to 3.
    const double whole = std::trunc(double(direction) - double(rotation) + (arm == 1 ? 2.0 : 0.0));
    return std::fmod(whole, 4.0) == 0.0;
}

void ClickDoorToken(TDoorBoard& board, int node, float rotation, std::array<float, 2>& armTargets) {
    if (node == kDoorCentre)
        return;
    if (board.hasObj) {
        // Clears the marks of the previous put-down, so an arm that finds no gap this time is not
        // settled on an old one.
        board.placeBits = 0;
        const int path = DoorPathToCentre(node);
        for (int arm = 0; arm < 2; ++arm) {
            // An arm that points along the path to the centre has no place to put a piece on.
            if (DoorArmMatches(arm, path, rotation))
                continue;
            for (const TDoorPlace& place : board.places)
                if (place.node == node && DoorArmMatches(arm, place.direction, rotation) && place.piece.empty()) {
                    board.placeBits |= 1 << arm;
                    armTargets[size_t(arm)] = 1;
                }
        }
        // Cleared even when no gap was found. The piece then stays on its arm, and the next click
        // counts as a take.
        board.hasObj = false;
        return;
    }
    for (TDoorPlace& place : board.places) {
        if (place.node != node)
            continue;
        // Only an empty arm takes, so a piece still carried is not overwritten. At corner 0 with
        // rotation 0 the arms point at directions 0 and 2 and can take two pieces in one click.
        for (int arm = 0; arm < 2; ++arm)
            if (DoorArmMatches(arm, place.direction, rotation) && board.arms[size_t(arm)].empty()) {
                board.arms[size_t(arm)] = place.piece;
                armTargets[size_t(arm)] = 0;
                place.piece.clear();
            }
    }
    board.hasObj = true;
}

bool SettleDoorPieces(TDoorBoard& board, int node, float rotation, const std::array<bool, 2>& armSettled) {
    if (board.hasObj)
        return false;
    bool moved = false;
    for (int arm = 0; arm < 2; ++arm) {
        std::string& carried = board.arms[size_t(arm)];
        // The mark alone is not enough: an arm without a piece can be marked as well, and the
        // piece must wait for its spring.
        if (carried.empty() || !(board.placeBits & (1 << arm)) || !armSettled[size_t(arm)])
            continue;
        // The gap is looked up again with the node and rotation given now, not those at the click.
        for (TDoorPlace& place : board.places)
            if (place.node == node && DoorArmMatches(arm, place.direction, rotation) && place.piece.empty()) {
                place.piece = carried;
                carried.clear();
                moved = true;
                break;
            }
    }
    return moved;
}

bool IsWhitePiece(const std::string& piece) { return piece.size() >= 2 && (piece[1] == '2' || piece[1] == '5'); }
bool IsDarkPiece(const std::string& piece) { return piece.size() >= 2 && (piece[1] == '3' || piece[1] == '4'); }

// Gaps are neither white nor dark and do not count. Each side has six places for the five pieces
// of one colour, so a solved board keeps one gap on each side.
bool IsDoorSolved(const TDoorBoard& board) {
    if (!board.arms[0].empty() || !board.arms[1].empty())
        return false;
    for (const TDoorPlace& place : board.places) {
        const bool left = place.node == 0 || place.node == 1, right = place.node == 3 || place.node == 4;
        if ((left && IsWhitePiece(place.piece)) || (right && IsDarkPiece(place.piece)))
            return false;
    }
    return true;
}

bool IsWholeDoorBoard(const TDoorBoard& board) {
    std::array<int, 10> seen{};
    // False for an unknown name or a second sighting of the same piece; an empty name is a gap or
    // a free arm and passes.
    auto count = [&](const std::string& name) {
        if (name.empty())
            return true;
        const auto at = std::find_if(kPieces.begin(), kPieces.end(), [&](const char* piece) { return name == piece; });
        if (at == kPieces.end())
            return false;
        return ++seen[size_t(at - kPieces.begin())] == 1;
    };
    for (const TDoorPlace& place : board.places)
        if (!count(place.piece))
            return false;
    for (const std::string& arm : board.arms)
        if (!count(arm))
            return false;
    // The counts above catch strangers and doubles; this catches a piece that was never seen.
    return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}
