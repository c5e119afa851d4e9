#include "app/recording_loader.h"

#include <QFile>

#include <chrono>

namespace {

// Progress more often than this would only cost the window repaints.
constexpr std::chrono::milliseconds ProgressEvery{200};

} // namespace

RecordingLoader::RecordingLoader(QObject* parent) : QObject(parent) {}

RecordingLoader::~RecordingLoader() {
    cancel();
}

void RecordingLoader::start(const QString& file) {
    cancel();
    cancel_ = false;
    loading_ = true;
    const std::uint64_t load = ++generation_;
    worker_ = std::jthread([this, load, path = QFile::encodeName(file).toStdString()] {
        auto source = std::make_shared<AnalysisSource>();
        // The first piece is told at once, so that even a short load shows
        // how big the file is.
        auto told = std::chrono::steady_clock::now() - ProgressEvery;
        const LoadProgress progress = [&](std::uint64_t read, long long size) {
            const auto now = std::chrono::steady_clock::now();
            if (now - told < ProgressEvery)
                return;
            told = now;
            QMetaObject::invokeMethod(
                this,
                [this, load, read, size] {
                    if (load == generation_)
                        emit progressed(qint64(read), qint64(size));
                },
                Qt::QueuedConnection);
        };
        const RecordingError error = LoadRecording(path, *source, cancel_, progress);
        QMetaObject::invokeMethod(
            this,
            [this, load, source, error] {
                if (load != generation_)
                    return;
                loading_ = false;
                emit finished(source, error);
            },
            Qt::QueuedConnection);
    });
}

bool RecordingLoader::cancel() {
    if (!worker_.joinable())
        return false;
    cancel_ = true;
    worker_.join();
    // What the thread queued before it saw the flag is dropped on arrival.
    ++generation_;
    const bool wasLoading = loading_;
    loading_ = false;
    return wasLoading;
}
