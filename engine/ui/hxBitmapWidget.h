#pragma once
// The workhorse of every screen: one picture from the image cache, tinted, stretched to
// the widget, turned about a pivot, scaled, bent through four corners or cut into the
// frames of a strip with cross-fades; a hover picture or animation, a one-bit hit mask
// and the named callbacks of its properties.
#include "engine/ui/hxWidgetEx.h"

#include <memory>
#include <string>
#include <vector>

namespace Zestra {
class MemoryImage;
class Transform2D;
} // namespace Zestra

class hxBitmapWidget : public hxWidgetEx<Zestra::Widget> {
public:
    bool PaintsBeyondItsArea() const override { return noClipping; }
    bool PaintStaysInItsArea() const override { return PaintStaysInside(*this); }
    static const hxPropertyDesc kProperties[];

    explicit hxBitmapWidget(const hxWidgetCreateInfo* info);

    int HandleEvent(hxEvent* event, int deliveryFlags, const char* target) override;
    void Refresh() override;
    bool IsOpaqueAt(int x, int y) const override;
    void PaintContent(Zestra::Graphics* graphics) override;
    void RunClickCallback(int x, int y, int button, int clicks) override;
    void RunMouseEnterCallback() override;
    void RunMouseLeaveCallback() override;
    void RunMouseDragCallback(int x, int y) override;
    void RunMouseMoveCallback(int x, int y) override;
    void RunMouseUpCallback(int x, int y, int button, int clicks) override;

    // One draw of a strip frame in a paint: the frame and its alpha.
    struct FrameDraw {
        int frame;
        int alpha;
    };
    // What the general case draws for the current frame index, strip and cross-fade mode,
    // given the effective alpha.
    std::vector<FrameDraw> FrameDraws(int alpha) const;
    // The four corners of the distorted quad, in widget coordinates: top-left, top-right,
    // bottom-right, bottom-left.
    void DistortionCorners(float out[4][2]) const;
    bool Distorted() const;
    // The drawing transform of the general case for a picture of iw x ih pixels.
    void FrameTransform(int iw, int ih, Zestra::Transform2D& out) const;
    // The image name with the language suffix when the widget is language dependent.
    std::string ImageName(const std::string& text) const;
    // The name a picture is asked for: in a language other than the first, a
    // language-dependent one's with "_L" and the language's number after it.
    static std::string PictureName(const std::string& text, bool langDependent, unsigned language);

    const std::vector<int>& FrameList() const { return frameList; }

    hxColor animColor{255, 255, 255, 255};
    std::string image, hoverImage, maskImage;
    std::string onClick, onEnter, onLeave, onDrag, onMove, onUp;
    std::string framesListText, hoverAnimation;
    bool additive = false, langDependent = false, noClipping = false;
    int framesCount = 1, hoverStart = 0, hoverEnd = 0, generateTileFrames = 0;
    float rotate = 0, scale = 1, frameIndex = 0;
    float pointerX = 0, pointerY = 0, animScale = 1, rotateX = 0, rotateY = 0;
    float distortion[8] = {};
    hxColor chromaKey{255, 0, 255, 0};
    float chromaThreshold = 0.5f, chromaAlphaAdjust = 1.0f;

private:
    void ParseFrameList();
    // A new hover animation lets the old one go when dependents are re-read.
    void ReleaseHoverAnimation(int setFlags);
    void UpdateSizeFromImage(int setFlags);
    std::shared_ptr<Zestra::MemoryImage> FetchImage(bool hoverPicture) const;
    void DrawQuad(Zestra::Graphics* graphics, Zestra::MemoryImage* picture, const float corners[4][2], int sx,
                  int sw, bool colorize);
    void MoveCorner(int px, int py);
    void RunNamed(const std::string& name, int x, int y, int button, int clicks);

    std::vector<int> frameList;
    // Set when the frame list chose the frame of the last paint, for the editor.
    int listedFrame = -1;
};
