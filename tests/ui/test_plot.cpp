#include "ui/plot.h"

#include <QtTest>

using analysis::PixelColumn;
using analysis::Reduction;
using ui::LineShape;

namespace {

// "key:value" of each point, keys in ms: readable when a comparison fails,
// and a NaN (a break in the line) compares equal to itself as "nan".
QStringList Drawn(const Reduction& reduction, double scale, std::int64_t breakUs, LineShape shape) {
    QVector<QCPGraphData> out;
    // Four columns of 1000 µs from 0 on.
    ui::AppendReduction(reduction, 0, 4000, 0, scale, breakUs, shape, out);
    QStringList points;
    for (const QCPGraphData& p : out)
        points << QStringLiteral("%1:%2").arg(p.key * 1000).arg(p.value);
    return points;
}

PixelColumn Single(float value) {
    return {value, value, value, value, 1};
}

} // namespace

Q_DECLARE_METATYPE(Reduction)
Q_DECLARE_METATYPE(LineShape)

class TestPlot : public QObject {
    Q_OBJECT

private slots:
    void reducedColumnsBecomePoints_data();
    void reducedColumnsBecomePoints();
};

void TestPlot::reducedColumnsBecomePoints_data() {
    QTest::addColumn<Reduction>("reduction");
    QTest::addColumn<double>("scale");
    QTest::addColumn<qint64>("breakUs");
    QTest::addColumn<LineShape>("shape");
    QTest::addColumn<QStringList>("points");

    Reduction apart;
    apart.columns = {Single(10), {}, Single(20), {}};
    QTest::newRow("joined across an empty column")
        << apart << 1.0 << qint64(0) << LineShape::Joined << QStringList{"0.5:10", "2.5:20"};
    QTest::newRow("a step across an empty column") << apart << 1.0 << qint64(0) << LineShape::Steps
                                                   << QStringList{"0.5:10", "0.5:20", "2.5:20"};
    QTest::newRow("a pause breaks the line") << apart << 1.0 << qint64(500) << LineShape::Joined
                                             << QStringList{"0.5:10", "2.5:nan", "2.5:20"};
    QTest::newRow("scaled") << apart << 0.5 << qint64(0) << LineShape::Joined
                            << QStringList{"0.5:5", "2.5:10"};

    Reduction neighbours;
    neighbours.columns = {Single(10), Single(20), {}, {}};
    QTest::newRow("neighbouring columns need no step")
        << neighbours << 1.0 << qint64(0) << LineShape::Steps << QStringList{"0.5:10", "1.5:20"};

    // Dense columns that both start low: the second is drawn from its top,
    // where the first one ended, rather than across the whole plot.
    Reduction dense;
    dense.columns = {{0, 10, 1, 9, 5}, {0, 10, 1, 9, 5}, {}, {}};
    QTest::newRow("dense neighbours join at the nearer end")
        << dense << 1.0 << qint64(0) << LineShape::Joined
        << QStringList{"0.5:0", "0.5:10", "1.5:10", "1.5:0"};

    // A column of many points draws its spread from the end nearer where the
    // line comes from; the points outside the range lead off the edges.
    Reduction edges;
    edges.columns = {{}, {1, 3, 3, 1, 5}, {}, {}};
    edges.hasBefore = true;
    edges.before = {-500, 5};
    edges.hasAfter = true;
    edges.after = {6000, 7};
    QTest::newRow("steps off both edges")
        << edges << 1.0 << qint64(0) << LineShape::Steps
        << QStringList{"-0.5:5", "-0.5:3", "1.5:3", "1.5:1", "1.5:7", "6:7"};
    QTest::newRow("joined off both edges") << edges << 1.0 << qint64(0) << LineShape::Joined
                                           << QStringList{"-0.5:5", "1.5:3", "1.5:1", "6:7"};

    // The interval of a series' first point is NaN: nothing to step from.
    Reduction first = edges;
    first.before.value = qQNaN();
    QTest::newRow("no step from a point without a value")
        << first << 1.0 << qint64(0) << LineShape::Steps
        << QStringList{"1.5:3", "1.5:1", "1.5:7", "6:7"};
}

void TestPlot::reducedColumnsBecomePoints() {
    QFETCH(Reduction, reduction);
    QFETCH(double, scale);
    QFETCH(qint64, breakUs);
    QFETCH(LineShape, shape);
    QFETCH(QStringList, points);
    QCOMPARE(Drawn(reduction, scale, breakUs, shape), points);
}

QTEST_APPLESS_MAIN(TestPlot)
#include "test_plot.moc"
