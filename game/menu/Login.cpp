#include "game/menu/Login.h"

#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/files/GroupTools.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameHost.h"
#include "game/menu/Menu.h"
#include "game/menu/ShellDialog.h"
#include "game/saves/PlayerProfiles.h"

#include <cctype>

namespace {

const char* const kLayout = "screen\\Login\\layout.xml";
const char* const kTitles[] = {"Login_welcome_text", "Login_changename_text", "Login_newplayer_text"};

std::string Prompt() { return Loc.Get("Enter your name"); }

} // namespace

bool TLoginNameListener::FilterEditChar(int, char c) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (code == 13) {
        login_.OnOK(nullptr);
        return false;
    }
    if (code < 128 && std::isalnum(code))
        return true;
    switch (code) {
    case 3: case 8: case 16: case 17: case 22: case 24: case 26: case '.':
        return true;
    case ' ': {
        // Not as the first character.
        Zestra::EditWidget* box = login_.NameBox();
        return !box || box->cursor != 0;
    }
    default:
        return false;
    }
}

bool TLoginNameListener::FilterEditText(int, const std::string& text) {
    return text.find(Prompt()) == std::string::npos && text.size() <= PlayerProfiles::kMaxNameLength;
}

void TLoginNameListener::OnEditPressed() {
    // The press has put the caret inside the prompt and dropped its selection: typing
    // would land in it (or be refused with it).
    Zestra::EditWidget* box = login_.NameBox();
    if (!box || box->text != Prompt())
        return;
    box->text.clear();
    box->cursor = 0;
    box->anchor = -1;
    box->firstVisible = 0;
    box->Invalidate();
}

TLogin::TLogin() {
    callbacks_.Add("LoginOnOK", this, &TLogin::OnOK);
    ReadPlayerName();
}

Zestra::EditWidget* TLogin::NameBox() const {
    hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidgetIfAny("LoginName") : nullptr;
    return widget ? dynamic_cast<Zestra::EditWidget*>(widget->GetFrameworkWidget()) : nullptr;
}

void TLogin::Show(int mode) {
    mode_ = mode;
    if (mode == kFirstLogin && IsLoggedIn())
        return;
    if (mode != kNewName)
        editText_ = Prompt();
    if (!LoadDialogLayout(kLayout, true))
        return;
    if (Zestra::EditWidget* box = NameBox()) {
        box->listener = &listener_;
        box->text = editText_;
        box->cursor = int(editText_.size());
        // Typing replaces the prompt; a new name is edited in place.
        box->anchor = mode == kNewName ? -1 : 0;
        box->Invalidate();
        if (box->manager)
            box->manager->FocusChild(box);
    }
    for (int title = 0; title < 3; ++title)
        if (hxWidget* widget = g_pHxManager->FindWidget(kTitles[title]))
            widget->SetPropertyByName("Visible", title == mode ? "1" : "0", 0);
    shown_ = true;
}

void TLogin::OnOK(void*) {
    Zestra::EditWidget* box = NameBox();
    if (!shown_ || !box)
        return;
    std::string name = box->text;
    if (!listener_.FilterEditText(box->id, name))
        return;
    Zestra::CollapseWhitespace(name);
    editText_ = name;
    // The one validator decides before the name becomes a file name; a name taken in any
    // letter case is refused too. The dialog stays open.
    if (!PlayerProfiles::IsValidName(name) || PlayerProfiles::Exists(name))
        return;
    PlayClickSound();
    TMenu* menu = gGameHost ? gGameHost->MainMenu() : nullptr;
    if (mode_ != kFirstLogin) {
        UnloadDialogLayout(kLayout);
        shown_ = false;
        if (menu)
            menu->m_SelPlr.ApplyLoginName(mode_, name);
        return;
    }
    name_ = name;
    // The name has no profile yet (it would have been refused): its empty save makes it
    // a player of the list, its options file keeps the options in effect.
    PlayerProfiles::Create(name);
    if (menu)
        menu->m_Options.WritePlayerSettings();
    WritePlayerName();
    UnloadDialogLayout(kLayout);
    shown_ = false;
    if (menu)
        menu->RefreshWelcomeText();
}

bool TLogin::Holds(const Zestra::Widget* widget) const {
    std::set<hxWidget*>* own = shown_ && g_pHxManager ? g_pHxManager->GetLayoutWidgets(kLayout) : nullptr;
    if (!own || !widget)
        return false;
    for (const Zestra::WidgetContainer* w = widget; w; w = w->parent)
        for (hxWidget* entry : *own)
            if (entry->GetFrameworkWidget() == w)
                return true;
    return false;
}

void TLogin::ReadPlayerName() { name_ = PlayerProfiles::ReadLastPlayer(); }

bool TLogin::WritePlayerName() { return PlayerProfiles::WriteLastPlayer(name_); }

void TLogin::SetPlayerName(const std::string& name) {
    name_ = PlayerProfiles::IsValidName(name) ? name : std::string();
}

std::string TLogin::GetSaveFilePath() const { return PlayerProfiles::SaveFile(name_); }

std::string TLogin::GetIniFilePath() const { return PlayerProfiles::IniFile(name_); }
