/*
 * Shows the end of the demo as a gallery of eight pictures with one enlarged, plus a link button
 * and a button to leave. Enter loads the layout and makes this screen the listener of the game
 * menu and the inventory and the hint maker of the hint manager. Both buttons, like the game
 * menu's exit, start a fade-out; its callback sets leave_, and the next Update goes to the main
 * menu.
 */
#include "game/ScreenDemoEnd.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/GameApp.h"
#include "game/ProgramIni.h"
#include "platform/LinkLauncher.h"

#include <cstdlib>
#include <string>
#include <tinyxml.h>

namespace {

const char* const kFadeIn = "screen\\fadeinfadeout\\fadein_animation.xml";
const char* const kFadeOut = "screen\\fadeinfadeout\\fadeout_animation.xml";

// A widget that is not found is skipped without notice.
void SetVisible(const std::string& widget, bool visible) {
    if (hxWidget* found = g_pHxManager ? g_pHxManager->FindWidget(widget) : nullptr)
        found->SetPropertyByName("Visible", visible ? "1" : "0", 0);
}

} // namespace

TScreenDemoEnd::TScreenDemoEnd() {
    callbacks_.Add("DemoEnd_url", this, &TScreenDemoEnd::OnLinkClick);
    callbacks_.Add("DemoEnd_no", this, &TScreenDemoEnd::OnNoClick);
}

void TScreenDemoEnd::Enter() {
    if (!g_pHxManager || !gGameApp || !g_pHxAnimationRegistry)
        return;
    // A visit before this one in the same run left through its fade-out.
    leave_ = false;
    g_pHxManager->ClearLayouts();
    gGameApp->mPictureList.Clear();
    gGameApp->mCursor.Init();
    g_pHxManager->LoadLayout("screen\\DemoEnd\\layout.xml", true);
    gGameApp->mInGameMenu.SetMode(1);
    gGameApp->mInGameMenu.m_pListener = this;
    gGameApp->mObjectList.ClearItems();
    gGameApp->mInventory.SetListener(this);
    gGameApp->mHintManager.SetHintMaker(this);
    gGameApp->mInventory.HidePanel();
    // The number at the end of each name is the picture that OnTargetObjectClick reads back from
    // it.
    for (int k = 1; k <= 8; ++k)
        AddTargetObject("Target_S" + std::to_string(k), 2); // the action cursor
    // With false the selection is kept, so a second visit in the same run shows the picture chosen
    // last.
    LoadState(false);
    // At most 1023 characters are kept; an empty link makes the link button act like the other
    // one.
    link_ = ReadProgramIni("DEMO_URL", 1024);
    gGameApp->mInGameMenu.SetFinalAction("");
    g_pHxAnimationRegistry->PlayAnimationTotalRange(kFadeIn, false, nullptr);
    // Needed even after LoadState, which refreshes the pictures only when the save has a section
    // for this screen.
    ShowSelectedPicture();
}

bool TScreenDemoEnd::MakeHint() {
    if (gGameApp)
        gGameApp->mHintWindow.ShowText(Loc.GetMessage(".\\ScreenDemoEnd.cpp", "You reached the demo end."));
    return false;
}

void TScreenDemoEnd::OnTargetObjectClick(const std::string& targetName) {
    const size_t at = targetName.find("Target_S");
    if (at == std::string::npos)
        return;
    // The 8 skips "Target_S", so "Target_S3" selects picture 3. Without digits atoi gives 0, which
    // matches no picture and leaves all of them small.
    selectedPicture_ = std::atoi(targetName.c_str() + at + 8);
    ShowSelectedPicture();
}

bool TScreenDemoEnd::MouseDown(int x, int y, int, int) { return TrackRapidClicks(x, y); }

void TScreenDemoEnd::ShowSelectedPicture() {
    RefreshObjectWidgets();
    // With picture 3 selected, "i3" is hidden and "i3_big" shown; for the other seven it is the
    // reverse.
    for (int k = 1; k <= 8; ++k) {
        const std::string name = "i" + std::to_string(k);
        SetVisible(name, k != selectedPicture_);
        SetVisible(name + "_big", k == selectedPicture_);
    }
}

void TScreenDemoEnd::Update() {
    // leave_ stays set after the change, and the state test keeps it from acting in another state.
    // Enter clears it for the next visit.
    if (leave_ && gGameApp && gGameApp->GetState() == STATE_DEMOEND)
        gGameApp->SetState(STATE_MAIN_MENU);
}

void TScreenDemoEnd::OnLinkClick(void* sender) {
    // Only a web address is opened; anything else is refused with a debug line.
    if (!link_.empty())
        platform::OpenWebLink(link_);
    // The demo end is left in either case, whether or not there was a link to open.
    OnNoClick(sender);
}

void TScreenDemoEnd::OnNoClick(void*) {
    if (gGameApp)
        gGameApp->mSoundBank.Play(5, false);
    OnInGameMenuExit();
}

void TScreenDemoEnd::OnInGameMenuExit() {
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimationTotalRange(kFadeOut, false,
                                                        hxMakeFunctor(this, &TScreenDemoEnd::OnFadeOutDone));
}

void TScreenDemoEnd::OnFadeOutDone(void* sender) {
    // sender points to a pointer to the animation, hence the double indirection. While that
    // animation is still playing the call is ignored; no sender or no animation counts as
    // finished.
    auto* animation = sender ? *static_cast<AnimationContainer**>(sender) : nullptr;
    if (!animation || !animation->IsPlaying())
        leave_ = true;
}

void TScreenDemoEnd::SaveState() {
    if (!gGameApp)
        return;
    TiXmlElement scene("ScreenDemoEnd");
    scene.SetAttribute("version", 1);
    // The old section is replaced as a whole, so repeated saves do not pile up. InsertEndChild
    // stores a copy, which lets the element be a local variable.
    gGameApp->ReplaceSaveSection("ScreenDemoEndState")->InsertEndChild(scene);
}

void TScreenDemoEnd::LoadState(bool stateOnly) {
    // The selection is not saved: a loaded game starts the gallery at its first picture.
    if (stateOnly)
        selectedPicture_ = 1;
    else if (gGameApp && gGameApp->FindSaveSection("ScreenDemoEndState"))
        ShowSelectedPicture();
}
