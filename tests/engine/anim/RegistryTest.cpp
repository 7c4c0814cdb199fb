/*
 * Drives the animation registry through its public calls and through editor events sent to the
 * manager, then checks containers, keys, callbacks and the events recorded. Tests on AnimTest
 * cover loading, creating, releasing and playing by name, with Step running the updates that
 * advance playing animations and fire their end callbacks. Tests on Editor work on the registry's
 * separate editor animation: they put keys in directly, send an edit event and compare the keys
 * that result. Both share the fixture's registry and its probe widget "w", whose properties the
 * tracks write. Recorded events pile up until cleared, so tests that count them clear them first
 * where earlier steps would add to the count.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "platform/DebugOutput.h"

#include <cstring>

namespace {

const char* const kFile = R"(<AnimationContainer version="1">
<Track name="w|Count" propertytype="1"><Key frame="0" value="0" flags="0"/><Key frame="30" value="30" flags="0"/></Track>
<TotalRange start="0" end="30"/></AnimationContainer>)";

} // namespace

TEST_F(AnimTest, AFileLoadsOnceAndIsSharedByItsExactName) {
    std::string path = WriteFile("fx/Glow.xml", kFile);
    AnimationContainer* first = registry.GetAnimation(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(registry.GetAnimation(path), first);
    EXPECT_STREQ(first->name, path.c_str());
    // Two requests, one ranges event: the second request is answered from the registry without
    // loading the file again.
    ASSERT_EQ(Count(hxEvAnimationRanges), 1);
    for (const auto& e : Events()) {
        if (e.code == hxEvAnimationRanges) {
            EXPECT_EQ(e.name, path); // the name, not null
        }
    }

    // The path differs from the first in letter case alone. The file layer still finds the file,
    // but the registry compares names exactly, so the file is loaded again into a second
    // container.
    std::string otherCase = dir.Path() + "FX/glow.XML"; // the same file by the file layer
    AnimationContainer* second = registry.GetAnimation(otherCase);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(registry.Count(), 2u);

    // A failed load returns null and leaves no entry behind, so the count stays at 2.
    EXPECT_EQ(registry.GetAnimation(dir.Path() + "none.xml"), nullptr);
    EXPECT_EQ(registry.Count(), 2u);
    WriteFile("late.xml", kFile); // the next request tries again
    EXPECT_EQ(registry.GetAnimation(dir.Path() + "none.xml"), nullptr);
    EXPECT_TRUE(registry.GetAnimation(dir.Path() + "late.xml"));
}

TEST_F(AnimTest, CreatingARegisteredNameGivesTheRegisteredContainer) {
    AnimationContainer* made = registry.CreateAnimation("w|flyout");
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->bRealTime);
    EXPECT_STREQ(made->name, "w|flyout");
    EXPECT_EQ(registry.CreateAnimation("w|flyout"), made);
    EXPECT_EQ(registry.Count(), 1u);
    registry.ReleaseAnimation(made);
    EXPECT_EQ(registry.Count(), 0u);
    registry.ReleaseAnimation(made); // gone: nothing
    registry.ReleaseAnimationByPath("w|flyout");
    // This container lives on the stack and was never registered. Releasing it must leave it
    // alone, since the registry may free only what it holds.
    AnimationContainer stray;
    registry.ReleaseAnimation(&stray);
    EXPECT_EQ(registry.Count(), 0u);
}

TEST_F(AnimTest, ReleasingAllButTheMainMenuKeepsNamesHoldingMainMenu) {
    std::string path = WriteFile("a.xml", kFile);
    registry.CreateAnimation("screen\\MainMenu\\fadeout.xml");
    registry.CreateAnimation("screen\\Screen_01\\door.xml");
    // Differs from the first name in letter case and has no folder, so it is kept only if
    // "mainmenu" is looked for anywhere in the name and without regard to case.
    registry.CreateAnimation("MAINMENUbutton");
    registry.GetAnimation(path);
    hxPathEvent load{};
    load.code = hxEvLoadAnimation;
    std::snprintf(load.path, sizeof load.path, "%s", path.c_str());
    // The answer 1 means the file was loaded. It goes into the editor's own animation, which has
    // to hold tracks here for the check after the release to mean anything.
    EXPECT_EQ(manager.SendEvent(&load, hxDeliverEverything, nullptr), 1);
    ASSERT_FALSE(registry.EditorAnimation()->Tracks().empty());

    registry.ReleaseAllExceptMainMenu();
    std::vector<std::string> left;
    for (const auto& entry : registry.Entries())
        left.push_back(entry.first);
    // Entries come in byte order of their names, so the capital "M" stands before the small "s".
    // The loaded "a.xml" is gone too.
    EXPECT_EQ(left, (std::vector<std::string>{"MAINMENUbutton", "screen\\MainMenu\\fadeout.xml"}));
    EXPECT_TRUE(registry.EditorAnimation()->Tracks().empty());
}

TEST_F(AnimTest, StopAllStopsEverythingAndReleasesTheBuiltOnes) {
    std::string path = WriteFile("a.xml", kFile);
    AnimationContainer* loaded = registry.GetAnimation(path);
    AnimationContainer* built = registry.CreateAnimation("built");
    // SetKey takes the property before the widget, the reverse of the track name "w|Left"; then
    // come the type, the frame and the value as text.
    built->SetKey("Left", "w", 3, 0, "0");
    CallbackProbe a, b;
    loaded->Play(0, 30, false, a.Functor());
    built->Play(0, 30, false, b.Functor());
    Step(5);
    registry.StopAll();
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_EQ(registry.GetAnimation(path), loaded);
    EXPECT_FALSE(loaded->IsPlaying());
    // Five updates of 0.3 frame reach 1.5, shown as frame 1. Stopping leaves the animation there
    // and does not rewind it.
    EXPECT_EQ(loaded->currentFrame, 1);
    // A hundred updates would cover all 30 frames if anything still played. Stopping is not
    // ending, so neither callback may run.
    Step(100);
    EXPECT_EQ(a.runs + b.runs, 0);
}

TEST_F(AnimTest, EndCallbacksMayReleaseTheirOwnAndOtherAnimationsDuringThePass) {
    // Names in pass order: a, b, c, d. a's end releases a and c, registers "aa" (new,
    // waits for the next pass) and registers "d" anew after releasing it (a name the pass
    // has not reached: advanced in this pass).
    Make("x");
    CallbackProbe endA, endB, endC, endD, endNewD;
    // Each animation gets the same two keys and the same short range, so those still registered
    // reach their end in the same pass, in the order of their names.
    auto make = [this](const char* name, CallbackProbe& probe) {
        AnimationContainer* animation = registry.CreateAnimation(name);
        animation->SetKey("Count", "x", 1, 0, "0");
        animation->SetKey("Count", "x", 1, 1, "1");
        animation->Play(0, 1, false, probe.Functor());
        return animation;
    };
    AnimationContainer* a = make("a", endA);
    make("b", endB);
    AnimationContainer* c = make("c", endC);
    make("d", endD);
    AnimationContainer* created = nullptr;
    // Runs inside a's own end callback, in the middle of the registry's pass. Releasing here takes
    // entries away while the pass is walking them, among them the one whose callback is running,
    // so the pass must not rely on an entry or container that a callback may have removed.
    endA.action = [&] {
        registry.ReleaseAnimation(a);
        registry.ReleaseAnimation(c);
        registry.ReleaseAnimationByPath("d");
        AnimationContainer* fresh = registry.CreateAnimation("d");
        fresh->SetKey("Count", "x", 1, 0, "0");
        fresh->Play(1, 0, false, endNewD.Functor()); // ends at its next update
        created = registry.CreateAnimation("aa");
        created->SetKey("Count", "x", 1, 0, "0");
        // Starting at -3 makes any advance visible: the frame is still -3 after the pass only if
        // "aa" was not updated in it.
        created->Play(-3, 0, false, nullptr);
        // Were this to run a full pass, "aa" would move off -3 and the check on its frame below
        // would fail.
        registry.UpdateAll(); // a nested pass does nothing
    };
    endB.action = [&] { registry.ReleaseAnimationByPath("b"); };
    // Steps one update at a time and stops once a has ended, so the checks see the state right
    // after that one pass. The limit of 20 keeps a broken end from looping for good.
    for (int i = 0; i < 20 && endA.runs == 0; ++i)
        Step(1);
    EXPECT_EQ(endA.runs, 1);
    EXPECT_EQ(endB.runs, 1);
    EXPECT_EQ(endC.runs, 0); // released before its turn
    EXPECT_EQ(endD.runs, 0); // released unrun
    EXPECT_EQ(endNewD.runs, 1); // the new "d" was advanced in the same pass
    ASSERT_TRUE(created);
    EXPECT_EQ(created->currentFrame, -3); // "aa" waited
    std::vector<std::string> left;
    for (const auto& entry : registry.Entries())
        left.push_back(entry.first);
    // a, b and c were released by callbacks. The new "d" has ended but stays registered, as an end
    // by itself releases nothing.
    EXPECT_EQ(left, (std::vector<std::string>{"aa", "d"}));
    Step(1);
    EXPECT_GT(created->currentFrame, -3);
}

TEST_F(AnimTest, ACallbackMayStopAllOrReleaseAllDuringThePass) {
    CallbackProbe end;
    // "one" sorts before "screen" and "two", so its callback runs while the other two still wait
    // for their turn in the pass.
    AnimationContainer* one = registry.CreateAnimation("one");
    registry.CreateAnimation("two")->Play(0, 50, false, nullptr);
    registry.CreateAnimation("screen\\mainmenu\\x")->Play(0, 50, false, nullptr);
    one->Play(1, 0, false, end.Functor());
    end.action = [&] {
        registry.StopAll();
        registry.ReleaseAllExceptMainMenu();
    };
    Step(1);
    EXPECT_EQ(end.runs, 1);
    // The name holding "mainmenu" goes as well: StopAll releases containers made by
    // CreateAnimation whatever their name, before the milder release is reached.
    EXPECT_EQ(registry.Count(), 0u);
    EXPECT_TRUE(registry.Entries().empty());
}

// ---- the editor ----

namespace {

// Fills an edit event, cutting names that are too long for its fields. What a and b mean depends
// on the code: first and last frame for deleting keys, start and length for time edits, the
// controller type in a for hxEvSetController.
hxTrackEditEvent Edit(int code, const char* widget, const char* property, int a = 0, int b = 0) {
    hxTrackEditEvent event{};
    event.code = code;
    std::snprintf(event.widget, sizeof event.widget, "%s", widget);
    std::snprintf(event.property, sizeof event.property, "%s", property);
    event.a = a;
    event.b = b;
    return event;
}

} // namespace

class Editor : public AnimTest {
protected:
    // Returns the handler's answer: 0 for the edits and for a new animation, 1 for a file loaded
    // or saved, 2 for one that failed.
    int Send(hxEvent& event) { return manager.SendEvent(&event, hxDeliverEverything, nullptr); }
    // Keys at the frames given, on "w|Count", values equal frames.
    void KeysAt(std::initializer_list<int> frames) {
        for (int f : frames)
            editor().SetKey("Count", "w", 1, f, std::to_string(f).c_str());
    }
    // Lists the key frames of a track in ascending order. "none" means that the track itself is
    // absent; a track left without keys would give an empty string instead.
    std::string Frames(const char* track = "w|Count") {
        auto it = editor().Tracks().find(track);
        if (it == editor().Tracks().end())
            return "none";
        std::string out;
        for (const auto& key : it->second.keys)
            out += (out.empty() ? "" : " ") + std::to_string(key.first);
        return out;
    }
    AnimationContainer& editor() { return *registry.EditorAnimation(); }
};

TEST_F(Editor, KeyAndTimeEditsOnOneTrackOrAllOfAWidget) {
    // Deleting keys includes both ends. Deleting time takes a start and a length: 5 and 4 remove
    // the keys in 5..8, then pull later ones back by 4, so 9 becomes 5 and 12 becomes 8. Inserting
    // -5 at 5 moves 5 to 0, where a key already stands, and one key remains there. A track that
    // loses its last key disappears, and "*" stands for the widget's properties.
    struct Case {
        const char* what;
        std::vector<int> keys;
        int code;
        const char* property;
        int a, b;
        const char* expected;
    } cases[] = {
        {"delete 5..9", {0, 5, 7, 9, 12}, hxEvDeleteKeys, "Count", 5, 9, "0 12"},
        {"delete 5..8", {0, 5, 7, 9, 12}, hxEvDeleteKeys, "Count", 5, 8, "0 9 12"},
        {"delete every key", {3}, hxEvDeleteKeys, "*", 0, 10, "none"},
        {"delete an empty range", {3, 4}, hxEvDeleteKeys, "Count", 9, 1, "3 4"},
        {"insert time", {0, 5, 7}, hxEvInsertTime, "Count", 5, 3, "0 8 10"},
        {"insert negative time onto a key", {0, 5, 7}, hxEvInsertTime, "*", 5, -5, "0 2"},
        {"delete time", {0, 5, 7, 9, 12}, hxEvDeleteTime, "Count", 5, 4, "0 5 8"},
        {"delete all time", {5, 7}, hxEvDeleteTime, "*", 0, 10, "none"},
        {"unknown property", {1}, hxEvDeleteKeys, "Top", 0, 10, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hxEvent fresh{hxEvNewAnimation};
        Send(fresh);
        for (int f : c.keys)
            editor().SetKey("Count", "w", 1, f, "0");
        Events().clear();
        hxTrackEditEvent edit = Edit(c.code, "w", c.property, c.a, c.b);
        EXPECT_EQ(Send(edit), 0);
        EXPECT_EQ(Frames(), c.expected);
        // A matched track reports one change even if no key was touched, as with the range 9..1. A
        // property without a track reports nothing.
        EXPECT_EQ(Count(hxEvAnimationChanged), std::string(c.property) == "Top" ? 0 : 1);
    }
}

TEST_F(Editor, ControllerAndHoldKeysAtTheShownFrame) {
    KeysAt({0, 10});
    hxTrackEditEvent hermite = Edit(hxEvSetController, "w", "Count", 2);
    Send(hermite);
    EXPECT_EQ(editor().Tracks().at("w|Count").controllerType, 2);

    hxShowFrameEvent show{};
    show.code = hxEvShowFrame;
    show.frame = 4;
    show.milliseconds = 0;
    show.apply = 1;
    Send(show);
    EXPECT_EQ(probe->Last(kCount), "4");
    // The event carries no frame: the hold key goes to the frame last shown, here 4. No key is
    // there yet, so one is made with the value shown, and "*" reaches the Count track.
    hxTrackEditEvent hold = Edit(hxEvSetHoldKey, "w", "*");
    Send(hold);
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 4=4/1 10=10/0");
    hxTrackEditEvent clear = Edit(hxEvClearHoldKey, "w", "Count");
    Send(clear);
    // Clearing takes away the hold flag but keeps the key that setting it had made.
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 4=4/0 10=10/0");
    Send(hold);
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 4=4/1 10=10/0");
}

TEST_F(Editor, SelectedKeysMoveAsABlockThatNeverPassesAnUnselectedKey) {
    KeysAt({0, 5, 8});
    hxSelectKeysEvent select{};
    select.code = hxEvSelectKeys;
    std::snprintf(select.widget, sizeof select.widget, "w");
    select.first = 5;
    select.last = 5;
    Send(select);
    // Keys prints frame=value/flags. Flag 2 marks a selected key, as flag 1 marks a hold key.
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 5=5/2 8=8/0");
    hxIntEvent move{};
    move.code = hxEvMoveSelectedKeys;
    // The move by 10 would carry the key from 5 past the unselected one at 8, so it stops at 7.
    // The move by -20 stops at 1, just after the key at 0. The key keeps its value 5 throughout.
    move.value = 10;
    Send(move);
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 7=5/2 8=8/0");
    move.value = -20;
    Send(move);
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 1=5/2 8=8/0");
    select.first = 0;
    select.last = 1;
    select.toggle = 1;
    Send(select); // 0 on, 1 off
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/2 1=5/0 8=8/0");
    select.toggle = 0;
    select.first = 8;
    select.last = 8;
    Send(select); // the others lose the mark
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 1=5/0 8=8/2");
}

TEST_F(Editor, RangesAndKeyListing) {
    KeysAt({0, 5, 50});
    hxSetRangesEvent ranges{};
    ranges.code = hxEvSetRanges;
    ranges.workingStart = 1;
    ranges.workingEnd = 50;
    ranges.totalStart = 2;
    ranges.totalEnd = 60;
    Send(ranges);
    ASSERT_EQ(Count(hxEvAnimationRanges), 1);
    EXPECT_EQ(Events().back().name, "(null)"); // the editor's own animation has no name
    EXPECT_EQ(Events().back().a, 1);
    // The event carries the working start in a and the total end in d.
    EXPECT_EQ(Events().back().d, 60);
    Events().clear();
    hxWidgetKeysEvent list{};
    list.code = hxEvListKeys;
    std::memset(list.widget, 'w', sizeof list.widget); // unterminated: read up to its end
    Send(list);
    EXPECT_EQ(Count(hxEvKeyListed), 0);
    std::snprintf(list.widget, sizeof list.widget, "w");
    Send(list);
    std::vector<int> frames;
    for (const auto& e : Events()) {
        if (e.code == hxEvKeyListed)
            frames.push_back(e.a);
    }
    // The key at 0 lies before both range starts, 1 and 2, so it is not listed.
    EXPECT_EQ(frames, (std::vector<int>{5, 50}));
}

TEST_F(Editor, RecordingTurnsPropertyChangesIntoKeys) {
    hxByteEvent record{};
    record.code = hxEvRecordKeys;
    record.value = 1;
    Send(record);
    EXPECT_TRUE(registry.recordKeys);
    editor().SetFrame(20, 0, false);
    Events().clear();
    probe->SetPropertyByName("Count", "7", 0);
    // The first recorded change on a property without a track makes two keys: the new value at the
    // shown frame 20, and a key at frame 0 holding 0. Together they count as one change event.
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 20=7/0");
    EXPECT_EQ(Count(hxEvAnimationChanged), 1);
    probe->SetPropertyByName("Count", "9", 0); // the key at the shown frame takes it
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 20=9/0");
    // Giving a new value to a key that exists sends no further change event, so the count stays at
    // 1.
    EXPECT_EQ(Count(hxEvAnimationChanged), 1);
    probe->SetPropertyByName("Count", "11", hxSetNotifyAlways); // playback's writes are not recorded
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 20=9/0");
    // Playing the editor's own frames does not record either.
    hxShowFrameEvent show{};
    show.code = hxEvShowFrame;
    show.frame = 10;
    show.apply = 1;
    Send(show);
    // Frame 10 is halfway between 0 and 9; the 4.5 becomes 4 in an integer property. Recording is
    // still on, yet this write leaves no key at 10.
    EXPECT_EQ(probe->Last(kCount), "4");
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 20=9/0");
    record.value = 0;
    Send(record);
    probe->SetPropertyByName("Count", "1", 0);
    EXPECT_EQ(Keys(editor(), "w|Count"), "0=0/0 20=9/0");
}

TEST_F(Editor, FilesNewAnimationsAndMotionPathSettings) {
    KeysAt({0, 4});
    hxPathEvent save{};
    save.code = hxEvSaveAnimation;
    std::snprintf(save.path, sizeof save.path, "%s", (dir.Path() + "missing/a.xml").c_str());
    // The folder "missing" was never made, so the save fails and answers 2.
    EXPECT_EQ(Send(save), 2);
    std::snprintf(save.path, sizeof save.path, "%s", (dir.Path() + "a.xml").c_str());
    EXPECT_EQ(Send(save), 1);

    hxEvent fresh{hxEvNewAnimation};
    Events().clear();
    EXPECT_EQ(Send(fresh), 0);
    EXPECT_TRUE(editor().Tracks().empty());
    EXPECT_EQ(Count(hxEvAnimationChanged), 1);
    EXPECT_EQ(Count(hxEvAnimationRanges), 1);

    hxPathEvent load{};
    load.code = hxEvLoadAnimation;
    std::snprintf(load.path, sizeof load.path, "%s", (dir.Path() + "a.xml").c_str());
    EXPECT_EQ(Send(load), 1);
    EXPECT_EQ(Frames(), "0 4");
    std::snprintf(load.path, sizeof load.path, "%s", (dir.Path() + "b.xml").c_str());
    EXPECT_EQ(Send(load), 2);
    // A failed load does not bring back the earlier keys: the editor's animation is left empty.
    EXPECT_EQ(Frames(), "none");
    EXPECT_EQ(registry.Count(), 0u); // the editor's animation is never registered

    hxMotionPathEvent path{};
    path.code = hxEvMotionPathSettings;
    path.show = 0;
    path.pathStart = 3;
    path.pathEnd = 9;
    Send(path);
    EXPECT_FALSE(registry.showMotionPath);
    EXPECT_EQ(registry.pathStart, 3);
    EXPECT_EQ(registry.pathEnd, 9);
}

TEST_F(Editor, MotionPathFollowsTheTracksWithinTheLimits) {
    editor().SetKey("Left", "w", 3, 2, "10");
    editor().SetKey("Left", "w", 3, 4, "30");
    probe->SetPropertyByName("Top", "7", 0);
    hxTrackEditEvent hold = Edit(hxEvSetHoldKey, "w", "Left");
    editor().SetFrame(2, 0, false);
    // The hold falls on the key at frame 2, the shown frame, so Left stays at 10 until the key at
    // 4.
    Send(hold);
    std::vector<MotionPathPoint> points;
    editor().CollectMotionPath("w", points);
    // One point for each frame from the first key to the last: 2, 3 and 4. Without the hold, frame
    // 3 would lie between 10 and 30 instead of at 10.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].x, 10);
    EXPECT_EQ(points[0].y, 7); // no Top track: the widget's own value
    EXPECT_TRUE(points[0].atKey && points[0].hold);
    EXPECT_EQ(points[1].x, 10);
    EXPECT_FALSE(points[1].atKey);
    EXPECT_EQ(points[2].x, 30);
    // The limit cuts off frame 2 and leaves the points for 3 and 4.
    registry.pathStart = 3;
    points.clear();
    editor().CollectMotionPath("w", points);
    EXPECT_EQ(points.size(), 2u);
    points.clear();
    editor().CollectMotionPath("nobody", points);
    EXPECT_TRUE(points.empty());
}

TEST_F(AnimTest, AMissingFileAskedForWithAnEndCallbackEndsAtTheNextUpdate) {
    // Each kind of request for "missing.xml": the callback never runs inside the call,
    // once at the next update, and again once for a second request.
    struct Case {
        const char* what;
        enum { kFrames, kTotal, kWorking } range;
    } cases[] = {{"frames", Case::kFrames}, {"total range", Case::kTotal}, {"working range", Case::kWorking}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ScopedDebugCapture debug;
        CallbackProbe end;
        auto play = [&] {
            switch (c.range) {
            case Case::kTotal:
                return registry.PlayAnimationTotalRange("missing.xml", false, end.Functor());
            case Case::kWorking:
                return registry.PlayAnimationWorkingRange("missing.xml", false, end.Functor());
            default:
                return registry.PlayAnimation("missing.xml", 0, 90, false, end.Functor());
            }
        };
        // Although the file cannot be loaded, a container marked standIn is registered under its
        // name and returned, so that there is something for the next update to end and to pass to
        // the callback as sender.
        AnimationContainer* standIn = play();
        ASSERT_NE(standIn, nullptr);
        EXPECT_EQ(end.runs, 0);
        EXPECT_TRUE(debug.Contains("\"missing.xml\" can not be loaded"));
        Step(1);
        EXPECT_EQ(end.runs, 1);
        EXPECT_EQ(end.sender, standIn);
        Step(5);
        EXPECT_EQ(end.runs, 1);
        // Found again by its name; played again, it ends again at the next update.
        EXPECT_EQ(registry.GetAnimation("missing.xml"), standIn);
        EXPECT_EQ(play(), standIn);
        Step(1);
        EXPECT_EQ(end.runs, 2);
        // Takes the name out again, so that the next case starts with "missing.xml" unregistered.
        registry.ReleaseAnimation(standIn);
    }
}

TEST_F(AnimTest, AMissingFileWithoutAnEndOrLoopingPlaysNothing) {
    CallbackProbe end;
    // With no callback there is nobody to tell of an end, and a looping animation has none. Both
    // requests therefore return null and register nothing.
    EXPECT_EQ(registry.PlayAnimation("missing.xml", 0, 10, false, nullptr), nullptr);
    EXPECT_EQ(registry.PlayAnimationTotalRange("missing.xml", true, end.Functor()), nullptr);
    Step(3);
    EXPECT_EQ(end.runs, 0);
    EXPECT_EQ(registry.Count(), 0u);
    // A file that loads plays as asked.
    std::string path = WriteFile("real.xml", R"(<AnimationContainer version="1"><Track name="w|Count" propertytype="1"><Key frame="0" value="1" flags="0" /><Key frame="3" value="4" flags="0" /></Track><TotalRange start="0" end="3" /></AnimationContainer>)");
    AnimationContainer* real = registry.PlayAnimationTotalRange(path, false, end.Functor());
    ASSERT_NE(real, nullptr);
    EXPECT_FALSE(real->standIn);
    Step(9); // frames at 30 a second: 0.3 of a frame per update
    EXPECT_EQ(end.runs, 0);
    // Nine updates reach frame 2.7, short of 3; fifteen would reach 4.5, so the end falls among
    // these six and the last key's value 4 stays.
    Step(6);
    EXPECT_EQ(end.runs, 1);
    EXPECT_EQ(probe->count, 4);
    // Over the working range: from its first frame to its last, then the end.
    std::string working = WriteFile("working.xml", R"(<AnimationContainer version="1"><Track name="w|Count" propertytype="1"><Key frame="0" value="1" flags="0" /><Key frame="30" value="31" flags="0" /></Track><WorkingRange start="10" end="20" /><TotalRange start="0" end="30" /></AnimationContainer>)");
    AnimationContainer* part = registry.PlayAnimationWorkingRange(working, false, end.Functor());
    ASSERT_NE(part, nullptr);
    // Playing writes its first frame at once, before any update: the value is the frame plus 1, so
    // frame 10 gives 11. Forty updates cover 12 frames, enough for the 10 up to frame 20, which
    // leaves 21.
    EXPECT_EQ(probe->count, 11);
    Step(40);
    EXPECT_EQ(end.runs, 2);
    EXPECT_EQ(probe->count, 21);
}
