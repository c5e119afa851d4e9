#pragma once

#include "analysis/plot_density.h"
#include "analysis/plot_reduction.h"

#include <qcustomplot.h>

#include <cstdint>

#include <functional>
#include <vector>

namespace ui {

class DensityPlottable;

// A plot as every plot of the program behaves: dragging pans and the wheel
// zooms along the key axis, while the value axis fits what is in view; the
// context menu saves the picture as PNG or PDF and goes back to the whole
// data. Series are never handed all their samples: each asks its reduction
// for the visible stretch only, at most one minimum and one maximum per
// pixel column, whenever the view or the data changes. Dragging with Shift
// held selects a key range instead of panning.
class Plot : public QCustomPlot {
    Q_OBJECT
public:
    // Fills `out` with the reduced points of the key range [from, to] for
    // `columns` pixel columns, in ascending key order.
    using Reduce =
        std::function<void(double from, double to, int columns, QVector<QCPGraphData>& out)>;

    Plot(const QString& keyLabel, const QString& valueLabel, QWidget* parent);

    // The counts of the key range [from, to] in `columns` pixel columns and
    // the rows of `axis`.
    using Density = std::function<analysis::Density(double from, double to, int columns,
                                                    const analysis::DensityAxis& axis)>;

    QCPGraph* addReducedSeries(const QString& name, const QColor& color, Reduce reduce);
    // A series drawn as the density of its points (DensityPlottable) rather
    // than a line. Its reduction, in a graph that is not drawn, gives the
    // extremes the value axis fits; the density is counted for that axis.
    QCPGraph* addDensitySeries(const QString& name, const QColor& color, Reduce reduce,
                               Density density);

    // The key range the data spans. While the view follows the data (until
    // the user pans or zooms, and again after "show all") it shows all of it.
    void setKeyExtent(const QCPRange& extent);
    void showAll();
    bool following() const { return following_; }

    // Asks every reduced series again for the visible range, fits the value
    // axis and queues one repaint.
    void refresh();

    void setLogValues(bool logarithmic);
    void setLogKeys(bool logarithmic);
    // The picture as PNG or PDF, chosen by the file's suffix (SavePlot):
    // 0, or the errno that kept it from being written. Says so through
    // pictureSaved().
    int saveImage(const QString& fileName);

signals:
    // A picture was written to `file`, or failed with the errno `error`.
    void pictureSaved(const QString& file, int error);
    // The user panned or zoomed.
    void keyRangeChanged(const QCPRange& range);
    // The user dragged over a key range with Shift held.
    void keyRangeSelected(const QCPRange& range);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Series {
        QCPGraph* graph;
        Reduce reduce;
        DensityPlottable* density = nullptr;
        Density count;
    };

    void applyExtent();
    // Reduces every series for the axes as they are now, without a replot.
    void reduce();
    void fitValues();
    void openMenu(const QPoint& at);
    void chooseAndSave(const QString& filter, const QString& suffix);

    std::vector<Series> series_;
    QMenu* menu_ = nullptr;
    QVector<QCPGraphData> points_;
    QCPRange extent_{0, 1};
    bool following_ = true;
    bool settingRange_ = false;
    // The axis rect's size at the last reduction: a new size needs another.
    QSize reducedFor_;
};

// How a reduced series joins its points.
enum class LineShape {
    // Straight from point to point.
    Joined,
    // Each value held back to the point before it, as an interval spans the
    // time since the report before.
    Steps,
};

// The core's min/max reduction handed to a graph: each pixel column with
// points becomes one or two points at the column's middle (analysis::
// PathThrough), so the line draws the column's whole spread as one vertical
// stroke and joins its neighbours by the shortest way; the nearest points
// outside the range lead the line off the plot's edges. Keys are seconds
// since originUs, values are multiplied by `scale`; where the data has no
// point for more than breakUs (0: never), the line breaks.
// Steps are made here rather than by the graph's step style, which doubles
// every point: only points more than a column apart get the corner between
// them, the rest are a pixel apart, where a step and a straight line look
// the same.
void AppendReduction(const analysis::Reduction& reduction, std::int64_t fromUs, std::int64_t toUs,
                     std::int64_t originUs, double scale, std::int64_t breakUs, LineShape shape,
                     QVector<QCPGraphData>& out);

} // namespace ui
