#include "game/gameplay/Inventory.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "game/GameApp.h"
#include "game/PanelWidgets.h"

#include <algorithm>

bool TInventory::HasItem(const std::string& widgetName) const {
    return std::find(items_.begin(), items_.end(), widgetName) != items_.end();
}

void TInventory::ClearItems() {
    items_.clear();
    selected_.clear();
}

void TInventory::RaiseHud(bool playSound) {
    lastRaise_ = hxGetGameTime();
    if (hudRaised_)
        return;
    if (playSound && gGameApp)
        gGameApp->mSoundBank.Play(9, false);
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimationWorkingRange("screen\\gamemenu\\animations\\Hud_panel_up.xml", false,
                                                          nullptr);
    hudRaised_ = true;
    SetOptionalProperty("GAMEMENU_hud_curtain", "MaskImage", "Screen\\gamemenu\\hud_curtain_mask");
}
