#include "game/gameplay/Scene.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/cache/hxResourceCache.h"
#include "engine/loc/hxLocalization.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/menu/Menu.h"
#include "game/panels/Trailer.h"
#include "game/panels/ZoomScreenFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tinyxml.h>

namespace {

const char* const kFadeIn = "screen\\fadeinfadeout\\fadein_animation.xml";
const char* const kFadeOut = "screen\\fadeinfadeout\\fadeout_animation.xml";
const int kChangeScreenSound = 10, kHintReadySound = 12;
// The game menu's mode on every scene's panel.
const int kPanelMenuMode = 1;
// The scene base's part of the scene element.
const char* const kBaseElement = "HiddenObjectGame";

// The end of a scene's fade-out: the state it leaves for. It holds no scene, so a scene
// made anew meanwhile leaves nothing behind.
class TStateSwitch final : public ThxFunctorBase {
public:
    explicit TStateSwitch(int state) : state_(state) {}
    void Invoke(void*) override {
        if (gGameApp)
            gGameApp->SetState(state_);
    }

private:
    int state_;
};

// The end of the fade-out toward the main menu: unless another fade-out has started
// meanwhile, the player's game is saved and the main menu entered.
class TExitToMenu final : public ThxFunctorBase {
public:
    void Invoke(void*) override {
        if (!gGameApp || TScene::IsFadingOut())
            return;
        gGameApp->mMenu->SavePlayerGame();
        gGameApp->SetState(STATE_MAIN_MENU);
    }
};

void SetClipLayer(TZoomScreenFrame* frame, int layer) {
    if (!frame || layer <= 0)
        return;
    if (frame->clipLayer > 0 && g_pHxManager)
        g_pHxManager->ResetLayerClip(frame->clipLayer);
    frame->clipLayer = layer;
}

} // namespace

TScene::TScene(const std::string& numberPart, int sceneId, std::string layout)
    : sceneId_(sceneId), sceneName_("Screen_" + numberPart), elementName_(sceneName_ + "_State"),
      layout_(std::move(layout)) {}

TScene::TScene(const TSceneInfo& info, std::string layout)
    : TScene(info.number, info.sceneId, std::move(layout)) {
    pictureList_ = info.pictureList;
    updateAfterLoad_ = true;
}

TScene::~TScene() = default;

// ---- entering ----

void TScene::Enter() {
    dropDecodedAheadAfter_ = -1;
    EnterPanels();
    LoadLayouts();
    BindServices();
    ResetObjects(true, true, true, false);
    RegisterObjects();
    BeforeLoadState();
    LoadState(false);
    if (updateAfterLoad_)
        Update();
    AfterLoadState();
    SetUp();
    FadeIn();
    RefreshSceneObjects();
}

void TScene::EnterPanels() {
    leaveTime_ = 0;
    if (g_pHxManager)
        g_pHxManager->ClearLayouts();
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    app.mPictureList.Clear();
    app.mCursor.Init();
    app.mInGameMenu.SetMode(kPanelMenuMode);
    app.mInGameMenu.m_pListener = this;
    app.mHintWindow.LoadLayout();
    app.mObjectList.ClearItems();
    app.mHintManager.Init();
    app.mInventory.Init();
    for (TZoomScreenFrame* frame : {app.mZoomFrame.get(), app.mSmallZoomFrame.get()})
        if (frame)
            frame->LoadLayout();
}

void TScene::SetZoomClipLayers(int global, int mini) {
    if (!gGameApp)
        return;
    SetClipLayer(gGameApp->mZoomFrame.get(), global);
    SetClipLayer(gGameApp->mSmallZoomFrame.get(), mini);
}

void TScene::LoadLayouts() {
    SetZoomClipLayers(11, 10);
    LoadSceneLayouts();
}

void TScene::LoadSceneLayouts() {
    if (gGameApp)
        gGameApp->mEffects.LoadLayouts();
    if (g_pHxManager)
        g_pHxManager->LoadLayout(layout_, true);
}

void TScene::BindServices() {
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    objectsList = UsesPictureList() ? static_cast<THiddenObjectsListInterface*>(&app.mPictureList) : &app.mObjectList;
    inventory = &app.mInventory;
    app.mInventory.SetListener(this);
    cursor = &app.mCursor;
    hint = &app.mHintManager;
    app.mHintManager.SetHintMaker(this);
    flyOut_x = 410;
    flyOut_y = 766;
    inventory_flyOut_x = 966;
    inventory_flyOut_y = 709;
}

void TScene::FadeIn() { PlayOnce(kFadeIn, this, &TScene::OnFadeInEnd); }

namespace {

int PaintPasses() {
    Zestra::WidgetManager* manager = gGameApp ? gGameApp->GetWidgetManager() : nullptr;
    return manager ? manager->PassCount() : 0;
}

} // namespace

void TScene::OnFadeInEnd(void*) {
    dropDecodedAheadAfter_ = PaintPasses();
    // The pointer shows what a press where it rests does here, not what it did where the
    // game was left or saved.
    UpdateCursorKind();
    OnFadeInDone();
}

// ---- playing ----

void TScene::Update() {
    if (dropDecodedAheadAfter_ >= 0 && PaintPasses() != dropDecodedAheadAfter_) {
        dropDecodedAheadAfter_ = -1;
        // A leave begun meanwhile decodes the next scene's pictures instead.
        if (g_pHxResourceCache && !IsFadingOut())
            g_pHxResourceCache->DropDecodedAhead();
    }
    THiddenObjectGame::Update();
    UpdateAmbientSounds(ambientSounds);
    for (const std::unique_ptr<TTrailer>& story : stories_)
        story->Update();
    UpdateScene();
    if (leaveTime_ != 0 && hxGetGameTime() > leaveTime_) {
        leaveTime_ = 0;
        LeaveTo(leaveState_);
    }
}

void TScene::LeaveAfter(float seconds, int state) {
    leaveTime_ = hxGetGameTime() + seconds;
    leaveState_ = state;
}

bool TScene::MouseDown(int x, int y, int button, int clicks) {
    return gGameApp && gGameApp->mInventory.MouseDown(x, y, button, clicks);
}

void TScene::GoBack() {
    if (!IsFadingOut() && gGameApp)
        gGameApp->mSoundBank.Play(kChangeScreenSound, false);
}

void TScene::OnHintReady() {
    if (gGameApp)
        gGameApp->mSoundBank.Play(kHintReadySound, false);
}

void TScene::OnHiddenObjectClick(hxWidget* sender) {
    if (sender)
        THiddenObjectGame::OnHiddenObjectClick(sender);
}

void TScene::OnHiddenObjectsFound() {
    HideAllHiddenObjects();
    ResetObjects(false, false, false, true);
    RefreshSceneObjects();
}

void TScene::OnInGameMenuExit() { PlayOnce(kFadeOut, new TExitToMenu()); }

// ---- the saved state ----

void TScene::SaveState() {
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    TiXmlElement* section = app.ReplaceSaveSection(elementName_.c_str());
    TiXmlElement* scene = section->InsertEndChild(TiXmlElement(sceneName_.c_str()))->ToElement();
    scene->SetAttribute("version", 1);
    TSceneSave members(TSceneSave::Pass::Write, scene);
    WriteMembers(members);
    SaveSceneState(scene);
    app.mObjectList.SaveState(section);
    app.mPictureList.SaveState(section);
    app.mEffects.SaveState(section);
    app.mInGameMenu.SaveState(section);
    app.mHintWindow.SaveState(section);
}

void TScene::LoadState(bool stateOnly) {
    TiXmlElement* section = gGameApp ? gGameApp->FindSaveSection(elementName_.c_str()) : nullptr;
    TiXmlElement* scene = section ? section->FirstChildElement(sceneName_.c_str()) : nullptr;
    if (!scene)
        return;
    // An element that holds no registries (one StoreProgress made before the scene saved
    // its own) leaves what the entry registered.
    const TiXmlElement* base = scene->FirstChildElement(kBaseElement);
    LoadSceneState(scene, stateOnly || !base || !base->Attribute("flyOut_x"));
    TSceneSave members(TSceneSave::Pass::ReadMembers, scene);
    Describe(members);
    if (stateOnly)
        return;
    TSceneSave playStates(TSceneSave::Pass::ReadPlayStates, scene);
    Describe(playStates);
    playStates.RestorePlayStates();
    GameApp& app = *gGameApp;
    app.mInGameMenu.LoadState(section);
    app.mObjectList.LoadState(section);
    app.mPictureList.LoadState(section);
    app.mEffects.LoadState(section);
    app.mHintWindow.LoadState(section);
}

void TScene::StoreProgress() {
    if (!gGameApp)
        return;
    GameApp& app = *gGameApp;
    TiXmlElement* section = app.FindSaveSection(elementName_.c_str());
    if (!section)
        section = app.ReplaceSaveSection(elementName_.c_str());
    TiXmlElement* scene = section->FirstChildElement(sceneName_.c_str());
    if (!scene) {
        TiXmlElement made(sceneName_.c_str());
        made.SetAttribute("version", 1);
        TiXmlNode* first = section->FirstChild();
        scene = (first ? section->InsertBeforeChild(first, made) : section->InsertEndChild(made))->ToElement();
    }
    // The members replace the element's attributes; its play states stay as saved.
    TiXmlElement members(sceneName_.c_str());
    TSceneSave save(TSceneSave::Pass::Write, &members);
    WriteMembers(save);
    for (const TiXmlAttribute* attribute = members.FirstAttribute(); attribute; attribute = attribute->Next())
        scene->SetAttribute(attribute->Name(), attribute->Value());
    TiXmlElement* base = scene->FirstChildElement(kBaseElement);
    if (!base)
        base = scene->InsertEndChild(TiXmlElement(kBaseElement))->ToElement();
    base->SetAttribute("m_iCurState", m_iCurState);
}

// ---- helpers ----

bool TScene::Visit(std::vector<int>& visited) const {
    if (std::find(visited.begin(), visited.end(), sceneId_) != visited.end())
        return false;
    visited.push_back(sceneId_);
    return true;
}

bool TScene::HasOpenTaskIn(int state, std::vector<int>& visited) {
    THiddenObjectGame* scene = gGameApp ? gGameApp->GetScene(state) : nullptr;
    return scene && scene->HasOpenTask(visited);
}

bool TScene::HasOpenTaskFromHere(int state) const {
    THiddenObjectGame* scene = gGameApp ? gGameApp->GetScene(state) : nullptr;
    return scene && scene->HasOpenTaskFrom(sceneId_);
}

THiddenObjectGame* TScene::SceneOfState(int state) { return gGameApp ? gGameApp->GetScene(state) : nullptr; }

int TScene::ProgressOf(int state) {
    const THiddenObjectGame* scene = SceneOfState(state);
    return scene ? scene->m_iCurState : 0;
}

bool TScene::Carries(const std::string& item) { return gGameApp && gGameApp->mInventory.HasItem(item); }

void TScene::UseUp(const std::string& item) {
    if (!gGameApp)
        return;
    gGameApp->mInventory.RemoveItem(item);
    hxWidget* held = gGameApp->mCursor.GetAttachedWidget();
    if (held && item == held->GetName())
        DropUsedItem();
}

void TScene::DropUsedItem() {
    if (!gGameApp)
        return;
    gGameApp->mCursor.AttachWidget(nullptr, TGameCursor::kStay, true);
    gGameApp->mCursor.NoteClickHandled();
    gGameApp->mCursor.ClearItemInUse();
}

TTrailer& TScene::AddStory(int state, int id, const std::string& folder) {
    stories_.push_back(std::make_unique<TTrailer>(state, id, folder, false));
    return *stories_.back();
}

bool TScene::StoryPlays() const {
    return std::any_of(stories_.begin(), stories_.end(),
                       [](const std::unique_ptr<TTrailer>& story) { return story->IsPlaying(); });
}

void TScene::ShowMessage(const char* english) const {
    if (gGameApp)
        gGameApp->mHintWindow.ShowText(Loc.GetMessage(MessageSource().c_str(), english));
}

void TScene::HintAtWidget(const std::string& widgetName) {
    if (gGameApp)
        gGameApp->mHintManager.HintAtName(widgetName);
}

bool TScene::IsFadingOut() {
    AnimationContainer* fadeOut = FindAnimation(kFadeOut);
    return fadeOut && fadeOut->IsPlaying();
}

void TScene::LeaveTo(int state, const std::string& zoomWidget) {
    const bool leaving = IsFadingOut();
    GoToState(new TStateSwitch(state), zoomWidget, false);
    // The next scene's pictures are decoded while this one fades out.
    if (!leaving && IsFadingOut())
        DecodeEntryAhead(state);
}

void TScene::DecodeEntryAhead(int state) {
    const TScene* next = dynamic_cast<const TScene*>(SceneOfState(state));
    if (!next || !g_pHxManager)
        return;
    std::vector<std::string> layouts = next->EntryLayouts();
    for (std::string& story : next->StoryLayoutsAtEntry())
        layouts.push_back(std::move(story));
    // With the panel's game menu: shown on entry, its pictures are decoded the first time
    // (the cache keeps them for the later scenes).
    layouts.push_back(TInGameMenu::LayoutPathForMode(kPanelMenuMode));
    g_pHxManager->DecodeLayoutPicturesAhead(std::move(layouts));
}

void TScene::GoBackTo(int state) {
    // The leave plays the change of screen.
    if (!IsFadingOut())
        LeaveTo(state);
}

void TScene::RetireTarget(const std::string& widgetName) {
    RemoveTargetObject(widgetName);
    if (std::find(hideObjects.begin(), hideObjects.end(), widgetName) == hideObjects.end())
        hideObjects.push_back(widgetName);
    SetVisible(widgetName, false);
}

void TScene::ShowSpot(const std::string& widgetName, bool takesPresses) {
    if (hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidgetIfAny(widgetName) : nullptr)
        widget->SetPropertyByName("Color", takesPresses ? "0xffffffff" : "0x00ffffff", 0);
}

void TScene::SetVisible(const std::string& widgetName, bool visible) {
    if (hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidget(widgetName) : nullptr)
        widget->SetPropertyByName("Visible", visible ? "1" : "0", 0);
}

void TScene::PlayOnce(const char* path, ThxFunctorBase* onEnd) {
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimationTotalRange(path, false, onEnd);
    else
        delete onEnd;
}

void TScene::PlayLooping(const char* path) {
    if (g_pHxAnimationRegistry)
        g_pHxAnimationRegistry->PlayAnimationTotalRange(path, true, nullptr);
}

void TScene::StopAnimation(const std::string& path) {
    if (AnimationContainer* animation = FindAnimation(path))
        animation->Stop();
}

AnimationContainer* TScene::FindAnimation(const std::string& path) {
    return g_pHxAnimationRegistry ? g_pHxAnimationRegistry->GetAnimation(path) : nullptr;
}

void TScene::ShowLastFrame(const std::string& path) {
    if (AnimationContainer* animation = FindAnimation(path))
        animation->SetFrame(animation->totalEnd, 0, true);
}

void TScene::RemovePicture(hxWidget* widget) {
    if (!widget)
        return;
    widget->SetPropertyByName("Image", "", 0);
    std::string color;
    widget->GetPropertyTextByName("Color", color);
    char transparent[16];
    std::snprintf(transparent, sizeof transparent, "0x%08lx", std::strtoul(color.c_str(), nullptr, 0) & 0x00fffffful);
    widget->SetPropertyByName("Color", transparent, 0);
}

void TScene::RemovePicture(const char* widgetName) {
    RemovePicture(g_pHxManager ? g_pHxManager->FindWidget(widgetName) : nullptr);
}

bool TScene::IsPlaying(const char* path) {
    AnimationContainer* animation = FindAnimation(path);
    return animation && animation->IsPlaying();
}
