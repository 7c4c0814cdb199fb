#include "game/gameplay/HiddenObjectGame.h"

namespace {

int g_nextInstanceNumber = 0;

} // namespace

THiddenObjectGame::THiddenObjectGame() : instanceNumber_(g_nextInstanceNumber++) {}

THiddenObjectGame::~THiddenObjectGame() = default;

bool THiddenObjectGame::HasOpenTaskFrom(int askingScene) {
    std::vector<int> visited{askingScene};
    return HasOpenTask(visited);
}
