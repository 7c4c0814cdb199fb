// The three zoom frames on the sample data: opening from the clicked point and closing
// into it, the scene's zoom and the clip that follow, closing by the close field and the
// close button, two frames at once, a change of state mid-animation, and the hover
// callbacks on real pointer moves.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/GameClock.h"
#include "engine/ui/hxManager.h"
#include "engine/ui/hxRegisterCallback.h"
#include "engine/ui/hxWidget.h"
#include "game/app/GameApp.h"
#include "game/panels/ZoomScreenFrame.h"
#include "platform/DebugOutput.h"
#include "tests/game/FirstLocationTest.h"

#include <gtest/gtest.h>

namespace zoom_frames_test {

const char* const kZoomLayout = "screen\\zoomframe\\layout.xml";
// A location's close-up stands in the inventory's layout, which every location loads.
const char* const kContentLayout = "screen\\inventory\\layout.xml";
const char* const kContent = "inventory_lantern";

// What a location does with a close-up: its close handler closes the frame, and it hears
// when the frame has closed.
struct Location {
    void OnCloseClick(void*) { frame->Disappear(); }
    void OnClosed(void*) { ++closed; }
    TZoomScreenFrame* frame = nullptr;
    int closed = 0;
};

// The frames' layouts loaded as a location loads them.
class ZoomFramesTest : public FirstLocationTest {
protected:
    ZoomFramesTest() {
        for (TZoomScreenFrame* frame : Frames())
            frame->LoadLayout();
    }
    std::vector<TZoomScreenFrame*> Frames() {
        return {App().mZoomFrame.get(), App().mSmallZoomFrame.get(), App().mSmallZoomFrame2.get()};
    }
    GameApp& App() { return game.App(); }
    TZoomScreenFrame& Zoom() { return *App().mZoomFrame; }
    float Float(const std::string& widget, const char* property) {
        return float(std::atof(game.Property(widget, property).c_str()));
    }
    // Updates until the frame's animation has ended; the milliseconds it took.
    int64_t RunUntilStill(TZoomScreenFrame& frame) {
        const int64_t start = game.ElapsedMs();
        for (int i = 0; i < 200 && frame.IsAnimating(); ++i)
            game.RunFrames(1);
        return game.ElapsedMs() - start;
    }
    int RunTimeAnimations() {
        int n = 0;
        for (const auto& entry : g_pHxAnimationRegistry->Entries())
            n += entry.second.container && entry.first.find("ZoomScreen") != std::string::npos;
        return n;
    }
    // A location's close-up, opened where the player clicked.
    void Open(TZoomScreenFrame& frame, const char* closeCallback) {
        frame.zoomPointX = 512;
        frame.zoomPointY = 384;
        frame.zoomPointLayer = 0;
        frame.SetContentLayout(kContentLayout);
        frame.Appear();
        if (closeCallback)
            frame.SetCloseCallback(closeCallback);
    }
};

TEST_F(ZoomFramesTest, TheFramesStandWhereTheGameSetsThem) {
    const struct {
        TZoomScreenFrame* frame;
        Zestra::IntRect rect;
    } frames[] = {{App().mZoomFrame.get(), {197, 93, 630, 510}},
                  {App().mSmallZoomFrame.get(), {271, 84, 500, 500}},
                  {App().mSmallZoomFrame2.get(), {271, 34, 510, 600}}};
    for (const auto& f : frames) {
        f.frame->clipLayer = 11;
        f.frame->Update();
        const Zestra::IntRect& clip = g_pHxManager->LayerClip(11);
        EXPECT_EQ(clip.x, f.rect.x);
        EXPECT_EQ(clip.y, f.rect.y);
        EXPECT_EQ(clip.width, f.rect.width);
        EXPECT_EQ(clip.height, f.rect.height);
        f.frame->clipLayer = 0;
    }
}

TEST_F(ZoomFramesTest, AppearGrowsTheContentOutOfTheZoomPointAndTheClipFollows) {
    // A content widget at 400, 300, 200 x 100 opened from (512, 384): it starts 12 and 34
    // away, at no size and transparent.
    hxWidget* content = game.FindWidget(kContent);
    content->SetPropertyByName("Left", "400", 0);
    content->SetPropertyByName("Top", "300", 0);
    content->SetPropertyByName("Width", "200", 0);
    content->SetPropertyByName("Height", "100", 0);
    Zoom().clipLayer = 11;
    const float start = hxGetGameTime();
    Open(Zoom(), "");
    EXPECT_EQ(Float(kContent, "OffsetLeft"), 12);
    EXPECT_EQ(Float(kContent, "OffsetTop"), 34);
    EXPECT_EQ(Float(kContent, "AnimScale"), 0);
    EXPECT_EQ(game.Property("global_zoom_frame", "Visible"), "1");
    EXPECT_EQ(Float("Screen", "Scale"), 1.0f);

    // Half-way the clip is half the frame's size, half-way from the zoom point.
    game.AdvanceMs(100);
    ASSERT_TRUE(Zoom().IsAnimating());
    const float t = std::min(1.0f, (hxGetGameTime() - start) * 30 / 6);
    const Zestra::IntRect& clip = g_pHxManager->LayerClip(11);
    EXPECT_NEAR(clip.x, (197 - 512) * t + 512, 1);
    EXPECT_NEAR(clip.y, (93 - 384) * t + 384, 1);
    EXPECT_NEAR(clip.width, 630 * t, 1);
    EXPECT_NEAR(clip.height, 510 * t, 1);

    // An animation ends on the update after its last frame: 6 frames end at 7 / 30 s.
    EXPECT_NEAR(double(RunUntilStill(Zoom()) + 100), 233, 25) << "6 frames";
    game.RunFrames(1);
    EXPECT_EQ(Float(kContent, "OffsetLeft"), 0);
    EXPECT_EQ(Float(kContent, "AnimScale"), 1);
    EXPECT_FLOAT_EQ(Float("Screen", "Scale"), 1.2f);
    EXPECT_EQ(clip.x, 197);
    EXPECT_EQ(clip.width, 630);
    EXPECT_EQ(RunTimeAnimations(), 0) << "released at its end";
}

TEST_F(ZoomFramesTest, AfterTheFlourishTheFrameClosesSlowlyAndTheNextTimeQuickly) {
    Location location;
    location.frame = &Zoom();
    hxCallbackNames names;
    names.Add("TEST_ZOOM_CLOSE", &location, &Location::OnCloseClick);
    Open(Zoom(), "TEST_ZOOM_CLOSE");
    RunUntilStill(Zoom());
    Zoom().StartClose(); // the tail runs the close callback, which closes the frame
    for (int i = 0; i < 300 && !Zoom().IsAnimating(); ++i)
        game.RunFrames(1);
    EXPECT_NEAR(double(RunUntilStill(Zoom())), 700, 25) << "20 frames";
    EXPECT_EQ(game.Property("tail_spark", "Visible"), "0");

    Open(Zoom(), "TEST_ZOOM_CLOSE");
    RunUntilStill(Zoom());
    Zoom().Disappear();
    EXPECT_NEAR(double(RunUntilStill(Zoom())), 233, 25) << "6 frames again";
    EXPECT_FLOAT_EQ(Float("Screen", "Scale"), 1.0f);
}

TEST_F(ZoomFramesTest, TwoFramesOpeningAtOnceBothFinish) {
    // Bound first, the close callbacks are unbound while the frames open and bound again
    // as each opening ends.
    Zoom().SetCloseCallback("TEST_A");
    App().mSmallZoomFrame->SetCloseCallback("TEST_B");
    Open(Zoom(), nullptr);
    Open(*App().mSmallZoomFrame, nullptr);
    EXPECT_EQ(game.Property("global_zoom_frame_close_field", "OnClickCallback"), "");
    game.RunFrames(40);
    EXPECT_FALSE(Zoom().IsAnimating());
    EXPECT_FALSE(App().mSmallZoomFrame->IsAnimating());
    EXPECT_EQ(game.Property("global_zoom_frame_close_field", "OnClickCallback"), "TEST_A");
    EXPECT_EQ(game.Property("global_minizoom_close_field", "OnClickCallback"), "TEST_B");
    EXPECT_EQ(RunTimeAnimations(), 0);
}

TEST_F(ZoomFramesTest, TheCloseFieldAndTheCloseButtonEachCloseTheFrameOnce) {
    const struct {
        const char* what;
        bool byButton;
        bool withoutButton;
    } rows[] = {{"the close field", false, false}, {"the close button", true, false},
                {"the field of a frame without a button", false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Location location;
        location.frame = &Zoom();
        hxCallbackNames names;
        names.Add("TEST_ZOOM_CLOSE", &location, &Location::OnCloseClick);
        Zoom().LoadLayout();
        game.MoveToAt(40, 40);
        game.RunFrames(40); // the button's hover animations have ended
        if (row.withoutButton) {
            g_pHxManager->DeleteWidget("global_zoom_frame_close_button");
            game.RunFrames(1);
        }
        Open(Zoom(), "TEST_ZOOM_CLOSE");
        Zoom().onClosed.reset(hxMakeFunctor(&location, &Location::OnClosed));
        RunUntilStill(Zoom());
        if (row.byButton)
            game.Click("global_zoom_frame_close_button");
        else
            game.ClickAt(40, 40);
        game.RunFrames(30);
        EXPECT_EQ(location.closed, 1);
        EXPECT_EQ(game.Property("global_zoom_frame", "Visible"), "0");
        EXPECT_EQ(game.Property(kContent, "Visible"), "0") << "the content too";
        EXPECT_FLOAT_EQ(Float("Screen", "Scale"), 1.0f);
        game.ClickAt(40, 40); // the closed frame's field no longer closes anything
        game.RunFrames(10);
        EXPECT_EQ(location.closed, 1);
    }
}

TEST_F(ZoomFramesTest, AChangeOfStateDuringTheAppearLeavesNothingBehind) {
    Open(Zoom(), "TEST_ZOOM_CLOSE");
    game.RunFrames(3);
    ASSERT_TRUE(Zoom().IsAnimating());
    ASSERT_GT(Float("Screen", "Scale"), 1.0f);
    game.EnterState(STATE_SCREEN_01 + 2); // the next location
    game.RunFrames(10);
    EXPECT_FALSE(Zoom().IsAnimating());
    EXPECT_EQ(RunTimeAnimations(), 0);
    EXPECT_FLOAT_EQ(Float("Screen", "Scale"), 1.0f);
}

TEST_F(ZoomFramesTest, HoverCallbacksFireOnPointerMoves) {
    const int n = Zoom().InstanceNumber();
    EXPECT_EQ(Zoom().HoverCallback(0), std::to_string(n) + "_" + kZoomLayout + "_close_button_mouse_enter");
    EXPECT_EQ(game.Property("global_zoom_frame_close_field", "OnMouseEnterCallback"),
              std::to_string(n) + "_" + kZoomLayout + "_field_mouse_enter");

    Open(Zoom(), "TEST_ZOOM_CLOSE");
    game.MoveToAt(40, 40); // on the field while the frame opens: nothing yet
    game.RunFrames(1);
    EXPECT_EQ(App().mCursor.GetKind(), 1);
    RunUntilStill(Zoom());
    game.RunFrames(1);
    EXPECT_EQ(App().mCursor.GetKind(), 1) << "the finished opening found the pointer on the field";

    platform::ScopedDebugCapture debug;
    game.MoveTo("global_zoom_frame_close_button");
    game.RunFrames(1);
    // One line a hover in the debug output: the animation and the frame's layout.
    auto lines = [&debug] {
        std::string text = debug.Text();
        size_t n = 0;
        for (size_t at = text.find(" ;\n"); at != std::string::npos; at = text.find(" ;\n", at + 1))
            ++n;
        return n;
    };
    EXPECT_TRUE(debug.Contains("screen\\zoomframe\\animations\\mouse_enter.xml ; " + std::string(kZoomLayout) + " ;\n"))
        << debug.Text();
    EXPECT_EQ(lines(), 1u) << debug.Text();
    AnimationContainer* enter = g_pHxAnimationRegistry->GetAnimation("screen\\zoomframe\\animations\\mouse_enter.xml");
    ASSERT_NE(enter, nullptr);
    EXPECT_TRUE(enter->IsPlaying());

    game.MoveToAt(40, 40);
    game.RunFrames(1);
    EXPECT_TRUE(debug.Contains("screen\\zoomframe\\animations\\mouse_leave.xml ; " + std::string(kZoomLayout) + " ;\n"));
    EXPECT_EQ(lines(), 2u) << debug.Text();
    AnimationContainer* leave = g_pHxAnimationRegistry->GetAnimation("screen\\zoomframe\\animations\\mouse_leave.xml");
    ASSERT_NE(leave, nullptr);
    EXPECT_TRUE(leave->IsPlaying());
    EXPECT_EQ(App().mCursor.GetKind(), 5) << "the go-back cursor over the field of an open frame";
    game.MoveTo("global_zoom_frame");
    game.RunFrames(1);
    EXPECT_EQ(App().mCursor.GetKind(), 1);
}

} // namespace zoom_frames_test
