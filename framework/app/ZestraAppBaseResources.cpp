// The resource manager's view of the application: its shared images, image files, the
// display's 3D state and the fonts made on it. The application holds no sound manager.
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "framework/graphics/ResourceManager.h"
#include "framework/graphics/fonts/SysFont.h"

namespace Zestra {

namespace {

// Lets the resource manager reach the application through the ResourceHost interface alone; each
// call is passed on to the application or builds a font on it.
class AppResourceHost : public ResourceHost {
public:
    explicit AppResourceHost(ZestraAppBase* app) : mApp(app) {}
    bool DisplayRuns3D() override {
        // There is no display until InitDisplay has made one; until then the answer is false.
        DDInterface* display = mApp->GetDisplay();
        return display && display->is3D;
    }
    SharedImageHandle& AcquireSharedImage(SharedImageHandle& handle, const std::string& path,
                                          const std::string& variant, bool* created) override {
        return mApp->AcquireSharedImage(handle, path, variant, created);
    }
    MemoryImage* LoadImageFile(const std::string& path) override { return mApp->LoadImageFile(path, true); }
    Font* CreateSysFont(const std::string& face, int pointSize, bool bold, bool italic, bool underline,
                        bool shadow) override {
        // No pointer to the font is kept here, so whoever receives it is responsible for it.
        auto* font = new SysFont();
        font->Init(mApp, face, pointSize, 0, bold, italic, underline, true);
        font->shadow = shadow;
        return font;
    }
    ImageFont* CreateImageFont(const std::string& descriptorPath) override { return new ImageFont(mApp, descriptorPath); }

private:
    // Borrowed: the application owns this host through mResourceHost.
    ZestraAppBase* mApp;
};

} // namespace

void ZestraAppBase::CreateResourceManager() {
    // The host comes first because the manager is given a plain pointer to it, and it must stay
    // alive as long as the manager uses it.
    mResourceHost = std::make_unique<AppResourceHost>(this);
    mResourceManager = std::make_unique<ResourceManager>(mResourceHost.get());
}

} // namespace Zestra
