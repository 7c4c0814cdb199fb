#include "tests/game/scenes/HintButton.h"

#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/gameplay/HiddenObjectGame.h"
#include "tests/support/GameDriver.h"

#include <cmath>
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

// The name of the widget a press at the application point would reach, when the scene or
// the strip takes it or it has a click of its own; else empty.
std::string PressableAt(GameDriver& game, int x, int y, std::string* met = nullptr) {
    Zestra::Widget* hit = game.App().GetWidgetManager()->HitTest(x, y, nullptr, nullptr);
    if (!hit || !g_pHxManager)
        return {};
    std::string name;
    for (const auto& [widgetName, widget] : g_pHxManager->Widgets())
        if (widget->GetFrameworkWidget() == hit) {
            std::string callback;
            widget->GetPropertyTextByName("OnClickCallback", callback);
            if (!callback.empty())
                return widgetName;
            name = widgetName;
            break;
        }
    if (met)
        *met = name.empty() ? "a widget without a name" : name;
    if (name.empty())
        return {};
    GameApp& app = game.App();
    if (app.mInventory.DisplayIndexOf(name) >= 0)
        return name;
    THiddenObjectGame* scene = game.State() >= 0 ? app.GetScene(game.State()) : nullptr;
    if (!scene)
        return {};
    for (const TTargetObject& target : scene->targetObjects)
        if (target.widgetName == name)
            return name;
    for (const TPickableObject& item : scene->pickableObjects)
        if (item.widgetName == name)
            return name;
    for (const TUsableObject& item : scene->usableObjects)
        if (item.widgetName == name)
            return name;
    for (const THiddenObject& object : scene->hiddenObjects)
        for (const THiddenObjectPiece& piece : object.pieces)
            if (piece.widgetName == name && piece.bAccesible && !piece.bFound)
                return name;
    return {};
}

// What a press inside the ring would reach: its centre first, then round it within the
// ring's inner circle (a masked or partly covered target).
std::string PressableUnderRing(GameDriver& game, const std::string& ring, std::string& met) {
    hxWidget* widget = game.FindWidget(ring);
    Zestra::Widget* frame = widget ? widget->GetFrameworkWidget() : nullptr;
    if (!frame)
        return {};
    Zestra::IntRect box = frame->InnerBounds();
    for (Zestra::WidgetContainer* at = frame->parent; at && at != at->manager; at = at->parent) {
        box.x += int(at->x);
        box.y += int(at->y);
    }
    const int cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    std::string reached = PressableAt(game, cx, cy, &met);
    for (int radius : {12, 24}) // the ring is 100 pixels wide, its inner circle some 60
        for (int k = 0; k < 8 && reached.empty(); ++k) {
            const double angle = k * 3.14159265358979 / 4;
            reached = PressableAt(game, cx + int(std::lround(radius * std::cos(angle))),
                                  cy + int(std::lround(radius * std::sin(angle))));
        }
    return reached;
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
        seen.reached[i] = PressableUnderRing(game, ring, seen.met[i]);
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

void ExpectRingsOnPressables(const HintSeen& seen, int state) {
    for (int i = 0; i < 2; ++i)
        if (seen.shown[i]) {
            EXPECT_NE(seen.reached[i], "") << "hint ring " << i + 1 << " at " << seen.x[i] << ", " << seen.y[i]
                                           << " lies on nothing a press reaches in state " << state << " ("
                                           << (seen.met[i].empty() ? "nothing" : seen.met[i]) << " at its centre)";
        }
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
