#pragma once
// What images ask of the owner of the display (the application object), so that
// graphics never reaches up into it: the registry of live images and whether the
// display runs in 3D. The owner registers itself with ImageHost while it lives.
namespace Zestra {

class ImageRegistry;

class DisplayInfo {
public:
    virtual ~DisplayInfo() = default;
    // Null while the owner has none.
    virtual ImageRegistry* GetImageRegistry() = 0;
    virtual bool DisplayRuns3D() const = 0;
};

} // namespace Zestra
