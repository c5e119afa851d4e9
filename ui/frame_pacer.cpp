#include "ui/frame_pacer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

// The pacers waiting for one window's next frame. Qt delivers a window's
// update request as one event; every pacer waiting runs its work on it.
// The event is not passed on: for a widget's window it would repaint the
// whole window, while the work repaints only the widgets it changes.
class WindowFrames : public QObject {
public:
    static WindowFrames& of(QWindow* window) {
        for (QObject* child : window->children())
            if (auto* existing = dynamic_cast<WindowFrames*>(child))
                return *existing;
        return *new WindowFrames(window);
    }

    void wait(FramePacer* pacer) {
        waiting_.push_back(pacer);
        static_cast<QWindow*>(parent())->requestUpdate();
    }

    void forget(FramePacer* pacer) { std::erase(waiting_, pacer); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::UpdateRequest || waiting_.empty())
            return false;
        const std::vector<QPointer<FramePacer>> due(waiting_.begin(), waiting_.end());
        waiting_.clear();
        for (const QPointer<FramePacer>& pacer : due) {
            if (!pacer)
                continue;
            pacer->waitingFor_ = nullptr;
            pacer->work_();
        }
        return true;
    }

private:
    explicit WindowFrames(QWindow* window) : QObject(window) { window->installEventFilter(this); }

    std::vector<FramePacer*> waiting_;
};

FramePacer::FramePacer(QObject* parent, std::function<void()> work, Pacing pacing)
    : QObject(parent), work_(std::move(work)), pacing_(pacing) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(std::max(1, int(std::lround(1000.0 / hz))));
    connect(&timer_, &QTimer::timeout, this, [this] { work_(); });
}

FramePacer::~FramePacer() {
    if (waitingFor_)
        WindowFrames::of(waitingFor_).forget(this);
}

// Only Wayland's update requests follow the screen; X11's come a few
// milliseconds after the request, more often than the screen shows.
QWindow* FramePacer::pacedWindow() const {
    if (pacing_ != Pacing::Display || !QGuiApplication::platformName().startsWith("wayland"))
        return nullptr;
    const auto* widget = qobject_cast<const QWidget*>(parent());
    return widget ? widget->window()->windowHandle() : nullptr;
}

void FramePacer::request() {
    if (waitingFor_ || timer_.isActive())
        return;
    if (QWindow* window = pacedWindow()) {
        waitingFor_ = window;
        WindowFrames::of(window).wait(this);
        return;
    }
    timer_.start();
}

} // namespace ui
