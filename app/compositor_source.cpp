/*
 * Polls the compositor's relative-pointer feed on a precise timer set to one display frame and
 * emits whatever it drained as one span. The span points into batch_, which is cleared right after
 * the signal, so it is valid only inside directly connected handlers. Open() is the only way to
 * build one; it returns null with a reason when there is no Wayland display or no feed.
 */
#include "app/compositor_source.h"

#include "edge/compositor_feed.h"
#include "edge/frame_interval.h"
#include "edge/qt_wayland_display.h"

#include <QTimer>

CompositorSource* CompositorSource::Open(QObject* parent, QString& why) {
    wl_display* display = edge::QtWaylandDisplay();
    if (!display) {
        why = tr("Źródło „Kompozytor” działa tylko w sesji Wayland.");
        return nullptr;
    }
    std::string reason;
    std::unique_ptr<edge::CompositorFeed> feed = edge::CompositorFeed::Open(display, reason);
    if (!feed) {
        why = tr("Kompozytor nie podaje ruchu względnego: %1.").arg(QString::fromStdString(reason));
        return nullptr;
    }
    return new CompositorSource(parent, std::move(feed));
}

CompositorSource::CompositorSource(QObject* parent, std::unique_ptr<edge::CompositorFeed> feed)
    : QObject(parent), feed_(std::move(feed)), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(edge::FrameIntervalMs());
    connect(timer_, &QTimer::timeout, this, &CompositorSource::drain);
    timer_->start();
}

CompositorSource::~CompositorSource() = default;

bool CompositorSource::millisecondStamps() const {
    return feed_->millisecondStamps();
}

void CompositorSource::drain() {
    // The feed may hand several parts per drain. They are joined so listeners get one signal per
    // tick, and none on an empty tick.
    feed_->drain([this](std::span<const capture::Report> part) {
        batch_.insert(batch_.end(), part.begin(), part.end());
    });
    if (batch_.empty())
        return;
    emit reportsArrived(batch_);
    batch_.clear();
}
