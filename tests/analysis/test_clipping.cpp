#include "analysis/clipping.h"

#include "sensor_stream.h"

#include <QtTest>

#include <algorithm>

using analysis::Clipping;
using capture::MotionFields;
using capture::MotionRange;
using sensor_stream::Reports;

Q_DECLARE_METATYPE(sensor_stream::Reports)
Q_DECLARE_METATYPE(capture::MotionFields)

namespace {

// A stroke along X whose speed climbs evenly from `from` to `to` counts a
// report over `reports` reports, periodUs apart, through a field that
// carries at most `limit` (0: no limit). The clipping begins at the first
// report whose true counts exceed the limit.
Reports Ramp(std::int64_t periodUs, int reports, double from, double to, std::int32_t limit) {
    Reports out;
    double carried = 0;
    for (int i = 0; i < reports; ++i) {
        carried += from + (to - from) * i / (reports - 1);
        std::int32_t dx = std::int32_t(std::floor(carried));
        carried -= dx;
        if (limit)
            dx = std::min(dx, limit);
        capture::Report r;
        r.timeUs = 1'000'000 + i * periodUs;
        r.dx = dx;
        r.dy = 1;
        out.push_back(r);
    }
    return out;
}

Reports OnOneStamp(Reports reports) {
    for (capture::Report& r : reports)
        r.timeUs = reports.front().timeUs;
    return reports;
}

MotionFields Fields(std::int32_t limit, int bits) {
    const MotionRange r{-limit, limit, bits};
    return MotionFields{r, r};
}

} // namespace

class TestClipping : public QObject {
    Q_OBJECT

private slots:
    void findsTheSaturatedRun_data();
    void findsTheSaturatedRun();
};

void TestClipping::findsTheSaturatedRun_data() {
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<MotionFields>("fields");
    QTest::addColumn<bool>("detected");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("fromDescriptor");
    QTest::addColumn<double>("countsPerS"); // 0: not known
    const MotionFields none;
    // The first clipped report carries the limit (and one count of Y) in
    // one period: the most the data path passes.
    const auto at = [](double limit, double periodUs) {
        return std::hypot(limit, 1.0) * 1e6 / periodUs;
    };
    QTest::newRow("8 bits, descriptor")
        << Ramp(1000, 300, 50, 200, 127) << Fields(127, 8) << true << 127 << true << at(127, 1000);
    QTest::newRow("8 bits, inferred")
        << Ramp(1000, 300, 50, 200, 127) << none << true << 127 << false << at(127, 1000);
    QTest::newRow("16 bits at 8000 Hz, descriptor")
        << Ramp(125, 300, 20000, 40000, 32767) << Fields(32767, 16) << true << 32767 << true
        << at(32767, 125);
    QTest::newRow("16 bits at 8000 Hz, inferred")
        << Ramp(125, 300, 20000, 40000, 32767) << none << true << 32767 << false << at(32767, 125);
    // The first report of a recording has no interval: the speed is its
    // neighbour's, the same limit in one period.
    QTest::newRow("clipped from the first report")
        << Ramp(1000, 50, 200, 200, 127) << none << true << 127 << false << at(127, 1000);
    QTest::newRow("clipped on one stamp")
        << OnOneStamp(Ramp(1000, 50, 200, 200, 127)) << none << true << 127 << false << 0.0;
    QTest::newRow("fast and clean, descriptor")
        << Ramp(1000, 300, 20, 120, 0) << Fields(127, 8) << false << 127 << true << 0.0;
    QTest::newRow("fast and clean, inferred")
        << Ramp(1000, 300, 20, 120, 0) << none << false << 0 << false << 0.0;
    // A hand holding 100 counts a report is no field's top.
    QTest::newRow("steady below any field's top")
        << Ramp(1000, 100, 100, 100, 0) << none << false << 0 << false << 0.0;
}

void TestClipping::findsTheSaturatedRun() {
    QFETCH(Reports, reports);
    QFETCH(MotionFields, fields);
    QFETCH(bool, detected);
    QFETCH(int, limit);
    QFETCH(bool, fromDescriptor);
    QFETCH(double, countsPerS);
    Clipping clipping(fields);
    for (const capture::Report& r : reports)
        clipping.add(r);
    const analysis::ClippingResult result = clipping.result();
    QCOMPARE(result.detected, detected);
    QCOMPARE(result.limit, limit);
    QCOMPARE(result.fromDescriptor, fromDescriptor);
    QCOMPARE(result.countsPerS, countsPerS);
    QCOMPARE(result.speedKnown, detected && countsPerS > 0);
}

QTEST_APPLESS_MAIN(TestClipping)
#include "test_clipping.moc"
