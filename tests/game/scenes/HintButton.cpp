#include "tests/game/scenes/HintButton.h"

#include "game/app/GameApp.h"
#include "tests/support/GameDriver.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

bool Shows(GameDriver& game, const std::string& widget) { return game.Property(widget, "Visible") == "1"; }
// A ring stays visible, coloured 0, once its life is over.
bool Alive(GameDriver& game, const std::string& ring) {
    return Shows(game, ring) && (std::stoul(game.Property(ring, "Color"), nullptr, 0) & 0xffffffu) != 0;
}
float Number(GameDriver& game, const std::string& widget, const char* property) {
    return std::stof(game.Property(widget, property));
}

// Where the rings of the hint just asked for come to rest; then their life runs out.
HintSeen WatchRings(GameDriver& game, bool used) {
    game.RunFrames(2);
    HintSeen seen;
    seen.used = used;
    for (int i = 0; i < 2; ++i) {
        const std::string line = "particle" + std::to_string(i + 1) + "_hint_line";
        const std::string ring = "particle" + std::to_string(i + 1) + "_hint_round";
        // A ring flies out along its line; no line and no ring: the scene named no point.
        for (int frame = 0; frame < 400 && Shows(game, line) && !Alive(game, ring); ++frame)
            game.RunFrames(1);
        if (!Alive(game, ring))
            continue;
        seen.shown[i] = true;
        seen.x[i] = Number(game, ring, "Left") + Number(game, ring, "PointerX");
        seen.y[i] = Number(game, ring, "Top") + Number(game, ring, "PointerY");
    }
    // Until the rings' life is over (2.5 s from their start), no longer. Both live now, so
    // most of it passes at once: their life is read off the game clock, not counted in frames.
    if (seen.shown[0] || seen.shown[1])
        game.JumpMs(2000);
    const int64_t until = game.ElapsedMs() + 3500;
    while (game.ElapsedMs() < until && (Alive(game, "particle1_hint_round") || Alive(game, "particle2_hint_round")))
        game.RunFrames(1);
    return seen;
}

} // namespace

bool HintSeen::At(GameDriver& game, const std::string& widget, int ring) const {
    const int i = ring - 1;
    if (!shown[i] || !game.HasWidget(widget))
        return false;
    const float left = Number(game, widget, "Left"), top = Number(game, widget, "Top");
    return x[i] >= left && x[i] <= left + Number(game, widget, "Width") && y[i] >= top &&
           y[i] <= top + Number(game, widget, "Height");
}

HintSeen PressHintButton(GameDriver& game) {
    THintManager& hints = game.App().mHintManager;
    if (hints.m_bSkipMode) {
        // A mini-game's puzzle is open: the same place is its skip button.
        game.Click("GAMEMENU_skip_button");
    } else {
        if (!hints.m_bHintAvailable) {
            game.JumpMs(int64_t(hints.GetRechargeTime() * 1000) + 200);
            game.RunFrames(1);
        }
        EXPECT_TRUE(hints.m_bHintAvailable) << "the button charged";
        game.Click("GAMEMENU_hint_button");
    }
    return WatchRings(game, !hints.m_bHintAvailable);
}

HintSeen PressTesterHintKey(GameDriver& game) {
    game.PressKey('H');
    return WatchRings(game, false);
}

} // namespace testing_support
