// The range-finder played by presses: the sign and the ring refused before the camp's
// lantern, then sign 3 and the ring dragged into its window; the five controls set and
// checked, the story, the task, the two rewards and the way back to the hill. A partial
// check, the crystal eye refused while the controls are played, the reset, the skip, and
// the check whose win was cut short by a leave or a restart; the sign drawn as held in
// every stage, also after a load. And the whole puzzle solved by what its pictures and
// words show: the clue read off the journal's page that the camp's lantern brings, the
// controls' positions off their marks, scales and words.
#include "framework/MissingData.h"
#include "game/gameplay/Scene.h"
#include "game/scenes/chapter1/Screen_02.h"
#include "game/scenes/chapter3/RangeFinderRules.h"
#include "game/scenes/chapter3/Screen_20.h"
#include "game/scenes/chapter3/Screen_20P1.h"
#include "tests/game/scenes/DrawnPictures.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/game/scenes/chapter3/Screen_20Paths.h"
#include "platform/WindowMessages.h"
#include "tools/sampledata/Manifest.h"

#include <cctype>
#include <cmath>
#include <map>

namespace screen_20p1_test {

using namespace testing_support;
using namespace testing_support::steps;

const int kCamp = 9, kHill = 45, kRangeFinder = 46;
const char* const kCorrect[5] = {
    "screen\\Screen_20_p1\\A_correct.xml", "screen\\Screen_20_p1\\B_correct.xml", "screen\\Screen_20_p1\\C_correct.xml",
    "screen\\Screen_20_p1\\D_correct.xml", "screen\\Screen_20_p1\\E_correct.xml",
};

class RangeFinderTest : public SceneFixture {
protected:
    explicit RangeFinderTest(int difficulty = 1) : SceneFixture({"Player", 3, false, ""}) { SetDifficulty(difficulty); }
    TScreen_20P1& Finder() { return SceneOf<TScreen_20P1>(kRangeFinder); }
    void TakeLantern() { SceneOf<TScreen_02>(kCamp).m_bLatternTaken = true; }
    // Entered with the lantern taken, the controls' stage started.
    void EnterControls() {
        TakeLantern();
        Enter(kRangeFinder);
        Run(RangeFinderLensPath());
        ASSERT_EQ(Finder().m_iCurState, 1);
    }
    std::vector<bool> CorrectPlaying() {
        std::vector<bool> playing;
        for (const char* path : kCorrect)
            playing.push_back(Playing(path));
        return playing;
    }
};

class RangeFinderProfessional : public RangeFinderTest {
protected:
    RangeFinderProfessional() : RangeFinderTest(3) {}
};

TEST_F(RangeFinderTest, TheLensTheControlsAndTheCheckGiveTheMagnifyingGlass) {
    Enter(kRangeFinder);
    // Refused, and the message window says why: nothing turns.
    const float sign = Float("signs_s", "TileAnimFrameIndex"), ring = Float("LENS_obod", "Rotate");
    game.Click("signs_s");
    game.AdvanceMs(500);
    EXPECT_EQ(Message(), "I'd better know the correct sign for this thumbnail to make the range-finder working. I think "
                         "I can find it out in the archeologist's tent at the camp downside.");
    EXPECT_TRUE(Visible("hint_text"));
    EXPECT_EQ(game.Property("hint_text", "Text"), Message());
    Run({TurnLensRing(), Wait(500)});
    EXPECT_EQ(Message(), "I don't know the correct focal number to put this range-finder on focus. I'd better search "
                         "for it in the archeologist's tent at the camp downside.");
    EXPECT_TRUE(Visible("hint_text"));
    EXPECT_EQ(Float("signs_s", "TileAnimFrameIndex"), sign);
    EXPECT_EQ(Float("LENS_obod", "Rotate"), ring);
    EXPECT_FALSE(Visible("HIGHLIGHT_LENS"));
    EXPECT_EQ(Finder().m_iSignID, 1);
    std::vector<int> visited;
    EXPECT_FALSE(Finder().HasOpenTask(visited));

    TakeLantern();
    const std::vector<DriverStep> lens = RangeFinderLensPath();
    size_t next = 0;
    RunThrough(lens, next, "press signs_s");
    RunThrough(lens, next, "press signs_s");
    EXPECT_EQ(Finder().m_iSignID, 3);
    EXPECT_EQ(Finder().m_iCurState, 0) << "the ring is not in its window";
    Run({lens.begin() + long(next), lens.end()});
    EXPECT_EQ(Finder().m_iCurState, 1);
    EXPECT_FLOAT_EQ(Finder().m_fObodAngle, kLensSnapAngle);
    EXPECT_NEAR(Float("LENS_obod", "Rotate"), 159.0f, 0.01f);
    EXPECT_FALSE(Registered("signs_s"));
    EXPECT_FALSE(Registered("LENS_obod"));
    EXPECT_TRUE(Registered("video"));
    EXPECT_TRUE(Hints().m_bSkipMode);
    EXPECT_EQ(Hints().m_CallBackName, "s_20P1_skip");
    EXPECT_EQ(game.App().mInGameMenu.m_strFinalAction.rfind("This intricate range-finder", 0), 0u);

    Run(RangeFinderControlsPath());
    EXPECT_EQ(Finder().m_iARotID, 1);
    EXPECT_EQ(Finder().m_iBState, 3);
    EXPECT_FLOAT_EQ(Float("B_krut", "Top"), 254.5f);
    EXPECT_EQ(Finder().m_iCState, 0);
    EXPECT_EQ(Float("0_c", "TileAnimFrameIndex"), 0.0f);
    EXPECT_EQ(Float("1_c", "TileAnimFrameIndex"), 1.0f);
    EXPECT_EQ(Finder().m_iDRotID, 1);
    EXPECT_TRUE(Finder().m_bEState);

    const std::vector<DriverStep> win = RangeFinderWinPath();
    next = 0;
    RunThrough(win, next, "press video");
    EXPECT_FALSE(Registered("video"));
    EXPECT_EQ(CorrectPlaying(), std::vector<bool>(5, true));
    RunWhile([&] { return Finder().m_iCurState == 1; });
    EXPECT_EQ(Finder().m_iCurState, 2);
    EXPECT_TRUE(Finder().StoryPlays());
    EXPECT_FALSE(Hints().m_bSkipMode);
    RunWhile([&] { return Finder().m_iCurState == 2; }, 600);
    EXPECT_EQ(Finder().m_iCurState, 3);
    EXPECT_TRUE(game.App().HasTask("task_loc_20_way_to_cave"));
    RunThrough(win, next, "wait 2500 ms");
    RunThrough(win, next, "press magnifying_glass");
    EXPECT_TRUE(Carries("inventory_magnifying_glass"));
    RunThrough(win, next, "press crystal_eye_1");
    EXPECT_TRUE(Carries("inventory_crystal_eye1"));
    const float taken = hxGetGameTime();
    WaitUntil(taken, 1.8f);
    EXPECT_EQ(game.State(), kRangeFinder);
    Run({win.begin() + long(next), win.end()});
    EXPECT_EQ(game.State(), kHill);
    EXPECT_FALSE(Visible("Target_Screen_20_p1"));
    EXPECT_FALSE(Visible("crystal_eye"));
}

TEST_F(RangeFinderTest, APartialCheckTheRefusedEyeTheResetAndTheSkip) {
    EnterControls();
    // Only C and E right.
    Run({Press("0_c"), Press("tumblr"), Press("video"), Wait(100)});
    EXPECT_EQ(CorrectPlaying(), (std::vector<bool>{false, false, true, false, true}));
    Run({Wait(2000)});
    EXPECT_TRUE(Registered("video"));
    EXPECT_EQ(Finder().m_iCurState, 1);

    // The eye is refused while the controls are played, and the hint is not spent on it.
    game.Click("crystal_eye_1");
    EXPECT_EQ(Message(), "I need to solve puzzle first...");
    EXPECT_FALSE(Carries("inventory_crystal_eye1"));
    EXPECT_TRUE(Visible("crystal_eye_1"));
    EXPECT_FALSE(Finder().MakeHint());

    // The reset keeps the ring and the stage.
    Run({Press("A_krut"), Wait(500)});
    Finder().ResetPuzzle();
    EXPECT_EQ(Finder().m_iARotID, 5);
    EXPECT_EQ(Finder().m_iCState, 1);
    EXPECT_FALSE(Finder().m_bEState);
    EXPECT_EQ(Finder().m_iCurState, 1);
    EXPECT_FLOAT_EQ(Finder().m_fObodAngle, kLensSnapAngle);

    // The skip solves: the knobs turn right and the story follows.
    Skip();
    EXPECT_EQ(Finder().m_iCurState, 2);
    EXPECT_EQ(Finder().m_iARotID, 1);
    EXPECT_EQ(Finder().m_iDRotID, 1);
    EXPECT_TRUE(Playing("screen\\Screen_20_p1\\A_krut2.xml"));
    EXPECT_TRUE(Finder().StoryPlays());
    // Leaving while it is told: an entry in stage 2 tells it again.
    LeaveBy("Target_Back", kHill);
    Enter(kRangeFinder);
    EXPECT_TRUE(Finder().StoryPlays());
    RunWhile([&] { return Finder().m_iCurState == 2; }, 600);
    EXPECT_EQ(Finder().m_iCurState, 3);
    EXPECT_TRUE(Registered("magnifying_glass"));
}

// All five right, then away before a correct animation has ended: the win comes on the
// next entry.
TEST_F(RangeFinderTest, ALeaveBeforeTheWinStillSolvesOnReentry) {
    EnterControls();
    Run(RangeFinderControlsPath());
    Run({Press("video")});
    ASSERT_FALSE(Registered("video"));
    LeaveBy("Target_Back", kHill);
    Enter(kRangeFinder);
    RunWhile([&] { return Finder().m_iCurState == 1; });
    EXPECT_EQ(Finder().m_iCurState, 2);
    EXPECT_TRUE(Finder().StoryPlays());
}

TEST_F(RangeFinderProfessional, ARestartBeforeTheWinStillSolves) {
    EnterControls();
    Run(RangeFinderControlsPath());
    Run({Press("video")});
    ASSERT_FALSE(Registered("video"));
    SaveAndRestart("Player", 5);
    ASSERT_EQ(game.State(), kRangeFinder);
    EXPECT_EQ(SavedAttribute("Screen_20P1", "m_fObodAngle"), "2.775074");
    RunWhile([&] { return Finder().m_iCurState == 1; });
    EXPECT_EQ(Finder().m_iCurState, 2);
    // The knobs' end frames are shown as saved.
    EXPECT_EQ(Finder().m_iARotID, 1);
    EXPECT_EQ(Finder().m_iDRotID, 1);
}

// The sign the thumbnail draws (its frame n - 1 shows sign n) is the one the scene holds, in
// every stage, as played and after a save and a load.
TEST_F(RangeFinderTest, TheSignDrawnIsTheOneHeldInEveryStageAfterALoad) {
    auto drawn = [&] { return int(std::lround(Float("signs_s", "TileAnimFrameIndex"))) + 1; };
    std::vector<DriverStep> solve = RangeFinderControlsPath();
    solve.push_back(Press("video"));
    const struct {
        const char* what;
        std::vector<DriverStep> play; // on from the row before
        int stage;
    } rows[] = {
        {"sign 3, the ring outside its window", {Press("signs_s"), Wait(500), Press("signs_s"), Wait(500)}, 0},
        {"the ring in its window: the controls", {TurnLensRing(), Wait(800)}, 1},
        {"the controls reset", {Press("GAMEMENU_reset_button"), Wait(500)}, 1},
        {"solved, the story told", solve, 2},
        {"the story over", {}, 3},
    };
    TakeLantern();
    Enter(kRangeFinder);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Run(row.play);
        RunWhile([&] { return Finder().m_iCurState < row.stage; }, 600);
        ASSERT_EQ(Finder().m_iCurState, row.stage);
        EXPECT_EQ(Finder().m_iSignID, 3);
        EXPECT_EQ(drawn(), Finder().m_iSignID);
        SaveAndReload();
        ASSERT_EQ(game.State(), kRangeFinder);
        EXPECT_EQ(Finder().m_iCurState, row.stage);
        EXPECT_EQ(Finder().m_iSignID, 3);
        EXPECT_EQ(drawn(), Finder().m_iSignID);
    }
}

// Without the story's files the win's story ends at once: the panel it hid comes back with
// the rewards, also after a restart in the story's stage.
TEST(RangeFinderStory, WithoutItsFilesThePanelComesBackWithTheRewards) {
    GameDriver::Options options;
    options.player = "Player";
    options.missingFiles = {"screen/Trailer_20_p1"};
    GameDriver game(options);
    dynamic_cast<TScreen_02&>(*game.App().GetScene(kCamp)).m_bLatternTaken = true;
    game.EnterState(kRangeFinder);
    game.AdvanceMs(1000);
    RunSteps(game, RangeFinderLensPath());
    RunSteps(game, RangeFinderControlsPath());
    RunSteps(game, {Press("video"), Wait(5000)});
    auto& finder = dynamic_cast<TScreen_20P1&>(*game.App().GetScene(kRangeFinder));
    EXPECT_EQ(finder.m_iCurState, 3);
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());

    finder.m_iCurState = 2; // restarted while the story was told
    game.App().SetState(kHill);
    game.RunFrames(1);
    game.App().SetState(kRangeFinder);
    game.AdvanceMs(1000);
    EXPECT_EQ(finder.m_iCurState, 3);
    EXPECT_FALSE(game.App().mInventory.IsPanelHidden());
    Zestra::ClearMissingData();
}

// ---- solved by looking ----

// The control a letter names: the press target whose words begin with it ("C: 0",
// "E: off") or that lies under a picture of the letter alone (a knob).
std::vector<const sampledata::WidgetEntry*> Control(const sampledata::LayoutEntry& layout, const std::string& letter) {
    std::vector<const sampledata::WidgetEntry*> found;
    for (const sampledata::WidgetEntry& target : layout.widgets) {
        if (target.role != "target" || target.name.rfind("Target_", 0) == 0)
            continue;
        const std::string words = target.frameCaptions.empty() ? target.caption : target.frameCaptions.front();
        bool named = words == letter || words.rfind(letter + ":", 0) == 0;
        for (const sampledata::WidgetEntry& label : layout.widgets)
            named = named || (label.role == "decor" && label.caption == letter && Holds(target, CentreX(label), CentreY(label)));
        if (named)
            found.push_back(&target);
    }
    return found;
}

TEST_F(RangeFinderTest, SolvedByWhatItsPicturesAndWordsShow) {
    // The lantern taken in the camp's tent close-up brings the journal's page on the
    // range-finder: the page the journal opens on.
    Enter(kCamp, {{"inventory_raw_gas", "Raw Gas"}, {"inventory_lighter", "Lighter"}});
    Run({Wait(600), Press("tr021_skip"), Wait(600), Press("Target_zoom_3"), Wait(600),
         Carry("inventory_raw_gas", "z3_lantern"), Wait(600), Carry("inventory_lighter", "z3_lantern"), Wait(600),
         Press("z3_lantern"), Wait(1500), Press("GAMEMENU_BookTarget"), Wait(1000)});
    ASSERT_TRUE(game.App().mInGameMenu.IsJournalOpen());
    const std::string page =
        TInGameMenu::JournalPageOf(game.App().GetTasks().at(size_t(game.App().mInGameMenu.JournalPage())));
    const sampledata::LayoutEntry& note = Drawn(page);
    for (const sampledata::WidgetEntry& drawing : note.widgets)
        EXPECT_TRUE(game.HasWidget(drawing.name) && Visible(drawing.name)) << drawing.name << " of " << page;
    // What the note draws: a sign, and a lens ring whose mark stands in the window of its
    // housing.
    const sampledata::WidgetEntry& noteSign =
        Picture(note, [](const sampledata::WidgetEntry& w) { return w.glyphs.size() == 1; }, "sign");
    const sampledata::WidgetEntry& noteLens = Picture(note, [](const sampledata::WidgetEntry& w) { return w.hasMark; }, "lens");
    const sampledata::WidgetEntry& noteWindow =
        Picture(note, [](const sampledata::WidgetEntry& w) { return w.hasWindow; }, "focal window");
    ASSERT_FALSE(noteSign.glyphs.empty());
    EXPECT_NEAR(Turn(float(noteLens.mark) - float(noteWindow.windowFrom + noteWindow.windowTo) / 2), 0.0f,
                float(noteWindow.windowTo - noteWindow.windowFrom) / 2);
    game.Click("journal_close");
    game.AdvanceMs(800);

    Enter(kRangeFinder);
    const sampledata::LayoutEntry& finder = Drawn("screen\\Screen_20_p1\\layout.xml");
    // The ring, dragged by its mark along its band until the mark stands in the window.
    const sampledata::WidgetEntry& ring = Picture(
        finder, [](const sampledata::WidgetEntry& w) { return w.hasMark && w.shape == "ring" && w.role == "target"; },
        "lens ring");
    const sampledata::WidgetEntry& window =
        Picture(finder, [](const sampledata::WidgetEntry& w) { return w.hasWindow; }, "focal window");
    const float windowAt = float(window.windowFrom + window.windowTo) / 2;
    const float cx = CentreX(ring), cy = CentreY(ring), band = float(ring.rect.w) * 0.43f;
    auto pointAt = [&](float degrees, int& x, int& y) {
        x = int(std::lround(cx + band * std::cos(degrees * 3.14159265f / 180)));
        y = int(std::lround(cy - band * std::sin(degrees * 3.14159265f / 180)));
    };
    const float markAt = float(ring.mark) + Float(ring.name, "Rotate");
    const float turn = Turn(windowAt - markAt);
    int x = 0, y = 0;
    pointAt(markAt, x, y);
    game.MouseMessageAt(platform::WM_LBUTTONDOWN, x, y);
    for (int step = 1; step <= 12; ++step) {
        pointAt(markAt + turn * float(step) / 12, x, y);
        game.MoveToAt(x, y);
    }
    game.MouseMessageAt(platform::WM_LBUTTONUP, x, y);
    game.AdvanceMs(300);
    const float markNow = float(ring.mark) + Float(ring.name, "Rotate");
    EXPECT_LE(std::fabs(Turn(markNow - windowAt)), float(window.windowTo - window.windowFrom) / 2 + 0.01f);
    EXPECT_TRUE(Visible("HIGHLIGHT_LENS")) << "the ring glows in its window";

    // The thumbnail turned on until it shows the note's sign.
    const sampledata::WidgetEntry& thumbnail =
        Picture(finder, [](const sampledata::WidgetEntry& w) { return w.glyphs.size() > 1; }, "sign thumbnail");
    auto shown = [&] { return thumbnail.glyphs.at(size_t(std::lround(Float(thumbnail.name, "TileAnimFrameIndex")))); };
    for (int press = 0; press < 6 && shown() != noteSign.glyphs.front(); ++press)
        Run({Press(thumbnail.name), Wait(500)});
    EXPECT_EQ(shown(), noteSign.glyphs.front());
    game.AdvanceMs(800);
    EXPECT_TRUE(Visible("A_krut") && Visible("Target_formula_1")) << "the controls come alive";
    EXPECT_FALSE(Visible("HIGHLIGHT_LENS"));

    // The formula plates: what each control wants.
    std::map<std::string, std::string> wants;
    for (const sampledata::WidgetEntry& plate : finder.widgets)
        if (plate.name.rfind("Target_formula_", 0) == 0) {
            EXPECT_TRUE(Visible(plate.name));
            const size_t is = plate.caption.find(" = ");
            if (is != std::string::npos)
                wants[plate.caption.substr(0, is)] = plate.caption.substr(is + 3);
        }
    ASSERT_EQ(wants.size(), 5u);

    // Knobs: the number on the plate under the knob that its mark points at.
    for (const char* letter : {"A", "D"}) {
        const std::vector<const sampledata::WidgetEntry*> knobs = Control(finder, letter);
        ASSERT_EQ(knobs.size(), 1u) << letter;
        const sampledata::WidgetEntry& knob = *knobs.front();
        const sampledata::WidgetEntry& scale = Picture(
            finder, [&](const sampledata::WidgetEntry& w) { return !w.dial.empty() && Holds(w, CentreX(knob), CentreY(knob)); },
            "knob's scale");
        auto pointed = [&] { return PointedAt(scale, float(knob.mark) + Float(knob.name, "Rotate")); };
        for (int press = 0; press < 6 && pointed() != wants[letter]; ++press)
            Run({Press(knob.name), Wait(500)});
        EXPECT_EQ(pointed(), wants[letter]) << letter;
    }
    // The slider: the number level with its middle, beside its track.
    {
        const std::vector<const sampledata::WidgetEntry*> sliders = Control(finder, "B");
        ASSERT_EQ(sliders.size(), 1u);
        const sampledata::WidgetEntry& slider = *sliders.front();
        std::vector<const sampledata::WidgetEntry*> numbers;
        for (const sampledata::WidgetEntry& w : finder.widgets)
            if (w.role == "decor" && w.caption.size() == 1 && std::isdigit(static_cast<unsigned char>(w.caption[0])) &&
                w.rect.x + w.rect.w <= slider.rect.x && w.rect.x + w.rect.w >= slider.rect.x - 20)
                numbers.push_back(&w);
        ASSERT_EQ(numbers.size(), 5u);
        auto level = [&] {
            const float middle = Float(slider.name, "Top") + float(slider.rect.h) / 2;
            const sampledata::WidgetEntry* nearest = numbers.front();
            for (const sampledata::WidgetEntry* n : numbers)
                if (std::fabs(CentreY(*n) - middle) < std::fabs(CentreY(*nearest) - middle))
                    nearest = n;
            return nearest;
        };
        const sampledata::WidgetEntry* wanted = nullptr;
        for (const sampledata::WidgetEntry* n : numbers)
            wanted = n->caption == wants["B"] ? n : wanted;
        ASSERT_NE(wanted, nullptr);
        // Grabbed, its top follows the pointer: let go where its middle is level with it.
        game.Press(slider.name);
        const int toY = int(std::lround(CentreY(*wanted) - float(slider.rect.h) / 2));
        game.MoveToAt(int(CentreX(slider)), toY);
        game.MouseMessageAt(platform::WM_LBUTTONUP, int(CentreX(slider)), toY);
        game.AdvanceMs(300);
        EXPECT_EQ(level()->caption, wants["B"]);
    }
    // Switch C: the button that says the wanted position, lit once pressed.
    {
        const std::vector<const sampledata::WidgetEntry*> positions = Control(finder, "C");
        ASSERT_EQ(positions.size(), 3u);
        const sampledata::WidgetEntry* wanted = nullptr;
        for (const sampledata::WidgetEntry* p : positions)
            wanted = p->caption == "C: " + wants["C"] ? p : wanted;
        ASSERT_NE(wanted, nullptr);
        Run({Press(wanted->name), Wait(300)});
        for (const sampledata::WidgetEntry* p : positions)
            EXPECT_EQ(Float(p->name, "TileAnimFrameIndex"), p == wanted ? 0.0f : 1.0f) << p->name;
        ASSERT_EQ(wanted->frameFills.size(), 2u);
        auto luma = [](uint32_t argb) { return ((argb >> 16) & 0xFF) * 299 + ((argb >> 8) & 0xFF) * 587 + (argb & 0xFF) * 114; };
        EXPECT_GT(luma(wanted->frameFills[0]), luma(wanted->frameFills[1])) << "the position held is lit";
    }
    // Switch E: pressed until its words say the wanted state.
    {
        const std::vector<const sampledata::WidgetEntry*> switches = Control(finder, "E");
        ASSERT_EQ(switches.size(), 1u);
        const sampledata::WidgetEntry& e = *switches.front();
        auto says = [&] { return e.frameCaptions.at(size_t(std::lround(Float(e.name, "TileAnimFrameIndex")))); };
        for (int press = 0; press < 2 && says() != "E: " + wants["E"]; ++press)
            Run({Press(e.name), Wait(300)});
        EXPECT_EQ(says(), "E: " + wants["E"]);
    }

    // The check: the story, the task and the magnifying glass.
    const sampledata::WidgetEntry& check =
        Picture(finder, [](const sampledata::WidgetEntry& w) { return w.caption == "Check"; }, "check button");
    Run({Press(check.name)});
    RunWhile([&] { return Finder().m_iCurState == 1; });
    EXPECT_TRUE(Finder().StoryPlays());
    RunWhile([&] { return Finder().m_iCurState == 2; }, 600);
    EXPECT_TRUE(game.App().HasTask("task_loc_20_way_to_cave"));
    Run({Wait(2500), Press("magnifying_glass"), Wait(1000)});
    EXPECT_TRUE(Carries("inventory_magnifying_glass"));
}

} // namespace screen_20p1_test
