#pragma once
// A close-up frame that opens over a scene: its layout (frame, close button, close field
// around it), the animations built at run time that grow the frame and its content out
// of the clicked point and shrink them back into it while the scene behind zooms
// ("Screen" scale 1.0 to 1.2), the content layer's clip that follows them, and the close
// widgets bound to the scene's close callback. GameApp makes three, one per frame size.
#include "engine/ui/hxRegisterCallback.h"

#include <memory>
#include <string>
#include <vector>

class AnimationContainer;
class hxWidget;

class TZoomScreenFrame {
public:
    TZoomScreenFrame(const std::string& layout, const std::string& closeField, const std::string& closeButton,
                     const std::string& frameWidget);
    ~TZoomScreenFrame();
    TZoomScreenFrame(const TZoomScreenFrame&) = delete;
    TZoomScreenFrame& operator=(const TZoomScreenFrame&) = delete;

    void SetAnimationFiles(const std::string& hoverEnter, const std::string& hoverLeave, const std::string& tail);
    // Every location's entry: the frame's layout on the top layer, hidden, its close
    // widgets unbound.
    void LoadLayout();
    // The loaded layout shown inside the frame.
    void SetContentLayout(const std::string& layoutFile);
    // The named callback the close button and close field run; empty unbinds them.
    void SetCloseCallback(const std::string& name);
    // Opens from, or closes into, the zoom point (0.2 s; 0.67 s after the flourish).
    void Appear();
    void Disappear();
    // Closes at once without animation.
    void Hide();
    // A solved close-up's flourish; at its end the close callback runs.
    void StartClose();
    // From StartClose until its close callback runs (or the frame shows or hides anew):
    // the close-up shown is still open, but only to close.
    bool ClosesByItself() const { return closingByItself_; }
    bool IsAnimating() const;
    // Once per game update: the clip of the content layer follows the animation.
    void Update();
    // A change of game state during an animation: it goes, and the scene's zoom with it.
    void ReleaseRunningAnimation();

    // The frame's own layout file.
    const std::string& LayoutFile() const { return layout_; }
    // 1 for the first frame made in the process, 2, 3, ...: it numbers the frame's
    // callback and animation names.
    int InstanceNumber() const { return number_; }
    // The frame's hover callbacks: close button enter and leave, close field enter and leave.
    const std::string& HoverCallback(int which) const { return hoverCallbacks_[which]; }

    // The frame's rectangle in layout coordinates.
    int x = 0, y = 0, width = 1024, height = 768;
    // The point the frame grows from and shrinks into; the layer whose scrolling moves it
    // (above 12: none).
    float zoomPointX = 0, zoomPointY = 0;
    int zoomPointLayer = 0;
    // The layer whose clip follows the frame; 0 for none.
    int clipLayer = 0;
    // Run once when the frame has closed (Hide or the end of Disappear), then cleared.
    std::unique_ptr<ThxFunctorBase> onClosed;

private:
    struct RememberedColor {
        std::string color, widget;
    };
    AnimationContainer* CurrentAnimation() const;
    AnimationContainer* StartAnimation(const char* kind);
    void AddKeys(AnimationContainer& animation, hxWidget& widget, int openFrame, int closedFrame, float px, float py);
    void AddScreenKeys(AnimationContainer& animation, const char* from, const char* to);
    float ZoomPointLayerOffset() const;
    void EnableClose();
    void DisableClose();
    void BindClickCallback(const std::string& name);
    void OnAppearEnd(void* sender);
    void OnDisappearEnd(void* sender);
    void OnTailEnd(void* sender);
    void OnCloseButtonEnter(void* sender);
    void OnCloseButtonLeave(void* sender);
    void PlayHover(const std::string& animation);
    void OnCloseFieldMouseEnter(void* sender);
    void OnCloseFieldMouseLeave(void* sender);
    void RunOnClosed();
    void SetVisible(const std::string& layoutFile, const char* visible);

    int number_;
    int ordinal_ = 0;
    std::string layout_, closeField_, closeButton_, frameWidget_, tail_, particleLayout_;
    std::string hoverCallbacks_[4];
    std::string hoverEnter_, hoverLeave_, closeCallback_;
    std::vector<RememberedColor> colors_;
    std::string contentLayout_; // looked up when used: a layout may be unloaded meanwhile
    bool closeEnabled_ = false;
    bool open_ = false;
    int animationFrames_ = 6;
    bool afterTail_ = false;
    bool closingByItself_ = false;
    AnimationContainer* current_ = nullptr;
    std::string currentName_;
    hxCallbackNames callbacks_; // last: its names reach everything above
};
