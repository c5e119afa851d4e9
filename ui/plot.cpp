/*
 * Draws series in a QCustomPlot by asking each one for a reduced point set per pixel column of the
 * visible key range, recomputed when the range, size or scale changes. A pan or zoom by the user
 * stops the plot following the data's extent until showAll(). Range changes made by the code are
 * flagged by settingRange_. AppendReduction turns a column reduction into graph points.
 */
#include "ui/plot.h"

#include "ui/density_plottable.h"
#include "ui/file_question.h"
#include "ui/picture_file.h"

#include <QMenu>

#include <cmath>
#include <optional>

namespace ui {

Plot::Plot(const QString& keyLabel, const QString& valueLabel, QWidget* parent)
    : QCustomPlot(parent) {
    // Panning and zooming move only the key axis; the value axis is refitted on each reduction
    // instead.
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    axisRect()->setRangeDrag(Qt::Horizontal);
    axisRect()->setRangeZoom(Qt::Horizontal);
    // Each pixel column is one vertical stroke, which antialiasing cannot
    // improve; without it a redraw of a full plot costs a fraction.
    setNotAntialiasedElements(QCP::aePlottables);
    xAxis->setLabel(keyLabel);
    yAxis->setLabel(valueLabel);
    legend->setVisible(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &Plot::openMenu);
    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange& range) {
                if (settingRange_)
                    return;
                // Any range change not flagged by settingRange_ counts as the user's and stops
                // following the data's extent.
                following_ = false;
                refresh();
                emit keyRangeChanged(range);
            });
    // A new size is known only once the layout is done: the columns are
    // counted again for it before anything is drawn.
    connect(this, &QCustomPlot::afterLayout, this, [this] {
        if (axisRect()->rect().size() != reducedFor_)
            reduce();
    });
    connect(selectionRect(), &QCPSelectionRect::accepted, this, [this](const QRect& rect) {
        // The selection mode is switched on per press by Shift with the left button and reset
        // here, so the next plain drag pans again.
        setSelectionRectMode(QCP::srmNone);
        const double from = xAxis->pixelToCoord(rect.left());
        const double to = xAxis->pixelToCoord(rect.right());
        if (to > from)
            emit keyRangeSelected(QCPRange(from, to));
    });
    connect(selectionRect(), &QCPSelectionRect::canceled, this,
            [this] { setSelectionRectMode(QCP::srmNone); });
}

void Plot::mousePressEvent(QMouseEvent* event) {
    // Shift with the left button turns this press into a rubber-band selection instead of a pan.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier))
        setSelectionRectMode(QCP::srmCustom);
    QCustomPlot::mousePressEvent(event);
}

QCPGraph* Plot::addReducedSeries(const QString& name, const QColor& color, Reduce reduce) {
    QCPGraph* graph = addGraph();
    graph->setName(name);
    graph->setPen(QPen(color));
    // The points are already one minimum and one maximum a pixel column.
    graph->setAdaptiveSampling(false);
    series_.push_back({graph, std::move(reduce), nullptr, {}});
    return graph;
}

QCPGraph* Plot::addDensitySeries(const QString& name, const QColor& color, Reduce reduce,
                                 Density density) {
    QCPGraph* graph = addReducedSeries(name, color, std::move(reduce));
    // The hidden graph still holds the reduced points, so fitValues can use it, while the density
    // plottable draws the series.
    graph->setVisible(false);
    series_.back().density = new DensityPlottable(xAxis, yAxis, color);
    series_.back().density->setName(name);
    series_.back().count = std::move(density);
    return graph;
}

void Plot::setKeyExtent(const QCPRange& extent) {
    extent_ = extent;
    // A new extent moves the view only while following; otherwise the user's range stays and only
    // the data is reduced again.
    if (following_)
        applyExtent();
    refresh();
}

void Plot::showAll() {
    following_ = true;
    applyExtent();
    refresh();
}

void Plot::applyExtent() {
    QCPRange range = extent_;
    // An empty or inverted extent becomes one unit wide, so 5..5 becomes 5..6 and the axis always
    // gets a positive span.
    if (range.size() <= 0)
        range.upper = range.lower + 1;
    settingRange_ = true;
    xAxis->setRange(range);
    settingRange_ = false;
}

void Plot::refresh() {
    reduce();
    replot(rpQueuedReplot);
}

void Plot::reduce() {
    const QCPRange range = xAxis->range();
    // Recording the size lets the afterLayout handler skip a second reduction for the same
    // rectangle.
    reducedFor_ = axisRect()->rect().size();
    // Each pixel column of the axis rectangle gets one bin; at least one is used even before the
    // layout has given the rectangle a width.
    const int columns = std::max(1, axisRect()->width());
    for (Series& s : series_) {
        // points_ is cleared and reused as each series' buffer, and is passed as already sorted.
        points_.clear();
        s.reduce(range.lower, range.upper, columns, points_);
        s.graph->data()->set(points_, true);
    }
    // Values are fitted before the density axis is built, because that axis takes the y range set
    // here.
    fitValues();
    // One axis for every source: its table of rows is built once.
    std::optional<analysis::DensityAxis> axis;
    for (Series& s : series_) {
        if (!s.density)
            continue;
        if (!axis)
            axis.emplace(yAxis->range().lower, yAxis->range().upper,
                         std::max(1, axisRect()->height()),
                         yAxis->scaleType() == QCPAxis::stLogarithmic);
        s.density->setDensity(s.count(range.lower, range.upper, columns, *axis));
    }
}

void Plot::fitValues() {
    bool found = false;
    QCPRange values;
    const QCP::SignDomain domain =
        yAxis->scaleType() == QCPAxis::stLogarithmic ? QCP::sdPositive : QCP::sdBoth;
    for (const Series& s : series_) {
        bool has = false;
        // On a logarithmic axis only positive values count, so zero and negative values never pull
        // the range below zero.
        const QCPRange r = s.graph->getValueRange(has, domain);
        if (!has)
            continue;
        values =
            found ? QCPRange(std::min(values.lower, r.lower), std::max(values.upper, r.upper)) : r;
        found = true;
    }
    if (!found)
        return;
    if (domain == QCP::sdPositive) {
        // On a logarithmic scale the margin is a factor: values 2..100 are shown as about
        // 1.33..150.
        yAxis->setRange(values.lower / 1.5, values.upper * 1.5);
        return;
    }
    // A linear margin is 5% of the span, with a floor of 1e-9 so that a flat series still gets a
    // non-empty range.
    const double margin = std::max(values.size() * 0.05, 1e-9);
    yAxis->setRange(values.lower - margin, values.upper + margin);
}

namespace {

void SetScale(QCPAxis* axis, bool logarithmic) {
    axis->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (logarithmic)
        axis->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    else
        axis->setTicker(QSharedPointer<QCPAxisTicker>::create());
}

} // namespace

void Plot::setLogValues(bool logarithmic) {
    SetScale(yAxis, logarithmic);
    refresh();
}

void Plot::setLogKeys(bool logarithmic) {
    // The axis adjusts its range to the new scale: not the user's doing.
    settingRange_ = true;
    SetScale(xAxis, logarithmic);
    settingRange_ = false;
    if (following_)
        applyExtent();
    refresh();
}

int Plot::saveImage(const QString& fileName) {
    const int error = SavePlot(*this, fileName);
    emit pictureSaved(fileName, error);
    return error;
}

void Plot::openMenu(const QPoint& at) {
    // Opened without a nested event loop, as the form's other menus are:
    // measuring and repainting go on while it is open.
    if (!menu_) {
        menu_ = new QMenu(this);
        menu_->addAction(tr("Zapisz jako PNG…"), this, [this] {
            chooseAndSave(tr("Obrazy PNG (*.png)"), QStringLiteral(".png"));
        });
        menu_->addAction(tr("Zapisz jako PDF…"), this, [this] {
            chooseAndSave(tr("Dokumenty PDF (*.pdf)"), QStringLiteral(".pdf"));
        });
        menu_->addSeparator();
        menu_->addAction(tr("Pokaż całość"), this, &Plot::showAll);
    }
    menu_->popup(mapToGlobal(at));
}

void Plot::chooseAndSave(const QString& filter, const QString& suffix) {
    AskForFile(this, tr("Zapisz wykres"), filter, QFileDialog::AcceptSave,
               [this, suffix](QString file) {
                   if (!file.endsWith(suffix, Qt::CaseInsensitive))
                       file += suffix;
                   saveImage(file);
               });
}

void AppendReduction(const analysis::Reduction& reduction, std::int64_t fromUs, std::int64_t toUs,
                     std::int64_t originUs, double scale, std::int64_t breakUs, LineShape shape,
                     QVector<QCPGraphData>& out) {
    auto key = [originUs](double us) { return (us - double(originUs)) / 1e6; };
    // Each column covers an equal share of the time range, so 1,000,000 µs over 500 columns gives
    // 2,000 µs per column.
    const double width =
        double(toUs - fromUs) / double(std::max<std::size_t>(1, reduction.columns.size()));
    // Keys further apart than this are not in neighbouring columns.
    const double apart = 1.5 * width / 1e6;
    bool joined = false;
    double lastKey = 0;
    float lastValue = qQNaN();
    auto add = [&](double k, float value) {
        if (!std::isfinite(value))
            return;
        const double v = double(value) * scale;
        // In step shape, a jump over more than 1.5 column widths first puts the new value at the
        // last key, so the line goes vertical there and then runs flat.
        if (shape == LineShape::Steps && joined && k - lastKey > apart)
            out.append(QCPGraphData(lastKey, v));
        out.append(QCPGraphData(k, v));
        joined = true;
        lastKey = k;
        lastValue = value;
    };
    // A NaN point ends the line: the plot shows a gap where the data has one.
    double lastUs = reduction.hasBefore ? double(reduction.before.timeUs) : -1;
    auto gapTo = [&](double us, double k) {
        // With breakUs at 1,000,000, data ending at 3,000,000 and a next column starting at
        // 4,500,000 breaks the line; a breakUs of zero or less never does.
        if (breakUs > 0 && lastUs >= 0 && us - lastUs > double(breakUs)) {
            out.append(QCPGraphData(k, qQNaN()));
            joined = false;
            lastValue = qQNaN();
        }
    };
    if (reduction.hasBefore)
        add(key(lastUs), reduction.before.value);
    for (std::size_t c = 0; c < reduction.columns.size(); ++c) {
        const analysis::PixelColumn& column = reduction.columns[c];
        if (column.count == 0)
            continue;
        const double startUs = double(fromUs) + width * double(c);
        const double k = key(startUs + width / 2);
        gapTo(startUs, k);
        // The last drawn value is passed in so that the column's points can follow on from it;
        // after a break it is NaN.
        const analysis::ColumnPath path = analysis::PathThrough(column, lastValue);
        // Every point of a column shares the column's centre key, so the column's spread is drawn
        // as a vertical stroke.
        for (int i = 0; i < path.count; ++i)
            add(k, path.values[i]);
        // lastUs marks where the column ends, so gaps are measured from the end of the data rather
        // than from its centre.
        lastUs = startUs + width;
    }
    if (reduction.hasAfter) {
        // The point after the range is joined or broken off by the same rule, at its own time
        // rather than at a column centre.
        gapTo(double(reduction.after.timeUs), key(double(reduction.after.timeUs)));
        add(key(double(reduction.after.timeUs)), reduction.after.value);
    }
}

} // namespace ui
