// What the user is told when a mouse cannot be read: for each case, the
// mouse named and the one command that mends it.
#include "translations/access_text.h"

#include <QtTest>

#include <cerrno>

using capture::DeviceAccess;
using translations::MouseAccess;

// Lets a vector of MouseAccess serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<MouseAccess>)

namespace {

// Pairs the name "Mysz n" with the node /dev/input/eventn, so node5 below is how mouse 5 appears
// in the advice.
MouseAccess Mouse(int n, DeviceAccess access, int error = 0) {
    return {QStringLiteral("Mysz %1").arg(n), QStringLiteral("/dev/input/event%1").arg(n), access,
            error};
}

// The rule path that, passed as `rule`, makes the advice give Trigger instead of the install
// command.
const QString PackageRule = QStringLiteral("/usr/lib/udev/rules.d/70-kestovan-mouse.rules");
const QString Trigger =
    QStringLiteral("sudo udevadm trigger --subsystem-match=input --action=change");

} // namespace

class TestAccessText : public QObject {
    Q_OBJECT

private slots:
    void advisesForEachCase_data() {
        QTest::addColumn<std::vector<MouseAccess>>("mice");
        QTest::addColumn<QString>("rule");
        // Each must be in the advice; none of `absent` may be.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString node5 = QStringLiteral("Mysz 5 (/dev/input/event5)");
        // An empty list asks for a mouse to be plugged in and offers no udev command.
        QTest::newRow("no mouse at all")
            << std::vector<MouseAccess>{} << QString()
            << QStringList{QStringLiteral("Nie znaleziono żadnej myszki"),
                           QStringLiteral("Podłącz myszkę")}
            << QStringList{QStringLiteral("udevadm")};
        // When every mouse is readable the advice is empty and names no mouse.
        QTest::newRow("every mouse readable")
            << std::vector<MouseAccess>{Mouse(5, DeviceAccess::Readable)} << QString()
            << QStringList{} << QStringList{QStringLiteral("Mysz")};
        // With a null rule, the advice names the node's root:input ownership, the rule file and
        // the make target that installs it.
        QTest::newRow("not permitted, no rule: install it from the source tree")
            << std::vector<MouseAccess>{Mouse(5, DeviceAccess::NotPermitted, EACCES)} << QString()
            << QStringList{node5, QStringLiteral("root:input"),
                           QStringLiteral("70-kestovan-mouse.rules"),
                           QStringLiteral("make install-rule")}
            << QStringList{QStringLiteral("udevadm")};
        QTest::newRow("not permitted, the package's rule: apply it now")
            << std::vector<MouseAccess>{Mouse(5, DeviceAccess::NotPermitted, EACCES)} << PackageRule
            << QStringList{node5, PackageRule, Trigger}
            << QStringList{QStringLiteral("make install-rule")};
        // A mouse that is also a keyboard is left out. The advice points to a second interface and
        // an evemu-record command for that node, with no permission command.
        QTest::newRow("also a keyboard: left out, and how to measure it anyway")
            << std::vector<MouseAccess>{Mouse(5, DeviceAccess::KeyboardToo)} << PackageRule
            << QStringList{node5, QStringLiteral("pominięta: to też klawiatura"),
                           QStringLiteral("drugi interfejs"),
                           QStringLiteral("evemu-record /dev/input/event5")}
            << QStringList{QStringLiteral("udevadm"), QStringLiteral("make install-rule")};
        QTest::newRow("a readable mouse and a keyboard-too one: the latter told")
            << std::vector<MouseAccess>{Mouse(4, DeviceAccess::Readable),
                                        Mouse(5, DeviceAccess::KeyboardToo)}
            << QString() << QStringList{node5} << QStringList{QStringLiteral("Mysz 4")};
        // Only the mouse whose access the user can grant is named, and the keyboard-too mouse 4
        // goes unmentioned.
        QTest::newRow("the command the user can give comes first")
            << std::vector<MouseAccess>{Mouse(4, DeviceAccess::KeyboardToo),
                                        Mouse(5, DeviceAccess::NotPermitted, EPERM)}
            << QString() << QStringList{node5, QStringLiteral("make install-rule")}
            << QStringList{QStringLiteral("Mysz 4")};
        QTest::newRow("gone while opened")
            << std::vector<MouseAccess>{Mouse(5, DeviceAccess::Gone, ENODEV)} << QString()
            << QStringList{node5, QStringLiteral("odłączono")} << QStringList{};
        // For any other error, the advice quotes the system's own message for the errno.
        QTest::newRow("another failure: the system's words")
            << std::vector<MouseAccess>{Mouse(5, DeviceAccess::Failed, EIO)} << QString()
            << QStringList{node5, QString::fromLocal8Bit(std::strerror(EIO))} << QStringList{};
    }

    void advisesForEachCase() {
        QFETCH(std::vector<MouseAccess>, mice);
        QFETCH(QString, rule);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QString advice = translations::AccessAdvice(mice, rule);
        // Advice is given exactly when some words are expected, and a case with nothing to say
        // yields an empty string.
        QCOMPARE(advice.isEmpty(), present.isEmpty());
        for (const QString& words : present)
            QVERIFY2(advice.contains(words), qPrintable(words + QStringLiteral(" in: ") + advice));
        for (const QString& words : absent)
            QVERIFY2(!advice.contains(words), qPrintable(words + QStringLiteral(" in: ") + advice));
        // The advice must fit on a single line.
        QVERIFY(!advice.contains(QLatin1Char('\n')));
    }

    void namesEachReasonInAFewWords_data() {
        QTest::addColumn<int>("access");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        // Readable has no reason: a null QString.
        QTest::newRow("readable") << int(DeviceAccess::Readable) << 0 << QString();
        QTest::newRow("not permitted")
            << int(DeviceAccess::NotPermitted) << EACCES << QStringLiteral("brak uprawnień");
        QTest::newRow("keyboard too") << int(DeviceAccess::KeyboardToo) << 0
                                      << QStringLiteral("pominięta: to też klawiatura");
        QTest::newRow("gone") << int(DeviceAccess::Gone) << ENODEV << QStringLiteral("odłączona");
        QTest::newRow("failed") << int(DeviceAccess::Failed) << EIO
                                << QString::fromLocal8Bit(std::strerror(EIO));
    }

    void namesEachReasonInAFewWords() {
        QFETCH(int, access);
        QFETCH(int, error);
        QFETCH(QString, reason);
        // The enum travels through the data columns as int and is cast back here.
        QCOMPARE(translations::AccessReason(DeviceAccess(access), error), reason);
    }

    // AccessAfterOpen maps the errno of an open: 0 is readable, EACCES and EPERM are not
    // permitted, ENODEV and ENOENT are gone, and EIO is failed.
    void mapsEachOpenFailure_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("access");
        QTest::newRow("opened") << 0 << int(DeviceAccess::Readable);
        QTest::newRow("EACCES") << EACCES << int(DeviceAccess::NotPermitted);
        QTest::newRow("EPERM") << EPERM << int(DeviceAccess::NotPermitted);
        QTest::newRow("ENODEV") << ENODEV << int(DeviceAccess::Gone);
        QTest::newRow("ENOENT") << ENOENT << int(DeviceAccess::Gone);
        QTest::newRow("EIO") << EIO << int(DeviceAccess::Failed);
    }

    void mapsEachOpenFailure() {
        QFETCH(int, error);
        QFETCH(int, access);
        QCOMPARE(int(capture::AccessAfterOpen(error)), access);
    }
};

QTEST_APPLESS_MAIN(TestAccessText)
#include "test_access_text.moc"
