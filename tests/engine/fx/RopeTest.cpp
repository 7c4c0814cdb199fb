// Ropes stepped on a hand-driven game clock: rest shape, sag, catch-up, ends that
// follow widgets, editor drags and the raw point data layouts keep.
#include "tests/engine/fx/FxFixture.h"

#include <algorithm>
#include <cmath>

namespace {

// A widget with an attachment point, as bitmaps have.
class Anchor : public hxWidgetEx<Zestra::Widget> {
public:
    // The position of a row is the index that both switches below use, so rows and cases have to
    // be changed together.
    static const hxPropertyDesc kTable[];
    explicit Anchor(const hxWidgetCreateInfo* info) : hxWidgetEx(kTable, info) {}
    void GetPropertyText(int index, std::string& out) override {
        switch (index) {
        case 0: out = FormatFloatProperty(left, false); break;
        case 1: out = FormatFloatProperty(top, false); break;
        case 2: out = FormatIntProperty(pointerX); break;
        case 3: out = FormatIntProperty(pointerY); break;
        // An index without a case leaves the caller's text as it was.
        default: break;
        }
    }
    void SetPropertyText(int index, const char* text, int flags) override {
        switch (index) {
        // Left and Top go through the widget's setters, while the attachment point is stored
        // directly. Each parser is also given the present value and the flags.
        case 0: SetLeft(ParseFloatProperty(text, *this, index, left, flags)); break;
        case 1: SetTop(ParseFloatProperty(text, *this, index, top, flags)); break;
        case 2: pointerX = ParseIntProperty(text, *this, index, pointerX, flags); break;
        case 3: pointerY = ParseIntProperty(text, *this, index, pointerY, flags); break;
        default: break;
        }
    }
    // Offset of the attachment point from the widget's own left and top.
    int pointerX = 0, pointerY = 0;
};
const hxPropertyDesc Anchor::kTable[] = {
    {"Left", hxPropFloat}, {"Top", hxPropFloat}, {"PointerX", hxPropInt}, {"PointerY", hxPropInt}, {nullptr, 0}};

class Rope : public FxTest {
protected:
    hxRope* MakeRope(const char* name = "rope") { return dynamic_cast<hxRope*>(Make("Rope", name)); }
    // Paints once a frame for the given time.
    void Run(hxWidget* w, double seconds) {
        // Rounding in the running sum may leave it just under the limit and add one frame, so
        // callers should not count on an exact number of steps.
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            Seconds(1.0 / 30);
            Paint(w);
        }
    }
    // For the default 31 points this is index 15, with as many points on either side.
    static float MiddleY(hxRope* rope) { return rope->Points()[rope->Points().size() / 2].y; }
};

TEST_F(Rope, DefaultRopeIsStraightAtRestWithoutGravity) {
    hxRope* rope = MakeRope();
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->Points().size(), 31u);
    // The ends are at x 200 and 800, and 600 / 30 segments = 20.
    EXPECT_FLOAT_EQ(rope->SegmentLength(), 20.0f);
    Paint(rope);
    Run(rope, 1.0);
    for (const hxRope::Point& p : rope->Points())
        EXPECT_NEAR(p.y, 400.0f, 1e-3f);
    // The ends are compared more strictly than the points between them, because they are held in
    // place while the others are stepped.
    EXPECT_FLOAT_EQ(rope->Points().front().x, 200.0f);
    EXPECT_FLOAT_EQ(rope->Points().back().x, 800.0f);
}

TEST_F(Rope, GravitySagsTheMiddleUntilItComesToRest) {
    hxRope* rope = MakeRope();
    Set(rope, "WorldG", "20");
    Set(rope, "FrictionK", "600"); // damped enough to settle within seconds
    Paint(rope);
    Run(rope, 14.0);
    const float sag = MiddleY(rope);
    // y grows downwards, so the middle hangs more than 50 pixels below the ends at 400.
    EXPECT_GT(sag, 450.0f);
    Run(rope, 2.0);
    // Two more seconds may shift the middle by half a pixel at most, which is what tells rest from
    // a slow swing.
    EXPECT_NEAR(MiddleY(rope), sag, 0.5f);
    EXPECT_FLOAT_EQ(rope->Points().front().y, 400.0f);
    EXPECT_FLOAT_EQ(rope->Points().back().y, 400.0f);
}

TEST_F(Rope, APauseInPaintingCatchesUpAtMostOneSecond) {
    hxRope* late = MakeRope("late");
    hxRope* prompt = MakeRope("prompt");
    for (hxRope* r : {late, prompt}) {
        Set(r, "WorldG", "200");
        // Both ropes get their first paint at the same moment, so the time each has to catch up is
        // counted from one start.
        Paint(r);
    }
    Seconds(1.0);
    Paint(prompt);
    Seconds(4.0);
    // Five seconds are due for this rope, and it matches the one that was stepped for a single
    // second: the other four are dropped, not saved for later paints.
    Paint(late);
    for (size_t i = 0; i < late->Points().size(); ++i)
        EXPECT_NEAR(late->Points()[i].y, prompt->Points()[i].y, 0.01f) << i;
}

TEST_F(Rope, EndsFollowTheirWidgetsAttachmentPoints) {
    hxRegisterWidgetClass("Anchor", &hxMakeWidget<Anchor>);
    hxWidget* anchor = Make("Anchor", "hook");
    Set(anchor, "PointerX", "10");
    Set(anchor, "Left", "100");
    Set(anchor, "PointerY", "5");
    Set(anchor, "Top", "300");
    hxRope* rope = MakeRope();
    // Names are enough to attach an end: the rope finds the widget and adds the attachment offset
    // to its position, 100 + 10 and 300 + 5.
    Set(rope, "SourceAttachedToWidget", "hook");
    Set(rope, "TargetAttachedToWidget", "nobody");
    Paint(rope);
    Run(rope, 0.5);
    EXPECT_FLOAT_EQ(rope->Points().front().x, 110.0f);
    EXPECT_FLOAT_EQ(rope->Points().front().y, 305.0f);
    // The followed position is written back to the property, so readers of SourceX see where the
    // end really is.
    EXPECT_EQ(WidgetText(rope, "SourceX"), "110");
    EXPECT_FLOAT_EQ(rope->Points().back().x, 800.0f); // an unknown name leaves the end
    // Moved after attaching, to show that the position is read again while the rope runs: 150 + 10
    // = 160.
    Set(anchor, "Left", "150");
    Run(rope, 0.1);
    EXPECT_FLOAT_EQ(rope->Points().front().x, 160.0f);
    g_pHxManager->DeleteWidget("hook");
    // The anchor is really destroyed here, before its class leaves the table.
    app->ProcessDeferredDeletes();
    hxUnregisterWidgetClass("Anchor");
}

TEST_F(Rope, EditorDragsMoveTheEndNearerThePointer) {
    hxRope* rope = MakeRope();
    auto* manager = app->GetWidgetManager();
    ASSERT_NE(manager, nullptr);
    // The pointer is 10 away from the source end at 200 and 590 away from the target end at 800,
    // so the source is dragged.
    manager->lastPointerX = 210;
    manager->lastPointerY = 400;
    Notices().clear();
    // As with particle sources, the frame is pinned at -168 and the difference of 10 goes to the
    // end, from 200 to 210.
    Set(rope, "Left", "-158");
    EXPECT_EQ(WidgetText(rope, "SourceX"), "210");
    EXPECT_EQ(WidgetText(rope, "Left"), "-168.000000");
    // Now nearer the target, which takes the vertical move of 7 while the source keeps its 400.
    manager->lastPointerX = 790;
    Set(rope, "Top", "7");
    EXPECT_EQ(WidgetText(rope, "TargetY"), "407");
    EXPECT_EQ(WidgetText(rope, "SourceY"), "400");
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[0], "rope.SourceX 200->210");
    EXPECT_EQ(Notices()[1], "rope.TargetY 400->407");
}

TEST_F(Rope, SegmentCountBelowOneIsTakenAsOne) {
    hxRope* rope = MakeRope();
    for (const char* count : {"0", "-3"}) {
        Set(rope, "SegmentCount", count);
        EXPECT_EQ(WidgetText(rope, "SegmentCount"), "1");
        ASSERT_EQ(rope->Points().size(), 2u);
        // A count and two points: 1 + 2 x 2.
        EXPECT_EQ(rope->RawDataCount(), 5);
        // With a single segment there is no point between the ends, and stepping must still leave
        // both where they are.
        Run(rope, 0.2);
        EXPECT_FLOAT_EQ(rope->Points().back().x, 800.0f);
    }
}

TEST_F(Rope, SegmentsAreDrawnStretchedAndRotatedFromTheImage) {
    hxRope* rope = MakeRope();
    Set(rope, "Image", "segment.png");
    EXPECT_FLOAT_EQ(rope->SegmentLength(), 20.0f); // 24 - 4
    Set(rope, "Color", "0xff808080");
    Paint(rope);
    Seconds(0.04);
    auto draws = Paint(rope);
    // One draw for each segment.
    ASSERT_EQ(draws.size(), 30u);
    // The first segment runs from 200 to 220, so its centre is at 210, drawn 168 further right.
    EXPECT_NEAR(draws[0].centreX, 210.0f + 168.0f, 0.5f);
    EXPECT_NEAR(draws[0].centreY, 400.0f, 0.5f);
    EXPECT_EQ(draws[0].tint, Zestra::Color(128, 128, 128, 255));
    EXPECT_EQ(draws[0].drawMode, Zestra::DRAWMODE_NORMAL);
    Set(rope, "Image", "");
    EXPECT_TRUE(Paint(rope).empty());
}

// A rope is drawn among the widgets of its layer by its zOrder, as every widget is.
TEST_F(Rope, ZOrderStacksItAmongItsSiblings) {
    hxRope* first = MakeRope("first");
    hxRope* second = MakeRope("second");
    // Without a value of its own a rope starts at 1, below the 30 and 40 set later.
    EXPECT_EQ(first->GetIntByName("zOrder"), 1);
    auto place = [](hxRope* rope) {
        const auto& siblings = rope->GetFrameworkWidget()->parent->Children();
        // Position among the parent's children; a higher index comes later in the list.
        return std::find(siblings.begin(), siblings.end(), rope->GetFrameworkWidget()) - siblings.begin();
    };
    Set(first, "zOrder", "30");
    EXPECT_EQ(first->GetIntByName("zOrder"), 30);
    EXPECT_GT(place(first), place(second));
    Set(second, "zOrder", "40");
    EXPECT_GT(place(second), place(first));
}

TEST_F(Rope, RawDataHoldsEveryPointsPosition) {
    hxRope* rope = MakeRope();
    Set(rope, "SegmentCount", "2");
    // Value 0 is the number of points, followed by x and y in turn: point i has its x at 1 + 2i
    // and its y at 2 + 2i, so 3 and 4 belong to the middle point.
    EXPECT_EQ(rope->RawDataCount(), 7);
    EXPECT_EQ(rope->GetRawData(0), "3");
    EXPECT_EQ(rope->GetRawData(3), "500");
    EXPECT_EQ(rope->GetRawData(4), "400");
    // Reading past the last value gives an empty text and no failure.
    EXPECT_EQ(rope->GetRawData(7), "");
    rope->SetRawData(3, "512.125");
    rope->SetRawData(4, "433.333333");
    // The count cannot be written and an index past the end is ignored, so this and the next call
    // leave the rope with its three points.
    rope->SetRawData(0, "99");
    rope->SetRawData(9, "1");
    EXPECT_EQ(rope->GetRawData(3), "512.125");
    // Six significant digits are kept in the text, so 433.333333 reads back shorter than it was
    // set.
    EXPECT_EQ(rope->GetRawData(4), "433.333");
    EXPECT_EQ(rope->Points().size(), 3u);
    // The previous position moved too: the point starts at rest where it was put.
    EXPECT_FLOAT_EQ(rope->Points()[1].previousX, 512.125f);
}

} // namespace
