#include "capture/event_decoder.h"
#include "capture/input_event.h"
#include "edge/capture_thread.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

using capture::CaptureItem;
using capture::CaptureThread;
using capture::InputEvent;
using capture::Report;

namespace {

// The capture thread is tested with its scheduling left alone: what it is
// given depends on the machine, and the choice has its own test.
CaptureThread::RaiseScheduling Plain() {
    return [] { return capture::Scheduling{}; };
}

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            read = fds[0];
            write = fds[1];
            // The writer blocks when the pipe is full, as a mouse never does,
            // but a test must not lose its own frames.
            ::fcntl(write, F_SETFL, 0);
        }
    }
    ~Pipe() {
        if (write >= 0)
            ::close(write);
    }
    void closeWrite() {
        ::close(write);
        write = -1;
    }
};

// A frame of motion: REL_X = i, REL_Y = -i, SYN_REPORT, at i ms.
std::vector<InputEvent> Frame(std::int32_t i) {
    const std::int64_t us = 1'000'000 + std::int64_t(i) * 1000;
    return {{us / 1'000'000, us % 1'000'000, EV_REL, REL_X, i},
            {us / 1'000'000, us % 1'000'000, EV_REL, REL_Y, -i},
            {us / 1'000'000, us % 1'000'000, EV_SYN, SYN_REPORT, 0}};
}

void Write(int fd, const std::vector<InputEvent>& events) {
    const char* p = reinterpret_cast<const char*>(events.data());
    std::size_t left = events.size() * sizeof(InputEvent);
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        QVERIFY(n > 0);
        p += n;
        left -= std::size_t(n);
    }
}

std::vector<Report> Decoded(const std::vector<InputEvent>& events) {
    capture::EventDecoder decoder;
    std::vector<Report> reports;
    decoder.feed(std::span<const InputEvent>(events), reports);
    return reports;
}

// Drains until `done` holds for what has arrived, or 10 s pass.
std::vector<CaptureItem>
DrainUntil(CaptureThread& thread,
           const std::function<bool(const std::vector<CaptureItem>&)>& done) {
    std::vector<CaptureItem> items;
    QDeadlineTimer deadline(10'000);
    while (!done(items) && !deadline.hasExpired()) {
        thread.drain([&](std::span<const CaptureItem> got) {
            items.insert(items.end(), got.begin(), got.end());
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return items;
}

std::vector<Report> ReportsOf(const std::vector<CaptureItem>& items, int deviceId) {
    std::vector<Report> reports;
    for (const CaptureItem& item : items)
        if (item.deviceId == deviceId && item.kind == CaptureItem::Kind::Report)
            reports.push_back(item.report);
    return reports;
}

bool HasGone(const std::vector<CaptureItem>& items, int deviceId) {
    return std::any_of(items.begin(), items.end(), [&](const CaptureItem& item) {
        return item.deviceId == deviceId && item.kind == CaptureItem::Kind::Gone;
    });
}

} // namespace

class TestCaptureThread : public QObject {
    Q_OBJECT

private slots:
    void passesEveryFrameInOrder();
    void keepsDevicesApart();
    void aFullRingDropsNothing();
    void anEndedStreamIsGoneAfterItsReports();
    void countsLosses();
    void lossesAtTheEndReachTheReports();
    void aRemovedDeviceIsNoLongerRead();
    void aNodeThatCannotBeWatchedIsGone();
    void setUpFailureIsThrown_data();
    void setUpFailureIsThrown();
    void itemsCarryTheGenerationOfTheirNode();
};

void TestCaptureThread::passesEveryFrameInOrder() {
    CaptureThread thread(Plain());
    Pipe pipe;
    thread.add(1, pipe.read);
    std::vector<InputEvent> events;
    for (int i = 0; i < 500; ++i) {
        const std::vector<InputEvent> frame = Frame(i);
        events.insert(events.end(), frame.begin(), frame.end());
    }
    // Written in pieces that cut records apart, as a pipe may deliver them.
    const char* bytes = reinterpret_cast<const char*>(events.data());
    const std::size_t size = events.size() * sizeof(InputEvent);
    for (std::size_t at = 0; at < size; at += 1000)
        QVERIFY(::write(pipe.write, bytes + at, std::min<std::size_t>(1000, size - at)) > 0);
    const std::vector<CaptureItem> items =
        DrainUntil(thread, [](const auto& got) { return got.size() >= 500; });
    QCOMPARE(ReportsOf(items, 1), Decoded(events));
    QVERIFY(thread.schedulingKnown());
}

void TestCaptureThread::keepsDevicesApart() {
    CaptureThread thread(Plain());
    Pipe a, b;
    thread.add(1, a.read);
    thread.add(2, b.read);
    std::vector<InputEvent> toA, toB;
    for (int i = 0; i < 200; ++i) {
        const std::vector<InputEvent> fa = Frame(i), fb = Frame(1000 + i);
        Write(a.write, fa);
        Write(b.write, fb);
        toA.insert(toA.end(), fa.begin(), fa.end());
        toB.insert(toB.end(), fb.begin(), fb.end());
    }
    const std::vector<CaptureItem> items =
        DrainUntil(thread, [](const auto& got) { return got.size() >= 400; });
    QCOMPARE(ReportsOf(items, 1), Decoded(toA));
    QCOMPARE(ReportsOf(items, 2), Decoded(toB));
}

void TestCaptureThread::aFullRingDropsNothing() {
    CaptureThread thread(Plain());
    Pipe pipe;
    thread.add(7, pipe.read);
    // Three rings' worth while the window thread does not drain at all.
    const int frames = int(3 * CaptureThread::RingSize);
    std::thread writer([&] {
        for (int i = 0; i < frames; i += 100) {
            std::vector<InputEvent> batch;
            for (int j = i; j < std::min(frames, i + 100); ++j) {
                const std::vector<InputEvent> frame = Frame(j);
                batch.insert(batch.end(), frame.begin(), frame.end());
            }
            Write(pipe.write, batch);
        }
    });
    writer.join();
    QTRY_VERIFY_WITH_TIMEOUT(thread.peakBacklog() > 0, 10'000);
    const std::vector<CaptureItem> items =
        DrainUntil(thread, [&](const auto& got) { return int(got.size()) >= frames; });
    const std::vector<Report> reports = ReportsOf(items, 7);
    QCOMPARE(int(reports.size()), frames);
    for (int i = 0; i < frames; ++i)
        QCOMPARE(reports[std::size_t(i)].dx, i);
}

void TestCaptureThread::anEndedStreamIsGoneAfterItsReports() {
    CaptureThread thread(Plain());
    Pipe pipe;
    thread.add(3, pipe.read);
    std::vector<InputEvent> events = Frame(1);
    // A frame cut off before its SYN_REPORT.
    events.push_back({1, 5000, EV_REL, REL_X, 9});
    Write(pipe.write, events);
    pipe.closeWrite();
    const std::vector<CaptureItem> items =
        DrainUntil(thread, [](const auto& got) { return HasGone(got, 3); });
    QVERIFY(HasGone(items, 3));
    QCOMPARE(items.back().kind, CaptureItem::Kind::Gone);
    QCOMPARE(items.back().count, 0u);
    const std::vector<Report> reports = ReportsOf(items, 3);
    QCOMPARE(reports.size(), std::size_t(2));
    QCOMPARE(reports[1].dx, 9);
    QVERIFY(reports[1].flags & capture::flag::Unterminated);
}

void TestCaptureThread::countsLosses() {
    CaptureThread thread(Plain());
    Pipe pipe;
    thread.add(4, pipe.read);
    std::vector<InputEvent> events = Frame(1);
    events.push_back({1, 2000, EV_REL, REL_X, 50});
    events.push_back({1, 2000, EV_SYN, SYN_DROPPED, 0});
    events.push_back({1, 2000, EV_SYN, SYN_REPORT, 0});
    const std::vector<InputEvent> after = Frame(3);
    events.insert(events.end(), after.begin(), after.end());
    Write(pipe.write, events);
    const std::vector<CaptureItem> items =
        DrainUntil(thread, [](const auto& got) { return got.size() >= 3; });
    QCOMPARE(items.size(), std::size_t(3));
    QCOMPARE(items[0].kind, CaptureItem::Kind::Lost);
    QCOMPARE(items[0].count, 1u);
    const std::vector<Report> reports = ReportsOf(items, 4);
    QCOMPARE(reports.size(), std::size_t(2));
    QVERIFY(reports[1].flags & capture::flag::AfterLoss);
    QCOMPARE(reports[1].losses, std::uint8_t(1));
    QCOMPARE(reports[1].dx, 3);
}

// A device that goes inside a discard: the notice and the reports agree on
// both losses.
void TestCaptureThread::lossesAtTheEndReachTheReports() {
    CaptureThread thread(Plain());
    Pipe pipe;
    thread.add(6, pipe.read);
    std::vector<InputEvent> events = Frame(1);
    events.push_back({1, 2000, EV_SYN, SYN_DROPPED, 0});
    events.push_back({1, 3000, EV_SYN, SYN_DROPPED, 0});
    Write(pipe.write, events);
    pipe.closeWrite();
    const std::vector<CaptureItem> items =
        DrainUntil(thread, [](const auto& got) { return HasGone(got, 6); });
    std::uint32_t noticed = 0;
    for (const CaptureItem& item : items)
        if (item.kind == CaptureItem::Kind::Lost)
            noticed += item.count;
    QCOMPARE(noticed, 2u);
    const std::vector<Report> reports = ReportsOf(items, 6);
    QCOMPARE(reports.size(), std::size_t(2));
    QCOMPARE(reports[1].losses, std::uint8_t(2));
    QCOMPARE(reports[1].timeUs, std::int64_t(1'003'000));
    QCOMPARE(reports[1].flags,
             std::uint8_t(capture::flag::AfterLoss | capture::flag::Unterminated));
}

void TestCaptureThread::aRemovedDeviceIsNoLongerRead() {
    CaptureThread thread(Plain());
    Pipe pipe;
    thread.add(5, pipe.read);
    Write(pipe.write, Frame(1));
    QCOMPARE(ReportsOf(DrainUntil(thread, [](const auto& got) { return !got.empty(); }), 5).size(),
             std::size_t(1));
    thread.remove(5);
    // The thread closes the read end, so the writer sees the pipe broken.
    // An event that completes no frame, so nothing is reported for it.
    const InputEvent probe{0, 0, EV_MSC, MSC_SCAN, 0};
    QTRY_VERIFY_WITH_TIMEOUT(::write(pipe.write, &probe, sizeof probe) < 0 && errno == EPIPE,
                             10'000);
    // Only the word that the node is closed, so the window thread knows
    // that nothing more of it can come.
    std::vector<CaptureItem> left;
    thread.drain([&](std::span<const CaptureItem> got) { left.assign(got.begin(), got.end()); });
    QCOMPARE(left.size(), std::size_t(1));
    QCOMPARE(left[0].kind, CaptureItem::Kind::Removed);
    QCOMPARE(left[0].deviceId, 5);
}

// A mouse plugged back comes under its old id; every item says which of its
// nodes it came from, the end of the old one too, and each node ends once.
void TestCaptureThread::itemsCarryTheGenerationOfTheirNode() {
    CaptureThread thread(Plain());
    Pipe old;
    thread.add(6, old.read, 1);
    Write(old.write, Frame(1));
    old.closeWrite();
    std::vector<CaptureItem> items =
        DrainUntil(thread, [](const auto& got) { return HasGone(got, 6); });
    // udev's news of the removal comes after the node has ended.
    thread.remove(6);
    Pipe replugged;
    thread.add(6, replugged.read, 2);
    Write(replugged.write, Frame(2));
    const std::vector<CaptureItem> more =
        DrainUntil(thread, [](const auto& got) { return !ReportsOf(got, 6).empty(); });
    items.insert(items.end(), more.begin(), more.end());

    QCOMPARE(ReportsOf(items, 6).size(), std::size_t(2));
    for (const CaptureItem& item : items) {
        QVERIFY(item.kind != CaptureItem::Kind::Removed);
        const bool ofOld = item.kind == CaptureItem::Kind::Gone || item.report.dx == 1;
        QCOMPARE(item.generation, ofOld ? 1u : 2u);
    }
}

void TestCaptureThread::aNodeThatCannotBeWatchedIsGone() {
    CaptureThread thread(Plain());
    // epoll refuses a regular file (EPERM).
    QTemporaryFile file;
    QVERIFY(file.open());
    const int fd =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(fd >= 0);
    thread.add(5, fd);
    const std::vector<CaptureItem> items =
        DrainUntil(thread, [](const auto& got) { return HasGone(got, 5); });
    QVERIFY(HasGone(items, 5));
    QCOMPARE(items.back().count, std::uint32_t(EPERM));
    // The thread goes on with the next device.
    Pipe pipe;
    thread.add(6, pipe.read);
    Write(pipe.write, Frame(1));
    const std::vector<CaptureItem> more =
        DrainUntil(thread, [](const auto& got) { return !ReportsOf(got, 6).empty(); });
    QCOMPARE(ReportsOf(more, 6), Decoded(Frame(1)));
}

void TestCaptureThread::setUpFailureIsThrown_data() {
    QTest::addColumn<int>("spare"); // descriptors left below the limit
    QTest::addColumn<QString>("call");
    QTest::newRow("no eventfd") << 0 << "eventfd";
    QTest::newRow("no epoll") << 1 << "epoll_create1";
}

// With no descriptor left for its epoll set the thread used to start all
// the same, spin on a failing wait and never hear the stop. In a child
// process, whose descriptor limit can be lowered without harm.
void TestCaptureThread::setUpFailureIsThrown() {
#ifdef __SANITIZE_ADDRESS__
    // UndefinedBehaviorSanitizer opens files to check the exception's type
    // as it is made, and finds no descriptor left: it reports its own
    // failure as a fault of the program. The default build runs this test.
    QSKIP("the sanitizers need the descriptors this test takes away");
#endif
    QFETCH(int, spare);
    QFETCH(QString, call);
    const QByteArray expected = call.toLatin1();
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The lowest free descriptor and every one above it stay free, so
        // the limit leaves exactly `spare` of them.
        const int lowest = ::dup(0);
        ::close(lowest);
        const rlimit limit{rlim_t(lowest + spare), rlim_t(lowest + spare)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(3);
        try {
            CaptureThread thread(Plain());
        } catch (const std::system_error& e) {
            ::_exit(e.code() == std::errc::too_many_files_open &&
                            std::string_view(e.what()).starts_with(expected.constData())
                        ? 0
                        : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    QDeadlineTimer deadline(10'000);
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        QFAIL("the thread's owner hangs");
    }
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

int main(int argc, char** argv) {
    // Writing into the pipe the thread closed must fail with EPIPE, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication application(argc, argv);
    TestCaptureThread test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_capture_thread.moc"
