// The three template scenes played through as a player would: the location's lamp and
// close-up, the first search to its reward, the puzzle solved, the second search that
// opens then; the game saved, loaded and every scene entered again.
#include "game/panels/ZoomScreenFrame.h"
#include "tests/game/scenes/DriverSteps.h"
#include "tests/game/scenes/TemplateScenesTest.h"

#include <algorithm>

namespace template_scenes_play_test {

class TemplateScenesPlay : public TemplateScenesTest {
protected:
    static bool Registered(const THiddenObjectGame& scene, const char* target) {
        return std::any_of(scene.targetObjects.begin(), scene.targetObjects.end(),
                           [&](const TTargetObject& t) { return t.widgetName == target; });
    }
    // Updates until done() holds; false after a few seconds of frames.
    template <class Done>
    bool RunUntil(Done done) {
        for (int i = 0; i < 600 && !done(); ++i)
            game.RunFrames(1);
        return done();
    }
};

TEST_F(TemplateScenesPlay, PlayedToTheEndThenSavedLoadedAndEnteredAgain) {
    // The first entry keeps what the location registered.
    EXPECT_TRUE(Registered(*location, "Target_lamp"));
    game.Click("Target_lamp");
    ASSERT_TRUE(RunUntil([&] { return location->m_bLampLit; }));
    EXPECT_FALSE(Registered(*location, "Target_lamp"));
    game.Click("Target_zoom_1");
    ASSERT_TRUE(RunUntil([&] { return !game.App().mZoomFrame->IsAnimating(); }));
    game.Click("z1_key");
    EXPECT_TRUE(location->m_bKeyTaken);
    ASSERT_TRUE(RunUntil([&] { return !location->m_bZoom1 && !game.App().mZoomFrame->IsAnimating(); }));
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_chest_key"));
    // What the location asked the frame to do once hidden.
    EXPECT_EQ(game.App().mHintWindow.Message(), "The chest can stay here.");

    // The first search: the box opened frees the ring.
    LeaveBy("Target_Screen_90H1", kState90H1);
    game.Click("Target_box");
    testing_support::RunSteps(game, {testing_support::steps::FindAllObjects(kState90H1)});
    ASSERT_TRUE(RunUntil([&] { return game.App().mFoundWindow.IsOpen(); }));
    game.Click("sof_ok");
    ASSERT_TRUE(game.RunUntilState(kState90, 200));
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_wrench"));
    EXPECT_EQ(search->m_iCurState, 1);

    // The second entry restored what the location's saved state holds.
    EXPECT_FALSE(Registered(*location, "Target_lamp"));
    EXPECT_FALSE(Registered(*location, "Target_zoom_1"));
    EXPECT_EQ(game.Property("lamp_light", "Color"), "0xffffffff");

    LeaveBy("Target_Screen_90P1", kState90P1);
    for (const char* lamp : {"Target_switch_1", "Target_switch_2", "Target_switch_3"})
        game.Click(lamp);
    EXPECT_EQ(puzzle->m_iCurState, 2);
    EXPECT_EQ(game.App().mHintWindow.Message(), "All three lamps are burning.");
    LeaveBy("Target_Back", kState90);
    std::vector<int> visited;
    EXPECT_TRUE(location->HasOpenTask(visited)); // the second search is open now

    // The second search: the brush uncovers the medal; its task comes before the window.
    LeaveBy("Target_Screen_90H1", kState90H1);
    EXPECT_EQ(search->m_iCurState, 2);
    game.Click("u_brush");
    game.Click("Target_dust");
    testing_support::RunSteps(game, {testing_support::steps::FindAllObjects(kState90H1)});
    ASSERT_TRUE(RunUntil([&] { return game.App().mFoundWindow.IsOpen(); }));
    EXPECT_TRUE(game.App().HasTask("task_loc_90_h1_hatchet"));
    game.Click("sof_ok");
    ASSERT_TRUE(game.RunUntilState(kState90, 200));
    EXPECT_TRUE(game.App().mInventory.HasItem("inventory_hatchet2"));
    visited.clear();
    EXPECT_FALSE(location->HasOpenTask(visited));

    ASSERT_TRUE(game.Save());
    ASSERT_TRUE(game.Reload());
    EXPECT_EQ(game.State(), kState90);
    EXPECT_TRUE(location->m_bLampLit);
    EXPECT_TRUE(location->m_bKeyTaken);
    EXPECT_FALSE(location->m_bZoom1);
    EXPECT_EQ(search->m_iCurState, 3);
    EXPECT_TRUE(search->m_bBoxOpened);
    EXPECT_EQ(puzzle->m_iCurState, 2);
    EXPECT_EQ(puzzle->m_iLamps, 7);
    for (const char* item : {"inventory_chest_key", "inventory_wrench", "inventory_hatchet2"})
        EXPECT_TRUE(game.App().mInventory.HasItem(item)) << item;
    EXPECT_FALSE(Registered(*location, "Target_lamp"));

    // Found pieces stay hidden; the pieces the random choice left out stay as decoys; none
    // reacts.
    LeaveBy("Target_Screen_90H1", kState90H1);
    for (const char* piece : {"i_cup", "i_bell", "i_coin_1", "i_coin_2", "i_comb", "i_dice", "i_doll", "i_fan",
                              "i_glove", "i_horn", "i_key", "i_ring", "i_apple", "i_book", "i_candle", "i_hat",
                              "i_mask", "i_pipe", "i_star", "i_medal"})
        EXPECT_EQ(Callback(piece), "") << piece;
    for (const char* piece : {"i_key", "i_ring", "i_star", "i_medal"})
        EXPECT_FALSE(Visible(piece)) << piece;
    LeaveBy("Target_Back", kState90);
    LeaveBy("Target_Screen_90P1", kState90P1);
    EXPECT_TRUE(Visible("lamp_3_on"));
    EXPECT_FALSE(game.App().mHintManager.m_bSkipMode);
}

// The location's section of the saved game, whole: the scene element ("version", its
// members, its animations' play states, the scene base's element), then the lists, the
// effects, the in-game menu and the hint window.
const char* const kLocationSection = R"(<Screen_90_State>
    <Screen_90 version="1" m_bZoom1="1" m_bKeyTaken="0" m_bLampLit="1" m_bNoteRead="0">
        <lamp bRealTime="0" bPaused="1" bLoop="0" startFrame="0" endFrame="30" currentFrame="30" m_fCurrentFrame="30.000000" />
        <HiddenObjectGame flyOut_x="410" flyOut_y="766" inventory_flyOut_x="966" inventory_flyOut_y="709" bGameEndCalled="0" m_iCurState="0">
            <TargetObject Widget="Target_Screen_90H1" Cursor="6" />
            <TargetObject Widget="Target_Screen_90P1" Cursor="8" />
            <TargetObject Widget="Target_zoom_1" Cursor="13" />
            <TargetObject Widget="Target_zoom_2" Cursor="13" />
            <TargetObject Widget="Target_note" Cursor="2" />
            <TargetObject Widget="z2_Target_lock" Cursor="2" />
            <PickableObject widgetName="z1_key" invWidgetName="inventory_chest_key" invName="Chest Key" particleName="" bVisible="1" bHidden="0" />
            <UsableObject widgetName="z2_oilcan" onWidgetName="z2_Target_lock" bVisible="1" bHidden="1" cursor_kind="14" />
        </HiddenObjectGame>
    </Screen_90>
    <HiddenObjectsList version="1" usedCount="0" />
    <HiddenObjectsListPic version="1" bListVisible="0" AnimationEndTime="0" />
    <EffectsManager version="1">
        <effect_anim0 bRealTime="0" bPaused="1" bLoop="0" startFrame="0" endFrame="0" currentFrame="-1" m_fCurrentFrame="0.000000" />
        <effect_anim1 bRealTime="0" bPaused="1" bLoop="0" startFrame="0" endFrame="0" currentFrame="-1" m_fCurrentFrame="0.000000" />
        <effect_anim2 bRealTime="0" bPaused="1" bLoop="0" startFrame="0" endFrame="0" currentFrame="-1" m_fCurrentFrame="0.000000" />
        <effect_anim3 bRealTime="0" bPaused="1" bLoop="0" startFrame="0" endFrame="0" currentFrame="-1" m_fCurrentFrame="0.000000" />
        <effect_anim4 bRealTime="0" bPaused="1" bLoop="0" startFrame="0" endFrame="0" currentFrame="-1" m_fCurrentFrame="0.000000" />
        <effect_anim5 bRealTime="0" bPaused="1" bLoop="0" startFrame="0" endFrame="0" currentFrame="-1" m_fCurrentFrame="0.000000" />
    </EffectsManager>
    <InGameMenu version="1" m_strFinalAction="" />
    <HintWindow version="1" bHintBoxVisible="1" HintBoxText="An old chest. Its key lies beside it." HintBoxTime="-0.540000">
        <HintBoxAnim bRealTime="0" bPaused="1" bLoop="0" startFrame="0" endFrame="0" currentFrame="-1" m_fCurrentFrame="0.000000" />
        <HintBoxTopAnim bRealTime="0" bPaused="1" bLoop="0" startFrame="0" endFrame="10" currentFrame="10" m_fCurrentFrame="10.000000" />
        <HintBoxTopBAnim bRealTime="0" bPaused="1" bLoop="0" startFrame="0" endFrame="0" currentFrame="-1" m_fCurrentFrame="0.000000" />
    </HintWindow>
</Screen_90_State>
)";

TEST_F(TemplateScenesPlay, TheLocationSavesOneSectionOfOneShape) {
    game.Click("Target_lamp");
    ASSERT_TRUE(RunUntil([&] { return location->m_bLampLit; }));
    game.Click("Target_zoom_1");
    ASSERT_TRUE(RunUntil([&] { return !game.App().mZoomFrame->IsAnimating(); }));
    game.RunFrames(30);
    ASSERT_TRUE(game.Save());
    EXPECT_EQ(game.SaveSection("Screen_90_State"), kLocationSection);

    // Entered again from the file, the scene writes its element as it read it.
    ASSERT_TRUE(game.Reload());
    ASSERT_TRUE(game.Save());
    const auto sceneElement = [](const std::string& section) {
        return section.substr(0, section.find("</Screen_90>"));
    };
    EXPECT_EQ(sceneElement(game.SaveSection("Screen_90_State")), sceneElement(kLocationSection));
}

} // namespace template_scenes_play_test
