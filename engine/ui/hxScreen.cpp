#include "engine/ui/hxScreen.h"

#include "engine/cache/hxResourceCache.h"
#include "engine/ui/hxManager.h"
#include "framework/app/EngineHost.h"
#include "framework/graphics/Graphics.h"

#include <cstdint>
#include <cstring>

namespace {

Zestra::Color ToColor(const hxColor& c) { return Zestra::Color(c.r, c.g, c.b, c.a); }

int PropertyIndex(const char* name) {
    for (int i = 0; hxScreen::kProperties[i].name; ++i)
        if (std::strcmp(hxScreen::kProperties[i].name, name) == 0)
            return i;
    return -1;
}

} // namespace

// The layer widths are whole numbers but published as floats.
const hxPropertyDesc hxScreen::kProperties[] = {
    hxProp::Field<&hxScreen::background>("Color"),
    hxProp::Field<&hxScreen::overlay>("OverlayColor"),
    hxProp::Field<&hxScreen::layerWidths, &hxScreen::LayerWidthChanged>("Layer0Width").At(0).Published(hxPropFloat),
    hxProp::Field<&hxScreen::layerWidths, &hxScreen::LayerWidthChanged>("Layer1Width").At(1).Published(hxPropFloat),
    hxProp::Field<&hxScreen::layerWidths, &hxScreen::LayerWidthChanged>("Layer2Width").At(2).Published(hxPropFloat),
    hxProp::Field<&hxScreen::layerWidths, &hxScreen::LayerWidthChanged>("Layer3Width").At(3).Published(hxPropFloat),
    hxProp::Field<&hxScreen::layerWidths, &hxScreen::LayerWidthChanged>("Layer4Width").At(4).Published(hxPropFloat),
    hxProp::Field<&hxScreen::layerWidths, &hxScreen::LayerWidthChanged>("Layer5Width").At(5).Published(hxPropFloat),
    hxProp::Field<&hxScreen::layerWidths, &hxScreen::LayerWidthChanged>("Layer6Width").At(6).Published(hxPropFloat),
    hxProp::Field<&hxScreen::layerWidths, &hxScreen::LayerWidthChanged>("Layer7Width").At(7).Published(hxPropFloat),
    hxProp::Field<&hxScreen::layerWidths, &hxScreen::LayerWidthChanged>("Layer8Width").At(8).Published(hxPropFloat),
    hxProp::Field<&hxScreen::layerWidths, &hxScreen::LayerWidthChanged>("Layer9Width").At(9).Published(hxPropFloat),
    hxProp::Field<&hxScreen::scalePointX>("ScalePointX"),
    hxProp::Field<&hxScreen::scalePointY>("ScalePointY"),
    hxProp::Field<&hxScreen::scale>("Scale"),
    {},
};

hxScreen::hxScreen(const hxWidgetCreateInfo* info) : hxWidgetEx(kProperties, info) { FitToApplication(); }

void hxScreen::FitToApplication() {
    Zestra::EngineHost* host = g_pHxManager ? g_pHxManager->Host() : nullptr;
    int w = host ? host->LogicalWidth() : int(hxManager::kPlayAreaWidth), h = host ? host->LogicalHeight() : 768;
    SetBoundsXYWH(0, 0, w, h);
}

void hxScreen::LayerWidthChanged() {
    if (g_pHxManager)
        g_pHxManager->RepositionAllWidgets();
}

void hxScreen::Tick() {
    hxWidgetEx::Tick();
    // The screen is drawn anew when something on it changed (each change says so), so a
    // still screen costs no drawing. The editor's marks and flashes go by the clock, and
    // pictures changed on disk are read again only by the look-ups of a paint.
    if (EditorActive() || (g_pHxResourceCache && g_pHxResourceCache->ChangesPending()))
        NotePictureChange();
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
    hxWidget* screen = g_pHxManager ? g_pHxManager->RootScreen() : nullptr;
    if (!screen)
        return;
    float read[3]; // scale, point x, point y
    if (hxScreen* root = dynamic_cast<hxScreen*>(screen)) {
        // Asked for by every widget painted: what reading them back gives is kept for the
        // fields as they last were, and read again only when one of them changed.
        static const int kIndices[3] = {PropertyIndex("Scale"), PropertyIndex("ScalePointX"),
                                        PropertyIndex("ScalePointY")};
        static thread_local uint32_t lastBits[3];
        static thread_local float lastRead[3];
        static thread_local bool known = false;
        const float fields[3] = {root->scale, root->scalePointX, root->scalePointY};
        for (int i = 0; i < 3; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &fields[i], sizeof bits);
            if (!known || bits != lastBits[i]) {
                lastBits[i] = bits;
                lastRead[i] = root->GetFloat(kIndices[i]);
            }
            read[i] = lastRead[i];
        }
        known = true;
    } else {
        read[0] = screen->GetFloatByName("Scale");
        read[1] = screen->GetFloatByName("ScalePointX");
        read[2] = screen->GetFloatByName("ScalePointY");
    }
    *scale = read[0];
    Zestra::EngineHost* host = g_pHxManager->Host();
    int widening = host ? (host->LogicalWidth() - hxManager::kPlayAreaWidth) / 2 : 0;
    *x = read[1] + float(widening);
    *y = read[2];
    if (*scale < 0.01f)
        *scale = 1.0f;
}
