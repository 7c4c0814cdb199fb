// The application's services for images, reached through its display information. The
// application owns the registry and the display; before the display has a format (and
// without an application) a 32-bit format stands in and surface images are memory
// images. Images made while there is no application, or that outlive theirs, use the
// process-wide registry.
#include "framework/graphics/ImageHost.h"

#include "framework/graphics/display/D3DInterface.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/display/DisplayInfo.h"
#include "framework/graphics/ImageRegistry.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/display/NativeDisplay.h"

#include <atomic>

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

std::atomic<DisplayInfo*> g_app{nullptr};

} // namespace

DisplayInfo* GetApp() { return g_app.load(); }

void SetApp(DisplayInfo* app) { g_app = app; }

ImageRegistry& GetRegistry(DisplayInfo* app) {
    ImageRegistry* registry = app ? app->GetImageRegistry() : nullptr;
    return registry ? *registry : GetStandIn().registry;
}

NativeDisplay* GetDisplay(DisplayInfo* app) {
    DDInterface* display = app ? app->GetDisplay() : nullptr;
    if (display && display->bitsPerPixel != 0)
        return display;
    return &GetStandIn().display;
}

bool DisplayRuns3D(DisplayInfo* app) { return app && app->DisplayRuns3D(); }

// The device that made the texture answers, whichever application the image is bound to.
void RemoveImageTexture(DisplayInfo*, MemoryImage* image) { D3DInterface::ForgetImage(image); }

bool ReadTextureBits(DisplayInfo*, MemoryImage* image) { return D3DInterface::ReadBackImage(image); }

MemoryImage* CreateSurfaceImage(DisplayInfo* app) {
    DDInterface* display = app ? app->GetDisplay() : nullptr;
    if (display)
        return new DDImage(display);
    return new MemoryImage(app);
}

void ReleaseApp(DisplayInfo* app) {
    if (ImageRegistry* registry = app ? app->GetImageRegistry() : nullptr)
        registry->ReleaseAll(GetStandIn().registry);
}

} // namespace ImageHost
} // namespace Zestra
