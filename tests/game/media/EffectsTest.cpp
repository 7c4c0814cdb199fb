// The six screen effects on the sample data: centred on their point, hidden when their
// animation ends, stopped by a change of state, kept in a scene's saved state, and
// harmless when their files are missing.
#include "engine/anim/hxAnimationRegistry.h"
#include "engine/ui/hxWidget.h"
#include "framework/MissingData.h"
#include "game/media/EffectsManager.h"
#include "game/app/GameApp.h"
#include "platform/DebugOutput.h"
#include "tests/game/PlainScene.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace effects_test {

using testing_support::GameDriver;

constexpr int kSceneTwo = STATE_SCREEN_01 + 2; // the second location

struct EffectWidget {
    const char* name;
    int width, height; // 0: a particle source, whose frame covers the layer
};

// The sample data's effects: widgets with their sizes, and the animation's last frame.
const struct {
    std::vector<EffectWidget> widgets;
    int lastFrame;
} kEffects[kEffectCount] = {
    {{{"FX_found", 101, 61}, {"FX_found_sparks", 0, 0}}, 20},
    {{{"FX_hint", 81, 81}}, 30},
    {{{"FX_nicely", 121, 41}, {"FX_nicely_sparks", 0, 0}}, 15},
    {{{"FX_sparks", 0, 0}}, 25},
    {{{"FX_little_spark", 15, 15}}, 10},
    {{{"FX_hint2", 63, 95}}, 30},
};

// Milliseconds an animation of frames 0 to last runs before its end callback: the update
// after its last frame's time ends it.
int64_t RunMs(int lastFrame) { return ((lastFrame + 1) * 1000 + 29) / 30; }

int IntProperty(GameDriver& game, const char* widget, const char* property) {
    return int(std::atof(game.Property(widget, property).c_str()));
}

bool Shown(GameDriver& game, int effect) {
    for (const EffectWidget& w : kEffects[effect].widgets)
        if (IntProperty(game, w.name, "Visible") == 0)
            return false;
    return true;
}

bool Hidden(GameDriver& game, int effect) {
    for (const EffectWidget& w : kEffects[effect].widgets)
        if (IntProperty(game, w.name, "Visible") != 0)
            return false;
    return true;
}

AnimationContainer* Animation(int effect) { return g_pHxAnimationRegistry->GetAnimation(EffectTable[effect].animation); }

// A scene entered, with the effects' layouts loaded as a scene loads them.
void EnterScene(GameDriver& game, int state) {
    if (state == STATE_SCREEN_01)
        InstallPlainScene(game);
    game.EnterState(state);
    game.App().mEffects.LoadLayouts();
}

GameDriver::Options Player(const std::string& data = std::string()) {
    GameDriver::Options options;
    options.player = "Tester";
    options.dataFolder = data;
    return options;
}

TEST(Effects, EachPlaysCentredAndHidesAtItsEnd) {
    Zestra::ClearMissingData();
    GameDriver game(Player());
    EnterScene(game, STATE_SCREEN_01);
    for (int effect = 0; effect < kEffectCount; ++effect) {
        SCOPED_TRACE(effect);
        for (const EffectWidget& w : kEffects[effect].widgets) {
            EXPECT_EQ(IntProperty(game, w.name, "Visible"), 0) << w.name;
            EXPECT_EQ(IntProperty(game, w.name, "Layer"), 12) << w.name;
        }
        const int x = 400 + effect * 37, y = 300 - effect * 11;
        game.App().mEffects.Play(effect, x, y, 241, 7);
        for (const EffectWidget& w : kEffects[effect].widgets) {
            SCOPED_TRACE(w.name);
            if (w.width) {
                EXPECT_EQ(IntProperty(game, w.name, "Left"), x - w.width / 2);
                EXPECT_EQ(IntProperty(game, w.name, "Top"), y - w.height / 2);
            }
            EXPECT_EQ(IntProperty(game, w.name, "zOrder"), 241);
            EXPECT_EQ(IntProperty(game, w.name, "Layer"), 7);
            EXPECT_EQ(IntProperty(game, w.name, "Visible"), 1);
            if (!game.Property(w.name, "IgnoreMouseClicks").empty()) {
                EXPECT_EQ(IntProperty(game, w.name, "IgnoreMouseClicks"), 1);
            }
        }
        game.AdvanceMs(RunMs(kEffects[effect].lastFrame) - 20);
        EXPECT_TRUE(Shown(game, effect));
        game.AdvanceMs(40);
        EXPECT_TRUE(Hidden(game, effect));
    }
    // Played again before its end, the found effect starts over and hides once, at the
    // end of the second run.
    game.App().mEffects.Play(0, 512, 384, 241, 12);
    game.AdvanceMs(400);
    game.App().mEffects.Play(0, 512, 384, 241, 12);
    game.AdvanceMs(RunMs(kEffects[0].lastFrame) - 20);
    EXPECT_TRUE(Shown(game, 0));
    game.AdvanceMs(40);
    EXPECT_TRUE(Hidden(game, 0));
    EXPECT_EQ(Zestra::MissingDataList(), std::vector<std::string>());
}

TEST(Effects, AChangeOfStateStopsThemAll) {
    GameDriver game(Player());
    EnterScene(game, STATE_SCREEN_01);
    for (int effect : {1, 3, 5})
        game.App().mEffects.Play(effect, 512, 384, 128, 12);
    game.AdvanceMs(100);
    game.EnterState(kSceneTwo);
    for (int effect = 0; effect < kEffectCount; ++effect) {
        EXPECT_FALSE(Animation(effect)->IsPlaying()) << effect;
        EXPECT_FALSE(Animation(effect)->HasEndCallback()) << effect;
    }
}

TEST(Effects, ASceneKeepsThemInItsSavedState) {
    GameDriver game(Player());
    EnterScene(game, STATE_SCREEN_01);
    game.App().mEffects.Play(2, 600, 200, 128, 12);
    game.AdvanceMs(200);
    TiXmlElement scene("Screen_01_State");
    game.App().mEffects.SaveState(&scene);
    TiXmlElement* saved = scene.FirstChildElement("EffectsManager");
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->Attribute("version"), "1");
    // Six play states, also of the effects never played.
    for (int effect = 0; effect < kEffectCount; ++effect)
        EXPECT_NE(saved->FirstChildElement(("effect_anim" + std::to_string(effect)).c_str()), nullptr) << effect;

    // Leaving and coming back: the effect goes on from where it was and hides at its end.
    game.EnterState(kSceneTwo);
    EnterScene(game, STATE_SCREEN_01);
    EXPECT_FALSE(Animation(2)->IsPlaying());
    game.App().mEffects.LoadState(&scene);
    EXPECT_TRUE(Animation(2)->IsPlaying());
    EXPECT_EQ(Animation(2)->currentFrame, 6);
    EXPECT_FALSE(Animation(0)->IsPlaying());
    // The scene shows its widgets again as it saved them.
    for (const EffectWidget& w : kEffects[2].widgets)
        game.FindWidget(w.name)->SetPropertyByName("Visible", "1", 0);
    game.AdvanceMs(RunMs(kEffects[2].lastFrame) - 200 - 40);
    EXPECT_TRUE(Shown(game, 2));
    game.AdvanceMs(80);
    EXPECT_TRUE(Hidden(game, 2));
    EXPECT_FALSE(Animation(2)->IsPlaying());

    // A state without the element restores nothing.
    game.App().mEffects.Play(4, 100, 100, 128, 12);
    TiXmlElement empty("Screen_01_State");
    game.App().mEffects.LoadState(&empty);
    EXPECT_TRUE(Animation(4)->IsPlaying());
}

TEST(Effects, MissingFilesDoNothing) {
    testing_support::TempDir data;
    std::filesystem::copy(VESPERIN_SAMPLE_DATA_DIR, data.Path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove_all(data.Path() + "screen/Particles/hint"));
    ASSERT_TRUE(std::filesystem::remove(data.Path() + "screen/Particles/Sparks/sparks.xml"));
    GameDriver game(Player(data.Path()));
    platform::ScopedDebugCapture debug;
    EnterScene(game, STATE_SCREEN_01);
    for (int effect = 0; effect < kEffectCount; ++effect)
        game.App().mEffects.Play(effect, 512, 384, 128, 12);
    EXPECT_TRUE(debug.Contains("layout Screen\\Particles\\hint\\layout.xml is not loaded")) << debug.Text();
    EXPECT_TRUE(debug.Contains("no animation Screen\\Particles\\Sparks\\sparks.xml")) << debug.Text();
    TiXmlElement scene("Screen_01_State");
    game.App().mEffects.SaveState(&scene);
    game.App().mEffects.LoadState(&scene);
    game.AdvanceMs(1100);
    // The others play and end as ever; the sparks without their animation stay shown.
    EXPECT_TRUE(Hidden(game, 0));
    EXPECT_TRUE(Hidden(game, 2));
    EXPECT_TRUE(Shown(game, 3));
    game.EnterState(kSceneTwo);
}

} // namespace effects_test
