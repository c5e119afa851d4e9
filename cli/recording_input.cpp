#include "cli/recording_input.h"

#include "cli/command.h"
#include "cli/file_name.h"
#include "edge/recording_reader.h"
#include "translations/recording_failure.h"

namespace cli {

bool ReadRecording(const QString& path, const std::function<void(const capture::Report&)>& take,
                   const std::function<void(const capture::DeviceInfo&)>& device) {
    capture::RecordingConsumer consumer;
    consumer.device = device;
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
    return true;
}

} // namespace cli
