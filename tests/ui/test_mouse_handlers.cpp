#include "ui/mouse_handlers.h"

#include <QMenu>
#include <QWindow>
#include <QtTest>

// The mouse rules the form's handlers rely on, driven through Qt's window
// system interface so that grabs and double clicks are Qt's own.
class TestMouseHandlers : public QObject {
    Q_OBJECT

    QWidget* window = nullptr;
    QWidget* box = nullptr;
    QWidget* neighbour = nullptr;
    QStringList log;

private slots:
    void init() {
        log.clear();
        window = new QWidget;
        window->resize(300, 200);
        box = new QWidget(window);
        box->setGeometry(10, 10, 100, 100);
        neighbour = new QWidget(window);
        neighbour->setGeometry(150, 10, 100, 100);
        auto& m = ui::Mouse(box);
        auto record = [this](const char* what) {
            return [this, what](const ui::MouseEvent& e) {
                log << QStringLiteral("%1 %2,%3").arg(QLatin1String(what)).arg(e.x).arg(e.y);
            };
        };
        m.down = record("down");
        m.move = record("move");
        m.up = record("up");
        m.click = [this] { log << QStringLiteral("click"); };
        auto& parent = ui::Mouse(window);
        parent.move = record("parent-move");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() { delete window; }

    // The pointer arrives before it presses: the first event at a new spot
    // is a move. Events go through the window, as the platform delivers them, so that
    // Qt's own grab and double-click detection take part.
    QWindow* handle() const { return window->windowHandle(); }
    QPoint at(QWidget* w, QPoint p) const { return w->mapTo(window, p); }

    void clickRunsBeforeTheRelease() {
        QTest::mousePress(handle(), Qt::LeftButton, {}, at(box, {5, 6}));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, at(box, {5, 6}));
        QCOMPARE(log, (QStringList{"move 5,6", "down 5,6", "click", "up 5,6"}));
    }

    void releaseOutsideIsNoClick() {
        QTest::mousePress(handle(), Qt::LeftButton, {}, at(box, {5, 6}));
        QTest::mouseMove(handle(), at(window, {200, 50}));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, at(window, {200, 50}));
        // The box pressed on keeps the pointer: the move and the release
        // arrive in its own coordinates, outside its rectangle.
        QCOMPARE(log, (QStringList{"down 5,6", "move 190,40", "up 190,40"}));
    }

    void rightButtonIsNoClick() {
        QTest::mouseClick(handle(), Qt::RightButton, {}, at(box, {5, 6}));
        QCOMPARE(log, (QStringList{"move 5,6", "down 5,6", "up 5,6"}));
    }

    void doubleClickIsTwoPressesAndOneClick() {
        QTest::mouseDClick(handle(), Qt::LeftButton, {}, at(box, {7, 8}));
        QCOMPARE(log,
                 (QStringList{"move 7,8", "down 7,8", "click", "up 7,8", "down 7,8", "up 7,8"}));
    }

    void movesWithoutButtonsAndNoPropagation() {
        QTest::mouseMove(handle(), at(box, {20, 30}));
        QTest::mouseMove(handle(), at(neighbour, {20, 30}));
        QTest::mouseMove(handle(), at(window, {5, 150}));
        // The box tracks moves without a button; the neighbour has no
        // handler and keeps its moves from the parent.
        QCOMPARE(log, (QStringList{"move 20,30", "parent-move 5,150"}));
    }

    void popupOpensAfterTheRelease() {
        QMenu menu;
        menu.addAction(QStringLiteral("Czyść"));
        ui::Mouse(box).popupMenu = &menu;
        ui::Mouse(box).up = [&](const ui::MouseEvent&) {
            log << (menu.isVisible() ? QStringLiteral("up with menu open") : QStringLiteral("up"));
        };
        QTest::mousePress(handle(), Qt::RightButton, {}, at(box, {5, 6}));
        QVERIFY(!menu.isVisible());
        QTest::mouseRelease(handle(), Qt::RightButton, {}, at(box, {5, 6}));
        QVERIFY(menu.isVisible());
        QCOMPARE(log.back(), QStringLiteral("up"));
        menu.hide();
    }

    void noPopupWhenReleasedOutside() {
        QMenu menu;
        ui::Mouse(box).popupMenu = &menu;
        QTest::mousePress(handle(), Qt::RightButton, {}, at(box, {5, 6}));
        QTest::mouseMove(handle(), at(window, {200, 50}));
        QTest::mouseRelease(handle(), Qt::RightButton, {}, at(window, {200, 50}));
        QVERIFY(!menu.isVisible());
    }
};

QTEST_MAIN(TestMouseHandlers)
#include "test_mouse_handlers.moc"
