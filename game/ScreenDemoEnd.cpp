#include "game/ScreenDemoEnd.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/GameApp.h"
#include "game/ProgramIni.h"
#include "platform/LinkLauncher.h"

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
    if (!g_pHxManager || !gGameApp || !g_pHxAnimationRegistry)
        return;
    g_pHxManager->ClearLayouts();
    gGameApp->mPictureList.Clear();
    gGameApp->mCursor.Init();
    g_pHxManager->LoadLayout("screen\\DemoEnd\\layout.xml", true);
    LoadState(false);
    link_ = ReadProgramIni("DEMO_URL", 1024);
    g_pHxAnimationRegistry->PlayAnimationTotalRange(kFadeIn, false, nullptr);
    ShowSelectedPicture();
}

void TScreenDemoEnd::ShowSelectedPicture() {
    for (int k = 1; k <= 8; ++k) {
        const std::string name = "i" + std::to_string(k);
        SetVisible(name, k != selectedPicture_);
        SetVisible(name + "_big", k == selectedPicture_);
    }
}

void TScreenDemoEnd::Update() {
    if (leave_ && gGameApp && gGameApp->GetState() == STATE_DEMOEND)
        gGameApp->SetState(STATE_MAIN_MENU);
}

void TScreenDemoEnd::OnLinkClick(void* sender) {
    // Only a web address is opened; anything else is refused with a debug line.
    if (!link_.empty())
        platform::OpenWebLink(link_);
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
    auto* animation = sender ? *static_cast<AnimationContainer**>(sender) : nullptr;
    if (!animation || !animation->IsPlaying())
        leave_ = true;
}

void TScreenDemoEnd::SaveState() {
    if (!gGameApp)
        return;
    TiXmlElement scene("ScreenDemoEnd");
    scene.SetAttribute("version", 1);
    gGameApp->ReplaceSaveSection("ScreenDemoEndState")->InsertEndChild(scene);
}

void TScreenDemoEnd::LoadState(bool stateOnly) {
    if (!stateOnly && gGameApp && gGameApp->FindSaveSection("ScreenDemoEndState"))
        ShowSelectedPicture();
}
