#pragma once
// An image that lives on a display surface and is locked once around a whole paint pass
// rather than once per draw.
namespace Zestra {

class LockableSurface {
public:
    virtual bool LockSurface() = 0;
    virtual bool UnlockSurface() = 0;

protected:
    ~LockableSurface() = default;
};

} // namespace Zestra
