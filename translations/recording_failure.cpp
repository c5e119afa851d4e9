/*
 * Words what went wrong when a recording was read. RecordingFailure checks the error's fields in a
 * fixed order: an operating-system error goes to FileFailure, then a device-choice problem, then a
 * format fault. Format faults are split into libinput record and evemu texts, most of which name
 * the file and the offending line through Damaged. DeviceLines, RecordingCut and AsSentence
 * present the same error as a device listing, as a note on a cut-off last line, and as a status
 * sentence.
 */
#include "translations/recording_failure.h"

#include "translations/file_failure.h"

#include <QCoreApplication>

namespace translations {

namespace {

// `what` arrives untranslated and is looked up here, so callers mark it with QT_TRANSLATE_NOOP in
// the same "recording" context. %1 becomes the path and %2 the line number.
QString Damaged(const char* what, const QString& path, std::uint64_t line) {
    return QCoreApplication::translate("recording", what).arg(path).arg(line);
}

QString LibinputFailure(const capture::RecordingError& error, const QString& path) {
    using capture::LibinputError;
    switch (error.libinput) {
    case LibinputError::BadYaml:
        return Damaged(QT_TRANSLATE_NOOP("recording",
                                         "%1: uszkodzone nagranie libinput record: wiersz %2 nie "
                                         "jest poprawnym YAML"),
                       path, error.line);
    case LibinputError::BadEvent:
        return Damaged(QT_TRANSLATE_NOOP("recording",
                                         "%1: uszkodzone nagranie libinput record: wiersz %2 nie "
                                         "jest zdarzeniem evdev [s, µs, typ, kod, wartość]"),
                       path, error.line);
    case LibinputError::BadHeader:
        return Damaged(QT_TRANSLATE_NOOP("recording",
                                         "%1: uszkodzone nagranie libinput record: wiersz %2 nie "
                                         "jest poprawnym opisem urządzenia"),
                       path, error.line);
    case LibinputError::LineTooLong:
        return Damaged(
            QT_TRANSLATE_NOOP("recording",
                              "%1: uszkodzone nagranie libinput record: wiersz %2 jest za długi"),
            path, error.line);
    case LibinputError::NotRecording:
        return Damaged(QT_TRANSLATE_NOOP("recording",
                                         "%1: to nie jest nagranie libinput record: do wiersza %2 "
                                         "nie ma listy urządzeń (devices)"),
                       path, error.line);
    // Read and None have no text of their own and give an empty string.
    case LibinputError::Read:
    case LibinputError::None:
        break;
    }
    return QString();
}

// Each choice text ends with the --device option, and DeviceLines lists the numbers it accepts.
QString ChoiceFailure(const capture::RecordingError& error, const QString& path) {
    using capture::ChoiceError;
    switch (error.choice) {
    case ChoiceError::SeveralMice:
        return QCoreApplication::translate(
                   "recording", "%1: w nagraniu jest kilka myszek; wybierz jedną: --device N")
            .arg(path);
    case ChoiceError::NoMouse:
        return QCoreApplication::translate(
                   "recording",
                   "%1: żadne urządzenie nagrania nie jest myszką; wybierz jedno: --device N")
            .arg(path);
    case ChoiceError::NoSuchDevice:
        return QCoreApplication::translate(
                   "recording", "%1: nagranie nie ma urządzenia o tym numerze; wybierz jedno: "
                                "--device N")
            .arg(path);
    case ChoiceError::None:
        break;
    }
    return QString();
}

} // namespace

// The first field that is set wins. A file that could not be opened reports only that, and a
// choice error is reported before any format fault.
QString RecordingFailure(const capture::RecordingError& error, const QString& path) {
    if (error.osError != 0)
        return FileFailure(error.osError, capture::FileUse::Read, path);
    if (error.choice != capture::ChoiceError::None)
        return ChoiceFailure(error, path);
    // Only libinput record uses its own table; every other format is worded from the evemu error
    // field.
    if (error.format == capture::RecordingFormat::LibinputRecord)
        return LibinputFailure(error, path);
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
    // A file in neither format, and a Read error without an osError, share one text with no line
    // number.
    case EvemuError::NotRecording:
    case EvemuError::Read:
        return QCoreApplication::translate("recording",
                                           "%1: to nie jest nagranie evemu ani libinput record")
            .arg(path);
    case EvemuError::None:
        break;
    }
    return QString();
}

// Numbering starts at 1, so the device at index 0 prints as "1: <name>".
QStringList DeviceLines(const capture::RecordingError& error) {
    QStringList lines;
    for (std::size_t i = 0; i < error.devices.size(); ++i)
        lines << QStringLiteral("%1: %2").arg(i + 1).arg(QString::fromStdString(error.devices[i]));
    return lines;
}

// A cutLine of 0 means the last line was whole; any other value is the line number of the
// unfinished last line.
QString RecordingCut(const capture::RecordingError& error, const QString& path) {
    if (error.cutLine == 0)
        return QString();
    return Damaged(QT_TRANSLATE_NOOP("recording",
                                     "%1: nagranie kończy się wierszem %2 bez końca wiersza "
                                     "(zapis mógł zostać przerwany); wyniki sięgają do tego "
                                     "miejsca"),
                   path, error.cutLine);
}

// A line that starts with the path keeps its case, so the file name is left as written. "x.evemu:
// ..." stays as it is, while "abc" becomes "Abc.". An empty line becomes just a full stop.
QString AsSentence(QString line, const QString& path) {
    if (!line.isEmpty() && !line.startsWith(path))
        line[0] = line[0].toUpper();
    return line + QLatin1Char('.');
}

} // namespace translations
