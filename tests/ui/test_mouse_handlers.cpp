#include "ui/mouse_handlers.h"

#include <QMenu>
#include <QtTest>

#include <string>
#include <vector>

// The mouse rules the form's handlers rely on, driven through Qt's window
// system interface so that grabs and double clicks are Qt's own.
class TestMouseHandlers : public QObject {
    Q_OBJECT

    QWidget* window = nullptr;
    QWidget* box = nullptr;
    QWidget* neighbour = nullptr;
    std::vector<std::string> log;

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
                log.push_back(std::string(what) + " " + std::to_string(e.x) + "," +
                              std::to_string(e.y));
            };
        };
        m.down = record("down");
        m.move = record("move");
        m.up = record("up");
        m.click = [this] { log.push_back("click"); };
        auto& parent = ui::Mouse(window);
        parent.move = record("parent-move");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() { delete window; }

    void clickRunsBeforeTheRelease() {
        QTest::mousePress(box, Qt::LeftButton, {}, {5, 6});
        QTest::mouseRelease(box, Qt::LeftButton, {}, {5, 6});
        QCOMPARE(log, (std::vector<std::string>{"down 5,6", "click", "up 5,6"}));
    }

    void releaseOutsideIsNoClick() {
        QTest::mousePress(box, Qt::LeftButton, {}, {5, 6});
        QTest::mouseMove(window, {200, 50});
        QTest::mouseRelease(window, Qt::LeftButton, {}, {200, 50});
        // The box pressed on keeps the pointer: the move and the release
        // arrive in its own coordinates, outside its rectangle.
        QCOMPARE(log, (std::vector<std::string>{"down 5,6", "move 190,40", "up 190,40"}));
    }

    void rightButtonIsNoClick() {
        QTest::mouseClick(box, Qt::RightButton, {}, {5, 6});
        QCOMPARE(log, (std::vector<std::string>{"down 5,6", "up 5,6"}));
    }

    void doubleClickIsTwoPressesAndOneClick() {
        QTest::mouseDClick(box, Qt::LeftButton, {}, {7, 8});
        QCOMPARE(log, (std::vector<std::string>{"down 7,8", "click", "up 7,8", "down 7,8",
                                                "up 7,8"}));
    }

    void movesWithoutButtonsAndNoPropagation() {
        QTest::mouseMove(box, {20, 30});
        QTest::mouseMove(neighbour, {20, 30});
        QTest::mouseMove(window, {5, 150});
        // The box tracks moves without a button; the neighbour has no
        // handler and keeps its moves from the parent.
        QCOMPARE(log, (std::vector<std::string>{"move 20,30", "parent-move 5,150"}));
    }

    void popupOpensAfterTheRelease() {
        QMenu menu;
        menu.addAction(QStringLiteral("Czyść"));
        ui::Mouse(box).popupMenu = &menu;
        ui::Mouse(box).up = [&](const ui::MouseEvent&) {
            log.push_back(menu.isVisible() ? "up with menu open" : "up");
        };
        QTest::mousePress(box, Qt::RightButton, {}, {5, 6});
        QVERIFY(!menu.isVisible());
        QTest::mouseRelease(box, Qt::RightButton, {}, {5, 6});
        QVERIFY(menu.isVisible());
        QCOMPARE(log.back(), std::string("up"));
        menu.hide();
    }

    void noPopupWhenReleasedOutside() {
        QMenu menu;
        ui::Mouse(box).popupMenu = &menu;
        QTest::mousePress(box, Qt::RightButton, {}, {5, 6});
        QTest::mouseMove(window, {200, 50});
        QTest::mouseRelease(window, Qt::RightButton, {}, {200, 50});
        QVERIFY(!menu.isVisible());
    }
};

QTEST_MAIN(TestMouseHandlers)
#include "test_mouse_handlers.moc"
