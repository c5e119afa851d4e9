#pragma once

#include "analysis/count_path.h"

#include <qcustomplot.h>

#include <vector>

namespace ui {

// A path in counts, X to the right and Y down as on the screen, with one
// scale on both axes so that angles and circles look as the hand made them.
// Dragging pans and the wheel zooms both axes alike; the context menu saves
// the picture and goes back to the whole path.
class PathPlot : public QCustomPlot {
    Q_OBJECT
public:
    PathPlot(const QString& xLabel, const QString& yLabel, QWidget* parent);

    // Shows `path` whole, in `color`.
    void setPath(const std::vector<analysis::PathPoint>& path, const QColor& color);
    void showAll();
    // As Plot::saveImage().
    int saveImage(const QString& fileName);

signals:
    void pictureSaved(const QString& file, int error);

private:
    void keepEqualScales();
    void openMenu(const QPoint& at);

    QCPCurve* curve_;
    QMenu* menu_ = nullptr;
    QCPRange xExtent_{-1, 1};
    QCPRange yExtent_{-1, 1};
};

} // namespace ui
