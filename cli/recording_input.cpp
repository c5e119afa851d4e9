#include "cli/recording_input.h"

#include "capture/byte_stream.h"
#include "capture/evemu_reader.h"
#include "cli/command.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace cli {

namespace {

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
        return QCoreApplication::translate("cli", "to nie jest nagranie evemu");
    case capture::EvemuError::Read:
    case capture::EvemuError::None:
        break;
    }
    return QCoreApplication::translate("cli", "błąd odczytu pliku");
}

} // namespace

bool ReadRecording(const QString& path, const std::function<void(const capture::Report&)>& take) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(QCoreApplication::translate("cli", "nie można otworzyć %1: %2")
                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    capture::EvemuReader reader(capture::FdSource(fd));
    std::vector<capture::Report> reports;
    reports.reserve(4096);
    while (reader.nextReports(reports, 4096) > 0) {
        for (const capture::Report& report : reports)
            take(report);
        reports.clear();
    }
    const bool failed = reader.error() != capture::EvemuError::None;
    const QString error = failed ? ReadError(reader) : QString();
    ::close(fd);
    if (failed)
        Fail(QStringLiteral("%1: %2").arg(path, error));
    return !failed;
}

} // namespace cli
