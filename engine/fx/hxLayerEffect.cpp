/*
 * Gives effects a frame fixed over the layer and tells the widget manager what they repaint. A
 * paint asks StepsNow whether to advance, then hands the reach of its drawing to DrawsNow. The
 * zoom helpers leave coordinates unchanged when no global manager exists.
 */
#include "engine/fx/hxLayerEffect.h"

#include "engine/ui/hxManager.h"
#include "framework/app/EngineHost.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"

#include <cmath>

hxLayerEffect::hxLayerEffect(const hxPropertyDesc* table, const hxWidgetCreateInfo* info) : hxWidgetEx(table, info) {
    left = kFrameLeft;
    top = 0;
    hittable = false;
    SetBoundsXYWH(kFrameLeft, 0, kFrameWidth, kFrameHeight);
}

bool hxLayerEffect::StepsNow() {
    // Without a manager the pass counts as -1, and a negative pass never blocks a step.
    const int pass = manager ? manager->PassInProgress() : -1;
    if (pass >= 0 && pass == steppedAtPass_)
        return false;
    steppedAtPass_ = pass;
    return true;
}

void hxLayerEffect::DrawsNow(const Zestra::Graphics* graphics, const Zestra::IntRect& reach) {
    Zestra::WidgetManager* manager = this->manager;
    if (!manager)
        return;
    // It moves on at every pass, drawing from the random source: outside the manager's
    // passes and for the editor's marks, the next pass paints the whole screen.
    if (manager->PassInProgress() < 0 || EditorActive()) {
        manager->RepaintAll();
        return;
    }
    if (!graphics || reach.width <= 0 || reach.height <= 0) {
        manager->PaintsEachPass(Zestra::IntRect());
        return;
    }
    // Floor rounds down for negative offsets too: -0.5 gives -1. The pixel added on each side
    // covers the dropped fraction, such as the 0.6 of 10.6.
    const int x = int(std::floor(graphics->translateX)), y = int(std::floor(graphics->translateY));
    manager->PaintsEachPass(Zestra::IntRect(reach.x + x - 1, reach.y + y - 1, reach.width + 2, reach.height + 2));
}

void hxLayerEffect::GetScreenTransform(float& x, float& y, float& scale) const {
    x = this->x + offsetX;
    y = this->y + offsetY;
    scale = 1.0f;
}

void hxLayerEffect::GetScreenTransform(float* x, float* y, float* scale) { GetScreenTransform(*x, *y, *scale); }

void hxLayerEffect::PlayZoom(float& px, float& py, float& s) const {
    px = 0;
    py = 0;
    s = 1;
    if (Zestra::EngineHost* host = g_pHxManager ? g_pHxManager->Host() : nullptr) {
        host->GetScreenTransform(&px, &py, &s);
        px -= float(g_pHxManager->CentringOffset());
    }
    // With s at 1 the pivot cancels out, since (X - px) * 1 + px is X.
    if (layer != 0)
        s = 1;
}

float hxLayerEffect::ZoomLayerOffsetX() const {
    if (g_pHxManager && layer >= 0 && layer < hxManager::kLayerCount)
        return g_pHxManager->LayerOffsetX(layer);
    return 0;
}
