// The lists of objects to find in the bottom panel, on the sample data's panel layout:
// the text list's labels, its slots and its saved element, the picture list's fade-ins
// across a save, and the list that shows nothing.
#include "engine/ui/hxTextLabel.h"
#include "game/gameplay/HiddenObjectsList.h"
#include "game/gameplay/HiddenObjectsListDummy.h"
#include "game/gameplay/HiddenObjectsListPic.h"
#include "platform/DebugOutput.h"
#include "tests/game/gameplay/SceneTest.h"

#include <tinyxml.h>

namespace hidden_objects_list_test {

// The tests work on the list objects owned by the running game, so what they write appears in the
// real panel labels. Content and settings carry over between steps of a test, which is why they
// clear the list or set the item size first.
class HiddenObjectsListTest : public SceneTest {
protected:
    THiddenObjectsList& List() { return game.App().mObjectList; }
    // A missing widget, or one that is not a text label, gives -1. It cannot be mistaken for 0,
    // which is a real value.
    int StrikeLength(const std::string& label) {
        auto* text = dynamic_cast<hxTextLabel*>(game.FindWidget(label));
        return text ? text->StrikeOutLength : -1;
    }
    // The element the list writes, printed.
    template <class L>
    static std::string Saved(const L& list) {
        // The list adds its own element under the parent it is given, and the parent's name plays
        // no part here. The text includes the parent, so it can go through Parsed and back into
        // LoadState.
        TiXmlElement parent("Screen_05H1_State");
        list.SaveState(&parent);
        TiXmlPrinter printer;
        parent.Accept(&printer);
        return printer.CStr();
    }
    // The colour is text of the form 0xAARRGGBB. Base 16 accepts the 0x, and the shift leaves the
    // top byte: 0xabffffff gives 0xab, which is 171.
    unsigned Alpha(const std::string& widget) { return unsigned(std::stoul(Text(widget, "Color"), nullptr, 16) >> 24); }
    // The element is returned by value because the document dies with this function; TinyXML
    // copies the children along with it. The text must have a root element, since a failed EXPECT
    // does not stop before the dereference.
    static TiXmlElement Parsed(const char* xml) {
        TiXmlDocument document;
        document.Parse(xml);
        EXPECT_FALSE(document.Error()) << xml;
        return *document.RootElement();
    }
};

const char* const kToFind = "0xffdfb473";
const char* const kWaiting = "0xffe37948";
const char* const kFound = "0xabffffff";

TEST_F(HiddenObjectsListTest, ALabelShowsItsItemAsItIsFound) {
    struct Row {
        const char* name;
        int count, found;
        bool big, namesOnly;
        const char* text;
        const char* color;
        const char* strikeOut;
        int strikeLength;
    };
    // A count of 1 shows the bare name, and a higher one adds found/count unless only names are
    // wanted. The item "6" is written once per piece: 3 gives "666", and one found strikes a
    // single character and already changes the colour. Names starting with * or the #difference
    // item leave the label empty. A strike length of 0 goes with the ordinary labels, struck or
    // not.
    const Row rows[] = {
        {"ring", 1, 0, false, false, "ring", kToFind, "0", 0},
        {"ring", 1, 1, false, false, "ring", kFound, "1", 0},
        {"pitcher", 3, 0, false, false, "pitcher(0/3)", kToFind, "0", 0},
        {"pitcher", 3, 2, false, false, "pitcher(2/3)", kToFind, "0", 0},
        {"pitcher", 3, 3, false, false, "pitcher(3/3)", kFound, "1", 0},
        {"pitcher", 3, 2, false, true, "pitcher", kToFind, "0", 0},
        {"*bonus", 1, 0, false, false, "", kToFind, "0", 0},
        {"6", 3, 0, false, false, "666", kToFind, "0", 0},
        {"6", 3, 1, false, false, "666", kFound, "1", 1},
        {"#difference", 2, 1, false, false, "", kToFind, "0", 0},
        {"ring", 1, 0, true, false, "ring", kToFind, "0", 0},
        {"pitcher", 3, 1, true, false, "pitcher(1/3)", kToFind, "0", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.found) + "/" + std::to_string(row.count) +
                     (row.big ? " big" : "") + (row.namesOnly ? " names only" : ""));
        // The #difference row blanks this text, so it is written again for each row. Otherwise the
        // rows after it would find it empty.
        game.FindWidget("gamemenu_centraltext")->SetPropertyByName("Text", "Find the differences", 1);
        List().SetBigItems(row.big);
        List().SetOption(row.namesOnly);
        // Emptying the list puts the row's item in the first slot, the one whose labels are
        // checked.
        List().ClearItems();
        List().AddItem(row.name, 0, row.count, false);
        // Rows with nothing found skip the call, so they check what AddItem writes by itself.
        if (row.found > 0)
            List().SetFoundCount(row.name, row.found);
        const std::string label = row.big ? "HOList_BItem1" : "HOList_Item1";
        EXPECT_FALSE(List().IsEmpty());
        EXPECT_EQ(Text(label, "Text"), row.text);
        EXPECT_EQ(Text(label, "Color"), row.color);
        EXPECT_EQ(Text(label, "StrikeOut"), row.strikeOut);
        EXPECT_EQ(StrikeLength(label), row.strikeLength);
        // The two sizes have separate sets of labels, and just one set is shown at a time.
        EXPECT_EQ(Int("HOList_BItem1", "Visible"), row.big ? 1 : 0);
        EXPECT_EQ(Int("HOList_Item1", "Visible"), row.big ? 0 : 1);
        EXPECT_EQ(Text("gamemenu_centraltext", "Text"),
                  std::string(row.name) == "#difference" ? "" : "Find the differences");
    }
}

TEST_F(HiddenObjectsListTest, ADependencyRecoloursItsLabelOnlyWhenTheListIsStruckAgain) {
    Widget("i_key");
    Widget("i_box");
    // The scene needs this record to get from the widget i_key to the item "key", whose label it
    // recolours at the end.
    scene->AddHiddenObject("key", "i_key", 0, "", true, true, false, false);
    List().SetBigItems(false);
    List().AddItem("key", 0, 1, false);
    List().AddItem("box", 1, 1, false);
    // This stores the dependency without touching the label, so the colour is still that of an
    // item to find. ApplyStrikeOut then paints it.
    List().SetItemDependency("box", true);
    EXPECT_EQ(Text("HOList_Item2", "Color"), kToFind);
    List().ApplyStrikeOut(scene);
    EXPECT_EQ(Text("HOList_Item2", "Color"), kWaiting);
    // The scene's own change recolours at once.
    scene->SetHiddenObjectDependency("i_key", true);
    EXPECT_EQ(Text("HOList_Item1", "Color"), kWaiting);
}

TEST_F(HiddenObjectsListTest, TheListHoldsTwelveItemsOrNineBigOnes) {
    platform::ScopedDebugCapture debug;
    List().SetBigItems(false);
    // Thirteen items for twelve slots: the last one is refused with a message and is missing from
    // the save as well, not merely from the panel.
    for (int i = 1; i <= 13; ++i)
        List().AddItem("item" + std::to_string(i), i, 2, false);
    EXPECT_EQ(Text("HOList_Item12", "Text"), "item12(0/2)");
    EXPECT_TRUE(debug.Contains("no slot left for \"item13\""));
    EXPECT_EQ(Saved(List()).find("item13"), std::string::npos);

    // Big items: nine slots, searched by name no further.
    List().SetBigItems(true);
    // The twelve items are still stored, but in this mode the search stops after nine slots. The
    // tenth is not reached, so its found number stays 0 in the save.
    List().SetFoundCount("item10", 1);
    EXPECT_NE(Saved(List()).find("displayName=\"item10\" sortOrder=\"10\" count=\"2\" numFound=\"0\""),
              std::string::npos);
    List().ClearItems();
    // Ten big items for nine slots: big9 takes the last label and big10 is dropped.
    for (int i = 1; i <= 10; ++i)
        List().AddItem("big" + std::to_string(i), i, 1, false);
    EXPECT_EQ(Text("HOList_BItem9", "Text"), "big9");
    EXPECT_EQ(Saved(List()).find("big10"), std::string::npos);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(Int("HOList_Item" + std::to_string(i), "Visible"), 0) << i;
}

TEST_F(HiddenObjectsListTest, TheTextListComesBackFromItsSavedElement) {
    List().SetBigItems(false);
    // Slots follow the order of adding, not the sort order: ring with 4 stays ahead of vase with
    // 2. The last argument of the vase sets its dependency, which the save writes as
    // m_bHasDependency.
    List().AddItem("ring", 4, 1, false);
    List().AddItem("vase", 2, 3, true);
    List().AddItem("\xC4pfel", 7, 2, false); // Windows-1252 in the game, UTF-8 in the file
    List().SetFoundCount("vase", 2);
    List().SetFoundCount("ring", 1);
    const std::string saved = Saved(List());
    EXPECT_NE(saved.find("<HiddenObjectsList version=\"1\" usedCount=\"3\">"), std::string::npos) << saved;
    EXPECT_NE(saved.find("displayName=\"vase\" sortOrder=\"2\" count=\"3\" numFound=\"2\" m_bHasDependency=\"1\""),
              std::string::npos)
        << saved;

    // The one byte C4 becomes the two bytes C3 84 in the file, and loading must turn them back for
    // the label.
    EXPECT_NE(saved.find("displayName=\"\xC3\x84pfel\""), std::string::npos) << saved;

    TiXmlElement parent = Parsed(saved.c_str());
    // Cleared first, so that what is checked next can come only from the saved element.
    List().ClearItems();
    EXPECT_TRUE(List().IsEmpty());
    List().LoadState(&parent);
    // Comparing the printed form covers every saved field at once. The label checks after it show
    // that loading also paints the panel, including the waiting colour, with no separate
    // ApplyStrikeOut.
    EXPECT_EQ(Saved(List()), saved);
    EXPECT_EQ(Text("HOList_Item1", "StrikeOut"), "1");
    EXPECT_EQ(Text("HOList_Item2", "Text"), "vase(2/3)");
    EXPECT_EQ(Text("HOList_Item2", "Color"), kWaiting);
    EXPECT_EQ(Text("HOList_Item3", "Text"), "\xC4pfel(0/2)");
}

TEST_F(HiddenObjectsListTest, AHostileSavedListLoadsWithinTheSlots) {
    List().SetBigItems(false);
    // The element promises 1000 items and holds 13, while the list has 12 slots. Loading has to
    // stop at the smallest of the three.
    std::string xml = "<State><HiddenObjectsList version=\"1\" usedCount=\"1000\">";
    xml += "<Item/>"; // every attribute missing
    // Numbering starts at 2 because the empty item takes the first slot, so item12 lands in slot
    // 12 and item13 is the one too many.
    for (int i = 2; i <= 13; ++i)
        xml += "<Item displayName=\"item" + std::to_string(i) + "\" count=\"-5\" numFound=\"99999999999\"/>";
    xml += "</HiddenObjectsList></State>";
    TiXmlElement parent = Parsed(xml.c_str());
    List().LoadState(&parent);
    // Missing attributes give an empty name and zero counts. The counter is left out only for a
    // count of 1, so a count of 0 shows it.
    EXPECT_EQ(Text("HOList_Item1", "Text"), "(0/0)");
    // Counts held within an item's pieces, found pieces within its count.
    EXPECT_EQ(Text("HOList_Item12", "Text"), "item12(0/0)");
    EXPECT_NE(Saved(List()).find("usedCount=\"12\""), std::string::npos);
    EXPECT_EQ(Saved(List()).find("-5"), std::string::npos);
    EXPECT_EQ(Saved(List()).find("99999999999"), std::string::npos);

    // Fewer items than promised: those there are.
    TiXmlElement few = Parsed("<State><HiddenObjectsList usedCount=\"5\"><Item displayName=\"a\" count=\"1\"/>"
                              "</HiddenObjectsList></State>");
    // Loading replaces the content: the twelve items from before are gone and one is left.
    List().LoadState(&few);
    EXPECT_NE(Saved(List()).find("usedCount=\"1\""), std::string::npos);
    TiXmlElement none = Parsed("<State/>");
    // A parent without the list's element empties the list instead of leaving the old items.
    List().LoadState(&none);
    EXPECT_TRUE(List().IsEmpty());
}

TEST_F(HiddenObjectsListTest, ThePictureListResumesItsFadeInsAfterALoad) {
    THiddenObjectsListPic& pictures = game.App().mPictureList;
    Widget("pic_ring");
    Widget("pic_vase", 200, 100);
    // The ring's picture had ten frames of its appear left: five of waiting, five of fading in.
    TiXmlElement parent = Parsed(R"(<State><HiddenObjectsListPic version="1" bListVisible="1" AnimationEndTime="330">
        <Item displayName="ring" count="1" numFound="0" LeadingFramesCount="10"><Widget name="pic_ring"/>
          <AppearAnimation bRealTime="1" bPaused="0" bLoop="0" startFrame="0" endFrame="15" currentFrame="5"
            m_fCurrentFrame="5.000000"/></Item>
        <Item displayName="vase" count="2" numFound="0" LeadingFramesCount="0"><Widget name="pic_vase"/></Item>
        <Item displayName="found" count="1" numFound="1" LeadingFramesCount="0"><Widget name="pic_found"/>
          <AppearAnimation bRealTime="1" bPaused="1" bLoop="0" startFrame="0" endFrame="5" currentFrame="5"
            m_fCurrentFrame="5.000000"/></Item>
        <Item displayName="no widget" count="1"/>
        </HiddenObjectsListPic></State>)");
    // Made before the load, which looks for the widgets by the names in the element.
    Widget("pic_found");
    pictures.LoadState(&parent);
    EXPECT_FALSE(pictures.IsEmpty());
    // Four items were saved, but the one without a widget has no picture to show and is left out.
    EXPECT_EQ(pictures.Entries().size(), 3u);
    EXPECT_EQ(Int("pic_found", "Visible"), 0); // complete
    EXPECT_EQ(Int("pic_ring", "Visible"), 1);
    // The vase comes right after: it waits for the ring's frames.
    pictures.AddItem("vase", 0, 2, false);
    // The saved 330 ms at 33 ms a frame make 10 frames, which replace the 0 loaded for this entry.
    EXPECT_EQ(pictures.Entries().at("vase").leadingFrames, 10);

    // Four frames take the ring from frame 5 to 9 of 15. Its fade starts at 10, so both pictures
    // are still fully transparent.
    game.AdvanceMs(4 * 33);
    EXPECT_EQ(Alpha("pic_ring"), 0u);
    EXPECT_EQ(Alpha("pic_vase"), 0u);
    // Ten frames have now passed, with 10 ms to spare. The ring has finished, and the vase, done
    // with its ten waiting frames, has barely begun.
    game.AdvanceMs(6 * 33 + 10);
    EXPECT_EQ(Alpha("pic_ring"), 255u);
    EXPECT_LT(Alpha("pic_vase"), 40u);
    // Six more frames cover the five the vase needs to fade in.
    game.AdvanceMs(6 * 33);
    EXPECT_EQ(Alpha("pic_vase"), 255u);

    // Found: the picture goes; the save holds the entries in name order.
    pictures.SetFoundCount("vase", 2);
    EXPECT_EQ(Int("pic_vase", "Visible"), 0);
    const std::string saved = Saved(pictures);
    // The end time is written as time remaining, and with both fades over it is 0.
    EXPECT_NE(saved.find("bListVisible=\"1\" AnimationEndTime=\"0\""), std::string::npos) << saved;
    EXPECT_LT(saved.find("\"found\""), saved.find("\"ring\""));
    EXPECT_LT(saved.find("\"ring\""), saved.find("\"vase\""));
    EXPECT_NE(saved.find("<Widget name=\"pic_vase\" />"), std::string::npos) << saved;
    TiXmlElement again = Parsed(saved.c_str());
    pictures.LoadState(&again);
    EXPECT_EQ(Saved(pictures), saved);
    pictures.Clear();
    EXPECT_TRUE(pictures.IsEmpty());
}

TEST_F(HiddenObjectsListTest, ASavedAppearTimeOutsideAMinuteIsNoWait) {
    THiddenObjectsListPic& pictures = game.App().mPictureList;
    Widget("pic_ring");
    // One time below zero, one far beyond a minute and one that is not a number.
    for (const char* time : {"-5000", "999999999", "soon"}) {
        SCOPED_TRACE(time);
        TiXmlElement parent = Parsed((std::string("<State><HiddenObjectsListPic bListVisible=\"1\" AnimationEndTime=\"") +
                                      time + "\"><Item displayName=\"ring\" count=\"1\"><Widget name=\"pic_ring\"/>"
                                             "</Item></HiddenObjectsListPic></State>")
                                         .c_str());
        pictures.LoadState(&parent);
        // Adding the item turns the loaded time into waiting frames, at most 60000 / 33 = 1818 of
        // them. The large value is checked against that bound only, the other two must give 0.
        pictures.AddItem("ring", 0, 1, false);
        EXPECT_LE(pictures.Entries().at("ring").leadingFrames, 60000 / 33);
        if (std::string(time) != "999999999") {
            EXPECT_EQ(pictures.Entries().at("ring").leadingFrames, 0);
        }
    }
}

TEST_F(HiddenObjectsListTest, ThePictureListIgnoresNamesItDoesNotHoldAndTheDummyListEverything) {
    THiddenObjectsListPic& pictures = game.App().mPictureList;
    pictures.Clear();
    // Adding does not create an entry: the name must already be held, as after a load. The two
    // calls that follow have nothing to work on either.
    pictures.AddItem("ring", 0, 1, false);
    pictures.SetFoundCount("ring", 1);
    pictures.PlayAppear("ring", 3, true);
    EXPECT_TRUE(pictures.IsEmpty());
    EXPECT_TRUE(pictures.Entries().empty());

    THiddenObjectsListDummy& dummy = game.App().mDummyList;
    // The text list is set to small labels first, so that the checks at the end can show that the
    // dummy's SetBigItems did not switch the panel.
    List().SetBigItems(false);
    // From here the scene reports to the dummy, so registering the ring and resetting the objects
    // go through it, besides the direct calls.
    scene->objectsList = &dummy;
    Widget("i_ring");
    scene->AddHiddenObject("ring", "i_ring", 0, "", true, true, false, false);
    dummy.AddItem("ring", 0, 1, false);
    dummy.SetFoundCount("ring", 1);
    dummy.SetItemDependency("ring", true);
    dummy.ApplyStrikeOut(scene);
    dummy.SetBigItems(true);
    scene->ResetObjects(true, true, true, false);
    EXPECT_TRUE(dummy.IsEmpty());
    // The ring was added through the scene and directly, yet the text list's first label is still
    // empty: nothing got past the dummy.
    EXPECT_EQ(Text("HOList_Item1", "Text"), "");
    EXPECT_EQ(Int("HOList_Item1", "Visible"), 1);
    EXPECT_EQ(Int("HOList_BItem1", "Visible"), 0);
}

} // namespace hidden_objects_list_test
