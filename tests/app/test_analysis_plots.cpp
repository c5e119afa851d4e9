// The analysis tab's plot panel over a session with a recording: the
// density plots count every interval in view, and the path follows the
// stretch selected on the plots against time.
#include "app/analysis_plots.h"
#include "ui/density_plottable.h"
#include "ui/path_plot.h"
#include "ui/plot.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

using Session = analysis::AnalysisSession;

// `count` reports 1000 µs apart: the first half one count right each, the
// second half one count down each.
analysis::AnalysisSource RightThenDown(int count) {
    analysis::AnalysisSource source;
    for (int i = 0; i < count; ++i) {
        capture::Report r;
        r.timeUs = 1'000'000 + 1000 * std::int64_t(i);
        (i < count / 2 ? r.dx : r.dy) = 1;
        source.log.append(r);
    }
    source.finish();
    return source;
}

struct Panel {
    Session session;
    AnalysisPlots plots{session, nullptr};

    explicit Panel(int reports) {
        session.setRecording(Session::Recording, RightThenDown(reports));
        plots.resize(1200, 800);
        plots.show();
        plots.refresh();
        QCoreApplication::processEvents();
        for (QCustomPlot* p : plots.findChildren<QCustomPlot*>())
            p->replot(QCustomPlot::rpImmediateRefresh);
    }
    template <class T> T* find(const char* name) {
        return plots.findChild<T*>(QLatin1String(name));
    }
    QCPCurve* path() {
        return qobject_cast<QCPCurve*>(find<ui::PathPlot>("pltAnPath")->plottable(0));
    }
};

// A mouse event as the platform would send it, Shift held.
void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons,
                      Qt::ShiftModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestAnalysisPlots : public QObject {
    Q_OBJECT

private slots:
    void densityCountsEveryIntervalInView_data();
    void densityCountsEveryIntervalInView();
    void pathFollowsTheStretchSelected();
    void pathHasOneScaleOnBothAxes();
};

void TestAnalysisPlots::densityCountsEveryIntervalInView_data() {
    QTest::addColumn<QString>("plot");
    QTest::addColumn<int>("values");
    // The first report has no interval (none before it).
    QTest::newRow("intervals") << "pltAnInterval" << 19'999;
    QTest::newRow("velocity") << "pltAnVelocity" << 20'000;
}

void TestAnalysisPlots::densityCountsEveryIntervalInView() {
    QFETCH(QString, plot);
    QFETCH(int, values);
    Panel panel(20'000);
    auto* p = panel.find<ui::Plot>(qPrintable(plot));
    QVERIFY(p);
    // One density a source; only the recording's has values.
    std::vector<std::uint64_t> totals;
    for (int i = 0; i < p->plottableCount(); ++i) {
        const auto* density = dynamic_cast<ui::DensityPlottable*>(p->plottable(i));
        if (!density)
            continue;
        // One column and one row a pixel.
        QCOMPARE(density->density().columns, p->axisRect()->width());
        QCOMPARE(density->density().rows, p->axisRect()->height());
        std::uint64_t total = 0;
        for (std::uint32_t t : density->density().totals)
            total += t;
        totals.push_back(total);
    }
    QCOMPARE(int(totals.size()), int(Session::SourceCount));
    // Every value counted once.
    const std::uint64_t total = totals[Session::Recording];
    totals[Session::Recording] = 0;
    QCOMPARE(totals, std::vector<std::uint64_t>(totals.size(), 0));
    QCOMPARE(total, std::uint64_t(values));
}

void TestAnalysisPlots::pathFollowsTheStretchSelected() {
    Panel panel(20'000);
    // The whole run: 10,000 counts right, then 10,000 down.
    bool found = false;
    QCOMPARE(panel.path()->getKeyRange(found).upper, 10'000.0);
    QCOMPARE(panel.path()->getValueRange(found).upper, 10'000.0);

    // Shift and a drag over the first quarter of the run (seconds 0 to 5
    // of 20): only the moves to the right.
    auto* interval = panel.find<ui::Plot>("pltAnInterval");
    const QPoint from(int(interval->xAxis->coordToPixel(0.5)), interval->axisRect()->center().y());
    const QPoint to(int(interval->xAxis->coordToPixel(5.0)), from.y() + 20);
    Send(interval, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Send(interval, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Send(interval, QEvent::MouseMove, to, Qt::LeftButton);
    Send(interval, QEvent::MouseButtonRelease, to, Qt::NoButton);
    const QCPRange x = panel.path()->getKeyRange(found);
    QVERIFY(found);
    QCOMPARE(panel.path()->getValueRange(found), QCPRange(0, 0));
    QVERIFY2(x.upper > 4000 && x.upper < 5000, qPrintable(QString::number(x.upper)));
    QVERIFY(panel.find<QLabel>("lblAnPathRange")->text().contains(QStringLiteral(" s – ")));
    // The time plots did not pan: the drag selected.
    QCOMPARE(interval->xAxis->range().lower, 0.0);

    panel.find<QPushButton>("btnAnPathWhole")->click();
    QCOMPARE(panel.path()->getValueRange(found).upper, 10'000.0);
}

void TestAnalysisPlots::pathHasOneScaleOnBothAxes() {
    Panel panel(2000);
    auto* path = panel.find<ui::PathPlot>("pltAnPath");
    const QRect rect = path->axisRect()->rect();
    const double x = path->xAxis->range().size() / rect.width();
    const double y = path->yAxis->range().size() / rect.height();
    QVERIFY2(std::abs(x - y) < 1e-6 * x, qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
    // The whole path is in view.
    QVERIFY(path->xAxis->range().contains(0) && path->xAxis->range().contains(1000));
    QVERIFY(path->yAxis->range().contains(0) && path->yAxis->range().contains(1000));
}

QTEST_MAIN(TestAnalysisPlots)
#include "test_analysis_plots.moc"
