// The application's services for images. The application owns the registry and the
// display; before the display has a format (and without an application) a 32-bit
// format stands in and surface images are memory images. Images made while there is no
// application, or that outlive theirs, use the process-wide registry.
#include "framework/graphics/ImageHost.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"

#include "framework/ZestraAppBase.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"

namespace Zestra {
namespace ImageHost {

namespace {

struct StandIn {
    StandIn() { display.SetFormat32(); }
    NativeDisplay display;
    ImageRegistry registry;
};

StandIn& GetStandIn() {
    // Never destroyed: images in static storage may unregister after it would be.
    static StandIn* standIn = new StandIn;
    return *standIn;
}

} // namespace

ZestraAppBase* GetApp() { return gZestraApp.load(); }

ImageRegistry& GetRegistry(ZestraAppBase* app) {
    ImageRegistry* registry = app ? app->GetImageRegistry() : nullptr;
    return registry ? *registry : GetStandIn().registry;
}

NativeDisplay* GetDisplay(ZestraAppBase* app) {
    DDInterface* display = app ? app->GetDisplay() : nullptr;
    if (display && display->bitsPerPixel != 0)
        return display;
    return &GetStandIn().display;
}

bool DisplayRuns3D(ZestraAppBase* app) {
    DDInterface* display = app ? app->GetDisplay() : nullptr;
    return display && display->is3D;
}

void RemoveImageTexture(ZestraAppBase*, MemoryImage*) {}

bool ReadTextureBits(ZestraAppBase*, MemoryImage*) { return false; }

MemoryImage* CreateSurfaceImage(ZestraAppBase* app) {
    DDInterface* display = app ? app->GetDisplay() : nullptr;
    if (display)
        return new DDImage(display);
    return new MemoryImage(app);
}

void ReleaseApp(ZestraAppBase* app) {
    if (ImageRegistry* registry = app ? app->GetImageRegistry() : nullptr)
        registry->ReleaseAll(GetStandIn().registry);
}

} // namespace ImageHost
} // namespace Zestra
