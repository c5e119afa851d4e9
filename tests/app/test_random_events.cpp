// Thousands of random events sent to the real form: moves anywhere (also
// at the 32-bit limits, as a pointer grab can report them), presses and
// releases of every button in any order, double clicks, tab switches,
// resizes from a sliver to 7680 x 4320, the clear command and timer ticks.
// Nothing may crash or trip the sanitizers, and every tab's invariants
// must hold after every event. The seed is printed; pass another one as
// KESTOVAN_SEED=<n> to replay a run.
#include "form_fixture.h"

#include "ui/application.h"
#include "ui/paint_box.h"
#include "ui/panel.h"
#include "ui/rate_list_view.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <climits>
#include <random>

namespace {

// Counts what reaches a widget, before the form's own handlers see it.
class Tally : public QObject {
public:
    std::function<void(QEvent::Type)> onEvent;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        onEvent(e->type());
        return false;
    }
};

} // namespace

class TestRandomEvents : public QObject {
    Q_OBJECT
private slots:
    void survivesRandomEvents() {
        const unsigned seed = qEnvironmentVariableIsSet("KESTOVAN_SEED")
                                  ? unsigned(qEnvironmentVariableIntValue("KESTOVAN_SEED"))
                                  : 20261214u;
        constexpr int events = 4000;
        qInfo("seed %u, %d events", seed, events);
        std::mt19937 random(seed);
        auto pick = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };

        FormFixture fixture;
        TfrmTrevalo& f = fixture.show({800, 600});
        QWindow* window = f.windowHandle();

        // What the meters must have seen, kept beside them.
        std::size_t samples = 0;
        std::int8_t clicks = 0;
        Tally panel;
        panel.onEvent = [&](QEvent::Type t) { samples += t == QEvent::MouseMove; };
        f.pnlMouseFR->installEventFilter(&panel);
        Tally res;
        res.onEvent = [&](QEvent::Type t) {
            if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
                clicks = std::int8_t(clicks + 1);
            else if (t == QEvent::MouseMove && clicks == 2)
                clicks = 0;
        };
        f.pbxMouseRes->installEventFilter(&res);
        // The command may also come from the menu, opened by a right click.
        connect(f.mitClear, &QAction::triggered, this, [&] { clicks = 0; });

        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX};
        auto anywhere = [&] { return QPoint(pick(0, f.width() - 1), pick(0, f.height() - 1)); };

        for (int i = 0; i < events; ++i) {
            const int kind = pick(0, 99);
            if (kind < 45) {
                QTest::mouseMove(window, anywhere());
            } else if (kind < 55) {
                QTest::mousePress(window, buttons[pick(0, 2)], {}, anywhere());
            } else if (kind < 65) {
                QTest::mouseRelease(window, buttons[pick(0, 2)], {}, anywhere());
            } else if (kind < 68) {
                QTest::mouseDClick(window, buttons[pick(0, 2)], {}, anywhere());
            } else if (kind < 76) {
                // A grab reports positions far outside the widget; the
                // handlers take them as they come.
                const int x = extremes[pick(0, 5)];
                const int y = extremes[pick(0, 5)];
                switch (pick(0, 4)) {
                case 0:
                    f.pbxAccAreaMouseMove(f.pbxAccArea, {}, x, y);
                    break;
                case 1:
                    f.pbxMouseResMouseMove(f.pbxMouseRes, {}, x, y);
                    clicks = clicks == 2 ? 0 : clicks;
                    break;
                case 2:
                    f.pbxMouseResMouseDown(f.pbxMouseRes, Qt::LeftButton, {}, x, y);
                    clicks = std::int8_t(clicks + 1);
                    break;
                case 3:
                    f.pbxBumpMouseMove(f.pbxBump, {}, x, y);
                    break;
                default:
                    f.Zooming(x, y);
                    break;
                }
            } else if (kind < 84) {
                f.pctrlTrevalo->setCurrentIndex(pick(0, f.pctrlTrevalo->count() - 1));
            } else if (kind < 87) {
                const bool huge = pick(0, 19) == 0;
                f.resize(huge ? pick(4000, 7680) : pick(1, 1600),
                         huge ? pick(2000, 4320) : pick(1, 1000));
            } else if (kind < 89) {
                f.mitClear->trigger();
            } else if (kind < 94) {
                f.Timer1Timer(f.Timer1);
            } else {
                QCoreApplication::processEvents();
            }
            if (f.pumAccBack->isVisible())
                f.pumAccBack->hide();

            QCOMPARE(f.rateLog.size(), samples);
            QCOMPARE(f.lbxCurrMFR->rowCount(), samples);
            QCOMPARE(f.resMeter.ResClickCount(), clicks);
            QVERIFY(f.trace.TracePenDown() <= 1);
        }

        // The layout pass is idempotent whatever came before.
        QCoreApplication::processEvents();
        QList<QRect> before;
        const auto widgets = f.findChildren<QWidget*>();
        for (const QWidget* w : widgets)
            before << w->geometry();
        f.FormPaint(&f);
        for (int i = 0; i < widgets.size(); ++i)
            QCOMPARE(widgets[i]->geometry(), before[i]);
    }
};

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    TestRandomEvents test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_random_events.moc"
