// The form as start-up leaves it, the report-rate tab, the layout pass on
// the real widgets, and failures.
#include "form_fixture.h"

#include "app/layout_pass.h"
#include "ui/application.h"
#include "ui/paint_box.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/rate_list_view.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <stdexcept>

// QtTest runs the slots in declaration order, and cleanup() runs after each test function and
// after each data row. Resetting fixture.form there drops the form that the row used.
class TestForm : public QObject {
    Q_OBJECT
    FormFixture fixture;

private slots:
    void cleanup() { fixture.form.reset(); }

    // The timers must be stopped at start-up, with intervals of 1 ms and 500 ms. HalfHeight is
    // half the emblem's 402-pixel height: 201.
    void startsOnTheFirstTabWithTimersStopped() {
        TfrmTrevalo& f = fixture.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Kestovan ver. 0.0.7a"));
        QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(f.pctrlTrevalo->currentIndex(), 0);
        QVERIFY(!f.Timer1->isActive());
        QCOMPARE(f.Timer1->interval(), 1);
        QVERIFY(!f.tmrMouseFR->isActive());
        QCOMPARE(f.tmrMouseFR->interval(), 500);
        QCOMPARE(timing::CpuHz, std::int64_t(3000000000));
        QCOMPARE(f.EmblemBitmap.width(), 309);
        QCOMPARE(f.EmblemBitmap.height(), 402);
        QCOMPARE(f.emblem.HalfWidthBytes, 616);
        QCOMPARE(f.emblem.HalfHeight, 201);
        QCOMPARE(f.gbxResLength->itemIndex(), 1);
    }

    // There is one row per label, named by its object name, so a failing row names the label. The
    // texts are compared exactly, including the trailing and leading spaces in the thanks line.
    void texts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const std::pair<const char*, const char*> rows[] = {
            {"labMouseAvg", "pomiar..."},
            {"Label4", "AVG:"},
            {"lblMouseDPI", "0"},
            {"lblMouseDPIx0", "0"},
            {"lblMouseDPIx1", "0"},
            {"lblMsDPIx0", "Punkt początkowy:"},
            {"lblMsDPIx1", "Punkt końcowy:"},
            {"lblMsDPI", "Zmierzone DPI:"},
            {"Label5", "Kestovan"},
            {"Label6", "ver. 0.0.7a"},
            {"Label8", "by"},
            {"Label1", "Brezzik Software & Hardware"},
            {"Label9", "e-mail:"},
            {"Label2", "Podziękowania dla "},
            {"Label10", " oraz "},
            {"Label11", " z forum "},
            {"Label13", "za pomysł na benchmark myszy"},
        };
        for (const auto& [name, text] : rows)
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(text);
    }
    void texts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TfrmTrevalo& f = fixture.show();
        auto* label = f.findChild<QLabel*>(name);
        // This fails the row instead of dereferencing null when a label is renamed or missing.
        QVERIFY(label);
        QCOMPARE(label->text(), text);
    }

    void tabsAndBoxes() {
        TfrmTrevalo& f = fixture.show();
        const QStringList tabs{QStringLiteral("Odświeżanie"),   QStringLiteral("Interpolacja"),
                               QStringLiteral("Rozdzielczość"), QStringLiteral("Analiza"),
                               QStringLiteral("Przyciski"),     QStringLiteral("Czujnik"),
                               QStringLiteral("O programie")};
        // The count is compared first, so the loop only indexes tabs that exist.
        QCOMPARE(f.pctrlTrevalo->count(), tabs.size());
        for (int i = 0; i < tabs.size(); ++i)
            QCOMPARE(f.pctrlTrevalo->tabText(i), tabs[i]);
        QCOMPARE(f.gbxMouseFR->title(), QStringLiteral("Wynik pomiaru:"));
        QCOMPARE(f.gbxResResult->title(), QStringLiteral("Wynik pomiaru rozdzielczości:"));
        QCOMPARE(f.gbxResLength->title(), QStringLiteral("Długość przesunięcia myszki:"));
        QCOMPARE(f.mitClear->text(), QStringLiteral("Czyść"));
        // The popup menu behind the trace area must hold exactly one action.
        QCOMPARE(f.pumAccBack->actions().size(), 1);
        QCOMPARE(f.pbxBump->size(), QSize(309, 402));
        QCOMPARE(f.pbxAccZoom->size(), QSize(205, 205));
    }

    // One maker's CPI for the program: entered on either tab, both show it.
    void oneMakerCpiOnBothTabs() {
        TfrmTrevalo& f = fixture.show();
        auto* sensor = f.findChild<QSpinBox*>(QStringLiteral("spnSensorAdvertised"));
        auto* analysis = f.findChild<QSpinBox*>(QStringLiteral("spnAnCpi"));
        QVERIFY(sensor && analysis);
        sensor->setValue(1600);
        QCOMPARE(analysis->value(), 1600);
        analysis->setValue(800);
        QCOMPARE(sensor->value(), 800);
        analysis->setValue(0);
        QCOMPARE(sensor->value(), 0);
    }

    // Every move over the panel is one entry; the average shows from the
    // 101st sample on (the first sample's rate is 0, after the whole counter
    // value), once per display frame.
    void everyMoveIsOneEntry() {
        TfrmTrevalo& f = fixture.show();
        // x runs over 10..59 and y is 10 for the first 50 moves and 11 after, so no two
        // consecutive positions coincide and none is dropped as a repeat.
        for (int i = 0; i < 100; ++i)
            QTest::mouseMove(f.pnlMouseFR, QPoint(10 + i % 50, 10 + i / 50));
        QCOMPARE(f.rateLog.size(), std::size_t(100));
        QCOMPARE(f.lbxCurrMFR->rowCount(), std::size_t(100));
        // The selection follows the newest entry, row 99 of 100.
        QCOMPARE(f.lbxCurrMFR->selectedRow(), std::optional<std::size_t>(99));
        // After 100 samples and 50 ms the label still reads "pomiar...". Only the 101st move makes
        // the average appear, and QTRY_VERIFY waits for the display frame that shows it.
        QTest::qWait(50);
        QCOMPARE(f.labMouseAvg->text(), QStringLiteral("pomiar..."));
        QTest::mouseMove(f.pnlMouseFR, QPoint(200, 200));
        QTRY_VERIFY(f.labMouseAvg->text().endsWith(QStringLiteral(" Hz")));
        QCOMPARE(f.rateLog.size(), std::size_t(101));
    }

    // Moves over the result box, its list or its labels are not samples:
    // sent through the window, as the pointer sends them, each reaches
    // whatever lies under it, which would be the panel if the panel covered
    // the box or held the pointer after its buttons were released.
    void movesOverTheResultBoxAreNoSamples_data() {
        QTest::addColumn<QString>("under");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("dragFromThePanel");
        // Each of the three targets is tried with and without a preceding drag, giving six rows.
        for (bool drag : {false, true}) {
            const char* how = drag ? "after a drag from the panel" : "straight from the panel";
            QTest::addRow("box's edge, %s", how)
                << QStringLiteral("gbxMouseFR") << QPoint(2, 100) << drag;
            QTest::addRow("list, %s", how)
                << QStringLiteral("lbxCurrMFR") << QPoint(30, 30) << drag;
            QTest::addRow("AVG label, %s", how) << QStringLiteral("Label4") << QPoint(3, 3) << drag;
        }
    }
    void movesOverTheResultBoxAreNoSamples() {
        QFETCH(QString, under);
        QFETCH(QPoint, at);
        QFETCH(bool, dragFromThePanel);
        TfrmTrevalo& f = fixture.show();
        auto* target = f.findChild<QWidget*>(under);
        QVERIFY(target);
        // childAt confirms that the point really lands on the target or on one of its children;
        // otherwise the row would be testing a different widget.
        const QPoint there = target->mapTo(&f, at);
        QWidget* top = f.childAt(there); // the list's viewport over the list
        QVERIFY(top == target || target->isAncestorOf(top));
        QWindow* window = f.windowHandle();
        // The pointer starts where the last row left it, which this row never
        // moves to: a move to where the pointer already is would be dropped.
        const QPoint onThePanel = f.pnlMouseFR->mapTo(&f, QPoint(300, 300));
        QTest::mouseMove(window, onThePanel);
        // Exactly one sample here shows that the row's form started with an empty log.
        QCOMPARE(f.rateLog.size(), std::size_t(1));
        // The press on the panel and the release over the target end the drag there. Later moves
        // must then go to the target, not to the panel that held the pointer.
        if (dragFromThePanel) {
            QTest::mousePress(window, Qt::LeftButton, {}, onThePanel);
            QTest::mouseMove(window, there);
            QTest::mouseRelease(window, Qt::LeftButton, {}, there);
        }
        // Whatever the drag itself logged becomes the baseline; only the three moves after it must
        // add nothing.
        const std::size_t samples = f.rateLog.size();
        for (int i = 0; i < 3; ++i)
            QTest::mouseMove(window, there + QPoint(i, i));
        QCOMPARE(f.rateLog.size(), samples);
        // The +5 offset keeps this move from landing where the pointer already is.
        QTest::mouseMove(window, onThePanel + QPoint(5, 5));
        QCOMPARE(f.rateLog.size(), samples + 1); // and the panel still counts
    }

    void layoutMatchesThePassAndIsStable() {
        TfrmTrevalo& f = fixture.show({1024, 779});
        const QSize sheet = f.tshMouseFR->size();
        // At a 1024 x 779 client the tab control is 30 pixels shorter, 749; the 1600 x 1000 resize
        // below gives 970 by the same rule.
        QCOMPARE(f.pctrlTrevalo->geometry(), QRect(0, 0, 1024, 749));
        // The panel leaves 94 pixels on the right, and the result box starts at width - 89, 5
        // pixels past the panel.
        QCOMPARE(f.pnlMouseFR->geometry(), QRect(0, 0, sheet.width() - 94, sheet.height()));
        QCOMPARE(f.gbxMouseFR->geometry().left(), sheet.width() - 89);
        QCOMPARE(f.pbxAccArea->geometry(), QRect(2, 2, sheet.width() - 4, sheet.height() - 4));
        // bottomRight() is inclusive, so adding (1, 1) gives the exclusive corner, 4 pixels in
        // from the sheet on both axes.
        QCOMPARE(f.pbxAccZoom->geometry().bottomRight() + QPoint(1, 1),
                 QPoint(sheet.width() - 4, sheet.height() - 4));
        // Within its sheet, its right border in view.
        QCOMPARE(f.pbxMouseRes->geometry(), QRect(2, 2, sheet.width() - 4, 749 - 89 - 40 - 4));

        // A second pass with the same sizes moves nothing and repaints nothing.
        int paints = 0;
        // The filter counts only Paint events sent to the form itself. It returns false, so they
        // are still delivered.
        struct Counter : QObject {
            int* n;
            bool eventFilter(QObject*, QEvent* e) override {
                *n += e->type() == QEvent::Paint;
                return false;
            }
        } counter;
        counter.n = &paints;
        f.installEventFilter(&counter);
        const QRect before = f.GroupBox2->geometry();
        // Calling FormPaint directly with the form as sender runs the layout pass again at
        // unchanged sizes.
        f.FormPaint(&f);
        QCOMPARE(f.GroupBox2->geometry(), before);
        // The wait gives any repaint queued by the pass time to arrive and be counted.
        QTest::qWait(50);
        QCOMPARE(paints, 0);
    }

    void resizingRelaysOut() {
        TfrmTrevalo& f = fixture.show({1024, 779});
        f.resize(1600, 1000);
        // QTRY is needed because the resize reaches the widgets through the event loop.
        QTRY_COMPARE(f.pctrlTrevalo->size(), QSize(1600, 970));
        const QSize sheet = f.tshMouseFR->size();
        QCOMPARE(f.pbxAccArea->size(), sheet - QSize(4, 4));
        // A hidden box takes its new size, and its surface, when shown.
        f.pctrlTrevalo->setCurrentIndex(1);
        // The hidden box's surface is compared only after the switch, since it takes its new size
        // when shown. The pixel at (0, 0) is the black frame and (100, 100) the white inside.
        QTRY_COMPARE(f.pbxAccArea->surface().width(), sheet.width() - 4);
        QCOMPARE(f.pbxAccArea->surface().pixel(100, 100), measure::White);
        QTRY_COMPARE(f.pbxAccArea->surface().pixel(0, 0), measure::Black);
    }

    // One resource does not exist; the other exists but is a PNG icon, not the emblem bitmap. Each
    // must produce a message containing the given words.
    void damagedEmblemStopsStartUpWithAMessage_data() {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QStringLiteral(":/res/none.bmp")
                                 << QStringLiteral("cannot be read");
        QTest::newRow("not a picture")
            << QStringLiteral(":/res/kestovan-16.png") << QStringLiteral("damaged");
    }
    void damagedEmblemStopsStartUpWithAMessage() {
        QFETCH(QString, resource);
        QFETCH(QString, message);
        try {
            // The form is built directly with environment(resource) rather than through show(), so
            // the constructor itself must throw. Reaching QFAIL means it did not, and any other
            // exception type escapes and fails the test.
            TfrmTrevalo f(fixture.environment(resource));
            QFAIL("start-up went on without the emblem");
        } catch (const std::runtime_error& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
    }

    // An exception escaping a handler is shown, and the form goes on.
    void handlerFailureIsShown() {
        TfrmTrevalo& f = fixture.show();
        QStringList shown;
        // The hook collects messages instead of showing them. It is set back to nullptr at the
        // end, so later tests never call a lambda whose captured list is gone.
        ui::SetExceptionDisplay([&](const QString& m) { shown << m; });
        // A zero-delay single shot throws from inside the event loop, the way a handler would;
        // QTRY_COMPARE spins the loop until it runs.
        QTimer::singleShot(0, &f, [] { throw std::runtime_error("boom"); });
        QTRY_COMPARE(shown, QStringList{QStringLiteral("boom")});
        // After the exception the panel still logs the move as the one sample.
        QTest::mouseMove(f.pnlMouseFR, QPoint(5, 5));
        QCOMPARE(f.rateLog.size(), std::size_t(1));
        ui::SetExceptionDisplay(nullptr);
    }
};

int main(int argc, char** argv) {
    // The program's own ui::Application is built here, instead of using QTEST_MAIN, so the forms
    // run under the same application class as the program.
    ui::Application app(argc, argv);
    TestForm test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_form.moc"
