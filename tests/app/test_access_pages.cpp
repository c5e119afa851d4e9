// What the three tabs that read mice show when a mouse cannot be read: the
// reason beside the mouse in each list, the sentence with the command that
// mends it, no figure that reads as measured and no test that can start.
// With KESTOVAN_SCREENSHOTS set to a folder, each page of each case is
// saved there as a picture.
#include "app/analysis_page.h"
#include "app/buttons_page.h"
#include "app/flaw_panel.h"
#include "app/sensor_page.h"
#include "edge/device_feed.h"
#include "tests/edge/fake_devices.h"
#include "ui/value_label.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

enum class Case { NoMouse, NotPermitted, KeyboardToo, Readable };

} // namespace

Q_DECLARE_METATYPE(Case)

namespace {

// The devices of a case: mouse 5 as the case has it.
void Prepare(fake_devices::FakeDevices& devices, Case c) {
    switch (c) {
    case Case::NoMouse:
        break;
    case Case::NotPermitted:
        devices.present = {fake_devices::Node({.number = 5})};
        devices.refusals["/dev/input/event5"] = EACCES;
        break;
    case Case::KeyboardToo:
        devices.present = {fake_devices::Node({.number = 5, .keyboard = true})};
        break;
    case Case::Readable:
        devices.present = {fake_devices::Node({.number = 5})};
        break;
    }
}

template <class W> W* Find(const QWidget& page, const QString& name) {
    W* w = page.findChild<W*>(name);
    if (!w)
        qFatal("no %s", qPrintable(name));
    return w;
}

// The access line: a message line on the analysis tab, the device bar's
// label elsewhere; both are labels.
QString AccessLine(const QWidget& page, const QString& name) {
    return Find<QLabel>(page, name)->text();
}

void Save(QWidget& window, const char* testCase, const char* page) {
    const QString folder = qEnvironmentVariable("KESTOVAN_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QVERIFY(window.grab().save(QStringLiteral("%1/access-%2-%3.png").arg(folder, testCase, page)));
}

} // namespace

class TestAccessPages : public QObject {
    Q_OBJECT

private slots:
    void showsWhyAndMeasuresNothing_data() {
        QTest::addColumn<Case>("c");
        QTest::addColumn<QString>("listed"); // the list's only item
        QTest::addColumn<QString>("says");   // how the access line begins; empty: no line
        const QString mouse = QStringLiteral("Mouse 5 (/dev/input/event5)");
        QTest::newRow("no-mouse") << Case::NoMouse << QString()
                                  << QStringLiteral("Nie znaleziono żadnej myszki");
        QTest::newRow("not-permitted")
            << Case::NotPermitted << mouse + QStringLiteral(" — brak uprawnień")
            << QStringLiteral("Brak prawa odczytu myszki ") + mouse;
        QTest::newRow("keyboard-too")
            << Case::KeyboardToo << mouse + QStringLiteral(" — pominięta: to też klawiatura")
            << QStringLiteral("Myszka ") + mouse +
                   QStringLiteral(" jest pominięta: to też klawiatura");
        QTest::newRow("readable") << Case::Readable << mouse << QString();
    }

    void showsWhyAndMeasuresNothing() {
        QFETCH(Case, c);
        QFETCH(QString, listed);
        QFETCH(QString, says);
        fake_devices::FakeDevices devices{fake_devices::Unplugged::Silent};
        Prepare(devices, c);
        capture::DeviceFeed feed(nullptr, devices.environment());
        const bool readable = c == Case::Readable;
        const char* name = QTest::currentDataTag();

        QWidget analysisWindow;
        auto* analysis = new AnalysisPage(feed, &analysisWindow);
        (new QVBoxLayout(&analysisWindow))->addWidget(analysis);
        analysisWindow.resize(1280, 900);
        analysisWindow.show();
        const QString analysisItem = Find<QComboBox>(*analysis, "cbxAnDevice")->itemText(0);
        if (!listed.isEmpty())
            QCOMPARE(analysisItem, listed);
        QVERIFY2(AccessLine(*analysis, "lblAnAccess").startsWith(says),
                 qPrintable(AccessLine(*analysis, "lblAnAccess")));
        QCOMPARE(AccessLine(*analysis, "lblAnAccess").isEmpty(), says.isEmpty());
        Save(analysisWindow, name, "analiza");

        QWidget buttonsWindow;
        auto* buttons = new ButtonsPage(&feed, &buttonsWindow);
        (new QVBoxLayout(&buttonsWindow))->addWidget(buttons);
        buttonsWindow.resize(1280, 900);
        buttonsWindow.show();
        if (!listed.isEmpty())
            QCOMPARE(Find<QComboBox>(*buttons, "cbxButtonsDevice")->itemText(0), listed);
        QVERIFY(AccessLine(*buttons, "lblButtonsAccess").startsWith(says));
        QCOMPARE(AccessLine(*buttons, "lblButtonsAccess").isEmpty(), says.isEmpty());
        // The device's side: nothing counted is not zero presses or chatter.
        for (const char* cell : {"lblDeviceLeftPresses", "lblDeviceLeftChatter",
                                 "lblDeviceLeftHidden", "lblDeviceWheelUp"}) {
            auto* label = Find<ui::ValueLabel>(*buttons, cell);
            QCOMPARE(label->value(), readable ? QStringLiteral("0") : ui::NoMeasurement());
            QCOMPARE(label->accessibleName().endsWith(QStringLiteral(": brak pomiaru")), !readable);
        }
        // The window's side measures whatever the device: its zeros are counts.
        QCOMPARE(Find<ui::ValueLabel>(*buttons, "lblWindowLeftPresses")->value(),
                 QStringLiteral("0"));
        Save(buttonsWindow, name, "przyciski");

        QWidget sensorWindow;
        auto* sensor = new SensorPage(&feed, &sensorWindow);
        (new QVBoxLayout(&sensorWindow))->addWidget(sensor);
        sensorWindow.resize(1280, 900);
        sensorWindow.show();
        QVERIFY(AccessLine(*sensor, "lblSensorAccess").startsWith(says));
        for (const char* control : {"btnSensorPass", "btnSensorRest", "btnFlawSnapping",
                                    "btnFlawJitter", "btnFlawClipping", "btnFlawSpeed"}) {
            auto* button = Find<QPushButton>(*sensor, control);
            QVERIFY2(button->isEnabled() == readable, control);
            QVERIFY2(button->toolTip().isEmpty() == readable, control);
        }
        // The lag needs a second mouse, which no case has.
        auto* lag = Find<QPushButton>(*sensor, "btnFlawLag");
        QVERIFY(!lag->isEnabled());
        QVERIFY(lag->toolTip().contains(readable ? QStringLiteral("drugiej myszy")
                                                 : QStringLiteral("nie ma myszy do odczytu")));
        auto* lagVerdict = Find<ui::ValueLabel>(*sensor, "lblFlawLagVerdict");
        QVERIFY2(lagVerdict->value().startsWith(QStringLiteral("Nie zbadano")) ||
                     lagVerdict->value().startsWith(QStringLiteral("Wybierz drugą mysz")),
                 qPrintable(lagVerdict->value()));
        if (!readable)
            QCOMPARE(Find<ui::ValueLabel>(*sensor, "lblFlawSnappingVerdict")->value(),
                     QStringLiteral("Nie zbadano: nie ma myszy do odczytu."));
        Save(sensorWindow, name, "czujnik");
    }
};

QTEST_MAIN(TestAccessPages)
#include "test_access_pages.moc"
