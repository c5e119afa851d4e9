#pragma once

#include "capture/report.h"

#include <QObject>
#include <QString>

#include <memory>
#include <span>
#include <vector>

class QTimer;

namespace edge {
class CompositorFeed;
} // namespace edge

// The compositor's relative motion for the window thread, once a display
// frame. Exists only on Wayland: Open() says why not elsewhere.
class CompositorSource : public QObject {
    Q_OBJECT
public:
    // The source on the program's Wayland connection; null, with `why` in
    // one plain sentence, when the program does not run on Wayland or the
    // compositor offers no relative pointer.
    static CompositorSource* Open(QObject* parent, QString& why);
    ~CompositorSource() override;

    // The compositor stamps whole milliseconds: intervals below a few
    // milliseconds cannot be told from its times, only the counts can.
    bool millisecondStamps() const;

signals:
    void reportsArrived(std::span<const capture::Report> reports);

private:
    CompositorSource(QObject* parent, std::unique_ptr<edge::CompositorFeed> feed);
    void drain();

    std::unique_ptr<edge::CompositorFeed> feed_;
    QTimer* timer_;
    std::vector<capture::Report> batch_;
};
