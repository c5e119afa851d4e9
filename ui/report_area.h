#pragma once

#include "capture/report.h"
#include "timing/time_stamp.h"

#include <QWidget>

#include <functional>

namespace ui {

// A measuring area: every pointer event that reaches it (a move, a press, a
// release, a wheel step) becomes one report, stamped at delivery with
// CLOCK_MONOTONIC, the clock of the devices' own reports, and with the
// time-stamp counter. Moves carry the pixels since the previous event,
// measured on the screen, so leaving and re-entering the area loses none.
class ReportArea : public QWidget {
public:
    explicit ReportArea(QWidget* parent);

    // A line shown in the middle of the area, e.g. what to do there.
    void setHint(const QString& hint);

    // Called for every event, on the window thread; it must stay cheap, as
    // events arrive at the mouse's rate.
    std::function<void(const capture::Report&, timing::TimeStamp)> report;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pointer(QMouseEvent* event, std::uint8_t changed);

    QString hint_;
    QPoint last_;
    bool hasLast_ = false;
    // Parts of a notch from high-resolution wheels, kept until they add up.
    QPoint wheelRemainder_;
};

} // namespace ui
