/*
 * Draws one line graph, one graph of unconnected circle marks and two hidden dashed straight lines
 * on one plot. The setters only store data, item positions and the stored level and fixed key
 * range, and none of them repaints; refresh() reads what they stored to fit both axes and queue
 * the repaint, so call it after the last setter.
 */
#include "ui/trace_plot.h"

namespace ui {

namespace {

// The line starts hidden until setLevel or setMarker places its two points; it runs on through
// them to the plot's edges.
QCPItemStraightLine* DashedLine(QCustomPlot* plot, const QColor& color) {
    auto* line = new QCPItemStraightLine(plot);
    line->setPen(QPen(color, 1, Qt::DashLine));
    line->setVisible(false);
    return line;
}

} // namespace

TracePlot::TracePlot(const QString& keyLabel, const QString& valueLabel, QWidget* parent)
    : QCustomPlot(parent), line_(addGraph()), marks_(addGraph()),
      level_(DashedLine(this, QColor(200, 40, 40))),
      marker_(DashedLine(this, QColor(40, 140, 40))) {
    xAxis->setLabel(keyLabel);
    yAxis->setLabel(valueLabel);
    line_->setPen(QPen(QColor(30, 90, 200)));
    marks_->setLineStyle(QCPGraph::lsNone);
    marks_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QColor(200, 40, 40), 7));
    setMinimumHeight(140);
}

void TracePlot::setLine(const QVector<double>& keys, const QVector<double>& values) {
    // Passing true tells QCustomPlot the keys are already ascending, so callers must hand them
    // over sorted.
    line_->setData(keys, values, true);
}

void TracePlot::setMarks(const QVector<double>& keys, const QVector<double>& values) {
    marks_->setData(keys, values, true);
}

void TracePlot::setLevel(std::optional<double> value) {
    levelValue_ = value;
    level_->setVisible(value.has_value());
    if (value) {
        // Any two points sharing the value make the line horizontal; keys 0 and 1 are arbitrary.
        level_->point1->setCoords(0, *value);
        level_->point2->setCoords(1, *value);
    }
}

void TracePlot::setMarker(std::optional<double> key) {
    marker_->setVisible(key.has_value());
    if (key) {
        marker_->point1->setCoords(*key, 0);
        marker_->point2->setCoords(*key, 1);
    }
}

void TracePlot::setFixedKeys(std::optional<QCPRange> range) {
    fixedKeys_ = range;
}

void TracePlot::setValueLabel(const QString& label) {
    yAxis->setLabel(label);
}

void TracePlot::refresh() {
    bool found = false;
    QCPRange keys = line_->data()->keyRange(found);
    if (fixedKeys_)
        keys = *fixedKeys_;
    else if (!found || keys.size() <= 0)
        keys = QCPRange(0, 1);
    xAxis->setRange(keys);
    // Values from zero (or the lowest below it) to above the highest and
    // the level, so a limit shows however far the data is below it.
    QCPRange values = line_->data()->valueRange(found);
    // For values 5 to 20 and a level of 30, the range becomes 0 to 30, then 0 to 32.4 with the 8%
    // headroom below.
    QCPRange shown(found ? std::min(0.0, values.lower) : 0, found ? values.upper : 1);
    if (levelValue_)
        shown.expand(*levelValue_);
    bool marked = false;
    const QCPRange markRange = marks_->data()->valueRange(marked);
    if (marked)
        shown.expand(markRange);
    // All values at zero would give 0 to 0, which becomes 0 to 1.
    if (shown.size() <= 0)
        shown.upper = shown.lower + 1;
    yAxis->setRange(shown.lower, shown.upper + shown.size() * 0.08);
    replot(rpQueuedReplot);
}

} // namespace ui
