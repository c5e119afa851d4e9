#include "analysis/clock_offset.h"
#include "analysis/speed_bands.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

using analysis::AccelVerdict;
using analysis::SpeedBand;
using capture::Report;

Q_DECLARE_METATYPE(AccelVerdict)

namespace {

// Pixels per count the desktop gives a report of `counts` counts that
// arrived `intervalUs` after the previous one.
using Profile = std::function<double(double counts, double intervalUs)>;

// A steady movement: `seconds` at `countsPerMs` counts a millisecond,
// reported at 1000 Hz, the direction reversed every 40 reports (a hand
// going back and forth over the area). A fractional speed sends one
// report of 1 count every 1/countsPerMs ms.
struct Segment {
    double countsPerMs;
    double seconds;
};

struct Streams {
    std::vector<Report> device;
    std::vector<Report> window;
};

// The device's reports and the window's events for them: each event
// `lagUs` after its report, with the profile's pixels, the fractions kept
// for the next event as desktops do.
Streams Make(const std::vector<Segment>& segments, const Profile& profile, std::int64_t lagUs,
             bool windowDuringFast = true) {
    Streams s;
    std::int64_t t = 1'000'000;
    double remainder = 0;
    int sign = 1;
    int inLeg = 0;
    for (const Segment& seg : segments) {
        const int perReport = seg.countsPerMs >= 1 ? int(seg.countsPerMs) : 1;
        const std::int64_t step =
            seg.countsPerMs >= 1 ? 1000 : std::int64_t(1000 / seg.countsPerMs);
        const std::int64_t end = t + std::int64_t(seg.seconds * 1e6);
        for (; t < end; t += step) {
            if (++inLeg == 40) {
                inLeg = 0;
                sign = -sign;
            }
            Report r;
            r.timeUs = t;
            r.dx = sign * perReport;
            s.device.push_back(r);
            remainder += perReport * profile(perReport, double(step));
            const int pixels = int(remainder);
            remainder -= pixels;
            if (pixels == 0 || (!windowDuringFast && seg.countsPerMs >= 8))
                continue;
            Report w;
            w.timeUs = t + lagUs;
            w.dx = sign * pixels;
            s.window.push_back(w);
        }
        t += 2'000'000; // a pause between segments
    }
    return s;
}

// Slow (25 mm/s at 1000 CPI), medium (76 mm/s) and fast (203 mm/s).
const std::vector<Segment> ThreeSpeeds = {{1, 2}, {3, 2}, {8, 2}};

double MmPerS(double counts, double intervalUs) {
    return counts / intervalUs * 1e6 / 1000 * 25.4;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Segment>)
Q_DECLARE_METATYPE(Profile)

class TestSpeedBands : public QObject {
    Q_OBJECT

private slots:
    void verdict_data() {
        QTest::addColumn<std::vector<Segment>>("segments");
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<qint64>("lagUs");
        QTest::addColumn<AccelVerdict>("verdict");
        QTest::addColumn<QList<double>>("ratios"); // slow, medium, fast; 0: not judged

        const Profile one = [](double, double) { return 1.0; };
        QTest::newRow("flat, one to one")
            << ThreeSpeeds << one << qint64(2000) << AccelVerdict::Flat << QList{1.0, 1.0, 1.0};
        QTest::newRow("flat, scaled (libinput flat at a speed above 0)")
            << ThreeSpeeds << Profile([](double, double) { return 1.5; }) << qint64(2000)
            << AccelVerdict::Flat << QList{1.5, 1.5, 1.5};
        // X's classic scheme, `xset m 4 1`: a move of more than one count
        // is multiplied by 4.
        QTest::newRow("X classic 4/1")
            << ThreeSpeeds << Profile([](double c, double) { return c > 1 ? 4.0 : 1.0; })
            << qint64(2000) << AccelVerdict::Accelerated << QList{1.0, 4.0, 4.0};
        // A smooth profile growing with the hand's speed, as libinput's
        // adaptive one does.
        QTest::newRow("smooth, growing with speed")
            << ThreeSpeeds
            << Profile([](double c, double us) { return std::min(3.0, 0.8 + MmPerS(c, us) / 100); })
            << qint64(2000) << AccelVerdict::Accelerated << QList{1.054, 1.562, 2.832};
        QTest::newRow("growth within tolerance")
            << ThreeSpeeds << Profile([](double c, double) { return 1 + 0.0125 * (c - 1); })
            << qint64(2000) << AccelVerdict::Flat << QList{1.0, 1.025, 1.0875};
        QTest::newRow("growth just past tolerance")
            << ThreeSpeeds << Profile([](double c, double) { return 1 + 0.03 * (c - 1); })
            << qint64(2000) << AccelVerdict::Accelerated << QList{1.0, 1.06, 1.21};
        QTest::newRow("less at speed")
            << ThreeSpeeds << Profile([](double c, double) { return c > 4 ? 0.5 : 1.0; })
            << qint64(2000) << AccelVerdict::Irregular << QList{1.0, 1.0, 0.5};
        QTest::newRow("only slow movement") << std::vector<Segment>{{1, 3}} << one << qint64(2000)
                                            << AccelVerdict::NotEnoughData << QList{1.0, 0.0, 0.0};
        QTest::newRow("creeping is no band")
            << std::vector<Segment>{{0.1, 3}, {0.15, 3}} << one << qint64(2000)
            << AccelVerdict::NotEnoughData << QList{0.0, 0.0, 0.0};
        // The window's events 300 ms behind the device's reports, as when
        // two sources were started apart: long steady segments keep the
        // median of each band right.
        const std::vector<Segment> longSegments = {{1, 4}, {3, 4}, {8, 4}};
        QTest::newRow("flat, window 300 ms late")
            << longSegments << one << qint64(300'000) << AccelVerdict::Flat << QList{1.0, 1.0, 1.0};
        QTest::newRow("X classic, window 300 ms late")
            << longSegments << Profile([](double c, double) { return c > 1 ? 4.0 : 1.0; })
            << qint64(300'000) << AccelVerdict::Accelerated << QList{1.0, 4.0, 4.0};
    }
    void verdict() {
        QFETCH(std::vector<Segment>, segments);
        QFETCH(Profile, profile);
        QFETCH(qint64, lagUs);
        QFETCH(AccelVerdict, verdict);
        QFETCH(QList<double>, ratios);
        const Streams s = Make(segments, profile, lagUs);
        const analysis::AccelerationCheck check =
            analysis::CheckAcceleration(s.device, s.window, 1000);
        QCOMPARE(check.verdict, verdict);
        for (int i = 0; i < analysis::SpeedBandCount; ++i) {
            const analysis::BandRatio& band = check.bands[std::size_t(i)];
            QCOMPARE(band.judged(), ratios[i] > 0);
            if (band.judged())
                QVERIFY2(std::abs(band.ratio - ratios[i]) < 0.02 * ratios[i],
                         qPrintable(QStringLiteral("band %1: %2").arg(i).arg(band.ratio)));
        }
    }

    // The pointer was off the area while moving fast: no window events, so
    // those stretches say nothing and the fast band stays unjudged.
    void stretchesWithoutWindowEventsLeftOut() {
        const Streams s = Make(
            ThreeSpeeds, [](double, double) { return 1.0; }, 2000, false);
        const analysis::AccelerationCheck check =
            analysis::CheckAcceleration(s.device, s.window, 1000);
        QCOMPARE(check.bands[std::size_t(SpeedBand::Fast)].slices, std::size_t(0));
        QVERIFY(check.bands[std::size_t(SpeedBand::Medium)].judged());
        QCOMPARE(check.verdict, AccelVerdict::Flat);
    }

    // This program's reader lost 5 reports of every 56 while the desktop got
    // them all: a stretch across a loss would miss counts the pointer's
    // pixels include and read about 10 % more pixels a count.
    void stretchesDoNotSpanALoss() {
        const Streams s = Make(
            ThreeSpeeds, [](double, double) { return 1.0; }, 0);
        std::vector<Report> device;
        for (std::size_t i = 0; i < s.device.size(); ++i) {
            if (i % 56 >= 51)
                continue;
            device.push_back(s.device[i]);
            if (i > 0 && i % 56 == 0) {
                device.back().flags |= capture::flag::AfterLoss;
                device.back().losses = 1;
            }
        }
        const analysis::AccelerationCheck check =
            analysis::CheckAcceleration(device, s.window, 1000);
        for (const analysis::BandRatio& band : check.bands) {
            QVERIFY(band.judged());
            QVERIFY2(std::abs(band.ratio - 1) < 0.03, qPrintable(QString::number(band.ratio)));
        }
    }

    // The same counts are a slower hand on a mouse of twice the resolution.
    void bandsFollowTheResolution() {
        const Streams s = Make(
            ThreeSpeeds, [](double, double) { return 1.0; }, 2000);
        const analysis::AccelerationCheck at1000 =
            analysis::CheckAcceleration(s.device, s.window, 1000);
        const analysis::AccelerationCheck at2000 =
            analysis::CheckAcceleration(s.device, s.window, 2000);
        const analysis::AccelerationCheck unknown =
            analysis::CheckAcceleration(s.device, s.window, 0);
        QVERIFY(at1000.bands[std::size_t(SpeedBand::Fast)].judged());
        QCOMPARE(at2000.bands[std::size_t(SpeedBand::Fast)].slices, std::size_t(0));
        QCOMPARE(at2000.bands[std::size_t(SpeedBand::Medium)].slices,
                 at1000.bands[std::size_t(SpeedBand::Medium)].slices +
                     at1000.bands[std::size_t(SpeedBand::Fast)].slices);
        QCOMPARE(unknown.bands[std::size_t(SpeedBand::Fast)].slices,
                 at1000.bands[std::size_t(SpeedBand::Fast)].slices);
    }

    void clockOffset_data() {
        QTest::addColumn<QList<qint64>>("arrivals");
        QTest::addColumn<QList<qint64>>("stamps");
        QTest::addColumn<qint64>("offset");
        QTest::newRow("nothing seen") << QList<qint64>{} << QList<qint64>{} << qint64(0);
        QTest::newRow("one clock, a frame late")
            << QList<qint64>{10'016'000, 10'033'000} << QList<qint64>{10'001'000, 10'030'000}
            << qint64(0);
        // Wall-clock stamps: the offset is the shortest delivery, 3 ms here.
        const qint64 wall = 1'765'000'000'000'000;
        QTest::newRow("wall clock")
            << QList<qint64>{10'016'000, 10'033'000, 10'050'000}
            << QList<qint64>{wall + 10'000'000, wall + 10'030'000, wall + 10'041'000}
            << qint64(3'000 - wall);
        QTest::newRow("device clock ahead by two seconds")
            << QList<qint64>{5'000'000} << QList<qint64>{6'995'000} << qint64(-1'995'000);
    }
    void clockOffset() {
        QFETCH(QList<qint64>, arrivals);
        QFETCH(QList<qint64>, stamps);
        QFETCH(qint64, offset);
        analysis::ClockOffset clock;
        for (int i = 0; i < arrivals.size(); ++i)
            clock.observe(arrivals[i], stamps[i]);
        QCOMPARE(clock.offsetUs(), offset);
    }

    void growth() {
        const Streams s = Make(
            ThreeSpeeds, [](double c, double) { return c > 1 ? 4.0 : 1.0; }, 0);
        const analysis::AccelerationCheck check =
            analysis::CheckAcceleration(s.device, s.window, 1000);
        QVERIFY(std::abs(check.growth - 4.0) < 0.08);
        const analysis::AccelerationCheck none = analysis::CheckAcceleration({}, {}, 1000);
        QCOMPARE(none.verdict, AccelVerdict::NotEnoughData);
        QCOMPARE(none.growth, 0.0);
    }
};

QTEST_APPLESS_MAIN(TestSpeedBands)
#include "test_speed_bands.moc"
