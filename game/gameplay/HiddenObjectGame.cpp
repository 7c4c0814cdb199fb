#include "game/gameplay/HiddenObjectGame.h"

#include "game/GameApp.h"

namespace {

int g_nextInstanceNumber = 0;

} // namespace

THiddenObjectGame::THiddenObjectGame() : instanceNumber_(g_nextInstanceNumber++) {}

THiddenObjectGame::~THiddenObjectGame() = default;

bool THiddenObjectGame::CanCombineItems(const std::string& first, const std::string& second) {
    return CanCombineInventoryItems(first, second);
}

bool THiddenObjectGame::HasOpenTaskFrom(int askingScene) {
    std::vector<int> visited{askingScene};
    return HasOpenTask(visited);
}
