#pragma once

#include "app/analysis_source.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

// Reads and analyses one recording at a time on a thread of its own, so that
// a file of any size never holds up the window. What the thread finds comes
// back to the loader's own thread as queued calls, where it is signalled;
// a load that was cancelled or replaced signals nothing more.
class RecordingLoader : public QObject {
    Q_OBJECT
public:
    explicit RecordingLoader(QObject* parent);
    ~RecordingLoader() override;

    // Cancels the load under way, if any, and begins reading `file`.
    void start(const QString& file);
    // Stops the load under way and waits for its thread; false when there
    // was none. Nothing it read is signalled.
    bool cancel();
    bool loading() const { return loading_; }

signals:
    // A few times a second at most; `size` is -1 when it is not known.
    void progressed(qint64 read, qint64 size);
    // The recording, read and analysed, or why it could not be.
    void finished(std::shared_ptr<AnalysisSource> source, RecordingError error);

private:
    std::jthread worker_;
    std::atomic<bool> cancel_ = false;
    // Which load the queued calls belong to; only this thread touches it.
    std::uint64_t generation_ = 0;
    bool loading_ = false;
};
