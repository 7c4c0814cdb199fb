#pragma once
// A vertical list of text lines with a colour per line, a hovered and a selected line.
// Lists chained side by side are the columns of one table: line operations, hover,
// selection and sorting apply to every column of the chain.
#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Zestra {

class ScrollListener {
public:
    virtual ~ScrollListener() = default;
    virtual void OnScrolled(int, double) {}
};

// A scroll bar a list can drive.
class ListScrollBar : public Widget {
public:
    virtual void SetMaxValue(double) {}
    virtual void SetPageSize(double) {}
    virtual void SetValue(double) {}
    double value = 0;
};

class ListListener {
public:
    virtual ~ListListener() = default;
    virtual void OnListClicked(int, int, int) {}
    virtual void OnListDetached(int) {}
    virtual void OnListHoverChanged(int, int, int) {}
};

class ListWidget : public Widget, public ScrollListener {
public:
    ListWidget();

    virtual std::string GetSortKey(int line);
    virtual void Sort(bool ascending);
    virtual std::string GetLine(int line);
    // Sorted: before the first line that compares greater. Returns the new line's index.
    virtual int AddLine(const std::string& text, bool sorted);
    virtual void SetLine(int line, const std::string& text);
    virtual int GetLineCount();
    virtual int FindLine(const std::string& text);
    virtual void SetLineColorByText(const std::string& text, const Color& color);
    virtual void SetLineColor(int line, const Color& color);
    virtual void RemoveLine(int line);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    virtual void SetSelect(int line);
    virtual void ResetLineColors();

    void OnDetachedFromManager(WidgetManager* manager) override;
    void Paint(Graphics& graphics) override;
    void OnRestacked() override;
    void SetBoundsXYWH(float x, float y, int width, int height) override;
    void OnPointerMove(int x, int y) override;
    void OnPointerLeave() override;
    void OnPointerDownButton(int x, int y, int button, int clicks) override;
    void OnWheel(int delta) override;
    void OnScrolled(int id, double position) override;

    int id = 1;
    Font* font = nullptr;              // not owned
    ListScrollBar* scrollBar = nullptr; // not owned
    int justification = 0;             // 0 left, 1 centred, other right
    std::vector<std::string> lines;
    std::vector<Color> lineColors;
    double scrollPosition = 0;
    double pageSize = 0;
    int hoveredLine = -1;
    int selectedLine = -1;
    ListListener* listener = nullptr; // not owned
    ListWidget* previousColumn = nullptr;
    ListWidget* nextColumn = nullptr;
    bool sortNextFirst = false;
    bool drawOutline = true;
    int sortPadWidth = 0;
    int lineHeight = -1; // -1: the font's height
    bool hoverBackground = false;

protected:
    // The columns of the chain, left to right.
    std::vector<ListWidget*> Chain();
    int RowHeight() const;
    bool ValidLine(int line) const { return line >= 0 && size_t(line) < lines.size(); }
};

} // namespace Zestra
