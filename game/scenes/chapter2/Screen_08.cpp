#include "game/scenes/chapter2/Screen_08.h"

#include "game/app/GameApp.h"

void TScreen_08::SwitchToScreen07() {
    if (gGameApp)
        gGameApp->SetState(20, false); // the colonel's tent
}
