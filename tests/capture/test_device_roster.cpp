/*
 * Checks DeviceRoster, which gives each arriving device an integer id and keeps its entry with a
 * present flag. A repeated arrival under the same sysfs path returns the same id. Leaving clears
 * present but keeps the entry. A mouse that comes back with the same ids under a new path gets its
 * old id and its new node. A different product on the old path, or a second identical mouse
 * present at the same time, gets an id of its own.
 */
#include "capture/device_roster.h"

#include <QtTest>

using capture::DeviceInfo;
using capture::DeviceRoster;

namespace {

// The node is "/dev/input/" plus the last path component: "/sys/a/input5/event5" gives
// "/dev/input/event5". Every field but the path and product is fixed, so two calls with the
// default product describe identical mice.
DeviceInfo Mouse(const std::string& sysPath, std::uint16_t product = 0xc077) {
    DeviceInfo info;
    info.name = "Mouse";
    info.bus = 3;
    info.vendor = 0x46d;
    info.product = product;
    info.sysPath = sysPath;
    info.node = "/dev/input/" + sysPath.substr(sysPath.rfind('/') + 1);
    return info;
}

} // namespace

class TestDeviceRoster : public QObject {
    Q_OBJECT

private slots:
    void newDevicesGetNewIds();
    void aDeviceThatLeavesKeepsItsEntry();
    void theSameMousePluggedBackGetsItsId();
    void aDifferentMouseInTheSamePortGetsANewId();
    void twoIdenticalMiceAtOnceAreTwoDevices();
    void leavingAnUnknownPathChangesNothing();
};

void TestDeviceRoster::newDevicesGetNewIds() {
    DeviceRoster roster;
    const int a = roster.arrived(Mouse("/sys/a/event5"));
    const int b = roster.arrived(Mouse("/sys/b/event6", 0x1234));
    QVERIFY(a != b);
    QCOMPARE(roster.find(a)->info.node, std::string("/dev/input/event5"));
    QCOMPARE(roster.find(b)->info.product, std::uint16_t(0x1234));
    // udev may announce a device that the enumeration already listed.
    QCOMPARE(roster.arrived(Mouse("/sys/a/event5")), a);
    // The repeated arrival added no entry.
    QCOMPARE(roster.entries().size(), std::size_t(2));
}

void TestDeviceRoster::aDeviceThatLeavesKeepsItsEntry() {
    DeviceRoster roster;
    const int id = roster.arrived(Mouse("/sys/a/event5"));
    QCOMPARE(roster.left("/sys/a/event5"), std::optional<int>(id));
    QVERIFY(roster.find(id));
    QVERIFY(!roster.find(id)->present);
    // A second leave of the same path returns nothing, since the entry is already absent.
    QCOMPARE(roster.left("/sys/a/event5"), std::optional<int>());
}

void TestDeviceRoster::theSameMousePluggedBackGetsItsId() {
    DeviceRoster roster;
    const int id = roster.arrived(Mouse("/sys/a/input5/event5"));
    roster.left("/sys/a/input5/event5");
    // Plugged back, the kernel numbers it anew.
    QCOMPARE(roster.arrived(Mouse("/sys/a/input9/event9")), id);
    QVERIFY(roster.find(id)->present);
    // The returning entry takes the new node in place of the old one.
    QCOMPARE(roster.find(id)->info.node, std::string("/dev/input/event9"));
}

void TestDeviceRoster::aDifferentMouseInTheSamePortGetsANewId() {
    DeviceRoster roster;
    const int id = roster.arrived(Mouse("/sys/a/event5"));
    roster.left("/sys/a/event5");
    // Only the product differs from the mouse that left, and that is enough for a new id.
    QVERIFY(roster.arrived(Mouse("/sys/a/event5", 0x4321)) != id);
    // The old entry stays absent; the new mouse did not take it over.
    QVERIFY(!roster.find(id)->present);
}

void TestDeviceRoster::twoIdenticalMiceAtOnceAreTwoDevices() {
    DeviceRoster roster;
    const int a = roster.arrived(Mouse("/sys/a/event5"));
    const int b = roster.arrived(Mouse("/sys/b/event6"));
    QVERIFY(a != b);
    // Leaving a's path marks only a gone, even though b has the same ids.
    roster.left("/sys/a/event5");
    QCOMPARE(roster.left("/sys/b/event6"), std::optional<int>(b));
    QVERIFY(!roster.find(a)->present && !roster.find(b)->present);
}

void TestDeviceRoster::leavingAnUnknownPathChangesNothing() {
    DeviceRoster roster;
    roster.arrived(Mouse("/sys/a/event5"));
    // An unknown path returns nothing and leaves the one present entry untouched.
    QCOMPARE(roster.left("/sys/z/event1"), std::optional<int>());
    QVERIFY(roster.entries().front().present);
    // With a single entry, find of 0 and of 2 both give nothing.
    QVERIFY(!roster.find(0) && !roster.find(2));
}

QTEST_APPLESS_MAIN(TestDeviceRoster)
#include "test_device_roster.moc"
