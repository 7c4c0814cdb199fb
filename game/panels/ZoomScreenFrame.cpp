/*
 * Opens a close-up out of a clicked point and shrinks it back, with animations keyed at run time.
 * Appear and Disappear each create one, key the widgets of content and frame together with the
 * scene's scale, and leave the rest to its end callback: OnAppearEnd binds the close widgets,
 * OnDisappearEnd hides both layouts and runs onClosed. current_ and currentName_ hold the newest
 * animation, which Update also reads to move the content clip. LoadLayout comes before the others,
 * as it loads the widgets they look up and binds their hover callbacks. StartClose plays a
 * flourish whose end runs the scene's close callback.
 */
#include "game/panels/ZoomScreenFrame.h"

#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxPropertyText.h"
#include "engine/ui/hxWidget.h"
#include "framework/Utilities.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameHost.h"
#include "game/media/Cursor.h"
#include "game/media/RunTimeAnimation.h"
#include "game/media/SoundBank.h"
#include "game/panels/PanelWidgets.h"

#include <algorithm>
#include <set>

namespace {

const char* const kParticleLayout = "screen\\particles\\tail_animations\\layout.xml";
// With the 0.2 s and 0.67 s given in the header these lengths come to 30 frames a second: 6 / 30
// and 20 / 30.
const int kOpenFrames = 6, kAfterTailFrames = 20;
const int kGoBackKind = 5, kArrowKind = 1;

// Counts up and never down, so a frame made after another has gone cannot take over its callback
// names.
int g_framesMade = 0;

// Null means there is nothing to do: no manager, an empty file name, or null from the manager
// itself. Callers test for it before they walk the set.
std::set<hxWidget*>* LayoutWidgets(const std::string& file) {
    return g_pHxManager && !file.empty() ? g_pHxManager->GetLayoutWidgets(file) : nullptr;
}

void SetCursorKind(int kind) {
    if (gGameHost)
        gGameHost->Cursor().SetKind(kind);
}

// The pointer of the widget manager lies on the widget (its rectangle and its hit mask).
bool PointerOver(hxWidget& widget) {
    Zestra::Widget* frame = widget.GetFrameworkWidget();
    Zestra::WidgetManager* widgets = gGameHost ? gGameHost->App().GetWidgetManager() : nullptr;
    if (!frame || !widgets || !frame->visible)
        return false;
    const Zestra::IntPoint at = frame->ScreenPosition();
    const int lx = widgets->lastPointerX - at.x, ly = widgets->lastPointerY - at.y;
    // The bounds are half open: on a widget 50 wide at x 200, a pointer at 249 gives lx 49 and
    // counts, one at 250 gives 50 and does not. They are tested first, so the mask is asked only
    // about points inside the widget.
    return lx >= 0 && ly >= 0 && lx < frame->width && ly < frame->height && frame->IsOpaqueAt(lx, ly);
}

// The frames share this one "Screen" widget, so a caller has to know that the zoom is its own
// before it resets it.
void SetScreenScale(const char* scale) {
    if (hxWidget* screen = g_pHxManager ? g_pHxManager->FindWidgetIfAny("Screen") : nullptr)
        screen->SetPropertyByName("Scale", scale, 0);
}

} // namespace

TZoomScreenFrame::TZoomScreenFrame(const std::string& layout, const std::string& closeField,
                                   const std::string& closeButton, const std::string& frameWidget)
    : number_(++g_framesMade), layout_(layout), closeField_(closeField), closeButton_(closeButton),
      frameWidget_(frameWidget), particleLayout_(kParticleLayout) {
    // The order of these suffixes, of the handlers below and of the indices used in LoadLayout and
    // HoverCallback must agree. The third name of frame 1 is "1_", its layout and
    // "_field_mouse_enter".
    const char* const suffixes[4] = {"_close_button_mouse_enter", "_close_button_mouse_leave", "_field_mouse_enter",
                                     "_field_mouse_leave"};
    void (TZoomScreenFrame::*const handlers[4])(void*) = {
        &TZoomScreenFrame::OnCloseButtonEnter, &TZoomScreenFrame::OnCloseButtonLeave,
        &TZoomScreenFrame::OnCloseFieldMouseEnter, &TZoomScreenFrame::OnCloseFieldMouseLeave};
    for (int i = 0; i < 4; ++i) {
        hoverCallbacks_[i] = std::to_string(number_) + "_" + layout_ + suffixes[i];
        callbacks_.Add(hoverCallbacks_[i], this, handlers[i]);
    }
}

TZoomScreenFrame::~TZoomScreenFrame() = default;

void TZoomScreenFrame::SetAnimationFiles(const std::string& hoverEnter, const std::string& hoverLeave,
                                         const std::string& tail) {
    hoverEnter_ = hoverEnter;
    hoverLeave_ = hoverLeave;
    tail_ = tail;
    particleLayout_ = kParticleLayout;
}

void TZoomScreenFrame::LoadLayout() {
    if (!g_pHxManager)
        return;
    g_pHxManager->LoadLayout(layout_, false);
    if (std::set<hxWidget*>* widgets = LayoutWidgets(layout_))
        SetPropertyOfAll(*widgets, "Layer", "12");
    if (hxWidget* button = g_pHxManager->FindWidgetIfAny(closeButton_)) {
        button->SetPropertyByName("OnMouseEnterCallback", hoverCallbacks_[0].c_str(), 0);
        button->SetPropertyByName("OnMouseLeaveCallback", hoverCallbacks_[1].c_str(), 0);
    }
    if (hxWidget* field = g_pHxManager->FindWidget(closeField_)) {
        field->SetPropertyByName("OnMouseEnterCallback", hoverCallbacks_[2].c_str(), 0);
        field->SetPropertyByName("OnMouseLeaveCallback", hoverCallbacks_[3].c_str(), 0);
    }
    // Drops a callback left from an earlier scene. Hide then also runs an onClosed that is still
    // waiting, and resets the scene's scale if the frame was open.
    SetCloseCallback(std::string());
    Hide();
}

void TZoomScreenFrame::SetContentLayout(const std::string& layoutFile) { contentLayout_ = layoutFile; }

void TZoomScreenFrame::BindClickCallback(const std::string& name) {
    if (!g_pHxManager)
        return;
    // Without its close button, or even its close field, the frame still closes through
    // the scene.
    if (hxWidget* button = g_pHxManager->FindWidgetIfAny(closeButton_))
        button->SetPropertyByName("OnClickCallback", name.c_str(), 0);
    if (hxWidget* field = g_pHxManager->FindWidgetIfAny(closeField_))
        field->SetPropertyByName("OnClickCallback", name.c_str(), 0);
}

// The name is kept apart from the binding on the widgets. DisableClose clears only the widgets, so
// EnableClose can bind the name again and OnTailEnd can run it while clicks are off.
void TZoomScreenFrame::SetCloseCallback(const std::string& name) {
    closeCallback_ = name;
    BindClickCallback(name);
}

void TZoomScreenFrame::DisableClose() {
    closeEnabled_ = false;
    BindClickCallback(std::string());
}

void TZoomScreenFrame::EnableClose() {
    // Set before the pointer test below, because OnCloseFieldMouseEnter returns at once while
    // closing is disabled.
    closeEnabled_ = true;
    BindClickCallback(closeCallback_);
    // A pointer already resting on the field gets its cursor now.
    if (hxWidget* field = g_pHxManager ? g_pHxManager->FindWidgetIfAny(closeField_) : nullptr)
        if (PointerOver(*field))
            OnCloseFieldMouseEnter(nullptr);
}

// Checks the pointer against the registry under its name before IsAnimating, Update or the field's
// hover reads through it. Code that replaces or drops the animation must change current_ and
// currentName_ together.
AnimationContainer* TZoomScreenFrame::CurrentAnimation() const { return StillRegistered(currentName_, current_); }

bool TZoomScreenFrame::IsAnimating() const {
    AnimationContainer* animation = CurrentAnimation();
    return animation && animation->IsPlaying();
}

// The zoom point moves with its scrolling layer. Appear and Disappear read the shift once for
// their keys, Update reads it on every call; a layer number out of range gives no shift.
float TZoomScreenFrame::ZoomPointLayerOffset() const {
    return g_pHxManager && zoomPointLayer >= 0 && zoomPointLayer < hxManager::kLayerCount
               ? g_pHxManager->LayerOffsetX(zoomPointLayer)
               : 0.0f;
}

// Makes the new animation current at once and does not release the one before, whose own end
// callback does that. The ordinal counts openings and closings together, so the fifth animation of
// frame 2, a closing, is "2_ZoomScreenDisappearAnimation5".
AnimationContainer* TZoomScreenFrame::StartAnimation(const char* kind) {
    // The frame's number in the name: three frames count their animations alike, and two
    // opening at once must not meet in one registry name.
    currentName_ = std::to_string(number_) + "_ZoomScreen" + kind + "Animation" + std::to_string(++ordinal_);
    current_ = g_pHxAnimationRegistry->CreateAnimation(currentName_);
    return current_;
}

// Keys two poses of one widget: at openFrame its own place at full scale, at closedFrame its
// centre on (px, py) at scale 0. With Left 100 and Width 200 the centre is 200, so a px of 500
// gives a closed OffsetLeft of 300. Opening and closing differ only in which of the two frames is
// 0.
void TZoomScreenFrame::AddKeys(AnimationContainer& animation, hxWidget& widget, int openFrame, int closedFrame,
                               float px, float py) {
    const char* name = widget.GetName();
    const float cx = widget.GetFloatByName("Left") + widget.GetFloatByName("Width") * 0.5f;
    const float cy = widget.GetFloatByName("Top") + widget.GetFloatByName("Height") * 0.5f;
    animation.SetKey("OffsetLeft", name, hxPropFloat, closedFrame, FloatToString(px - cx).c_str());
    animation.SetKey("OffsetTop", name, hxPropFloat, closedFrame, FloatToString(py - cy).c_str());
    animation.SetKey("AnimScale", name, hxPropFloat, closedFrame, "0");
    animation.SetKey("AnimColor", name, hxPropColor, closedFrame, "0x00ffffff");
    animation.SetKey("OffsetLeft", name, hxPropFloat, openFrame, "0");
    animation.SetKey("OffsetTop", name, hxPropFloat, openFrame, "0");
    animation.SetKey("AnimScale", name, hxPropFloat, openFrame, FloatToString(1.0f).c_str());
    animation.SetKey("AnimColor", name, hxPropColor, openFrame, "0xffffffff");
}

void TZoomScreenFrame::AddScreenKeys(AnimationContainer& animation, const char* from, const char* to) {
    const std::string x = FloatToString(zoomPointX), y = FloatToString(zoomPointY);
    // The scale point has the same key at both ends, so it stays put while the scale alone
    // changes.
    for (int frame : {0, animationFrames_}) {
        animation.SetKey("ScalePointX", "Screen", hxPropFloat, frame, x.c_str());
        animation.SetKey("ScalePointY", "Screen", hxPropFloat, frame, y.c_str());
    }
    animation.SetKey("Scale", "Screen", hxPropFloat, 0, from);
    animation.SetKey("Scale", "Screen", hxPropFloat, animationFrames_, to);
}

void TZoomScreenFrame::Appear() {
    closingByItself_ = false;
    if (!g_pHxAnimationRegistry || !g_pHxManager)
        return;
    open_ = true;
    animationFrames_ = kOpenFrames;
    AnimationContainer& animation = *StartAnimation("Appear");
    const float px = zoomPointX + ZoomPointLayerOffset(), py = zoomPointY;
    if (std::set<hxWidget*>* content = LayoutWidgets(contentLayout_)) {
        SetPropertyOfAll(*content, "Visible", "1");
        for (hxWidget* widget : *content) {
            widget->SetPropertyByName("OffsetLeft", "0", 0);
            widget->SetPropertyByName("OffsetTop", "0", 0);
            AddKeys(animation, *widget, animationFrames_, 0, px, py);
        }
    }
    if (std::set<hxWidget*>* frame = LayoutWidgets(layout_)) {
        SetPropertyOfAll(*frame, "Visible", "1");
        for (hxWidget* widget : *frame) {
            std::string color;
            // Kept by widget name and not by pointer, so that OnDisappearEnd can skip a widget
            // that has gone by then. Only the frame's own widgets are remembered, not those of the
            // content.
            widget->GetPropertyTextByName("Color", color);
            colors_.push_back({color, widget->GetName()});
            AddKeys(animation, *widget, animationFrames_, 0, px, py);
        }
    }
    AddScreenKeys(animation, "1.0", "1.2");
    // No click may close the frame while it still grows; OnAppearEnd binds the close widgets
    // again.
    DisableClose();
    animation.Play(0, animationFrames_, false, hxMakeFunctor(this, &TZoomScreenFrame::OnAppearEnd));
}

void TZoomScreenFrame::Disappear() {
    if (!g_pHxAnimationRegistry || !g_pHxManager)
        return;
    animationFrames_ = afterTail_ ? kAfterTailFrames : kOpenFrames;
    // The longer closing holds for one time only: 20 frames after a flourish, then 6 again.
    afterTail_ = false;
    SetCursorKind(kArrowKind);
    // Update reads this flag to run its fraction backwards, so it changes before the closing
    // animation plays.
    open_ = false;
    AnimationContainer& animation = *StartAnimation("Disappear");
    const float px = zoomPointX + ZoomPointLayerOffset(), py = zoomPointY;
    for (const std::string* layout : {&contentLayout_, &layout_})
        if (std::set<hxWidget*>* widgets = LayoutWidgets(*layout))
            for (hxWidget* widget : *widgets) {
                widget->SetPropertyByName("OffsetLeft", "0", 0);
                widget->SetPropertyByName("OffsetTop", "0", 0);
                AddKeys(animation, *widget, 0, animationFrames_, px, py);
            }
    AddScreenKeys(animation, "1.2", "1.0");
    // A second click during the closing would otherwise run the close callback again.
    DisableClose();
    animation.Play(0, animationFrames_, false, hxMakeFunctor(this, &TZoomScreenFrame::OnDisappearEnd));
}

void TZoomScreenFrame::OnAppearEnd(void* sender) {
    AnimationContainer* animation = SenderAnimation(sender);
    // An animation that a newer one replaced only goes.
    if (animation && animation == current_) {
        EnableClose(); // while the finished animation is still the current one
        current_ = nullptr;
        currentName_.clear();
    }
    ReleaseAnimation(animation);
}

void TZoomScreenFrame::OnDisappearEnd(void* sender) {
    AnimationContainer* animation = SenderAnimation(sender);
    // If Appear ran during the closing, current_ is already the opening animation. This older one
    // is then only released, and hiding the layouts here would blank the frame that is opening.
    if (!animation || animation != current_) {
        ReleaseAnimation(animation);
        return;
    }
    SetVisible(layout_, "0");
    SetVisible(contentLayout_, "0");
    for (const RememberedColor& remembered : colors_)
        if (hxWidget* widget = g_pHxManager ? g_pHxManager->FindWidgetIfAny(remembered.widget) : nullptr)
            widget->SetPropertyByName("Color", remembered.color.c_str(), 0);
    colors_.clear();
    // The state is cleared before RunOnClosed, so that a functor which opens the frame again does
    // not have its new animation wiped here.
    current_ = nullptr;
    currentName_.clear();
    ReleaseAnimation(animation);
    RunOnClosed();
}

void TZoomScreenFrame::SetVisible(const std::string& layoutFile, const char* visible) {
    if (std::set<hxWidget*>* widgets = LayoutWidgets(layoutFile))
        SetPropertyOfAll(*widgets, "Visible", visible);
}

void TZoomScreenFrame::RunOnClosed() {
    // Moved out before the call: the functor runs once, and an onClosed that it sets for the next
    // closing survives.
    std::unique_ptr<ThxFunctorBase> closed = std::move(onClosed);
    if (closed)
        closed->Invoke(nullptr);
}

void TZoomScreenFrame::ReleaseRunningAnimation() {
    // Acts only on a playing animation. The scene's scale would otherwise stay somewhere between
    // 1.0 and 1.2, where the animation left it.
    if (!IsAnimating())
        return;
    ReleaseAnimation(current_);
    current_ = nullptr;
    currentName_.clear();
    SetScreenScale("1.0");
}

void TZoomScreenFrame::Hide() {
    closingByItself_ = false;
    SetCursorKind(kArrowKind);
    // Closed at once, also in the middle of an animation: the scene's zoom goes with it.
    const bool wasOpen = open_ || IsAnimating();
    // wasOpen is taken before this call, which clears the current animation and would make
    // IsAnimating answer false.
    ReleaseRunningAnimation();
    // A frame that was not open leaves the scale alone, since another frame may have zoomed the
    // scene. For an open frame at rest this is the line that resets it, as there is no animation
    // to release.
    if (wasOpen)
        SetScreenScale("1.0");
    open_ = false;
    SetVisible(layout_, "0");
    RunOnClosed();
}

void TZoomScreenFrame::StartClose() {
    closingByItself_ = true;
    if (gGameHost)
        gGameHost->SoundBank().PlayRandomSuccess();
    // Clicks are off during the flourish, so the close callback runs from OnTailEnd and not from a
    // click as well.
    DisableClose();
    if (!g_pHxManager)
        return;
    g_pHxManager->LoadLayout(particleLayout_, false);
    if (std::set<hxWidget*>* widgets = LayoutWidgets(particleLayout_))
        SetPropertyOfAll(*widgets, "Layer", "12");
    PlayWorkingRange(tail_, false, hxMakeFunctor(this, &TZoomScreenFrame::OnTailEnd));
}

void TZoomScreenFrame::OnTailEnd(void* sender) {
    SetVisible(particleLayout_, "0");
    closingByItself_ = false;
    // Set before the callback runs, because a Disappear called from it reads the flag to choose
    // its length.
    afterTail_ = true;
    hxRegisterCallback::Run(closeCallback_, sender);
}

void TZoomScreenFrame::OnCloseButtonEnter(void*) { PlayHover(hoverEnter_); }
void TZoomScreenFrame::OnCloseButtonLeave(void*) { PlayHover(hoverLeave_); }

void TZoomScreenFrame::PlayHover(const std::string& animation) {
    PlayWorkingRange(animation, false, nullptr);
    // One line a hover: the animation and the frame's layout.
    Zestra::DebugPrintf("%s ; %s ;\n", animation.c_str(), layout_.c_str());
}

void TZoomScreenFrame::OnCloseFieldMouseEnter(void*) {
    if (!closeEnabled_)
        return;
    // Three cases: without an animation the field shows its own cursor, with a finished one the
    // arrow, and while one plays the cursor is left as it is.
    AnimationContainer* animation = CurrentAnimation();
    if (!animation)
        SetCursorKind(kGoBackKind);
    else if (!animation->IsPlaying())
        SetCursorKind(kArrowKind);
}

void TZoomScreenFrame::OnCloseFieldMouseLeave(void*) { SetCursorKind(kArrowKind); }

void TZoomScreenFrame::Update() {
    if (clipLayer <= 0 || clipLayer >= hxManager::kLayerCount || !g_pHxManager)
        return;
    AnimationContainer* animation = CurrentAnimation();
    // At rest the clip is the frame's plain rectangle. A clipLayer of 0 never gets this far.
    if (!animation) {
        g_pHxManager->SetLayerClip(clipLayer, Zestra::IntRect(x, y, width, height));
        return;
    }
    // t is the open share of the frame, 0 at the zoom point and 1 at full size. At frame 5 of a
    // 20-frame closing, 5 / 20 is 0.25, turned round to 0.75, and a width of 1024 is clipped to
    // 768.
    float t = std::clamp(animation->m_fCurrentFrame / float(animationFrames_), 0.0f, 1.0f);
    if (!open_)
        t = 1 - t;
    const float o = ZoomPointLayerOffset();
    // Left and top run in a straight line from the zoom point to the frame's corner: with x 100, a
    // zoom point at 300, no layer shift and t 0.5, the left edge is 200.
    g_pHxManager->SetLayerClip(clipLayer, Zestra::IntRect(int((float(x) - o - zoomPointX) * t + zoomPointX + o),
                                                         int((float(y) - zoomPointY) * t + zoomPointY),
                                                         int(float(width) * t), int(float(height) * t)));
}
