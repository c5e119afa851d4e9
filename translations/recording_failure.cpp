#include "translations/recording_failure.h"

#include "translations/file_failure.h"

#include <QCoreApplication>

namespace translations {

namespace {

QString Damaged(const char* what, const QString& path, std::uint64_t line) {
    return QCoreApplication::translate("recording", what).arg(path).arg(line);
}

} // namespace

QString RecordingFailure(const capture::RecordingError& error, const QString& path) {
    if (error.osError != 0)
        return FileFailure(error.osError, capture::FileUse::Read, path);
    using capture::EvemuError;
    switch (error.error) {
    case EvemuError::BadEvent:
        return Damaged(QT_TRANSLATE_NOOP("recording",
                                         "%1: uszkodzone nagranie: wiersz %2 nie jest poprawnym "
                                         "zdarzeniem (E:)"),
                       path, error.line);
    case EvemuError::BadHeader:
        return Damaged(QT_TRANSLATE_NOOP("recording",
                                         "%1: uszkodzone nagranie: wiersz %2 nie jest poprawnym "
                                         "opisem urządzenia"),
                       path, error.line);
    case EvemuError::LineTooLong:
        return Damaged(
            QT_TRANSLATE_NOOP("recording", "%1: uszkodzone nagranie: wiersz %2 jest za długi"),
            path, error.line);
    case EvemuError::NotRecording:
    case EvemuError::Read:
        return QCoreApplication::translate("recording", "%1: to nie jest nagranie evemu").arg(path);
    case EvemuError::None:
        break;
    }
    return QString();
}

QString RecordingCut(const capture::RecordingError& error, const QString& path) {
    if (error.cutLine == 0)
        return QString();
    return Damaged(QT_TRANSLATE_NOOP("recording",
                                     "%1: nagranie kończy się wierszem %2 bez końca wiersza "
                                     "(zapis mógł zostać przerwany); wyniki sięgają do tego "
                                     "miejsca"),
                   path, error.cutLine);
}

QString AsSentence(QString line, const QString& path) {
    if (!line.isEmpty() && !line.startsWith(path))
        line[0] = line[0].toUpper();
    return line + QLatin1Char('.');
}

} // namespace translations
