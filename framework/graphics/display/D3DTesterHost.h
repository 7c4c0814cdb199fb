#pragma once
// What the 3D capability test and the 3D device's error record ask of the application:
// its settings key, the video memory the 3D road needs, and the demo stream that carries
// the verdict. The application implements it; the display hands it to the tester.
#include <string>

namespace Zestra {

class D3DTesterHost {
public:
    virtual ~D3DTesterHost() = default;
    // The settings key below "SOFTWARE\"; empty: none.
    virtual std::string SettingsKey() const = 0;
    // A string value under the settings key ("Test3D\RuntimeError").
    virtual void WriteSettingString(const std::string& name, const std::string& value) = 0;
    // Video memory in megabytes the 3D road needs and would like.
    virtual int MinVideoMemory() const = 0;
    virtual int RecommendedVideoMemory() const = 0;
    virtual bool PlaysDemoBack() const = 0;
    // Recording a demo notes the value; playing one back replaces it by the noted one.
    virtual void SyncDemoString(std::string& text) = 0;
    virtual void SyncDemoBool(bool& value) = 0;
    // The test reached a verdict no earlier run had cached.
    virtual void OnNewCapabilityVerdict() = 0;
};

} // namespace Zestra
