#pragma once
// The process's operating-system services as one set, installed in one place: main
// installs the real ones, a test installs headless ones. A null entry leaves that
// service as it is (the platform's own default until something is installed). The
// application object takes its window service and settings store from the set when it
// is constructed.
//
// Adding a service: an interface with a real and a headless implementation in
// platform/, an entry here, and a line in InstallServices and UninstallServices.
#include <functional>
#include <memory>

namespace platform {

class WindowService;
class SettingsStore;
class MessageBoxService;
class LinkLauncher;
class SoundDevice;
class GraphicsCard;

using SoundDeviceFactory = std::function<std::unique_ptr<SoundDevice>()>;

struct Services {
    WindowService* window = nullptr;          // default: the application opens the SDL one
    SettingsStore* settings = nullptr;        // default: the store below $XDG_CONFIG_HOME
    MessageBoxService* messageBoxes = nullptr; // default: boxes logged and answered
    LinkLauncher* links = nullptr;            // default: xdg-open
    SoundDeviceFactory soundDevices;          // default: the system's audio device
    GraphicsCard* graphicsCard = nullptr;     // default: the card behind SDL's renderer
};

// The caller keeps ownership of everything it installs.
void InstallServices(const Services& services);
// Every entry of the set that is still installed goes back to its default.
void UninstallServices(const Services& services);

// The window service installed, or null.
WindowService* InstalledWindowService();
// The graphics card installed, or null.
GraphicsCard* InstalledGraphicsCard();
// The sound devices' factory installed; empty for the system's device.
SoundDeviceFactory InstalledSoundDevices();
void InstallSoundDevices(SoundDeviceFactory factory);

// Installs the set for its lifetime.
class ScopedServices {
public:
    explicit ScopedServices(Services services) : services_(std::move(services)) { InstallServices(services_); }
    ~ScopedServices() { UninstallServices(services_); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services services_;
};

} // namespace platform
