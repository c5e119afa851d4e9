/*
 * Drives a SensorSession by hand and checks how it turns a chosen mouse's reports into
 * measurements. Calibration passes run from startPass to endPass over a known distance along one
 * axis. Rest periods, between startRest and endRest, collect stray counts. Window reports,
 * compared with the device's reports over a pass, judge pointer acceleration. Reports count only
 * if they come from the device picked with chooseDevice and fall inside a pass or a rest.
 * chooseDevice and clear drop the collected state in different ways, and the tests also check the
 * hardware database text built from the measured CPI.
 */
#include "analysis/hwdb_line.h"
#include "analysis/sensor_session.h"
#include "motion_stream.h"

#include <QtTest>

#include <string>
#include <vector>

using analysis::AccelVerdict;
using analysis::Axis;
using analysis::SensorSession;
using capture::Report;
using motion_stream::Motion;

Q_DECLARE_METATYPE(AccelVerdict)
Q_DECLARE_METATYPE(Axis)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The device id that Chosen picks, and 10 s, the arrival time handed in with each batch of device
// reports.
constexpr int Mouse = 7;
constexpr std::int64_t Arrived = 10'000'000;

// A report with no motion that marks one lost report before it; a pass containing it is left out
// of the averages.
Report Loss(std::int64_t timeUs) {
    Report r;
    r.timeUs = timeUs;
    r.flags = capture::flag::AfterLoss;
    r.losses = 1;
    return r;
}

// One pass of a single report of dx, dy counts over `inches`.
void Pass(SensorSession& session, Axis axis, double inches, int dx, int dy, bool loss = false) {
    // Each pass follows the same order: start it, feed the chosen mouse's batch, then end it with
    // a label. The optional loss report comes 1 ms after the motion.
    session.startPass(inches, axis);
    std::vector<Report> reports = {Motion(1000, dx, dy)};
    if (loss)
        reports.push_back(Loss(2000));
    session.addDeviceReports(Mouse, reports, Arrived);
    session.endPass("1 cal");
}

SensorSession Chosen() {
    SensorSession session;
    session.chooseDevice(Mouse);
    return session;
}

} // namespace

class TestSensorSession : public QObject {
    Q_OBJECT

private slots:
    // Passes along X of 1600 counts an inch, one with a loss, one diagonal;
    // along Y of 800.
    void passesPerAxis_data() {
        QTest::addColumn<Axis>("axis");
        QTest::addColumn<int>("averaged");
        QTest::addColumn<int>("leftOut");
        QTest::addColumn<double>("mean");
        QTest::newRow("X: the loss and the diagonal left out") << Axis::X << 2 << 2 << 1600.0;
        QTest::newRow("Y: one pass") << Axis::Y << 1 << 0 << 800.0;
    }
    // The five passes along X: 1600 counts over 1 in, and 3200 over 2 in with a small dy of 100,
    // both average in; then one with a loss and a diagonal of 1200 by 800, both left out. So the X
    // mean is (1600 + 3200 / 2) / 2 = 1600. passes() keeps all five, including those left out.
    void passesPerAxis() {
        QFETCH(Axis, axis);
        QFETCH(int, averaged);
        QFETCH(int, leftOut);
        QFETCH(double, mean);
        SensorSession session = Chosen();
        Pass(session, Axis::X, 1, 1600, 0);
        Pass(session, Axis::X, 2, 3200, 100);
        Pass(session, Axis::X, 1, 1500, 0, true);
        Pass(session, Axis::X, 1, 1200, 800);
        Pass(session, Axis::Y, 1, 0, 800);
        QCOMPARE(session.passes().size(), std::size_t(5));
        QCOMPARE(session.passTravel().size(), std::size_t(5));
        const analysis::CpiSummary s = session.summary(axis);
        QCOMPARE(s.passes, std::size_t(averaged));
        QCOMPARE(s.leftOut, std::size_t(leftOut));
        QCOMPARE(s.mean, mean);
    }

    // A pass without a count is a slip of the key; reports outside a pass
    // and of another mouse count nothing.
    void passCounts_data() {
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("during");
        QTest::addColumn<int>("passes");
        QTest::newRow("the chosen mouse during the pass") << Mouse << true << 1;
        QTest::newRow("the chosen mouse before the pass") << Mouse << false << 0;
        QTest::newRow("another mouse") << Mouse + 1 << true << 0;
    }
    // addDeviceReports returns true only for the chosen mouse while a pass runs. A pass that got
    // no counts is not stored, yet endPass still ends it.
    void passCounts() {
        QFETCH(int, device);
        QFETCH(bool, during);
        QFETCH(int, passes);
        SensorSession session = Chosen();
        const std::vector<Report> reports = {Motion(1000, 10, 0)};
        if (!during)
            session.addDeviceReports(device, reports, Arrived);
        session.startPass(1, Axis::X);
        if (during)
            QCOMPARE(session.addDeviceReports(device, reports, Arrived), device == Mouse);
        QVERIFY(session.passRunning());
        session.endPass("1 cal");
        QVERIFY(!session.passRunning());
        QCOMPARE(session.passes().size(), std::size_t(passes));
    }

    void restNoise_data() {
        QTest::addColumn<std::vector<int>>("counts"); // dx of each report at rest
        QTest::addColumn<int>("motionReports");
        QTest::addColumn<int>("countsX");
        QTest::addColumn<int>("largest");
        QTest::newRow("quiet") << std::vector<int>{} << 0 << 0 << 0;
        QTest::newRow("drift both ways") << std::vector<int>{1, -3, 2} << 3 << 6 << 3;
    }
    void restNoise() {
        QFETCH(std::vector<int>, counts);
        QFETCH(int, motionReports);
        QFETCH(int, countsX);
        QFETCH(int, largest);
        SensorSession session = Chosen();
        // Motion before startRest counts for nothing and leaves the rest unmeasured.
        session.addDeviceReports(Mouse, std::vector<Report>{Motion(500, 9, 0)}, Arrived);
        QVERIFY(!session.restMeasured());
        session.startRest(2'000'000);
        QVERIFY(session.restRunning());
        // While the rest runs, restUs is the time given minus the start: 2.5 s − 2 s = 0.5 s.
        QCOMPARE(session.restUs(2'500'000), std::int64_t(500'000));
        std::int64_t t = 1000;
        for (const int dx : counts)
            QVERIFY(session.addDeviceReports(Mouse, std::vector<Report>{Motion(t += 1000, dx, 0)},
                                             Arrived));
        session.endRest(5'000'000);
        // Counts after the rest period are movement again.
        QVERIFY(
            !session.addDeviceReports(Mouse, std::vector<Report>{Motion(t + 1000, 9, 0)}, Arrived));
        QVERIFY(session.restMeasured());
        // After endRest, the length stays fixed at 5 s − 2 s = 3 s, whatever time is passed.
        QCOMPARE(session.restUs(9'000'000), std::int64_t(3'000'000));
        QCOMPARE(session.noise().motionReports, std::size_t(motionReports));
        // For the drift row, countsX sums the sizes of the counts: |1| + |−3| + |2| = 6, and the
        // largest size is 3. Quiet means there were no motion reports.
        QCOMPARE(session.noise().countsX, std::int64_t(countsX));
        QCOMPARE(session.noise().largest, largest);
        QCOMPARE(session.noise().quiet(), motionReports == 0);
    }

    // Slow, medium and fast movement in one pass, the window's pixels the
    // counts times `fastFactor` above the slow speed; the device stamps on
    // a clock `deviceClockUs` off the window's.
    void accelerationOverPasses_data() {
        QTest::addColumn<double>("fastFactor");
        QTest::addColumn<qint64>("deviceClockUs");
        QTest::addColumn<AccelVerdict>("verdict");
        QTest::addColumn<double>("judgedRatio");
        QTest::newRow("flat") << 1.0 << qint64(0) << AccelVerdict::Flat << 1.0;
        QTest::newRow("accelerated") << 3.0 << qint64(0) << AccelVerdict::Accelerated << 7.0 / 3;
        QTest::newRow("flat, device on another clock")
            << 1.0 << qint64(1'000'000'000'000) << AccelVerdict::Flat << 1.0;
    }
    // Runs 1000 reports each at 1, 3 and 8 counts per ms, with 0.5 s gaps. Window events come 2 ms
    // after their reports, with fastFactor applied above the slowest speed. For the accelerated
    // row, the expected 7/3 is the mean of the ratios 1, 3 and 3.
    void accelerationOverPasses() {
        QFETCH(double, fastFactor);
        QFETCH(qint64, deviceClockUs);
        QFETCH(AccelVerdict, verdict);
        QFETCH(double, judgedRatio);
        SensorSession session = Chosen();
        session.startPass(8, Axis::X);
        std::vector<Report> device;
        std::int64_t t = 1'000'000;
        for (const int perReport : {1, 3, 8}) {
            for (int i = 0; i < 1000; ++i, t += 1000) {
                device.push_back(Motion(t + deviceClockUs, perReport, 0));
                const double factor = perReport > 1 ? fastFactor : 1.0;
                session.addWindowReport(Motion(t + 2000, int(perReport * factor), 0));
            }
            t += 500'000;
        }
        // Delivered a ms after the newest report by the window's clock.
        session.addDeviceReports(Mouse, device, device.back().timeUs - deviceClockUs + 1000);
        // Acceleration is judged only when the pass ends, even though all the reports are already
        // in.
        QCOMPARE(session.acceleration().verdict, AccelVerdict::NotEnoughData);
        session.endPass("8 cali");
        QCOMPARE(session.acceleration().verdict, verdict);
        QVERIFY(std::abs(session.judgedRatio() - judgedRatio) < 1e-9);
    }

    // Window events outside a pass are no part of the comparison.
    void accelerationLeavesOutWindowOutsidePasses() {
        // Every window event comes before startPass; the device's reports arrive only during the
        // pass. No window events fall inside it, so there is nothing to compare and judgedRatio
        // stays 0.
        SensorSession session = Chosen();
        std::vector<Report> device;
        std::int64_t t = 1'000'000;
        for (int i = 0; i < 3000; ++i, t += 1000) {
            device.push_back(Motion(t, 8, 0));
            session.addWindowReport(Motion(t + 2000, 8, 0));
        }
        session.startPass(8, Axis::X);
        session.addDeviceReports(Mouse, device, t);
        session.endPass("8 cali");
        QCOMPARE(session.passes().size(), std::size_t(1));
        QCOMPARE(session.acceleration().verdict, AccelVerdict::NotEnoughData);
        QCOMPARE(session.judgedRatio(), 0.0);
    }

    void deviceChangeResets_data() {
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("reset");
        QTest::newRow("the same mouse") << Mouse << false;
        QTest::newRow("another mouse") << Mouse + 1 << true;
        QTest::newRow("none") << 0 << true;
    }
    // chooseDevice returns true only when the id changes, including to 0. A change drops passes,
    // the running pass and the rest; the advertised CPI survives either way.
    void deviceChangeResets() {
        QFETCH(int, next);
        QFETCH(bool, reset);
        SensorSession session = Chosen();
        session.setAdvertisedCpi(1600);
        Pass(session, Axis::X, 1, 1600, 0);
        session.startRest(0);
        session.startPass(1, Axis::X);
        QCOMPARE(session.chooseDevice(next), reset);
        QCOMPARE(session.deviceId(), next);
        QCOMPARE(session.passes().empty(), reset);
        QCOMPARE(session.passRunning(), !reset);
        QCOMPARE(session.restRunning(), !reset);
        QCOMPARE(session.restMeasured(), !reset);
        QCOMPARE(session.advertisedCpi(), 1600);
    }

    // The hardware database takes the mean along X, else along Y, and only
    // for a bus its rules describe.
    void hwdbCpi_data() {
        QTest::addColumn<std::vector<int>>("alongX"); // counts of 1-inch passes
        QTest::addColumn<std::vector<int>>("alongY");
        QTest::addColumn<std::uint16_t>("bus");
        QTest::addColumn<double>("cpi");
        QTest::addColumn<QString>("text");
        const std::uint16_t usb = analysis::BusUsb;
        QTest::newRow("none") << std::vector<int>{} << std::vector<int>{} << usb << 0.0 << "";
        QTest::newRow("X first") << std::vector<int>{1600, 1700} << std::vector<int>{800} << usb
                                 << 1650.0 << "mouse:usb:v046dpc077:name:Pro:*\n MOUSE_DPI=1650";
        QTest::newRow("else Y") << std::vector<int>{} << std::vector<int>{800} << usb << 800.0
                                << "mouse:usb:v046dpc077:name:Pro:*\n MOUSE_DPI=800";
        QTest::newRow("a bus without a key")
            << std::vector<int>{1600} << std::vector<int>{} << std::uint16_t(0x06) << 1600.0 << "";
    }
    // measuredCpi uses the X mean when there is one, else the Y mean: (1600 + 1700) / 2 = 1650 in
    // the X row. The hwdb text puts vendor and product in lowercase hex with the name. It is empty
    // with no passes, or for a bus its rules do not cover, even when a CPI was measured.
    void hwdbCpi() {
        QFETCH(std::vector<int>, alongX);
        QFETCH(std::vector<int>, alongY);
        QFETCH(std::uint16_t, bus);
        QFETCH(double, cpi);
        QFETCH(QString, text);
        SensorSession session = Chosen();
        for (const int counts : alongX)
            Pass(session, Axis::X, 1, counts, 0);
        for (const int counts : alongY)
            Pass(session, Axis::Y, 1, 0, counts);
        QCOMPARE(session.measuredCpi(), cpi);
        capture::DeviceInfo info;
        info.name = "Pro";
        info.bus = bus;
        info.vendor = 0x046d;
        info.product = 0xc077;
        QCOMPARE(QString::fromStdString(session.hwdbText(info)), text);
    }

    // Unlike a change of device, clear keeps both the chosen device and the advertised CPI. It
    // drops only the passes, the running pass and the rest.
    void clearEmptiesAll() {
        SensorSession session = Chosen();
        session.setAdvertisedCpi(800);
        Pass(session, Axis::X, 1, 1600, 0);
        session.startRest(0);
        session.startPass(1, Axis::X);
        session.clear();
        QVERIFY(session.passes().empty());
        QVERIFY(session.passTravel().empty());
        QVERIFY(!session.passRunning());
        QVERIFY(!session.restMeasured());
        QCOMPARE(session.measuredCpi(), 0.0);
        QCOMPARE(session.deviceId(), Mouse);
        QCOMPARE(session.advertisedCpi(), 800);
    }
};

QTEST_GUILESS_MAIN(TestSensorSession)
#include "test_sensor_session.moc"
