#include "analysis/flaw_session.h"

#include "sensor_stream.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using analysis::FlawSession;
using Test = analysis::FlawSession::Test;
using sensor_stream::MouseB;
using sensor_stream::Reports;

namespace {

constexpr int A = 3;
constexpr int B = 7;

capture::DeviceInfo Info(capture::StampClock clock, capture::MotionFields motion = {}) {
    capture::DeviceInfo info;
    info.clock = clock;
    info.motion = motion;
    return info;
}

// Hands each mouse's reports over in batches of `frameUs`, A's first, B's
// `lateFrames` batches later, as the window thread receives them, and merges
// what came together.
void Deliver(FlawSession& session, const Reports& a, const Reports& b, std::int64_t frameUs,
             int lateFrames) {
    const std::int64_t start = std::min(a.front().timeUs, b.front().timeUs);
    const std::int64_t end = std::max(a.back().timeUs, b.back().timeUs);
    auto batch = [&](int id, const Reports& r, std::int64_t from, std::int64_t to) {
        const auto first =
            std::lower_bound(r.begin(), r.end(), from,
                             [](const capture::Report& x, std::int64_t t) { return x.timeUs < t; });
        const auto last =
            std::lower_bound(first, r.end(), to,
                             [](const capture::Report& x, std::int64_t t) { return x.timeUs < t; });
        session.addDeviceReports(id, std::span(first, last));
    };
    for (std::int64_t t = start; t <= end + (lateFrames + 1) * frameUs; t += frameUs) {
        batch(A, a, t, t + frameUs);
        const std::int64_t late = t - lateFrames * frameUs;
        batch(B, b, late, late + frameUs);
        session.mergeArrived();
    }
}

capture::Report Move(std::int64_t us, int dx, int dy) {
    capture::Report r;
    r.timeUs = us;
    r.dx = dx;
    r.dy = dy;
    return r;
}

} // namespace

Q_DECLARE_METATYPE(analysis::FlawSession::Test)

class TestFlawSession : public QObject {
    Q_OBJECT

private slots:
    void lagOfMiceDeliveredFrameByFrame_data();
    void lagOfMiceDeliveredFrameByFrame();
    void lagNeedsTwoMiceOnOneClock();
    void onlyTheRunningTestTakesReports();
    void snappingHistogramShowsThePileAndTheGap();
    void jitterKeepsTheLastSlowDiagonal();
    void clippingJudgesAgainstTheDescriptor();
    void speedTraceHoldsTheStrokeSpeed();
};

void TestFlawSession::lagOfMiceDeliveredFrameByFrame_data() {
    QTest::addColumn<double>("delayMs");
    QTest::addColumn<int>("average");
    QTest::addColumn<int>("lateFrames");
    QTest::addColumn<std::int64_t>("frameUs");
    QTest::newRow("1 ms, same frame") << 1.0 << 1 << 0 << std::int64_t(16'667);
    QTest::newRow("2 ms, B a frame late") << 2.0 << 1 << 1 << std::int64_t(16'667);
    QTest::newRow("0.5 ms, smoothed over 4, two frames late")
        << 0.5 << 4 << 2 << std::int64_t(16'667);
    // The window thread stalled: each batch holds a second of each mouse.
    QTest::newRow("1 ms, batches of a second") << 1.0 << 1 << 0 << std::int64_t(1'000'000);
    QTest::newRow("4 ms, batches of 400 ms, B one late") << 4.0 << 1 << 1 << std::int64_t(400'000);
}

void TestFlawSession::lagOfMiceDeliveredFrameByFrame() {
    QFETCH(double, delayMs);
    QFETCH(int, average);
    QFETCH(int, lateFrames);
    QFETCH(std::int64_t, frameUs);
    MouseB mouseB;
    mouseB.delayMs = delayMs;
    mouseB.average = average;
    Reports a;
    Reports b;
    sensor_stream::TwoMice(mouseB, 6, a, b);

    FlawSession session;
    session.chooseDevice(A, Info(capture::StampClock::Monotonic));
    session.chooseSecond(B, Info(capture::StampClock::Monotonic));
    session.start(Test::Lag);
    Deliver(session, a, b, frameUs, lateFrames);
    session.stop();

    // A moving average over n reports 1 ms apart delays by (n - 1) / 2 ms.
    const double truth = delayMs + (average - 1) / 2.0;
    const analysis::LagResult lag = session.lag();
    QVERIFY(lag.measured);
    QVERIFY2(std::abs(lag.lagMs - truth) < 0.1, qPrintable(QString::number(lag.lagMs)));
    QVERIFY(lag.countsRatio && std::abs(*lag.countsRatio - 1) < 0.01);
    // The picture's peak is where the lag is.
    const auto curve = session.lagCorrelations();
    const auto peak = std::max_element(curve.begin(), curve.end()) - curve.begin();
    const double peakMs =
        double(peak - analysis::LagMeter::MaxLagBins) * analysis::LagMeter::BinUs / 1000.0;
    QVERIFY(std::abs(peakMs - truth) <= analysis::LagMeter::BinUs / 2000.0);
}

void TestFlawSession::lagNeedsTwoMiceOnOneClock() {
    Reports a;
    Reports b;
    sensor_stream::TwoMice(MouseB{.delayMs = 1}, 2, a, b);
    struct Case {
        const char* what;
        capture::StampClock first;
        capture::StampClock second;
        int secondId;
    };
    for (const Case c :
         {Case{"different clocks", capture::StampClock::Monotonic, capture::StampClock::Realtime,
               B},
          Case{"clock unknown", capture::StampClock::Unknown, capture::StampClock::Unknown, B},
          Case{"the same mouse twice", capture::StampClock::Monotonic,
               capture::StampClock::Monotonic, A}}) {
        FlawSession session;
        session.chooseDevice(A, Info(c.first));
        session.chooseSecond(c.secondId, Info(c.second));
        session.start(Test::Lag);
        QVERIFY2(!session.addDeviceReports(A, a), c.what);
        session.addDeviceReports(B, b);
        session.stop();
        QVERIFY2(!session.lag().any[0] && !session.lag().any[1], c.what);
    }
}

void TestFlawSession::onlyTheRunningTestTakesReports() {
    FlawSession session;
    session.chooseDevice(A, Info(capture::StampClock::Monotonic));
    const Reports fast = sensor_stream::FastStroke(1'000'000, 20);
    QVERIFY(!session.addDeviceReports(A, fast)); // nothing running
    session.start(Test::Speed);
    QVERIFY(!session.addDeviceReports(B, fast)); // another mouse
    QCOMPARE(session.speed().maxCountsPerS, 0.0);
    QVERIFY(session.addDeviceReports(A, fast));
    session.stop();
    const double reached = session.speed().maxCountsPerS;
    QVERIFY(std::abs(reached - 20'000) < 200);
    QCOMPARE(session.originUs(Test::Speed), fast.front().timeUs);

    // Another test leaves the speed's verdict alone; starting it again
    // starts it afresh.
    session.start(Test::Snapping);
    QVERIFY(session.addDeviceReports(A, sensor_stream::FastStroke(3'000'000, 40)));
    QCOMPARE(session.speed().maxCountsPerS, reached);
    session.start(Test::Speed);
    QCOMPARE(session.speed().maxCountsPerS, 0.0);
    QVERIFY(session.speedTrace().bins().empty());

    session.addDeviceReports(A, sensor_stream::FastStroke(5'000'000, 10));
    session.chooseDevice(B, Info(capture::StampClock::Monotonic));
    QVERIFY(!session.running());
    QCOMPARE(session.speed().maxCountsPerS, 0.0);
}

void TestFlawSession::snappingHistogramShowsThePileAndTheGap() {
    FlawSession session;
    session.chooseDevice(A, Info(capture::StampClock::Monotonic));
    session.start(Test::Snapping);
    session.addDeviceReports(A, sensor_stream::AxisStrokes(8, 0.5, 3));
    session.stop();
    const analysis::AngleSnappingResult r = session.snapping();
    QCOMPARE(r.verdict, analysis::SnapVerdict::Snapping);
    // Strokes from -8° to 8° every half degree, a quarter off: those within
    // 3° of the axis (12 of them) pile at 0°, the 20 others spread from
    // 3.125° up, a bin of a quarter degree holding one or none.
    QCOMPARE(r.onAxis, std::size_t(12));
    const auto gapEnd = std::size_t(3 / analysis::SnapHistogramStepDeg);
    for (std::size_t i = 0; i < gapEnd; ++i)
        QCOMPARE(r.offAxis[i], 0u);
    std::uint32_t spread = 0;
    for (std::size_t i = gapEnd; i < r.offAxis.size(); ++i) {
        QVERIFY(r.offAxis[i] <= 2);
        spread += r.offAxis[i];
    }
    QCOMPARE(spread, 20u);
}

void TestFlawSession::jitterKeepsTheLastSlowDiagonal() {
    FlawSession session;
    session.chooseDevice(A, Info(capture::StampClock::Monotonic));
    session.start(Test::Jitter);
    Reports r;
    // A slow diagonal of 120 counts at 30°, a count a report; then a fast
    // stroke along X, which is not judged and must not replace it.
    sensor_stream::Straight(r, 1'000'000, 1000, 120, 30, 1);
    sensor_stream::Straight(r, sensor_stream::End(r) + 200'000, 1000, 400, 0, 8);
    session.addDeviceReports(A, std::span(r).first(r.size() / 2));
    QVERIFY(session.jitterPath().size() > 1); // shown while it is drawn
    session.addDeviceReports(A, std::span(r).subspan(r.size() / 2));
    session.stop();
    const auto& path = session.jitterPath();
    QCOMPARE(path.front().x, 0);
    QCOMPARE(path.back().x, std::llround(120 * std::cos(std::numbers::pi / 6)));
    QCOMPARE(path.back().y, std::llround(120 * std::sin(std::numbers::pi / 6)));
    QCOMPARE(session.jitter().verdict, analysis::JitterVerdict::None);
}

void TestFlawSession::clippingJudgesAgainstTheDescriptor() {
    // Reports at 100 then stuck at 120, the top of a 16-bit field's sensor
    // configured to carry at most 120: only the descriptor says that 120 is
    // a limit, and the session must take it from the mouse's info.
    const capture::MotionRange range{-120, 120, 8};
    FlawSession session;
    session.chooseDevice(A, Info(capture::StampClock::Monotonic, {range, range}));
    session.start(Test::Clipping);
    Reports r;
    for (int i = 0; i < 10; ++i)
        r.push_back(Move(1'000'000 + i * 1000, i < 5 ? 100 : 120, 0));
    session.addDeviceReports(A, r);
    session.stop();
    const analysis::ClippingResult clip = session.clipping();
    QVERIFY(clip.detected);
    QVERIFY(clip.fromDescriptor);
    QCOMPARE(clip.limit, 120);
    QCOMPARE(clip.startUs, std::int64_t(1'005'000));
    std::int64_t largest = 0;
    for (const auto& bin : session.clippingTrace().bins())
        largest = std::max(largest, bin.largest);
    QCOMPARE(largest, std::int64_t(120));
}

void TestFlawSession::speedTraceHoldsTheStrokeSpeed() {
    FlawSession session;
    session.chooseDevice(A, Info(capture::StampClock::Monotonic));
    session.start(Test::Speed);
    Reports r;
    // 3 and 4 counts a ms: 5000 counts a second along the diagonal.
    for (int i = 1; i <= 200; ++i)
        r.push_back(Move(2'000'000 + i * 1000, 3, 4));
    session.addDeviceReports(A, r);
    const auto bins = session.speedTrace().bins();
    QCOMPARE(bins.size(), std::size_t(41)); // 200 ms of 5 ms bins, a report in the 41st
    for (std::size_t i = 1; i + 1 < bins.size(); ++i)
        QCOMPARE(bins[i].countsPerS(), 5000.0);
}

QTEST_APPLESS_MAIN(TestFlawSession)
#include "test_flaw_session.moc"
