/*
 * Builds a fake sysfs tree in a temporary folder and checks capture::ReadReportDescriptor. Given
 * that root and an event node's path, it must return the report_descriptor bytes of the nearest
 * device folder above the node, or nothing. init clears the tree before each test and recreates
 * only the node's folders, so every test writes just the descriptor files it needs.
 */
#include "edge/report_descriptor.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A USB mouse's HID device folder and the event node below it.
const char* const HidDevice =
    "sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:046D:C077.0001";
// HidDevice has no leading slash, so it can be appended under root(). EventNode keeps its slash,
// as it is passed to ReadReportDescriptor, and init drops it with substr(1), because appending an
// absolute path to a std::filesystem::path replaces the whole path.
const char* const EventNode = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/"
                              "0003:046D:C077.0001/input/input5/event5";

void WriteBytes(const fs::path& file, const Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

class TestReportDescriptor : public QObject {
    Q_OBJECT

    QTemporaryDir directory_;
    fs::path root() const { return fs::path(directory_.path().toStdString()); }

private slots:
    void init() {
        fs::remove_all(root() / "sys");
        fs::create_directories(root() / (std::string(EventNode).substr(1)));
    }
    void readsTheHidDeviceAboveTheNode();
    void theNearestDescriptorWins();
    void noDescriptorIsNothing();
    void aLongFileIsCutAtTheKernelsLimit();
};

void TestReportDescriptor::readsTheHidDeviceAboveTheNode() {
    const Bytes bytes = {0x05, 0x01, 0x09, 0x02, 0x00, 0xff, 0xc0};
    WriteBytes(root() / HidDevice / "report_descriptor", bytes);
    // The bytes must come back exactly as written, with the zero byte inside them kept.
    QCOMPARE(capture::ReadReportDescriptor(root(), EventNode), std::optional(bytes));
}

// Not the file of a parent device (a hub or a second interface) above it.
void TestReportDescriptor::theNearestDescriptorWins() {
    WriteBytes(root() / HidDevice / "report_descriptor", {1, 2, 3});
    WriteBytes(root() / "sys/devices/pci0000:00/0000:00:14.0/usb1/report_descriptor", {9});
    QCOMPARE(capture::ReadReportDescriptor(root(), EventNode), std::optional(Bytes{1, 2, 3}));
}

void TestReportDescriptor::noDescriptorIsNothing() {
    // Not looked for above sysfs, nor with no path.
    WriteBytes(root() / "report_descriptor", {1});
    WriteBytes(root() / "sys/report_descriptor", {1});
    QCOMPARE(capture::ReadReportDescriptor(root(), EventNode), std::nullopt);
    QCOMPARE(capture::ReadReportDescriptor(root(), ""), std::nullopt);
    // An empty file is no descriptor.
    WriteBytes(root() / HidDevice / "report_descriptor", {});
    QCOMPARE(capture::ReadReportDescriptor(root(), EventNode), std::nullopt);
}

void TestReportDescriptor::aLongFileIsCutAtTheKernelsLimit() {
    WriteBytes(root() / HidDevice / "report_descriptor", Bytes(5000, 0x81));
    const auto read = capture::ReadReportDescriptor(root(), EventNode);
    QVERIFY(read);
    // A 5000-byte file comes back as 4096 bytes; only the length is checked.
    QCOMPARE(read->size(), std::size_t{4096});
}

QTEST_APPLESS_MAIN(TestReportDescriptor)
#include "test_report_descriptor.moc"
