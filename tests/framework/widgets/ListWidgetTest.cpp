// Lists and chained columns: adding, sorting, hover and selection, and how rows paint.
#include "framework/graphics/fonts/SysFont.h"
#include "framework/widgets/ListWidget.h"
#include "tests/framework/widgets/ControlsFixture.h"

#include <string>

using Strings = std::vector<std::string>;

namespace {
Strings Lines(const Zestra::ListWidget& list) { return list.lines; }
} // namespace

TEST(ListLines, SortedAddsGoBeforeTheFirstGreaterLine) {
    Zestra::ListWidget list;
    EXPECT_EQ(list.AddLine("b", false), 0);
    EXPECT_EQ(list.AddLine("a", true), 0);
    EXPECT_EQ(list.AddLine("c", true), 2);
    EXPECT_EQ(Lines(list), (Strings{"a", "b", "c"}));
    EXPECT_EQ(list.FindLine("c"), 2);
    EXPECT_EQ(list.FindLine("C"), -1);
    list.RemoveLine(-1);
    list.RemoveLine(0);
    EXPECT_EQ(Lines(list), (Strings{"b", "c"}));
}

// A table of two columns: names, and scores padded to three digits that sort first.
TEST(ListLines, ColumnsSortTogetherByPaddedKeys) {
    Zestra::ListWidget names, scores;
    names.nextColumn = &scores;
    scores.previousColumn = &names;
    names.sortNextFirst = true;
    scores.sortPadWidth = 3;
    const char* rows[][2] = {{"bob", "12"}, {"cat", "7"}, {"amy", "7"}};
    for (auto& row : rows) {
        int line = names.AddLine(row[0], false);
        scores.SetLine(line, row[1]);
    }
    EXPECT_EQ(Lines(scores), (Strings{"12", "7", "7"}));
    EXPECT_EQ(scores.GetSortKey(1), "007");
    EXPECT_EQ(names.GetSortKey(0), "012bob");

    names.SetLineColor(0, Zestra::Color(255, 0, 0));
    names.Sort(true);
    EXPECT_EQ(Lines(names), (Strings{"amy", "cat", "bob"}));
    EXPECT_EQ(Lines(scores), (Strings{"7", "7", "12"}));
    EXPECT_EQ(scores.lineColors[2], Zestra::Color(255, 0, 0)); // colours move with their lines
    names.Sort(false);
    EXPECT_EQ(Lines(names), (Strings{"bob", "cat", "amy"}));

    // An add through one column puts a dash into the others.
    EXPECT_EQ(scores.AddLine("3", false), 3);
    EXPECT_EQ(names.GetLine(3), "-");
    names.SetSelect(1);
    names.RemoveAll();
    EXPECT_EQ(scores.GetLineCount(), 0);
    EXPECT_EQ(scores.selectedLine, -1);
}

TEST(ListLines, PageSizeFollowsTheHeight) {
    Zestra::ListWidget list;
    list.lineHeight = 20;
    list.SetBoundsXYWH(0, 0, 100, 208);
    EXPECT_EQ(list.pageSize, 10.0);
    list.SetBoundsXYWH(0, 0, 100, 28);
    EXPECT_EQ(list.pageSize, 1.0);
}

namespace {
struct Table : ControlsFixture {
    Zestra::SysFont font{nullptr, "Arial", 10, 0};
    Zestra::ListWidget left, right;
    Table() {
        for (Zestra::ListWidget* c : {&left, &right}) {
            c->font = &font;
            c->lineHeight = 20;
        }
        left.nextColumn = &right;
        right.previousColumn = &left;
        left.SetBoundsXYWH(10, 10, 100, 208);
        right.SetBoundsXYWH(110, 10, 100, 208);
        ui.Manager().AttachChild(&left);
        ui.Manager().AttachChild(&right);
        for (const char* name : {"one", "two", "three", "four"})
            left.AddLine(name, false);
    }
    ~Table() override {
        ui.Manager().DetachChild(&right);
        ui.Manager().DetachChild(&left);
    }
};
} // namespace

TEST_F(Table, HoverAndSelectionMoveAcrossTheColumns) {
    ui.MovePointer(150, 10 + 4 + 2 * 20 + 5); // the right column, line 2
    EXPECT_EQ(left.hoveredLine, 2);
    EXPECT_EQ(right.hoveredLine, 2);
    ui.Click(150, 10 + 4 + 2 * 20 + 5);
    EXPECT_EQ(left.selectedLine, 2);
    EXPECT_EQ(right.selectedLine, 2);

    ui.MovePointer(50, 11); // inside the top margin: still the first line
    EXPECT_EQ(right.hoveredLine, 0);
    ui.MovePointer(50, 10 + 4 + 4 * 20 + 1); // below the last line
    EXPECT_EQ(left.hoveredLine, -1);
    ui.MovePointer(50, 100);
    ui.MovePointer(300, 230); // off the lists: hover gone, selection kept
    EXPECT_EQ(left.hoveredLine, -1);
    EXPECT_EQ(right.hoveredLine, -1);
    EXPECT_EQ(left.selectedLine, 2);
}

TEST_F(Table, RowsPaintBelowTheFourPixelMargin) {
    left.SetSelect(0);
    ui.Paint();
    const uint32_t white = 0xFFFFFFFFu, navy = 0xFF000080u;
    EXPECT_EQ(ui.Pixel(12, 10 + 3), white); // the first row's top lies in the margin
    EXPECT_EQ(ui.Pixel(12, 10 + 4), navy);
    EXPECT_EQ(ui.Pixel(12, 10 + 19), navy);
    EXPECT_EQ(ui.Pixel(12, 10 + 20), white);
    EXPECT_EQ(ui.Pixel(112, 10 + 10), navy); // the other column shows the same selection
    EXPECT_EQ(ui.Pixel(10, 10 + 10), white); // the outline
}
