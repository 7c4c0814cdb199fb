#include "game/gameplay/LocationScene.h"

#include "engine/ui/hxManager.h"
#include "game/app/GameApp.h"
#include "game/panels/ZoomScreenFrame.h"

namespace {

// The close callback of one close-up: it closes with animation.
class TCloseUpCallback final : public ThxFunctorBase {
public:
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

} // namespace

int TLocationScene::AddCloseUp(TCloseUp closeUp) {
    const int index = int(closeUps_.size());
    AddCallback(closeUp.closeCallback, new TCloseUpCallback(this, index));
    closeUps_.push_back(std::move(closeUp));
    return index;
}

TZoomScreenFrame* TLocationScene::FrameOf(int k) const {
    if (!gGameApp || k < 0 || k >= int(closeUps_.size()))
        return nullptr;
    return closeUps_[size_t(k)].mini ? gGameApp->mSmallZoomFrame.get() : gGameApp->mZoomFrame.get();
}

bool TLocationScene::IsZoomOpen(int k) const {
    return k >= 0 && k < int(closeUps_.size()) && closeUps_[size_t(k)].open && *closeUps_[size_t(k)].open;
}

bool TLocationScene::OpenZoom(int k, bool open, bool animated) {
    TZoomScreenFrame* frame = FrameOf(k);
    if (!frame || IsFadingOut())
        return false;
    if (animated && (frame->IsAnimating() || IsZoomOpen(k) == open))
        return false;
    ShowCloseUp(k, open, animated);
    return true;
}

void TLocationScene::ShowCloseUp(int k, bool open, bool animated) {
    TZoomScreenFrame* frame = FrameOf(k);
    if (!frame)
        return;
    TCloseUp& closeUp = closeUps_[size_t(k)];
    if (closeUp.open)
        *closeUp.open = open;
    if (animated) {
        frame->zoomPointX = closeUp.x;
        frame->zoomPointY = closeUp.y;
        frame->zoomPointLayer = 0;
        frame->SetContentLayout(closeUp.layout);
    }
    if (open) {
        if (animated)
            frame->Appear();
        SetLayoutProperty(closeUp.layout, "Visible", "1");
        SetLayoutProperty(frame->LayoutFile(), "Visible", "1");
        frame->SetCloseCallback(closeUp.closeCallback);
        for (const std::string& pickable : closeUp.pickables)
            UnhidePickableObject(pickable);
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
    }
    RefreshSceneObjects();
    SetCursorKind(1);
}

void TLocationScene::LoadLayouts() {
    for (const TCloseUp& closeUp : closeUps_) {
        if (g_pHxManager)
            g_pHxManager->LoadLayout(closeUp.layout, true);
        SetLayoutProperty(closeUp.layout, "Layer", "10");
    }
    SetZoomClipLayers(10, 0);
    LoadSceneLayouts();
}

void TLocationScene::BeforeLoadState() {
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
