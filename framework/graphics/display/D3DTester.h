#pragma once
// Judges once whether the card draws the 3D road correctly: its identity and video
// memory, the card lists "vhwb.dat" (deny) and "vhw.dat" (allow), and five small blend
// tests drawn on a 100 x 100 target of the card's own 3D device and read back. The
// verdict (a failure reason, empty when 3D is fine, and a warning) is cached in the
// settings below "<key>\Test3D" per card and memory figures, and demos carry it. Beside
// it the key keeps what the card answered under its quick key ("Card..." values), so a
// later start recalls the card's identity instead of asking its driver.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
class Device3D;
class GraphicsCard;
class Texture3D;
} // namespace platform

namespace Zestra {

class D3DTesterHost;

// Whether the device under test offers A8R8G8B8 textures; the test uploads read it.
extern bool gTestTexturesA8R8G8B8;

class D3DTestImage {
public:
    virtual ~D3DTestImage() = default;
    void Resize(int width, int height);
    void Fill(uint32_t argb);
    // Even columns black, odd ones white.
    void FillStripes();
    // Over the 10 x 10 pixels at the top left: count gets the pixels further than
    // 768 (squared RGB distance) from the expected colour; true when all equal the first.
    bool MeasureUniformity(uint32_t expectedRgb, int& count) const;
    // Pixels of the 62 x 62 block at the top left that are off the stripes.
    int CountStripeErrors() const;

    std::vector<uint32_t> pixels; // ARGB
    int width = 0, height = 0;
};

class D3DTester {
public:
    class TestException : public std::runtime_error {
    public:
        explicit TestException(const std::string& message) : std::runtime_error(message) {}
    };

    // host: the settings key and the demo stream; null for none.
    D3DTester(platform::GraphicsCard& card, D3DTesterHost* host);
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    void Evaluate();
    // Identity, memory, cache, card lists and the device; true when the blend tests are to run.
    bool PrepareTestDevice();
    bool RunBlendTests();
    bool LoadCachedVerdict();
    void StoreVerdict();
    void ReleaseTestObjects();
    void ReadBackTarget();
    bool CardListsAccept(const std::string& text);
    // A trimmed, non-empty line of the program-folder file occurs in the text, without regard to case.
    static bool CardListContains(const std::string& file, const std::string& text, bool* opened);

    std::array<uint8_t, 16> displayGuid{};
    std::string driver;
    std::string description;
    D3DTestImage testImage;
    std::string failureReason;
    std::string warning;
    int minVidMemory = 0, recVidMemory = 0;
    bool useRegistry = true;
    bool save = false;
    bool newVerdict = false;
    int driverYear = 0;

private:
    struct BlendTest;
    bool RunBlendTest(const BlendTest& test);
    bool RunClipTest();
    // Draws one test on the cleared target with the blend states and reads it back;
    // false with the failure reason when a call failed.
    bool RenderTest(uint32_t srcBlend, uint32_t destBlend, bool modulateAlpha, const std::function<void()>& draw);
    void DrawTestImage(const D3DTestImage& image, platform::Texture3D* texture, int x, int y, uint32_t color);
    std::string KeyPath() const;
    bool OpenKey();
    bool QueryValue(const char* name, uint32_t& type, std::string& data) const;
    // The card's answers of an earlier start under the same quick key; true when recalled.
    bool RecallCard();
    void RememberCard();

    platform::GraphicsCard& card_;
    D3DTesterHost* host_;
    std::unique_ptr<platform::Device3D> device_;
    std::unique_ptr<platform::Texture3D> texture1_, texture2_;
    std::string key_; // empty while not open
    bool recalled_ = false;
};

// Throws the tester's exception for a failed call: "DXError - <operation>: <result name>".
void ThrowOnDXError(const char* operation, int32_t result);

} // namespace Zestra
