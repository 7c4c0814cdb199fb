#pragma once
// What the engine layer asks of the application, so that it never needs the whole
// application object: the logical screen, the whole-screen zoom, the widget manager its
// top-level widgets hang in (with the last pointer position and the keys held), deferred
// deletion, the main window for the editor library, and image loading. ZestraAppBase
// implements it; hxInit hands it to the widget manager and the image cache.
#include "platform/WindowMessages.h"

#include <memory>
#include <string>

namespace ImageLib {
struct LoadedImage;
}

namespace Zestra {

class DisplayInfo;
class HitMask;
class MemoryImage;
class Widget;
class WidgetManager;

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // The logical screen everything draws to, and the width layouts were made for (-1: none).
    virtual int LogicalWidth() const = 0;
    virtual int LogicalHeight() const = 0;
    virtual int DesignWidth() const = 0;
    // The whole-screen zoom: a scale point and a scale.
    virtual void GetScreenTransform(float* x, float* y, float* scale) = 0;
    // Top-level engine widgets hang in it; it knows the last pointer position and the keys held.
    virtual WidgetManager* GetWidgetManager() = 0;
    // Deletes a framework widget at the end of the current loop step.
    virtual void QueueWidgetDelete(Widget* widget) = 0;
    virtual platform::WindowHandle MainWindow() const = 0;

    // Images and fonts load through the application's registry of live images.
    virtual MemoryImage* LoadImageFile(const std::string& path, bool commit) = 0;
    virtual void CreateImageWithMask(const std::string& path, MemoryImage*& image, std::unique_ptr<HitMask>& mask) = 0;
    // The image CreateImageWithMask makes, from the path's picture decoded elsewhere.
    virtual MemoryImage* CreateImageFromDecoded(const std::string& path, ImageLib::LoadedImage& file) = 0;
    // What an image font's pages are made for.
    virtual DisplayInfo* GetDisplayInfo() = 0;
};

} // namespace Zestra
