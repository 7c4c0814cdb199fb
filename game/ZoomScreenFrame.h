#pragma once
// A close-up frame that opens over a scene.
#include <string>

class AnimationContainer;

class TZoomScreenFrame {
public:
    TZoomScreenFrame(const std::string& layout, const std::string& closeField, const std::string& closeButton,
                     const std::string& frameWidget)
        : layout_(layout), closeField_(closeField), closeButton_(closeButton), frameWidget_(frameWidget) {}
    void SetAnimationFiles(const std::string& hoverEnter, const std::string& hoverLeave, const std::string& tail) {
        hoverEnter_ = hoverEnter;
        hoverLeave_ = hoverLeave;
        tail_ = tail;
    }
    void Update() {}

    // Where the frame stands.
    int x = 0, y = 0, width = 0, height = 0;
    // The appear or disappear animation while it runs.
    AnimationContainer* m_pCurrentAnimation = nullptr;

private:
    std::string layout_, closeField_, closeButton_, frameWidget_;
    std::string hoverEnter_, hoverLeave_, tail_;
};
