/*
 * Shows the known players in a list and acts on the selected row. The row's text is the only link
 * to a player: SelectedName reads it, and PlayerProfiles does the work on the files. New and
 * Rename only open the login's name entry, and the confirmed name arrives later in ApplyLoginName
 * together with the mode. OK logs the selected player in and then brings options, scenes and save
 * document in line with that player.
 */
#include "game/menu/SelPlr.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/ListWidget.h"
#include "game/GameHost.h"
#include "game/menu/DlgYN.h"
#include "game/menu/Login.h"
#include "game/menu/Menu.h"
#include "game/menu/ShellDialog.h"
#include "game/saves/PlayerProfiles.h"
#include "platform/Files.h"

namespace {

const char* const kLayout = "screen\\SelectPlayer\\layout.xml";
const char* const kBegin = "screen\\SelectPlayer\\begin.xml";

TMenu* Menu() { return gGameHost ? gGameHost->MainMenu() : nullptr; }

} // namespace

TSelPlr::TSelPlr() {
    callbacks_.Add("SelPlr_OK", this, &TSelPlr::OnOK);
    callbacks_.Add("SelPlr_New", this, &TSelPlr::OnNew);
    callbacks_.Add("SelPlr_Edit", this, &TSelPlr::OnRename);
    callbacks_.Add("SelPlr_Delete", this, &TSelPlr::OnDelete);
    AddLabelHover(callbacks_, "SelPlr_DeleteMouseEnter", "SelPlr_DeleteMouseLeave", "SelPlr_DeleteText");
    AddLabelHover(callbacks_, "SelPlr_EditMouseEnter", "SelPlr_EditMouseLeave", "SelPlr_EditText");
    AddLabelHover(callbacks_, "SelPlr_NewMouseEnter", "SelPlr_NewMouseLeave", "SelPlr_NewText");
    AddLabelHover(callbacks_, "SelPlr_OKMouseEnter", "SelPlr_OKMouseLeave", "SelPlr_OKText");
}

// Looked up on every call and not kept, since the list widget goes away with the layout when the
// dialog is unloaded.
Zestra::ListWidget* TSelPlr::List() const {
    hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidgetIfAny("PlayersList") : nullptr;
    return widget ? dynamic_cast<Zestra::ListWidget*>(widget->GetFrameworkWidget()) : nullptr;
}

bool TSelPlr::SelectedName(std::string& name) const {
    Zestra::ListWidget* list = List();
    // Covers an empty list and a selection outside the rows before it is used as an index. On
    // false the caller's string is left as it was.
    if (!list || list->GetLineCount() == 0 || list->selectedLine < 0 || list->selectedLine >= list->GetLineCount())
        return false;
    name = list->GetLine(list->selectedLine);
    return true;
}

bool TSelPlr::PlayerExists(const std::string& name) { return PlayerProfiles::Exists(name); }

void TSelPlr::Show() {
    LoadDialogLayout(kLayout, true);
    if (Zestra::ListWidget* list = List()) {
        list->RemoveAll();
        // Row 0 is the choice unless a row below matches the logged-in player. Letter case is
        // ignored, so a login as anna selects the row Anna.
        list->SetSelect(0);
        const std::string current = Menu() ? Menu()->m_Login.GetPlayerName() : std::string();
        for (const std::string& player : PlayerProfiles::List()) {
            const int row = list->AddLine(player, false);
            if (platform::NamesEqualNoCase(player, current))
                list->SetSelect(row);
        }
    }
    shown_ = true;
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimationTotalRange(kBegin, false, nullptr);
}

void TSelPlr::OnOK(void*) {
    TMenu* menu = Menu();
    if (!menu || !gGameHost)
        return;
    std::string name;
    if (SelectedName(name)) {
        PlayClickSound();
        menu->m_Login.SetPlayerName(name);
        menu->m_Login.WritePlayerName();
        UnloadDialogLayout(kLayout, kBegin);
    }
    menu->RefreshWelcomeText();
    // The player must be logged in before this, since the file read is that of the logged-in
    // player. Writing straight after it stores the values now in effect, so that a player without
    // an options file gets one.
    menu->m_Options.LoadPlayerSettings();
    menu->m_Options.WritePlayerSettings();
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->ReleaseAllExceptMainMenu();
    // Nothing of the player before reaches the chosen player's scenes or save.
    gGameHost->RecreateScenes();
    gGameHost->ResetSaveDocument();
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->ReleaseAllExceptMainMenu();
    shown_ = false;
}

void TSelPlr::OnNew(void*) {
    Zestra::ListWidget* list = List();
    // Without a list there is nothing to count, and the name entry opens all the same.
    if (list && list->GetLineCount() >= PlayerProfiles::kMaxPlayers)
        return;
    PlayClickSound();
    if (TMenu* menu = Menu())
        menu->m_Login.Show(TLogin::kNewPlayer);
}

void TSelPlr::OnRename(void*) {
    std::string name;
    TMenu* menu = Menu();
    if (!menu || !SelectedName(name))
        return;
    PlayClickSound();
    // Set before Show, because the name box takes this text when the entry opens.
    menu->m_Login.SetEditText(name);
    menu->m_Login.Show(TLogin::kNewName);
}

void TSelPlr::OnDelete(void*) {
    PlayClickSound();
    std::string name;
    // The name is only for the question; the callback does not carry it. With null for the other
    // answer, declining does nothing here.
    if (gGameHost && SelectedName(name))
        gGameHost->DlgYN().Show(TDlgYN::kDeletePlayer, name, hxMakeFunctor(this, &TSelPlr::OnDeleteConfirmed), nullptr);
}

void TSelPlr::OnDeleteConfirmed(void*) {
    Zestra::ListWidget* list = List();
    std::string name;
    // The selection is read again, since the callback brings no name. Success also proves that the
    // list exists, so it is used below without a test of its own.
    if (!SelectedName(name))
        return;
    PlayerProfiles::Remove(name);
    list->RemoveLine(list->selectedLine);
    list->SetSelect(0);
    // With the last player deleted there is nobody left to choose, so the name entry for a new one
    // opens at once.
    if (list->GetLineCount() == 0)
        OnNew(nullptr);
}

void TSelPlr::ApplyLoginName(int mode, const std::string& name) {
    Zestra::ListWidget* list = List();
    if (!list)
        return;
    // A name already in the list ends both modes. The selected row counts too, so renaming anna to
    // Anna changes nothing.
    for (int row = 0; row < list->GetLineCount(); ++row)
        if (platform::NamesEqualNoCase(list->GetLine(row), name))
            return;
    if (mode == TLogin::kNewName) {
        std::string old;
        // Both files move; another player's are never replaced.
        if (SelectedName(old) && PlayerProfiles::Rename(old, name))
            list->SetLine(list->selectedLine, name);
    } else if (mode == TLogin::kNewPlayer) {
        // As with a new name above, the list changes only after the files have, so it shows no
        // player that could not be made.
        if (PlayerProfiles::Create(name))
            list->SetSelect(list->AddLine(name, false));
    }
}
