#include "cli/recording_input.h"

#include "cli/command.h"
#include "cli/file_name.h"
#include "edge/recording_reader.h"
#include "translations/recording_failure.h"

#include <cstdio>

namespace cli {

void Note(const QString& message) {
    std::fprintf(stderr, "kestovan: %s\n", qPrintable(message));
}

bool ReadRecording(const QString& path, const std::function<void(const capture::Report&)>& take,
                   const std::function<void(const capture::DeviceInfo&)>& device,
                   const std::function<void(const capture::DecoderCounts&)>& decoded) {
    capture::RecordingConsumer consumer;
    consumer.device = device;
    consumer.decoded = decoded;
    consumer.reports = [&take](std::span<const capture::Report> reports) {
        for (const capture::Report& report : reports)
            take(report);
    };
    const capture::RecordingError error =
        capture::ReadRecordingFile(FileName(path).constData(), consumer);
    if (error.failed()) {
        Fail(translations::RecordingFailure(error, path));
        return false;
    }
    if (error.cutLine != 0)
        Note(translations::RecordingCut(error, path));
    return true;
}

} // namespace cli
