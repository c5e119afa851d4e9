#pragma once

#include <QTimer>

#include <functional>

namespace ui {

// Runs `work` at most once per display frame, however often it is asked
// for: measuring handlers ask on every event and must never wait for the
// painting that follows.
class FramePacer : public QObject {
public:
    FramePacer(QObject* parent, std::function<void()> work);
    void request();

private:
    QTimer timer_;
    std::function<void()> work_;
};

} // namespace ui
