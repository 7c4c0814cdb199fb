/*
 * Runs a gallery in which one of eight pictures is large while the others stay thumbnails. Enter
 * builds the screen, hooks this object into the menu, inventory and hint manager, and shows the
 * selection; a thumbnail click changes the number and redraws. Both buttons and the in-game menu
 * leave by one path: a fade-out is started, its end sets a flag, and the next Update changes the
 * game state. The state is therefore not changed from inside the animation's callback.
 */
#include "game/panels/ScreenDemoEnd.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/GameHost.h"
#include "game/GameStates.h"
#include "game/gameplay/HiddenObjectsList.h"
#include "game/gameplay/HiddenObjectsListPic.h"
#include "game/gameplay/HintManager.h"
#include "game/gameplay/Inventory.h"
#include "game/media/Cursor.h"
#include "game/media/SoundBank.h"
#include "game/panels/HintWindow.h"
#include "game/panels/InGameMenu.h"
#include "game/saves/ProgramIni.h"
#include "platform/LinkLauncher.h"

#include <cstdlib>
#include <string>
#include <tinyxml.h>

namespace {

const char* const kFadeIn = "screen\\fadeinfadeout\\fadein_animation.xml";
const char* const kFadeOut = "screen\\fadeinfadeout\\fadeout_animation.xml";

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
    // With one of these globals missing nothing is set up, and the screen stays as it was.
    if (!g_pHxManager || !gGameHost || !g_pHxAnimationRegistry)
        return;
    // A visit before this one in the same run left through its fade-out.
    leave_ = false;
    // Clearing comes before the load, as it would otherwise take the new layout away too.
    g_pHxManager->ClearLayouts();
    gGameHost->PictureList().Clear();
    gGameHost->Cursor().Init();
    g_pHxManager->LoadLayout("screen\\DemoEnd\\layout.xml", true);
    gGameHost->InGameMenu().SetMode(1);
    // From here the menu's exit arrives at OnInGameMenuExit, and further down the hint manager is
    // pointed at MakeHint.
    gGameHost->InGameMenu().m_pListener = this;
    gGameHost->ObjectList().ClearItems();
    gGameHost->Inventory().SetListener(this);
    gGameHost->HintManager().SetHintMaker(this);
    gGameHost->Inventory().HidePanel();
    // The names Target_S1 to Target_S8 carry the picture number that OnTargetObjectClick reads
    // back.
    for (int k = 1; k <= 8; ++k)
        AddTargetObject("Target_S" + std::to_string(k), 2); // the action cursor
    LoadState(false);
    link_ = ReadProgramIni("DEMO_URL", 1024);
    gGameHost->InGameMenu().SetFinalAction("");
    g_pHxAnimationRegistry->PlayAnimationTotalRange(kFadeIn, false, nullptr);
    // Needed even after LoadState(false), which redraws only when the save has a section for this
    // screen.
    ShowSelectedPicture();
}

bool TScreenDemoEnd::MakeHint() {
    if (gGameHost)
        gGameHost->HintWindow().ShowText(Loc.GetMessage(".\\ScreenDemoEnd.cpp", "You reached the demo end."));
    // The hint is only a text in the hint window, whatever picture is shown.
    return false;
}

void TScreenDemoEnd::OnTargetObjectClick(const std::string& targetName) {
    const size_t at = targetName.find("Target_S");
    if (at == std::string::npos)
        return;
    // The prefix has 8 characters, so "Target_S3" is read from the "3" and selects picture 3. A
    // name with no digits after the prefix gives 0, which matches no picture.
    selectedPicture_ = std::atoi(targetName.c_str() + at + 8);
    ShowSelectedPicture();
}

bool TScreenDemoEnd::MouseDown(int x, int y, int, int) { return TrackRapidClicks(x, y); }

void TScreenDemoEnd::ShowSelectedPicture() {
    RefreshObjectWidgets();
    // Thumbnail and large picture of a number are opposites: with 3 selected, "i3" is hidden and
    // "i3_big" shown, and for the other seven it is the reverse. A selection outside 1 to 8 would
    // leave just the thumbnails.
    for (int k = 1; k <= 8; ++k) {
        const std::string name = "i" + std::to_string(k);
        SetVisible(name, k != selectedPicture_);
        SetVisible(name + "_big", k == selectedPicture_);
    }
}

void TScreenDemoEnd::Update() {
    // The state is compared first so that a flag still set cannot pull the game out of another
    // screen.
    if (leave_ && gGameHost && gGameHost->GetState() == STATE_DEMOEND)
        gGameHost->SetState(STATE_MAIN_MENU);
}

void TScreenDemoEnd::OnLinkClick(void* sender) {
    // Only a web address is opened; anything else is refused with a debug line.
    if (!link_.empty())
        platform::OpenWebLink(link_);
    // The link button also leaves the screen, even when no link was configured.
    OnNoClick(sender);
}

void TScreenDemoEnd::OnNoClick(void*) {
    if (gGameHost)
        gGameHost->SoundBank().Play(5, false);
    OnInGameMenuExit();
}

void TScreenDemoEnd::OnInGameMenuExit() {
    // The move to the menu hangs on the end of this animation: without a registry leave_ stays
    // false and the screen remains.
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimationTotalRange(kFadeOut, false,
                                                        hxMakeFunctor(this, &TScreenDemoEnd::OnFadeOutDone));
}

void TScreenDemoEnd::OnFadeOutDone(void* sender) {
    // The sender is read as a pointer to the animation pointer. An animation that still plays does
    // not count as finished, while a null sender does.
    auto* animation = sender ? *static_cast<AnimationContainer**>(sender) : nullptr;
    if (!animation || !animation->IsPlaying())
        leave_ = true;
}

void TScreenDemoEnd::SaveState() {
    if (!gGameHost)
        return;
    // Just a version is written; the presence of the section is what LoadState looks for.
    TiXmlElement scene("ScreenDemoEnd");
    scene.SetAttribute("version", 1);
    gGameHost->ReplaceSaveSection("ScreenDemoEndState")->InsertEndChild(scene);
}

void TScreenDemoEnd::LoadState(bool stateOnly) {
    // The selection is not saved: a loaded game starts the gallery at its first picture.
    if (stateOnly)
        selectedPicture_ = 1;
    else if (gGameHost && gGameHost->FindSaveSection("ScreenDemoEndState"))
        ShowSelectedPicture();
}
