/*
 * Turns the --device option into device numbers and reads a recording through a
 * capture::RecordingConsumer, passing each report, the device and the decoder counts to the
 * caller's callbacks. ChosenDevice and ChosenDevices return 0 when the option is absent. They
 * return nothing, after printing why, when its value is malformed. ReadRecording maps the reader's
 * RecordingError to Success, Failure or Usage through TellRecordingFailure. On a run that
 * succeeds, it uses Note to say where a cut-off recording ends.
 */
#include "cli/recording_input.h"

#include "cli/command.h"
#include "cli/file_name.h"
#include "edge/recording_reader.h"
#include "translations/recording_failure.h"

#include <QCoreApplication>

#include <cstdio>

namespace cli {

QCommandLineOption DeviceOption() {
    return QCommandLineOption(
        QStringLiteral("device"),
        QCoreApplication::translate("cli", "Które urządzenie nagrania libinput record czytać, "
                                           "licząc od 1 (gdy w pliku jest kilka myszek); przy "
                                           "--compare N,M: N z pliku A, M z pliku B."),
        QStringLiteral("N"));
}

namespace {

// Rejects text that toUInt cannot parse ("abc", "-1", "") and also "0", so that 0 stays free to
// mean no device was asked for; "3" gives 3.
std::optional<unsigned> DeviceNumber(const QString& text) {
    bool ok = false;
    const uint n = text.toUInt(&ok);
    if (ok && n > 0)
        return n;
    return std::nullopt;
}

void TellBadDevice(const QCommandLineParser& parser) {
    Fail(QCoreApplication::translate("cli", "--device: %1 to nie numer urządzenia od 1")
             .arg(parser.value(QStringLiteral("device"))));
}

} // namespace

std::optional<unsigned> ChosenDevice(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("device")))
        return 0u;
    const std::optional<unsigned> n = DeviceNumber(parser.value(QStringLiteral("device")));
    if (!n)
        TellBadDevice(parser);
    return n;
}

// "2" splits into one part that is both first and last, giving {2, 2}; "2,5" gives {2, 5}; "1,2,3"
// fails the size check and "2," fails because its last part is empty.
std::optional<std::array<unsigned, 2>> ChosenDevices(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("device")))
        return std::array<unsigned, 2>{0, 0};
    const QStringList parts = parser.value(QStringLiteral("device")).split(QLatin1Char(','));
    const std::optional<unsigned> a = DeviceNumber(parts.constFirst());
    const std::optional<unsigned> b = DeviceNumber(parts.constLast());
    if (parts.size() > 2 || !a || !b) {
        TellBadDevice(parser);
        return std::nullopt;
    }
    return std::array<unsigned, 2>{*a, *b};
}

int TellRecordingFailure(const capture::RecordingError& error, const QString& path) {
    Fail(translations::RecordingFailure(error, path));
    // A failure unrelated to choosing a device is plain Failure; otherwise the recording's devices
    // follow, indented, and the exit code is Usage so the user retries with --device.
    if (error.choice == capture::ChoiceError::None)
        return Failure;
    for (const QString& line : translations::DeviceLines(error))
        std::fprintf(stderr, "  %s\n", qPrintable(line));
    return Usage;
}

void Note(const QString& message) {
    std::fprintf(stderr, "kestovan: %s\n", qPrintable(message));
}

int ReadRecording(const QString& path, unsigned chosen,
                  const std::function<void(const capture::Report&)>& take,
                  const std::function<void(const capture::DeviceInfo&)>& device,
                  const std::function<void(const capture::DecoderCounts&)>& decoded) {
    capture::RecordingConsumer consumer;
    consumer.chosen = chosen;
    consumer.device = device;
    consumer.decoded = decoded;
    // The lambda holds `take` by reference, which lasts because the consumer is local and
    // ReadRecordingFile has returned before this function does.
    consumer.reports = [&take](std::span<const capture::Report> reports) {
        for (const capture::Report& report : reports)
            take(report);
    };
    const capture::RecordingError error =
        capture::ReadRecordingFile(FileName(path).constData(), consumer);
    if (error.failed())
        return TellRecordingFailure(error, path);
    // A nonzero cutLine alongside no failure means the file ended mid-line: the run still
    // succeeds, but one line on standard error tells where the data stops.
    if (error.cutLine != 0)
        Note(translations::RecordingCut(error, path));
    return Success;
}

} // namespace cli
