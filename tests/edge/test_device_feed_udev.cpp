// The window's device feed on the real path: libudev finds the mouse that
// umockdev describes, the capture thread reads the recording replayed into
// its node, and a mouse plugged in and out while the feed runs appears and
// goes with its reports kept.

// GLib's headers use `signals` as a name, which Qt defines as a keyword: they
// come first.
#include "edge/fd_stream.h"
#include "umockdev_bed.h"

#include "capture/byte_stream.h"
#include "capture/evemu_reader.h"
#include "edge/device_feed.h"

#include <fcntl.h>
#include <unistd.h>

using capture::DeviceFeed;
using capture::Report;

namespace {

std::vector<Report> WithoutTimes(std::vector<Report> reports) {
    // umockdev stamps the replayed events anew, sometimes going back.
    for (Report& report : reports) {
        report.timeUs = 0;
        report.flags &= std::uint8_t(~capture::flag::TimeWentBack);
    }
    return reports;
}

std::vector<Report> Replayed() {
    std::vector<Report> reports;
    const int fd = ::open(KESTOVAN_EDGE_DATA "/forty_frames.events", O_RDONLY | O_CLOEXEC);
    capture::EvemuReader reader(capture::FdSource(fd));
    while (reader.nextReports(reports, 4096) > 0) {
    }
    ::close(fd);
    return WithoutTimes(reports);
}

} // namespace

class TestDeviceFeedUdev : public QObject {
    Q_OBJECT

private slots:
    void init();
    void readsTheMouseUdevFinds();
    void followsAMousePluggedInAndOut();
};

void TestDeviceFeedUdev::init() {
    if (!TestBed::Available())
        QSKIP("needs umockdev-wrapper");
}

void TestDeviceFeedUdev::readsTheMouseUdevFinds() {
    TestBed bed;
    QVERIFY(bed.add(KESTOVAN_DATA("mice.umockdev")));
    QVERIFY(bed.replay(TestBed::MouseNode, KESTOVAN_DATA("forty_frames.events")));
    DeviceFeed feed;
    std::vector<Report> received;
    connect(&feed, &DeviceFeed::reportsArrived, this, [&](int, std::span<const Report> got) {
        received.insert(received.end(), got.begin(), got.end());
    });
    // The keyboard interface is listed as such, never opened.
    QCOMPARE(feed.devices().size(), std::size_t(2));
    QCOMPARE(feed.devices()[0].info.node, std::string(TestBed::MouseNode));
    QVERIFY(feed.devices()[0].readable());
    QCOMPARE(feed.devices()[1].info.node, std::string(TestBed::KeyboardNode));
    QCOMPARE(feed.devices()[1].access, capture::DeviceAccess::KeyboardToo);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), std::size_t(40), 10'000);
    QCOMPARE(WithoutTimes(received), Replayed());
}

void TestDeviceFeedUdev::followsAMousePluggedInAndOut() {
    TestBed bed;
    DeviceFeed feed;
    QSignalSpy changed(&feed, &DeviceFeed::devicesChanged);
    std::vector<Report> received;
    connect(&feed, &DeviceFeed::reportsArrived, this, [&](int, std::span<const Report> got) {
        received.insert(received.end(), got.begin(), got.end());
    });
    QVERIFY(feed.devices().empty());

    QVERIFY(bed.add(KESTOVAN_DATA("mice.umockdev")));
    QVERIFY(bed.replay(TestBed::MouseNode, KESTOVAN_DATA("forty_frames.events")));
    QTRY_VERIFY_WITH_TIMEOUT(!feed.devices().empty(), 10'000);
    QVERIFY(changed.count() >= 1);
    QTRY_COMPARE_WITH_TIMEOUT(feed.devices().size(), std::size_t(2), 10'000);
    QVERIFY(feed.devices()[0].present && feed.devices()[0].readable());
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), std::size_t(40), 10'000);

    bed.remove(TestBed::MouseSysPath);
    QTRY_VERIFY_WITH_TIMEOUT(!feed.devices()[0].present, 10'000);
    QCOMPARE(feed.devices().size(), std::size_t(2));
    QCOMPARE(WithoutTimes(received), Replayed());
}

QTEST_MAIN(TestDeviceFeedUdev)
#include "test_device_feed_udev.moc"
