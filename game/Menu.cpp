/*
 * Runs the main menu from its fade-in to the change into the game. Enter loads the layouts and
 * starts the fade-in; Play then either opens the difficulty dialog or starts a fade-out, whose
 * callback picks the next state. busy_ is set during both fades and makes Play do nothing until
 * their callbacks clear it. The player name in m_Login decides the greeting and whether a game can
 * be saved.
 */
#include "game/Menu.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/GameApp.h"
#include "game/SaveFile.h"

namespace {

const char* const kLayout = "screen\\mainmenu\\layout.xml";
const char* const kExtrasLayout = "screen\\Extras_Screen\\layout.xml";
const char* const kLoop = "screen\\mainmenu\\MAINMENU_loop_after_start_1.xml";
const char* const kFadeIn = "screen\\fadeinfadeout\\fadein_animation.xml";
const char* const kFadeOut = "screen\\MainMenu\\fadeout.xml";

// Start numbers of "-screen" and the game states they enter.
const struct {
    // Three digits stand for a scene and a fourth for one of its sub-scenes: 104 enters state 12
    // and 1041 state 13. The order is not regular, since 1121 enters 32 but 1122 enters 31, so a
    // number has to be looked up and cannot be computed.
    int number;
    int state;
} kStartNumbers[] = {
    {1, 51},    {2, 50},    {99, 50},   {101, 7},   {102, 9},   {103, 11},  {104, 12},  {105, 14},  {106, 18},
    {107, 20},  {108, 23},  {109, 25},  {110, 26},  {111, 29},  {112, 30},  {113, 33},  {114, 34},  {115, 35},
    {116, 37},  {117, 40},  {118, 41},  {119, 44},  {120, 45},  {121, 47},  {122, 48},  {1011, 8},  {1021, 10},
    {1041, 13}, {1051, 15}, {1052, 16}, {1053, 17}, {1061, 19}, {1071, 21}, {1072, 22}, {1081, 24}, {1101, 27},
    {1102, 28}, {1121, 32}, {1122, 31}, {1151, 36}, {1161, 38}, {1162, 39}, {1181, 42}, {1182, 43}, {1201, 46},
    {1221, 49},
};

} // namespace

TMenu::TMenu() {
    callbacks_.Add("MenuPlay", this, &TMenu::OnPlay);
    callbacks_.Add("SelectPlayer", this, &TMenu::OnSelectPlayer);
}

int TMenu::StateOfStartNumber(int number) {
    for (const auto& entry : kStartNumbers)
        if (entry.number == number)
            return entry.state;
    // 0 is STATE_NONE, which no entry uses, so the caller can take it as "no such start number".
    return 0;
}

void TMenu::Init() { m_Options.Init(); }

void TMenu::Enter() {
    if (!g_pHxManager || !gGameApp || !g_pHxAnimationRegistry)
        return;
    g_pHxManager->ClearLayouts();
    gGameApp->mCursor.Init();
    g_pHxManager->LoadLayout(kLayout, true);
    g_pHxAnimationRegistry->PlayAnimationTotalRange(kLoop, true, nullptr);
    g_pHxManager->LoadLayout(kExtrasLayout, true);
    // The extras widgets are loaded along with the menu but start hidden, so that they do not show
    // over it.
    if (std::set<hxWidget*>* extras = g_pHxManager->GetLayoutWidgets(kExtrasLayout))
        SetPropertyOfAll(*extras, "Visible", "0");
    // Set before the fade starts, so that its callback is sure to come after this and clear it.
    busy_ = true;
    g_pHxAnimationRegistry->PlayAnimationTotalRange(kFadeIn, false, hxMakeFunctor(this, &TMenu::OnMenuFadeInDone));
    RefreshWelcomeText();
    gGameApp->PlayAmbience(8);
}

void TMenu::OnMenuFadeInDone(void*) {
    busy_ = false;
    m_Login.Show(TLogin::kFirstLogin); // only while nobody is logged in
}

void TMenu::OnSelectPlayer(void*) { m_SelPlr.Show(); }

void TMenu::RefreshWelcomeText() {
    hxWidget* label = g_pHxManager ? g_pHxManager->FindWidget("MAINMENU_Text") : nullptr;
    if (!label)
        return;
    // With nobody logged in the text stays empty, which wipes the greeting of an earlier player.
    std::string text;
    if (m_Login.IsLoggedIn())
        text = Loc.Get("Welcome,") + " " + m_Login.GetPlayerName() + " !\\n(" + Loc.Get("If this isn't you, click here") +
               ")";
    label->SetPropertyByName("Text", text.c_str(), 0);
}

void TMenu::Update() {
    if (!gGameApp || gGameApp->GetState() != STATE_MAIN_MENU || !g_pHxManager)
        return;
    if (hxWidget* label = g_pHxManager->FindWidget("MAINMENU_Text")) {
        // The greeting is hidden while one of these dialogs is up and comes back by itself, as
        // this is worked out anew at each update.
        bool dialog = m_SelPlr.IsShown() || m_Options.IsShown() || m_Login.IsShown();
        label->SetPropertyByName("Visible", dialog ? "0" : "1", 0);
    }
}

void TMenu::Leave() {
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->StopAll();
    if (gGameApp) {
        gGameApp->mSoundBank.Stop(24);
        gGameApp->mSoundBank.Stop(13);
    }
}

void TMenu::OnPlay(void*) {
    if (busy_ || !gGameApp)
        return;
    gGameApp->mSoundBank.Play(5, false);
    // A save the game cannot use is moved aside here: the new game starts at the chosen
    // difficulty and its first autosave cannot replace it.
    if (gGameApp->CheckSaveFile(GetSaveFilePath()))
        StartPlayFadeOut();
    else
        m_Difficulty.Show();
}

void TMenu::StartPlayFadeOut() {
    // Keeps a second press of Play from starting another fade-out and with it another change of
    // state.
    busy_ = true;
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimation(kFadeOut, 0, 30, false, hxMakeFunctor(this, &TMenu::OnPlayFadeOutDone));
}

void TMenu::OnPlayFadeOutDone(void*) {
    busy_ = false;
    if (!gGameApp)
        return;
    // A known start number wins over the save: 101 enters state 7 without loading anything.
    // Otherwise the save is loaded, and the intro starts when that fails.
    if (int state = StateOfStartNumber(gGameApp->mStartNumber)) {
        // The state's autosave replaces the player's save: a copy of it stays.
        SaveFile::KeepCopy(GetSaveFilePath(), "screen");
        gGameApp->SetState(state);
    }
    else if (!gGameApp->LoadGame(GetSaveFilePath()))
        gGameApp->SetState(STATE_INTRO);
}

bool TMenu::SavePlayerGame() {
    if (!m_Login.IsLoggedIn() || !gGameApp)
        return false;
    // The result tells only whether the game was saved; a name that could not be remembered does
    // not change it.
    m_Login.WritePlayerName();
    return gGameApp->SaveGame(GetSaveFilePath());
}
