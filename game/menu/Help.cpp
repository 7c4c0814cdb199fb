/*
 * Shows one help page at a time by switching the visibility of numbered text widgets; the paging
 * buttons change page_ and call ShowPage.
 */
#include "game/menu/Help.h"

#include "engine/ui/GameClock.h"
#include "engine/ui/hxWidget.h"
#include "game/GameHost.h"
#include "game/menu/ShellDialog.h"
#include "game/panels/InGameMenu.h"

#include <string>

namespace {

const char* const kLayout = "screen\\Help\\layout.xml";

} // namespace

THelp::THelp() {
    callbacks_.Add("HelpOnOK", this, &THelp::OnOK);
    callbacks_.Add("HelpOnR", this, &THelp::NextPage);
    callbacks_.Add("HelpOnL", this, &THelp::PreviousPage);
}

void THelp::Show() {
    LoadDialogLayout(kLayout, false);
    ShowPage();
    shown_ = true;
}

void THelp::ShowPage() {
    for (int i = 1; i <= kPageCount; ++i) {
        const std::string name = "help_text_" + std::to_string(i);
        if (hxWidget* text = FindDialogWidget(name.c_str()))
            text->SetPropertyByName("Visible", i == page_ ? "1" : "0", 0);
    }
}

void THelp::NextPage(void*) {
    // Page 8 goes on to 1, as PreviousPage goes from 1 to 8, so page_ stays within 1 to
    // kPageCount.
    page_ = page_ >= kPageCount ? 1 : page_ + 1;
    ShowPage();
}

void THelp::PreviousPage(void*) {
    page_ = page_ <= 1 ? kPageCount : page_ - 1;
    ShowPage();
}

void THelp::OnOK(void*) {
    // Closing lets game time run on: the in-game menu's own pause mark is cleared along with the
    // clock's pause.
    if (gGameHost)
        gGameHost->InGameMenu().m_bPauseGameTime = false;
    hxPauseGameTime(false);
    UnloadDialogLayout(kLayout);
    shown_ = false;
}
