#include "analysis/count_path.h"
#include "motion_stream.h"

#include <QtTest>

#include <cmath>
#include <random>

using analysis::CountPath;
using analysis::PathPoint;
using analysis::PlotSeries;
using motion_stream::Motion;

class TestCountPath : public QObject {
    Q_OBJECT

private slots:
    void sumsTheCountsOfTheRange();
    void keepsAPointPerStepAndTheLast();
    void outAndBackReturnsToTheStart();
    void emptyRangeGivesNoPath();
};

void TestCountPath::sumsTheCountsOfTheRange() {
    PlotSeries series;
    // Reports without motion are left out of the series, and of the path.
    series.add(Motion(100, 5, 5));
    series.add(Motion(200, 1, -2));
    series.add(motion_stream::Still(250));
    series.add(Motion(300, 3, 0));
    series.add(Motion(400, -1, 4));
    series.add(Motion(500, 9, 9));
    const std::vector<PathPoint> path = CountPath(series, 200, 500, 1'000'000);
    const std::vector<std::pair<double, double>> want = {{0, 0}, {1, -2}, {4, -2}, {3, 2}};
    QCOMPARE(path.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        QCOMPARE(path[i].x, want[i].first);
        QCOMPARE(path[i].y, want[i].second);
    }
}

void TestCountPath::keepsAPointPerStepAndTheLast() {
    // 10,000 reports of one count to the right: with a resolution of 100
    // a point every 101 counts (more than 1/100 of the reach), and the end.
    PlotSeries series;
    for (int i = 0; i < 10'000; ++i)
        series.add(Motion(1000 + 125 * i, 1, 0));
    const std::vector<PathPoint> path = CountPath(series, 0, 1'000'000'000, 100);
    QCOMPARE(path.size(), std::size_t(1 + 10'000 / 101 + 1));
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
        QCOMPARE(path[i].x - path[i - 1].x, 101.0);
    QCOMPARE(path.back().x, 10'000.0);
    QCOMPARE(path.back().y, 0.0);
}

void TestCountPath::outAndBackReturnsToTheStart() {
    // Out fast in few large reports, back slowly in many small ones: the
    // counts meet at the start again whatever acceleration would do.
    PlotSeries series;
    std::int64_t t = 0;
    for (int i = 0; i < 100; ++i)
        series.add(Motion(t += 125, 30, -10));
    for (int i = 0; i < 3000; ++i)
        series.add(Motion(t += 125, -1, i % 3 == 0 ? 1 : 0));
    const std::vector<PathPoint> path = CountPath(series, 0, t + 1, 500);
    QCOMPARE(path.back().x, 0.0);
    QCOMPARE(path.back().y, 0.0);
    const auto far =
        std::max_element(path.begin(), path.end(), [](auto& a, auto& b) { return a.x < b.x; });
    QCOMPARE(far->x, 3000.0);
    QCOMPARE(far->y, -1000.0);
}

void TestCountPath::emptyRangeGivesNoPath() {
    PlotSeries series;
    series.add(Motion(100, 5, 5));
    QVERIFY(CountPath(series, 500, 500, 100).empty());
    QCOMPARE(CountPath(series, 200, 300, 100).size(), std::size_t(1));
}

QTEST_APPLESS_MAIN(TestCountPath)
#include "test_count_path.moc"
