// Every engine widget class from one layout file, painted and driven by the pointer.
#include "engine/ui/hxCheckBox.h"
#include "engine/ui/hxInit.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxSlider.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/engine/cache/CacheFixtures.h"
#include "tools/sampledata/FontMaker.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

namespace {

// Joins the properties in the order given, each as a child element with its text in a value
// attribute. The text goes in unescaped, so a quote, an ampersand or a less-than sign in a
// property would break the XML.
std::string Widget(const char* cls, const char* name, std::initializer_list<std::pair<const char*, std::string>> props) {
    std::string text = std::string("<Widget class=\"") + cls + "\" name=\"" + name + "\">";
    for (const auto& p : props)
        text += std::string("<") + p.first + " value=\"" + p.second + "\"/>";
    return text + "</Widget>\n";
}

// The layout refers to these methods through its callback properties. A call appends one word, so
// the log shows the order of the events as well as their number.
struct Hooks {
    void Enter(void*) { log.push_back("enter"); }
    void Leave(void*) { log.push_back("leave"); }
    void Click(void*) { log.push_back("click"); }
    std::vector<std::string> log;
};

class LayoutWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures and the font have to be on disk before a test loads the layout that names
        // them.
        cache_fixtures::WritePng(dir, "pics/red.png", 30, 10, 0xFFFF0000);
        cache_fixtures::WritePng(dir, "pics/green.png", 10, 10, 0xFF00FF00);
        cache_fixtures::WritePng(dir, "pics/blue.png", 16, 16, 0xFF0000FF);
        auto font = sampledata::MakeBitmapFont(dir.Path(), "", "label");
        std::string widgets =
            Widget("Screen", "Screen", {{"Color", "0xff202020"}}) +
            Widget("Bitmap", "picture",
                   {{"Left", "10"}, {"Top", "10"}, {"Width", "64"}, {"Height", "32"}, {"Image", "pics\\blue.png"},
                    {"OnMouseEnterCallback", "Enter"}, {"OnMouseLeaveCallback", "Leave"},
                    {"OnClickCallback", "Click"}}) +
            Widget("TextLabel", "caption",
                   {{"Left", "100"}, {"Top", "10"}, {"Width", "200"}, {"Height", "40"},
                    {"FontName", font.descriptor}, {"Text", "Hello\\nWorld"}, {"Justification", "0"}}) +
            Widget("Edit", "name", {{"Left", "10"}, {"Top", "60"}, {"Width", "150"}, {"Height", "24"},
                                    {"FontName", font.descriptor}, {"Text", "Abc"}, {"BackColor", "0xff000000"},
                                    {"Color", "0xffffffff"}}) +
            Widget("CheckBox", "music", {{"Left", "200"}, {"Top", "60"}, {"Width", "16"}, {"Height", "16"},
                                         {"CheckedImage", "pics\\green.png"}, {"UnCheckedImage", "pics\\blue.png"}}) +
            Widget("Slider", "volume", {{"Left", "10"}, {"Top", "100"}, {"Width", "300"}, {"Height", "10"},
                                        {"TrackImage", "pics\\red.png"}, {"ThumbImage", "pics\\green.png"}}) +
            Widget("List", "saves", {{"Left", "10"}, {"Top", "130"}, {"Width", "150"}, {"Height", "80"},
                                     {"FontName", font.descriptor}, {"Color_BKG", "0xff000040"}});
        // Write returns the path that the test later hands to LoadLayout.
        layout = dir.Write("screen/options/layout.xml",
                           "<?xml ?>\n<WidgetLayout version=\"1\">\n" + widgets + "</WidgetLayout>\n");
        // The file system is opened on the temporary directory before the engine starts, and
        // TearDown undoes the two in reverse order.
        Zestra::InitGroupFileSystem(dir.Path());
        hxInit(&ui.App(), false);
        names.Add("Enter", &hooks, &Hooks::Enter);
        names.Add("Leave", &hooks, &Hooks::Leave);
        names.Add("Click", &hooks, &Hooks::Click);
    }
    void TearDown() override {
        // The harness, the hooks and the names are fixture members, so they are still alive while
        // the engine shuts down here.
        hxShutdown();
        Zestra::ReleaseGroupFileSystem();
    }
    // Draws twice, then folds the top left 340 by 240 pixels into one number. That area holds the
    // whole layout: the slider reaches furthest right, to 310, and the list furthest down, to 210.
    // A widget placed beyond it would not affect the result.
    uint32_t PaintedChecksum() {
        for (int i = 0; i < 2; ++i) { // the slider shows its pictures from the second drawing on
            ui.Tick();
            ui.Paint();
        }
        uint32_t hash = 2166136261u;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 340; ++x) {
                // Xor followed by a multiplication makes the result depend on the order of the
                // pixels; the unsigned product simply wraps.
                hash ^= ui.Pixel(x, y);
                hash *= 16777619u;
            }
        return hash;
    }
    testing_support::TempDir dir;
    testing_support::UiHarness ui;
    std::string layout;
    Hooks hooks;
    hxCallbackNames names;
};

TEST_F(LayoutWidgets, EveryClassLoadsPaintsTheSameAndAnswersThePointer) {
    ASSERT_TRUE(g_pHxManager->LoadLayout(layout, true));
    for (const char* name : {"picture", "caption", "name", "music", "volume", "saves"})
        ASSERT_NE(g_pHxManager->FindWidget(name), nullptr) << name;
    uint32_t first = PaintedChecksum();
    EXPECT_NE(ui.Pixel(20, 20), ui.Pixel(330, 230)); // the picture shows on the background

    // A second load of the same file must paint the same pixels, so nothing may be left over from
    // the first set of widgets.
    g_pHxManager->ClearLayouts();
    ASSERT_TRUE(g_pHxManager->LoadLayout(layout, true));
    EXPECT_EQ(PaintedChecksum(), first);

    // Hover and click the picture.
    ui.MovePointer(400, 400);
    // The pointer was parked outside the picture first, so this move crosses its edge and must
    // give a single enter.
    ui.MovePointer(20, 20);
    ui.Click(20, 20);
    ui.MovePointer(400, 400);
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"enter", "click", "leave"}));

    // Click the check box, drag the slider.
    ui.Click(205, 65);
    // The click at (205, 65) falls inside the box, which spans 200 to 216 across and 60 to 76
    // down.
    EXPECT_EQ(g_pHxManager->FindWidget("music")->GetIntByName("IsChecked"), 1);
    auto* volume = dynamic_cast<hxSlider*>(g_pHxManager->FindWidget("volume"));
    ASSERT_NE(volume, nullptr);
    // The press lands 2 pixels from the slider's left end and the drag covers 148 of its 300
    // pixels. The bound of 0.3 stays well below that half, so the exact share of the thumb's width
    // does not matter.
    ui.PressPointer(12, 105);
    ui.MovePointer(160, 105);
    ui.ReleasePointer(160, 105);
    EXPECT_GT(volume->value, 0.3);
    EXPECT_NE(PaintedChecksum(), first);
}

} // namespace
