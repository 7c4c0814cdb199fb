#pragma once
// The root of the engine widget tree: covers the whole drawing area, fills it with its
// colour, can lay a second colour over everything drawn, and carries the screen-wide
// settings others read by name (layer widths, the zoom of the scene layer).
#include "engine/ui/hxWidgetEx.h"

class hxScreen : public hxWidgetEx<Zestra::Widget> {
public:
    static const hxPropertyDesc kProperties[];

    explicit hxScreen(const hxWidgetCreateInfo* info);

    float LayerOffsetX() override { return 0.0f; }
    float LayerOffsetY() override { return 0.0f; }
    // The screen stays at the origin whatever it is told.
    void SetLeft(float) override { left = 0; }
    void SetTop(float) override { top = 0; }
    void Reposition() override { SetPosition(0, 0); }
    void SetWidth(int) override { FitToApplication(); }
    void SetHeight(int) override { FitToApplication(); }
    int OverlapsRegion(hxEvent*) override { return 0; }
    void Tick() override;
    void PaintContent(Zestra::Graphics* graphics) override;
    void PaintSecondPass(Zestra::Graphics* graphics) override;

    hxColor background{0, 0, 0, 255};
    hxColor overlay{0, 0, 0, 0};
    int layerWidths[13] = {};
    float scalePointX = 0, scalePointY = 0, scale = 1.0f;

private:
    void FitToApplication();
    // Every widget follows the new scrolling range.
    void LayerWidthChanged();
};

// The zoom of the scene layer as the game applies it: the scale point and scale of the
// widget "Screen" (the point moved by half the widening of the window), a scale below
// 0.01 counting as 1; without "Screen" the point 0, 0 and scale 1.
void hxGetScreenScale(float* x, float* y, float* scale);
