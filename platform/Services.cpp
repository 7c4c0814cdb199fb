/*
 * Keeps one process-wide record of the services in force, guarded by a mutex. Installing merges a
 * set into it entry by entry, and uninstalling clears entries again. Both pass settings, message
 * box and link changes on to those services' own setters, while the window, graphics card and
 * sound factory are read back through the getters here.
 */
#include "platform/Services.h"

#include "platform/LinkLauncher.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <mutex>

namespace platform {

namespace {

struct Installed {
    std::mutex lock; // guards the installed set: the audio pump asks for sound devices
    WindowService* window = nullptr;
    SettingsStore* settings = nullptr;
    MessageBoxService* messageBoxes = nullptr;
    LinkLauncher* links = nullptr;
    SoundDeviceFactory soundDevices;
    GraphicsCard* graphicsCard = nullptr;
};

Installed& TheInstalled() {
    static Installed* installed = new Installed; // never destroyed: threads may ask at exit
    return *installed;
}

} // namespace

// The setters run with the lock held, so the record and their pointers change together; a setter
// calling back into these functions would deadlock, as std::mutex is not recursive.
void InstallServices(const Services& s) {
    Installed& in = TheInstalled();
    std::lock_guard<std::mutex> guard(in.lock);
    if (s.window)
        in.window = s.window;
    if (s.settings) {
        in.settings = s.settings;
        SetSettingsStore(s.settings);
    }
    if (s.messageBoxes) {
        in.messageBoxes = s.messageBoxes;
        SetMessageBoxService(s.messageBoxes);
    }
    if (s.links) {
        in.links = s.links;
        SetLinkLauncher(s.links);
    }
    if (s.soundDevices)
        in.soundDevices = s.soundDevices;
    if (s.graphicsCard)
        in.graphicsCard = s.graphicsCard;
}

// Nothing earlier is restored: after installing window A, then B, removing A leaves B, and
// removing B leaves null, not A.
void UninstallServices(const Services& s) {
    Installed& in = TheInstalled();
    std::lock_guard<std::mutex> guard(in.lock);
    if (s.window && in.window == s.window)
        in.window = nullptr;
    if (s.settings && in.settings == s.settings) {
        in.settings = nullptr;
        SetSettingsStore(nullptr);
    }
    if (s.messageBoxes && in.messageBoxes == s.messageBoxes) {
        in.messageBoxes = nullptr;
        SetMessageBoxService(nullptr);
    }
    if (s.links && in.links == s.links) {
        in.links = nullptr;
        SetLinkLauncher(nullptr);
    }
    // A factory cannot be compared: the devices of a set go with it. An audio pump
    // still running meanwhile opens the system's device, silent under SDL's dummy driver.
    if (s.soundDevices)
        in.soundDevices = nullptr;
    if (s.graphicsCard && in.graphicsCard == s.graphicsCard)
        in.graphicsCard = nullptr;
}

// The lock covers only reading the pointer, not the caller's later use of the object.
WindowService* InstalledWindowService() {
    Installed& in = TheInstalled();
    std::lock_guard<std::mutex> guard(in.lock);
    return in.window;
}

GraphicsCard* InstalledGraphicsCard() {
    Installed& in = TheInstalled();
    std::lock_guard<std::mutex> guard(in.lock);
    return in.graphicsCard;
}

// Returns a copy, so the caller runs the factory outside the lock and a later uninstall cannot
// empty it mid-call.
SoundDeviceFactory InstalledSoundDevices() {
    Installed& in = TheInstalled();
    std::lock_guard<std::mutex> guard(in.lock);
    return in.soundDevices;
}

// Unlike InstallServices, this stores an empty factory too, which clears the entry.
void InstallSoundDevices(SoundDeviceFactory factory) {
    Installed& in = TheInstalled();
    std::lock_guard<std::mutex> guard(in.lock);
    in.soundDevices = std::move(factory);
}

} // namespace platform
