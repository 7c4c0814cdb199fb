// The location frame, played on the template location: its close-up opening and closing
// with and without animation, what holds a request back, the close-up that comes back
// open after the entry's update, a close-up on a layer of its own with its usable, the
// close name bound to nothing, what the frame was to do once hidden when the scene goes,
// and an animation left running that resumes with a fresh end callback.
#include "engine/ui/hxManager.h"
#include "game/panels/ZoomScreenFrame.h"
#include "tests/game/scenes/TemplateScenesTest.h"

#include <tuple>

namespace location_scene_test {

// The template location, noting its entry's steps.
class NotingLocation : public TScreen_90 {
public:
    void LoadState(bool stateOnly) override {
        if (!stateOnly)
            steps += "load;";
        TScreen_90::LoadState(stateOnly);
    }
    void Update() override {
        steps += "update;";
        TScreen_90::Update();
    }
    std::string steps;

protected:
    void OnZoomChanged(int k, bool open, bool animated) override {
        steps += (open ? "open " : "close ") + std::to_string(k) + (animated ? " animated;" : ";");
        TScreen_90::OnZoomChanged(k, open, animated);
    }
};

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

TEST_F(LocationScene, ACloseUpSavedOpenOpensAgainWithoutAnimationAfterTheUpdate) {
    LeaveBy("Target_Screen_90P1", kState90P1); // the location is replaced while not current
    auto* noting = Install<NotingLocation>(kState90);
    location = noting;
    LeaveBy("Target_Back", kState90);
    game.Click("Target_zoom_1");
    SettleFrame();
    game.App().mHintWindow.ShowText("");
    ASSERT_TRUE(game.Save());
    noting->steps.clear();
    ASSERT_TRUE(game.Reload()); // the location is left, then entered from the file
    // Every close-up closed at once, the saved state, one update, then the open one again.
    const std::string entry = "close 0;close 1;load;update;open 0;";
    EXPECT_EQ(noting->steps.substr(0, entry.size()), entry) << noting->steps;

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

TEST_F(LocationScene, ACloseUpOnLayer11ClipsItAndShowsItsUsableOnlyWhileOpen) {
    const Zestra::IntRect whole = g_pHxManager->LayerClip(11);
    EXPECT_FALSE(Visible("z2_oilcan"));
    game.Click("Target_zoom_2");
    SettleFrame();
    EXPECT_EQ(game.Property("z2_background", "Layer"), "11");
    EXPECT_EQ(Frame().clipLayer, 11);
    const Zestra::IntRect& clip = g_pHxManager->LayerClip(11);
    EXPECT_EQ(std::make_tuple(clip.x, clip.y, clip.width, clip.height),
              std::make_tuple(Frame().x, Frame().y, Frame().width, Frame().height));
    EXPECT_TRUE(Visible("z2_oilcan"));
    EXPECT_EQ(Callback("global_zoom_frame_close_button"), "S90_ZOOM2_CLOSE");

    game.Click("global_zoom_frame_close_button");
    SettleFrame();
    EXPECT_FALSE(Visible("z2_oilcan"));
    // Close-up 1 lies on layer 10: the frame clips that, layer 11 gets its whole clip back.
    game.Click("Target_zoom_1");
    SettleFrame();
    EXPECT_EQ(Frame().clipLayer, 10);
    const Zestra::IntRect& back = g_pHxManager->LayerClip(11);
    EXPECT_EQ(std::make_tuple(back.x, back.y, back.width, back.height),
              std::make_tuple(whole.x, whole.y, whole.width, whole.height));
}

TEST_F(LocationScene, TheUsableOfACloseUpIsUsedThere) {
    game.Click("Target_zoom_2");
    SettleFrame();
    game.Click("z2_oilcan");
    EXPECT_EQ(game.App().mCursor.ItemInUse(), game.FindWidget("z2_oilcan"));
    game.Click("z2_Target_lock");
    EXPECT_EQ(game.App().mCursor.GetAttachedWidget(), nullptr);
    EXPECT_EQ(game.App().mCursor.ItemInUse(), nullptr);
    EXPECT_FALSE(Visible("z2_oilcan"));
    // Closed and opened again, the used item stays gone.
    game.Click("global_zoom_frame_close_button");
    SettleFrame();
    game.Click("Target_zoom_2");
    SettleFrame();
    EXPECT_FALSE(Visible("z2_oilcan"));
}

TEST_F(LocationScene, ADeclaredCloseNameBoundToNothingDoesNothing) {
    EXPECT_EQ(hxRegisterCallback::GetMap().count("S90_ZOOM3_CLOSE"), 1u);
    game.Click("Target_zoom_1");
    SettleFrame();
    hxRegisterCallback::Run("S90_ZOOM3_CLOSE", nullptr);
    game.RunFrames(10);
    EXPECT_TRUE(location->m_bZoom1);
    EXPECT_FALSE(Frame().IsAnimating());
    EXPECT_TRUE(Visible("z1_key"));
}

// Taking the key starts the frame's close flourish; the location asks for a message once
// the frame is hidden.
TEST_F(LocationScene, WhatTheFrameWasToDoOnceHiddenGoesWithAChangeOfState) {
    game.Click("Target_zoom_1");
    SettleFrame();
    game.Click("z1_key");
    game.App().SetState(kState90P1); // before the flourish ends
    game.RunFrames(100);
    EXPECT_NE(game.App().mHintWindow.Message(), "The chest can stay here.");
    LeaveBy("Target_Back", kState90);
    game.RunFrames(100);
    EXPECT_NE(game.App().mHintWindow.Message(), "The chest can stay here.");
}

TEST_F(LocationScene, WhatTheFrameWasToDoOnceHiddenGoesWithTheScenesWhenAPlayerIsChosen) {
    game.Click("Target_zoom_1");
    SettleFrame();
    game.Click("z1_key");
    game.App().RecreateScenes(); // the template scenes are gone
    location = nullptr;
    search = nullptr;
    puzzle = nullptr;
    // Their animations stop as a leave stops them; every location's entry hides the frame,
    // and nothing may reach the scene that is gone.
    g_pHxAnimationRegistry->StopAll();
    game.App().mZoomFrame->Hide();
    game.App().SetState(9);
    game.RunFrames(100);
    EXPECT_EQ(game.State(), 9);
    EXPECT_NE(game.App().mHintWindow.Message(), "The chest can stay here.");
}

// The template location, refusing to close close-up 1 while it holds it open.
class GuardedLocation : public TScreen_90 {
public:
    bool holdOpen = false;

protected:
    bool ZoomAllowed(int k, bool open) override { return !(holdOpen && k == 0 && !open); }
};

TEST_F(LocationScene, TheSceneMayRefuseThePlayersRequest) {
    LeaveBy("Target_Screen_90P1", kState90P1);
    auto* guarded = Install<GuardedLocation>(kState90);
    location = guarded;
    LeaveBy("Target_Back", kState90);
    game.Click("Target_zoom_1");
    SettleFrame();
    guarded->holdOpen = true;
    game.Click("global_zoom_frame_close_button");
    EXPECT_TRUE(location->m_bZoom1);
    EXPECT_FALSE(Frame().IsAnimating());
    guarded->holdOpen = false;
    game.Click("global_zoom_frame_close_button");
    SettleFrame();
    ExpectClosed();
}

TEST_F(LocationScene, ACloseUpWhoseStateIsNotSavedComesBackClosed) {
    game.Click("Target_zoom_2");
    SettleFrame();
    EXPECT_TRUE(location->IsZoomOpen(1));
    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    EXPECT_FALSE(location->IsZoomOpen(1));
    EXPECT_FALSE(Visible("z2_background"));
    EXPECT_FALSE(Visible("global_zoom_frame"));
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
