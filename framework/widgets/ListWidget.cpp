/*
 * Draws rows of text and keeps the columns of a table in step. Operations that add, remove,
 * recolour or reorder rows gather the linked columns with Chain() and apply the same row index to
 * each, so rows stay aligned while the columns have equal line counts; SetLine writes to its own
 * column alone. OnPointerMove turns the pointer position into hoveredLine, which
 * OnPointerDownButton then relies on, and Paint reads the hover, selection and scroll state. The
 * page size comes from the row height, so font and lineHeight should be set before SetBoundsXYWH
 * runs.
 */
#include "framework/widgets/ListWidget.h"

#include "framework/graphics/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstring>

namespace Zestra {

namespace {
const RgbEntry kListColors[] = {
    {255, 255, 255}, // background
    {255, 255, 255}, // outline
    {0, 0, 0},       // new lines
    {0, 192, 0},     // hovered text
    {0, 0, 128},     // selected background
    {255, 255, 255}, // selected text
};
// In pixels. The 8 in the page size and optimal height sums is this margin taken twice, so they
// have to change together.
const int kMargin = 4;
const int kHeightWithoutFont = 10;

// Byte order over the shorter length; on a tie the shorter key is smaller.
bool KeyLess(const std::string& a, const std::string& b) {
    // memcmp compares bytes as unsigned values, so bytes above 127 come after ASCII. Digits are
    // compared as characters: "10" is less than "9" unless sortPadWidth pads them to "010" and
    // "009".
    size_t n = std::min(a.size(), b.size());
    int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    return c != 0 ? c < 0 : a.size() < b.size();
}
} // namespace

ListWidget::ListWidget() { SetColorsRgb(kListColors, 6); }

// Goes left to the first column, then collects to the right through nextColumn. Both links must be
// set for a full chain: a column whose previousColumn is null counts as the first, even if another
// column names it as its next.
std::vector<ListWidget*> ListWidget::Chain() {
    std::vector<ListWidget*> chain;
    ListWidget* first = this;
    // A loop of links would never end: a chain is at most as long as it is distinct.
    for (size_t guard = 0; first->previousColumn && first->previousColumn != this && guard < 1000; ++guard)
        first = first->previousColumn;
    for (ListWidget* c = first; c && chain.size() < 1000; c = c->nextColumn) {
        // A link back to a column already gathered ends the walk, so no column is changed twice by
        // one operation.
        if (std::find(chain.begin(), chain.end(), c) != chain.end())
            break;
        chain.push_back(c);
    }
    return chain;
}

int ListWidget::RowHeight() const {
    if (lineHeight != -1)
        return lineHeight;
    return font ? font->GetHeight() : kHeightWithoutFont;
}

// Pads the text on the left with zeros, then joins it with the key of the column to the right,
// which does the same in turn. With sortPadWidth 3, "9" beside "b" gives "009b", or "b009" when
// sortNextFirst is set. A line that does not exist counts as empty text and is still padded.
std::string ListWidget::GetSortKey(int line) {
    std::string key = ValidLine(line) ? lines[size_t(line)] : std::string();
    if (int(key.size()) < sortPadWidth)
        key.insert(0, size_t(sortPadWidth) - key.size(), '0');
    if (nextColumn && nextColumn != this) {
        std::string next = nextColumn->GetSortKey(line);
        key = sortNextFirst ? next + key : key + next;
    }
    return key;
}

// Sorts by this column and those to its right, but moves the rows of the whole chain. The keys are
// built once beforehand, because building one may walk several columns and the sort makes up to n
// * (n - 1) / 2 comparisons.
void ListWidget::Sort(bool ascending) {
    const int n = int(lines.size());
    std::vector<std::string> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        keys[size_t(i)] = GetSortKey(i);
    // Holds old row numbers in their new order; the lines themselves stay put until the order is
    // final. Keys "b", "a", "c" sorted ascending give 1, 0, 2.
    std::vector<int> order(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    // A stable bubble sort: equal keys keep their order.
    for (int pass = 0; pass < n - 1; ++pass) {
        for (int i = 0; i < n - 1 - pass; ++i) {
            const std::string& left = keys[size_t(order[size_t(i)])];
            const std::string& right = keys[size_t(order[size_t(i + 1)])];
            // Both directions use a strict comparison, so a tie never swaps. Reversing an
            // ascending result instead would turn equal rows around.
            bool swap = ascending ? KeyLess(right, left) : KeyLess(left, right);
            if (swap)
                std::swap(order[size_t(i)], order[size_t(i + 1)]);
        }
    }
    for (ListWidget* c : Chain()) {
        std::vector<std::string> newLines;
        std::vector<Color> newColors;
        for (int i : order) {
            if (size_t(i) < c->lines.size())
                newLines.push_back(c->lines[size_t(i)]);
            if (size_t(i) < c->lineColors.size())
                newColors.push_back(c->lineColors[size_t(i)]);
        }
        // A column with more lines than the sorted one would lose some here, so it keeps its old
        // order. A shorter column reorders the lines it has. Colours are checked separately, as
        // their count may differ from the lines.
        if (newLines.size() == c->lines.size())
            c->lines.swap(newLines);
        if (newColors.size() == c->lineColors.size())
            c->lineColors.swap(newColors);
        c->Invalidate();
    }
}

std::string ListWidget::GetLine(int line) { return ValidLine(line) ? lines[size_t(line)] : std::string(); }

// Inserts the text here and "-" in the other columns, so that each gains a row at the same index;
// SetLine on those columns fills in the real text. The new row takes this column's colour 2
// throughout the chain.
int ListWidget::AddLine(const std::string& text, bool sorted) {
    size_t at = lines.size();
    if (sorted) {
        for (size_t i = 0; i < lines.size(); ++i) {
            // Only this column's text decides the place, and equal text goes after what is there:
            // adding "c" to "a", "c", "d" returns 2. The list must already be sorted for the
            // result to be sorted.
            if (lines[i].compare(text) > 0) {
                at = i;
                break;
            }
        }
    }
    const Color color = ColorAt(2);
    for (ListWidget* c : Chain()) {
        // A column shorter than the index gets the row at its end, as inserting past the end would
        // be undefined.
        size_t where = std::min(at, c->lines.size());
        c->lines.insert(c->lines.begin() + long(where), c == this ? text : std::string("-"));
        c->lineColors.insert(c->lineColors.begin() + long(std::min(where, c->lineColors.size())), color);
        c->Invalidate();
    }
    if (scrollBar)
        scrollBar->SetMaxValue(double(lines.size()));
    return int(at);
}

void ListWidget::SetLine(int line, const std::string& text) {
    if (ValidLine(line))
        lines[size_t(line)] = text;
    Invalidate();
}

int ListWidget::GetLineCount() { return int(lines.size()); }

int ListWidget::FindLine(const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text)
            return int(i);
    return -1;
}

void ListWidget::SetLineColorByText(const std::string& text, const Color& color) { SetLineColor(FindLine(text), color); }

void ListWidget::SetLineColor(int line, const Color& color) {
    // Covers the -1 that FindLine returns for unknown text, so SetLineColorByText can pass its
    // result straight on.
    if (!ValidLine(line))
        return;
    for (ListWidget* c : Chain()) {
        if (size_t(line) < c->lineColors.size())
            c->lineColors[size_t(line)] = color;
        c->Invalidate();
    }
}

// Accepts the -1 of a failed FindLine and does nothing. Otherwise each column checks the index
// against its own lines and colours, so a shorter column is left as it is.
void ListWidget::RemoveLine(int line) {
    if (line == -1)
        return;
    for (ListWidget* c : Chain()) {
        if (line >= 0 && size_t(line) < c->lines.size())
            c->lines.erase(c->lines.begin() + line);
        if (line >= 0 && size_t(line) < c->lineColors.size())
            c->lineColors.erase(c->lineColors.begin() + line);
        c->Invalidate();
    }
    if (scrollBar)
        scrollBar->SetMaxValue(double(lines.size()));
}

// Hover and selection are reset along with the rows, since their indexes would point at nothing.
// The listener is not told of this hover change.
void ListWidget::RemoveAll() {
    for (ListWidget* c : Chain()) {
        c->lines.clear();
        c->lineColors.clear();
        c->hoveredLine = -1;
        c->selectedLine = -1;
        c->Invalidate();
    }
    if (scrollBar)
        scrollBar->SetMaxValue(double(lines.size()));
}

int ListWidget::GetOptimalWidth() {
    int widest = 0;
    if (font)
        for (const std::string& line : lines)
            widest = std::max(widest, font->StringWidth(line));
    return widest + 16;
}

// The height at which all rows fit between the margins: 5 rows of 12 pixels need 68, for which
// SetBoundsXYWH finds a page of 5.
int ListWidget::GetOptimalHeight() { return RowHeight() * int(lines.size()) + 8; }

// The index is not checked. One outside the list, such as -1, simply matches no row in Paint and
// so clears the selection.
void ListWidget::SetSelect(int line) {
    for (ListWidget* c : Chain()) {
        c->selectedLine = line;
        c->Invalidate();
    }
}

void ListWidget::ResetLineColors() {
    for (ListWidget* c : Chain()) {
        // Each column returns to its own colour 2, unlike AddLine, which gives all columns the
        // colour of the one it was called on.
        for (Color& color : c->lineColors)
            color = c->ColorAt(2);
        c->Invalidate();
    }
}

void ListWidget::OnDetachedFromManager(WidgetManager* oldManager) {
    Widget::OnDetachedFromManager(oldManager);
    if (listener)
        listener->OnListDetached(id);
}

void ListWidget::OnRestacked() {
    if (!manager)
        return;
    if (nextColumn)
        manager->PlaceChildInFront(nextColumn, this);
    if (scrollBar)
        manager->PlaceChildInFront(scrollBar, this);
}

void ListWidget::SetBoundsXYWH(float nx, float ny, int w, int h) {
    Widget::SetBoundsXYWH(nx, ny, w, h);
    const int row = RowHeight();
    // Counts whole rows between the margins: height 70 with rows of 12 gives 62 / 12 = 5. It is at
    // least 1, even for a box too low for a row. This runs even when the bounds are unchanged, so
    // setting the same bounds again updates the page after a font change.
    pageSize = (height > row + 8 && row > 0) ? double((height - 8) / row) : 1.0;
    if (scrollBar)
        scrollBar->SetPageSize(pageSize);
}

// Passes the position on to the right only, so the scroll bar has to report to the leftmost column
// for the whole table to move. The position is in rows and may be fractional.
void ListWidget::OnScrolled(int scrollId, double position) {
    if (nextColumn && nextColumn != this)
        nextColumn->OnScrolled(scrollId, position);
    scrollPosition = position;
    Invalidate();
}

void ListWidget::OnWheel(int delta) {
    if (!scrollBar)
        return;
    // The wheel moves the bar by five rows and leaves scrollPosition alone; the list follows when
    // OnScrolled is called.
    if (delta < 0)
        scrollBar->SetValue(scrollBar->value + 5);
    else if (delta > 0)
        scrollBar->SetValue(scrollBar->value - 5);
}

void ListWidget::OnPointerMove(int, int py) {
    const int row = RowHeight();
    int line = row > 0 ? int(double(py - kMargin) / double(row) + scrollPosition) : -1;
    if (line < 0 || size_t(line) >= lines.size())
        line = -1;
    // Moves within one row stop here, which spares the listener repeated calls and the chain a
    // repaint.
    if (line == hoveredLine)
        return;
    for (ListWidget* c : Chain()) {
        int old = c->hoveredLine;
        c->hoveredLine = line;
        if (c->listener && old != line)
            c->listener->OnListHoverChanged(c->id, old, line);
        c->Invalidate();
    }
    ShowHandCursor(true);
}

void ListWidget::OnPointerLeave() {
    for (ListWidget* c : Chain()) {
        int old = c->hoveredLine;
        c->hoveredLine = -1;
        if (c->listener && old != -1)
            c->listener->OnListHoverChanged(c->id, old, -1);
        c->Invalidate();
    }
    ShowHandCursor(false);
}

// Takes the row from the last pointer move, not from the press position. With a listener set,
// selecting is left to it, and it must call SetSelect itself if the row should be marked.
void ListWidget::OnPointerDownButton(int, int, int, int clicks) {
    if (hoveredLine == -1)
        return;
    if (listener)
        listener->OnListClicked(id, hoveredLine, clicks);
    else
        SetSelect(hoveredLine);
}

void ListWidget::Paint(Graphics& graphics) {
    const int w = width;
    const int row = RowHeight();
    graphics.SetColor(ColorAt(0));
    graphics.FillRect(0, 0, w, height);

    // The clips are narrowed on copies, so that the outline drawn at the end can still reach the
    // widget's edge. Highlights span the full width while text stays inside the side margins.
    Graphics text(graphics);
    text.IntersectClip(kMargin, kMargin, w - 2 * kMargin, height - 2 * kMargin);
    text.SetFont(font);
    Graphics rows(graphics);
    rows.IntersectClip(0, kMargin, w, height - 2 * kMargin);

    const int count = int(lines.size());
    const int first = int(scrollPosition);
    // One row more than a page covers the partly visible rows at both ends. A page of 5 scrolled
    // to 2.5 draws rows 2 to 8, starting at y -6 for rows of 12.
    const int last = std::min(int(pageSize) + first + 1, count - 1);
    // Centres the text in a fixed row height: 20 with a font of 14 moves it down by 3.
    const int textOffset = (lineHeight != -1 && font) ? (lineHeight - font->GetHeight()) / 2 : 0;
    const Color selectBackground = ColorAt(4);
    for (int i = std::max(first, 0); i <= last; ++i) {
        // Rows start at the widget's top; the row clip hides what lies in the margin.
        const int y = int(double(i - scrollPosition) * double(row));
        const bool highlighted = i == selectedLine || (i == hoveredLine && hoverBackground);
        // A fully transparent colour 4 switches the highlight bar off, leaving the text colour as
        // the only mark.
        if (highlighted && selectBackground.a != 0) {
            rows.SetColor(selectBackground);
            rows.FillRect(0, y, w, row);
        }
        if (!font)
            continue;
        // Hover wins over selection, and both win over the line's own colour. Colour 2 stands in
        // when a line has no colour entry.
        Color color = i == hoveredLine                          ? ColorAt(3)
                      : i == selectedLine                       ? ColorAt(5)
                      : size_t(i) < lineColors.size()           ? lineColors[size_t(i)]
                                                                : ColorAt(2);
        const std::string& line = lines[size_t(i)];
        int tw = font->StringWidth(line);
        int tx = justification == 0 ? kMargin : justification == 1 ? (w - tw) / 2 : w - tw - kMargin;
        font->DrawString(&text, tx, y + font->GetAscent() + textOffset, line, color, text.clip);
    }
    if (drawOutline) {
        graphics.SetColor(ColorAt(1));
        graphics.DrawRect(0, 0, w - 1, height - 1);
    }
}

} // namespace Zestra
