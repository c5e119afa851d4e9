/*
 * Checks Surface, a 32-bit pixel buffer with a pen, a brush, drawing clipped to its bounds and a
 * dirty rectangle that grows with each change until takeDirty() takes it. Lines run from the pen
 * to a target without drawing the target, so joined lines meet exactly. Drawing, fills, scaled
 * copies and resizes each return the clipped rectangle they changed, and coordinates up to the
 * limits of int must neither overflow nor reach outside the storage.
 */
#include "measure/surface.h"
#include "tests/measure/qtest_surface_types.h"

#include <QtTest>

#include <climits>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <vector>

using measure::Black;
using measure::Pixel;
using measure::Point;
using measure::Rect;
using measure::Surface;
using measure::White;

namespace {

// Its top byte is non-zero, so it never matches a pixel of numbered(), whose values use only the
// two low bytes.
constexpr Pixel Grey = 0x808080;

std::vector<Point> blackPixels(const Surface& s) {
    std::vector<Point> found;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) == Black)
                found.push_back({x, y});
    return found;
}

Rect boundingBox(const std::vector<Point>& points) {
    // Starts empty, so no points give Rect{}, the same as a line that draws nothing.
    Rect r;
    for (const Point& p : points)
        r = r.united({p.x, p.y, p.x + 1, p.y + 1});
    return r;
}

// A surface whose every pixel has its own colour: x in the low byte, y in
// the next.
Surface numbered(int width, int height) {
    // Colours stay distinct only up to 256 pixels each way; the surfaces below are at most 25.
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.setPixel(x, y, Pixel(x) | Pixel(y) << 8);
    return s;
}

} // namespace

class TestSurface : public QObject {
    Q_OBJECT

private slots:
    void lineStopsBeforeItsTarget_data();
    void lineStopsBeforeItsTarget();
    void zeroLengthLineDrawsNothing();
    void joinedLinesLeaveNoGap();
    void linesAtTheLimitsOfInt_data();
    void linesAtTheLimitsOfInt();
    void setPixelClips_data();
    void setPixelClips();
    void fillAndFrame();
    void fillAndFramePartlyOutside();
    void stretchedCopyRepeatsOneRowAndOneColumn();
    void copyReadsNothingOutsideTheSource_data();
    void copyReadsNothingOutsideTheSource();
    void copyClipsToTheDestination();
    void stretchDrawReplicatesPixels();
    void resize();
    void resizeRejectsHugeSizes();
    void dirtyAreaAddsUpUntilTaken();
    void memoryLayoutIsRgb32();
};

void TestSurface::lineStopsBeforeItsTarget_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("octant east-south-east") << 13 << 5;
    QTest::newRow("octant south-south-east") << 5 << 13;
    QTest::newRow("octant south-south-west") << -5 << 13;
    QTest::newRow("octant west-south-west") << -13 << 5;
    QTest::newRow("octant west-north-west") << -13 << -5;
    QTest::newRow("octant north-north-west") << -5 << -13;
    QTest::newRow("octant north-north-east") << 5 << -13;
    QTest::newRow("octant east-north-east") << 13 << -5;
    QTest::newRow("east") << 9 << 0;
    QTest::newRow("south") << 0 << 9;
    QTest::newRow("west") << -9 << 0;
    QTest::newRow("north") << 0 << -9;
    QTest::newRow("diagonal south-east") << 7 << 7;
    QTest::newRow("diagonal north-west") << -7 << -7;
    // Slope one half puts every second pixel exactly half a pixel off the ideal line, the tie the
    // check below still allows.
    QTest::newRow("half slope, ties") << 12 << 6;
    QTest::newRow("one step") << 1 << 1;
}

// Every step along the longer axis sets exactly one pixel, within half a
// pixel of the ideal line; the target is not drawn and the pen ends there.
void TestSurface::lineStopsBeforeItsTarget() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    // 41 x 41 with the start at the centre keeps every case, at most 13 pixels each way, on the
    // surface.
    Surface s(41, 41);
    const Point from{20, 20};
    const Point to{from.x + dx, from.y + dy};
    s.moveTo(from.x, from.y);
    const Rect dirty = s.lineTo(to.x, to.y);

    QCOMPARE(s.penPos(), to);
    QCOMPARE(s.pixel(to.x, to.y), White);
    QCOMPARE(s.pixel(from.x, from.y), Black);
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const std::vector<Point> drawn = blackPixels(s);
    QCOMPARE(int(drawn.size()), steps);
    for (const Point& p : drawn) {
        const int along = std::abs(xMajor ? p.x - from.x : p.y - from.y);
        const int across = xMajor ? p.y - from.y : p.x - from.x;
        const int ideal = xMajor ? dy : dx; // across * steps vs along * ideal
        QVERIFY2(along < steps, "a pixel at or beyond the target");
        // Scaled by steps, the distance across the line is |across * steps - along * ideal| /
        // steps, and doubling avoids fractions: for 12, 6 at along 1, across 0, 2 * |0 - 6| is 12,
        // equal to steps, so it passes.
        QVERIFY2(2 * std::abs(across * steps - along * ideal) <= steps,
                 "a pixel more than half a pixel off the line");
    }
    std::set<int> columns;
    for (const Point& p : drawn)
        columns.insert(xMajor ? p.x : p.y);
    // One pixel per column along the longer axis: no step is skipped or drawn twice.
    QCOMPARE(int(columns.size()), steps);
    QCOMPARE(dirty, boundingBox(drawn));
}

void TestSurface::zeroLengthLineDrawsNothing() {
    Surface s(8, 8);
    s.moveTo(3, 4);
    QCOMPARE(s.lineTo(3, 4), Rect{});
    QCOMPARE(s.penPos(), (Point{3, 4}));
    QVERIFY(blackPixels(s).empty());
}

void TestSurface::joinedLinesLeaveNoGap() {
    Surface s(8, 8);
    QCOMPARE(s.penPos(), (Point{0, 0}));
    // The pen starts at (0, 0); this line sets (0, 0) to (3, 0) and the next one starts on (4, 0),
    // filling the corner: 4 + 3 = 7 pixels.
    s.lineTo(4, 0);
    QCOMPARE(s.pixel(4, 0), White);
    s.lineTo(4, 3);
    QCOMPARE(s.pixel(4, 0), Black);
    QCOMPARE(s.pixel(4, 3), White);
    QCOMPARE(int(blackPixels(s).size()), 7);
}

void TestSurface::linesAtTheLimitsOfInt_data() {
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("count");
    QTest::addColumn<Rect>("dirty");
    // On the 10 x 10 surface below.
    QTest::newRow("corner to corner")
        << INT_MIN << INT_MIN << INT_MAX << INT_MAX << 10 << Rect{0, 0, 10, 10};
    QTest::newRow("across, row 3") << INT_MIN << 3 << INT_MAX << 3 << 10 << Rect{0, 3, 10, 4};
    QTest::newRow("down, column 4, backwards")
        << 4 << INT_MAX << 4 << INT_MIN << 10 << Rect{4, 0, 5, 10};
    QTest::newRow("far left, never near")
        << INT_MIN << INT_MIN << INT_MIN << INT_MAX << 0 << Rect{};
    QTest::newRow("far above, shallow") << INT_MIN << -1000000 << INT_MAX << -999999 << 0 << Rect{};
    // The target is never drawn, so a line ending on (0, 0) leaves the surface blank, while one
    // starting there sets that pixel.
    QTest::newRow("ends on the top-left pixel") << INT_MIN << INT_MIN << 0 << 0 << 0 << Rect{};
    QTest::newRow("starts on the top-left pixel")
        << 0 << 0 << INT_MIN << INT_MIN << 1 << Rect{0, 0, 1, 1};
}

void TestSurface::linesAtTheLimitsOfInt() {
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, count);
    QFETCH(Rect, dirty);
    Surface s(10, 10);
    s.moveTo(x0, y0);
    // The pen takes the target as given, even at the limits of int.
    QCOMPARE(s.lineTo(x1, y1), dirty);
    QCOMPARE(s.penPos(), (Point{x1, y1}));
    const std::vector<Point> drawn = blackPixels(s);
    QCOMPARE(int(drawn.size()), count);
    QCOMPARE(boundingBox(drawn), dirty);
}

void TestSurface::setPixelClips_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("inside");
    QTest::newRow("top-left") << 0 << 0 << true;
    QTest::newRow("bottom-right") << 4 << 2 << true;
    QTest::newRow("right of the last column") << 5 << 0 << false;
    QTest::newRow("below the last row") << 0 << 3 << false;
    QTest::newRow("left") << -1 << 1 << false;
    QTest::newRow("int limits") << INT_MIN << INT_MAX << false;
    QTest::newRow("int limits, other way") << INT_MAX << INT_MIN << false;
}

void TestSurface::setPixelClips() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, inside);
    Surface s(5, 3);
    // Outside the 5 x 3 surface setPixel changes nothing and returns an empty rectangle.
    const Rect dirty = s.setPixel(x, y, Black);
    const std::vector<Point> drawn = blackPixels(s);
    QCOMPARE(drawn.size(), std::size_t{inside ? 1u : 0u});
    QCOMPARE(dirty, (inside ? Rect{x, y, x + 1, y + 1} : Rect{}));
}

void TestSurface::fillAndFrame() {
    Surface s(6, 5, White);
    s.setBrush(Grey);
    s.moveTo(2, 3);
    // The whole rectangle is framed in black and filled with the brush; the pen stays where it
    // was.
    QCOMPARE(s.fillAndFrame(s.rect()), s.rect());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool edge = x == 0 || y == 0 || x == 5 || y == 4;
            QCOMPARE(s.pixel(x, y), edge ? Black : Grey);
        }
    }
    QCOMPARE(s.penPos(), (Point{2, 3}));
}

// Only the frame edges that lie on the surface are drawn.
void TestSurface::fillAndFramePartlyOutside() {
    Surface s(6, 5, White);
    s.setBrush(Grey);
    // The left edge at x = -3 and the bottom at y = 9 are off the surface, so only row 1 and
    // column 3 turn black; the rest of x 0 to 3, rows 2 to 4, takes the brush.
    QCOMPARE(s.fillAndFrame(Rect{-3, 1, 4, 10}), (Rect{0, 1, 4, 5}));
    QCOMPARE(s.pixel(0, 0), White);
    QCOMPARE(s.pixel(0, 1), Black);
    QCOMPARE(s.pixel(3, 1), Black);
    QCOMPARE(s.pixel(0, 2), Grey);
    QCOMPARE(s.pixel(2, 4), Grey);
    QCOMPARE(s.pixel(3, 4), Black);
    QCOMPARE(s.pixel(4, 2), White);
}

void TestSurface::stretchedCopyRepeatsOneRowAndOneColumn() {
    const Surface source = numbered(24, 24);
    Surface dest(25, 25);
    // 24 columns onto 25: every destination pixel shows a source pixel, so exactly one source
    // column and one source row appear twice.
    QCOMPARE(dest.copyRect(dest.rect(), source, source.rect(), Grey), dest.rect());

    std::vector<int> columns;
    std::vector<int> rows;
    for (int i = 0; i < 25; ++i) {
        columns.push_back(int(dest.pixel(i, 0) & 0xff));
        rows.push_back(int(dest.pixel(0, i) >> 8 & 0xff));
    }
    for (const std::vector<int>& seen : {columns, rows}) {
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(seen.front(), 0);
        QCOMPARE(seen.back(), 23);
        QCOMPARE(std::set<int>(seen.begin(), seen.end()).size(), std::size_t{24});
    }
    // The pixel at (x, y) combines the column picked for x and the row picked for y, so the
    // scaling is the same for every row and every column.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            QCOMPARE(dest.pixel(x, y), Pixel(columns[x]) | Pixel(rows[y]) << 8);
}

void TestSurface::copyReadsNothingOutsideTheSource_data() {
    QTest::addColumn<Rect>("sourceRect");
    QTest::addColumn<int>("insideCount");
    // Onto 6 x 6 from the 4 x 4 source below.
    QTest::newRow("overlapping the top-left corner") << Rect{-2, -2, 4, 4} << 16;
    QTest::newRow("overlapping the bottom-right corner") << Rect{2, 2, 8, 8} << 4;
    QTest::newRow("wholly outside") << Rect{10, 0, 16, 6} << 0;
    QTest::newRow("the whole int range") << Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << 0;
    QTest::newRow("int limits, shrunk to a row") << Rect{INT_MIN, 0, INT_MAX, 1} << 0;
    QTest::newRow("just past the right edge, enlarged") << Rect{4, 0, 5, 1} << 0;
    // A single source pixel stretched over all 6 x 6 destination pixels gives 36.
    QTest::newRow("last pixel, enlarged") << Rect{3, 3, 4, 4} << 36;
    QTest::newRow("just past the last pixel, enlarged") << Rect{4, 3, 5, 4} << 0;
    // Two columns, -1 and 0, each 3 destination columns wide; only column 0 lies in the source, so
    // 3 columns of 6 rows give 18 pixels.
    QTest::newRow("enlarged from the left") << Rect{-1, 0, 1, 2} << 18;
    // 200 x 200 shrunk to 6 x 6 samples one source position per destination pixel, and just one of
    // them lands on the 4 x 4 source.
    QTest::newRow("shrunk") << Rect{-100, -100, 100, 100} << 1;
}

// Every destination pixel shows either the background or a pixel of the
// source; under AddressSanitizer a read past the source's storage fails.
void TestSurface::copyReadsNothingOutsideTheSource() {
    QFETCH(Rect, sourceRect);
    QFETCH(int, insideCount);
    const Surface source = numbered(4, 4);
    Surface dest(6, 6);
    QCOMPARE(dest.copyRect(dest.rect(), source, sourceRect, Grey), dest.rect());
    int inside = 0;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const Pixel p = dest.pixel(x, y);
            if (p == Grey)
                continue;
            // A source pixel has x and y below 4 and nothing above the second byte; anything else
            // came from outside the source.
            QVERIFY((p & 0xff) < 4 && (p >> 8 & 0xff) < 4 && p >> 16 == 0);
            ++inside;
        }
    }
    QCOMPARE(inside, insideCount);
}

void TestSurface::copyClipsToTheDestination() {
    const Surface source = numbered(25, 25);
    Surface dest(10, 10);
    // 25 x 25 onto 25 x 25 at (-5, -5) is one to one, so destination (0, 0) shows source (5, 5)
    // and the part off the 10 x 10 destination is dropped.
    QCOMPARE(dest.copyRect({-5, -5, 20, 20}, source, source.rect(), Grey), dest.rect());
    QCOMPARE(dest.pixel(0, 0), source.pixel(5, 5));
    QCOMPARE(dest.pixel(9, 9), source.pixel(14, 14));
    // A destination rectangle wholly to the right of the surface changes nothing and returns
    // Rect{}.
    QCOMPARE(dest.copyRect({10, 0, 20, 10}, source, source.rect(), Grey), Rect{});
    QCOMPARE(dest.copyRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, source, source.rect(), Grey),
             dest.rect());
}

void TestSurface::stretchDrawReplicatesPixels() {
    const Surface source = numbered(2, 2);
    Surface dest(6, 6, Grey);
    // 2 x 2 onto 4 x 4 makes each source pixel a 2 x 2 block; outside the target the grey stays.
    QCOMPARE(dest.stretchDraw({1, 1, 5, 5}, source), (Rect{1, 1, 5, 5}));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
            QCOMPARE(dest.pixel(x, y), inside ? source.pixel((x - 1) / 2, (y - 1) / 2) : Grey);
        }
    }
}

void TestSurface::resize() {
    Surface s(4, 3);
    s.setBrush(Grey);
    s.setPixel(1, 1, Black);
    s.moveTo(7, 8);
    // Resizing to the current size keeps the pixels and reports no change.
    QCOMPARE(s.resize(4, 3), Rect{});
    QCOMPARE(s.pixel(1, 1), Black);

    // Any other size refills the surface with the brush and reports the whole new rectangle; the
    // pen keeps its place, even off the surface.
    QCOMPARE(s.resize(5, 2), (Rect{0, 0, 5, 2}));
    QCOMPARE(s.width(), 5);
    QCOMPARE(s.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            QCOMPARE(s.pixel(x, y), Grey);
    QCOMPARE(s.penPos(), (Point{7, 8}));

    // A negative width counts as 0 while the height stays 4, and drawing on the empty surface
    // changes nothing.
    s.resize(-3, 4);
    QCOMPARE(s.width(), 0);
    QCOMPARE(s.rect(), (Rect{0, 0, 0, 4}));
    QCOMPARE(s.lineTo(0, 0), Rect{});
}

void TestSurface::resizeRejectsHugeSizes() {
    Surface s(4, 3);
    // Both sizes throw std::length_error, and the surface keeps its 4 x 3 size.
    QVERIFY_THROWS_EXCEPTION(std::length_error, s.resize(Surface::MaxExtent + 1, 1));
    QVERIFY_THROWS_EXCEPTION(std::length_error, s.resize(1, INT_MAX));
    QCOMPARE(s.rect(), (Rect{0, 0, 4, 3}));
}

void TestSurface::dirtyAreaAddsUpUntilTaken() {
    Surface s(10, 10);
    // Empties the dirty area first so the union below holds only these calls.
    s.takeDirty();
    const auto before = s.changeCount();
    s.setPixel(2, 3, Black);
    s.setPixel(-1, 5, Black);
    s.moveTo(6, 1);
    s.lineTo(8, 1);
    // (2, 3) gives {2, 3, 3, 4}, the clipped pixel adds nothing and the line from (6, 1) draws
    // columns 6 and 7, {6, 1, 8, 2}; their union is {2, 1, 8, 4}.
    QCOMPARE(s.takeDirty(), (Rect{2, 1, 8, 4}));
    QCOMPARE(s.takeDirty(), Rect{});
    QCOMPARE(s.changeCount(), before + 2);
    // markChanged clips to the surface: {-5, 8, 3, 20} becomes {0, 8, 3, 10}.
    s.markChanged(Rect{-5, 8, 3, 20});
    QCOMPARE(s.takeDirty(), (Rect{0, 8, 3, 10}));
}

void TestSurface::memoryLayoutIsRgb32() {
    Surface s(3, 2);
    s.setPixel(1, 1, 0x123456);
    // 3 pixels of 4 bytes give 12 bytes a line; pixel (1, 1) starts 12 + 4 bytes in, stored as
    // blue, green, red, then 0xff, which pixel() leaves out.
    QCOMPARE(s.bytesPerLine(), std::ptrdiff_t{12});
    const std::uint8_t* p = s.bits() + s.bytesPerLine() + 4;
    QCOMPARE(int(p[0]), 0x56);
    QCOMPARE(int(p[1]), 0x34);
    QCOMPARE(int(p[2]), 0x12);
    QCOMPARE(int(p[3]), 0xff);
    QCOMPARE(s.pixel(1, 1), Pixel(0x123456));
}

QTEST_APPLESS_MAIN(TestSurface)
#include "test_surface.moc"
