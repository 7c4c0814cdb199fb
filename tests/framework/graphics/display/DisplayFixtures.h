#pragma once
// An application whose display is set up on the headless window, in the format and mode
// a test asks for, and a scene drawn through the surface images.
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "tests/framework/app/TestApp.h"

#include <vector>

struct DisplayApp : TestApp {
    // windowed: a window of the logical size; else the desktop's full screen.
    DisplayApp(int width, int height, const platform::PixelFormat& desktop, bool windowed = true, int depth = 32) {
        mConfig.width = width;
        mConfig.height = height;
        mConfig.colorDepth = depth;
        Headless().desktopFormat = desktop;
        ChangeScreenMode(windowed, false, true);
    }
    Zestra::DDInterface& Display() { return *GetDisplay(); }
    Zestra::DDImage& ScreenImage() { return *GetDisplay()->screenImage; }
    platform::HeadlessPresenter& Presenter() { return *Headless().GetPresenter(MainWindow()); }
};

// Pixel (x, y) of a locked surface image.
inline uint32_t SurfacePixel(Zestra::DDImage& image, int x, int y) {
    image.LockSurface();
    const uint8_t* row = image.lockBits + size_t(y) * size_t(image.lockPitch);
    uint32_t v = image.lockFormat.bitsPerPixel == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                                     : reinterpret_cast<const uint32_t*>(row)[x];
    image.UnlockSurface();
    return v;
}

// A surface image of w x h pixels given as ARGB.
inline Zestra::DDImage* MakeSurfaceImage(Zestra::DDInterface& display, int w, int h, std::vector<uint32_t> argb) {
    auto* image = new Zestra::DDImage(&display);
    image->SetBits(argb.data(), w, h, true);
    return image;
}

// Fills, lines and blits of every road onto the screen image.
void DrawGoldenScene(Zestra::DDInterface& display);
