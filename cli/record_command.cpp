#include "capture/byte_stream.h"
#include "capture/device_directory.h"
#include "capture/evemu_writer.h"
#include "capture/event_decoder.h"
#include "capture/event_joiner.h"
#include "capture/pointing_device.h"
#include "capture/scheduling.h"
#include "cli/commands.h"
#include "cli/file_name.h"
#include "edge/device_description.h"
#include "edge/device_node.h"
#include "edge/file_writing.h"
#include "edge/monotonic_clock.h"
#include "edge/mouse_rule.h"
#include "edge/report_descriptor.h"
#include "edge/thread_scheduling.h"
#include "edge/udev_directory.h"
#include "translations/access_text.h"
#include "translations/file_failure.h"
#include "translations/scheduling_text.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <pthread.h>
#include <string_view>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

namespace cli {

namespace {

// The longest --duration: a week.
constexpr int MaxDurationSeconds = 7 * 24 * 3600;

QString Node(const std::string& node) {
    return QString::fromStdString(node);
}

bool Names(const capture::InputNode& node, const std::string& path) {
    if (node.devNode == path)
        return true;
    // udev's own links to the node: /dev/input/by-id/..., /dev/input/by-path/...
    const auto links = node.properties.find("DEVLINKS");
    if (links == node.properties.end())
        return false;
    std::string_view rest = links->second;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        if (rest.substr(0, space) == path)
            return true;
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    return false;
}

// The node as udev describes it, so that nothing is opened before it is
// known to be a mouse and not a keyboard. The path is resolved only when
// neither the node nor one of udev's links has that name.
std::optional<capture::InputNode> FindInUdev(const std::string& path) {
    const std::unique_ptr<capture::DeviceDirectory> directory = capture::OpenUdevDirectory();
    if (!directory)
        return std::nullopt;
    std::vector<capture::InputNode> nodes = directory->inputNodes();
    for (capture::InputNode& node : nodes)
        if (Names(node, path))
            return std::move(node);
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return std::nullopt;
    for (capture::InputNode& node : nodes)
        if (node.devNode == resolved)
            return std::move(node);
    return std::nullopt;
}

// Reads the node until the time is up, a signal comes or the device goes,
// writing every event as it came. `gone` is the errno that ended the device
// (0 for a closed stream), or -1 when it is still there.
struct Recording {
    std::uint64_t reports = 0;
    int gone = -1;
    bool writeFailed = false;
};

Recording Record(int fd, int stopFd, capture::EvemuWriter& writer, double seconds) {
    Recording result;
    capture::EventJoiner joiner;
    capture::EventDecoder decoder;
    std::vector<std::byte> bytes(1024 * sizeof(capture::InputEvent));
    const bool terminal = ::isatty(STDOUT_FILENO);
    const std::int64_t start = timing::MonotonicMicros();
    const std::int64_t end = seconds > 0 ? start + std::int64_t(seconds * 1e6) : INT64_MAX;
    std::int64_t nextTick = start + 1'000'000;
    std::uint64_t reportsAtTick = 0;
    for (;;) {
        const std::int64_t now = timing::MonotonicMicros();
        if (now >= end)
            return result;
        if (terminal && now >= nextTick) {
            std::printf("%s\n", qPrintable(QCoreApplication::translate(
                                               "cli", "raportów: %1, %2 Hz w ostatniej sekundzie")
                                               .arg(result.reports)
                                               .arg(result.reports - reportsAtTick)));
            std::fflush(stdout);
            reportsAtTick = result.reports;
            nextTick += 1'000'000;
        }
        const std::int64_t wait = std::min(end, terminal ? nextTick : end) - now;
        pollfd watch[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        const int ready = ::poll(watch, 2, int(std::min<std::int64_t>(wait / 1000 + 1, 1000)));
        if (ready < 0 && errno != EINTR)
            return result;
        if (watch[1].revents & POLLIN)
            return result;
        if (!(watch[0].revents & (POLLIN | POLLERR | POLLHUP)))
            continue;
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                break;
            if (n <= 0) {
                result.gone = n == 0 ? 0 : errno;
                return result;
            }
            joiner.feed(std::span<const std::byte>(bytes.data(), std::size_t(n)),
                        [&](const capture::InputEvent& event) {
                            if (result.writeFailed)
                                return;
                            if (!writer.writeEvent(event))
                                result.writeFailed = true;
                            else if (decoder.push(event))
                                ++result.reports;
                        });
            if (result.writeFailed)
                return result;
        }
    }
}

struct RecordOptions {
    std::string node;
    QString output;
    double seconds = 0; // 0: until a signal
};

// Success with `options` filled in, or what the command ends with.
int ReadOptions(const QCommandLineParser& parser, RecordOptions& options) {
    options.node = FileName(parser.value(QStringLiteral("record"))).toStdString();
    options.output = parser.value(QStringLiteral("output"));
    if (options.output.isEmpty()) {
        Fail(QCoreApplication::translate("cli", "--record wymaga --output PLIK"));
        return Usage;
    }
    if (capture::SameFile(options.node.c_str(), FileName(options.output).constData())) {
        Fail(SameFileRefusal(options.output));
        return Usage;
    }
    if (!parser.isSet(QStringLiteral("duration")))
        return Success;
    bool ok = false;
    options.seconds = parser.value(QStringLiteral("duration")).toDouble(&ok);
    // Written so that NaN fails too; the bound keeps the end's
    // microseconds far inside 64 bits.
    if (!ok || !(options.seconds > 0 && options.seconds <= MaxDurationSeconds)) {
        Fail(QCoreApplication::translate(
                 "cli", "--duration wymaga liczby sekund większej od zera i nie większej niż "
                        "%1 (tydzień)")
                 .arg(MaxDurationSeconds));
        return Usage;
    }
    return Success;
}

// Success with `info` filled in when udev knows the node as a mouse that is
// not also a keyboard; otherwise the failure, told.
int FindMouse(const std::string& path, capture::DeviceInfo& info) {
    const std::optional<capture::InputNode> node = FindInUdev(path);
    if (!node) {
        if (::access(path.c_str(), F_OK) != 0)
            return Fail(QCoreApplication::translate("cli", "nie ma węzła %1").arg(Node(path)));
        return Fail(QCoreApplication::translate("cli", "%1 nie jest myszką znaną udev; program "
                                                       "czyta tylko myszki (--list-devices je "
                                                       "wymienia)")
                        .arg(Node(path)));
    }
    std::optional<capture::MouseNode> found = capture::FindMouseNode(*node);
    if (!found)
        return Fail(QCoreApplication::translate("cli", "%1 nie jest myszką; program czyta tylko "
                                                       "myszki (--list-devices je wymienia)")
                        .arg(Node(path)));
    if (found->keyboardToo)
        return Fail(translations::AccessAdvice(
            std::array{translations::MouseAccess{QString::fromStdString(found->info.name),
                                                 Node(found->info.node),
                                                 capture::DeviceAccess::KeyboardToo, 0}},
            QString()));
    info = std::move(found->info);
    return Success;
}

// Why the mouse could not be opened, for the user: for a missing permission,
// the command that gives it.
QString OpenFailure(int error, const capture::DeviceInfo& info) {
    const std::string& node = info.node;
    if (capture::AccessAfterOpen(error) == capture::DeviceAccess::NotPermitted)
        return translations::AccessAdvice(
            std::array{translations::MouseAccess{QString::fromStdString(info.name), Node(node),
                                                 capture::DeviceAccess::NotPermitted, error}},
            QString::fromStdString(edge::FindMouseRule("/")));
    if (error == ENODEV || error == ENOENT)
        return QCoreApplication::translate("cli", "urządzenie %1 zniknęło").arg(Node(node));
    return QCoreApplication::translate("cli", "nie można otworzyć %1: %2")
        .arg(Node(node), QString::fromLocal8Bit(std::strerror(error)));
}

// Ctrl-C, SIGTERM and SIGHUP (the terminal closed) end the recording through
// the descriptor returned, rather than killing the process, so the file is
// always complete. -errno when they cannot be taken.
int TakeStopSignals() {
    sigset_t mask;
    sigemptyset(&mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&mask, signal);
    if (const int error = ::pthread_sigmask(SIG_BLOCK, &mask, nullptr); error != 0)
        return -error;
    const int stopFd = ::signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    return stopFd >= 0 ? stopFd : -errno;
}

void PrintStart(const capture::DeviceInfo& info, const QString& output, bool monotonic) {
    const capture::Scheduling scheduling =
        capture::RaiseScheduling(capture::ThisThreadScheduling());
    std::printf(
        "%s\n",
        qPrintable(QCoreApplication::translate("cli", "Nagrywanie %1 (%2) do %3; odczyt: %4%5")
                       .arg(Node(info.node), QString::fromStdString(info.name), output,
                            translations::SchedulingText(scheduling),
                            monotonic ? QString()
                                      : QCoreApplication::translate(
                                            "cli", "; zegar urządzenia nie jest zegarem "
                                                   "monotonicznym"))));
    std::fflush(stdout);
}

// Writes the header and then every event of the node into `file`.
Recording WriteRecording(capture::ReplacingFile& file, const capture::DeviceInfo& info, int nodeFd,
                         int stopFd, double seconds) {
    Recording recording;
    capture::EvemuWriter writer(file.sink());
    if (writer.writeHeader(info))
        recording = Record(nodeFd, stopFd, writer, seconds);
    else
        recording.writeFailed = true;
    recording.writeFailed = !writer.flush() || recording.writeFailed;
    return recording;
}

// Puts the recording in the output's place and says how it ended. A write
// that failed after reports came keeps those reports, in whole lines; one
// that failed before leaves an old file of that name as it was.
int Finish(capture::ReplacingFile& file, const Recording& recording, const std::string& node,
           const QString& output) {
    if (recording.writeFailed) {
        const int writeError = file.writeError() != 0 ? file.writeError() : EIO;
        const QString why = translations::FileFailure(writeError, capture::FileUse::Write, output);
        if (recording.reports == 0 || file.commitWholeLines() != 0)
            return Fail(why);
        return Fail(QCoreApplication::translate(
                        "cli", "%1; nagranie jest zachowane w całych wierszach do tej chwili")
                        .arg(why));
    }
    if (const int error = file.commit(); error != 0)
        return Fail(translations::FileFailure(error, capture::FileUse::Write, output));
    if (recording.gone >= 0)
        return Fail(QCoreApplication::translate(
                        "cli", "urządzenie %1 zniknęło; nagranie w %2 jest kompletne do tej chwili "
                               "(raportów: %3)")
                        .arg(Node(node), output)
                        .arg(recording.reports));
    // Counts follow a colon, which reads right in Polish for any number.
    std::printf("%s\n", qPrintable(QCoreApplication::translate(
                                       "cli", "Zapisano nagranie do %2 (raportów: %1)")
                                       .arg(recording.reports)
                                       .arg(output)));
    return Success;
}

int RecordDevice(const QCommandLineParser& parser) {
    RecordOptions options;
    if (const int failed = ReadOptions(parser, options); failed != Success)
        return failed;
    capture::DeviceInfo info;
    if (const int failed = FindMouse(options.node, info); failed != Success)
        return failed;

    const capture::OpenedNode opened = capture::OpenEventNode(info.node);
    if (opened.fd < 0)
        return Fail(OpenFailure(opened.error, info));
    capture::DescribeOpenDevice(opened.fd, info);
    // Written into the header, so that an analysis of the file knows how far
    // the motion fields reach and which clock the stamps are on.
    if (const auto descriptor = capture::ReadReportDescriptor("/", info.sysPath))
        info.motion = capture::ParseMotionFields(*descriptor);
    info.clock = opened.monotonic ? capture::StampClock::Monotonic : capture::StampClock::Realtime;

    // The signals are taken before the file is made, so that a failure here
    // leaves nothing behind.
    const int stopFd = TakeStopSignals();
    if (stopFd < 0) {
        ::close(opened.fd);
        return Fail(
            QCoreApplication::translate("cli", "nie można przejąć sygnałów przerwania (Ctrl-C): %1")
                .arg(QString::fromLocal8Bit(std::strerror(-stopFd))));
    }
    // Written beside the output and put in its place at the end, so that a
    // recording that fails at once leaves an old file of that name whole.
    capture::ReplacingFile file(FileName(options.output).constData());
    if (file.fd() < 0) {
        ::close(opened.fd);
        ::close(stopFd);
        return Fail(
            translations::FileFailure(file.error(), capture::FileUse::Write, options.output));
    }

    PrintStart(info, options.output, opened.monotonic);
    const Recording recording = WriteRecording(file, info, opened.fd, stopFd, options.seconds);
    ::close(opened.fd);
    ::close(stopFd);
    return Finish(file, recording, info.node, options.output);
}

} // namespace

Command RecordCommand() {
    return {QStringLiteral("record"),
            QCoreApplication::translate("cli", "WĘZEŁ"),
            QCoreApplication::translate(
                "cli", "Nagrywa zdarzenia myszki z WĘZŁA do pliku evemu (z --output)."),
            {QCommandLineOption(QStringLiteral("output"),
                                QCoreApplication::translate(
                                    "cli", "Plik wyniku: nagranie (--record) lub obraz (--plot); "
                                           "istniejący plik o tej nazwie zostaje zastąpiony, jak "
                                           "w evemu-record."),
                                QCoreApplication::translate("cli", "PLIK")),
             QCommandLineOption(QStringLiteral("duration"),
                                QCoreApplication::translate(
                                    "cli", "Czas nagrania w sekundach, najwyżej %1 (tydzień); "
                                           "domyślnie do Ctrl-C.")
                                    .arg(MaxDurationSeconds),
                                QCoreApplication::translate("cli", "SEKUNDY"))},
            RecordDevice};
}

} // namespace cli
