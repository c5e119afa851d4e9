#include "cli/recording_input.h"
#include "edge/fd_stream.h"

#include "capture/byte_stream.h"
#include "capture/evemu_reader.h"
#include "cli/command.h"
#include "cli/file_name.h"
#include "edge/recording_file.h"
#include "translations/file_failure.h"

#include <QCoreApplication>

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace cli {

namespace {

// What is wrong inside a recording that was read.
QString ReadError(const capture::EvemuReader& reader) {
    const QString line = QString::number(reader.errorLine());
    switch (reader.error()) {
    case capture::EvemuError::BadEvent:
        return QCoreApplication::translate("cli", "wiersz %1: błędny wiersz zdarzenia (E:)")
            .arg(line);
    case capture::EvemuError::BadHeader:
        return QCoreApplication::translate("cli", "wiersz %1: błędny opis urządzenia").arg(line);
    case capture::EvemuError::LineTooLong:
        return QCoreApplication::translate("cli", "wiersz %1: wiersz jest za długi").arg(line);
    case capture::EvemuError::NotRecording:
    case capture::EvemuError::Read:
    case capture::EvemuError::None:
        break;
    }
    return QCoreApplication::translate("cli", "to nie jest nagranie evemu");
}

} // namespace

bool ReadRecording(const QString& path, const std::function<void(const capture::Report&)>& take) {
    const capture::OpenedFile file = capture::OpenRecordingToRead(FileName(path).constData());
    if (file.fd < 0) {
        Fail(translations::FileFailure(file.error, capture::FileUse::Read, path));
        return false;
    }
    int readError = 0;
    capture::EvemuReader reader(
        [&readError, source = capture::FdSource(file.fd)](char* buffer, std::size_t size) {
            const std::ptrdiff_t n = source(buffer, size);
            if (n < 0)
                readError = errno;
            return n;
        });
    std::vector<capture::Report> reports;
    reports.reserve(4096);
    while (reader.nextReports(reports, 4096) > 0) {
        for (const capture::Report& report : reports)
            take(report);
        reports.clear();
    }
    ::close(file.fd);
    if (reader.error() == capture::EvemuError::Read) {
        Fail(translations::FileFailure(readError, capture::FileUse::Read, path));
        return false;
    }
    if (reader.error() != capture::EvemuError::None) {
        Fail(QStringLiteral("%1: %2").arg(path, ReadError(reader)));
        return false;
    }
    return true;
}

} // namespace cli
