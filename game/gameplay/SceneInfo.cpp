/*
 * Builds a scene's registered names from its number text, close names from only its first two
 * characters.
 */
#include "game/gameplay/SceneInfo.h"

std::string CloseName(const TSceneInfo& info, int k) {
    return "S" + std::string(info.number).substr(0, 2) + "_ZOOM" + std::to_string(k + 1) + "_CLOSE";
}

std::string SkipName(const TSceneInfo& info) {
    return info.kind == TSceneKind::kPuzzle ? "s_" + std::string(info.number) + "_skip" : std::string();
}
