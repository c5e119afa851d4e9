/*
 * Tests Trace, which plots single pixels into an area surface while its pen is down and paints an
 * enlarged view of the area around the pointer into a zoom box, and clearBoxes, which resets three
 * boxes. Each test builds fresh surfaces and drives Trace through press, move, release or Zooming.
 * It then reads the pixels and the returned dirty rects back through blackBlock and allOf. The
 * magnified source is the 24 x 24 window at offsets −12 to +11 around the pointer, and samples
 * that fall off the area show its brush colour.
 */
#include "measure/trace.h"
#include "tests/measure/qtest_surface_types.h"

#include <QtTest>

#include <climits>

using measure::Black;
using measure::ClearedBoxes;
using measure::Pixel;
using measure::Point;
using measure::Rect;
using measure::Surface;
using measure::Trace;
using measure::TraceMove;
using measure::White;

namespace {

// Background of the zoom box, distinct from Black and White so the unpainted gap inside the frame
// can be told apart from the picture.
constexpr Pixel ButtonFace = 0xefefef;

// The magnifier box as its paint leaves it.
Surface zoomBox() {
    // The box starts as ButtonFace, and framing the whole rect gives it the black one-pixel border
    // that magnifierLeavesFrameAndGap checks survives zooming.
    Surface zoom(205, 205, ButtonFace);
    zoom.fillAndFrame(zoom.rect());
    return zoom;
}

// Grows a rect one unit square at a time from an empty Rect, so a region with no black pixel
// yields Rect{}; a black square covering 107 to 114 gives {107, 107, 115, 115}.
Rect blackBlock(const Surface& s, const Rect& within) {
    Rect r;
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            if (s.pixel(x, y) == Black)
                r = r.united({x, y, x + 1, y + 1});
    return r;
}

// An empty r has no pixels to test, so the answer is then true.
bool allOf(const Surface& s, const Rect& r, Pixel colour) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (s.pixel(x, y) != colour)
                return false;
    return true;
}

// The magnified picture: columns and rows 1 to 202 of a 205 x 205 box.
constexpr Rect Picture{1, 1, 203, 203};

} // namespace

class TestTrace : public QObject {
    Q_OBJECT

private slots:
    void plotsOnlyWhileThePenIsDown();
    void positionsOutsideTheAreaPlotNothing_data();
    void positionsOutsideTheAreaPlotNothing();
    void magnifierEnlargesAroundThePointer_data();
    void magnifierEnlargesAroundThePointer();
    void magnifierLeavesFrameAndGap();
    void magnifierShowsTheAreaColourOutsideIt_data();
    void magnifierShowsTheAreaColourOutsideIt();
    void tinyMagnifierShowsNothing();
    void clearFillsAndFramesTheThreeBoxes();
};

// With the pen up, a move plots nothing and reports an empty area rect. Two presses still leave
// the pen state at 1. While the pen is down, each move marks one pixel, reports that 1 x 1 rect,
// and repaints the whole picture. Successive points are not joined.
void TestTrace::plotsOnlyWhileThePenIsDown() {
    Surface area(100, 80);
    Surface zoom = zoomBox();
    Trace trace;
    QCOMPARE(trace.TracePenDown(), std::uint8_t{0});
    QCOMPARE(trace.move(5, 6, area, zoom).area, Rect{});

    trace.press();
    trace.press();
    QCOMPARE(trace.TracePenDown(), std::uint8_t{1});
    const TraceMove m = trace.move(5, 6, area, zoom);
    QCOMPARE(m.area, (Rect{5, 6, 6, 7}));
    QCOMPARE(m.zoom, (Rect{1, 1, 203, 203}));
    trace.move(7, 6, area, zoom);
    QCOMPARE(area.pixel(5, 6), Black);
    QCOMPARE(area.pixel(6, 6), White); // never joined
    QCOMPARE(area.pixel(7, 6), Black);

    trace.release();
    QCOMPARE(trace.TracePenDown(), std::uint8_t{0});
    QCOMPARE(trace.move(9, 6, area, zoom).area, Rect{});
    QCOMPARE(area.pixel(9, 6), White);
}

// Rows just past each edge of the 100 x 80 area (x = 100 and y = 80 already lie outside), and the
// extremes of int.
void TestTrace::positionsOutsideTheAreaPlotNothing_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("left") << -1 << 10;
    QTest::newRow("above") << 10 << -1;
    QTest::newRow("right") << 100 << 10;
    QTest::newRow("below") << 10 << 80;
    QTest::newRow("int minimum") << INT_MIN << INT_MIN;
    QTest::newRow("int maximum") << INT_MAX << INT_MAX;
    QTest::newRow("mixed limits") << INT_MIN << INT_MAX;
}

// Nothing is plotted and the magnifier, sampling nothing of the area, shows
// its colour; under AddressSanitizer nothing outside a surface is touched.
void TestTrace::positionsOutsideTheAreaPlotNothing() {
    QFETCH(int, x);
    QFETCH(int, y);
    // A black area with a white brush: a picture that is wholly white has sampled the brush, not
    // the area.
    Surface area(100, 80, Black);
    area.setBrush(White);
    Surface zoom = zoomBox();
    Trace trace;
    trace.press();
    area.takeDirty();
    const TraceMove m = trace.move(x, y, area, zoom);
    QCOMPARE(m.area, Rect{});
    QCOMPARE(area.takeDirty(), Rect{});
    // The source window runs from x − 12 to x + 11. Only when it lies clear of the area must the
    // whole picture be white, since the rows just past an edge still sample some area pixels.
    if (x < -12 || y < -12 || x > 100 + 11 || y > 80 + 11)
        QVERIFY(allOf(zoom, Picture, White));
}

void TestTrace::magnifierEnlargesAroundThePointer_data() {
    QTest::addColumn<Point>("offset");
    QTest::addColumn<Rect>("block");
    // The pointer's own pixel is the 13th of 24; the source's first row and
    // column are the ones shown twice.
    QTest::newRow("the pointer's pixel") << Point{0, 0} << Rect{107, 107, 115, 115};
    QTest::newRow("top-left of the source") << Point{-12, -12} << Rect{1, 1, 18, 18};
    QTest::newRow("bottom-right of the source") << Point{11, 11} << Rect{195, 195, 203, 203};
    QTest::newRow("right of the source") << Point{12, 0} << Rect{};
    QTest::newRow("above the source") << Point{0, -13} << Rect{};
}

void TestTrace::magnifierEnlargesAroundThePointer() {
    QFETCH(Point, offset);
    QFETCH(Rect, block);
    Surface area(100, 80);
    Surface zoom = zoomBox();
    const Point pointer{50, 40};
    area.setPixel(pointer.x + offset.x, pointer.y + offset.y, Black);
    Trace trace;
    QCOMPARE(trace.Zooming(pointer.x, pointer.y, area, zoom), Picture);
    QCOMPARE(blackBlock(zoom, Picture), block);
    // The block must be solid black, so a source pixel is enlarged into a filled square.
    if (!block.empty())
        QVERIFY(allOf(zoom, block, Black));
}

// The picture covers columns and rows 1 to W - 3: the frame stays, and one
// column and one row of the box's colour remain inside the frame.
void TestTrace::magnifierLeavesFrameAndGap() {
    Surface area(100, 80);
    Surface zoom = zoomBox();
    Trace trace;
    trace.Zooming(50, 40, area, zoom);
    QVERIFY(allOf(zoom, Picture, White));
    QVERIFY(allOf(zoom, {0, 0, 205, 1}, Black));
    QVERIFY(allOf(zoom, {0, 0, 1, 205}, Black));
    QVERIFY(allOf(zoom, {204, 0, 205, 205}, Black));
    QVERIFY(allOf(zoom, {0, 204, 205, 205}, Black));
    QVERIFY(allOf(zoom, {203, 1, 204, 204}, ButtonFace));
    QVERIFY(allOf(zoom, {1, 203, 204, 204}, ButtonFace));
}

void TestTrace::magnifierShowsTheAreaColourOutsideIt_data() {
    QTest::addColumn<Point>("pointer");
    // Inside is the part of the picture expected grey. At (0, 0), offsets −12 to −1 fall off the
    // area and show white, while offsets 0 to 11 are grey from 107, where the pointer's own pixel
    // starts.
    QTest::addColumn<Rect>("inside");
    // The area is grey, its colour (the brush) white.
    QTest::newRow("top-left corner") << Point{0, 0} << Rect{107, 107, 203, 203};
    // At (99, 79), only offsets −12 to 0 lie inside the area, so the grey ends with the pointer's
    // pixel at 114.
    QTest::newRow("bottom-right corner") << Point{99, 79} << Rect{1, 1, 115, 115};
    // At y = 40 the rows 28 to 51 are all inside, so only the left columns turn white.
    QTest::newRow("left edge") << Point{0, 40} << Rect{107, 1, 203, 203};
}

void TestTrace::magnifierShowsTheAreaColourOutsideIt() {
    QFETCH(Point, pointer);
    QFETCH(Rect, inside);
    constexpr Pixel Grey = 0x808080;
    Surface area(100, 80, Grey);
    area.setBrush(White);
    Surface zoom = zoomBox();
    Trace trace;
    trace.Zooming(pointer.x, pointer.y, area, zoom);
    for (int y = Picture.top; y < Picture.bottom; ++y)
        for (int x = Picture.left; x < Picture.right; ++x)
            QCOMPARE(zoom.pixel(x, y), inside.contains(x, y) ? Grey : White);
}

// A 3 x 3 box leaves columns 1 to W − 3 = 0, an empty picture, so Zooming returns Rect{} and
// writes nothing, not even a frame.
void TestTrace::tinyMagnifierShowsNothing() {
    Surface area(100, 80, Black);
    Surface zoom(3, 3, ButtonFace);
    Trace trace;
    QCOMPARE(trace.Zooming(50, 40, area, zoom), Rect{});
    QVERIFY(allOf(zoom, zoom.rect(), ButtonFace));
}

// clearBoxes returns each box's full rect, whitens the inside of the area and resolution boxes,
// and leaves the zoom box ButtonFace inside. It draws black top and bottom edges on all three. It
// neither moves the pen position nor lifts the trace pen.
void TestTrace::clearFillsAndFramesTheThreeBoxes() {
    Surface accArea(30, 20);
    Surface mouseRes(40, 25);
    Surface accZoom(10, 10, ButtonFace);
    Trace trace;
    trace.press();
    trace.move(5, 5, accArea, accZoom);
    mouseRes.moveTo(2, 2);
    mouseRes.lineTo(30, 20);

    const ClearedBoxes cleared = measure::clearBoxes(accArea, mouseRes, accZoom);
    QCOMPARE(cleared.accArea, accArea.rect());
    QCOMPARE(cleared.mouseRes, mouseRes.rect());
    QCOMPARE(cleared.accZoom, accZoom.rect());
    QVERIFY(allOf(accArea, {1, 1, 29, 19}, White));
    QVERIFY(allOf(mouseRes, {1, 1, 39, 24}, White));
    QVERIFY(allOf(accZoom, {1, 1, 9, 9}, ButtonFace));
    for (const Surface* s : {&accArea, &mouseRes, &accZoom}) {
        QVERIFY(allOf(*s, {0, 0, s->width(), 1}, Black));
        QVERIFY(allOf(*s, {0, s->height() - 1, s->width(), s->height()}, Black));
    }
    QCOMPARE(mouseRes.penPos(), (Point{30, 20}));
    QCOMPARE(trace.TracePenDown(), std::uint8_t{1});
}

QTEST_APPLESS_MAIN(TestTrace)
#include "test_trace.moc"
