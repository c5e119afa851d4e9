#pragma once

#include "analysis/analysis_source.h"
#include "capture/recording_error.h"

#include <QObject>

#include <memory>

class BackgroundWork;

// Reads and analyses one recording at a time off the window thread, so that
// a file of any size never holds up the window; a load that was cancelled or
// replaced signals nothing more.
class RecordingLoader : public QObject {
    Q_OBJECT
public:
    explicit RecordingLoader(QObject* parent);

    // Cancels the load under way, if any, and begins reading `file`; of a
    // file of several devices the one `chosen` (counted from 1; 0 lets the
    // file decide, RecordingParser).
    void start(const QString& file, unsigned chosen = 0);
    // Stops the load under way; false when there was none. Nothing it read
    // is signalled.
    bool cancel();
    bool loading() const;

signals:
    // A few times a second at most; `size` is -1 when it is not known.
    void progressed(qint64 read, qint64 size);
    // The recording, read and analysed, or why it could not be.
    void finished(std::shared_ptr<analysis::AnalysisSource> source,
                  capture::RecordingError error);

private:
    BackgroundWork* work_;
};
