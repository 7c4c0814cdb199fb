#pragma once
// What the effect widgets share: a frame pinned over the whole layer (x -168, y 0,
// 10000 x 768) that never takes pointer hits, properties 0-3 ("Top", "Left", "Width",
// "Height") that read back the pinned frame (a class moves what it draws when "Top" or
// "Left" is written), and the application's zoom they apply to layer coordinates themselves.
#include "engine/ui/hxWidgetEx.h"

#include <string>

class hxLayerEffect : public hxWidgetEx<Zestra::Widget> {
public:
    static constexpr float kFrameLeft = -168.0f;
    static constexpr int kFrameWidth = 10000, kFrameHeight = 768;

    hxLayerEffect(const hxPropertyDesc* table, const hxWidgetCreateInfo* info);

    bool IsOpaqueAt(int, int) const override { return false; }
    // The frame's position and offsets with scale 1: the zoom is applied when drawing.
    void GetScreenTransform(float& x, float& y, float& scale) const override;
    void GetScreenTransform(float* x, float* y, float* scale) override;
    void RunClickCallback(int, int, int, int) override {}
    void RunMouseUpCallback(int, int, int, int) override {}
    // An effect steps (particles born and aged, the rope swinging) when it is painted, so
    // while it shows, every pass of the widget manager paints it again, where it drew and
    // where it draws: a change of it asks for a pass, no area.
    bool RepaintsItselfEachPass() const override { return true; }

    float PinnedTop() const { return 0.0f; }
    float PinnedLeft() const { return kFrameLeft; }
    int PinnedWidth() const { return kFrameWidth; }
    int PinnedHeight() const { return kFrameHeight; }

protected:
    // Whether to step now: once a pass of the widget manager, however many parts of the
    // screen the pass paints; at every paint outside its passes.
    bool StepsNow();
    // After a step: the part of the screen it draws now, reach in the coordinates of the
    // graphics it draws with (empty, or no graphics, when it draws nothing).
    void DrawsNow(const Zestra::Graphics* graphics, const Zestra::IntRect& reach);
    // The application's zoom S about (px, py), px less the centring; S is 1 off layer 0.
    void PlayZoom(float& px, float& py, float& s) const;
    // The x offset of the widget's layer, 0 above the last layer.
    float ZoomLayerOffsetX() const;

private:
    int steppedAtPass_ = -1;
};

namespace hxProp {
inline constexpr hxPropertyDesc PinnedWidth = Access<&hxLayerEffect::PinnedWidth, nullptr>("Width");
inline constexpr hxPropertyDesc PinnedHeight = Access<&hxLayerEffect::PinnedHeight, nullptr>("Height");
// An effect follows its layer's offsets at once.
inline constexpr hxPropertyDesc EffectLayer = Field<&hxWidgetCore::layer, &hxWidgetCore::Reposition>("Layer");
} // namespace hxProp
