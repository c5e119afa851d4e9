#include "analysis/latency.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>

using analysis::DeliveryLatency;
using analysis::DeliverySummary;

using Times = std::vector<std::int64_t>;
Q_DECLARE_METATYPE(Times)

namespace {

// How the two streams reach the analysis.
enum class Order {
    DeviceFirst,   // the device's reports of a whole run, then the window's
    WindowFirst,   // the other way round
    ByTime,        // merged by time, the device first at equal times
    DisplayFrames, // the window's one by one, the device's in a batch every 16.7 ms
};

// One device report as the analysis takes it: a motion report, or the
// report after a loss (which may have moved as well: then both, loss first).
struct DeviceMark {
    std::int64_t timeUs;
    bool loss;
};

std::vector<DeviceMark> Marks(const Times& device, const Times& lossEnds) {
    std::vector<DeviceMark> marks;
    for (std::int64_t t : lossEnds)
        marks.push_back({t, true});
    for (std::int64_t t : device)
        marks.push_back({t, false});
    std::stable_sort(marks.begin(), marks.end(), [](const DeviceMark& a, const DeviceMark& b) {
        return a.timeUs < b.timeUs || (a.timeUs == b.timeUs && a.loss && !b.loss);
    });
    return marks;
}

DeliverySummary Analyse(const Times& motion, const Times& window, Order order,
                        const Times& lossEnds = {}) {
    const std::vector<DeviceMark> device = Marks(motion, lossEnds);
    DeliveryLatency latency;
    const auto addDevice = [&](const DeviceMark& mark) {
        if (mark.loss)
            latency.addLoss(mark.timeUs);
        else
            latency.addDevice(mark.timeUs);
    };
    std::size_t d = 0;
    std::size_t w = 0;
    switch (order) {
    case Order::DeviceFirst:
        for (const DeviceMark& mark : device)
            addDevice(mark);
        for (std::int64_t t : window)
            latency.addWindow(t);
        break;
    case Order::WindowFirst:
        for (std::int64_t t : window)
            latency.addWindow(t);
        for (const DeviceMark& mark : device)
            addDevice(mark);
        break;
    case Order::ByTime:
        while (d < device.size() || w < window.size())
            if (w == window.size() || (d < device.size() && device[d].timeUs <= window[w]))
                addDevice(device[d++]);
            else
                latency.addWindow(window[w++]);
        break;
    case Order::DisplayFrames:
        for (std::int64_t frameEnd = 16'667; d < device.size() || w < window.size();
             frameEnd += 16'667) {
            while (w < window.size() && window[w] < frameEnd)
                latency.addWindow(window[w++]);
            while (d < device.size() && device[d].timeUs < frameEnd)
                addDevice(device[d++]);
        }
        break;
    }
    latency.finish();
    return latency.exactSummary();
}

} // namespace

class TestLatency : public QObject {
    Q_OBJECT

private slots:
    void matchesCraftedStreams_data();
    void matchesCraftedStreams();
    void leavesOutWindowEventsInALostStretch_data();
    void leavesOutWindowEventsInALostStretch();
    void anyInterleavingGivesTheBruteForceAnswer();
    void countsBunchedWindowEvents_data();
    void countsBunchedWindowEvents();
    void aWindowRunningAloneStaysBounded();
    void aDeviceRunningAloneStaysBounded();
};

void TestLatency::matchesCraftedStreams_data() {
    QTest::addColumn<Times>("device");
    QTest::addColumn<Times>("window");
    QTest::addColumn<qulonglong>("matched");
    QTest::addColumn<qulonglong>("unmatched");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("p99");

    Times steady;
    Times late;
    for (std::int64_t t = 1000; t <= 100'000; t += 1000) {
        steady.push_back(t);
        late.push_back(t + 300);
    }
    QTest::newRow("every report 300 µs later")
        << steady << late << 100ull << 0ull << 300.0 << 300.0;
    QTest::newRow("at the same microsecond") << steady << steady << 100ull << 0ull << 0.0 << 0.0;
    // Every other report is merged away by the desktop: the newest still counts.
    Times everyOther;
    for (std::size_t i = 1; i < steady.size(); i += 2)
        everyOther.push_back(steady[i] + 50);
    QTest::newRow("merged reports") << steady << everyOther << 50ull << 0ull << 50.0 << 50.0;
    // One event of a hundred waits 5 ms: the median stays, the 99th moves.
    Times stalled = late;
    stalled[99] = steady[99] + 5000;
    QTest::newRow("one stall in a hundred")
        << steady << stalled << 100ull << 0ull << 300.0 << 300.0;
    Times stalls = late;
    stalls[98] = steady[98] + 900;
    stalls[99] = steady[99] + 5000;
    QTest::newRow("two stalls in a hundred")
        << steady << stalls << 100ull << 0ull << 300.0 << 900.0;
    QTest::newRow("window before any device report")
        << Times{5000, 6000} << Times{1000, 2000, 5500} << 1ull << 2ull << 500.0 << 500.0;
    QTest::newRow("device silent for longer than the limit")
        << Times{1000}
        << Times{1000 + DeliveryLatency::MaxLatencyUs, 1001 + DeliveryLatency::MaxLatencyUs} << 1ull
        << 1ull << double(DeliveryLatency::MaxLatencyUs) << double(DeliveryLatency::MaxLatencyUs);
    QTest::newRow("no device") << Times{} << Times{1, 2, 3} << 0ull << 3ull << 0.0 << 0.0;
    QTest::newRow("no window") << steady << Times{} << 0ull << 0ull << 0.0 << 0.0;
}

void TestLatency::leavesOutWindowEventsInALostStretch_data() {
    QTest::addColumn<Times>("device");
    QTest::addColumn<Times>("lossEnds"); // reports after a loss
    QTest::addColumn<Times>("window");
    QTest::addColumn<qulonglong>("matched");
    QTest::addColumn<qulonglong>("unmatched");

    // The desktop has its own buffer and got every report 300 µs later; this
    // program's reader lost the 21 from 40 ms to 60 ms. The window events
    // from 39.3 ms to 60.3 ms lie in the blind stretch between the reports
    // of 39 ms and 61 ms: their newest device report is unknown.
    Times device;
    Times window;
    for (std::int64_t t = 1000; t <= 100'000; t += 1000) {
        if (t < 40'000 || t > 60'000)
            device.push_back(t);
        window.push_back(t + 300);
    }
    QTest::newRow("motion after the loss") << device << Times{61'000} << window << 78ull << 22ull;
    Times buttonAfter = device;
    std::erase(buttonAfter, 61'000);
    QTest::newRow("a button report after the loss, motion later")
        << buttonAfter << Times{61'000} << window << 77ull << 23ull;
    // The stream ended inside a loss half a millisecond after its last
    // report: nothing after it is known either.
    Times head;
    for (std::int64_t t = 1000; t <= 50'000; t += 1000)
        head.push_back(t);
    const Times window60(window.begin(), window.begin() + 60);
    QTest::newRow("ends in a loss") << head << Times{50'500} << window60 << 49ull << 11ull;
}

void TestLatency::leavesOutWindowEventsInALostStretch() {
    QFETCH(Times, device);
    QFETCH(Times, lossEnds);
    QFETCH(Times, window);
    QFETCH(qulonglong, matched);
    QFETCH(qulonglong, unmatched);
    for (Order order :
         {Order::DeviceFirst, Order::WindowFirst, Order::ByTime, Order::DisplayFrames}) {
        const DeliverySummary s = Analyse(device, window, order, lossEnds);
        QCOMPARE(s.latencyUs.count, matched);
        QCOMPARE(s.unmatched, unmatched);
        QCOMPARE(s.latencyUs.max, 300.0);
    }
}

void TestLatency::matchesCraftedStreams() {
    QFETCH(Times, device);
    QFETCH(Times, window);
    QFETCH(qulonglong, matched);
    QFETCH(qulonglong, unmatched);
    QFETCH(double, median);
    QFETCH(double, p99);
    for (Order order :
         {Order::DeviceFirst, Order::WindowFirst, Order::ByTime, Order::DisplayFrames}) {
        const DeliverySummary s = Analyse(device, window, order);
        QCOMPARE(s.windowEvents, qulonglong(window.size()));
        QCOMPARE(s.latencyUs.count, matched);
        QCOMPARE(s.unmatched, unmatched);
        QCOMPARE(s.latencyUs.median, median);
        QCOMPARE(s.latencyUs.p99, p99);
    }
}

void TestLatency::anyInterleavingGivesTheBruteForceAnswer() {
    // A 1000 Hz mouse with gaps, and a desktop delivering 0.2 to 12 ms later
    // and dropping some events.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> polls(1, 3);
    std::uniform_int_distribution<int> delay(200, 12'000);
    std::bernoulli_distribution kept(0.7);
    Times device;
    Times window;
    for (std::int64_t t = 0; t < 2'000'000; t += 1000 * polls(random)) {
        device.push_back(t);
        if (kept(random))
            window.push_back(t + delay(random));
    }
    std::sort(window.begin(), window.end());
    std::vector<std::uint32_t> expected;
    for (std::int64_t w : window) {
        const auto newest = std::upper_bound(device.begin(), device.end(), w) - 1;
        expected.push_back(std::uint32_t(w - *newest));
    }
    std::sort(expected.begin(), expected.end());
    // Nearest rank ceil(p * n / 100), in whole numbers.
    const auto rank = [&](std::size_t p) {
        return double(expected[(p * expected.size() + 99) / 100 - 1]);
    };
    for (Order order :
         {Order::DeviceFirst, Order::WindowFirst, Order::ByTime, Order::DisplayFrames}) {
        const DeliverySummary s = Analyse(device, window, order);
        QCOMPARE(s.latencyUs.count, qulonglong(expected.size()));
        QCOMPARE(s.unmatched, 0ull);
        QCOMPARE(s.latencyUs.median, rank(50));
        QCOMPARE(s.latencyUs.p99, rank(99));
        QCOMPARE(s.latencyUs.max, double(expected.back()));
    }
}

void TestLatency::countsBunchedWindowEvents_data() {
    QTest::addColumn<Times>("window");
    QTest::addColumn<qulonglong>("bunched");
    QTest::addColumn<double>("share");

    QTest::newRow("none") << Times{} << 0ull << 0.0;
    QTest::newRow("a single event") << Times{500} << 0ull << 0.0;
    QTest::newRow("pairs 1 µs apart every millisecond")
        << Times{0, 1, 1000, 1001, 2000, 2001} << 3ull << 0.6;
    QTest::newRow("just under and at the limit")
        << Times{0, DeliveryLatency::BunchUs - 1, 2 * DeliveryLatency::BunchUs - 1} << 1ull << 0.5;
    QTest::newRow("one frame's worth at once")
        << Times{16'000, 16'002, 16'004, 16'006, 16'008} << 4ull << 1.0;
}

void TestLatency::countsBunchedWindowEvents() {
    QFETCH(Times, window);
    QFETCH(qulonglong, bunched);
    QFETCH(double, share);
    DeliveryLatency latency;
    for (std::int64_t t : window)
        latency.addWindow(t);
    const DeliverySummary s = latency.summary();
    QCOMPARE(s.bunched, bunched);
    QCOMPARE(s.bunchedShare, share);
}

void TestLatency::aWindowRunningAloneStaysBounded() {
    DeliveryLatency latency;
    const std::size_t events = DeliveryLatency::MaxWaiting + 10;
    for (std::size_t i = 0; i < events; ++i)
        latency.addWindow(std::int64_t(i) * 125);
    // The oldest gave up waiting; the rest wait for a device report.
    QCOMPARE(latency.summary().unmatched, 10ull);
    latency.addDevice(std::int64_t(events) * 125);
    latency.finish();
    QCOMPARE(latency.summary().unmatched, qulonglong(events));
    QCOMPARE(latency.summary().latencyUs.count, 0ull);
}

void TestLatency::aDeviceRunningAloneStaysBounded() {
    DeliveryLatency latency;
    const std::size_t reports = DeliveryLatency::MaxWaiting + 10;
    for (std::size_t i = 0; i < reports; ++i)
        latency.addDevice(std::int64_t(i) * 125);
    // The report the first event needs is gone; the last one's is kept.
    latency.addWindow(5 * 125 + 60);
    latency.addWindow(std::int64_t(reports - 2) * 125 + 60);
    const DeliverySummary s = latency.exactSummary();
    QCOMPARE(s.unmatched, 1ull);
    QCOMPARE(s.latencyUs.count, 1ull);
    QCOMPARE(s.latencyUs.median, 60.0);
}

QTEST_APPLESS_MAIN(TestLatency)
#include "test_latency.moc"
