// The tree's rules as tables: when work waits there (nothing once the planks are drawn,
// even with the mistletoe left), and what the hint shows inside and outside close-up 1.
#include "game/scenes/chapter3/TreeRules.h"

#include <gtest/gtest.h>
#include <string>

namespace tree_rules_test {

// The tree's progress with the mistletoe taken and nothing carried, then changed.
template <class Change>
TTreeProgress With(Change change) {
    // A mistletoe still lying there counts as work by itself and would hide what a row is about,
    // so it is taken first. The change runs last and can still undo that.
    TTreeProgress p;
    p.mistletoeTaken = true;
    change(p);
    return p;
}

// Everything done but the planks, with the nail drawer carried.
TTreeProgress BeforePlanks() {
    // Each earlier step is marked as done, which leaves the carried nail drawer as the one reason
    // for work to wait.
    return With([](TTreeProgress& p) {
        p.seedsUsed = p.z13Clicked = p.nailFileTaken = p.nailFileUsed = p.poisonUsed = true;
        p.crystalTaken = p.nailDrawerTaken = p.hasNailDrawer = true;
    });
}

TEST(TreeRules, WorkWaitsForEachStepAndNeverOnceThePlanksAreDrawn) {
    struct Row {
        const char* what;
        TTreeProgress p;
        bool waits;
    };
    TTreeProgress fresh;
    TTreeProgress drawn = BeforePlanks();
    // hasNailDrawer stays set from BeforePlanks, so this also shows that a carried item no longer
    // counts once the planks are drawn.
    drawn.nailDrawerUsed = drawn.planksTaken = true;
    TTreeProgress drawnMistletoeLeft = drawn;
    // Both flags are cleared together, since a mistletoe that was never taken cannot have been
    // used. The same lying mistletoe makes work wait in the fresh state; here the drawn planks
    // must outweigh it.
    drawnMistletoeLeft.mistletoeTaken = drawnMistletoeLeft.poisonUsed = false;
    TTreeProgress drawnMistletoeCarried = drawn;
    drawnMistletoeCarried.poisonUsed = false;
    drawnMistletoeCarried.hasMistletoe = true;
    // Work ends when the nail drawer is used, not when the planks are taken: planksTaken is still
    // false here and the answer is already no.
    TTreeProgress drawing = BeforePlanks();
    drawing.nailDrawerUsed = true; // its animation still plays
    // Most rows leave a single step open, so a failure names the condition that broke. With the
    // crystal sawn, for example, one row has the nail drawer taken and the crystal not, and the
    // next has it the other way round. The bird fed leaves the twigs to press, and the twigs
    // parted leave the nail file to take.
    const Row rows[] = {
        {"the mistletoe lies there", fresh, true},
        {"nothing carried", With([](TTreeProgress&) {}), false},
        {"the seeds carried", With([](TTreeProgress& p) { p.hasSeeds = true; }), true},
        {"the bird fed", With([](TTreeProgress& p) { p.seedsUsed = true; }), true},
        {"the twigs parted", With([](TTreeProgress& p) { p.seedsUsed = p.z13Clicked = true; }), true},
        {"the nail file carried", With([](TTreeProgress& p) { p.hasNailFile = true; }), true},
        {"the crystal sawn, the mistletoe carried",
         With([](TTreeProgress& p) { p.nailFileUsed = p.crystalTaken = p.nailDrawerTaken = p.hasMistletoe = true; }),
         true},
        {"the crystal sawn, not taken", With([](TTreeProgress& p) { p.nailFileUsed = p.nailDrawerTaken = true; }), true},
        {"the crystal sawn, the nail drawer not taken",
         With([](TTreeProgress& p) { p.nailFileUsed = p.crystalTaken = true; }), true},
        {"the nail drawer carried", BeforePlanks(), true},
        {"the planks being drawn", drawing, false},
        {"the planks drawn", drawn, false},
        {"the planks drawn, the mistletoe left lying", drawnMistletoeLeft, false},
        {"the planks drawn, the mistletoe carried unused", drawnMistletoeCarried, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TreeWorkWaits(row.p), row.waits) << row.what;
}

// The open close-up decides first, then the progress. Carried seeds give the bird's target inside
// close-up 1, but the way in, Target_zoom_1, from the main view. A close-up with nothing to do
// gives kOutside, even when the mistletoe still waits in the main view. The used flag is false in
// the rows that only show a way in, out or back, and true where the hint concerns a step at hand,
// including the kNowhere rows, where an item is still to be taken or coming out.
TEST(TreeRules, TheHintInsideCloseUpOneAndInTheMainView) {
    using Where = TSceneHint::Where;
    struct Row {
        const char* what;
        TTreeProgress p;
        bool zoom1, zoom2;
        Where where;
        const char* widget;
        const char* message;
        bool used;
    };
    // One target takes both the nail file and the mistletoe, so the message is what tells these
    // two hints apart.
    const char* const kCrystal = "Target_use_nail-file_omella";
    const Row rows[] = {
        {"the bird, seeds carried", With([](TTreeProgress& p) { p.hasSeeds = true; }), true, false, Where::kWidget,
         "z1_Target_use_seeds", "I can use seeds here...", true},
        {"the twigs", With([](TTreeProgress& p) { p.seedsUsed = true; }), true, false, Where::kWidget, "z1_3",
         nullptr, true},
        {"the nail file coming out", With([](TTreeProgress& p) { p.seedsUsed = p.z13Clicked = true; }), true, false,
         Where::kNowhere, nullptr, nullptr, true},
        {"nothing in close-up 1", With([](TTreeProgress&) {}), true, false, Where::kOutside, nullptr, nullptr, false},
        {"close-up 2", TTreeProgress(), false, true, Where::kOutside, nullptr, nullptr, false},
        {"the mistletoe lies there", TTreeProgress(), false, false, Where::kNowhere, nullptr, nullptr, true},
        {"the nail file carried", With([](TTreeProgress& p) { p.hasNailFile = true; }), false, false, Where::kWidget,
         kCrystal, "I can use nail file here...", true},
        {"the mistletoe carried", With([](TTreeProgress& p) { p.nailFileUsed = p.hasMistletoe = true; }), false,
         false, Where::kWidget, kCrystal, "The poisonous mistletoe should be used here...", true},
        {"the crystal to take", With([](TTreeProgress& p) { p.nailFileUsed = p.poisonUsed = true; }), false, false,
         Where::kNowhere, nullptr, nullptr, true},
        {"the nail drawer carried", BeforePlanks(), false, false, Where::kWidget, "Target_use_naildrawer",
         "I can use nail drawer here...", true},
        {"the seeds carried: the way in", With([](TTreeProgress& p) { p.hasSeeds = true; }), false, false,
         Where::kWidget, "Target_zoom_1", nullptr, false},
        {"the twigs still to press: the way in", With([](TTreeProgress& p) { p.seedsUsed = true; }), false, false,
         Where::kWidget, "Target_zoom_1", nullptr, false},
        {"nothing here: back", With([](TTreeProgress&) {}), false, false, Where::kWidget, "Target_Back", nullptr,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TSceneHint hint = TreeHint(row.p, row.zoom1, row.zoom2);
        EXPECT_EQ(hint.where, row.where);
        // A std::string must not be built from a null pointer, so null becomes an empty string on
        // both sides. The texts are then compared by content and not by address, but a null and an
        // empty widget count as equal here.
        EXPECT_EQ(std::string(hint.widget ? hint.widget : ""), row.widget ? row.widget : "");
        EXPECT_EQ(std::string(hint.message ? hint.message : ""), row.message ? row.message : "");
        EXPECT_EQ(hint.used, row.used);
    }
}

} // namespace tree_rules_test
