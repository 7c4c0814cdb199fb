// Trailers on the sample data: the phrase file read as records of four lines, the game's
// full-screen trailer played through and skipped into the first scene with its speakers'
// colours, voices and music, and a scene's windowed trailers told over by their end
// callback.
#include "engine/ui/hxManager.h"
#include "engine/ui/hxWidget.h"
#include "framework/files/GroupFileSystem.h"
#include "framework/sound/SoundEngine.h"
#include "game/app/GameApp.h"
#include "game/panels/Trailer.h"
#include "platform/DebugOutput.h"
#include "tests/game/panels/PanelTestSupport.h"
#include "tests/game/PlainScene.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace trailer_test {

using panel_tests::Player;
using panel_tests::Runs;
using testing_support::GameDriver;

// The instance of a sound id while it plays, else null.
const Zestra::SoundInstance* PlayingSound(int id) {
    const Zestra::SoundInstance* sound = id ? Zestra::FindSound(id) : nullptr;
    return sound && (sound->flags & Zestra::SOUND_PLAYING) ? sound : nullptr;
}

std::string PropertyText(const char* widget, const char* property) {
    std::string text;
    if (hxWidget* found = g_pHxManager->FindWidgetIfAny(widget))
        found->GetPropertyTextByName(property, text);
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class Trailers : public panel_tests::NothingMissing {};

TEST(TrailerPhrases, AreReadAsRecordsOfFourLines) {
    testing_support::TempDir folder;
    const std::string longText(600, 'a');
    folder.Write("text", "HeroImg\n"
                         "Where am I?   \n"
                         "hero_01.ogg\n"
                         "---\n"
                         "ColonelImg\r\n"
                         "You are late.\t \r\n"
                         "colonel_01.ogg\r\n"
                         "\r\n"
                         "Boy\n" +
                             longText + "\n\n---\n"
                             "Dog\n"
                             "Woof\n");
    Zestra::InitGroupFileSystem(folder.Path());
    platform::ScopedDebugCapture debug;
    const std::vector<TTrailerPhrase> phrases = TTrailer::ReadPhrases("text");
    const struct {
        const char* speaker;
        std::string text;
        const char* voice;
    } expected[] = {
        {"HeroImg", "Where am I?", "hero_01.ogg"},          // trailing blanks go
        {"ColonelImg", "You are late.", "colonel_01.ogg"},  // so do line ends and tabs
        {"Boy", std::string(511, 'a'), ""},                 // a line holds 511 characters
    };
    ASSERT_EQ(phrases.size(), std::size(expected));
    for (size_t i = 0; i < phrases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(phrases[i].speaker, expected[i].speaker);
        EXPECT_EQ(phrases[i].text, expected[i].text);
        EXPECT_EQ(phrases[i].voice, expected[i].voice);
    }
    EXPECT_TRUE(debug.Contains("the last phrase lacks 1 of its lines")) << "the dog's, cut short";
    EXPECT_TRUE(TTrailer::ReadPhrases("none").empty());
    Zestra::ReleaseGroupFileSystem();
}

TEST_F(Trailers, TheGamesTrailerIsClickedThroughIntoTheFirstScene) {
    GameDriver game(Player());
    game.EnterState(STATE_TRAILER1);
    TTrailer& trailer = *game.App().mTrailer;
    // "PhraseWindow"'s reveal when the trailer's update comes, each update.
    struct Reveal {
        static void Note(const char* event, int, void* seen) {
            if (std::string(event) == "trailer")
                static_cast<std::vector<std::string>*>(seen)->push_back(PropertyText("PhraseWindow", "Teletype"));
        }
    };
    std::vector<std::string> reveals;
    game.App().SetTraceObserver(&Reveal::Note, &reveals);

    trailer.Start(nullptr);
    game.RunFrames(1);
    ASSERT_EQ(trailer.Phrases().size(), 4u);
    const int music = trailer.MusicSoundId();
    ASSERT_NE(PlayingSound(music), nullptr) << "the music starts with the trailer ";
    game.Click("trailer1_background");
    EXPECT_EQ(trailer.PhraseIndex(), 0) << "a click during the opening does nothing";
    game.AdvanceMs(600);

    // The colour of the phrase (the hero's, another speaker's; a speaker the layout lacks
    // keeps the last one) and its voice.
    struct Case {
        const char* colour;
        const char* voice; // null: none
    } cases[] = {{"0xffe2ac81", "hero_01.ogg"},
                 {"0xfff6eba3", "colonel_01.ogg"},
                 {"0xffe2ac81", nullptr},
                 {"0xffe2ac81", nullptr}};
    int lastVoice = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            reveals.clear();
            game.Click("trailer1_background");
            // The release that clicks comes in the last update: the phrase is there from
            // nothing when the trailer's update comes, and whole after it.
            ASSERT_FALSE(reveals.empty());
            EXPECT_EQ(reveals.back(), "0.00000");
            EXPECT_EQ(game.Property("PhraseWindow", "Teletype"), "1.00000");
        }
        EXPECT_EQ(trailer.PhraseIndex(), int(i + 1));
        EXPECT_EQ(game.Property("PhraseWindow", "Color"), cases[i].colour);
        EXPECT_EQ(game.Property("PhraseWindow", "Text"), trailer.Phrases()[i].text);
        EXPECT_EQ(game.Property("TrailerContinue", "Visible"), "1");
        EXPECT_EQ(Zestra::FindSound(lastVoice), nullptr) << "the last voice is let go";
        const Zestra::SoundInstance* voice = PlayingSound(trailer.VoiceSoundId());
        EXPECT_EQ(voice != nullptr, cases[i].voice != nullptr);
        if (voice && cases[i].voice) {
            EXPECT_TRUE(EndsWith(voice->path, std::string("voices\\LANG00\\") + cases[i].voice)) << voice->path;
        }
        lastVoice = trailer.VoiceSoundId();
    }
    game.Click("trailer1_background");
    EXPECT_EQ(trailer.PhraseIndex(), 5) << "the closing";
    ASSERT_TRUE(game.RunUntilState(STATE_SCREEN_01, 100));
    EXPECT_EQ(Zestra::FindSound(music), nullptr) << "the music ends with the trailer";
    game.App().SetTraceObserver(nullptr, nullptr);
}

TEST_F(Trailers, SkipGoesToTheClosingOnceAndAStartBeginsAgain) {
    GameDriver game(Player());
    game.EnterState(STATE_TRAILER1);
    TTrailer& trailer = *game.App().mTrailer;
    trailer.Start(nullptr);
    game.AdvanceMs(600);
    game.Click("trailer1_background");
    ASSERT_EQ(trailer.PhraseIndex(), 2);
    // Started again: the phrases once, from the first.
    trailer.Start(nullptr);
    EXPECT_EQ(trailer.Phrases().size(), 4u);
    EXPECT_EQ(trailer.PhraseIndex(), 0);
    game.AdvanceMs(600);
    EXPECT_EQ(trailer.PhraseIndex(), 1);
    EXPECT_EQ(game.Property("PhraseWindow", "Text"), trailer.Phrases()[0].text);

    game.Click("trailer1_skip");
    EXPECT_EQ(trailer.PhraseIndex(), 5);
    game.Click("trailer1_skip"); // the closing runs: nothing more
    EXPECT_EQ(trailer.PhraseIndex(), 5);
    EXPECT_EQ(game.State(), STATE_TRAILER1);
    ASSERT_TRUE(game.RunUntilState(STATE_SCREEN_01, 100));
}

TEST_F(Trailers, AWindowedTrailerEndsByItsCallback) {
    GameDriver game(Player());
    EnterPlainScene(game); // the first location's own story uses the layout too
    int ended = 0;
    {
        TTrailer trailer(STATE_SCREEN_01, 9010, "screen\\Trailer_01_1", false);
        trailer.Start(new Runs(ended));
        game.RunFrames(1);
        // No opening: the first phrase at once, in its speaker's own label.
        EXPECT_EQ(game.Property("ColonelImgPhrase", "Visible"), "1");
        EXPECT_EQ(game.Property("ColonelImgPhrase", "Teletype"), "1.00000");
        EXPECT_EQ(game.Property("HeroImgPhrase", "Visible"), "0");
        game.Click("tr011_background");
        EXPECT_EQ(game.Property("ColonelImgPhrase", "Visible"), "0");
        EXPECT_EQ(game.Property("HeroImgPhrase", "Visible"), "1");
        game.Click("tr011_background");
        EXPECT_EQ(ended, 0) << "at the end of the closing";
        game.AdvanceMs(500);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(game.HasWidget("tr011_background"));
        EXPECT_NE(PlayingSound(trailer.MusicSoundId()), nullptr) << "its music plays on";
    }

    // Without phrases: from the opening to the end; skipped during the opening, once.
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played");
        ended = 0;
        TTrailer trailer(STATE_SCREEN_01, 9030, "screen\\Trailer_101", false);
        trailer.Start(new Runs(ended));
        game.RunFrames(1);
        if (skip) {
            // The layout names the skip of the scene's own trailer.
            game.FindWidget("tr101_skip")->SetPropertyByName("OnClickCallback", "TrailerSkipBtn9030", 0);
            game.Click("tr101_skip");
            EXPECT_EQ(ended, 1);
        }
        game.AdvanceMs(1000);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(game.HasWidget("tr101_background"));
    }
}

} // namespace trailer_test
