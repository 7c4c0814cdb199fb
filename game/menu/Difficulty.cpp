/*
 * Shows three check boxes of which one is on, and keeps the level they stand for in m_iDifficulty.
 * Show and each box change store a level and call Refresh, which rewrites boxes and text from that
 * one number. OK closes the dialog and hands over to the main menu.
 */
#include "game/menu/Difficulty.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxWidget.h"
#include "game/GameHost.h"
#include "game/menu/Menu.h"
#include "game/menu/ShellDialog.h"

#include <string>

namespace {

const char* const kLayout = "screen\\Difficulty\\layout.xml";
const char* const kBegin = "screen\\Difficulty\\begin.xml";

} // namespace

TDifficulty::TDifficulty() {
    callbacks_.Add("DifficultyOnOK", this, &TDifficulty::OnOK);
    AddLabelHover(callbacks_, "Difficulty_MouseEnter", "Difficulty_MouseLeave", "difficulty_OK");
}

// Refresh passes these strings to the localization as look-up text, so a changed wording must be
// changed there too.
const char* TDifficulty::LevelText(int level) {
    switch (level) {
    case 1:
        return "The hint recharges quickly and there are sparkles on active zones...";
    case 2:
        return "The hint recharges twice slowly and there are no sparkles on active zones...";
    case 3:
        return "No hint available, no skip on puzzles, no sparkles on active zones...";
    default:
        return "";
    }
}

void TDifficulty::Show() {
    LoadDialogLayout(kLayout, false);
    m_iDifficulty = 1;
    Refresh();
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimationTotalRange(kBegin, false, nullptr);
    Refresh();
}

void TDifficulty::Refresh() {
    for (int level = 1; level <= 3; ++level) {
        const std::string name = "difficulty_checkbox_" + std::to_string(level);
        hxWidget* widget = FindDialogWidget(name.c_str());
        if (auto* box = widget ? dynamic_cast<Zestra::Checkbox*>(widget->GetFrameworkWidget()) : nullptr) {
            box->listener = this;
            // At level 2 the boxes become off, on, off. A click that unchecks the chosen box is
            // undone here as well, so one stays on.
            box->SetChecked(level == m_iDifficulty, false);
        }
    }
    if (hxWidget* text = FindDialogWidget("difficulty_text")) {
        const char* levelText = LevelText(m_iDifficulty);
        // An empty text is set directly, without a look-up.
        text->SetPropertyByName("Text", *levelText ? Loc.GetC(levelText) : "", 0);
    }
}

void TDifficulty::OnCheckChanged(int id, bool) {
    m_iDifficulty = id;
    Refresh();
}

void TDifficulty::OnOK(void*) {
    PlayClickSound();
    UnloadDialogLayout(kLayout, kBegin);
    if (gGameHost && gGameHost->MainMenu())
        gGameHost->MainMenu()->StartPlayFadeOut();
}
