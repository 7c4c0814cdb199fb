/*
 * Opens and closes a location's close-ups, which share two frames, one for the mini close-ups and
 * one for the others. A close-up is known by the index AddCloseUp gives it, and its close
 * callback, its frame and its open flag are all found through that index. OpenZoom decides whether
 * a change may happen, and ShowCloseUp carries it out on the flag, the frame, the layouts and the
 * objects inside. Around the loading of a saved state the close-ups are first shut without
 * animation, and afterwards the first one marked open is shown again.
 */
#include "game/gameplay/LocationScene.h"

#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/panels/ZoomScreenFrame.h"

#include <algorithm>

namespace {

const int kOutsideX = 100, kOutsideY = 270;

// A close callback: the close-up it names closes with animation; a name that no close-up
// took does nothing.
class TCloseUpCallback final : public ThxFunctorBase {
public:
    // The index is not checked until Invoke, where OpenZoom refuses one out of range, so the
    // callback can be made before its close-up is added. It keeps a plain pointer and must not be
    // invoked after the scene is gone.
    TCloseUpCallback(TLocationScene* scene, int index) : scene_(scene), index_(index) {}
    void Invoke(void*) override { scene_->OpenZoom(index_, false, true); }

private:
    TLocationScene* scene_;
    int index_;
};

void SetLayoutProperty(const std::string& layout, const char* property, const char* value) {
    if (std::set<hxWidget*>* widgets = g_pHxManager ? g_pHxManager->GetLayoutWidgets(layout) : nullptr)
        SetPropertyOfAll(*widgets, property, value);
}

void LoadOnLayer(const std::string& layout, int layer) {
    if (g_pHxManager)
        g_pHxManager->LoadLayout(layout, true);
    // Layer 0 is not written: the widgets then keep the layers they were loaded with.
    if (layer > 0)
        SetLayoutProperty(layout, "Layer", std::to_string(layer).c_str());
}

} // namespace

// The names from the scene's info get their callbacks here, before there are close-ups; name k
// closes the close-up with index k.
TLocationScene::TLocationScene(const TSceneInfo& info, std::string layout) : TScene(info, std::move(layout)) {
    for (int k = 0; k < info.closeNames; ++k) {
        closeNames_.push_back(CloseName(info, k));
        AddCallback(closeNames_.back(), new TCloseUpCallback(this, k));
    }
}

// A close-up without a callback name takes the prepared one at its index. One that brings a
// prepared name gets no second callback, so that name closes the index it was prepared for.
// Another name is registered here: with two prepared names, a third close-up with its own name
// gets a callback for index 2.
int TLocationScene::AddCloseUp(TCloseUp closeUp) {
    const int index = int(closeUps_.size());
    if (closeUp.closeCallback.empty() && size_t(index) < closeNames_.size())
        closeUp.closeCallback = closeNames_[size_t(index)];
    else if (std::find(closeNames_.begin(), closeNames_.end(), closeUp.closeCallback) == closeNames_.end())
        AddCallback(closeUp.closeCallback, new TCloseUpCallback(this, index));
    closeUps_.push_back(std::move(closeUp));
    return index;
}

void TLocationScene::AddCloseUpLayout(std::string layout, int layer) {
    extraLayouts_.emplace_back(std::move(layout), layer);
}

// Null also stands for an index out of range, so callers that test the frame may then use
// closeUps_[k] without a check of their own.
TZoomScreenFrame* TLocationScene::FrameOf(int k) const {
    if (!gGameApp || k < 0 || k >= int(closeUps_.size()))
        return nullptr;
    return closeUps_[size_t(k)].mini ? gGameApp->mSmallZoomFrame.get() : gGameApp->mZoomFrame.get();
}

bool TLocationScene::IsZoomOpen(int k) const {
    if (k < 0 || k >= int(closeUps_.size()))
        return false;
    const TCloseUp& closeUp = closeUps_[size_t(k)];
    // With a pointer the state lives in the flag it points to, which WriteMembers can save;
    // otherwise it is kept in the close-up itself.
    return closeUp.open ? *closeUp.open : closeUp.openUnsaved;
}

bool TLocationScene::ClosesByItself(int k) const {
    const TZoomScreenFrame* frame = FrameOf(k);
    return IsZoomOpen(k) && frame && frame->ClosesByItself();
}

bool TLocationScene::OpenZoom(int k, bool open, bool animated) {
    TZoomScreenFrame* frame = FrameOf(k);
    if (!frame || IsFadingOut())
        return false;
    // These tests hold for animated changes alone. AfterLoadState opens a close-up whose flag is
    // already true, which the comparison with the present state would refuse.
    if (animated && (frame->IsAnimating() || IsZoomOpen(k) == open || !ZoomAllowed(k, open)))
        return false;
    ShowCloseUp(k, open, animated);
    return true;
}

void TLocationScene::ShowCloseUp(int k, bool open, bool animated) {
    TZoomScreenFrame* frame = FrameOf(k);
    if (!frame)
        return;
    TCloseUp& closeUp = closeUps_[size_t(k)];
    // Written first, so that the hook and the refresh at the end find the new state.
    Flag(closeUp) = open;
    if (animated) {
        frame->zoomPointX = closeUp.x;
        frame->zoomPointY = closeUp.y;
        frame->zoomPointLayer = 0;
        frame->SetContentLayout(closeUp.layout);
    }
    if (open) {
        // The frame clips the layer of what it shows.
        if (frame->clipLayer != closeUp.layer)
            SetZoomClipLayers(closeUp.mini ? 0 : closeUp.layer, closeUp.mini ? closeUp.layer : 0);
        if (animated)
            frame->Appear();
        SetLayoutProperty(closeUp.layout, "Visible", "1");
        SetLayoutProperty(frame->LayoutFile(), "Visible", "1");
        frame->SetCloseCallback(closeUp.closeCallback);
        for (const std::string& pickable : closeUp.pickables)
            UnhidePickableObject(pickable);
        for (const std::string& usable : closeUp.usables)
            UnhideUsableObject(usable);
        // Has to follow the showing of the whole layout, which would make these widgets visible
        // again.
        HideUnregisteredPickables(k);
    } else {
        if (animated) {
            frame->Disappear(); // hides the close-up at its end
        } else {
            SetLayoutProperty(closeUp.layout, "Visible", "0");
            frame->Hide();
        }
        frame->SetCloseCallback(std::string());
        for (const std::string& pickable : closeUp.pickables)
            HidePickableObject(pickable);
        for (const std::string& usable : closeUp.usables)
            HideUsableObject(usable);
    }
    // The hook comes before the refresh, so what it changes on the scene's objects is taken up at
    // once.
    OnZoomChanged(k, open, animated);
    RefreshSceneObjects();
    SetCursorKind(1);
}

void TLocationScene::HideUnregisteredPickables(int k) {
    // Showing the layout showed them all: one the story has not come to yet would take
    // presses that do nothing. The registered ones are left to the refresh.
    for (const std::string& name : closeUps_[size_t(k)].pickables)
        if (!FindByWidget(pickableObjects, name) && !FindByWidget(targetObjects, name))
            for (const std::string& widget : {name, name + "_sh"})
                if (hxWidget* shown = g_pHxManager ? g_pHxManager->FindWidgetIfAny(widget) : nullptr)
                    shown->SetPropertyByName("Visible", "0", 0);
}

// Opening a close-up hides pickables that are not registered yet. One registered while its
// close-up is open therefore has to be shown here.
void TLocationScene::OnPickableAdded(const TPickableObject& pickable) {
    const bool shown = pickable.bVisible && !pickable.bHidden;
    for (int k = 0; k < int(closeUps_.size()); ++k) {
        const std::vector<std::string>& names = closeUps_[size_t(k)].pickables;
        if (shown && IsZoomOpen(k) && std::find(names.begin(), names.end(), pickable.widgetName) != names.end())
            SetVisible(pickable.widgetName, true);
    }
}

// Takes ownership of whenHidden: it is deleted when there is no frame and otherwise handed to the
// frame. A null one leaves the frame's present onClosed in place.
void TLocationScene::StartClose(int k, ThxFunctorBase* whenHidden) {
    TZoomScreenFrame* frame = FrameOf(k);
    if (!frame) {
        delete whenHidden;
        return;
    }
    if (whenHidden)
        frame->onClosed.reset(whenHidden);
    frame->StartClose();
}

bool TLocationScene::HintOutsideCloseUp() {
    if (THintInterface* hints = Hint())
        hints->HintAt(kOutsideX, kOutsideY, 0);
    return false;
}

// The message and the place are independent, and the result is the hint's own used flag, whatever
// the hint calls return.
bool TLocationScene::GiveHint(const TSceneHint& hint) {
    if (hint.message)
        ShowMessage(hint.message);
    switch (hint.where) {
    case TSceneHint::Where::kWidget: HintAtWidget(hint.widget); break;
    case TSceneHint::Where::kOutside: HintOutsideCloseUp(); break;
    case TSceneHint::Where::kUsable: HintUsableObject(); break;
    case TSceneHint::Where::kNowhere: break;
    }
    return hint.used;
}

std::vector<std::string> TLocationScene::EntryLayouts() const {
    std::vector<std::string> layouts;
    for (const TCloseUp& closeUp : closeUps_)
        layouts.push_back(closeUp.layout);
    for (const auto& extra : extraLayouts_)
        layouts.push_back(extra.first);
    layouts.push_back(LayoutFile());
    return layouts;
}

void TLocationScene::LoadLayouts() {
    for (const TCloseUp& closeUp : closeUps_)
        LoadOnLayer(closeUp.layout, closeUp.layer);
    for (const auto& [layout, layer] : extraLayouts_)
        LoadOnLayer(layout, layer);
    // A location without close-ups leaves the frame's clip as it is.
    const auto large = std::find_if(closeUps_.begin(), closeUps_.end(), [](const TCloseUp& c) { return !c.mini; });
    // The first large close-up sets the clip in advance; ShowCloseUp changes it when one on
    // another layer opens.
    if (large != closeUps_.end())
        SetZoomClipLayers(large->layer, 0);
    LoadSceneLayouts();
}

void TLocationScene::BeforeLoadState() {
    // Calls ShowCloseUp directly, because OpenZoom does nothing while the scene is fading out and
    // the flags have to be cleared in any case.
    for (int k = 0; k < int(closeUps_.size()); ++k)
        ShowCloseUp(k, false, false);
}

void TLocationScene::AfterLoadState() {
    for (int k = 0; k < int(closeUps_.size()); ++k)
        if (IsZoomOpen(k)) {
            OpenZoom(k, true, false);
            break;
        }
    if (gGameApp)
        gGameApp->mInGameMenu.SetFinalAction(std::string());
}

void TLocationScene::WriteMembers(TSceneSave& save) {
    // A close-up whose frame is to close by itself is saved as closed, so a loaded game does not
    // open it again. The flag in memory stays as it is.
    for (size_t k = 0; k < closeUps_.size(); ++k)
        if (closeUps_[k].open && ClosesByItself(int(k)))
            save.WriteAs(closeUps_[k].open, false);
    TScene::WriteMembers(save);
}
