/*
 * Lays out a fake sysfs tree for a USB mouse in a temporary folder and checks
 * capture::ReadUsbPolling. The interrupt IN endpoint's interval, in microseconds, is taken from
 * the interval file, or else derived from bInterval and the device speed. The usbhid mousepoll
 * parameter is read as a whole number of milliseconds. A node with no USB interface above it, or
 * an empty path, gives no interval.
 */
#include "edge/usb_polling.h"

#include <QtTest>

#include <fstream>
#include <optional>

// Lets std::optional<int> serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

namespace fs = std::filesystem;

const char* const UsbDevice = "sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
const char* const Interface = "sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0";
const char* const EventNode = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/"
                              "0003:046D:C077.0001/input/input5/event5";

void Write(const fs::path& file, const QString& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text.toStdString() << '\n';
}

// One endpoint folder: "name dir type interval bInterval", "-" for a file
// that is not there.
void WriteEndpoint(const fs::path& interface, const QString& description) {
    // f[0] names the endpoint folder, and f[1] to f[4] fill direction, type, interval and
    // bInterval in that order.
    const QStringList f = description.split(u' ');
    const fs::path ep = interface / f[0].toStdString();
    fs::create_directories(ep);
    const char* files[] = {"direction", "type", "interval", "bInterval"};
    for (int i = 0; i < 4; ++i)
        if (f[i + 1] != u"-")
            Write(ep / files[i], f[i + 1]);
}

} // namespace

class TestUsbPolling : public QObject {
    Q_OBJECT

private slots:
    void readsTheInterruptInEndpoint_data();
    void readsTheInterruptInEndpoint();
    void readsTheMousepollOverride_data();
    void readsTheMousepollOverride();
    void aDeviceOffUsbHasNoInterval();
};

void TestUsbPolling::readsTheInterruptInEndpoint_data() {
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QStringList>("endpoints");
    QTest::addColumn<std::optional<int>>("intervalUs");
    const std::optional<int> none;
    QTest::newRow("full speed, 1 ms")
        << "12" << QStringList{"ep_81 in Interrupt 1ms 01"} << std::optional(1000);
    QTest::newRow("high speed, 125 us")
        << "480" << QStringList{"ep_81 in Interrupt 125us 01"} << std::optional(125);
    // With no interval file the value comes from bInterval; at full speed 0a is 10 frames of 1 ms,
    // which gives 10000 µs.
    QTest::newRow("full speed, descriptor only")
        << "12" << QStringList{"ep_81 in Interrupt - 0a"} << std::optional(10000);
    // At high speed bInterval n counts 2^(n-1) microframes of 125 µs: 04 gives 8 × 125 = 1000 µs.
    QTest::newRow("high speed, descriptor only")
        << "480" << QStringList{"ep_81 in Interrupt - 04"} << std::optional(1000);
    // Low speed counts in 1 ms frames like full speed, so 08 gives 8000 µs.
    QTest::newRow("low speed, descriptor only")
        << "1.5" << QStringList{"ep_81 in Interrupt - 08"} << std::optional(8000);
    // The OUT endpoint's 4 ms is passed over for the IN endpoint's 2 ms, which gives 2000 µs.
    QTest::newRow("output endpoint first")
        << "12" << QStringList{"ep_01 out Interrupt 4ms 04", "ep_82 in Interrupt 2ms 02"}
        << std::optional(2000);
    QTest::newRow("bulk only") << "480" << QStringList{"ep_81 in Bulk 0ms 00"} << none;
    QTest::newRow("no endpoints") << "12" << QStringList{} << none;
    QTest::newRow("unreadable interval")
        << "12" << QStringList{"ep_81 in Interrupt fast zz"} << none;
}

void TestUsbPolling::readsTheInterruptInEndpoint() {
    QFETCH(QString, speed);
    QFETCH(QStringList, endpoints);
    QFETCH(std::optional<int>, intervalUs);
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    Write(root / UsbDevice / "speed", speed);
    Write(root / Interface / "bInterfaceClass", "03");
    Write(root / Interface / "bInterfaceNumber", "00");
    // The device's own control endpoint sits beside the interface.
    WriteEndpoint(root / UsbDevice, "ep_00 both Control 0ms 00");
    for (const QString& endpoint : endpoints)
        WriteEndpoint(root / Interface, endpoint);
    // The event node's folders lie below the interface, so the reader can climb from the node to
    // it; relative_path drops the leading slash so the join stays under root.
    fs::create_directories(root / fs::path(EventNode).relative_path());

    QCOMPARE(capture::ReadUsbPolling(root, EventNode).endpointIntervalUs, intervalUs);
}

void TestUsbPolling::readsTheMousepollOverride_data() {
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<int>("mousepollMs");
    QTest::newRow("none set") << "0" << 0;
    QTest::newRow("2 ms") << "2" << 2;
    QTest::newRow("module not loaded") << "-" << 0;
    QTest::newRow("unreadable") << "x" << 0;
}

void TestUsbPolling::readsTheMousepollOverride() {
    QFETCH(QString, parameter);
    QFETCH(int, mousepollMs);
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    // The '-' row writes no file, as when usbhid is not loaded; both that row and the unreadable
    // 'x' give 0.
    if (parameter != u"-")
        Write(root / "sys/module/usbhid/parameters/mousepoll", parameter);
    QCOMPARE(capture::ReadUsbPolling(root, EventNode).mousepollMs, mousepollMs);
}

void TestUsbPolling::aDeviceOffUsbHasNoInterval() {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const char* ps2 = "/sys/devices/platform/i8042/serio1/input/input3/event3";
    fs::create_directories(root / fs::path(ps2).relative_path());
    // The PS/2 node's folders have no USB device or interface above them.
    QCOMPARE(capture::ReadUsbPolling(root, ps2).endpointIntervalUs, std::optional<int>());
    QCOMPARE(capture::ReadUsbPolling(root, "").endpointIntervalUs, std::optional<int>());
}

QTEST_APPLESS_MAIN(TestUsbPolling)
#include "test_usb_polling.moc"
