#include "engine/fx/hxLayerEffect.h"

#include "engine/ui/hxManager.h"
#include "framework/app/EngineHost.h"
#include "framework/widgets/WidgetManager.h"

hxLayerEffect::hxLayerEffect(const hxPropertyDesc* table, const hxWidgetCreateInfo* info) : hxWidgetEx(table, info) {
    left = kFrameLeft;
    top = 0;
    hittable = false;
    SetBoundsXYWH(kFrameLeft, 0, kFrameWidth, kFrameHeight);
}

void hxLayerEffect::Paint(Zestra::Graphics& graphics) {
    hxWidgetEx::Paint(graphics);
    // It moves on at every paint, drawing from the random source: every pass paints the
    // whole screen, so that each effect draws once a pass, in the order of the tree.
    if (Zestra::WidgetManager* manager = this->manager)
        manager->RepaintAll();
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
    if (layer != 0)
        s = 1;
}

float hxLayerEffect::ZoomLayerOffsetX() const {
    if (g_pHxManager && layer >= 0 && layer < hxManager::kLayerCount)
        return g_pHxManager->LayerOffsetX(layer);
    return 0;
}
