#pragma once
// What images need of the application object: the registry of live memory images, the
// display's pixel format and 3D state, the Direct3D device's texture bookkeeping, and
// the kind of image a surface image is.
//
// Until the application object and the display exist, a process-wide stand-in answers
// for every application: one registry, a 32-bit display that runs in 2D, no Direct3D
// device, and plain memory images as surface images. ImageHost.cpp is the one place
// to change when they arrive.
namespace Zestra {

class ZestraAppBase;
class MemoryImage;
class NativeDisplay;
class ImageRegistry;

namespace ImageHost {

// The global application; null while there is none.
ZestraAppBase* GetApp();
// The application's registry of memory images and shared images.
ImageRegistry& GetRegistry(ZestraAppBase* app);
// The application's display format; never null (the stand-in is a 32-bit display).
NativeDisplay* GetDisplay(ZestraAppBase* app);
bool DisplayRuns3D(ZestraAppBase* app);
// The Direct3D device forgets the image's texture record.
void RemoveImageTexture(ZestraAppBase* app, MemoryImage* image);
// The Direct3D device copies the texture back into the image's bits; false when it cannot.
bool ReadTextureBits(ZestraAppBase* app, MemoryImage* image);
// A new, empty surface image for the application's display.
MemoryImage* CreateSurfaceImage(ZestraAppBase* app);

} // namespace ImageHost
} // namespace Zestra
