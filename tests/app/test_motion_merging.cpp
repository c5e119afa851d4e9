// Runs on a real X server (Xvfb): only the X11 platform merges motion events.
#include "app/startup.h"
#include "ui/application.h"

#include <QMouseEvent>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

class MoveCounter : public QWidget {
public:
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

// Queues `count` pointer moves on the server before the program reads any
// of them, which is what a slow handler sees at a high report rate.
void InjectMoves(Display* display, QPoint origin, int count) {
    for (int i = 0; i < count; ++i)
        XTestFakeMotionEvent(display, -1, origin.x() + 10 + i % 200, origin.y() + 10 + i / 200,
                             CurrentTime);
    XSync(display, False);
}

int DeliveredMoves(bool merging) {
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, merging);
    MoveCounter widget;
    widget.setMouseTracking(true);
    widget.setGeometry(0, 0, 400, 400);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return -1;
    Display* display = XOpenDisplay(nullptr);
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    XTestFakeMotionEvent(display, -1, origin.x() + 5, origin.y() + 5, CurrentTime);
    XSync(display, False);
    QTest::qWait(100);
    widget.moves = 0;

    InjectMoves(display, origin, 1000);
    int seen = -1;
    while (seen != widget.moves) {
        seen = widget.moves;
        QTest::qWait(200);
    }
    XCloseDisplay(display);
    return widget.moves;
}

} // namespace

class TestMotionMerging : public QObject {
    Q_OBJECT
private slots:
    void configurationSwitchesMergingOff() {
        QVERIFY(!QApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents));
    }

    void everyQueuedMoveArrives() { QCOMPARE(DeliveredMoves(false), 1000); }

    // The same burst with Qt's default merging loses most moves: the check
    // above would fail if the configuration left merging on.
    void mergingWouldLoseMoves() { QVERIFY(DeliveredMoves(true) < 500); }
};

int main(int argc, char** argv) {
    if (!app::PrepareDisplay())
        return 77;
    ui::Application application(argc, argv);
    app::ConfigureApplication(application);
    TestMotionMerging test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_motion_merging.moc"
