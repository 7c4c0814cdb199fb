#pragma once
// The arrow board on the archaeologists' chest: 24 pieces on a 5 x 5 board (the centre is
// empty), each with an arrow that points right, up, left or down. The player turns
// pieces a quarter turn at a time; the start sends the four pieces around the centre off
// in their arrows' directions as four groups. A group that comes to rest on a resting
// piece picks it up and moves on in that piece's direction; one that lands on an empty
// cell or is held by the frame stays. The frame lets pieces out only through its slots at
// the four corners: right from the bottom row, down from the left column, up from the
// right column, left from the top row. The board is cleared when every piece has left it.
// Positions are in cells (column x, row y); the pieces move one cell per second.
#include "engine/ui/hxSpring.h"

#include <string>
#include <vector>

struct TArrowPiece {
    // The arrow's turn in quarter turns: its position is drawn, its target is what the
    // player set (it only grows).
    hxSpring angle;
    float x = 0, targetX = 0;
    float y = 0, targetY = 0;
    int homeColumn = 0, homeRow = 0;
    unsigned char homeDirection = 0;
    // Part of a group (from its first step until a reset).
    bool moving = false;

    // 0 right, 1 up, 2 left, 3 down: the drawn angle modulo 4.
    int Direction() const;
    bool AtRest() const;
};

class TArrowBoard {
public:
    enum Direction { kRight = 0, kUp = 1, kLeft = 2, kDown = 3 };
    static constexpr int kSize = 5;
    // Directions by [row][column]; the centre entry is not used.
    using Layout = unsigned char[kSize][kSize];
    static const Layout kStartLayout;
    static const Layout kSolutionLayout;

    explicit TArrowBoard(const Layout& layout = kStartLayout) { Build(layout); }

    // The 24 pieces, row by row without the centre, resting at home with the layout's
    // directions as their home directions.
    void Build(const Layout& layout);
    // Every piece home, with its home direction and no turns; no groups.
    void Reset();
    // The four pieces around the centre form the groups (above, below, left, right of it)
    // and each takes a step in its drawn direction.
    void Start();
    // The piece joins a group; its target moves a cell that way unless the frame holds it.
    void Step(int piece, int direction);
    // The first resting piece whose home is that cell; -1 when none.
    int PieceAt(int column, int row) const;
    // A quarter turn for the resting piece at home on that cell; false when none rests
    // there.
    bool Turn(int column, int row);
    // No piece stands on the board any more.
    bool Cleared() const;
    // Moves the pieces towards their targets and turns their arrows by dt seconds.
    void Animate(float dt);
    // Each group at rest on a resting piece picks it up and moves on in its direction;
    // groups are served in order, so the lower one wins a piece two groups reach at once.
    void AdvanceGroups();
    // Every piece of every group is at rest.
    bool GroupsAtRest() const;
    // A group's pieces by index, lead first: "5 12 3".
    std::string ChainText(int chain) const;
    // The groups read back from such texts, each piece moving in one group at most:
    // anything but the index of a piece not yet taken is passed over.
    void ReadChains(const std::string (&texts)[4]);

    std::vector<TArrowPiece> pieces;
    std::vector<int> chains[4];
};
