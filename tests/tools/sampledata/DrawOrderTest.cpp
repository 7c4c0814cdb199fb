// The scenes' layouts keep to the draw order written at the top of the manifests'
// grammar: a scene's pictures under the game menu, a close-up's above its scene and
// under the strip and the panels. A scene added later with a close-up in a dialog's band
// would draw over the options and take their clicks. A picture turned about a point of
// its own is drawn where the turn puts it, not cut to its box.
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

std::string PropertyOf(const sampledata::WidgetEntry& widget, const std::string& name) {
    for (const auto& [key, value] : widget.properties)
        if (key == name)
            return value;
    return std::string();
}

// A ring's part lies above the ring's centre and turns about it: cut to its box, only the
// part standing upright would show (the cave door's rings did).
TEST(DrawOrder, APictureTurnedAboutAPivotIsNotCutToItsBox) {
    sampledata::Manifest manifest;
    std::vector<std::string> errors;
    sampledata::ReadManifests({VESPERIN_MANIFESTS}, manifest, errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    int turned = 0;
    for (const sampledata::LayoutEntry& layout : manifest.layouts)
        for (const sampledata::WidgetEntry& widget : layout.widgets) {
            const std::string x = PropertyOf(widget, "RotateX"), y = PropertyOf(widget, "RotateY");
            if ((x.empty() || x == "0") && (y.empty() || y == "0"))
                continue;
            ++turned;
            EXPECT_EQ(PropertyOf(widget, "NoClipping"), "1")
                << widget.origin.Where() << ": " << widget.name << " of " << layout.path
                << " turns about a pivot but is cut to its box";
        }
    EXPECT_GE(turned, 24);
}

} // namespace draw_order_test
