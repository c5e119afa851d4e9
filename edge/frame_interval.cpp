/*
 * Turns the primary screen's refresh rate into a frame period: 144 Hz gives lround(6.94) = 7 ms,
 * and the result is never below 1.
 */
#include "edge/frame_interval.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace edge {

int FrameIntervalMs() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    return std::max(1, int(std::lround(1000.0 / hz)));
}

} // namespace edge
