// The scenes' layouts keep to the draw order written at the top of the manifests'
// grammar: a scene's pictures under the game menu, a close-up's above its scene and
// under the strip and the panels. A scene added later with a close-up in a dialog's band
// would draw over the options and take their clicks.
#include "tools/sampledata/Manifest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace draw_order_test {

int ZOrderOf(const sampledata::WidgetEntry& widget) {
    for (const auto& [key, value] : widget.properties)
        if (key == "zOrder")
            return std::stoi(value);
    return 1; // the widgets' own default
}

TEST(DrawOrder, ScenesAndTheirCloseUpsDrawInTheirOwnBands) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    int scenes = 0, closeUps = 0;
    for (const sampledata::LayoutEntry& layout : manifest.layouts) {
        if (layout.path.rfind("screen\\Screen_", 0) != 0)
            continue;
        const bool closeUp = layout.path.find("\\zoom_") != std::string::npos;
        const int low = closeUp ? 100 : 0, high = closeUp ? 120 : 51;
        ++(closeUp ? closeUps : scenes);
        for (const sampledata::WidgetEntry& widget : layout.widgets) {
            const int z = ZOrderOf(widget);
            EXPECT_TRUE(z >= low && z <= high) << widget.origin.Where() << ": " << widget.name << " of "
                                               << layout.path << " has zOrder " << z << ", outside " << low
                                               << "-" << high;
        }
    }
    EXPECT_GE(scenes, 20);
    EXPECT_GE(closeUps, 15);
}

} // namespace draw_order_test
