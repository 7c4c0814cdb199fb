#pragma once
// The stone lock's rules: how deep each slot's pan sinks under each weight, where the pans
// and weights are drawn for a level, and the snake field's columns.
#include <array>

constexpr int kLockSlots = 4, kSnakePieces = 6, kSnakeColumns = 18;
// The level a pan reaches only under its own weight; the sorting is done at kPanSunk.
constexpr float kPanDeepest = 4.0f, kPanSunk = 3.9f;

// The level (1 to 4) a slot's pan sinks to with that weight in it: a Latin square with 4
// only where slot and weight are equal, so only the order lightest to heaviest sinks every
// pan to the bottom. 0 outside slots and weights 1 to 4.
int PanLevel(int slot, int weight);
// The pan animation's frame for a level (level 4: frame 140).
int PanFrame(float level);
// The "Top" of a weight lying on a pan at that level.
float WeightTop(float level);
// The "Left" of the weight lying in a slot (1 to 4).
float WeightLeft(int slot);

// The field column (1 to 18) under a layout x, worked in single precision; drops beside the
// field land in the first or last column.
int SnakeColumn(float layoutX);
// The x of a column's middle on the field, and the field's row.
float SnakeColumnX(int column);
constexpr float kSnakeRowY = 345.0f;
// Each piece's own column (pieces 1 to 6); 0 for any other piece.
int SnakeOwnColumn(int piece);

// Slot k (0 to 3) holds weight entry k (0: empty): how many are filled.
int FilledSlots(const std::array<int, kLockSlots>& weightInSlot);
