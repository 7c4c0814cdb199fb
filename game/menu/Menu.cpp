/*
 * Runs the main menu, from the layouts and fade-in that Enter starts to the game state that Play
 * ends in. The buttons reach it through callback names registered in the constructor, and most of
 * them hand over to one of the dialogs the menu owns. Play checks the player's save first: a
 * usable one leads through the fade-out to OnPlayFadeOutDone, which picks the state or loads the
 * save, and any other leads to the difficulty dialog. The flag busy_ spans each fade: it is set
 * before the animation starts and cleared by the callback at its end.
 */
#include "game/menu/Menu.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameHost.h"
#include "game/GameStates.h"
#include "game/media/Cursor.h"
#include "game/media/SoundBank.h"
#include "game/menu/DlgYN.h"
#include "game/menu/ShellDialog.h"
#include "game/menu/StartNumbers.h"
#include "game/saves/ProgramIni.h"
#include "game/saves/SaveFile.h"
#include "platform/LinkLauncher.h"

#include <tinyxml.h>

namespace {

const char* const kLayout = "screen\\mainmenu\\layout.xml";
const char* const kExtrasLayout = "screen\\Extras_Screen\\layout.xml";
const char* const kLoop = "screen\\mainmenu\\MAINMENU_loop_after_start_1.xml";
const char* const kFadeIn = "screen\\fadeinfadeout\\fadein_animation.xml";
const char* const kFadeOut = "screen\\MainMenu\\fadeout.xml";

// The extras entries: callback name and their key in the program folder's "game.ini".
const struct {
    const char* callback;
    const char* key;
} kExtrasLinks[] = {
    {"EXTRAS_vesperin2", "Vesperin2"}, {"EXTRAS_vesperin", "Vesperin1"}, {"EXTRAS_moonquarry", "Moonquarry"},
    {"EXTRAS_halvane2", "Halvane2"},   {"EXTRAS_driftmoor", "Driftmoor"},
};
// The characters a link of the extras may have, its end included.
const size_t kLinkBuffer = 512;

// Binds one key to a callback. Invoke is handed only a sender, which would not tell which link was
// clicked, so every entry of kExtrasLinks gets a functor of its own.
class ExtrasLink final : public ThxFunctorBase {
public:
    ExtrasLink(TMenu* menu, const char* key) : menu_(menu), key_(key) {}
    void Invoke(void*) override { menu_->OpenExtrasLink(key_); }

private:
    TMenu* menu_;
    // Only the pointer is kept, so the key must outlive the functor, as the string literals in
    // kExtrasLinks do.
    const char* key_;
};

} // namespace

TMenu::TMenu() {
    callbacks_.Add("MenuPlay", this, &TMenu::OnPlay);
    callbacks_.Add("MenuOptions", this, &TMenu::OnOptions);
    callbacks_.Add("MenuExit", this, &TMenu::OnExit);
    callbacks_.Add("MenuExtras", this, &TMenu::OnExtras);
    callbacks_.Add("SelectPlayer", this, &TMenu::OnSelectPlayer);
    AddLabelHover(callbacks_, "MainMenu_OptionsEnter", "MainMenu_OptionsLeave", "options_t");
    AddLabelHover(callbacks_, "MainMenu_ExitEnter", "MainMenu_ExitLeave", "exit_t");
    AddLabelHover(callbacks_, "MainMenu_PlayEnter", "MainMenu_PlayLeave", "play_t");
    callbacks_.Add("EXTRAS_MENU", this, &TMenu::OnExtrasBack);
    for (const auto& link : kExtrasLinks)
        callbacks_.Add(link.callback, new ExtrasLink(this, link.key));
}

void TMenu::Init() { m_Options.Init(); }

void TMenu::Enter() {
    if (!g_pHxManager || !gGameHost || !g_pHxAnimationRegistry)
        return;
    g_pHxManager->ClearLayouts();
    gGameHost->Cursor().Init();
    g_pHxManager->LoadLayout(kLayout, true);
    g_pHxAnimationRegistry->PlayAnimationTotalRange(kLoop, true, nullptr);
    // The extras layout is loaded together with the menu and hidden at once, so opening and
    // closing it later only switches visibility and loads nothing.
    g_pHxManager->LoadLayout(kExtrasLayout, true);
    ShowExtras(false);
    // Set before the fade-in is started, so that OnMenuFadeInDone is what clears it, however soon
    // it comes.
    busy_ = true;
    g_pHxAnimationRegistry->PlayAnimationTotalRange(kFadeIn, false, hxMakeFunctor(this, &TMenu::OnMenuFadeInDone));
    RefreshWelcomeText();
    gGameHost->PlayAmbience(8);
}

void TMenu::OnMenuFadeInDone(void*) {
    busy_ = false;
    m_Login.Show(TLogin::kFirstLogin); // only while nobody is logged in
}

void TMenu::RefreshWelcomeText() {
    hxWidget* label = g_pHxManager ? g_pHxManager->FindWidget("MAINMENU_Text") : nullptr;
    if (!label)
        return;
    std::string text;
    // If Loc.Get returned its keys unchanged, a player named Ann would read: Welcome, Ann !\n(If
    // this isn't you, click here). The \n is put in as a backslash and an n, not as a line break
    // character. With nobody logged in the text stays empty, which clears a greeting left from
    // before.
    if (m_Login.IsLoggedIn())
        text = Loc.Get("Welcome,") + " " + m_Login.GetPlayerName() + " !\\n(" + Loc.Get("If this isn't you, click here") +
               ")";
    label->SetPropertyByName("Text", text.c_str(), 0);
}

void TMenu::Update() {
    if (!gGameHost || gGameHost->GetState() != STATE_MAIN_MENU || !g_pHxManager)
        return;
    // The label's visibility is worked out anew on each update, so no dialog has to hide the
    // greeting when it opens or bring it back when it closes.
    if (hxWidget* label = g_pHxManager->FindWidget("MAINMENU_Text")) {
        bool dialog = m_SelPlr.IsShown() || m_Options.IsShown() || m_Login.IsShown();
        label->SetPropertyByName("Visible", dialog ? "0" : "1", 0);
    }
}

void TMenu::Leave() {
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->StopAll();
    if (gGameHost) {
        gGameHost->SoundBank().Stop(24);
        gGameHost->SoundBank().Stop(13);
    }
}

// True means the press is taken here. That happens only while the name entry is open and the
// widget under the pointer is not one of its own; a press inside the entry returns false, so its
// box and buttons still get it.
bool TMenu::MouseDown(int x, int y, int, int) {
    if (!m_Login.IsShown() || !gGameHost)
        return false;
    Zestra::WidgetManager* manager = gGameHost->App().GetWidgetManager();
    return !m_Login.Holds(manager ? manager->HitTest(x, y, nullptr, nullptr) : nullptr);
}

void TMenu::OnPlay(void*) {
    if (busy_ || !gGameHost)
        return;
    if (!m_Login.IsLoggedIn()) {
        m_Login.Show(TLogin::kFirstLogin);
        return;
    }
    PlayClickSound();
    // A save the game cannot use is moved aside here and a new game starts: with the
    // choice of the difficulty, not at a level never chosen, and its first autosave
    // cannot replace the refused file.
    if (gGameHost->CheckSaveFile(GetSaveFilePath()))
        StartPlayFadeOut();
    else
        m_Difficulty.Show();
}

// The game state does not change here but in OnPlayFadeOutDone, so the menu stays the current
// screen until the fade has run.
void TMenu::StartPlayFadeOut() {
    busy_ = true;
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimation(kFadeOut, 0, 30, false, hxMakeFunctor(this, &TMenu::OnPlayFadeOutDone));
}

void TMenu::OnPlayFadeOutDone(void*) {
    busy_ = false;
    if (!gGameHost)
        return;
    // A start number of 102 gives state 9 and the game goes straight there. A number the table
    // lacks gives 0, and then the player's save is loaded; if that fails too, the intro follows.
    if (int state = StateOfStartNumber(gGameHost->StartNumber())) {
        // The state's autosave replaces the player's save: a copy of it stays, and the
        // game goes on at the save's level (a new player chose one in the dialog).
        TiXmlDocument save;
        int level = 0;
        // Attribute returns null when the save has no such attribute. In that case, and when the
        // save is not usable, the level already held by the difficulty dialog stays.
        if (SaveFile::Read(GetSaveFilePath(), save) == SaveFile::Check::Usable && save.RootElement() &&
            save.RootElement()->Attribute("m_iDifficulty", &level))
            m_Difficulty.m_iDifficulty = level;
        // This has to come before SetState: afterwards the file could already be the new state's
        // autosave, and the copy would keep the wrong game.
        SaveFile::KeepCopy(GetSaveFilePath(), "screen");
        gGameHost->SetState(state);
    }
    else if (!gGameHost->LoadGame(GetSaveFilePath()))
        gGameHost->SetState(STATE_INTRO);
}

bool TMenu::SavePlayerGame() {
    if (!m_Login.IsLoggedIn() || !gGameHost)
        return false;
    // The result of this call is not passed on: the return value speaks for the save alone, and a
    // name that could not be remembered does not keep the game from being saved.
    m_Login.WritePlayerName();
    return gGameHost->SaveGame(GetSaveFilePath());
}

void TMenu::OnOptions(void*) {
    if (busy_)
        return;
    PlayClickSound();
    m_Options.Show();
}

void TMenu::OnExit(void*) {
    if (busy_ || !gGameHost)
        return;
    PlayClickSound();
    gGameHost->DlgYN().Show(TDlgYN::kExit, "", hxMakeFunctor(this, &TMenu::OnExitConfirmed),
                          hxMakeFunctor(this, &TMenu::OnExitDeclined));
}

void TMenu::OnExitConfirmed(void*) {
    PlayClickSound();
    if (gGameHost)
        gGameHost->SetState(STATE_QUIT);
}

void TMenu::OnExitDeclined(void*) { PlayClickSound(); }

void TMenu::OnSelectPlayer(void*) { m_SelPlr.Show(); }

void TMenu::ShowExtras(bool shown) {
    // The layout's widgets are switched one by one, since the layout itself stays loaded. If it is
    // not loaded there is no widget set, and nothing happens.
    if (std::set<hxWidget*>* extras = g_pHxManager ? g_pHxManager->GetLayoutWidgets(kExtrasLayout) : nullptr)
        SetPropertyOfAll(*extras, "Visible", shown ? "1" : "0");
}

void TMenu::OnExtras(void*) { ShowExtras(true); }
void TMenu::OnExtrasBack(void*) { ShowExtras(false); }

void TMenu::OpenExtrasLink(const char* key) {
    // Only a web address is opened, and never through a shell: the value comes from a
    // file anyone may edit.
    platform::OpenWebLink(ReadProgramIni(key, kLinkBuffer));
}
