#include "edge/device_feed.h"

#include "capture/device_directory.h"
#include "capture/event_decoder.h"
#include "capture/input_event.h"
#include "tests/edge/fake_devices.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <map>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

using capture::DeviceDirectory;
using capture::DeviceFeed;
using capture::InputNode;
using capture::Report;

namespace {

InputNode Mouse(int n, bool keyboard = false) {
    return fake_devices::Node({.number = n, .keyboard = keyboard});
}

std::vector<capture::InputEvent> Frames(int first, int count) {
    std::vector<capture::InputEvent> events;
    for (int i = first; i < first + count; ++i) {
        events.push_back({1, i, EV_REL, REL_X, i});
        events.push_back({1, i, EV_SYN, SYN_REPORT, 0});
    }
    return events;
}

void Write(int fd, const std::vector<capture::InputEvent>& events) {
    const std::size_t size = events.size() * sizeof(capture::InputEvent);
    QCOMPARE(::write(fd, events.data(), size), ssize_t(size));
}

std::vector<Report> Decoded(const std::vector<capture::InputEvent>& events) {
    capture::EventDecoder decoder;
    std::vector<Report> reports;
    decoder.feed(std::span<const capture::InputEvent>(events), reports);
    return reports;
}

// What the feed delivered, per device, and how many deliveries.
struct Received {
    std::map<int, std::vector<Report>> reports;
    int deliveries = 0;
    explicit Received(DeviceFeed& feed) {
        QObject::connect(&feed, &DeviceFeed::reportsArrived,
                         [this](int id, std::span<const Report> got) {
                             QVERIFY(!got.empty());
                             reports[id].insert(reports[id].end(), got.begin(), got.end());
                             ++deliveries;
                         });
    }
};

bool AnyTimerActive(const QObject& feed) {
    const QList<QTimer*> timers = feed.findChildren<QTimer*>();
    return std::any_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); });
}

// Has the feed take udev's news now, before its next drain, as the event
// loop may do when the news comes in the same display frame as the items.
void TakeNewsNow(DeviceFeed& feed) {
    QSocketNotifier* news = feed.findChild<QSocketNotifier*>();
    QVERIFY(news);
    QEvent activated(QEvent::SockAct);
    QCoreApplication::sendEvent(news, &activated);
}

// Waits, without running the event loop, so without a drain, until
// `condition` holds (at most 10 s).
void WaitWithoutDraining(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(10'000);
    while (!condition() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QVERIFY(condition());
}

// Whether the thread has closed a node it read (the descriptor is gone).
bool Closed(int fd) {
    return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}

// How many bytes wait in a pipe for its reader.
int Unread(int readEnd) {
    int bytes = 0;
    return ::ioctl(readEnd, FIONREAD, &bytes) == 0 ? bytes : -1;
}

std::vector<Report> Joined(std::vector<Report> first, const std::vector<Report>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

class TestDeviceFeed : public QObject {
    Q_OBJECT

private slots:
    void withoutMiceNothingRuns();
    void readsEachMouseApart();
    void aMouseThatMayNotBeReadSaysWhy();
    void triesARefusedMouseAgainWhenUdevReportsIt();
    void neverOpensAKeyboard();
    void tellsHowUsbPollsEachMouse();
    void keepsEachMouseDescriptorAndClock();
    void followsMiceComingAndGoing();
    void aNodeThatEndsLeavesItsReports();
    void aMousePluggedBackBeforeADrainStaysRead();
    void aRemovedMouseDeliversEverythingItsThreadRead();
    void aSlotRunningTheEventLoopGetsEachReportOnce();
};

void TestDeviceFeed::withoutMiceNothingRuns() {
    fake_devices::FakeDevices system;
    DeviceFeed feed(nullptr, system.environment());
    QVERIFY(feed.devices().empty());
    QVERIFY(!feed.scheduling());
    QVERIFY(!AnyTimerActive(feed));

    // Without udev at all the feed is just empty.
    DeviceFeed::Environment none;
    none.directory = [] { return std::unique_ptr<DeviceDirectory>(); };
    DeviceFeed bare(nullptr, none);
    QVERIFY(bare.devices().empty());
}

void TestDeviceFeed::readsEachMouseApart() {
    fake_devices::FakeDevices system;
    system.present = {Mouse(5), Mouse(6)};
    const int five = system.plug("/dev/input/event5");
    const int six = system.plug("/dev/input/event6");
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    QSignalSpy told(&feed, &DeviceFeed::schedulingChanged);
    QCOMPARE(feed.devices().size(), std::size_t(2));
    const int idFive = feed.devices()[0].id;
    const int idSix = feed.devices()[1].id;
    QVERIFY(idFive != idSix);
    QVERIFY(feed.devices()[0].readable() && feed.devices()[1].readable());
    QVERIFY(AnyTimerActive(feed));

    Write(five, Frames(0, 300));
    Write(six, Frames(1000, 20));
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[idFive].size(), std::size_t(300), 10'000);
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[idSix].size(), std::size_t(20), 10'000);
    QCOMPARE(received.reports[idFive], Decoded(Frames(0, 300)));
    QCOMPARE(received.reports[idSix], Decoded(Frames(1000, 20)));
    QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 10'000);
    QVERIFY(feed.scheduling());
    ::close(five);
    ::close(six);
}

void TestDeviceFeed::aMouseThatMayNotBeReadSaysWhy() {
    fake_devices::FakeDevices system;
    system.present = {Mouse(5), Mouse(7)};
    system.refusals["/dev/input/event7"] = EACCES;
    const int five = system.plug("/dev/input/event5");
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    QCOMPARE(feed.devices().size(), std::size_t(2));
    QVERIFY(feed.devices()[0].readable());
    QCOMPARE(feed.devices()[1].access, capture::DeviceAccess::NotPermitted);
    QCOMPARE(feed.devices()[1].openError, EACCES);
    QVERIFY(feed.devices()[1].present);
    // The other mouse is read all the same.
    Write(five, Frames(0, 5));
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[feed.devices()[0].id].size(), std::size_t(5),
                              10'000);
    ::close(five);
}

// Once the rule is installed, `udevadm trigger` makes udev report the node
// again: the feed opens it then, without a replug.
void TestDeviceFeed::triesARefusedMouseAgainWhenUdevReportsIt() {
    fake_devices::FakeDevices system;
    system.present = {Mouse(5)};
    system.refusals["/dev/input/event5"] = EACCES;
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    QCOMPARE(feed.devices()[0].access, capture::DeviceAccess::NotPermitted);
    system.refusals.clear();
    const int five = system.plug("/dev/input/event5");
    system.announce(DeviceDirectory::Action::Added, Mouse(5));
    QTRY_VERIFY_WITH_TIMEOUT(feed.devices()[0].readable(), 10'000);
    QCOMPARE(feed.devices().size(), std::size_t(1));
    Write(five, Frames(0, 5));
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[feed.devices()[0].id].size(), std::size_t(5),
                              10'000);
    ::close(five);
}

// A mouse that is also a keyboard is listed as such, never opened.
void TestDeviceFeed::neverOpensAKeyboard() {
    fake_devices::FakeDevices system;
    system.present = {Mouse(5, true), Mouse(6)};
    system.refusals["/dev/input/event6"] = EACCES;
    DeviceFeed feed(nullptr, system.environment());
    QCOMPARE(feed.devices().size(), std::size_t(2));
    QCOMPARE(feed.devices()[0].access, capture::DeviceAccess::KeyboardToo);
    QCOMPARE(system.opened, std::vector<std::string>{"/dev/input/event6"});
}

void TestDeviceFeed::tellsHowUsbPollsEachMouse() {
    fake_devices::FakeDevices system;
    system.present = {Mouse(5), Mouse(6)};
    system.polling[Mouse(5).sysPath] = {125, 2};
    DeviceFeed feed(nullptr, system.environment());
    QCOMPARE(feed.devices().size(), std::size_t(2));
    QCOMPARE(feed.devices()[0].usb.endpointIntervalUs, std::optional<int>(125));
    QCOMPARE(feed.devices()[0].usb.mousepollMs, 2);
    QVERIFY(!feed.devices()[1].usb.endpointIntervalUs);
}

void TestDeviceFeed::keepsEachMouseDescriptorAndClock() {
    fake_devices::FakeDevices system;
    system.present = {Mouse(5), Mouse(6)};
    const capture::MotionFields sixteenBits{capture::MotionRange{-32767, 32767, 16},
                                            capture::MotionRange{-32767, 32767, 16}};
    system.motion[Mouse(5).sysPath] = sixteenBits;
    system.refusals["/dev/input/event6"] = EACCES;
    const int five = system.plug("/dev/input/event5");
    DeviceFeed feed(nullptr, system.environment());
    QCOMPARE(feed.devices().size(), std::size_t(2));
    QCOMPARE(feed.devices()[0].info.motion, sixteenBits);
    // The fake's node keeps the realtime clock, as a driver that refuses
    // CLOCK_MONOTONIC does; a node never opened has no known clock.
    QCOMPARE(feed.devices()[0].info.clock, capture::StampClock::Realtime);
    QCOMPARE(feed.devices()[1].info.motion, capture::MotionFields{});
    QCOMPARE(feed.devices()[1].info.clock, capture::StampClock::Unknown);
    ::close(five);
}

void TestDeviceFeed::followsMiceComingAndGoing() {
    fake_devices::FakeDevices system;
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    QSignalSpy changed(&feed, &DeviceFeed::devicesChanged);

    const int five = system.plug("/dev/input/event5");
    system.announce(DeviceDirectory::Action::Added, Mouse(5));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10'000);
    QCOMPARE(feed.devices().size(), std::size_t(1));
    const int id = feed.devices()[0].id;
    QVERIFY(feed.devices()[0].present && feed.devices()[0].readable());
    Write(five, Frames(0, 12));
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[id].size(), std::size_t(12), 10'000);

    system.announce(DeviceDirectory::Action::Removed, Mouse(5));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 10'000);
    QCOMPARE(feed.devices().size(), std::size_t(1));
    QVERIFY(!feed.devices()[0].present);
    QCOMPARE(received.reports[id], Decoded(Frames(0, 12)));
    QTRY_VERIFY_WITH_TIMEOUT(!AnyTimerActive(feed), 10'000);

    // Plugged back, it is the same device to the tabs.
    const int again = system.plug("/dev/input/event5");
    system.announce(DeviceDirectory::Action::Added, Mouse(5));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 10'000);
    QCOMPARE(feed.devices().size(), std::size_t(1));
    QCOMPARE(feed.devices()[0].id, id);
    QVERIFY(feed.devices()[0].present);
    Write(again, Frames(12, 3));
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[id].size(), std::size_t(15), 10'000);
    ::close(five);
    ::close(again);
}

void TestDeviceFeed::aNodeThatEndsLeavesItsReports() {
    fake_devices::FakeDevices system;
    system.present = {Mouse(5)};
    const int five = system.plug("/dev/input/event5");
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    QSignalSpy changed(&feed, &DeviceFeed::devicesChanged);
    const int id = feed.devices()[0].id;
    Write(five, Frames(0, 8));
    ::close(five);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10'000);
    QVERIFY(!feed.devices()[0].present);
    QCOMPARE(received.reports[id], Decoded(Frames(0, 8)));
}

// Unplugged and plugged back within one display frame: udev's removal and
// addition are taken before the drain that brings the old node's end, which
// then says nothing of the node that replaced it.
void TestDeviceFeed::aMousePluggedBackBeforeADrainStaysRead() {
    fake_devices::FakeDevices system;
    system.present = {Mouse(5)};
    const int old = system.plug("/dev/input/event5");
    const int oldNode = system.readEnd("/dev/input/event5");
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    const int id = feed.devices()[0].id;
    Write(old, Frames(0, 4));
    ::close(old);
    WaitWithoutDraining([&] { return Closed(oldNode); });

    const int again = system.plug("/dev/input/event5");
    system.announce(DeviceDirectory::Action::Removed, Mouse(5));
    system.announce(DeviceDirectory::Action::Added, Mouse(5));
    TakeNewsNow(feed);
    Write(again, Frames(4, 3));
    const std::vector<Report> expected = Joined(Decoded(Frames(0, 4)), Decoded(Frames(4, 3)));
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[id].size(), expected.size(), 10'000);
    QCOMPARE(received.reports[id], expected);
    QCOMPARE(feed.devices().size(), std::size_t(1));
    QVERIFY(feed.devices()[0].present && feed.devices()[0].readable());
    QVERIFY(AnyTimerActive(feed));
    ::close(again);
}

// The thread may still hold reports of a node when udev says it is gone
// (more than the ring takes, waiting beside it): the drains go on until the
// thread has closed the node, and the last of them are delivered too.
void TestDeviceFeed::aRemovedMouseDeliversEverythingItsThreadRead() {
    fake_devices::FakeDevices system;
    system.present = {Mouse(5)};
    const int five = system.plug("/dev/input/event5");
    const int node = system.readEnd("/dev/input/event5");
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    const int id = feed.devices()[0].id;
    const std::vector<capture::InputEvent> events = Frames(0, 20'000);
    Write(five, events);
    WaitWithoutDraining([&] { return Unread(node) == 0; });

    system.announce(DeviceDirectory::Action::Removed, Mouse(5));
    TakeNewsNow(feed);
    QVERIFY(!feed.devices()[0].present);
    QTRY_VERIFY_WITH_TIMEOUT(!AnyTimerActive(feed), 10'000);
    QCOMPARE(received.reports[id], Decoded(events));
    ::close(five);
}

// A slot that runs a nested event loop (a dialog) while a mouse is plugged
// in, which restarts the drain timer, has the feed drain again within the
// delivery. Each report is handed out once all the same, in order.
void TestDeviceFeed::aSlotRunningTheEventLoopGetsEachReportOnce() {
    fake_devices::FakeDevices system;
    system.present = {Mouse(5), Mouse(6)};
    const int five = system.plug("/dev/input/event5");
    const int six = system.plug("/dev/input/event6");
    const int seven = system.plug("/dev/input/event7");
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    bool nested = false;
    connect(&feed, &DeviceFeed::reportsArrived, [&] {
        if (std::exchange(nested, true))
            return;
        system.announce(DeviceDirectory::Action::Added, Mouse(7));
        Write(five, Frames(10, 5));
        QTest::qWait(200);
    });
    // Both mice have reports in the first drain.
    Write(five, Frames(0, 10));
    Write(six, Frames(100, 3));
    const int idFive = feed.devices()[0].id;
    const int idSix = feed.devices()[1].id;
    QTRY_VERIFY_WITH_TIMEOUT(received.reports[idFive].size() >= 15, 10'000);
    QTRY_VERIFY_WITH_TIMEOUT(!received.reports[idSix].empty(), 10'000);
    QCOMPARE(received.reports[idFive], Decoded(Frames(0, 15)));
    QCOMPARE(received.reports[idSix], Decoded(Frames(100, 3)));
    QCOMPARE(feed.devices().size(), std::size_t(3));
    for (int fd : {five, six, seven})
        ::close(fd);
}

QTEST_MAIN(TestDeviceFeed)
#include "test_device_feed.moc"
