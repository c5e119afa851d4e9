/*
 * Unit tests for the analysis behind CPI measurement: parsing a travel distance, turning a pass's
 * counts into an axis, a CPI and a share of counts across, splitting a stream of reports into
 * passes at pauses, charging lost reports to passes, summarising CPI values, and tallying motion
 * while the mouse should rest. Reports are built in memory with Motion and the local Button and
 * Stroke helpers and fed one at a time to PassSplitter or RestNoise. The resulting PassCounts go
 * to MeasurePass, mostly at a travel of one inch, so the counts read directly as CPI.
 */
#include "analysis/cpi_pass.h"
#include "analysis/cpi_travel.h"
#include "analysis/rest_noise.h"
#include "motion_stream.h"

#include <QtTest>

#include <vector>

using analysis::Axis;
using analysis::CpiSummary;
using analysis::PassCounts;
using analysis::TravelError;
using capture::Report;
using motion_stream::Motion;

// Registers the types used in QTest columns so QFETCH can hold them.
Q_DECLARE_METATYPE(TravelError)
Q_DECLARE_METATYPE(Axis)
Q_DECLARE_METATYPE(std::vector<Report>)
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<std::int64_t>)

namespace {

// A report with no motion in which the left button is down and marked as just changed, used as a
// click that must not count as movement.
Report Button(std::int64_t timeUs) {
    Report r;
    r.timeUs = timeUs;
    r.buttons = r.changed = capture::ButtonBit(capture::Button::Left);
    return r;
}

// A hand moving `reports` reports at 1000 Hz from `startUs`, each of dx, dy.
void Stroke(std::vector<Report>& out, std::int64_t startUs, int reports, int dx, int dy) {
    for (int i = 0; i < reports; ++i)
        out.push_back(Motion(startUs + i * 1000, dx, dy));
}

// 10 cm in inches: 100 mm / 25.4 ≈ 3.937.
constexpr double TenCm = 100 / 25.4;

} // namespace

class TestCpiPass : public QObject {
    Q_OBJECT

private slots:
    // The rows show ParseTravel's rules: outer and inner spaces and the case of the unit are
    // ignored; the number is plain digits with at most one point; cm, mm and in are the units;
    // each failure leaves inches at 0.
    void travel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("inches");
        QTest::addColumn<TravelError>("error");
        QTest::newRow("centimetres") << "10cm" << TenCm << TravelError::None;
        QTest::newRow("millimetres") << "100mm" << TenCm << TravelError::None;
        QTest::newRow("inches") << "4in" << 4.0 << TravelError::None;
        QTest::newRow("fraction, space") << "2.5 in" << 2.5 << TravelError::None;
        QTest::newRow("upper case, padded") << " 5CM " << 5 / 2.54 << TravelError::None;
        QTest::newRow("empty") << "" << 0.0 << TravelError::Empty;
        QTest::newRow("blank") << "   " << 0.0 << TravelError::Empty;
        QTest::newRow("unit alone") << "cm" << 0.0 << TravelError::NoNumber;
        // A leading minus makes NoNumber, not NotPositive.
        QTest::newRow("negative") << "-5cm" << 0.0 << TravelError::NoNumber;
        QTest::newRow("point alone") << ".cm" << 0.0 << TravelError::NoNumber;
        // A spelled-out infinity is not read as a number.
        QTest::newRow("infinity") << "inf in" << 0.0 << TravelError::NoNumber;
        QTest::newRow("no unit") << "10" << 0.0 << TravelError::NoUnit;
        QTest::newRow("kilometres") << "10km" << 0.0 << TravelError::UnknownUnit;
        // Reading stops after the first 1, so e1cm counts as an unknown unit and exponents are
        // never read.
        QTest::newRow("exponent") << "1e1cm" << 0.0 << TravelError::UnknownUnit;
        QTest::newRow("decimal comma") << "10,5cm" << 0.0 << TravelError::UnknownUnit;
        QTest::newRow("two points") << "1.2.3cm" << 0.0 << TravelError::UnknownUnit;
        QTest::newRow("trailing words") << "10 cm long" << 0.0 << TravelError::UnknownUnit;
        // Zero parses as a number and is then refused as NotPositive.
        QTest::newRow("zero") << "0cm" << 0.0 << TravelError::NotPositive;
        QTest::newRow("zero point zero") << "0.0in" << 0.0 << TravelError::NotPositive;
    }
    void travel() {
        QFETCH(QString, text);
        QFETCH(double, inches);
        QFETCH(TravelError, error);
        const analysis::Travel t = analysis::ParseTravel(text.toStdString());
        QCOMPARE(t.error, error);
        QCOMPARE(t.valid(), error == TravelError::None);
        // A 1e-12 tolerance because units are converted by dividing by 2.54 or 25.4.
        QVERIFY(qAbs(t.inches - inches) < 1e-12);
    }

    // cpi is the absolute count on the chosen axis divided by inches; the axis is the one with
    // more absolute counts, X on a tie; across is the other axis's absolute count over the chosen
    // one's, e.g. 280 / 1600 = 0.175, and for the Y pass 4000 / (5 / 2.54) = 2032 CPI with 35 /
    // 4000 across.
    void pass_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<double>("inches");
        QTest::addColumn<Axis>("axis");
        QTest::addColumn<double>("cpi");
        QTest::addColumn<int>("rounded");
        QTest::addColumn<double>("across");
        QTest::newRow("exact, one inch") << 1600 << 0 << 1.0 << Axis::X << 1600.0 << 1600 << 0.0;
        QTest::newRow("ten centimetres") << 3150 << 0 << TenCm << Axis::X << 800.1 << 800 << 0.0;
        // RoundedCpi rounds a half up: 1601 / 2 = 800.5 gives 801, while 1599 / 4 = 399.75 gives
        // 400.
        QTest::newRow("half rounds away") << 1601 << 0 << 2.0 << Axis::X << 800.5 << 801 << 0.0;
        QTest::newRow("just under half") << 1599 << 0 << 4.0 << Axis::X << 399.75 << 400 << 0.0;
        QTest::newRow("leftwards") << -1600 << 0 << 1.0 << Axis::X << 1600.0 << 1600 << 0.0;
        QTest::newRow("crooked") << 1600 << -280 << 1.0 << Axis::X << 1600.0 << 1600 << 0.175;
        QTest::newRow("Y pass") << 35 << -4000 << 5 / 2.54 << Axis::Y << 2032.0 << 2032
                                << 35 / 4000.0;
        QTest::newRow("tie goes to X") << 100 << -100 << 1.0 << Axis::X << 100.0 << 100 << 1.0;
        // With no counts the axis is X and both cpi and across are 0, with no division by zero.
        QTest::newRow("nothing moved") << 0 << 0 << 1.0 << Axis::X << 0.0 << 0 << 0.0;
    }
    void pass() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(double, inches);
        QFETCH(Axis, axis);
        QFETCH(double, cpi);
        QFETCH(int, rounded);
        QFETCH(double, across);
        PassCounts counts;
        counts.x = x;
        counts.y = y;
        const analysis::Pass p = analysis::MeasurePass(counts, inches);
        QCOMPARE(p.axis, axis);
        QCOMPARE(p.countsX, std::int64_t(x));
        QCOMPARE(p.countsY, std::int64_t(y));
        QVERIFY2(qAbs(p.cpi - cpi) < 1e-9, qPrintable(QString::number(p.cpi, 'f', 12)));
        QCOMPARE(analysis::RoundedCpi(p.cpi), long(rounded));
        QVERIFY(qAbs(p.acrossShare - across) < 1e-12);
    }

    // The person's word on the axis wins over the counts.
    void forcedAxis() {
        PassCounts counts;
        counts.x = 300;
        counts.y = -1600;
        const analysis::Pass asX = analysis::MeasurePass(counts, 1.0, Axis::X);
        QCOMPARE(asX.axis, Axis::X);
        QCOMPARE(asX.cpi, 300.0);
        // The share still divides by the forced axis: 1600 / 300 ≈ 5.33, far past the diagonal
        // limit.
        QCOMPARE(asX.acrossShare, 1600 / 300.0);
        const analysis::Pass asY = analysis::MeasurePass(counts, 1.0, Axis::Y);
        QCOMPARE(asY.cpi, 1600.0);
        // across holds the absolute count on the axis not measured.
        QCOMPARE(asY.across, std::int64_t(300));
    }

    // A share across of up to 0.35 counts as straight: 350 / 1000 stays straight, 351 / 1000 is
    // diagonal, and 282 / 1600 ≈ 0.176 is well inside; the sign of the counts does not matter.
    void diagonal_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("forced"); // -1: the axis with more counts
        QTest::addColumn<bool>("diagonal");
        QTest::newRow("straight") << 1600 << 0 << -1 << false;
        QTest::newRow("10 degrees off") << 1600 << -282 << -1 << false;
        QTest::newRow("at the limit") << 1000 << 350 << -1 << false;
        QTest::newRow("just past the limit") << 1000 << -351 << -1 << true;
        QTest::newRow("45 degrees") << -1000 << 1000 << -1 << true;
        // Forcing X on a pass that moved mostly along Y gives a share of 1600 / 300 and so a
        // diagonal pass.
        QTest::newRow("a Y pass taken as X") << 300 << -1600 << int(Axis::X) << true;
        QTest::newRow("nothing moved") << 0 << 0 << -1 << false;
    }
    void diagonal() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, forced);
        QFETCH(bool, diagonal);
        PassCounts counts;
        counts.x = x;
        counts.y = y;
        const analysis::Pass p = analysis::MeasurePass(
            counts, 1.0, forced < 0 ? std::nullopt : std::optional(Axis(forced)));
        QCOMPARE(p.diagonal, diagonal);
        // These rows have no losses, so a pass is averaged exactly when it is not diagonal.
        QCOMPARE(p.averaged(), !diagonal);
    }

    // Each pass's losses must add the losses fields of the flagged reports charged to it.
    void passesWithALoss_data() {
        QTest::addColumn<std::vector<Report>>("reports");
        QTest::addColumn<std::vector<std::int64_t>>("losses"); // of each pass

        // Two passes along X a second and a half apart.
        std::vector<Report> two;
        // The first stroke ends at 799 ms and the second starts at 2.3 s, so they are two passes.
        Stroke(two, 0, 800, 2, 0);
        Stroke(two, 2'300'000, 800, 2, 0);
        // Works on its own copy of the reports, setting AfterLoss and the batch count on one
        // index.
        const auto lossAt = [](std::vector<Report> reports, std::size_t at, int losses) {
            reports[at].flags |= capture::flag::AfterLoss;
            reports[at].losses = std::uint8_t(losses);
            return reports;
        };
        QTest::newRow("no loss") << two << std::vector<std::int64_t>{0, 0};
        QTest::newRow("a loss in the first")
            << lossAt(two, 400, 1) << std::vector<std::int64_t>{1, 0};
        QTest::newRow("two SYN_DROPPED in one discard")
            << lossAt(two, 400, 2) << std::vector<std::int64_t>{2, 0};
        std::vector<Report> button = two;
        // A click at 399.5 ms falls between the first pass's reports 399 and 400 and becomes index
        // 400, so the loss rides on a report with no motion and is still charged to the first
        // pass.
        button.insert(button.begin() + 400, Button(399'500));
        QTest::newRow("a loss on a button report in the first")
            << lossAt(button, 400, 1) << std::vector<std::int64_t>{1, 0};
        // The lost reports may have been the end of the first pass or the
        // start of the second.
        QTest::newRow("a loss with the second's first report")
            << lossAt(two, 800, 1) << std::vector<std::int64_t>{1, 1};
        // A click at 1.5 s lies in the gap between the passes; a loss flagged on it is charged to
        // both neighbours, as one on the second pass's first report is.
        std::vector<Report> pause = two;
        pause.insert(pause.begin() + 800, Button(1'500'000));
        QTest::newRow("a loss on a button report in the pause")
            << lossAt(pause, 800, 1) << std::vector<std::int64_t>{1, 1};
        // A last report at 3.2 s with no motion, 101 ms after the second pass's final report,
        // flagged AfterLoss and Unterminated: its loss goes to the last pass only.
        std::vector<Report> end = two;
        end.push_back(Report{.timeUs = 3'200'000,
                             .flags = capture::flag::AfterLoss | capture::flag::Unterminated,
                             .losses = 1});
        QTest::newRow("the recording ends in a loss") << end << std::vector<std::int64_t>{0, 1};
    }
    void passesWithALoss() {
        QFETCH(std::vector<Report>, reports);
        QFETCH(std::vector<std::int64_t>, losses);
        analysis::PassSplitter splitter;
        for (const Report& r : reports)
            splitter.add(r);
        QCOMPARE(splitter.passes().size(), losses.size());
        for (std::size_t i = 0; i < losses.size(); ++i) {
            const analysis::Pass p = analysis::MeasurePass(splitter.passes()[i], 1.0);
            QCOMPARE(std::int64_t(p.losses), losses[i]);
            // These passes are straight, so being averaged depends only on losses.
            QCOMPARE(p.averaged(), losses[i] == 0);
        }
    }

    // Passes with a loss or off the axis are counted but not averaged.
    void summaryOfPasses() {
        // Builds passes by hand with only axis, CPI, losses and diagonal set.
        const auto pass = [](Axis axis, double cpi, std::uint32_t losses, bool diagonal) {
            analysis::Pass p;
            p.axis = axis;
            p.cpi = cpi;
            p.losses = losses;
            p.diagonal = diagonal;
            return p;
        };
        const std::vector<analysis::Pass> passes = {
            pass(Axis::X, 1600, 0, false), pass(Axis::X, 1520, 1, false),
            pass(Axis::Y, 2000, 0, false), pass(Axis::X, 1400, 0, true),
            pass(Axis::X, 1610, 0, false)};
        // For X, 1520 (a loss) and 1400 (diagonal) are left out and 1600 and 1610 average to 1605;
        // the Y pass is neither averaged nor left out there. Y is summarised with an advertised
        // value of 0.
        const CpiSummary x = analysis::SummarizeCpi(passes, Axis::X, 1600);
        QCOMPARE(x.passes, std::size_t(2));
        QCOMPARE(x.leftOut, std::size_t(2));
        QCOMPARE(x.mean, 1605.0);
        QCOMPARE(x.min, 1600.0);
        QCOMPARE(x.max, 1610.0);
        const CpiSummary y = analysis::SummarizeCpi(passes, Axis::Y, 0);
        QCOMPARE(y.passes, std::size_t(1));
        QCOMPARE(y.leftOut, std::size_t(0));
        QCOMPARE(y.mean, 2000.0);
    }

    // A pass ends when more than a second passes after its last motion report; button reports
    // neither start a pass nor extend one.
    void split_data() {
        QTest::addColumn<std::vector<Report>>("reports");
        QTest::addColumn<std::vector<double>>("cpis"); // at a travel of one inch
        QTest::addColumn<std::vector<std::int64_t>>("across");

        std::vector<Report> none = {Button(0), Button(5'000'000)};
        QTest::newRow("no motion") << none << std::vector<double>{} << std::vector<std::int64_t>{};

        std::vector<Report> one;
        Stroke(one, 0, 800, 2, 0);
        QTest::newRow("one pass") << one << std::vector<double>{1600}
                                  << std::vector<std::int64_t>{0};

        // Right along X, a lift and a pause, then the mouse turned for Y
        // with a crooked hand, then back along X leftwards.
        std::vector<Report> three;
        // The first stroke ends at 799 ms; the second spans 2.0 to 2.999 s and the third starts 1
        // ms later and joins it: Y = -2000 - 200 = -2200, X = 100, so 2200 CPI with 100 across.
        // The last stroke starts 1.901 s after 3.099 s and gives 400 × 4 = 1600.
        Stroke(three, 0, 800, 2, 0);
        Stroke(three, 2'000'000, 1000, 0, -2);
        Stroke(three, 3'000'000, 100, 1, -2);
        Stroke(three, 5'000'000, 400, -4, 0);
        QTest::newRow("X, crooked Y, X back") << three << std::vector<double>{1600, 2200, 1600}
                                              << std::vector<std::int64_t>{0, 100, 0};

        // The gap from the last report (799 ms) to the next is exactly 1 s:
        // not over a second, so one pass; 1 s + 1 µs splits.
        std::vector<Report> edge;
        Stroke(edge, 0, 800, 1, 0);
        Stroke(edge, 1'799'000, 800, 1, 0);
        Stroke(edge, 3'598'001, 400, 1, 0);
        QTest::newRow("pause of exactly a second")
            << edge << std::vector<double>{1600, 400} << std::vector<std::int64_t>{0, 0};

        // Clicks during a pause start nothing and keep nothing going.
        std::vector<Report> clicks;
        Stroke(clicks, 0, 500, 2, 1);
        // Clicks at 1.0, 1.6, 2.2, 2.8 and 3.4 s, each under a second from the next, yet the
        // motion gap from 499 ms to 4 s is 3.5 s, so the second stroke starts a new pass; the
        // first has 1000 along and 500 across.
        for (std::int64_t t = 1'000'000; t < 4'000'000; t += 600'000)
            clicks.push_back(Button(t));
        Stroke(clicks, 4'000'000, 500, 2, 0);
        QTest::newRow("clicks in the pause")
            << clicks << std::vector<double>{1000, 1000} << std::vector<std::int64_t>{500, 0};
    }
    void split() {
        QFETCH(std::vector<Report>, reports);
        QFETCH(std::vector<double>, cpis);
        QFETCH(std::vector<std::int64_t>, across);
        analysis::PassSplitter splitter;
        for (const Report& r : reports)
            splitter.add(r);
        const std::vector<PassCounts>& passes = splitter.passes();
        QCOMPARE(passes.size(), cpis.size());
        for (std::size_t i = 0; i < passes.size(); ++i) {
            const analysis::Pass p = analysis::MeasurePass(passes[i], 1.0);
            QCOMPARE(p.cpi, cpis[i]);
            QCOMPARE(p.across, across[i]);
        }
    }

    // startUs and endUs are the first and last motion report times, 10 ms and 12 ms; the click at
    // 20 ms moves neither the end nor the count of reports.
    void passTimes() {
        std::vector<Report> reports;
        Stroke(reports, 10'000, 3, 1, 0);
        reports.push_back(Button(20'000));
        analysis::PassSplitter splitter;
        for (const Report& r : reports)
            splitter.add(r);
        QCOMPARE(splitter.passes().size(), std::size_t(1));
        QCOMPARE(splitter.passes()[0].startUs, std::int64_t(10'000));
        QCOMPARE(splitter.passes()[0].endUs, std::int64_t(12'000));
        QCOMPARE(splitter.passes()[0].reports, std::size_t(3));
    }

    // mean, min and max cover all values and are 0 with none; stddev is the sample deviation,
    // dividing by n - 1, and absent below two values; deviationPercent is (mean - advertised) /
    // advertised × 100 and absent with no pass or an advertised value of 0.
    void summary_data() {
        QTest::addColumn<std::vector<double>>("cpis");
        QTest::addColumn<double>("advertised");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("stddev"); // -1: none
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("deviation"); // NaN: none
        const double none = qQNaN();
        QTest::newRow("three passes on the mark") << std::vector<double>{1600, 1610, 1590} << 1600.0
                                                  << 1600.0 << 10.0 << 1590.0 << 1610.0 << 0.0;
        // 790 and 810 differ from 800 by 10 each: √(200 / 1) ≈ 14.142; (800 - 750) / 750 = 6.667
        // %.
        QTest::newRow("two passes above")
            << std::vector<double>{790, 810} << 750.0 << 800.0 << 14.142135623730951 << 790.0
            << 810.0 << 6.666666666666667;
        // Deviations -10, 10, 0, 0: √(200 / 3) ≈ 8.165; (1530 - 1600) / 1600 = -4.375 %.
        QTest::newRow("below") << std::vector<double>{1520, 1540, 1530, 1530} << 1600.0 << 1530.0
                               << 8.16496580927726 << 1520.0 << 1540.0 << -4.375;
        QTest::newRow("one pass, none advertised")
            << std::vector<double>{800} << 0.0 << 800.0 << -1.0 << 800.0 << 800.0 << none;
        QTest::newRow("no pass") << std::vector<double>{} << 800.0 << 0.0 << -1.0 << 0.0 << 0.0
                                 << none;
    }
    void summary() {
        QFETCH(std::vector<double>, cpis);
        QFETCH(double, advertised);
        QFETCH(double, mean);
        QFETCH(double, stddev);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, deviation);
        const CpiSummary s = analysis::SummarizeCpi(cpis, advertised);
        QCOMPARE(s.passes, cpis.size());
        QCOMPARE(s.mean, mean);
        // A stddev of -1 in a row stands for no value.
        QCOMPARE(s.stddev.has_value(), stddev >= 0);
        if (s.stddev)
            QVERIFY(qAbs(*s.stddev - stddev) < 1e-9);
        QCOMPARE(s.min, min);
        QCOMPARE(s.max, max);
        QCOMPARE(s.deviationPercent.has_value(), !qIsNaN(deviation));
        if (s.deviationPercent)
            QVERIFY(qAbs(*s.deviationPercent - deviation) < 1e-9);
    }

    // quiet holds until the first motion report; countsX and countsY add absolute counts, 1 + 1 =
    // 2 and 3; largest is the biggest single absolute count on either axis; the click is not
    // counted in motionReports.
    void restNoise() {
        analysis::RestNoise noise;
        noise.add(Button(0));
        QVERIFY(noise.quiet());
        noise.add(Motion(1000, 1, 0));
        noise.add(Motion(2000, -1, 0));
        noise.add(Motion(3000, 0, -3));
        QVERIFY(!noise.quiet());
        QCOMPARE(noise.motionReports, std::size_t(3));
        QCOMPARE(noise.countsX, std::int64_t(2));
        QCOMPARE(noise.countsY, std::int64_t(3));
        QCOMPARE(noise.largest, 3);
    }
};

QTEST_APPLESS_MAIN(TestCpiPass)
#include "test_cpi_pass.moc"
