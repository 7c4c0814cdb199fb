// The location frame, played on the template location: its close-up opening and closing
// with and without animation, what holds a request back, the close-up that comes back
// open, and an animation left running that resumes with a fresh end callback.
#include "game/panels/ZoomScreenFrame.h"
#include "tests/game/scenes/TemplateScenesTest.h"

namespace location_scene_test {

const char* const kLamp = "screen\\Screen_90\\lamp.xml";
const char* const kChest = "An old chest. Its key lies beside it.";

class LocationScene : public TemplateScenesTest {
protected:
    TZoomScreenFrame& Frame() { return *game.App().mZoomFrame; }
    const std::string& Message() { return game.App().mHintWindow.Message(); }
    // Until the zoom frame's animation has ended.
    void SettleFrame() {
        for (int i = 0; i < 100 && Frame().IsAnimating(); ++i)
            game.RunFrames(1);
        ASSERT_FALSE(Frame().IsAnimating());
    }
    void ExpectClosed() {
        EXPECT_FALSE(location->m_bZoom1);
        EXPECT_FALSE(Visible("z1_background"));
        EXPECT_FALSE(Visible("z1_key"));
        EXPECT_FALSE(Visible("global_zoom_frame"));
        EXPECT_EQ(Callback("global_zoom_frame_close_button"), "");
        EXPECT_EQ(game.App().mCursor.GetKind(), 1);
    }
};

TEST_F(LocationScene, ACloseUpOpensAndClosesAnimatedAndAtOnce) {
    ExpectClosed();

    // Animated: the frame grows out of the clicked target; the key shows with it.
    game.Click("Target_zoom_1");
    EXPECT_TRUE(location->m_bZoom1);
    EXPECT_TRUE(Frame().IsAnimating());
    EXPECT_FLOAT_EQ(Frame().zoomPointX, 510);
    EXPECT_FLOAT_EQ(Frame().zoomPointY, 495);
    EXPECT_TRUE(Visible("z1_background"));
    EXPECT_TRUE(Visible("z1_key"));
    EXPECT_EQ(Callback("global_zoom_frame_close_button"), "S90_ZOOM1_CLOSE");
    EXPECT_EQ(Callback("global_zoom_frame_close_field"), "S90_ZOOM1_CLOSE");
    EXPECT_EQ(Message(), kChest);
    // Its close callback while the frame still opens: held back.
    hxRegisterCallback::Run("S90_ZOOM1_CLOSE", nullptr);
    EXPECT_TRUE(location->m_bZoom1);
    SettleFrame();

    game.Click("global_zoom_frame_close_button");
    EXPECT_TRUE(Frame().IsAnimating());
    EXPECT_FALSE(location->m_bZoom1);
    EXPECT_FALSE(Visible("z1_key")); // hidden with its close-up at once
    SettleFrame();
    ExpectClosed();

    // At once: no animation either way.
    location->OpenZoom1(true, false);
    EXPECT_FALSE(Frame().IsAnimating());
    EXPECT_TRUE(location->m_bZoom1);
    EXPECT_TRUE(Visible("z1_background"));
    EXPECT_TRUE(Visible("global_zoom_frame"));
    EXPECT_EQ(Callback("global_zoom_frame_close_button"), "S90_ZOOM1_CLOSE");
    location->OpenZoom1(false, false);
    EXPECT_FALSE(Frame().IsAnimating());
    ExpectClosed();
}

TEST_F(LocationScene, ASolvedCloseUpClosesThroughItsCallbackAfterTheFlourish) {
    game.Click("Target_zoom_1");
    SettleFrame();
    Frame().StartClose();
    for (int i = 0; i < 100 && location->m_bZoom1; ++i)
        game.RunFrames(1);
    SettleFrame();
    // The pointer still rests on the close-up's target, which shows its zoom kind.
    EXPECT_EQ(game.App().mCursor.GetKind(), 13);
    game.MoveToAt(20, 20);
    ExpectClosed();
}

TEST_F(LocationScene, ARequestDuringAScreenChangeDoesNothing) {
    game.Click("Target_Screen_90P1");
    ASSERT_TRUE(TScene::IsFadingOut());
    game.Click("Target_zoom_1");
    EXPECT_FALSE(location->m_bZoom1);
    EXPECT_FALSE(Frame().IsAnimating());
    location->OpenZoom1(true, false);
    EXPECT_FALSE(location->m_bZoom1);
    EXPECT_TRUE(game.RunUntilState(kState90P1, 100));
}

TEST_F(LocationScene, ACloseUpSavedOpenOpensAgainWithoutAnimation) {
    game.Click("Target_zoom_1");
    SettleFrame();
    game.App().mHintWindow.ShowText("");
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload()); // the location is left, then entered from the file

    EXPECT_EQ(game.State(), kState90);
    EXPECT_TRUE(location->m_bZoom1);
    EXPECT_FALSE(Frame().IsAnimating());
    EXPECT_TRUE(Visible("z1_background"));
    EXPECT_TRUE(Visible("z1_key"));
    EXPECT_TRUE(Visible("global_zoom_frame"));
    EXPECT_EQ(Callback("global_zoom_frame_close_button"), "S90_ZOOM1_CLOSE");
    EXPECT_EQ(Message(), kChest); // the location's own opening step ran again
    game.ClickAt(40, 40); // the close field around the frame
    SettleFrame();
    ExpectClosed();
}

TEST_F(LocationScene, LeavingDuringAnAnimationDropsItsCallbackAndReentryResumesIt) {
    game.Click("Target_lamp");
    game.RunFrames(3);
    LeaveBy("Target_Screen_90P1", kState90P1);
    EXPECT_FALSE(location->m_bLampLit);
    // Saved running, under its own name.
    const std::string saved = game.SaveSection("Screen_90_State");
    const size_t lamp = saved.find("<lamp ");
    ASSERT_NE(lamp, std::string::npos) << saved;
    EXPECT_NE(saved.substr(lamp, saved.find('\n', lamp) - lamp).find("bPaused=\"0\""), std::string::npos) << saved;
    game.RunFrames(60); // long past the lamp's end: its callback went with the leave
    EXPECT_FALSE(location->m_bLampLit);

    LeaveBy("Target_Back", kState90);
    EXPECT_TRUE(Playing(kLamp));
    EXPECT_FALSE(location->m_bLampLit);
    for (int i = 0; i < 100 && !location->m_bLampLit; ++i)
        game.RunFrames(1);
    EXPECT_TRUE(location->m_bLampLit);
    EXPECT_EQ(Message(), "The lamp burns.");
    EXPECT_EQ(game.Property("lamp_light", "Color"), "0xffffffff");
}

// The end of the game lets the widgets go one by one; the close button's leave callback,
// run as the pointer loses it, finds only widgets still there.
TEST_F(LocationScene, TheGameEndsCleanlyWithThePointerOnTheCloseButton) {
    game.Click("Target_zoom_1");
    SettleFrame();
    game.MoveTo("global_zoom_frame_close_button");
    game.Quit();
    EXPECT_FALSE(game.Running());
}

} // namespace location_scene_test
