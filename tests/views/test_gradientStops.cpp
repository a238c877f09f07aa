// The gradient bar's stops and handle drags, and the preview strip.
#include "ColorBuildUpSlider.h"
#include "ColorBuildUpToolArea.h"
#include "buildUpColorShowArea.h"
#include "viewsTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Six stops that share one handle colour and have translucent stop colours. SetUp passes the count
// 6 alongside them, and initColorBuildUp refuses a count that differs from the list size.
QList<colorStopInfo> editorStops()
{
    const QColor handle(204, 0, 0);
    QList<colorStopInfo> stops;
    for (const QColor& c : {QColor(255, 255, 0, 180), QColor(255, 0, 0, 180), QColor(0, 255, 0, 180),
                            QColor(0, 0, 255, 180), QColor(255, 0, 255, 180), QColor(0, 255, 255, 180)})
        stops.append({handle, c});
    return stops;
}

class GradientBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected numbers below assume this width. Handle left edges step by 34 (0 to 170),
        // and dragged positions are a bar x divided by 173.
        bar.setFixedSize(185, 65);
        // The spy exists before initColorBuildUp runs, so the emission from set-up is counted.
        // Every test therefore starts at one emission, and each accepted drag adds one.
        updates = std::make_unique<QSignalSpy>(&bar, &ColorBuildUpToolArea::sigUpdataColorBuildUp);
        ASSERT_TRUE(bar.initColorBuildUp(editorStops(), 6));
    }
    // Looks handles up by sliderIndex rather than by child order, and gives nullptr when no handle
    // has that index.
    ColorBuildUpSlider* handle(int index) const
    {
        for (ColorBuildUpSlider* h : bar.findChildren<ColorBuildUpSlider*>()) {
            if (h->sliderIndex() == index)
                return h;
        }
        return nullptr;
    }
    // Argument 0 of the latest emission is the list of stop positions. It needs at least one
    // emission, which SetUp guarantees.
    QList<double> lastPositions() const { return updates->last().at(0).value<QList<double>>(); }
    // The handle holds the mouse while pressed: its moves go to the bar.
    void drag(int index, int barX)
    {
        // The press at (5, 5) lands inside the handle's 10 x 20 box. The move and release are
        // given in bar coordinates and mapped into the handle, because the handle keeps the mouse
        // while pressed. Bar y 20 lies within the handle's rows 12 to 32.
        ColorBuildUpSlider* h = handle(index);
        viewsTest::press(h, QPoint(5, 5));
        viewsTest::move(h, h->mapFrom(&bar, QPoint(barX, 20)));
        viewsTest::release(h, h->mapFrom(&bar, QPoint(barX, 20)));
    }

    ColorBuildUpToolArea bar;
    std::unique_ptr<QSignalSpy> updates;
};

TEST_F(GradientBar, EditorStopsGiveEvenPositionsAndHandles)
{
    ASSERT_EQ(updates->count(), 1);
    const QList<double> positions = lastPositions();
    // With six stops the positions are i / 5. Exact 0 and 1 at the ends are checked separately
    // from the near-equality loop.
    const double expected[] = {0, 0.2, 0.4, 0.6, 0.8, 1.0};
    ASSERT_EQ(positions.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(positions[i], expected[i]) << i;
    EXPECT_EQ(positions[0], 0.0);
    EXPECT_EQ(positions[5], 1.0);
    const QList<QColor> colours = updates->last().at(1).value<QList<QColor>>();
    ASSERT_EQ(colours.size(), 6);
    EXPECT_EQ(colours[0], QColor(255, 255, 0, 180));
    EXPECT_EQ(colours[5], QColor(0, 255, 255, 180));
    // Each left edge is the position times 170. For example, 0.4 gives 68, and 1.0 gives 170,
    // which puts the last handle's right edge at 180.
    const int xs[] = {0, 34, 68, 102, 136, 170};
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(handle(i), nullptr);
        EXPECT_EQ(handle(i)->geometry(), QRect(xs[i], 12, 10, 20));
        EXPECT_EQ(handle(i)->sliderColor(), colours[i]);
    }
}

TEST_F(GradientBar, DragMovesTheStopToTheCursor)
{
    // Bar x 86 gives position 86 / 173, about 0.497, and the handle's left edge lands exactly on
    // 86.
    drag(2, 86);
    ASSERT_EQ(updates->count(), 2);
    EXPECT_DOUBLE_EQ(lastPositions()[2], 86.0 / 173.0);
    EXPECT_EQ(handle(2)->geometry(), QRect(86, 12, 10, 20));
}

TEST_F(GradientBar, DragToTheEndsChangesNothing)
{
    // Neither end value (0 or 173) nor anything outside them emits. After all six drags handle 3
    // is still at 102, its starting edge for 0.6.
    for (int x : {0, 173, 180, 185, 300, -5}) {
        drag(3, x);
        EXPECT_EQ(updates->count(), 1) << x;
    }
    EXPECT_EQ(handle(3)->geometry(), QRect(102, 12, 10, 20));
}

TEST_F(GradientBar, StopDraggedPastItsNeighbourKeepsItsPlaceInTheLists)
{
    // Stop 1 goes from 34 to 120, past stop 2 at 68. The lists stay in index order rather than
    // being re-sorted, so index 1 keeps both its new position and its red colour.
    drag(1, 120);
    const QList<double> p = lastPositions();
    ASSERT_EQ(p.size(), 6);
    EXPECT_DOUBLE_EQ(p[1], 120.0 / 173.0);
    EXPECT_GT(p[1], p[2]);
    EXPECT_DOUBLE_EQ(p[2], 0.4);
    EXPECT_EQ(updates->last().at(1).value<QList<QColor>>()[1], QColor(255, 0, 0, 180));
}

TEST_F(GradientBar, FirstAndLastStopsMoveStrictlyInside)
{
    drag(0, 10);
    drag(5, 150);
    // Both drags are accepted, so the last emission carries the moved first stop and the moved
    // last stop together.
    const QList<double> p = lastPositions();
    EXPECT_DOUBLE_EQ(p[0], 10.0 / 173.0);
    EXPECT_DOUBLE_EQ(p[5], 150.0 / 173.0);
}

TEST_F(GradientBar, MovesWithoutAPressOnAHandleChangeNothing)
{
    viewsTest::move(&bar, QPoint(50, 20));
    viewsTest::press(&bar, QPoint(50, 50));  // a press on the bar itself
    viewsTest::move(&bar, QPoint(60, 50));
    viewsTest::release(&bar, QPoint(60, 50));
    // After the bar-only events, this drag is the only one that emits, which brings the count to
    // 2.
    drag(2, 86);
    viewsTest::move(&bar, QPoint(90, 20));  // after the release
    EXPECT_EQ(updates->count(), 2);
    EXPECT_EQ(handle(2)->geometry(), QRect(86, 12, 10, 20));
}

TEST_F(GradientBar, HandleReportsPressAndRelease)
{
    QSignalSpy status(handle(1), &ColorBuildUpSlider::sigSelectSliderStatus);
    // A right-button press reports nothing. A left press reports true and its release reports
    // false.
    viewsTest::press(handle(1), QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(status.count(), 0);
    viewsTest::press(handle(1), QPoint(5, 5));
    viewsTest::release(handle(1), QPoint(5, 5));
    ASSERT_EQ(status.count(), 2);
    EXPECT_TRUE(status.at(0).at(0).toBool());
    EXPECT_FALSE(status.at(1).at(0).toBool());
}

TEST(GradientBarInit, RefusesFewerThanTwoStopsOrAWrongCount)
{
    ColorBuildUpToolArea bar;
    bar.setFixedSize(185, 65);
    QSignalSpy updates(&bar, &ColorBuildUpToolArea::sigUpdataColorBuildUp);
    const QList<colorStopInfo> stops = editorStops();
    // One stop, no stops, and counts of 7 or 5 for six stops are all refused. They emit nothing
    // and create no handles.
    EXPECT_FALSE(bar.initColorBuildUp(stops.mid(0, 1), 1));
    EXPECT_FALSE(bar.initColorBuildUp({}, 0));
    EXPECT_FALSE(bar.initColorBuildUp(stops, 7));
    EXPECT_FALSE(bar.initColorBuildUp(stops, 5));
    EXPECT_EQ(updates.count(), 0);
    EXPECT_TRUE(bar.findChildren<ColorBuildUpSlider*>().isEmpty());
    bar.grab();  // paints without stops

    // With two stops the positions are just the two ends, 0 and 1.
    ASSERT_TRUE(bar.initColorBuildUp(stops.mid(0, 2), 2));
    EXPECT_EQ(updates.last().at(0).value<QList<double>>(), (QList<double>{0, 1.0}));
    // a second set-up replaces the first
    ASSERT_TRUE(bar.initColorBuildUp(stops, 6));
    EXPECT_EQ(bar.findChildren<ColorBuildUpSlider*>().size(), 6);
    EXPECT_EQ(updates.last().at(0).value<QList<double>>().size(), 6);
}

TEST(GradientPreview, PaintsNothingUntilSet)
{
    buildUpColorShowArea area;
    area.resize(100, 10);
    // Before setColorBuildUp the strip leaves every pixel transparent.
    EXPECT_EQ(qAlpha(area.grab().toImage().pixel(50, 5)), 0);

    // A red-to-blue ramp is expected nearly pure red at the left edge and nearly pure blue at the
    // right edge.
    area.setColorBuildUp({0.0, 1.0}, {QColor(255, 0, 0), QColor(0, 0, 255)});
    const QImage shot = area.grab().toImage();
    EXPECT_GT(QColor(shot.pixel(0, 5)).red(), 240);
    EXPECT_LT(QColor(shot.pixel(0, 5)).blue(), 15);
    EXPECT_GT(QColor(shot.pixel(99, 5)).blue(), 240);
    EXPECT_LT(QColor(shot.pixel(99, 5)).red(), 15);

    // only as many stops as both lists have
    area.setColorBuildUp({0.0, 0.5, 1.0}, {QColor(0, 255, 0)});
    // Three positions with one colour give a single stop, so the strip is flat green even at x 90.
    EXPECT_EQ(QColor(area.grab().toImage().pixel(90, 5)), QColor(0, 255, 0));
}

}  // namespace
