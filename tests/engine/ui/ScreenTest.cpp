/*
 * Checks the screen widget: its properties, its fixed place and size, the zoom it reports and what
 * it paints. The first group of tests uses the shared engine fixture and looks at values alone.
 * The second sets up a headless application, paints it and reads pixels back, with a small white
 * widget standing on the background. There a property change is followed by a tick and then a
 * paint, whose result tells whether anything was drawn.
 */
#include "engine/ui/hxScreen.h"
#include "framework/app/ZestraAppBase.h"
#include "framework/graphics/Graphics.h"
#include "tests/engine/ui/EngineUiFixture.h"
#include "tests/support/UiHarness.h"
#include "tests/support/WidgetText.h"

using testing_support::WidgetText;

class ScreenWidget : public EngineUi {
protected:
    void SetUp() override {
        EngineUi::SetUp();
        // Registered after the base setup, so that the name Screen now builds a real hxScreen. The
        // Registry tests skip this step and get a TestWidget under the same name.
        hxRegisterWidgetClass("Screen", &hxMakeWidget<hxScreen>);
    }
    // Gives null when creation is refused or the object is of another class.
    hxScreen* MakeScreen() {
        return dynamic_cast<hxScreen*>(g_pHxManager->CreateWidget("Screen", "Screen", nullptr, ""));
    }
};

TEST_F(ScreenWidget, StartsBlackOpaqueUnscaledAndCoversTheApplication) {
    hxScreen* screen = MakeScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(WidgetText(screen, "Color"), "0xff000000");
    EXPECT_EQ(WidgetText(screen, "OverlayColor"), "0x00000000");
    EXPECT_EQ(WidgetText(screen, "Scale"), "1.000000");
    EXPECT_EQ(WidgetText(screen, "ScalePointX"), "0.000000");
    EXPECT_EQ(WidgetText(screen, "Layer9Width"), "0");
    // Ten layer widths, 0 to 9, together with two colours, the scale and its two point coordinates
    // make the 15.
    EXPECT_EQ(screen->PropertyCount(), 15);
    EXPECT_EQ(screen->x, 0);
    EXPECT_EQ(screen->width, 1024);
    EXPECT_EQ(screen->height, 768);

    // Deletion frees the name at once, so the next screen can take it without an EndUpdate
    // between. That screen picks up the application width as it is when the widget is made.
    g_pHxManager->DeleteWidget("Screen");
    app->mConfig.width = 1360;
    screen = MakeScreen();
    EXPECT_EQ(screen->width, 1360);
    EXPECT_EQ(screen->x, 0);
}

TEST_F(ScreenWidget, LayerWidthsAreWholeNumbersAndRepositionEveryWidget) {
    hxScreen* screen = MakeScreen();
    TestWidget* w = Make("w");
    w->SetPropertyByName("Left", "10", 0);
    // Pushes the widget off its Left of 10. Only a reposition brings it back, so x at 10 below
    // proves that setting a layer width caused one.
    w->SetPosition(999, 999);
    screen->SetPropertyByName("Layer3Width", "1360.75", 0);
    EXPECT_EQ(WidgetText(screen, "Layer3Width"), "1360");
    EXPECT_EQ(g_pHxManager->GetLayerWidth(3), 1360);
    EXPECT_EQ(w->x, 10);
    // Hexadecimal is read too: 0x550 is 5 * 256 + 80 = 1360.
    screen->SetPropertyByName("Layer0Width", "0x550", 0);
    EXPECT_EQ(g_pHxManager->GetLayerWidth(0), 1360);
    // Layers 0 and 3 are now both 1360 wide; on a tie the lower number is given.
    EXPECT_EQ(g_pHxManager->GetWidestLayer(), 0);

    // Layers 10 to 12 have no property.
    screen->SetPropertyByName("Layer10Width", "500", 0);
    // Setting a name that is not in the table changes nothing, and reading it gives 0.
    EXPECT_EQ(g_pHxManager->GetLayerWidth(10), 0);
    EXPECT_EQ(screen->GetIntByName("Layer10Width"), 0);
}

TEST_F(ScreenWidget, StaysAtTheOriginWithTheApplicationSize) {
    hxScreen* screen = MakeScreen();
    for (const char* name : {"Left", "Top", "Width", "Height"})
        screen->SetPropertyByName(name, "300", 0);
    // The setters are tried as well as the properties, since neither way may move or resize the
    // screen.
    screen->SetLeft(300);
    screen->SetTop(40);
    screen->SetWidth(500);
    screen->SetHeight(20);
    EXPECT_EQ(screen->GetLeft(), 0);
    EXPECT_EQ(screen->GetTop(), 0);
    EXPECT_EQ(screen->width, 1024);
    EXPECT_EQ(screen->height, 768);
    // A layer scroll must not carry the screen along either.
    g_pHxManager->SetLayerScroll(100);
    EXPECT_EQ(screen->x, 0);
}

TEST_F(ScreenWidget, TheGameZoomReadsScaleAndPoint) {
    // Starting at 5 shows that the call writes its results even when no screen exists: origin 0
    // and scale 1.
    float x = 5, y = 5, s = 5;
    hxGetScreenScale(&x, &y, &s);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(s, 1.0f);
    hxScreen* screen = MakeScreen();
    // A scale this close to zero is reported as 1, that is, as no zoom.
    screen->SetPropertyByName("Scale", "0.005", 0);
    screen->SetPropertyByName("ScalePointX", "512", 0);
    screen->SetPropertyByName("ScalePointY", "384", 0);
    hxGetScreenScale(&x, &y, &s);
    EXPECT_EQ(s, 1.0f);
    screen->SetPropertyByName("Scale", "2", 0);
    hxGetScreenScale(&x, &y, &s);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
    EXPECT_EQ(s, 2.0f);
    app->mConfig.width = 1360;
    hxGetScreenScale(&x, &y, &s);
    // The point is shifted by half the extra width: (1360 - 1024) / 2 = 168. So 512, the middle of
    // 1024, becomes 680, the middle of 1360.
    EXPECT_EQ(x, 512 + 168);
}

namespace {
// Fills itself white.
class Filler : public TestWidget {
public:
    using TestWidget::TestWidget;
    void PaintContent(Zestra::Graphics* graphics) override {
        graphics->SetColor(Zestra::Color(255, 255, 255));
        // The rectangle is in the widget's own coordinates, so the white area follows the widget
        // when it moves.
        graphics->FillRect(0, 0, width, height);
    }
};
} // namespace

class ScreenPainting : public ::testing::Test {
protected:
    void SetUp() override {
        hxInit(&ui.App(), false);
        hxRegisterWidgetClass("Filler", &hxMakeWidget<Filler>);
        screen = dynamic_cast<hxScreen*>(g_pHxManager->CreateWidget("Screen", "Screen", nullptr, ""));
        Filler* filler = dynamic_cast<Filler*>(g_pHxManager->CreateWidget("Filler", "f", nullptr, ""));
        // Pixel (5, 5) therefore lies on the filler and (500, 500) on bare background; the tests
        // sample these two.
        filler->SetBoundsXYWH(0, 0, 10, 10);
    }
    void TearDown() override {
        // The engine goes down while the class is still registered. The harness is a member and is
        // destroyed after this, so the application outlives the engine.
        hxShutdown();
        hxUnregisterWidgetClass("Filler");
    }
    testing_support::UiHarness ui;
    hxScreen* screen = nullptr;
};

TEST_F(ScreenPainting, FillsTheBackgroundAndLaysTheOverlayOverEverything) {
    screen->SetPropertyByName("Color", "0xff102030", 0);
    ui.Paint();
    EXPECT_EQ(ui.Pixel(500, 500), 0xff102030u);
    EXPECT_EQ(ui.Pixel(5, 5), 0xffffffffu);

    // Black at about half strength: white 255 falls to roughly 127, between 0x70 and 0x90, and the
    // blue 0x30 of the background falls below itself. The limits leave room for rounding.
    screen->SetPropertyByName("OverlayColor", "0x80000000", 0);
    ui.Tick();
    ui.Paint();
    uint32_t covered = ui.Pixel(5, 5);
    EXPECT_LT(covered & 0xff, 0x90u);
    EXPECT_GT(covered & 0xff, 0x70u);
    EXPECT_LT(ui.Pixel(500, 500) & 0xff, 0x30u);

    // With alpha 0 the overlay has no effect, though its colour is white.
    screen->SetPropertyByName("OverlayColor", "0x00ffffff", 0);
    ui.Tick();
    ui.Paint();
    EXPECT_EQ(ui.Pixel(5, 5), 0xffffffffu);
    EXPECT_EQ(ui.Pixel(500, 500), 0xff102030u);
}

TEST_F(ScreenPainting, OnlyAChangeThatShowsRedrawsTheWholeScreen) {
    hxWidget* filler = g_pHxManager->FindWidgetIfAny("f");
    ASSERT_NE(filler, nullptr);
    Zestra::Widget* frame = filler->GetFrameworkWidget();
    // The first paint draws everything and so sets the baseline; without it the check below would
    // see that first drawing.
    ui.Paint();
    ui.Tick();
    EXPECT_FALSE(ui.Paint()); // nothing changed: nothing drawn
    // Captures by value, so each change can run later from the table, after this call's arguments
    // are gone.
    auto set = [](hxWidget* widget, const char* property, const char* value) {
        return [=] { widget->SetPropertyByName(property, value, 0); };
    };
    // One step: a label for failure messages, the change to make, and whether the next paint must
    // draw.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool redraws;
    } cases[] = {
        {"a new colour", set(screen, "Color", "0xff405060"), true},
        {"the same colour again", set(screen, "Color", "0xff405060"), false},
        {"a widget moved", set(filler, "Left", "20"), true},
        {"to where it is", set(filler, "Left", "20"), false},
        {"a new text", set(filler, "Text", "new"), true},
        {"hidden", [frame] { frame->SetShown(false); }, true},
        {"moved while hidden", set(filler, "Left", "40"), false},
        {"recoloured while hidden", set(filler, "Color", "0xff00ff00"), false},
        {"shown again", [frame] { frame->SetShown(true); }, true},
    };
    // The steps run in order and build on each other: a repeated value counts as no change only
    // because the step before it set the same one.
    for (const Case& c : cases) {
        c.change();
        ui.Tick();
        EXPECT_EQ(ui.Paint(), c.redraws) << c.what;
        ui.Tick();
        EXPECT_FALSE(ui.Paint()) << c.what << ": and again without a change";
    }
    EXPECT_EQ(ui.Pixel(500, 500), 0xff405060u);
    // With Left at 40 the filler covers columns 40 to 49. It is still white after the recolouring,
    // since its painting does not use the Color property.
    EXPECT_EQ(ui.Pixel(45, 5), 0xffffffffu); // the move made while hidden shows
}
