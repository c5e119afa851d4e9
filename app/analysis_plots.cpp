#include "app/analysis_plots.h"

#include "ui/named.h"
#include "ui/plot.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Session = analysis::AnalysisSession;
using Source = Session::Source;

// Motion stopped for longer than this shows as a gap in the plots.
constexpr std::int64_t BreakUs = 50'000;

} // namespace

QColor SourceColor(Source source) {
    static const QColor colors[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                                    QColor(0xe8, 0x6a, 0x00), QColor(0x2c, 0xa0, 0x2c),
                                    QColor(0x94, 0x67, 0xbd)};
    return colors[source];
}

QString SourceName(Source source) {
    switch (source) {
    case Session::Device:
        return AnalysisPlots::tr("Urządzenie");
    case Session::Compositor:
        return AnalysisPlots::tr("Kompozytor");
    case Session::Window:
        return AnalysisPlots::tr("Okno");
    case Session::Recording:
        return AnalysisPlots::tr("Nagranie");
    case Session::Compared:
        break;
    }
    return AnalysisPlots::tr("Porównanie");
}

AnalysisPlots::AnalysisPlots(const analysis::AnalysisSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    createPlots();
    connect(cpi_, &QSpinBox::valueChanged, this, &AnalysisPlots::refresh);
    connect(logIntervals_, &QCheckBox::toggled, this, [this](bool on) {
        intervalPlot_->setLogValues(on);
        histogramPlot_->setLogKeys(on);
        refresh();
    });
    // Intervals span microseconds to seconds: a log axis shows them all.
    logIntervals_->setChecked(true);
}

void AnalysisPlots::createPlots() {
    QWidget* panel = this;
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* options = new QHBoxLayout;
    logIntervals_ = ui::Named(new QCheckBox(tr("Interwały w skali logarytmicznej"), panel),
                                QStringLiteral("chkAnLogIntervals"));
    options->addWidget(logIntervals_);
    options->addStretch(1);
    auto* cpiCaption = new QLabel(tr("CPI myszy (dla prędkości w m/s):"), panel);
    cpi_ = ui::Named(new QSpinBox(panel), QStringLiteral("spnAnCpi"));
    cpi_->setAccessibleName(tr("CPI myszy"));
    cpi_->setRange(0, 100000);
    cpi_->setSpecialValueText(tr("nie podano"));
    cpiCaption->setBuddy(cpi_);
    options->addWidget(cpiCaption);
    options->addWidget(cpi_);
    layout->addLayout(options, 0, 0, 1, 2);

    const QString time = tr("czas [s]");
    auto plot = [&](const char* name, const QString& what, const QString& keyLabel,
                    const QString& valueLabel) {
        auto* p = ui::Named(new ui::Plot(keyLabel, valueLabel, panel), QLatin1String(name));
        p->setAccessibleName(what);
        p->setMinimumSize(200, 120);
        return p;
    };
    intervalPlot_ =
        plot("pltAnInterval", tr("Wykres interwałów w czasie"), time, tr("interwał [µs]"));
    ratePlot_ =
        plot("pltAnRate", tr("Wykres częstotliwości w czasie"), time, tr("częstotliwość [Hz]"));
    countsPlot_ = plot("pltAnCounts", tr("Wykres zliczeń X i Y w czasie"), time,
                     tr("zliczenia (X ciągła, Y kropki)"));
    velocityPlot_ =
        plot("pltAnVelocity", tr("Wykres prędkości w czasie"), time, tr("prędkość [zliczenia/s]"));
    histogramPlot_ =
        plot("pltAnHistogram", tr("Histogram interwałów"), tr("interwał [µs]"), tr("raporty"));
    layout->addWidget(intervalPlot_, 1, 0, 1, 2);
    layout->addWidget(ratePlot_, 2, 0);
    layout->addWidget(velocityPlot_, 2, 1);
    layout->addWidget(countsPlot_, 3, 0);
    layout->addWidget(histogramPlot_, 3, 1);
    for (int row = 1; row <= 3; ++row)
        layout->setRowStretch(row, 1);
    connectPlots();
}

void AnalysisPlots::connectPlots() {
    using analysis::SeriesKind;
    auto series = [this](ui::Plot* plot, Source s, SeriesKind kind, const QString& name,
                         Qt::PenStyle style, bool velocity) {
        QCPGraph* graph = plot->addReducedSeries(
            name, SourceColor(s),
            [this, s, kind, velocity](double from, double to, int columns,
                                      QVector<QCPGraphData>& out) {
                const analysis::AnalysisSource& src = session_.source(s);
                if (src.series.size() == 0)
                    return;
                const std::int64_t fromUs = src.originUs + std::llround(from * 1e6);
                const std::int64_t toUs = src.originUs + std::llround(to * 1e6);
                // m/s: counts a second over counts an inch, times metres an inch.
                const double scale =
                    velocity && cpi_->value() > 0 ? 0.0254 / cpi_->value() : 1.0;
                // An interval spans the time since the report before, so it is
                // drawn as a step back to there; the other series break at pauses.
                const bool interval = kind == SeriesKind::IntervalUs;
                ui::AppendReduction(src.series.reduce(kind, fromUs, toUs, columns), fromUs, toUs,
                                    src.originUs, scale, interval ? 0 : BreakUs,
                                    interval ? ui::LineShape::Steps : ui::LineShape::Joined, out);
            });
        QPen pen = graph->pen();
        pen.setStyle(style);
        graph->setPen(pen);
    };
    for (int i = 0; i < Session::SourceCount; ++i) {
        const Source s = Source(i);
        series(intervalPlot_, s, SeriesKind::IntervalUs, SourceName(s).toLower(), Qt::SolidLine, false);
        series(ratePlot_, s, SeriesKind::RateHz, SourceName(s).toLower(), Qt::SolidLine, false);
        series(countsPlot_, s, SeriesKind::CountsX, SourceName(s).toLower() + QStringLiteral(" X"), Qt::SolidLine,
               false);
        series(countsPlot_, s, SeriesKind::CountsY, SourceName(s).toLower() + QStringLiteral(" Y"), Qt::DotLine,
               false);
        series(velocityPlot_, s, SeriesKind::Velocity, SourceName(s).toLower(), Qt::SolidLine, true);
        histogramPlot_->addReducedSeries(
            SourceName(s).toLower(), SourceColor(s),
            [this, s](double from, double to, int columns, QVector<QCPGraphData>& out) {
                const auto& histogram = session_.source(s).stats.intervals().histogram();
                if (histogram.count() == 0)
                    return;
                const bool log = logIntervals_->isChecked();
                const analysis::HistogramBins bins = analysis::BinHistogram(
                    histogram, std::max(from, log ? 1.0 : 0.0), to, std::max(1, columns / 4),
                    log ? analysis::BinAxis::Logarithmic : analysis::BinAxis::Linear);
                // Each bin is drawn as a flat step over its width.
                for (std::size_t i = 0; i < bins.counts.size(); ++i) {
                    out.append(QCPGraphData(bins.edge(i), double(bins.counts[i])));
                    out.append(QCPGraphData(bins.edge(i + 1), double(bins.counts[i])));
                }
            });
    }
    // The plots against time pan and zoom together.
    const std::array<ui::Plot*, 4> timed = {intervalPlot_, ratePlot_, countsPlot_, velocityPlot_};
    for (ui::Plot* plot : timed)
        connect(plot, &ui::Plot::keyRangeChanged, this, [timed, plot](const QCPRange& range) {
            for (ui::Plot* other : timed)
                if (other != plot && other->xAxis->range() != range)
                    other->xAxis->setRange(range);
        });
}


void AnalysisPlots::refresh() {
    double end = 0;
    double lowest = 0;
    double highest = 0;
    for (int i = 0; i < Session::SourceCount; ++i) {
        const analysis::AnalysisSource& s = session_.source(Source(i));
        if (s.series.size() == 0)
            continue;
        end = std::max(end, double(s.series.lastUs() - s.originUs) / 1e6);
        const analysis::Spread& spread = s.summary.intervalUs;
        if (spread.count == 0)
            continue;
        lowest = lowest == 0 ? spread.p1 : std::min(lowest, spread.p1);
        highest = std::max(highest, spread.p99);
    }
    for (ui::Plot* plot : {intervalPlot_, ratePlot_, countsPlot_, velocityPlot_})
        plot->setKeyExtent(QCPRange(0, end));
    velocityPlot_->yAxis->setLabel(cpi_->value() > 0 ? tr("prędkość [m/s]")
                                                     : tr("prędkość [zliczenia/s]"));
    // The histogram shows the bulk of the intervals, from half the 1st to
    // twice the 99th percentile; zooming out shows the rest.
    if (logIntervals_->isChecked())
        histogramPlot_->setKeyExtent(QCPRange(std::max(1.0, lowest / 2), std::max(2.0, highest * 2)));
    else
        histogramPlot_->setKeyExtent(QCPRange(0, std::max(1.0, highest * 1.5)));
}

