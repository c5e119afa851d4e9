#include "ui/path_plot.h"

#include "ui/file_question.h"
#include "ui/picture_file.h"

#include <QMenu>

#include <algorithm>

namespace ui {

PathPlot::PathPlot(const QString& xLabel, const QString& yLabel, QWidget* parent)
    : QCustomPlot(parent), curve_(new QCPCurve(xAxis, yAxis)) {
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    xAxis->setLabel(xLabel);
    yAxis->setLabel(yLabel);
    // Counts down the screen are positive, as the mouse reports them.
    yAxis->setRangeReversed(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &PathPlot::openMenu);
    // Zooming scales both axes alike; only a new size changes the ratio.
    connect(this, &QCustomPlot::afterLayout, this, &PathPlot::keepEqualScales);
    // Empty, it shows the counts around the origin, not QCustomPlot's 0–5.
    showAll();
}

void PathPlot::setPath(const std::vector<analysis::PathPoint>& path, const QColor& color) {
    QVector<QCPCurveData> points;
    points.reserve(qsizetype(path.size()));
    xExtent_ = yExtent_ = QCPRange(-1, 1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        points.append(QCPCurveData(double(i), path[i].x, path[i].y));
        xExtent_.expand(path[i].x);
        yExtent_.expand(path[i].y);
    }
    curve_->data()->set(points, true);
    curve_->setPen(QPen(color));
    showAll();
}

void PathPlot::showAll() {
    const double xMargin = xExtent_.size() * 0.05;
    const double yMargin = yExtent_.size() * 0.05;
    xAxis->setRange(xExtent_.lower - xMargin, xExtent_.upper + xMargin);
    yAxis->setRange(yExtent_.lower - yMargin, yExtent_.upper + yMargin);
    // The axis with fewer pixels a count widens to the other's scale, so
    // that the whole path stays in view.
    const QRect rect = axisRect()->rect();
    if (rect.width() > 0 && rect.height() > 0) {
        if (xAxis->range().size() / rect.width() > yAxis->range().size() / rect.height())
            yAxis->setScaleRatio(xAxis, 1.0);
        else
            xAxis->setScaleRatio(yAxis, 1.0);
    }
    replot(rpQueuedReplot);
}

void PathPlot::keepEqualScales() {
    const QRect rect = axisRect()->rect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const double x = xAxis->range().size() / rect.width();
    const double y = yAxis->range().size() / rect.height();
    if (std::abs(x - y) > 1e-9 * std::max(x, y)) {
        yAxis->setScaleRatio(xAxis, 1.0);
        // The ticks of this frame were laid out for the range before: a
        // second frame labels the whole axis.
        replot(rpQueuedReplot);
    }
}

int PathPlot::saveImage(const QString& fileName) {
    const int error = SavePlot(*this, fileName);
    emit pictureSaved(fileName, error);
    return error;
}

void PathPlot::openMenu(const QPoint& at) {
    if (!menu_) {
        menu_ = new QMenu(this);
        auto save = [this](const QString& filter, const QString& suffix) {
            AskForFile(this, tr("Zapisz wykres"), filter, QFileDialog::AcceptSave,
                       [this, suffix](QString file) {
                           if (!file.endsWith(suffix, Qt::CaseInsensitive))
                               file += suffix;
                           saveImage(file);
                       });
        };
        menu_->addAction(tr("Zapisz jako PNG…"), this,
                         [save, this] { save(tr("Obrazy PNG (*.png)"), QStringLiteral(".png")); });
        menu_->addAction(tr("Zapisz jako PDF…"), this, [save, this] {
            save(tr("Dokumenty PDF (*.pdf)"), QStringLiteral(".pdf"));
        });
        menu_->addSeparator();
        menu_->addAction(tr("Pokaż całość"), this, &PathPlot::showAll);
    }
    menu_->popup(mapToGlobal(at));
}

} // namespace ui
