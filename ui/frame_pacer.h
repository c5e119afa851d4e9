#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>

class QWindow;

namespace ui {

// Runs `work` at most once per display frame, however often it is asked
// for: measuring handlers ask on every event and must never wait for the
// painting that follows.
class FramePacer : public QObject {
public:
    // How the frames are counted. Timer: a timer at the screen's refresh
    // interval. Display: where the window system tells when the window's
    // last picture has been shown (Wayland's frame callbacks), the window's
    // update requests, so that the window never hands the compositor a
    // picture before the last one was taken and never waits for a free
    // buffer; elsewhere, as Timer. `parent` must then be a widget.
    enum class Pacing { Timer, Display };

    FramePacer(QObject* parent, std::function<void()> work, Pacing pacing = Pacing::Timer);
    ~FramePacer() override;
    void request();

private:
    QWindow* pacedWindow() const;

    QTimer timer_;
    std::function<void()> work_;
    Pacing pacing_;
    // The window whose next frame will run the work; null when not waiting.
    QPointer<QWindow> waitingFor_;

    friend class WindowFrames;
};

} // namespace ui
