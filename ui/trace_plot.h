#pragma once

#include <qcustomplot.h>

#include <optional>
#include <vector>

namespace ui {

// A small picture of one measured quantity, the evidence under a verdict:
// a line through its values, and optionally a dashed level across (a limit)
// or down (a found value), and marks at points of note. Its data is a few
// thousand points at most and is handed over whole; the view always shows
// all of it.
class TracePlot : public QCustomPlot {
    Q_OBJECT
public:
    TracePlot(const QString& keyLabel, const QString& valueLabel, QWidget* parent);

    void setLine(const QVector<double>& keys, const QVector<double>& values);
    // Points drawn as red circles over the line.
    void setMarks(const QVector<double>& keys, const QVector<double>& values);
    // A dashed horizontal line at `value`; none without.
    void setLevel(std::optional<double> value);
    // A dashed vertical line at `key`; none without.
    void setMarker(std::optional<double> key);
    // The key range shown whatever the data (the lags searched), instead of
    // the data's own.
    void setFixedKeys(std::optional<QCPRange> range);
    void setValueLabel(const QString& label);

    // Fits the axes to the data and queues one repaint.
    void refresh();

private:
    QCPGraph* line_;
    QCPGraph* marks_;
    QCPItemStraightLine* level_;
    QCPItemStraightLine* marker_;
    std::optional<double> levelValue_;
    std::optional<QCPRange> fixedKeys_;
};

} // namespace ui
