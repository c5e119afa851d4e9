/*
 * Checks three string builders for the hwdb mouse entries: HwdbName's spelling of a device name,
 * HwdbMatch's match line for each bus, and HwdbProperty's property line. The name test also checks
 * the spelled line against udev's key. It rebuilds that key locally with UdevName and runs the
 * match through fnmatch, so a spelling that compares equal but fails the glob is caught.
 */
#include "analysis/hwdb_line.h"

#include <QtTest>

#include <fnmatch.h>

#include <string>

using analysis::BusBluetooth;
using analysis::BusI8042;
using analysis::BusUsb;

namespace {

// The key udev's 70-mouse.rules builds for a device: its name comes through
// $attr{}, which drops trailing white space and replaces every character
// outside [A-Za-z0-9#+-.:=@_/ $%?,] and valid UTF-8 by '_'.
std::string UdevName(std::string name) {
    // Only space, tab and newline count as trailing blanks. A leading blank stays, as the "leading
    // blank kept" row expects on both sides.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\n'))
        name.pop_back();
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (std::isalnum(c) ||
            std::string_view("#+-.:=@_/ $%?,").find(char(c)) != std::string::npos)
            continue;
        // The lead byte and the byte after it are both kept. The key then holds the raw two-byte
        // character, while the spelled line has one '?' per byte.
        if (c == 0xc2 || c == 0xc3) { // a two-byte character of these tests
            ++i;
            continue;
        }
        // Anything else, such as '*', '[', a quote or a tab, becomes '_' in the key. The spelled
        // line's '?' at the same place still matches it.
        name[i] = '_';
    }
    return name;
}

} // namespace

class TestHwdbLine : public QObject {
    Q_OBJECT

private slots:
    void name_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("spelled");
        QTest::newRow("plain") << QByteArray("Logitech G502 HERO Gaming Mouse")
                               << QByteArray("Logitech G502 HERO Gaming Mouse");
        QTest::newRow("colons and spaces stay") << QByteArray("Razer: DeathAdder V2 : Mouse")
                                                << QByteArray("Razer: DeathAdder V2 : Mouse");
        // Each glob or escape character ('*', '?', '[', ']' and the backslash) is spelled '?'.
        // That matches any one character, so the name cannot widen the match or break its syntax.
        QTest::newRow("glob characters") << QByteArray("Mouse*Pro? [v2] back\\slash")
                                         << QByteArray("Mouse?Pro? ?v2? back?slash");
        // udev keeps '#' in the key, yet the line spells it '?' as well. The key's '#' still
        // matches that '?'.
        QTest::newRow("comment sign")
            << QByteArray("Gamer #1 Mouse") << QByteArray("Gamer ?1 Mouse");
        QTest::newRow("brackets and quotes")
            << QByteArray("IntelliEye(TM) \"Pro\" 'x'") << QByteArray("IntelliEye?TM? ?Pro? ?x?");
        QTest::newRow("punctuation kept")
            << QByteArray("A-B_C.D,E/F+G=H@I$J%K") << QByteArray("A-B_C.D,E/F+G=H@I$J%K");
        // Each byte of the two-byte character gets its own '?', giving two in a row.
        QTest::newRow("registered sign, two bytes")
            << QByteArray("Microsoft\xc2\xae Mouse") << QByteArray("Microsoft?? Mouse");
        QTest::newRow("trailing blanks dropped") << QByteArray("Mouse  \t") << QByteArray("Mouse");
        QTest::newRow("leading blank kept") << QByteArray(" Mouse") << QByteArray(" Mouse");
        QTest::newRow("tab inside") << QByteArray("A\tB") << QByteArray("A?B");
    }
    void name() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, spelled);
        const std::string out = analysis::HwdbName(name.toStdString());
        QCOMPARE(QByteArray::fromStdString(out), spelled);
        // What the line is for: the match, read as the glob hwdb reads it,
        // must take the key udev builds for this name.
        const std::string match = *analysis::HwdbMatch(BusUsb, 0x046d, 0xc08b, name.toStdString());
        const std::string key = "mouse:usb:v046dpc08b:name:" + UdevName(name.toStdString()) + ":";
        QVERIFY2(fnmatch(match.c_str(), key.c_str(), 0) == 0,
                 qPrintable(QString::fromStdString(match + "  vs  " + key)));
    }

    void match_data() {
        QTest::addColumn<int>("bus");
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("product");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("line"); // empty: no line for that bus
        QTest::newRow("usb") << int(BusUsb) << 0x046d << 0xc08b << QByteArray("G502")
                             << QByteArray("mouse:usb:v046dpc08b:name:G502:*");
        // Ids are written as four lower-case hex digits, zero-padded: 0x1 gives 0001 and 0xABCD
        // gives abcd.
        QTest::newRow("ids padded, lower case") << int(BusUsb) << 0x1 << 0xABCD << QByteArray("M")
                                                << QByteArray("mouse:usb:v0001pabcd:name:M:*");
        QTest::newRow("bluetooth")
            << int(BusBluetooth) << 0x05ac << 0x030d << QByteArray("Magic Mouse")
            << QByteArray("mouse:bluetooth:v05acp030d:name:Magic Mouse:*");
        // The PS/2 line leaves the id part empty even though ids are passed.
        QTest::newRow("ps/2, no ids")
            << int(BusI8042) << 0x0002 << 0x0001 << QByteArray("PS/2 Generic Mouse")
            << QByteArray("mouse:ps2::name:PS/2 Generic Mouse:*");
        QTest::newRow("name with colon")
            << int(BusUsb) << 0x1532 << 0x0084 << QByteArray("Razer: Mouse")
            << QByteArray("mouse:usb:v1532p0084:name:Razer: Mouse:*");
        // Bus 0x06 yields an empty optional, which the table marks with an empty expected line.
        QTest::newRow("virtual bus") << 0x06 << 0x1 << 0x2 << QByteArray("uinput") << QByteArray();
    }
    void match() {
        QFETCH(int, bus);
        QFETCH(int, vendor);
        QFETCH(int, product);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, line);
        const auto out = analysis::HwdbMatch(std::uint16_t(bus), std::uint16_t(vendor),
                                             std::uint16_t(product), name.toStdString());
        QCOMPARE(out.has_value(), !line.isEmpty());
        if (out)
            QCOMPARE(QByteArray::fromStdString(*out), line);
    }

    void property_data() {
        QTest::addColumn<long>("cpi");
        QTest::addColumn<int>("hz");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("with rate") << 1600L << 1000 << QByteArray(" MOUSE_DPI=1600@1000");
        QTest::newRow("8000 Hz") << 26000L << 8000 << QByteArray(" MOUSE_DPI=26000@8000");
        // A rate of 0 drops the "@rate" part, leaving the CPI alone.
        QTest::newRow("rate unknown") << 800L << 0 << QByteArray(" MOUSE_DPI=800");
    }
    void property() {
        QFETCH(long, cpi);
        QFETCH(int, hz);
        QFETCH(QByteArray, line);
        QCOMPARE(QByteArray::fromStdString(analysis::HwdbProperty(cpi, hz)), line);
    }
};

QTEST_APPLESS_MAIN(TestHwdbLine)
#include "test_hwdb_line.moc"
