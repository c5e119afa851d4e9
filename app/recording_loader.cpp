/*
 * Runs one recording load as a job on BackgroundWork. The job gives a RecordingConsumer callbacks
 * that fill a shared AnalysisSource, throttle progress and keep the decoder's counts, then reads
 * the file. It returns a callable that emits finished. Progress leaves the job only through post,
 * and the result only through that callable.
 */
#include "app/recording_loader.h"

#include "app/background_work.h"
#include "edge/recording_reader.h"

#include <QFile>

#include <algorithm>
#include <chrono>

namespace {

// Progress more often than this would only cost the window repaints.
constexpr std::chrono::milliseconds ProgressEvery{200};

} // namespace

RecordingLoader::RecordingLoader(QObject* parent)
    : QObject(parent), work_(new BackgroundWork(this)) {}

void RecordingLoader::start(const QString& file, unsigned chosen) {
    // The path is encoded to bytes once, here, and captured by value, so the job never touches the
    // QString.
    work_->start([this, chosen, path = QFile::encodeName(file)](const std::atomic<bool>& cancel,
                                                         const BackgroundWork::Post& post) {
        // Shared, so the returned callable can carry the source out after the job's locals are
        // gone.
        auto loaded = std::make_shared<analysis::AnalysisSource>();
        // The first piece is told at once, so that even a short load shows
        // how big the file is.
        auto told = std::chrono::steady_clock::now() - ProgressEvery;
        capture::RecordingConsumer consumer;
        consumer.cancel = &cancel;
        consumer.chosen = chosen;
        // These callbacks capture the job's locals by reference, and those locals live until the
        // job returns.
        consumer.device = [&loaded](const capture::DeviceInfo& device) {
            loaded->device = device;
        };
        consumer.reports = [&loaded](std::span<const capture::Report> reports) {
            for (const capture::Report& r : reports)
                loaded->log.append(r);
        };
        consumer.progress = [&](std::uint64_t read, long long size) {
            const auto now = std::chrono::steady_clock::now();
            // Example: with told set 200 ms back, a first call 5 ms after the start sees 205 ms
            // and is posted; a call 150 ms after that one is dropped.
            if (now - told < ProgressEvery)
                return;
            told = now;
            post([this, read, size] { emit progressed(qint64(read), qint64(size)); });
        };
        capture::DecoderCounts decoded;
        consumer.decoded = [&decoded](const capture::DecoderCounts& counts) { decoded = counts; };
        const capture::RecordingError error =
            capture::ReadRecordingFile(path.constData(), consumer);
        // Only a read without failure is finished and gets the larger of the two loss counts: 255
        // in the summary and 300 decoded gives 300. A failed load is handed over unfinished, with
        // its error.
        if (!error.failed()) {
            loaded->finish();
            // A report holds its count of losses only up to 255.
            loaded->summary.lost = std::max(loaded->summary.lost, decoded.losses);
        }
        return [this, loaded, error] { emit finished(loaded, error); };
    });
}

bool RecordingLoader::cancel() {
    return work_->cancel();
}

bool RecordingLoader::loading() const {
    return work_->busy();
}
