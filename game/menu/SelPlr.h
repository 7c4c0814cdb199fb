#pragma once
// The player selection: lists the players of the settings folder and lets the player
// choose one, make a new one, give one a new name or delete one.
#include "engine/ui/hxRegisterCallback.h"

#include <string>

namespace Zestra {
class ListWidget;
}

class TSelPlr {
public:
    // Registers the dialog's callbacks.
    TSelPlr();

    void Show();
    // "SelPlr_OK": the selected player is logged in, its options take effect and the
    // scenes and the save document start anew for it.
    void OnOK(void* sender);
    // "SelPlr_New": the name entry for a new player, unless the list is full.
    void OnNew(void* sender);
    // "SelPlr_Edit": the name entry for the selected player's new name.
    void OnRename(void* sender);
    // "SelPlr_Delete": asks before the selected player's files are deleted.
    void OnDelete(void* sender);
    void OnDeleteConfirmed(void* sender);
    // What the name entry confirmed: a new name for the selected player (mode 1) or a new
    // player (mode 2).
    void ApplyLoginName(int mode, const std::string& name);
    // A player of that name, in any letter case.
    static bool PlayerExists(const std::string& name);
    bool IsShown() const { return shown_; }

private:
    // "PlayersList"'s framework list, or null.
    Zestra::ListWidget* List() const;
    // The selected row's text; false with no rows or none selected.
    bool SelectedName(std::string& name) const;

    bool shown_ = false;
    hxCallbackNames callbacks_; // last: its names reach the members above
};
