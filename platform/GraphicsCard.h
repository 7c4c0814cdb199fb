#pragma once
// The display card as the 3D capability test asks about it: its identity, video
// memory, the desktop mode, driver file dates, and a 3D device of its own to draw the
// test pictures. The system's card is SDL's renderer: its identity is the renderer's
// identity text, the device identifier a hash of that text; an OpenGL driver also names
// its library and tells its video memory, SDL's software renderer neither. Asking an
// OpenGL driver costs loading it and a context, so a card also tells a quick key (what
// decides its answers, found without its driver) under which a later process may recall
// the answers of an earlier one. The headless card answers from its fields.
#include "platform/Device3D.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

class WindowService;

struct CardIdentity {
    std::array<uint8_t, 16> guid{};
    std::string driver;      // file name, or a path; may be empty
    std::string description;
};

// What a card answered, for a later process to recall.
struct CardMemo {
    CardIdentity identity;
    bool videoMemoryKnown = false;
    uint64_t videoMemory = 0; // bytes
    bool hardware3D = false;  // its preferred 3D device draws in hardware
};

class GraphicsCard {
public:
    virtual ~GraphicsCard() = default;
    virtual bool Identify(CardIdentity& out) = 0;
    // What decides the card's answers, told without asking its driver: the same key in a
    // later process means the same answers. Empty when the card cannot tell.
    virtual std::string QuickKey() = 0;
    // The answers of Identify (which returned true) and AvailableVideoMemory.
    virtual CardMemo Memo() = 0;
    // Answers from now on from an earlier process's memo, without asking the driver.
    virtual void Recall(const CardMemo& memo) = 0;
    // The video memory in bytes; false when the card cannot tell.
    virtual bool AvailableVideoMemory(uint64_t& bytes) = 0;
    virtual void DesktopMode(int& width, int& height, int& bitsPerPixel) = 0;
    // Where a driver named without a folder lies.
    virtual std::string SystemFolder() = 0;
    // The year (UTC) of the file's last write; 0 when it cannot be opened.
    virtual int LastWriteYear(const std::string& path) = 0;
    // A device drawing into a target of the size; null with the error text on failure.
    virtual std::unique_ptr<Device3D> CreateDevice(int width, int height, std::string* error) = 0;
};

// The card behind SDL's renderer; the desktop comes from the window service.
std::unique_ptr<GraphicsCard> CreateSystemGraphicsCard(WindowService& windows);

// A 16-byte identifier that stays the same for the same text.
std::array<uint8_t, 16> HashIdentifier(const std::string& text);

class HeadlessGraphicsCard : public GraphicsCard {
public:
    bool Identify(CardIdentity& out) override {
        if (recalls == 0)
            ++identifications;
        out = identity;
        return identified;
    }
    std::string QuickKey() override { return quickKey; }
    CardMemo Memo() override { return CardMemo{identity, videoMemoryKnown, videoMemory, hardware3D}; }
    void Recall(const CardMemo& memo) override;
    bool AvailableVideoMemory(uint64_t& bytes) override {
        bytes = videoMemory;
        return videoMemoryKnown;
    }
    void DesktopMode(int& width, int& height, int& bitsPerPixel) override {
        width = desktopWidth, height = desktopHeight, bitsPerPixel = desktopBits;
    }
    std::string SystemFolder() override { return systemFolder; }
    int LastWriteYear(const std::string& path) override {
        auto it = fileYears.find(path);
        return it == fileYears.end() ? 0 : it->second;
    }
    // A recording device unless makeDevice says otherwise.
    std::unique_ptr<Device3D> CreateDevice(int width, int height, std::string* error) override;

    CardIdentity identity;
    bool identified = true;
    uint64_t videoMemory = 0;
    bool videoMemoryKnown = false;
    int desktopWidth = 1024, desktopHeight = 768, desktopBits = 32;
    std::string systemFolder = "/usr/lib/";
    std::map<std::string, int> fileYears; // by the path asked for
    std::function<std::unique_ptr<Device3D>(int, int, std::string*)> makeDevice;
    int devicesMade = 0;
    std::string quickKey; // empty: the card cannot tell
    bool hardware3D = false;
    int identifications = 0; // Identify calls the driver answered, not a recalled memo
    int recalls = 0;
};

} // namespace platform
