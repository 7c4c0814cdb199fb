#include "game/gameplay/HintManager.h"

#include "game/GameApp.h"

void THintManager::ShowMessage(const std::string& text) {
    if (gGameApp)
        gGameApp->mHintWindow.ShowText(text.c_str());
}
