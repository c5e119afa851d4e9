/*
 * Tests ui::DeviceFeed against a fake system. FakeSystem stands in for udev's listing and hot-plug
 * news, through an eventfd and a pending change list, and for opening nodes, which gives pipe read
 * ends or an errno. Tests write raw input events into pipe write ends. They then compare the
 * reports arriving per device id through reportsArrived with what a fresh capture::EventDecoder
 * makes of the same events. They also check the listing's present and readable flags, the
 * access-problem sentence, that keyboards are never opened, that ids survive a replug, and that no
 * timer stays active without a mouse to read.
 */
#include "ui/device_feed.h"

#include "capture/device_directory.h"
#include "capture/event_decoder.h"
#include "capture/input_event.h"

#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <map>
#include <sys/eventfd.h>
#include <unistd.h>

using capture::DeviceDirectory;
using capture::InputNode;
using capture::Report;
using ui::DeviceFeed;

namespace {

// Node n opens as /dev/input/event<n>; keyboard adds ID_INPUT_KEYBOARD, a node the feed must not
// open.
InputNode Mouse(int n, bool keyboard = false) {
    InputNode node;
    node.sysPath =
        "/sys/devices/usb1/input/input" + std::to_string(n) + "/event" + std::to_string(n);
    node.devNode = "/dev/input/event" + std::to_string(n);
    node.properties = {{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}};
    if (keyboard)
        node.properties["ID_INPUT_KEYBOARD"] = "1";
    node.parentProperties = {{"NAME", "\"Mouse " + std::to_string(n) + "\""},
                             {"PRODUCT", "3/46d/c077/111"}};
    return node;
}

// The devices the test puts in place of udev, and hot-plug news it sends.
struct FakeSystem {
    std::vector<InputNode> present;
    std::vector<DeviceDirectory::Change> pending;
    // Non-semaphore eventfd: each announce adds 1 and makes it readable, and one read in changes()
    // returns the count and resets it to zero.
    int changeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The node each path opens to: the read end of a pipe, or an errno.
    std::map<std::string, int> pipes;
    // Checked before pipes, so a refused path fails even if a pipe exists for it.
    std::map<std::string, int> refusals;
    // Every path the feed asked to open, in order.
    std::vector<std::string> opened;

    ~FakeSystem() { ::close(changeFd); }

    void announce(DeviceDirectory::Action action, const InputNode& node) {
        pending.push_back({action, node});
        const std::uint64_t one = 1;
        // A failed write only ends this helper, through QVERIFY's return.
        QVERIFY(::write(changeFd, &one, sizeof one) == sizeof one);
    }

    // The write end of a new pipe that `node` opens to.
    int plug(const std::string& node) {
        int fds[2];
        // On failure nothing is registered and -1 is returned.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        // The feed gets the read end; the test keeps the write end.
        pipes[node] = fds[0];
        return fds[1];
    }

    DeviceFeed::Environment environment() {
        struct Directory : DeviceDirectory {
            FakeSystem& system;
            explicit Directory(FakeSystem& s) : system(s) {}
            // A copy of what is present at the time of the call.
            std::vector<InputNode> inputNodes() override { return system.present; }
            int changeFd() const override { return system.changeFd; }
            std::vector<Change> changes() override {
                std::uint64_t count;
                // Read only to clear the eventfd counter; the count itself is not needed.
                [[maybe_unused]] const ssize_t got = ::read(system.changeFd, &count, sizeof count);
                // Hands over and empties the pending list, so each change is delivered once.
                return std::exchange(system.pending, {});
            }
        };
        // The directory factory and the opener; both capture this FakeSystem, which must outlive
        // the feed.
        return {[this] { return std::make_unique<Directory>(*this); },
                [this](const std::string& node) {
                    opened.push_back(node);
                    capture::OpenedNode result;
                    // Refusal first, then a plugged pipe, otherwise ENOENT as for a missing node.
                    if (const auto refused = refusals.find(node); refused != refusals.end())
                        result.error = refused->second;
                    else if (const auto pipe = pipes.find(node); pipe != pipes.end())
                        result.fd = pipe->second;
                    else
                        result.error = ENOENT;
                    return result;
                }};
    }
};

// Each frame is an REL_X move of i closed by SYN_REPORT, so count frames make 2*count events and
// one report each; Frames(0, 3) is 6 events.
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
    // The whole batch must go in one write, or the test fails.
    QCOMPARE(::write(fd, events.data(), size), ssize_t(size));
}

// The reference result, decoded separately from the feed.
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
        // An empty delivery is a failure; the reports are appended per device id.
        QObject::connect(&feed, &DeviceFeed::reportsArrived,
                         [this](int id, std::span<const Report> got) {
                             QVERIFY(!got.empty());
                             reports[id].insert(reports[id].end(), got.begin(), got.end());
                             ++deliveries;
                         });
    }
};

// True while any QTimer child of the feed is running.
bool AnyTimerActive(const QObject& feed) {
    const QList<QTimer*> timers = feed.findChildren<QTimer*>();
    return std::any_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); });
}

} // namespace

class TestDeviceFeed : public QObject {
    Q_OBJECT

private slots:
    void withoutMiceNothingRuns();
    void readsEachMouseApart();
    void aMouseThatMayNotBeReadIsNamedInOneSentence();
    void neverOpensAKeyboard();
    void followsMiceComingAndGoing();
    void aNodeThatEndsLeavesItsReports();
};

void TestDeviceFeed::withoutMiceNothingRuns() {
    FakeSystem system;
    DeviceFeed feed(nullptr, system.environment());
    QVERIFY(feed.devices().empty());
    QVERIFY(feed.accessProblem().isEmpty());
    QVERIFY(feed.scheduling().isEmpty());
    // With no mouse, no timer may be left running.
    QVERIFY(!AnyTimerActive(feed));

    // Without udev at all the feed is just empty.
    DeviceFeed::Environment none;
    // A factory returning null stands for udev not being available at all.
    none.directory = [] { return std::unique_ptr<DeviceDirectory>(); };
    DeviceFeed bare(nullptr, none);
    QVERIFY(bare.devices().empty());
}

void TestDeviceFeed::readsEachMouseApart() {
    FakeSystem system;
    system.present = {Mouse(5), Mouse(6)};
    const int five = system.plug("/dev/input/event5");
    const int six = system.plug("/dev/input/event6");
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    QCOMPARE(feed.devices().size(), std::size_t(2));
    // Devices are listed in the order they were present, each with its own id.
    const int idFive = feed.devices()[0].id;
    const int idSix = feed.devices()[1].id;
    QVERIFY(idFive != idSix);
    QVERIFY(feed.devices()[0].readable && feed.devices()[1].readable);
    // A timer runs as soon as a readable mouse is open.
    QVERIFY(AnyTimerActive(feed));

    Write(five, Frames(0, 300));
    Write(six, Frames(1000, 20));
    // 300 frames to one device and 20 to the other, delivered separately by id.
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[idFive].size(), std::size_t(300), 10'000);
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[idSix].size(), std::size_t(20), 10'000);
    QCOMPARE(received.reports[idFive], Decoded(Frames(0, 300)));
    QCOMPARE(received.reports[idSix], Decoded(Frames(1000, 20)));
    // The scheduling text becomes non-empty once reading has gone on.
    QTRY_VERIFY(!feed.scheduling().isEmpty());
    ::close(five);
    ::close(six);
}

void TestDeviceFeed::aMouseThatMayNotBeReadIsNamedInOneSentence() {
    FakeSystem system;
    system.present = {Mouse(5), Mouse(7)};
    // Only event7 is refused with EACCES; it stays listed as present but not readable.
    system.refusals["/dev/input/event7"] = EACCES;
    const int five = system.plug("/dev/input/event5");
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    QCOMPARE(feed.devices().size(), std::size_t(2));
    QVERIFY(feed.devices()[0].readable);
    QVERIFY(!feed.devices()[1].readable);
    QVERIFY(feed.devices()[1].present);
    const QString problem = feed.accessProblem();
    // One line naming the node, the group root:input and the rules file.
    QVERIFY2(problem.contains("/dev/input/event7") && problem.contains("root:input") &&
                 problem.contains("70-kestovan-mouse.rules") && !problem.contains('\n'),
             qPrintable(problem));
    // The other mouse is read all the same.
    Write(five, Frames(0, 5));
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[feed.devices()[0].id].size(), std::size_t(5),
                              10'000);
    ::close(five);
}

void TestDeviceFeed::neverOpensAKeyboard() {
    FakeSystem system;
    // Mouse 5 is a keyboard, so only event6 is opened and listed, although its open is refused.
    system.present = {Mouse(5, true), Mouse(6)};
    system.refusals["/dev/input/event6"] = EACCES;
    DeviceFeed feed(nullptr, system.environment());
    QCOMPARE(feed.devices().size(), std::size_t(1));
    QCOMPARE(system.opened, std::vector<std::string>{"/dev/input/event6"});
}

void TestDeviceFeed::followsMiceComingAndGoing() {
    FakeSystem system;
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    QSignalSpy changed(&feed, &DeviceFeed::devicesChanged);

    // Plugged before the announcement, so the open made for the Added change finds the pipe.
    const int five = system.plug("/dev/input/event5");
    system.announce(DeviceDirectory::Action::Added, Mouse(5));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10'000);
    QCOMPARE(feed.devices().size(), std::size_t(1));
    const int id = feed.devices()[0].id;
    QVERIFY(feed.devices()[0].present && feed.devices()[0].readable);
    Write(five, Frames(0, 12));
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[id].size(), std::size_t(12), 10'000);

    // After removal the device stays listed as not present, and the reports already delivered are
    // kept.
    system.announce(DeviceDirectory::Action::Removed, Mouse(5));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 10'000);
    QCOMPARE(feed.devices().size(), std::size_t(1));
    QVERIFY(!feed.devices()[0].present);
    QCOMPARE(received.reports[id], Decoded(Frames(0, 12)));
    // With no mouse present, the timers stop.
    QTRY_VERIFY_WITH_TIMEOUT(!AnyTimerActive(feed), 10'000);

    // Plugged back, it is the same device to the tabs.
    const int again = system.plug("/dev/input/event5");
    system.announce(DeviceDirectory::Action::Added, Mouse(5));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 10'000);
    QCOMPARE(feed.devices().size(), std::size_t(1));
    // The replugged node keeps its id, so reports go on counting under it: 12 and then 3 more make
    // 15.
    QCOMPARE(feed.devices()[0].id, id);
    QVERIFY(feed.devices()[0].present);
    Write(again, Frames(12, 3));
    QTRY_COMPARE_WITH_TIMEOUT(received.reports[id].size(), std::size_t(15), 10'000);
    ::close(five);
    ::close(again);
}

void TestDeviceFeed::aNodeThatEndsLeavesItsReports() {
    FakeSystem system;
    system.present = {Mouse(5)};
    const int five = system.plug("/dev/input/event5");
    DeviceFeed feed(nullptr, system.environment());
    Received received(feed);
    QSignalSpy changed(&feed, &DeviceFeed::devicesChanged);
    const int id = feed.devices()[0].id;
    // Closing the write end gives the read end end-of-file after the 8 frames.
    Write(five, Frames(0, 8));
    ::close(five);
    // The end of the node counts as a device change, with the device no longer present.
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10'000);
    QVERIFY(!feed.devices()[0].present);
    QCOMPARE(received.reports[id], Decoded(Frames(0, 8)));
}

QTEST_MAIN(TestDeviceFeed)
#include "test_device_feed.moc"
