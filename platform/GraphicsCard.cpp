/*
 * Answers the capability test's questions about the display card, either from the preferred SDL
 * renderer or from a memo of an earlier process. The system card fills its fields once, through
 * Identify or Recall, and later answers come from those fields. Desktop values are taken from the
 * window service at each call, and each device is made anew. The headless card's two methods here
 * count their calls, so that a caller can see what was asked of it.
 */
#include "platform/GraphicsCard.h"

#include "platform/Files.h"
#include "platform/SdlGl.h"
#include "platform/WindowService.h"

#include <ctime>
#include <sys/stat.h>

namespace platform {

namespace {

class SystemGraphicsCard : public GraphicsCard {
public:
    explicit SystemGraphicsCard(WindowService& windows) : windows_(windows) {}

    bool Identify(CardIdentity& out) override {
        // Only a success is remembered; after a failure the next call asks again.
        if (!identified_) {
            // Asked without a device: a start whose verdict is cached makes none.
            Renderer3DIdentity renderer;
            if (!IdentifyPreferredRenderer3D(renderer))
                return false;
            identity_.description = renderer.identity;
            identity_.guid = HashIdentifier(identity_.description);
            identity_.driver = renderer.driverFile;
            videoMemoryKnown_ = renderer.videoMemoryKnown;
            videoMemory_ = renderer.videoMemory;
            hardware_ = renderer.hardware;
            identified_ = true;
        }
        out = identity_;
        return true;
    }
    std::string QuickKey() override { return QuickRenderer3DKey(); }
    // Copies the fields as they stand, so they mean something only after Identify or Recall has
    // filled them.
    CardMemo Memo() override { return CardMemo{identity_, videoMemoryKnown_, videoMemory_, hardware_}; }
    void Recall(const CardMemo& memo) override {
        identity_ = memo.identity;
        videoMemoryKnown_ = memo.videoMemoryKnown;
        videoMemory_ = memo.videoMemory;
        hardware_ = memo.hardware3D;
        identified_ = true;
        // Every renderer's choice takes the answer instead of asking OpenGL itself.
        NoteHardwareGl(hardware_);
    }
    bool AvailableVideoMemory(uint64_t& bytes) override {
        CardIdentity identity;
        // Identifies the card first if need be, as the memory size comes with the same answer. On
        // false, bytes is left untouched.
        if (!Identify(identity) || !videoMemoryKnown_)
            return false;
        bytes = videoMemory_;
        return true;
    }
    void DesktopMode(int& width, int& height, int& bitsPerPixel) override {
        width = windows_.ScreenWidth();
        height = windows_.ScreenHeight();
        bitsPerPixel = windows_.DesktopFormat().bitsPerPixel;
    }
    std::string SystemFolder() override { return "/usr/lib/"; }
    int LastWriteYear(const std::string& path) override {
        // Only the date is wanted: a look at the file, never a read (a folder or a pipe
        // is no driver file).
        struct stat st {};
        if (::stat(ToNativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return 0;
        std::time_t t = st.st_mtime;
        std::tm utc{};
        // tm_year counts from 1900, so 124 becomes 2024.
        return gmtime_r(&t, &utc) ? utc.tm_year + 1900 : 0;
    }
    std::unique_ptr<Device3D> CreateDevice(int width, int height, std::string* error) override {
        return CreateSdlDevice3D(width, height, error, Renderer3D::Preferred);
    }

private:
    // Held by reference: the window service must outlive the card.
    WindowService& windows_;
    CardIdentity identity_;
    bool identified_ = false;
    uint64_t videoMemory_ = 0;
    bool videoMemoryKnown_ = false;
    bool hardware_ = false;
};

} // namespace

std::unique_ptr<GraphicsCard> CreateSystemGraphicsCard(WindowService& windows) {
    return std::make_unique<SystemGraphicsCard>(windows);
}

std::array<uint8_t, 16> HashIdentifier(const std::string& text) {
    // Two FNV-1a passes with different starts.
    std::array<uint8_t, 16> out{};
    uint64_t h[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
    // Each pass runs over the whole text and yields 8 of the 16 bytes. Changing a constant or the
    // order changes the identifier of every card, so ones stored earlier would no longer match.
    for (uint64_t& v : h)
        for (unsigned char c : text) {
            v ^= c;
            v *= 0x100000001b3ull;
        }
    // Lowest byte first, whatever the machine's byte order: out[0] is the low byte of the first
    // hash, and out[9] is bits 8 to 15 of the second.
    for (int i = 0; i < 16; ++i)
        out[size_t(i)] = uint8_t(h[i / 8] >> (8 * (i % 8)));
    return out;
}

void HeadlessGraphicsCard::Recall(const CardMemo& memo) {
    // From the first recall on, Identify stops counting its calls as answered by the driver.
    ++recalls;
    identity = memo.identity;
    identified = true;
    videoMemoryKnown = memo.videoMemoryKnown;
    videoMemory = memo.videoMemory;
    hardware3D = memo.hardware3D;
}

std::unique_ptr<Device3D> HeadlessGraphicsCard::CreateDevice(int width, int height, std::string* error) {
    ++devicesMade;
    if (makeDevice)
        return makeDevice(width, height, error);
    return std::make_unique<RecordingDevice3D>(width, height);
}

} // namespace platform
