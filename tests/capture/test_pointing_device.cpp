#include "capture/pointing_device.h"

#include <QtTest>

using capture::InputNode;

namespace {

using Properties = std::map<std::string, std::string>;

InputNode Node(std::string devNode, Properties properties) {
    InputNode node;
    node.sysPath = "/sys/devices/usb1/1-2/input/input5/event5";
    node.devNode = std::move(devNode);
    node.properties = std::move(properties);
    node.parentProperties = {{"NAME", "\"Logitech USB Optical Mouse\""},
                             {"PRODUCT", "3/46d/c077/111"}};
    return node;
}

} // namespace

Q_DECLARE_METATYPE(InputNode)

class TestPointingDevice : public QObject {
    Q_OBJECT

private slots:
    void readsOnlyMiceThatAreNotKeyboards_data();
    void readsOnlyMiceThatAreNotKeyboards();
    void takesNameAndIdsFromTheInputDevice_data();
    void takesNameAndIdsFromTheInputDevice();
};

// Every mouse is listed; one that is also a keyboard is listed as such and
// is never one to read.
void TestPointingDevice::readsOnlyMiceThatAreNotKeyboards_data() {
    QTest::addColumn<InputNode>("node");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("keyboardToo");
    QTest::addColumn<bool>("pointing");
    const std::string event = "/dev/input/event5";
    QTest::newRow("mouse") << Node(event, {{"ID_INPUT", "1"}, {"ID_INPUT_MOUSE", "1"}}) << true
                           << false << true;
    QTest::newRow("trackball, also a mouse to udev")
        << Node(event, {{"ID_INPUT_MOUSE", "1"}, {"ID_INPUT_TRACKBALL", "1"}}) << true << false
        << true;
    QTest::newRow("mouse with keys")
        << Node(event, {{"ID_INPUT_MOUSE", "1"}, {"ID_INPUT_KEY", "1"}}) << true << true << false;
    QTest::newRow("mouse and keyboard")
        << Node(event, {{"ID_INPUT_MOUSE", "1"}, {"ID_INPUT_KEYBOARD", "1"}}) << true << true
        << false;
    QTest::newRow("keyboard") << Node(event, {{"ID_INPUT_KEYBOARD", "1"}, {"ID_INPUT_KEY", "1"}})
                              << false << false << false;
    QTest::newRow("touchpad") << Node(event, {{"ID_INPUT_TOUCHPAD", "1"}}) << false << false
                              << false;
    QTest::newRow("mouse marked 0")
        << Node(event, {{"ID_INPUT_MOUSE", "0"}}) << false << false << false;
    QTest::newRow("keyboard marked 0 stays a mouse")
        << Node(event, {{"ID_INPUT_MOUSE", "1"}, {"ID_INPUT_KEYBOARD", "0"}}) << true << false
        << true;
    QTest::newRow("legacy mouse node")
        << Node("/dev/input/mouse0", {{"ID_INPUT_MOUSE", "1"}}) << false << false << false;
    QTest::newRow("no node") << Node("", {{"ID_INPUT_MOUSE", "1"}}) << false << false << false;
}

void TestPointingDevice::readsOnlyMiceThatAreNotKeyboards() {
    QFETCH(InputNode, node);
    QFETCH(bool, listed);
    QFETCH(bool, keyboardToo);
    QFETCH(bool, pointing);
    const std::optional<capture::MouseNode> mouse = capture::FindMouseNode(node);
    QCOMPARE(mouse.has_value(), listed);
    if (mouse)
        QCOMPARE(mouse->keyboardToo, keyboardToo);
    QCOMPARE(capture::PointingDevice(node).has_value(), pointing);
}

void TestPointingDevice::takesNameAndIdsFromTheInputDevice_data() {
    QTest::addColumn<InputNode>("node");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("ids"); // bus, vendor, product, version

    InputNode usb = Node("/dev/input/event5", {{"ID_INPUT_MOUSE", "1"}});
    QTest::newRow("usb") << usb << "Logitech USB Optical Mouse"
                         << QList<int>{0x3, 0x46d, 0xc077, 0x111};
    InputNode bluetooth = usb;
    bluetooth.parentProperties = {{"NAME", "MX Master 3"}, {"PRODUCT", "5/46d/b023/13"}};
    QTest::newRow("bluetooth, name unquoted")
        << bluetooth << "MX Master 3" << QList<int>{0x5, 0x46d, 0xb023, 0x13};
    InputNode damaged = usb;
    damaged.parentProperties = {{"NAME", "\"X\""}, {"PRODUCT", "3/zz/10000/1"}};
    QTest::newRow("damaged ids read 0") << damaged << "X" << QList<int>{0x3, 0, 0, 0x1};
    InputNode orphan = usb;
    orphan.parentProperties.clear();
    orphan.properties["ID_MODEL"] = "USB_Optical_Mouse";
    QTest::newRow("no parent: udev's model")
        << orphan << "USB_Optical_Mouse" << QList<int>{0, 0, 0, 0};
}

void TestPointingDevice::takesNameAndIdsFromTheInputDevice() {
    QFETCH(InputNode, node);
    QFETCH(QString, name);
    QFETCH(QList<int>, ids);
    const std::optional<capture::DeviceInfo> info = capture::PointingDevice(node);
    QVERIFY(info);
    QCOMPARE(QString::fromStdString(info->name), name);
    QCOMPARE((QList<int>{info->bus, info->vendor, info->product, info->version}), ids);
    QCOMPARE(info->node, node.devNode);
    QCOMPARE(info->sysPath, node.sysPath);
}

QTEST_APPLESS_MAIN(TestPointingDevice)
#include "test_pointing_device.moc"
