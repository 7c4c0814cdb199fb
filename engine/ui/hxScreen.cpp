#include "engine/ui/hxScreen.h"

#include "engine/ui/hxManager.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/Graphics.h"

namespace {

Zestra::Color ToColor(const hxColor& c) { return Zestra::Color(c.r, c.g, c.b, c.a); }

} // namespace

const hxPropertyDesc hxScreen::kProperties[] = {
    {"Color", hxPropColor},        {"OverlayColor", hxPropColor}, {"Layer0Width", hxPropFloat},
    {"Layer1Width", hxPropFloat},  {"Layer2Width", hxPropFloat},  {"Layer3Width", hxPropFloat},
    {"Layer4Width", hxPropFloat},  {"Layer5Width", hxPropFloat},  {"Layer6Width", hxPropFloat},
    {"Layer7Width", hxPropFloat},  {"Layer8Width", hxPropFloat},  {"Layer9Width", hxPropFloat},
    {"ScalePointX", hxPropFloat},  {"ScalePointY", hxPropFloat},  {"Scale", hxPropFloat},
    {nullptr, 0},
};

hxScreen::hxScreen(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info) { FitToApplication(); }

void hxScreen::FitToApplication() {
    Zestra::ZestraAppBase* app = g_pHxManager ? g_pHxManager->application : nullptr;
    SetBoundsXYWH(0, 0, app ? app->mConfig.width : int(hxManager::kPlayAreaWidth), app ? app->mConfig.height : 768);
}

void hxScreen::GetPropertyText(int index, std::string& out) {
    if (index == kColor)
        out = FormatColorProperty(background);
    else if (index == kOverlayColor)
        out = FormatColorProperty(overlay);
    else if (index >= kLayer0Width && index < kScalePointX)
        out = FormatIntProperty(layerWidths[index - kLayer0Width]);
    else if (index == kScalePointX)
        out = FormatFloatProperty(scalePointX, false);
    else if (index == kScalePointY)
        out = FormatFloatProperty(scalePointY, false);
    else if (index == kScale)
        out = FormatFloatProperty(scale, false);
}

void hxScreen::SetPropertyText(int index, const char* text, int setFlags) {
    if (index == kColor) {
        background = ParseColorProperty(text, *this, index, setFlags, background);
    } else if (index == kOverlayColor) {
        overlay = ParseColorProperty(text, *this, index, setFlags, overlay);
    } else if (index >= kLayer0Width && index < kScalePointX) {
        int& width = layerWidths[index - kLayer0Width];
        width = ParseIntProperty(text, *this, index, width, setFlags);
        // Every widget follows the new scrolling range.
        if (g_pHxManager)
            g_pHxManager->RepositionAllWidgets();
    } else if (index == kScalePointX) {
        scalePointX = ParseFloatProperty(text, *this, index, scalePointX, setFlags);
    } else if (index == kScalePointY) {
        scalePointY = ParseFloatProperty(text, *this, index, scalePointY, setFlags);
    } else if (index == kScale) {
        scale = ParseFloatProperty(text, *this, index, scale, setFlags);
    }
}

void hxScreen::Tick() {
    hxWidgetEx::Tick();
    // The whole screen is drawn anew on every update.
    Invalidate();
}

void hxScreen::PaintContent(Zestra::Graphics* graphics) {
    graphics->SetColor(ToColor(background));
    graphics->SetDrawMode(0);
    graphics->FillRect(0, 0, width, height);
    if (overlay.a != 0)
        DeferOverlay(254);
}

void hxScreen::PaintSecondPass(Zestra::Graphics* graphics) {
    graphics->SetColor(ToColor(overlay));
    graphics->SetDrawMode(0);
    graphics->FillRect(0, 0, width, height);
}

void hxGetScreenScale(float* x, float* y, float* scale) {
    *x = *y = 0;
    *scale = 1.0f;
    hxWidget* screen = g_pHxManager ? g_pHxManager->FindWidget("Screen") : nullptr;
    if (!screen)
        return;
    *scale = screen->GetFloatByName("Scale");
    Zestra::ZestraAppBase* app = g_pHxManager->application;
    int widening = app ? (app->mConfig.width - hxManager::kPlayAreaWidth) / 2 : 0;
    *x = screen->GetFloatByName("ScalePointX") + float(widening);
    *y = screen->GetFloatByName("ScalePointY");
    if (*scale < 0.01f)
        *scale = 1.0f;
}
