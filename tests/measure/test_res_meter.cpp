/*
 * Checks ResMeter, which works out a DPI from two presses. The first press records the start and
 * snapshots the box, and moves then redraw a band from the start and report the start x. The
 * second press records the end, and the next move draws the last segment, reports the end x and
 * the DPI and sets the click counter back to 0. Each move returns the labels it changes and the
 * dirty rectangle, and restoring only the previous band is checked against FullRestoreMeter, which
 * restores the whole box from the snapshot at every move.
 */
#include "measure/res_meter.h"
#include "tests/measure/qtest_surface_types.h"

#include <QtTest>

#include <climits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using measure::Black;
using measure::Point;
using measure::Rect;
using measure::ResLabels;
using measure::ResMeter;
using measure::ResMove;
using measure::Surface;
using measure::White;

namespace {

// Item index for half an inch of travel; the measurement rows show index 0 as one inch and 2 as a
// quarter inch.
constexpr int HalfInch = 1;

// An unset label reads "(unchanged)", so a failure message tells a label that was not touched from
// one set to an empty text.
QString text(const std::optional<std::string>& s) {
    return s ? QString::fromStdString(*s) : QString("(unchanged)");
}

// A box as its paint leaves it, with a line of an earlier measurement.
Surface paintedBox(int width, int height) {
    Surface box(width, height);
    box.fillAndFrame(box.rect());
    box.moveTo(3, height - 4);
    box.lineTo(width - 5, 4);
    // The pen goes back to the top-left corner, where a fresh box has it, and the dirty area the
    // painting left is discarded.
    box.moveTo(0, 0);
    box.takeDirty();
    return box;
}

bool samePicture(const Surface& a, const Surface& b) {
    if (a.rect() != b.rect())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// Every pixel that differs between the two pictures lies inside `dirty`.
bool changesInside(const Surface& before, const Surface& after, const Rect& dirty) {
    // Both pictures must have the same size; the resize steps below skip this check.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !dirty.contains(x, y))
                return false;
    return true;
}

// The meter as its plain form draws it: every move in the measuring state
// restores the whole box from the snapshot and draws the band afresh.
struct FullRestoreMeter {
    // Counts presses like the meter's counter: 1 while measuring, 2 while waiting for the closing
    // move, 0 when idle; a third press before the closing move takes it to 3, where moves do
    // nothing.
    int count = 0;
    Point start;
    Point end;
    Surface snapshot;

    void press(int x, int y, const Surface& box) {
        if (++count == 1) {
            start = {x, y};
            snapshot = box;
        } else {
            end = {x, y};
        }
    }
    void move(int x, int y, Surface& box) {
        if (count == 1) {
            box.copyRect(box.rect(), snapshot, snapshot.rect(), White);
            box.moveTo(start.x, start.y);
            box.lineTo(x, y);
        } else if (count == 2) {
            // The closing move draws from wherever the pen was left to the end point and ignores
            // the pointer position.
            box.lineTo(end.x, end.y);
            count = 0;
        }
    }
};

struct Press {
    Point at;
};
struct Move {
    Point at;
};
struct Repaint {};
struct Resize {
    int width;
    int height;
};
using Event = std::variant<Press, Move, Repaint, Resize>;

} // namespace

class TestResMeter : public QObject {
    Q_OBJECT

private slots:
    void measurement_data();
    void measurement();
    void measuringMoveDrawsTheBand();
    void travelLengthIsReadAtTheClose();
    void closingMoveExtendsTheLastBand();
    void closeWithoutMovesKeepsTheStartLabel();
    void idleMoveDoesNothing();
    void thirdPressStallsUntilTheCounterWraps();
    void resetClearsCounterAndLabelsOnly();
    void restoringTheBandEqualsAFullRestore();
    void moveRepaintsOnlyTheBands();
};

void TestResMeter::measurement_data() {
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<Point>("start");
    QTest::addColumn<Point>("end");
    QTest::addColumn<int>("dpi");
    // The DPI is the horizontal travel over the chosen length: 400 pixels over half an inch gives
    // 800, 40 pixels gives 80, and the direction of the travel does not matter.
    QTest::newRow("half inch, to the right") << HalfInch << Point{100, 20} << Point{500, 20} << 800;
    QTest::newRow("half inch, to the left") << HalfInch << Point{100, 20} << Point{60, 20} << 80;
    QTest::newRow("right and left alike") << HalfInch << Point{500, 20} << Point{100, 20} << 800;
    QTest::newRow("one inch") << 0 << Point{100, 20} << Point{500, 20} << 400;
    QTest::newRow("quarter inch") << 2 << Point{100, 20} << Point{500, 20} << 1600;
    // Without an item, and with no horizontal travel, the DPI reads 0.
    QTest::newRow("no item chosen") << -1 << Point{100, 20} << Point{500, 20} << 0;
    QTest::newRow("same x, vertical travel") << HalfInch << Point{300, 10} << Point{300, 200} << 0;
    QTest::newRow("negative x") << HalfInch << Point{-20, 10} << Point{30, 10} << 100;
    // INT_MIN to 0 is 2^31 pixels; over a quarter inch that is 2^33, whose low 32 bits are 0.
    QTest::newRow("32-bit wrap far outside") << 2 << Point{INT_MIN, 0} << Point{0, 0} << 0;
}

// The three labels show the start x while measuring, then the end x and
// the DPI at the move that closes the measurement.
void TestResMeter::measurement() {
    QFETCH(int, itemIndex);
    QFETCH(Point, start);
    QFETCH(Point, end);
    QFETCH(int, dpi);
    Surface box = paintedBox(600, 300);
    ResMeter meter;
    meter.press(start.x, start.y, box);
    QCOMPARE(meter.ResClickCount(), std::int8_t{1});
    // The move is offset from the start, so the x label it reports must be the start x, not the
    // pointer's.
    const ResMove measuring = meter.move(start.x + 5, start.y + 5, box, itemIndex);
    QCOMPARE(text(measuring.labels.x0), QString::number(start.x));
    meter.press(end.x, end.y, box);
    QCOMPARE(meter.ResClickCount(), std::int8_t{2});
    // The closing move's position plays no part in the labels: only the stored start and end
    // points do.
    const ResMove closing = meter.move(7, 9, box, itemIndex);
    QCOMPARE(text(closing.labels.x0), QString("(unchanged)"));
    QCOMPARE(text(closing.labels.x1), QString::number(end.x));
    QCOMPARE(text(closing.labels.dpi), QString::number(dpi));
    QCOMPARE(meter.ResClickCount(), std::int8_t{0});
    QCOMPARE(meter.ResStart(), start);
    QCOMPARE(meter.ResEnd(), end);
}

void TestResMeter::measuringMoveDrawsTheBand() {
    Surface box = paintedBox(40, 30);
    const Surface before = box;
    ResMeter meter;
    meter.press(5, 10, box);
    QVERIFY(samePicture(meter.ResSnapshot(), before));

    // While measuring, x1 and the DPI read 0; the band runs from the start up to, but not onto,
    // the pointer, so pixel (20, 10) keeps its old colour and the dirty rectangle is one row high.
    ResMove m = meter.move(20, 10, box, HalfInch);
    QCOMPARE(text(m.labels.x0), QString("5"));
    QCOMPARE(text(m.labels.x1), QString("0"));
    QCOMPARE(text(m.labels.dpi), QString("0"));
    QCOMPARE(m.dirty, (Rect{5, 10, 20, 11}));
    QCOMPARE(box.pixel(5, 10), Black);
    QCOMPARE(box.pixel(19, 10), Black);
    QCOMPARE(box.pixel(20, 10), before.pixel(20, 10));
    QCOMPARE(box.penPos(), (Point{20, 10}));

    // The next move takes the old band away.
    m = meter.move(5, 25, box, HalfInch);
    // The old band's pixels are back as the snapshot had them.
    QCOMPARE(box.pixel(19, 10), before.pixel(19, 10));
    QCOMPARE(box.pixel(5, 24), Black);
    QCOMPARE(box.penPos(), (Point{5, 25}));
}

void TestResMeter::travelLengthIsReadAtTheClose() {
    Surface box = paintedBox(300, 100);
    ResMeter meter;
    meter.press(100, 50, box);
    meter.move(150, 50, box, 0);
    meter.press(200, 50, box);
    // The closing move uses its own item index, not the one of earlier moves: 100 pixels over a
    // quarter inch gives 400.
    QCOMPARE(text(meter.move(200, 50, box, 2).labels.dpi), QString("400"));
}

void TestResMeter::closingMoveExtendsTheLastBand() {
    Surface box = paintedBox(80, 40);
    ResMeter meter;
    meter.press(10, 20, box);
    meter.move(30, 20, box, HalfInch);
    meter.press(50, 20, box);
    const ResMove closing = meter.move(70, 35, box, HalfInch);
    // The last band left the pen at (30, 20), so the closing segment runs from there to the end
    // press at (50, 20), joining the band into one line over x 10 to 49; the end pixel itself
    // stays white.
    QCOMPARE(closing.dirty, (Rect{30, 20, 50, 21}));
    for (int x = 10; x < 50; ++x)
        QCOMPARE(box.pixel(x, 20), Black);
    QCOMPARE(box.pixel(50, 20), White);
    QCOMPARE(box.penPos(), (Point{50, 20}));
}

// With no move between the presses the readout keeps the earlier start x
// and the closing segment starts wherever the pen was left: on a fresh box,
// its top-left pixel.
void TestResMeter::closeWithoutMovesKeepsTheStartLabel() {
    Surface box(40, 30);
    ResMeter meter;
    meter.press(20, 0, box);
    meter.press(30, 0, box);
    const ResMove closing = meter.move(1, 1, box, HalfInch);
    QVERIFY(!closing.labels.x0);
    // 10 pixels of travel over half an inch gives 20; the segment from (0, 0) to (30, 0) marks one
    // row as dirty.
    QCOMPARE(text(closing.labels.dpi), QString("20"));
    QCOMPARE(closing.dirty, (Rect{0, 0, 30, 1}));
    QCOMPARE(box.penPos(), (Point{30, 0}));
}

void TestResMeter::idleMoveDoesNothing() {
    Surface box = paintedBox(40, 30);
    const Surface before = box;
    ResMeter meter;
    const ResMove m = meter.move(10, 10, box, HalfInch);
    QVERIFY(!m.labels.x0 && !m.labels.x1 && !m.labels.dpi);
    QCOMPARE(m.dirty, Rect{});
    QVERIFY(samePicture(box, before));
    QCOMPARE(box.penPos(), (Point{0, 0}));
}

// A press between the end press and the closing move sets the counter to 3:
// moves do nothing and presses only move the end point, until the counter
// has wrapped round to 1 at the 254th further press, which starts anew.
void TestResMeter::thirdPressStallsUntilTheCounterWraps() {
    Surface box = paintedBox(300, 300);
    ResMeter meter;
    meter.press(10, 10, box);
    meter.press(20, 20, box);
    meter.press(30, 30, box);
    QCOMPARE(meter.ResClickCount(), std::int8_t{3});
    const Surface stalled = box;
    // The counter is 8 bits wide: 3 plus 254 presses is 257, which wraps to 1, so the last press
    // starts a new measurement at (254, 255) while the end keeps the press before it.
    for (int k = 1; k <= 254; ++k) {
        const ResMove m = meter.move(k, k, box, HalfInch);
        QVERIFY(!m.labels.x0 && !m.labels.x1 && !m.labels.dpi);
        meter.press(k, k + 1, box);
        if (k < 254)
            QCOMPARE(meter.ResEnd(), (Point{k, k + 1}));
    }
    QVERIFY(samePicture(box, stalled));
    QCOMPARE(meter.ResClickCount(), std::int8_t{1});
    QCOMPARE(meter.ResStart(), (Point{254, 255}));
    QCOMPARE(meter.ResEnd(), (Point{253, 254}));
    QCOMPARE(text(meter.move(5, 5, box, HalfInch).labels.x0), QString("254"));
}

void TestResMeter::resetClearsCounterAndLabelsOnly() {
    Surface box = paintedBox(100, 60);
    ResMeter meter;
    meter.press(10, 20, box);
    meter.move(40, 30, box, HalfInch);
    meter.press(60, 20, box);
    const Surface before = box;
    const Surface snapshot = meter.ResSnapshot();

    // Reset hands back all three labels as "0" but keeps both points, the snapshot, the picture
    // and the pen.
    const ResLabels labels = meter.ResReset();
    QCOMPARE(text(labels.x0), QString("0"));
    QCOMPARE(text(labels.x1), QString("0"));
    QCOMPARE(text(labels.dpi), QString("0"));
    QCOMPARE(meter.ResClickCount(), std::int8_t{0});
    QCOMPARE(meter.ResStart(), (Point{10, 20}));
    QCOMPARE(meter.ResEnd(), (Point{60, 20}));
    QVERIFY(samePicture(meter.ResSnapshot(), snapshot));
    QVERIFY(samePicture(box, before));
    QCOMPARE(box.penPos(), (Point{40, 30}));

    // With the counter at 0 a move changes nothing, and the next press starts a measurement again.
    QCOMPARE(meter.move(50, 50, box, HalfInch).dirty, Rect{});
    meter.press(70, 5, box);
    QCOMPARE(meter.ResClickCount(), std::int8_t{1});
    QCOMPARE(meter.ResStart(), (Point{70, 5}));
}

// Restoring only what the previous band covered must leave exactly the
// picture that restoring the whole box gives, through repaints, resizes and
// positions far outside the box.
void TestResMeter::restoringTheBandEqualsAFullRestore() {
    // Moves far outside the box, a return to the start point, repaints and resizes between moves,
    // and two full measurements; the repaint and resize steps refill both boxes alike and are not
    // checked.
    const std::vector<Event> events = {
        Press{{20, 15}},
        Move{{25, 18}},
        Move{{50, 30}},
        Move{{-10, 5}},
        Move{{INT_MAX, INT_MIN}},
        Move{{59, 39}},
        Move{{20, 15}},
        Move{{21, 15}},
        Repaint{},
        Move{{30, 30}},
        Move{{10, 35}},
        Resize{80, 50},
        Move{{40, 40}},
        Move{{79, 0}},
        Resize{30, 20},
        Move{{5, 5}},
        Move{{25, 19}},
        Press{{45, 33}},
        Move{{0, 0}},
        Press{{3, 3}},
        Move{{60, 3}},
        Move{{INT_MIN, 18}},
        Repaint{},
        Repaint{},
        Move{{12, 12}},
        Press{{1, 18}},
        Move{{29, 0}},
    };
    Surface box = paintedBox(60, 40);
    Surface reference = box;
    ResMeter meter;
    FullRestoreMeter plain;
    int step = 0;
    for (const Event& e : events) {
        ++step;
        const Surface before = box;
        Rect dirty;
        if (const auto* p = std::get_if<Press>(&e)) {
            meter.press(p->at.x, p->at.y, box);
            plain.press(p->at.x, p->at.y, reference);
        } else if (const auto* m = std::get_if<Move>(&e)) {
            dirty = meter.move(m->at.x, m->at.y, box, HalfInch).dirty;
            plain.move(m->at.x, m->at.y, reference);
        } else if (const auto* r = std::get_if<Resize>(&e)) {
            for (Surface* s : {&box, &reference}) {
                s->resize(r->width, r->height);
                s->fillAndFrame(s->rect());
            }
            continue;
        } else {
            for (Surface* s : {&box, &reference})
                s->fillAndFrame(s->rect());
            continue;
        }
        // After each press or move the two pictures and pens must match, and every pixel the meter
        // changed must lie in the dirty rectangle it returned.
        QVERIFY2(samePicture(box, reference), qPrintable(QString("step %1").arg(step)));
        QCOMPARE(box.penPos(), reference.penPos());
        QVERIFY2(changesInside(before, box, dirty), qPrintable(QString("step %1").arg(step)));
    }
}

// On a big box a move in the measuring state repaints the old band and the
// new one, not the box.
void TestResMeter::moveRepaintsOnlyTheBands() {
    Surface box = paintedBox(1000, 600);
    ResMeter meter;
    meter.press(100, 100, box);
    meter.move(110, 105, box, HalfInch);
    // The old band's bounds are (100, 100) to (110, 105) and the new band's reach (112, 108), so
    // their union is the new band's bounds, far smaller than the 1000 x 600 box.
    QCOMPARE(meter.move(112, 108, box, HalfInch).dirty, (Rect{100, 100, 112, 108}));
}

QTEST_APPLESS_MAIN(TestResMeter)
#include "test_res_meter.moc"
