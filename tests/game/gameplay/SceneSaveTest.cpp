// The scene base's element of a saved game: a scene with every kind of record and flights
// in the air survives a save and a load into a new object; hostile elements are bounded;
// a load of the progress word alone; leaving a scene during a flight.
#include "engine/anim/AnimationContainer.h"
#include "platform/Random.h"
#include "tests/game/gameplay/SearchTest.h"

#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <tinyxml.h>

namespace scene_save_test {

// The fixture's own widgets come first and are kept. The added ones give the other kinds of record
// something to bind to. It is a free function because the constructor needs the list before the
// base class exists.
std::vector<LayoutWidget> SaveWidgets() {
    std::vector<LayoutWidget> widgets = SearchTest::Widgets();
    for (const LayoutWidget& w :
         std::vector<LayoutWidget>{{"Target_door", 100, 100, 80, 80, 0}, {"Target_well", 300, 100, 80, 80, 0},
                                   {"u_hammer", 500, 100, 60, 40, 0},    {"p_key", 100, 600, 60, 40, 0},
                                   {"s_glow", 700, 100, 60, 40, 0},      {"t_map", 900, 100, 60, 40, 0},
                                   {"h_mark", 600, 550, 60, 40, 0},      {"x_hidden", 850, 600, 60, 40, 0}})
        widgets.push_back(w);
    return widgets;
}

std::string Print(const TiXmlNode& node) {
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.CStr();
}

class SceneSaveTest : public SearchTest {
protected:
    SceneSaveTest() : SearchTest(SaveWidgets()) {}

    // The element the scene writes, as its scene element holds it.
    static std::string Save(THiddenObjectGame& scene) {
        // The element's name plays no part in loading: the hand-written texts below use S as the
        // root, and LoadSceneState is handed whatever the root is.
        TiXmlElement element("Screen_Fixture");
        scene.SaveSceneState(&element);
        return Print(element);
    }
    void Load(THiddenObjectGame& scene, const std::string& text, bool stateOnly = false) {
        TiXmlDocument document;
        document.Parse(text.c_str());
        // A failed assertion here leaves only this helper, not the calling test. The document ends
        // with the call, so a scene has to copy whatever it wants to keep.
        ASSERT_FALSE(document.Error()) << text;
        scene.LoadSceneState(document.RootElement(), stateOnly);
    }
    std::unique_ptr<NotingScene> NewScene() {
        // This scene belongs to the test and not to the game, so the object list, cursor and hint
        // manager are connected by hand to those of the running game.
        auto scene = std::make_unique<NotingScene>();
        scene->objectsList = &game.App().mObjectList;
        scene->cursor = &game.App().mCursor;
        scene->hint = &game.App().mHintManager;
        return scene;
    }
    // Leaving and entering again: every animation stops (those built in code are
    // released), the trails go, the widgets come back from their layout.
    void Reenter(THiddenObjectGame& left) {
        g_pHxAnimationRegistry->StopAll();
        g_pHxManager->DeleteAllParticleTrails();
        // The scene drops its own references to the flights, whose animations and trails went in
        // the two steps before. Without this it would go on holding what has been released.
        left.ForgetFlights();
        g_pHxManager->UnloadLayout("search.xml");
        g_pHxManager->LoadLayout("search.xml", false);
    }
};

TEST_F(SceneSaveTest, ASceneWithFlightsInTheAirSurvivesASaveAndLoad) {
    // The stencil, task and hint records are brought in by loading an element; the other kinds are
    // added through the scene's own methods below.
    Load(search, "<S><HiddenObjectGame><StencilObject InventoryWidget=\"inventory_cross\" Widget=\"s_glow\"/>"
                 "<TaskObject widgetName=\"t_map\" taskItemName=\"map\" bVisible=\"0\" bHidden=\"1\"/>"
                 "<taskObjectsFoundList name=\"map\"/><HintObject widgetName=\"h_mark\" bVisible=\"1\" bHidden=\"0\"/>"
                 "</HiddenObjectGame></S>");
    // The single byte 0xfc is the u umlaut. In the saved text it must appear as the two UTF-8
    // bytes c3 bc, and after the load as the one byte again.
    const std::string key = "Schl\xfcssel"; // in the stored code page
    search.AddHiddenObject("vase", "i_vase1", 1, "", true, true, false, false);
    search.AddHiddenObject("vase", "i_vase2", 1, "", true, true, true, true);
    search.AddHiddenObject(key, "i_key", 2, "inventory_cross", true, true, false, false);
    search.AddHiddenObject("ring", "i_ring", 3, "", false, false, false, false);
    search.AddTargetObject("Target_door", 5);
    search.AddUsableObject("Target_well", "u_hammer", true, 14, false);
    search.AddPickableObject("p_key", "inventory_bowl", "Sch\xfcssel", "s_glow", false, true);
    search.hideObjects.push_back("x_hidden");
    search.FillObjectList();
    search.m_iCurState = 2;
    // Two flights are started, one of a hidden piece and one of a hint mark. The 300 ms leave both
    // in the air when the scene is saved.
    game.Click("i_vase1");
    game.Click("h_mark");
    game.AdvanceMs(300);
    const AnimationContainer* flight = search.hiddenObjects[0].pieces[0].Animation.Get();
    ASSERT_NE(flight, nullptr);
    // Frame and trail are copied now, because Reenter releases the animation that flight points
    // at.
    const int savedFrame = flight->currentFrame, savedTrail = search.hiddenObjects[0].pieces[0].trail;
    const std::string first = Save(search);
    EXPECT_NE(first.find("displayName=\"Schl\xc3\xbcssel\""), std::string::npos) << first;
    EXPECT_NE(first.find("<Animation"), std::string::npos);

    Reenter(search);
    EXPECT_FALSE(search.IsFlyOutRunning());
    auto restored = NewScene();
    Load(*restored, first);
    const std::string second = Save(*restored);
    // A load shows the whole frame it resumes at: only the fractions differ.
    const std::regex fraction("m_fCurrentFrame=\"[^\"]*\"");
    EXPECT_EQ(std::regex_replace(second, fraction, ""), std::regex_replace(first, fraction, ""));
    EXPECT_EQ(restored->hiddenObjects.at(1).displayName, key);
    EXPECT_EQ(restored->pickableObjects.at(0).invName, "Sch\xfcssel");

    // The flights go on from the saved frame, restyled for flight, with new trails.
    const THiddenObjectPiece& piece = restored->hiddenObjects[0].pieces[0];
    ASSERT_TRUE(piece.Animation);
    EXPECT_EQ(piece.Animation.Get()->currentFrame, savedFrame);
    EXPECT_NE(piece.trail, 0);
    EXPECT_NE(piece.trail, savedTrail);
    EXPECT_EQ(Int("i_vase1", "Layer"), 0);
    EXPECT_EQ(Int("i_vase1", "zOrder"), 64);
    EXPECT_TRUE(restored->hintObjects.at(0).animation);

    // Byte for byte once a load has shown whole frames.
    Reenter(*restored);
    auto again = NewScene();
    Load(*again, second);
    EXPECT_EQ(Save(*again), second);

    // The new scene notes the find exactly once, so the end of the resumed flight reports to the
    // object that was loaded and not to the one that started it.
    FinishFlights(*again);
    EXPECT_EQ(again->calls, std::vector<std::string>{"found i_vase1"});
    EXPECT_TRUE(again->hintObjects.at(0).bHidden);
}

TEST_F(SceneSaveTest, HostileElementsAreBounded) {
    // Forty pieces go beyond the limit of 30, and the count attribute agrees with them, so only
    // the limit itself can cut the list.
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += "<SubObject Widget=\"i_vase1\" bAccesible=\"1\"/>";
    struct Row {
        const char* what;
        std::string element;
        std::function<void(NotingScene&)> expect;
    };
    // The number of pieces kept is the smallest of the count, the pieces present and the limit of
    // 30: a count of 1000 with three pieces gives 3, and 40 with forty gives 30. A count that
    // reads as zero or less drops the whole object, even if a piece is present.
    const Row rows[] = {
        {"a count beyond the pieces present",
         "<HiddenObject count=\"1000\" displayName=\"a\"><SubObject Widget=\"i_vase1\"/><SubObject Widget=\"i_vase2\"/>"
         "<SubObject Widget=\"i_vase3\"/></HiddenObject>",
         [](NotingScene& s) { EXPECT_EQ(s.hiddenObjects.at(0).count(), 3); }},
        {"forty pieces", "<HiddenObject count=\"40\" displayName=\"a\">" + forty + "</HiddenObject>",
         [](NotingScene& s) { EXPECT_EQ(s.hiddenObjects.at(0).count(), 30); }},
        {"counts that are no number or below zero",
         "<HiddenObject count=\"x\" displayName=\"a\"><SubObject/></HiddenObject><HiddenObject count=\"-5\" "
         "displayName=\"b\"><SubObject/></HiddenObject>",
         [](NotingScene& s) { EXPECT_TRUE(s.hiddenObjects.empty()); }},
        {"missing attributes read as empty and 0", "<HiddenObject count=\"1\"><SubObject/></HiddenObject><TargetObject/>",
         [](NotingScene& s) {
             EXPECT_EQ(s.hiddenObjects.at(0).displayName, "");
             EXPECT_FALSE(s.hiddenObjects.at(0).pieces.at(0).bAccesible);
             EXPECT_EQ(s.targetObjects.at(0).cursorKind, 0);
             EXPECT_FALSE(s.bGameEndCalled);
             EXPECT_EQ(s.m_iCurState, 0);
         }},
        {"widgets that do not exist are registered and bind nothing",
         "<TargetObject Widget=\"Target_nowhere\" Cursor=\"5\"/><HiddenObject count=\"1\" displayName=\"a\"><SubObject "
         "Widget=\"i_nowhere\"><Animation startFrame=\"0\" endFrame=\"99\" currentFrame=\"5\"/></SubObject></HiddenObject>",
         [](NotingScene& s) {
             EXPECT_EQ(s.targetObjects.at(0).widgetName, "Target_nowhere");
             EXPECT_FALSE(s.hiddenObjects.at(0).pieces.at(0).Animation);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto scene = NewScene();
        Load(*scene, "<S><HiddenObjectGame>" + row.element + "</HiddenObjectGame></S>");
        row.expect(*scene);
    }
    struct Flag {
        const char* text;
        bool set;
    };
    // A flag is read as the number its text begins with, and anything but 0 sets it: 12abc counts
    // as 12, while x counts as 0.
    for (const Flag& flag : {Flag{"x", false}, Flag{"0", false}, Flag{"1", true}, Flag{"12abc", true}}) {
        SCOPED_TRACE(flag.text);
        auto scene = NewScene();
        Load(*scene, std::string("<S><HiddenObjectGame bGameEndCalled=\"") + flag.text + "\"/></S>");
        EXPECT_EQ(scene->bGameEndCalled, flag.set);
    }

    // Seeded mutations of a valid element: each loads, saves, and stays within bounds.
    search.AddHiddenObject("vase", "i_vase1", 1, "", true, true, false, false);
    search.AddHiddenObject("vase", "i_vase2", 1, "inventory_cross", true, true, false, false);
    search.AddTargetObject("Target_door", 5);
    search.AddUsableObject("Target_well", "u_hammer", true, 14, false);
    search.AddPickableObject("p_key", "inventory_bowl", "Bowl", "s_glow", true, false);
    search.FillObjectList();
    game.Click("i_vase1");
    game.AdvanceMs(100);
    const std::string valid = "<S>" + Save(search) + "</S>";
    // Values of attributes replaced by hostile ones.
    std::vector<size_t> values;
    // Each offset points just past the opening quote, at the first character of a value. For an
    // empty value that is already the closing quote, and a replacement then becomes an insertion.
    for (size_t at = valid.find("=\""); at != std::string::npos; at = valid.find("=\"", at + 1))
        values.push_back(at + 2);
    const char* const hostile[] = {"-1", "2147483647", "99999999999", "x", "", "1000", "-2147483648", "1e9", "0x10"};
    // The fixed seed makes every run try the same mutations, so a failure can be repeated.
    platform::Srand(7);
    for (int i = 0; i < 100; ++i) {
        std::set<size_t, std::greater<size_t>> chosen;
        // One to three offsets are drawn. The set drops duplicates, so a round may change fewer
        // values than it drew.
        for (int k = 1 + platform::Rand() % 3; k > 0; --k)
            chosen.insert(values[size_t(platform::Rand()) % values.size()]);
        // From the end, so that the offsets before stay true.
        std::string mutated = valid;
        // The length is measured in the unchanged text, which the offsets refer to. The 9 is the
        // number of entries in hostile and has to follow it when the list changes.
        for (size_t start : chosen)
            mutated.replace(start, valid.find('"', start) - start, hostile[platform::Rand() % 9]);
        TiXmlDocument document;
        document.Parse(mutated.c_str());
        // None of the replacements contains a quote or an angle bracket, so the text must still
        // parse. An error here would mean that the mutation itself went wrong.
        ASSERT_FALSE(document.Error()) << mutated;
        auto scene = NewScene();
        scene->LoadSceneState(document.RootElement(), false);
        for (const THiddenObject& item : scene->hiddenObjects)
            EXPECT_LE(item.count(), THiddenObject::kMaxPieces);
        Save(*scene);
        // Animations are stopped before the round's scene is destroyed, so none goes on running
        // into the next round.
        g_pHxAnimationRegistry->StopAll();
    }
    Zestra::ClearMissingData();
}

TEST_F(SceneSaveTest, AStateOnlyLoadReadsTheProgressWordAlone) {
    search.AddTargetObject("Target_door", 5);
    search.flyOut_x = 11;
    struct Row {
        const char* element;
        int state;
    };
    // A missing attribute or element leaves the word at 7, whereas text that is no number sets it
    // to 0. The 99, the end flag and Target_well are there to show that nothing else is taken
    // over.
    const Row rows[] = {
        {"<S><HiddenObjectGame m_iCurState=\"3\" flyOut_x=\"99\" bGameEndCalled=\"1\"><TargetObject "
         "Widget=\"Target_well\"/></HiddenObjectGame></S>",
         3},
        {"<S><HiddenObjectGame flyOut_x=\"99\"/></S>", 7},
        {"<S><HiddenObjectGame m_iCurState=\"x\"/></S>", 0},
        {"<S/>", 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.element);
        // 7 is set again for each row because it differs from the other results, 3 and 0, so an
        // untouched value can be told from one that was read.
        search.m_iCurState = 7;
        Load(search, row.element, true);
        EXPECT_EQ(search.m_iCurState, row.state);
        EXPECT_EQ(search.flyOut_x, 11);
        EXPECT_FALSE(search.bGameEndCalled);
        ASSERT_EQ(search.targetObjects.size(), 1u);
        EXPECT_EQ(search.targetObjects[0].widgetName, "Target_door");
    }
}

TEST_F(SceneSaveTest, LeavingDuringAFlightForgetsItAndTheNextEntryResumesTheSavedOne) {
    THiddenObjectGame& first = *game.App().GetScene(STATE_SCREEN_01);
    first.AddHiddenObject("vase", "i_vase1", 1, "", true, true, false, false);
    first.FillObjectList();
    game.Click("i_vase1");
    EXPECT_TRUE(first.IsFlyOutRunning());
    // Leaving has to save the scene before it forgets the flight: afterwards the animation is no
    // longer registered, yet the saved section still holds it.
    game.App().SetState(STATE_SCREEN_01 + 2);
    EXPECT_FALSE(first.IsFlyOutRunning());
    EXPECT_EQ(Registered("i_vase1|flyout"), nullptr);
    EXPECT_NE(game.SaveSection("Screen_01_State").find("<Animation"), std::string::npos);
    first.ResetObjects(true, true, true, false); // touches nothing released

    // Entered again (without its layout the piece finds no widget to fly).
    game.App().SetState(STATE_SCREEN_01);
    // Exactly one object is expected, so entering again must not add the saved record to one left
    // from before.
    ASSERT_EQ(first.hiddenObjects.size(), 1u);
    first.ResetObjects(true, true, true, false);
    EXPECT_TRUE(first.hiddenObjects.empty());
    Zestra::ClearMissingData();
}

} // namespace scene_save_test
