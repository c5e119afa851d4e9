/*
 * Tests ui::DeviceBar, which puts a caption, a device combo box and an access label into a page's
 * row layout and follows the mouse the user chose. Each setDevices call takes a list and an access
 * problem and refills the combo. It keeps the chosen id if that id is still listed, otherwise
 * takes the first readable entry, then the first locked one, and 0 when the list is empty. It
 * emits deviceChosen once per call. Child object names are built from the page name, as
 * cbx<Name>Device and lbl<Name>Access.
 */
#include "ui/device_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <vector>

using ui::DeviceBar;
using ui::DeviceEntry;
using Entries = std::vector<DeviceEntry>;

// Lets the vector of entries serve as a QTest data column.
Q_DECLARE_METATYPE(Entries)

namespace {

// Caption, list name, access-label name, then the placeholder item shown when there is no mouse.
const DeviceBar::Texts Texts{QStringLiteral("Mysz:"),
                             QStringLiteral("Mysz, której raporty są mierzone"),
                             QStringLiteral("Dostęp do myszy"),
                             {QStringLiteral("brak myszy")}};

// A readable entry with an empty reason; id 1 gives "Mysz 1 (/dev/input/event1)".
DeviceEntry Readable(int id) {
    return {id, QStringLiteral("Mysz %1 (/dev/input/event%1)").arg(id), true, {}};
}

// Not readable, with the reason the combo shows after the name.
DeviceEntry Locked(int id) {
    return {id, QStringLiteral("Mysz %1 (/dev/input/event%1)").arg(id), false,
            QStringLiteral("brak uprawnień")};
}

// A page's row of controls with the bar in it.
struct Row {
    QWidget page;
    // Created before bar, which is constructed with this layout and the page.
    QHBoxLayout* layout = new QHBoxLayout(&page);
    DeviceBar* bar;
    // The name becomes part of the child names: "Buttons" gives cbxButtonsDevice and
    // lblButtonsAccess.
    explicit Row(const char* name)
        : bar(new DeviceBar(QLatin1String(name), Texts, layout, &page)) {}
};

// The combo's item texts, in order.
QStringList Items(const QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.itemText(i);
    return items;
}

} // namespace

class TestDeviceBar : public QObject {
    Q_OBJECT

private slots:
    // A first listing, then the user's choice (0: none), then the listing
    // after a mouse came or went.
    void keepsOrMovesTheChoice_data() {
        QTest::addColumn<Entries>("first");
        QTest::addColumn<int>("picked");
        QTest::addColumn<Entries>("then");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("chosen");
        // A locked entry's item joins its name and reason with " — ".
        const QString lockedThree = QStringLiteral("Mysz 3 (/dev/input/event3) — brak uprawnień");
        const QString one = QStringLiteral("Mysz 1 (/dev/input/event1)");
        const QString two = QStringLiteral("Mysz 2 (/dev/input/event2)");
        // Mouse 3 is listed first but locked, so the choice falls on readable mouse 1.
        QTest::newRow("the first readable mouse, not a locked one above it")
            << Entries{} << 0 << Entries{Locked(3), Readable(1)} << QStringList{lockedThree, one}
            << 1;
        QTest::newRow("the user's mouse stays while another comes")
            << Entries{Readable(1), Readable(2)} << 2
            << Entries{Locked(3), Readable(1), Readable(2)} << QStringList{lockedThree, one, two}
            << 2;
        // A locked mouse picked by the user is kept rather than replaced by readable mouse 1.
        QTest::newRow("a locked mouse the user chose stays")
            << Entries{Locked(3), Readable(1)} << 3 << Entries{Locked(3), Readable(1)}
            << QStringList{lockedThree, one} << 3;
        // Mouse 2 has gone, so the first readable entry, mouse 1, is chosen even though locked
        // mouse 3 comes first.
        QTest::newRow("the user's mouse gone: the first readable one")
            << Entries{Readable(1), Readable(2)} << 2 << Entries{Locked(3), Readable(1)}
            << QStringList{lockedThree, one} << 1;
        QTest::newRow("only locked mice: the first of them")
            << Entries{} << 0 << Entries{Locked(3)} << QStringList{lockedThree} << 3;
        // An empty listing shows only the placeholder, and the chosen id becomes 0.
        QTest::newRow("no mouse at all") << Entries{Readable(1)} << 1 << Entries{}
                                         << QStringList{QStringLiteral("brak myszy")} << 0;
    }

    void keepsOrMovesTheChoice() {
        QFETCH(Entries, first);
        QFETCH(int, picked);
        QFETCH(Entries, then);
        QFETCH(QStringList, items);
        QFETCH(int, chosen);
        Row row("Buttons");
        DeviceBar& bar = *row.bar;
        auto* list = row.page.findChild<QComboBox*>(QStringLiteral("cbxButtonsDevice"));
        QVERIFY(list);
        bar.setDevices(first, QString());
        if (picked != 0) {
            // Items are found by their data, the device id, not by position.
            list->setCurrentIndex(list->findData(picked));
            QCOMPARE(bar.chosenId(), picked);
        }

        // Watching starts after the first listing, so only the second setDevices call is counted.
        QSignalSpy told(&bar, &DeviceBar::deviceChosen);
        bar.setDevices(then, QString());
        QCOMPARE(Items(*list), items);
        QCOMPARE(bar.chosenId(), chosen);
        // With no mouse, the placeholder's data also reads as 0.
        QCOMPARE(list->currentData().toInt(), chosen);
        // Told once, changed or not, so the page always knows the mouse.
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(0).toInt(), chosen);
    }

    void tellsTheUsersChoice() {
        Row row("Sensor");
        DeviceBar& bar = *row.bar;
        bar.setDevices(Entries{Readable(1), Readable(2)}, QString());
        QSignalSpy told(&bar, &DeviceBar::deviceChosen);
        // Index 1 holds Readable(2), so id 2 must be reported.
        row.page.findChild<QComboBox*>(QStringLiteral("cbxSensorDevice"))->setCurrentIndex(1);
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(0).toInt(), 2);
        QCOMPARE(bar.chosenId(), 2);
    }

    void showsWhyAMouseCannotBeRead() {
        Row row("Sensor");
        DeviceBar& bar = *row.bar;
        auto* access = row.page.findChild<QLabel*>(QStringLiteral("lblSensorAccess"));
        QVERIFY(access);
        const QString problem = QStringLiteral("Brak dostępu do /dev/input/event3.");
        // The problem text is shown as given, and an empty problem clears it again.
        bar.setDevices(Entries{Locked(3)}, problem);
        QCOMPARE(access->text(), problem);
        bar.setDevices(Entries{Readable(3)}, QString());
        QVERIFY(access->text().isEmpty());
    }

    void everyPartIsNamed() {
        Row row("Buttons");
        auto* list = row.page.findChild<QComboBox*>(QStringLiteral("cbxButtonsDevice"));
        auto* access = row.page.findChild<QLabel*>(QStringLiteral("lblButtonsAccess"));
        QVERIFY(list && access);
        QCOMPARE(list->accessibleName(), Texts.listName);
        QCOMPARE(access->accessibleName(), Texts.accessName);
        // The accessible description carries the object name.
        QCOMPARE(list->accessibleDescription(), QStringLiteral("cbxButtonsDevice"));
        QCOMPARE(access->accessibleDescription(), QStringLiteral("lblButtonsAccess"));
        // In the page's row, the line taking the room left.
        QCOMPARE(row.layout->count(), 3);
        QCOMPARE(row.layout->itemAt(1)->widget(), list);
        QCOMPARE(row.layout->itemAt(2)->widget(), access);
        QCOMPARE(row.layout->stretch(2), 1);
        // The caption leads to the list (Alt and its letter, and screen readers).
        const QList<QLabel*> labels = row.page.findChildren<QLabel*>();
        // The caption is found by its text, since it has no object name to search by.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
            return label->text() == Texts.caption && label->buddy() == list;
        }));
    }
};

QTEST_MAIN(TestDeviceBar)
#include "test_device_bar.moc"
