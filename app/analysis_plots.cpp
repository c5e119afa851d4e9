/*
 * Builds the analysis tab's panel of plots and feeds it from the session's sources. The
 * constructor runs createPlots, which lays out the option row, five plots and the path panel and
 * then calls connectPlots; connectPlots registers per-source callbacks that read the session again
 * on every redraw. refresh fits the key extents to all sources and calls showPath, which picks a
 * source through pathSource and compares it with pathShown_ to skip, defer or redo the costly
 * path. The CPI spin box and the log check box both lead back into refresh.
 */
#include "app/analysis_plots.h"

#include "analysis/count_path.h"
#include "ui/named.h"
#include "ui/path_plot.h"
#include "ui/plot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Session = analysis::AnalysisSession;
using Source = Session::Source;

// Motion stopped for longer than this shows as a gap in the plots.
constexpr std::int64_t BreakUs = 50'000;
// Pixels the path's longer side is thinned to: a few times a plot's size,
// so that zooming in a little shows no corners.
constexpr int PathResolution = 4000;

// The reduction of a source's series `kind` over the plot's seconds
// [from, to], its values times `scale`, appended to `out`; the line breaks
// at pauses longer than `breakUs` (never with 0).
void AppendSeries(const analysis::AnalysisSource& source, analysis::SeriesKind kind, double from,
                  double to, int columns, double scale, std::int64_t breakUs,
                  QVector<QCPGraphData>& out) {
    // With no reports, nothing is appended, so the plot draws no line for this source.
    if (source.series.size() == 0)
        return;
    // Plot keys are seconds since the source's originUs: with originUs 1000000 and from 1.5 this
    // gives 2500000 µs.
    const std::int64_t fromUs = source.originUs + std::llround(from * 1e6);
    const std::int64_t toUs = source.originUs + std::llround(to * 1e6);
    ui::AppendReduction(source.series.reduce(kind, fromUs, toUs, columns), fromUs, toUs,
                        source.originUs, scale, breakUs, ui::LineShape::Joined, out);
}

} // namespace

// Indexed by the source's enumerator value, one colour per source in enum order, so a source has
// the same colour in every plot and in the path.
QColor SourceColor(Source source) {
    static const QColor colors[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                                    QColor(0xe8, 0x6a, 0x00), QColor(0x2c, 0xa0, 0x2c),
                                    QColor(0x94, 0x67, 0xbd)};
    return colors[source];
}

// Compared has no return in the switch; it reaches the final return below, as any value the switch
// does not name would.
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
    : QWidget(parent), session_(session), pathLater_(new QTimer(this)) {
    // Single-shot: while a deferred path is pending, showPath starts no second timer, so one
    // redraw covers all the growth in between.
    pathLater_->setSingleShot(true);
    connect(pathLater_, &QTimer::timeout, this, [this] { showPath(true); });
    createPlots();
    // Connected only after createPlots, which creates cpi_ and logIntervals_. A new CPI changes
    // the velocity scale and label, so it refreshes before telling others.
    connect(cpi_, &QSpinBox::valueChanged, this, [this](int cpi) {
        refresh();
        emit makerCpiChanged(cpi);
    });
    // The check box starts unchecked, so the setChecked(true) below fires this once during
    // construction and the first refresh runs with log axes.
    connect(logIntervals_, &QCheckBox::toggled, this, [this](bool on) {
        intervalPlot_->setLogValues(on);
        histogramPlot_->setLogKeys(on);
        refresh();
    });
    // Intervals span microseconds to seconds: a log axis shows them all.
    logIntervals_->setChecked(true);
}

// The widget itself is the panel. Its grid has the options in row 0, intervals across row 1, rate
// and velocity in row 2, counts and histogram in row 3, and the path panel in column 2 over rows 2
// and 3.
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
    // The same value as the sensor tab's: one maker's CPI for the program.
    auto* cpiCaption = new QLabel(tr("CPI producenta (dla prędkości w m/s):"), panel);
    cpi_ = ui::Named(new QSpinBox(panel), QStringLiteral("spnAnCpi"));
    cpi_->setAccessibleName(tr("CPI podane przez producenta"));
    // 0 shows the special text; refresh and the velocity scale both treat 0 as no CPI and keep
    // counts a second.
    cpi_->setRange(0, 100000);
    cpi_->setSpecialValueText(tr("nie podano"));
    cpiCaption->setBuddy(cpi_);
    options->addWidget(cpiCaption);
    options->addWidget(cpi_);
    layout->addLayout(options, 0, 0, 1, 3);

    const QString time = tr("czas [s]");
    // Gives each plot an object name, an accessible name and a minimum size; the object name lets
    // the plot be found by name.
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
    pathPlot_ = ui::Named(new ui::PathPlot(tr("zliczenia X"), tr("zliczenia Y"), panel),
                          QStringLiteral("pltAnPath"));
    pathPlot_->setAccessibleName(tr("Ścieżka zliczeń X i Y"));
    pathPlot_->setMinimumSize(200, 120);
    // Only these four get the hint, because connectPlots links only their keyRangeSelected to the
    // path.
    for (ui::Plot* p : {intervalPlot_, ratePlot_, countsPlot_, velocityPlot_})
        p->setToolTip(tr("Przeciągnięcie z klawiszem Shift pokazuje ścieżkę tego odcinka."));
    layout->addWidget(intervalPlot_, 1, 0, 1, 3);
    layout->addWidget(ratePlot_, 2, 0);
    layout->addWidget(velocityPlot_, 2, 1);
    layout->addWidget(countsPlot_, 3, 0);
    layout->addWidget(histogramPlot_, 3, 1);
    auto* path = new QVBoxLayout;
    // Must run before the two lines below, which add pathChoice_ and pathRange_ to the layout.
    createPathChoice();
    auto* pathOptions = new QHBoxLayout;
    pathOptions->addWidget(pathChoice_);
    pathOptions->addWidget(pathRange_, 1);
    auto* whole =
        ui::Named(new QPushButton(tr("Cały przebieg"), panel), QStringLiteral("btnAnPathWhole"));
    // Drops the stretch and redraws the path at once over the source's whole run.
    connect(whole, &QPushButton::clicked, this, [this] {
        pathSeconds_.reset();
        showPath(true);
    });
    pathOptions->addWidget(whole);
    path->addLayout(pathOptions);
    path->addWidget(pathPlot_, 1);
    layout->addLayout(path, 2, 2, 2, 1);
    // Rows 1 to 3 and all columns share the space equally; row 0 keeps the option row's natural
    // height.
    for (int row = 1; row <= 3; ++row)
        layout->setRowStretch(row, 1);
    for (int column = 0; column <= 2; ++column)
        layout->setColumnStretch(column, 1);
    // Called last: it uses every plot as well as logIntervals_ and cpi_.
    connectPlots();
}

void AnalysisPlots::createPathChoice() {
    pathChoice_ = ui::Named(new QComboBox(this), QStringLiteral("cbxAnPathSource"));
    pathChoice_->setAccessibleName(tr("Źródło ścieżki zliczeń"));
    // The compositor is left out until setCompositorShown(true) lists it.
    listPathSources(false);
    // The user's pick, which the list may show otherwise while that source
    // is empty and another one's path is drawn.
    connect(pathChoice_, &QComboBox::activated, this, [this](int index) {
        // Item data holds the source's enum value as an int, set in listPathSources.
        pathWanted_ = Source(pathChoice_->itemData(index).toInt());
        showPath(true);
    });
    pathRange_ = ui::Named(new QLabel(this), QStringLiteral("lblAnPathRange"));
    pathRange_->setAccessibleName(tr("Odcinek ścieżki"));
}

void AnalysisPlots::listPathSources(bool compositor) {
    // Rebuilding the list emits no signals while it is blocked.
    const QSignalBlocker block(pathChoice_);
    pathChoice_->clear();
    for (int i = 0; i < Session::SourceCount; ++i)
        if (compositor || Source(i) != Session::Compositor)
            pathChoice_->addItem(SourceName(Source(i)), i);
    // If pathWanted_ is not listed, findData gives -1 and no item is selected; setCompositorShown
    // moves the choice away from a hidden compositor first.
    pathChoice_->setCurrentIndex(pathChoice_->findData(int(pathWanted_)));
}

void AnalysisPlots::setCompositorShown(bool shown) {
    // Hiding the compositor while it is the choice moves the choice to the device, which is always
    // listed.
    if (!shown && pathWanted_ == Session::Compositor)
        pathWanted_ = Session::Device;
    listPathSources(shown);
    // Resetting pathShown_ makes showPath redraw even when source, size and stretch are unchanged,
    // unless no source has reports.
    pathShown_ = {};
    showPath(true);
}

void AnalysisPlots::setMakerCpi(int cpi) {
    // setValue emits valueChanged only when the value differs; then refresh runs and
    // makerCpiChanged is emitted, as on a user's change.
    cpi_->setValue(cpi);
}

// Path and any value the switch does not name return pathPlot_.
QCustomPlot* AnalysisPlots::plot(Picture picture) const {
    switch (picture) {
    case Picture::Intervals:
        return intervalPlot_;
    case Picture::Rate:
        return ratePlot_;
    case Picture::Counts:
        return countsPlot_;
    case Picture::Velocity:
        return velocityPlot_;
    case Picture::Histogram:
        return histogramPlot_;
    case Picture::Path:
        break;
    }
    return pathPlot_;
}

// Example: the choice is Window and it is empty while Device has reports, so Device is returned,
// as the first source in enum order with reports.
std::optional<Source> AnalysisPlots::pathSource() const {
    if (session_.source(pathWanted_).series.size() > 0)
        return pathWanted_;
    for (int i = 0; i < Session::SourceCount; ++i)
        if (session_.source(Source(i)).series.size() > 0)
            return Source(i);
    return std::nullopt;
}

// now=false allows the redraw to be deferred while only the run's size changed.
void AnalysisPlots::showPath(bool now) {
    const std::optional<Source> source = pathSource();
    const std::size_t points = source ? session_.source(*source).series.size() : 0;
    // What would be drawn: the source (-1 for none), its report count and the stretch; if all
    // three equal what is shown, nothing is redone.
    const PathShown wanted{source ? int(*source) : -1, points, pathSeconds_};
    if (wanted.source == pathShown_.source && wanted.points == pathShown_.points &&
        wanted.seconds == pathShown_.seconds)
        return;
    // Only growth of the same source and stretch can be deferred; a new source or stretch is drawn
    // at once.
    const bool sameStretch =
        wanted.source == pathShown_.source && wanted.seconds == pathShown_.seconds;
    // Throttle: if the last path took 30 ms, a redraw asked for within 300 ms of its start waits
    // on the timer until that 300 ms mark.
    if (!now && sameStretch && sincePath_.isValid() && sincePath_.elapsed() < 10 * pathCostMs_) {
        if (!pathLater_->isActive())
            pathLater_->start(int(10 * pathCostMs_ - sincePath_.elapsed()));
        return;
    }
    // Recorded and timed before drawing, so the cost measured below covers building the path and
    // the caption.
    pathShown_ = wanted;
    sincePath_.start();
    // The list names the source drawn, as the caption under it does.
    {
        const QSignalBlocker block(pathChoice_);
        // With no source that has reports, the list keeps showing the user's choice.
        pathChoice_->setCurrentIndex(pathChoice_->findData(int(source.value_or(pathWanted_))));
    }
    if (!source) {
        // No source has reports: the path and caption are emptied.
        pathPlot_->setPath({}, Qt::black);
        pathRange_->clear();
        return;
    }
    const analysis::AnalysisSource& s = session_.source(*source);
    // Whole run: the end is one past the last report's time, so that report is included.
    std::int64_t fromUs = s.series.firstUs();
    std::int64_t toUs = s.series.lastUs() + 1;
    if (pathSeconds_) {
        // The stretch is in plot seconds and is turned into this source's microseconds through its
        // own originUs.
        fromUs = s.originUs + std::llround(pathSeconds_->first * 1e6);
        toUs = s.originUs + std::llround(pathSeconds_->second * 1e6);
    }
    // The path's longer side is thinned to PathResolution pixels.
    pathPlot_->setPath(analysis::CountPath(s.series, fromUs, toUs, PathResolution),
                       SourceColor(*source));
    // The source said too, since it may be another than the chosen one.
    pathRange_->setText(pathSeconds_ ? tr("%1: %2 s – %3 s")
                                           .arg(SourceName(*source))
                                           .arg(pathSeconds_->first, 0, 'f', 3)
                                           .arg(pathSeconds_->second, 0, 'f', 3)
                                     : tr("%1: cały przebieg").arg(SourceName(*source)));
    // Ten times this sets how long growth-only redraws are held back next time.
    pathCostMs_ = sincePath_.elapsed();
}

// Adds, for every source, a series to each of the five plots; the callbacks capture only the
// source and kind and read session_ at draw time, so new reports appear on the next redraw.
void AnalysisPlots::connectPlots() {
    using analysis::SeriesKind;
    // Rate and counts as lines, which break at pauses.
    auto series = [this](ui::Plot* plot, Source s, SeriesKind kind, const QString& name,
                         Qt::PenStyle style) {
        // The plot calls the lambda with its visible key range and its width in columns and draws
        // what it appends.
        QCPGraph* graph = plot->addReducedSeries(
            name, SourceColor(s),
            [this, s, kind](double from, double to, int columns, QVector<QCPGraphData>& out) {
                AppendSeries(session_.source(s), kind, from, to, columns, 1.0, BreakUs, out);
            });
        // Keeps the source's colour and changes only the dash style, which tells X (solid) from Y
        // (dotted) on the counts plot.
        QPen pen = graph->pen();
        pen.setStyle(style);
        graph->setPen(pen);
    };
    // Intervals and velocity as densities: the reduction's graph only fits
    // the value axis.
    auto density = [this](ui::Plot* plot, Source s, SeriesKind kind, bool velocity) {
        // m/s: counts a second over counts an inch, times metres an inch.
        auto scale = [this, velocity] {
            // With CPI 1000 the factor is 0.0254 / 1000 = 2.54e-5, so 4000 counts a second becomes
            // 0.1016 m/s; with 0 or on the interval plot it is 1.
            return velocity && cpi_->value() > 0 ? 0.0254 / cpi_->value() : 1.0;
        };
        plot->addDensitySeries(
            SourceName(s).toLower(), SourceColor(s),
            [this, s, kind, scale](double from, double to, int columns,
                                   QVector<QCPGraphData>& out) {
                // breakUs 0: this line never breaks at pauses.
                AppendSeries(session_.source(s), kind, from, to, columns, scale(), 0, out);
            },
            [this, s, kind, scale, plot](double from, double to, int columns,
                                         const analysis::DensityAxis& axis) {
                const analysis::AnalysisSource& src = session_.source(s);
                const std::int64_t fromUs = src.originUs + std::llround(from * 1e6);
                // The view's keys are [from, to]: the report at its right
                // edge (the last, when all is shown) is in the last column.
                const std::int64_t toUs = src.originUs + std::llround(to * 1e6) + 1;
                const double k = scale();
                // Without a scale the plot's own axis already matches the series' units.
                if (k == 1.0)
                    return src.series.density(kind, fromUs, toUs, columns, axis);
                // The axis in m/s, the values in counts a second.
                const QCPRange shown = plot->yAxis->range();
                // Maps the visible m/s range back to counts a second: with CPI 1000, 0 to 0.1 m/s
                // becomes 0 to about 3937 counts/s, with the same rows and log setting.
                const analysis::DensityAxis counts(shown.lower / k, shown.upper / k, axis.rows(),
                                                   plot->yAxis->scaleType() ==
                                                       QCPAxis::stLogarithmic);
                return src.series.density(kind, fromUs, toUs, columns, counts);
            });
    };
    // Each source gets one series per plot, two on counts (X and Y), all in its own colour.
    for (int i = 0; i < Session::SourceCount; ++i) {
        const Source s = Source(i);
        density(intervalPlot_, s, SeriesKind::IntervalUs, false);
        series(ratePlot_, s, SeriesKind::RateHz, SourceName(s).toLower(), Qt::SolidLine);
        series(countsPlot_, s, SeriesKind::CountsX, SourceName(s).toLower() + QStringLiteral(" X"),
               Qt::SolidLine);
        series(countsPlot_, s, SeriesKind::CountsY, SourceName(s).toLower() + QStringLiteral(" Y"),
               Qt::DotLine);
        density(velocityPlot_, s, SeriesKind::Velocity, true);
        histogramPlot_->addReducedSeries(
            SourceName(s).toLower(), SourceColor(s),
            [this, s](double from, double to, int columns, QVector<QCPGraphData>& out) {
                // Binned from the whole run's interval statistics; from and to here are interval
                // µs on the histogram's key axis, not time.
                const auto& histogram = session_.source(s).stats.intervals().histogram();
                if (histogram.count() == 0)
                    return;
                const bool log = logIntervals_->isChecked();
                // A log axis cannot reach 0, so its start is clamped to 1 µs. Bins are a quarter
                // of the columns, at least one: 400 columns give 100 bins.
                const analysis::HistogramBins bins = analysis::BinHistogram(
                    histogram, std::max(from, log ? 1.0 : 0.0), to, std::max(1, columns / 4),
                    log ? analysis::BinAxis::Logarithmic : analysis::BinAxis::Linear);
                // Each bin is drawn as a flat step over its width.
                for (std::size_t i = 0; i < bins.counts.size(); ++i) {
                    // Two points at the bin's left and right edges, both at its count.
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
    for (ui::Plot* plot : timed)
        connect(plot, &ui::Plot::keyRangeSelected, this, [this](const QCPRange& range) {
            // A Shift drag's key range becomes the path's stretch, in plot seconds.
            pathSeconds_ = std::pair(range.lower, range.upper);
            showPath(true);
        });
}

// Recomputes the shared time extent and the histogram's extent from every source with reports,
// then asks for a possibly deferred path.
void AnalysisPlots::refresh() {
    double end = 0;
    double lowest = 0;
    double highest = 0;
    for (int i = 0; i < Session::SourceCount; ++i) {
        const analysis::AnalysisSource& s = session_.source(Source(i));
        if (s.series.size() == 0)
            continue;
        // end is the latest last report, each measured in seconds from its own source's origin.
        end = std::max(end, double(s.series.lastUs() - s.originUs) / 1e6);
        const analysis::Spread& spread = s.summary.intervalUs;
        if (spread.count == 0)
            continue;
        // 0 marks no percentile taken yet; after that, the lowest 1st percentile over sources is
        // kept.
        lowest = lowest == 0 ? spread.p1 : std::min(lowest, spread.p1);
        highest = std::max(highest, spread.p99);
    }
    // All four time plots get the same extent, from 0 to end.
    for (ui::Plot* plot : {intervalPlot_, ratePlot_, countsPlot_, velocityPlot_})
        plot->setKeyExtent(QCPRange(0, end));
    velocityPlot_->yAxis->setLabel(cpi_->value() > 0 ? tr("prędkość [m/s]")
                                                     : tr("prędkość [zliczenia/s]"));
    // The histogram shows the bulk of the intervals, from half the 1st to
    // twice the 99th percentile; zooming out shows the rest.
    if (logIntervals_->isChecked())
        histogramPlot_->setKeyExtent(
            QCPRange(std::max(1.0, lowest / 2), std::max(2.0, highest * 2)));
    else
        histogramPlot_->setKeyExtent(QCPRange(0, std::max(1.0, highest * 1.5)));
    // Example for the extents above: p1 200 and p99 8000 give a log extent of 100 to 16000 µs, or
    // 0 to 12000 µs linear.
    showPath(false);
}
