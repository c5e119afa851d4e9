/*
 * Runs capture::OpenUdevDirectory inside a umockdev test bed that loads a recorded device tree;
 * the tests are skipped where the bed is unavailable. One test lists the input nodes and keeps
 * those capture::PointingDevice accepts, checking the mouse's name and identifiers. The other
 * watches the directory's change descriptor while the mouse is added, changed and removed.
 */
#include "capture/device_directory.h"
#include "capture/pointing_device.h"
#include "edge/udev_directory.h"
#include "umockdev_bed.h"

#include <poll.h>

using capture::DeviceDirectory;

class TestUdevDevices : public QObject {
    Q_OBJECT

private slots:
    void init();
    void findsTheMouseAndNotTheKeyboardInterface();
    void followsAMouseComingAndGoing();
};

void TestUdevDevices::init() {
    if (!TestBed::Available())
        QSKIP("needs umockdev-wrapper");
}

void TestUdevDevices::findsTheMouseAndNotTheKeyboardInterface() {
    TestBed bed;
    QVERIFY(bed.add(KESTOVAN_DATA("mice.umockdev")));
    const std::unique_ptr<DeviceDirectory> directory = capture::OpenUdevDirectory();
    QVERIFY(directory);
    std::vector<capture::DeviceInfo> mice;
    QStringList nodes;
    for (const capture::InputNode& node : directory->inputNodes()) {
        nodes << QString::fromStdString(node.devNode);
        if (const std::optional<capture::DeviceInfo> info = capture::PointingDevice(node))
            mice.push_back(*info);
    }
    nodes.sort();
    // The nodes of both interfaces are listed, but only the mouse passes PointingDevice.
    QCOMPARE(nodes, (QStringList{TestBed::MouseNode, TestBed::KeyboardNode}));
    QCOMPARE(mice.size(), std::size_t(1));
    QCOMPARE(mice[0].node, std::string(TestBed::MouseNode));
    QCOMPARE(mice[0].sysPath, std::string(TestBed::MouseSysPath));
    QCOMPARE(mice[0].name, std::string("Logitech USB Optical Mouse"));
    QCOMPARE(mice[0].bus, std::uint16_t(3));
    QCOMPARE(mice[0].vendor, std::uint16_t(0x46d));
    QCOMPARE(mice[0].product, std::uint16_t(0xc077));
    QCOMPARE(mice[0].version, std::uint16_t(0x111));
}

void TestUdevDevices::followsAMouseComingAndGoing() {
    TestBed bed;
    const std::unique_ptr<DeviceDirectory> directory = capture::OpenUdevDirectory();
    QVERIFY(directory);
    // The bed starts with no devices, so nothing is listed until bed.add.
    QVERIFY(directory->inputNodes().empty());
    QVERIFY(directory->changeFd() >= 0);

    // Polls the change descriptor in 100 ms slices for up to 10 s, drains each batch of changes
    // and returns the first one with this action for the mouse node, dropping the others. On
    // timeout it returns an Added change with an empty node, so the caller's sysPath comparison
    // fails instead of the test hanging.
    const auto waitFor = [&](DeviceDirectory::Action action) {
        QDeadlineTimer deadline(10'000);
        while (!deadline.hasExpired()) {
            pollfd watch{directory->changeFd(), POLLIN, 0};
            if (::poll(&watch, 1, 100) <= 0)
                continue;
            for (const DeviceDirectory::Change& change : directory->changes())
                if (change.action == action && change.node.devNode == TestBed::MouseNode)
                    return change;
        }
        return DeviceDirectory::Change{DeviceDirectory::Action::Added, {}};
    };

    QVERIFY(bed.add(KESTOVAN_DATA("mice.umockdev")));
    const DeviceDirectory::Change added = waitFor(DeviceDirectory::Action::Added);
    QCOMPARE(added.node.sysPath, std::string(TestBed::MouseSysPath));
    QVERIFY(capture::PointingDevice(added.node));

    // udev runs the rules again, as `udevadm trigger` does after the mouse
    // rule is installed: the node is news again, to be tried anew.
    umockdev_testbed_uevent(bed.get(), TestBed::MouseSysPath, "change");
    // A change uevent is reported as Added, not as an action of its own.
    const DeviceDirectory::Change changed = waitFor(DeviceDirectory::Action::Added);
    QCOMPARE(changed.node.sysPath, std::string(TestBed::MouseSysPath));

    bed.remove(TestBed::MouseSysPath);
    const DeviceDirectory::Change removed = waitFor(DeviceDirectory::Action::Removed);
    QCOMPARE(removed.node.sysPath, std::string(TestBed::MouseSysPath));
}

QTEST_GUILESS_MAIN(TestUdevDevices)
#include "test_udev_devices.moc"
