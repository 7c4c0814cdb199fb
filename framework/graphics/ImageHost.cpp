// Stand-in for the application object and its display until they exist: one registry
// for the whole process, a 32-bit display running in 2D, no Direct3D device, and memory
// images as surface images.
#include "framework/graphics/ImageHost.h"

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

ZestraAppBase* GetApp() { return nullptr; }

ImageRegistry& GetRegistry(ZestraAppBase*) { return GetStandIn().registry; }

NativeDisplay* GetDisplay(ZestraAppBase*) { return &GetStandIn().display; }

bool DisplayRuns3D(ZestraAppBase*) { return false; }

void RemoveImageTexture(ZestraAppBase*, MemoryImage*) {}

bool ReadTextureBits(ZestraAppBase*, MemoryImage*) { return false; }

MemoryImage* CreateSurfaceImage(ZestraAppBase* app) { return new MemoryImage(app); }

} // namespace ImageHost
} // namespace Zestra
