/*
 * Simulates the arrow puzzle in cell units, keeping each piece's drawn position apart from its
 * target. Turn sets the arrows, Start forms four chains, and from then on Animate moves the pieces
 * while AdvanceGroups lets a chain at rest pick up the piece under its lead. Chains hold indexes
 * into pieces, so that vector must keep its order while they are in use. The moving flag hides a
 * piece already taken from PieceAt.
 */
#include "game/scenes/chapter1/ArrowBoard.h"

#include <cmath>
#include <sstream>

namespace {

const float kStiffness = 60.0f;
const float kRestTolerance = 0.001f;

void ResetSpring(hxSpring& spring, float home) {
    spring.stiffness = kStiffness;
    // Twice the root of the stiffness, about 15.5 here, is critical damping for a unit mass: the
    // fastest approach without swinging past the target.
    spring.damping = 2.0f * std::sqrt(kStiffness);
    spring.position = spring.target = home;
    spring.velocity = 0;
    spring.positionTolerance = 0.001f;
    spring.velocityTolerance = 1e10f;
    spring.stopAtTarget = true;
}

// One cell per second towards the target, landing on it exactly.
void MoveTowards(float& value, float target, float dt) {
    if (value < target)
        value = value + dt >= target ? target : value + dt;
    else if (value > target)
        value = value - dt <= target ? target : value - dt;
}

// Whole cells run from 0 to 4. A piece going out left or up is off as soon as it passes -0.01; one
// going right or down must pass 4.99.
bool OnBoard(float v) { return v >= -0.01f && v <= 4.99f; }

} // namespace

const TArrowBoard::Layout TArrowBoard::kStartLayout = {
    {3, 2, 1, 0, 3}, {3, 2, 0, 1, 0}, {1, 3, 0, 1, 2}, {3, 0, 2, 0, 3}, {2, 2, 3, 1, 2},
};

// Turns only add, so the top left piece gets from 3 in the start layout to 2 here by three turns:
// 3 + 3 = 6, and 6 modulo 4 is 2.
const TArrowBoard::Layout TArrowBoard::kSolutionLayout = {
    {2, 2, 2, 2, 1}, {3, 2, 0, 1, 1}, {3, 1, 0, 0, 1}, {0, 3, 3, 0, 3}, {3, 2, 0, 1, 0},
};

int TArrowPiece::Direction() const {
    float p = angle.position;
    // An angle of 5.0 gives 5 - 4 = 1, up. The fraction is cut off, so 1.6 still counts as 1.
    // Floor brings negative angles into range, and the mask turns a result rounded up to 4 into 0.
    return int(p - std::floor(p / 4.0f) * 4.0f) & 3;
}

// Position alone counts here; an arrow still turning does not keep its piece from being at rest.
bool TArrowPiece::AtRest() const {
    return std::fabs(x - targetX) < kRestTolerance && std::fabs(y - targetY) < kRestTolerance;
}

void TArrowBoard::Build(const Layout& layout) {
    pieces.clear();
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column) {
            // Leaving out the centre shifts the later indexes by one: column 2 of row 1 is piece
            // 7, but column 2 of row 3 is piece 16, not 17.
            if (row == 2 && column == 2)
                continue;
            TArrowPiece piece;
            piece.homeColumn = column;
            piece.homeRow = row;
            piece.homeDirection = layout[row][column] & 3;
            pieces.push_back(piece);
        }
    Reset();
}

void TArrowBoard::Reset() {
    for (TArrowPiece& piece : pieces) {
        piece.x = piece.targetX = float(piece.homeColumn);
        piece.y = piece.targetY = float(piece.homeRow);
        ResetSpring(piece.angle, float(piece.homeDirection));
        piece.moving = false;
    }
    for (std::vector<int>& chain : chains)
        chain.clear();
}

void TArrowBoard::Start() {
    // Column and row of each cell. A second Start without a Reset finds these pieces moving, gets
    // -1 for each and changes nothing.
    static const int kFirstCells[4][2] = {{2, 1}, {2, 3}, {1, 2}, {3, 2}};
    int first[4];
    for (int c = 0; c < 4; ++c) {
        first[c] = PieceAt(kFirstCells[c][0], kFirstCells[c][1]);
        if (first[c] >= 0)
            chains[c].push_back(first[c]);
    }
    for (int c = 0; c < 4; ++c)
        if (first[c] >= 0)
            Step(first[c], pieces[size_t(first[c])].Direction());
}

void TArrowBoard::Step(int index, int direction) {
    if (index < 0 || size_t(index) >= pieces.size())
        return;
    TArrowPiece& piece = pieces[size_t(index)];
    // Set even when the frame holds the piece, so PieceAt stops finding it either way. Each piece
    // of a chain is tested against the frame on its own: a target of (4, 2) stays put on a step
    // right, while (4, 4) goes on to 5.
    piece.moving = true;
    switch (direction) {
    case kRight:
        // Out through the right edge only from the bottom row.
        if (!(piece.targetX > 3.9f && piece.targetY < 3.9f))
            piece.targetX += 1;
        break;
    case kUp:
        // Out through the top edge only from the right column: the frame's slots are at
        // its four corners.
        if (!(piece.targetY < 0.1f && piece.targetX < 3.9f))
            piece.targetY -= 1;
        break;
    case kLeft:
        // Out through the left edge only from the top row.
        if (!(piece.targetX < 0.1f && piece.targetY > 0.1f))
            piece.targetX -= 1;
        break;
    case kDown:
        // Out through the bottom edge only from the left column.
        if (!(piece.targetY > 3.9f && piece.targetX > 0.1f))
            piece.targetY += 1;
        break;
    default:
        break;
    }
}

int TArrowBoard::PieceAt(int column, int row) const {
    // Comparing home cells is enough, because a piece that is not moving has never left its home.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i].moving && pieces[i].homeColumn == column && pieces[i].homeRow == row)
            return int(i);
    return -1;
}

bool TArrowBoard::Turn(int column, int row) {
    int index = PieceAt(column, row);
    if (index < 0)
        return false;
    // Only the target changes here; Direction reads the drawn angle and follows as Animate turns
    // it.
    pieces[size_t(index)].angle.target += 1;
    return true;
}

bool TArrowBoard::Cleared() const {
    for (const TArrowPiece& piece : pieces)
        if (OnBoard(piece.x) && OnBoard(piece.y))
            return false;
    return true;
}

void TArrowBoard::Animate(float dt) {
    for (TArrowPiece& piece : pieces) {
        MoveTowards(piece.x, piece.targetX, dt);
        MoveTowards(piece.y, piece.targetY, dt);
        piece.angle.Update(dt);
    }
}

void TArrowBoard::AdvanceGroups() {
    for (std::vector<int>& chain : chains) {
        if (chain.empty())
            continue;
        bool atRest = true;
        for (int index : chain)
            atRest = atRest && pieces[size_t(index)].AtRest();
        if (!atRest)
            continue;
        const TArrowPiece& lead = pieces[size_t(chain.front())];
        // MoveTowards lands exactly on the target, so the casts cut nothing off a lead at rest. A
        // lead outside the board matches no home cell.
        int found = PieceAt(int(lead.x), int(lead.y));
        if (found < 0)
            continue; // on an empty cell or held by the frame: it stays
        // Added before the loop, so the new piece steps along with the rest. That step marks it
        // moving, which keeps the later chains of this pass from taking it.
        chain.push_back(found);
        int direction = pieces[size_t(found)].Direction();
        for (int index : chain)
            Step(index, direction);
    }
}

bool TArrowBoard::GroupsAtRest() const {
    for (const std::vector<int>& chain : chains)
        for (int index : chain)
            if (!pieces[size_t(index)].AtRest())
                return false;
    return true;
}

std::string TArrowBoard::ChainText(int chain) const {
    std::string text;
    for (int index : chains[chain])
        text += (text.empty() ? "" : " ") + std::to_string(index);
    return text;
}

void TArrowBoard::ReadChains(const std::string (&texts)[4]) {
    for (TArrowPiece& piece : pieces)
        piece.moving = false;
    for (int c = 0; c < 4; ++c) {
        chains[c].clear();
        std::istringstream words(texts[c]);
        std::string word;
        while (words >> word) {
            // Two digits at most keep stoi within range. With 24 pieces, "5 30 x 5 12" reads back
            // as 5 and 12: 30 is no index, x no number, and the second 5 is already taken.
            if (word.size() > 2 || word.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const size_t index = size_t(std::stoi(word));
            if (index >= pieces.size() || pieces[index].moving)
                continue;
            pieces[index].moving = true;
            chains[c].push_back(int(index));
        }
    }
}
