#include "ui/frame_pacer.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace ui {

FramePacer::FramePacer(QObject* parent, std::function<void()> work)
    : QObject(parent), work_(std::move(work)) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(std::max(1, int(std::lround(1000.0 / hz))));
    connect(&timer_, &QTimer::timeout, this, [this] { work_(); });
}

void FramePacer::request() {
    if (!timer_.isActive())
        timer_.start();
}

} // namespace ui
