// When a measured lag still says nothing: its uncertainty as large as the
// lag (or as one bin), or speeds that hardly move together.
#include "analysis/lag_doubt.h"

#include <QtTest>

using analysis::LagDoubt;
using analysis::LagResult;

// Both types are registered so they can be QTest data columns.
Q_DECLARE_METATYPE(LagResult)
Q_DECLARE_METATYPE(LagDoubt)

namespace {

// Every row shares a measured, overlapping result of 5 blocks, so only lag, uncertainty and
// correlation differ.
LagResult Measured(double lagMs, std::optional<double> uncertaintyMs, double correlation) {
    LagResult r;
    r.measured = true;
    r.lagMs = lagMs;
    r.uncertaintyMs = uncertaintyMs;
    r.correlation = correlation;
    r.blocks = 5;
    r.overlap = true;
    return r;
}

} // namespace

class TestLagDoubt : public QObject {
    Q_OBJECT

private slots:
    // An uncertainty at least the size of the lag is wide (2.0 ± 2.0); around no lag, the 0.25 ms
    // named a bin is wide while 0.1 ms is not; a missing uncertainty is not doubted; a correlation
    // of exactly MinLagCorrelation passes while 0.49 is weak.
    void judgesTheLag_data() {
        QTest::addColumn<LagResult>("result");
        QTest::addColumn<LagDoubt>("doubt");
        QTest::newRow("2 ms, well within its uncertainty")
            << Measured(2.0, 0.05, 0.98) << LagDoubt::None;
        QTest::newRow("no lag, measured to a fraction of a bin")
            << Measured(0.0, 0.1, 0.99) << LagDoubt::None;
        QTest::newRow("a negative lag counts by its size")
            << Measured(-3.0, 1.0, 0.9) << LagDoubt::None;
        QTest::newRow("0.022 ms ± 13.718 ms")
            << Measured(0.022, 13.718, 0.8) << LagDoubt::WideUncertainty;
        QTest::newRow("uncertainty exactly the lag")
            << Measured(2.0, 2.0, 0.9) << LagDoubt::WideUncertainty;
        QTest::newRow("uncertainty of a bin around no lag")
            << Measured(0.0, 0.25, 0.9) << LagDoubt::WideUncertainty;
        QTest::newRow("uncertainty unknown: told apart, not doubted")
            << Measured(2.0, std::nullopt, 0.9) << LagDoubt::None;
        QTest::newRow("weak correlation") << Measured(2.0, 0.05, 0.49) << LagDoubt::WeakCorrelation;
        QTest::newRow("correlation at the threshold")
            << Measured(2.0, 0.05, analysis::MinLagCorrelation) << LagDoubt::None;
        // A default result is unmeasured, and DoubtOf gives None for it.
        QTest::newRow("not measured: its own reason") << LagResult{} << LagDoubt::None;
    }

    void judgesTheLag() {
        QFETCH(LagResult, result);
        QFETCH(LagDoubt, doubt);
        QCOMPARE(analysis::DoubtOf(result), doubt);
    }
};

QTEST_APPLESS_MAIN(TestLagDoubt)
#include "test_lag_doubt.moc"
