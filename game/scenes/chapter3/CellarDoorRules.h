#pragma once
// The cellar door's board as pure rules: five nodes joined like an X (four corners and
// the centre), three places around each corner, ten pieces (white on the left, dark on
// the right at the start) and a token with two opposite arms that moves along the
// diagonals, turns by quarter turns, takes the pieces its arms point at and puts them
// down again. The door scene applies them with its springs and clock; tests read them
// as tables.
#include <array>
#include <string>

constexpr int kDoorNodes = 5, kDoorPlaces = 12, kDoorCentre = 2;

struct TDoorPoint {
    float x, y;
};
// The node centres: 0 top left, 1 bottom left, 2 centre, 3 top right, 4 bottom right.
extern const TDoorPoint kDoorNodeAt[kDoorNodes];

// Directions are quarter turns: 0 up and right, 1 up and left, 2 down and left, 3 down
// and right.
struct TDoorPlace {
    int node = 0;
    int direction = 0;
    std::string piece; // its widget; empty: a gap
    float x = 0, y = 0;
    int angle = 0; // the piece's drawn turn, direction x 90
};

struct TDoorBoard {
    std::array<TDoorPlace, kDoorPlaces> places;
    std::array<std::string, 2> arms; // the pieces the token's arms carry
    bool hasObj = false;             // the last token click took: the next one puts down
    int placeBits = 0;               // bit k: arm k was told to put its piece down
};

// The board at its start: ten pieces in their places, the arms empty.
TDoorBoard DoorStartBoard();
// The ten piece widgets, in the order of the start board's places.
const std::array<const char*, 10>& DoorPieces();

// The node an arrow ("r_d", "r_u", "l_d", "l_u") leads to from node; node itself when
// it leads nowhere from there.
int DoorArrowMove(const std::string& arrow, int node);
// The direction of a corner node's path to the centre; -1 for the centre.
int DoorPathToCentre(int node);
// Arm 0 or 1 of a token turned rotation quarter turns points at direction: the whole part
// of (direction - rotation), plus 2 for arm 1, truncated toward zero, is a multiple of 4.
bool DoorArmMatches(int arm, int direction, float rotation);

// A click on the token standing at (or moving to) node, turned rotation: it puts down
// when it has taken, else it takes. armTargets are the arms' spring targets (0 held at
// the token, 1 out at the place). Nothing happens at the centre.
void ClickDoorToken(TDoorBoard& board, int node, float rotation, std::array<float, 2>& armTargets);
// The put-down after the click: each arm that carries a piece, was told to put it down
// and whose spring has settled leaves it in the first gap of node it points at. True
// when a piece went down.
bool SettleDoorPieces(TDoorBoard& board, int node, float rotation, const std::array<bool, 2>& armSettled);

// The colours have changed sides: no piece on an arm, no white piece on a left node and
// no dark piece on a right node.
bool IsDoorSolved(const TDoorBoard& board);
// A piece is white when the second character of its widget is "2" or "5", dark when it
// is "3" or "4".
bool IsWhitePiece(const std::string& piece);
bool IsDarkPiece(const std::string& piece);

// Every one of the ten pieces stands in exactly one place or on one arm, and nothing
// else does: a board a saved game may be loaded with.
bool IsWholeDoorBoard(const TDoorBoard& board);
