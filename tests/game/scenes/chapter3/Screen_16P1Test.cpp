// The seven-crystals ritual played by presses: the ritual place's answers to what the hand
// holds, the crystals laid in both orders, the exchanges along the lines and the glows,
// the win, the way back and the clearing's ending; the skip and the solved ritual entered
// again; a game saved in the middle of the puzzle and saved codes that are no arrangement.
#include "engine/anim/hxAnimationRegistry.h"
#include "framework/MissingData.h"
#include "game/scenes/chapter2/Screen_08.h"
#include "game/scenes/chapter2/Screen_16.h"
#include "game/scenes/chapter3/Screen_16P1.h"
#include "tests/game/scenes/chapter2/LocationTest.h"
#include "tests/game/scenes/chapter2/Screen_16Paths.h"
#include "tests/game/scenes/chapter3/Screen_16P1Paths.h"

#include <gtest/gtest.h>

namespace screen_16p1_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kRiver = 23, kClearing = 37, kRitual = 39, kGameEnd = 51;
const char* const kFolder = "screen\\Screen_16_p1\\";
const char* const kStartGame = "screen\\Screen_16_p1\\startgame.xml";
const char* const kWinGame = "screen\\Screen_16_p1\\wingame.xml";
const char* const kFake = "inventrory_fake_crystal";
const char* const kShards[] = {"inventrory_crystal_shard_cnt1", "inventrory_crystal_shard_cnt2",
                               "inventrory_crystal_shard_cnt3", "inventrory_crystal_shard_cnt4",
                               "inventrory_crystal_shard_cnt5"};
// The layout position of crystal k, which is that of place k, and of its number.
const float kPlaceLeft[7] = {492, 672, 716, 592, 392, 268, 312};
const float kPlaceTop[7] = {105, 178, 343, 476, 476, 343, 178};
const float kLabelDx = 42, kLabelDy = -14;

class RitualTest : public LocationTest {
protected:
    RitualTest() : LocationTest({"Player", 4, false, ""}) { SetDifficulty(1); }
    TScreen_16P1& Ritual() { return SceneOf<TScreen_16P1>(kRitual); }
    void TakeFakeCrystalAtRiver(bool taken = true) { SceneOf<TScreen_08>(kRiver).m_bFakeCrystalTaken = taken; }
    void GrantShards(int n) {
        for (int k = 0; k < n; ++k)
            Run({Grant(kShards[k], "Crystal Shard")});
    }
    bool RitualWork() { return OpenWork(Ritual()); }
    // The message a press on the widget shows.
    std::string AnswerTo(const std::string& widget) {
        game.App().mHintWindow.ShowText("");
        game.Click(widget);
        return Message();
    }
    // Crystal k stands on place i, its number beside it as in the layout.
    void ExpectCrystalOn(int k, int i) {
        SCOPED_TRACE("crystal " + std::to_string(k) + " on place " + std::to_string(i));
        const std::string crystal = std::to_string(k) + "_n";
        EXPECT_FLOAT_EQ(Float(crystal, "Left"), kPlaceLeft[i - 1]);
        EXPECT_FLOAT_EQ(Float(crystal, "Top"), kPlaceTop[i - 1]);
        EXPECT_FLOAT_EQ(Float(crystal + "_l", "Left"), kPlaceLeft[i - 1] + kLabelDx);
        EXPECT_FLOAT_EQ(Float(crystal + "_l", "Top"), kPlaceTop[i - 1] + kLabelDy);
    }
    void ExpectCrystalsOn(const TRitualCodes& codes) {
        EXPECT_EQ(Ritual().Codes(), codes);
        for (int i = 1; i <= 7; ++i)
            ExpectCrystalOn(codes[size_t(i - 1)], i);
    }
    // Per place: 'r' its right glow plays, 'w' its wrong one, '-' neither.
    std::string Glows() {
        std::string glows;
        for (int i = 1; i <= 7; ++i) {
            const std::string place = kFolder + std::to_string(i);
            const bool right = Playing(place + "_right.xml"), wrong = Playing(place + "_wrong.xml");
            glows += right && wrong ? '?' : right ? 'r' : wrong ? 'w' : '-';
        }
        return glows;
    }
    // A pair without a line has no animation: not missing data.
    bool PairPlaying(int lo, int hi) {
        Zestra::QuietLookups quiet;
        return Playing(RitualPairFile(lo, hi));
    }
    std::string Rules() { return game.App().mInGameMenu.m_strFinalAction; }
    // The puzzle just started by the second laying.
    void ExpectPuzzleStarted() {
        EXPECT_EQ(Ritual().m_iCurState, 1);
        EXPECT_TRUE(Playing(kStartGame));
        EXPECT_EQ(Rules().rfind("Exchange crystals so that each of them stands", 0), 0u);
        EXPECT_TRUE(Hints().m_bSkipMode);
        EXPECT_EQ(Hints().m_CallBackName, "s_16P1_skip");
        EXPECT_EQ(TargetKind(Ritual(), "Target_use_crystals"), -1);
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(TargetKind(Ritual(), "c" + std::to_string(i)), 2) << i;
        for (const char* shard : kShards)
            EXPECT_FALSE(Carries(shard)) << shard;
        EXPECT_FALSE(Carries(kFake));
        EXPECT_EQ(Held(), "");
        ExpectCrystalsOn({7, 6, 5, 4, 3, 2, 1});
    }
};

TEST_F(RitualTest, TheFakeCrystalThenTheShardsAndThreeExchangesEndTheStory) {
    Enter(kRitual);
    // The sample data's pair animations are the lines: nine pairs that connect every
    // place, none of a place with itself.
    std::vector<std::pair<int, int>> pairs;
    {
        Zestra::QuietLookups quiet;
        for (int lo = 1; lo <= 7; ++lo)
            for (int hi = lo; hi <= 7; ++hi)
                if (g_pHxAnimationRegistry->GetAnimation(RitualPairFile(lo, hi)))
                    pairs.push_back({lo, hi});
    }
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 2}, {1, 7}, {2, 3}, {2, 6}, {3, 4}, {3, 5}, {4, 5}, {5, 6},
                                                         {6, 7}}));
    EXPECT_EQ(Message(), "What's there behind the shrubs?");
    EXPECT_EQ(Rules(), "");
    // Nothing to lay: no work, the hint points back and is kept.
    EXPECT_FALSE(RitualWork());
    const HintAnswer none = Hint();
    EXPECT_FALSE(none.used);
    EXPECT_TRUE(On(none, "Target_Back"));
    EXPECT_EQ(AnswerTo("Target_use_crystals"), "Place to perform a ritual. Daemon said that if I want Jackob free I must "
                                            "put all six crystal shards here.");

    // The fake crystal carried: work here, and the hint shows where it goes.
    Run({Grant(kFake, "Fake Crystal")});
    EXPECT_TRUE(RitualWork());
    const HintAnswer lay = Hint();
    EXPECT_TRUE(lay.used);
    EXPECT_TRUE(On(lay, "Target_use_crystals"));
    EXPECT_EQ(Message(), "The fake crysals should be set here...");

    const std::vector<DriverStep> laying = RitualLayingPath();
    size_t next = 0;
    RunThrough(laying, next, "carry inventrory_fake_crystal to Target_use_crystals");
    EXPECT_TRUE(Ritual().m_bFakeCrystalSet);
    EXPECT_FALSE(Ritual().m_bCrystalsSet);
    EXPECT_FALSE(Carries(kFake));
    EXPECT_EQ(Held(), "");
    EXPECT_TRUE(Playing(kFolder + std::string("use_fake_crystal.xml")));
    EXPECT_EQ(Ritual().m_iCurState, 0);
    EXPECT_EQ(AnswerTo("Target_use_crystals"),
              "I've put a fake crystal shard - so the last thing - place the rest five pieces here.");

    // Four shards, then five without the fake crystal taken at the river: refused, kept.
    TakeFakeCrystalAtRiver(false);
    GrantShards(4);
    EXPECT_FALSE(RitualWork());
    Run({Carry(kShards[0], "Target_use_crystals"), Wait(800)});
    EXPECT_EQ(Message(), "I have to collect all FIVE crystal shards before starting to perform a ritual.");
    Run({Grant(kShards[4], "Crystal Shard")});
    EXPECT_TRUE(RitualWork());
    Run({Carry(kShards[0], "Target_use_crystals"), Wait(800)});
    EXPECT_EQ(Message(), "I have not enough crystals, I need somehow to find one more...");
    EXPECT_FALSE(Ritual().m_bCrystalsSet);
    for (const char* shard : kShards)
        EXPECT_TRUE(Carries(shard)) << shard;

    // Taken at the river: the shards laid start the puzzle at once.
    TakeFakeCrystalAtRiver();
    RunThrough(laying, next, "carry inventrory_crystal_shard_cnt1 to Target_use_crystals");
    EXPECT_TRUE(Ritual().m_bCrystalsSet);
    ExpectPuzzleStarted();
    Run({Wait(1000)});
    EXPECT_TRUE(Visible("7_n"));
    EXPECT_TRUE(Visible("7_n_l"));
    EXPECT_TRUE(RitualWork());
    // The hint button skips now; the scene's own hint points back.
    EXPECT_FALSE(Ritual().MakeHint());
    int x = 0, y = 0;
    ASSERT_TRUE(Hints().PointsAt(0, x, y));
    EXPECT_TRUE(On({false, true, x, y}, "Target_Back"));

    // The first click only selects.
    const std::vector<DriverStep> exchanges = RitualExchangePath();
    next = 0;
    RunThrough(exchanges, next, "press c1");
    EXPECT_EQ(Ritual().SelectedPlace(), 1);
    EXPECT_EQ(Glows(), "-------");
    EXPECT_FALSE(PairPlaying(1, 7));
    RunThrough(exchanges, next, "press c7");
    EXPECT_EQ(Ritual().SelectedPlace(), 0);
    EXPECT_TRUE(PairPlaying(1, 7));
    ExpectCrystalsOn({1, 6, 5, 4, 3, 2, 7});
    EXPECT_EQ(Glows(), "rwwrwwr");
    RunThrough(exchanges, next, "press c6");
    ExpectCrystalsOn({1, 2, 5, 4, 3, 6, 7});
    EXPECT_EQ(Glows(), "rrwrwrr");
    // The last exchange wins on its click.
    RunThrough(exchanges, next, "press c5");
    ExpectCrystalsOn({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(Glows(), "rrrrrrr");
    EXPECT_EQ(Ritual().m_iCurState, 2);
    EXPECT_TRUE(Playing(kWinGame));
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(TargetKind(Ritual(), "c" + std::to_string(i)), -1) << i;
    EXPECT_TRUE(Hints().m_bSkipMode) << "skip mode stays until the next entry";
    EXPECT_TRUE(RitualWork());

    // Back to the clearing one second after the win has played.
    RunWhile([&] { return Playing(kWinGame); });
    const float ended = hxGetGameTime();
    WaitUntil(ended, 0.8f);
    EXPECT_EQ(game.State(), kRitual);
    Run({exchanges.begin() + long(next), exchanges.end()});
    EXPECT_EQ(game.State(), kClearing);
    EXPECT_GE(hxGetGameTime(), ended + 1.0f);
    EXPECT_FALSE(Hints().m_bSkipMode);

    // The clearing shows the ending and the game ends.
    game.AdvanceMs(600);
    EXPECT_TRUE(SceneOf<TScreen_16>(kClearing).StoryPlays());
    Run(ClearingEndingPath());
    EXPECT_EQ(game.State(), kGameEnd);
}

TEST_F(RitualTest, TheShardsFirstThenTheFakeCrystalAndAGameSavedInThePuzzle) {
    TakeFakeCrystalAtRiver();
    Enter(kRitual);
    GrantShards(5);
    EXPECT_TRUE(RitualWork());
    Run({Carry(kShards[0], "Target_use_crystals"), Wait(1000)});
    EXPECT_TRUE(Ritual().m_bCrystalsSet);
    EXPECT_EQ(Ritual().m_iCurState, 0);
    for (const char* shard : kShards)
        EXPECT_FALSE(Carries(shard)) << shard;
    EXPECT_EQ(AnswerTo("Target_use_crystals"), "I've put all five original pieces here. So now I have to fool daemon and "
                                            "put the fake crystal shard here.");
    EXPECT_FALSE(RitualWork());
    Run({Grant(kFake, "Fake Crystal"), Carry(kFake, "Target_use_crystals")});
    ExpectPuzzleStarted();
    const float started = Hints().m_fSkipStartTime;

    // A pair without a line: no exchange, the glows set, the selection cleared.
    Run({Wait(1000), Press("c1"), Press("c7"), Wait(1000), Press("c1"), Press("c4")});
    ExpectCrystalsOn({1, 6, 5, 4, 3, 2, 7});
    EXPECT_FALSE(PairPlaying(1, 4));
    EXPECT_EQ(Glows(), "rwwrwwr");
    EXPECT_EQ(Ritual().SelectedPlace(), 0);

    // Away at 12.9 s of the skip: whole seconds are kept.
    WaitUntil(started, 12.9f);
    LeaveBy("Target_Back", kClearing);
    EXPECT_NEAR(Ritual().m_fSkipPassedTime, 12.9f, 0.05f);
    EXPECT_EQ(SavedAttribute("Screen_16P1", "m_fSkipPassedTime"), "12");
    SaveAndRestart("Player", 6);
    ASSERT_EQ(game.State(), kClearing);
    EXPECT_TRUE(Ritual().m_bCrystalsSet);
    EXPECT_TRUE(Ritual().m_bFakeCrystalSet);
    EXPECT_EQ(Ritual().m_iCurState, 1);
    // The clearing shows what lies at the ritual place.
    EXPECT_TRUE(Visible("crystals"));
    EXPECT_TRUE(Visible("fake_crystal"));

    game.EnterState(kRitual);
    EXPECT_NEAR(hxGetGameTime() - Hints().m_fSkipStartTime, 12.0f, 0.05f);
    EXPECT_TRUE(Hints().m_bSkipMode);
    game.AdvanceMs(600);
    ExpectCrystalsOn({1, 6, 5, 4, 3, 2, 7});
    EXPECT_TRUE(Visible("1_n"));
    EXPECT_EQ(Rules().rfind("Exchange crystals", 0), 0u);
    EXPECT_EQ(Glows(), "-------");
    Run({Press("c1"), Press("c4")});
    EXPECT_EQ(Glows(), "rwwrwwr");
    ExpectCrystalsOn({1, 6, 5, 4, 3, 2, 7});

    // Saved codes that are no arrangement of the seven crystals load as the start.
    const std::vector<std::vector<std::pair<std::string, std::string>>> edits = {
        {{"m_iCode3", "0"}},
        {{"m_iCode1", "1"}, {"m_iCode2", "1"}, {"m_iCode3", "3"}, {"m_iCode4", "4"}, {"m_iCode5", "5"},
         {"m_iCode6", "6"}, {"m_iCode7", "7"}},
    };
    for (const auto& edit : edits) {
        ReloadEdited("Screen_16P1", edit);
        ASSERT_EQ(game.State(), kRitual);
        ExpectCrystalsOn({7, 6, 5, 4, 3, 2, 1});
    }
}

TEST_F(RitualTest, TheSkipWinsAsTheCrystalsStandAndTheSolvedRitualLeavesAgain) {
    TakeFakeCrystalAtRiver();
    Enter(kRitual);
    GrantShards(5);
    Run({Grant(kFake, "Fake Crystal")});
    Run(RitualLayingPath());
    ASSERT_EQ(Ritual().m_iCurState, 1);
    Skip();
    EXPECT_EQ(Ritual().m_iCurState, 2);
    EXPECT_TRUE(Playing(kWinGame));
    ExpectCrystalsOn({7, 6, 5, 4, 3, 2, 1});
    EXPECT_TRUE(Hints().m_bSkipMode);

    // Pressed again once the win has played: nothing replays, the way back keeps its time.
    RunWhile([&] { return Playing(kWinGame); });
    const float leave = Ritual().PendingLeaveTime();
    ASSERT_GT(leave, 0.0f);
    game.Click("GAMEMENU_skip_button");
    EXPECT_FALSE(Playing(kWinGame));
    EXPECT_EQ(Ritual().PendingLeaveTime(), leave);
    EXPECT_EQ(Ritual().m_iCurState, 2);
    ASSERT_TRUE(game.RunUntilState(kClearing, 400));

    // Entered again once solved: back after two seconds.
    game.AdvanceMs(600);
    EXPECT_TRUE(RitualWork());
    game.EnterState(kRitual);
    const float entered = hxGetGameTime();
    WaitUntil(entered, 1.8f);
    EXPECT_EQ(game.State(), kRitual);
    EXPECT_EQ(Ritual().m_iCurState, 2);
    ASSERT_TRUE(game.RunUntilState(kClearing, 400));
    EXPECT_GE(hxGetGameTime(), entered + 2.0f);
}

} // namespace screen_16p1_test
