#pragma once
// What images need of the application object: the registry of live memory images, the
// display's pixel format and 3D state, the Direct3D device's texture bookkeeping, and
// the kind of image a surface image is.
//
// The application owns the registry and the display. Until the display has been set up,
// a stand-in gives a 32-bit display format; without a display, surface images are plain
// memory images. Images made while there is no application use a process-wide registry.
namespace Zestra {

class DisplayInfo;
class MemoryImage;
class NativeDisplay;
class ImageRegistry;

namespace ImageHost {

// The display's owner (the application) while there is one; null otherwise.
DisplayInfo* GetApp();
// The owner registers itself at construction and leaves at destruction.
void SetApp(DisplayInfo* app);
// The application's registry of memory images and shared images.
ImageRegistry& GetRegistry(DisplayInfo* app);
// The display format; never null (a 32-bit display until the display is set up).
NativeDisplay* GetDisplay(DisplayInfo* app);
bool DisplayRuns3D(DisplayInfo* app);
// The Direct3D device forgets the image's texture record.
void RemoveImageTexture(DisplayInfo* app, MemoryImage* image);
// The Direct3D device copies the texture back into the image's bits; false when it cannot.
bool ReadTextureBits(DisplayInfo* app, MemoryImage* image);
// A new, empty surface image for the application's display.
MemoryImage* CreateSurfaceImage(DisplayInfo* app);
// The application is going: its shared images are deleted and its live images fall
// back to the process-wide registry.
void ReleaseApp(DisplayInfo* app);

} // namespace ImageHost
} // namespace Zestra
