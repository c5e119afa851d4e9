// The measuring and about tabs driven through the form's window, as the
// platform delivers events: presses, moves, releases, double clicks.
#include "form_fixture.h"

#include "about/emblem_renderer.h"
#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/paint_box.h"
#include "ui/radio_group.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>

using Lights = std::array<std::int32_t, 3>;

class TestFormTabs : public QObject {
    Q_OBJECT
    FormFixture fixture;
    TfrmTrevalo* f = nullptr;

    QWindow* window() const { return f->windowHandle(); }
    QPoint at(QWidget* w, QPoint p) const { return w->mapTo(f, p); }
    void move(QWidget* w, QPoint p) { QTest::mouseMove(window(), at(w, p)); }
    void press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(window(), b, {}, at(w, p));
    }
    void release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(window(), b, {}, at(w, p));
    }
    void click(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(window(), b, {}, at(w, p));
    }
    void showTab(QWidget* page) {
        f->pctrlTrevalo->setCurrentWidget(page);
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCoreApplication::processEvents();
    }
    static bool black(const measure::Surface& s, int x, int y) {
        return s.pixel(x, y) == measure::Black;
    }

private slots:
    void init() {
        f = &fixture.show({1024, 779});
        fixture.opened.clear();
    }
    void cleanup() { fixture.form.reset(); }

    void traceDotsOnlyWhileAButtonIsHeld() {
        showTab(f->tshMouseBA);
        const measure::Surface& area = f->pbxAccArea->surface();
        move(f->pbxAccArea, {100, 100});
        press(f->pbxAccArea, {100, 100});
        QVERIFY(!black(area, 100, 100)); // a press alone plots nothing
        for (int i = 1; i <= 5; ++i)
            move(f->pbxAccArea, {100 + 4 * i, 100 + i});
        release(f->pbxAccArea, {120, 105});
        move(f->pbxAccArea, {130, 110});
        for (int i = 1; i <= 5; ++i)
            QVERIFY(black(area, 100 + 4 * i, 100 + i));
        QVERIFY(!black(area, 102, 100));      // dots are never joined
        QVERIFY(!black(area, 130, 110));      // nothing after the release
        QCOMPARE(f->trace.TracePenDown(), 0); // and the flag follows the events
        // The magnifier shows the neighbourhood of the last position, where
        // the dot at (120, 105) lies: an 8 x 8 block or so of black.
        const measure::Surface& zoom = f->pbxAccZoom->surface();
        int blackInside = 0;
        for (int y = 1; y < zoom.height() - 2; ++y)
            for (int x = 1; x < zoom.width() - 2; ++x)
                blackInside += black(zoom, x, y);
        QVERIFY(blackInside >= 49 && blackInside <= 81);
    }

    // X11 grabs the pointer for whichever button pressed, so the release
    // outside the area reaches it and lifts the pen: moves after it never
    // plot with no button held.
    void releaseOutsideTheAreaLiftsThePen() {
        showTab(f->tshMouseBA);
        move(f->pbxAccArea, {50, 50});
        press(f->pbxAccArea, {50, 50}, Qt::RightButton);
        move(f->pbxAccArea, {-20, 50});
        release(f->pbxAccArea, {-20, 50}, Qt::RightButton);
        QCOMPARE(f->trace.TracePenDown(), 0);
        QVERIFY(!f->pumAccBack->isVisible());
        move(f->pbxAccArea, {60, 60});
        QVERIFY(!black(f->pbxAccArea->surface(), 60, 60));
    }

    void clearEmptiesBothBoxesAndResetsTheReadout() {
        showTab(f->tshMouseDPI);
        click(f->pbxMouseRes, {100, 50});
        click(f->pbxMouseRes, {300, 50});
        move(f->pbxMouseRes, {310, 60});
        QCOMPARE(f->lblMouseDPI->text(), QStringLiteral("400"));
        showTab(f->tshMouseBA);
        move(f->pbxAccArea, {40, 40});
        press(f->pbxAccArea, {40, 40});
        move(f->pbxAccArea, {41, 40});
        release(f->pbxAccArea, {41, 40});
        click(f->pbxAccArea, {41, 40}, Qt::RightButton);
        QTRY_VERIFY(f->pumAccBack->isVisible());
        f->mitClear->trigger();
        f->pumAccBack->hide();
        QVERIFY(!black(f->pbxAccArea->surface(), 41, 40));
        QVERIFY(black(f->pbxAccArea->surface(), 0, 0)); // the frame stays
        QVERIFY(!black(f->pbxMouseRes->surface(), 200, 50));
        QCOMPARE(f->lblMouseDPI->text(), QStringLiteral("0"));
        QCOMPARE(f->lblMouseDPIx0->text(), QStringLiteral("0"));
        QCOMPARE(f->resMeter.ResClickCount(), 0);
    }

    void resolutionFromTwoClicks_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("x0");
        QTest::addColumn<int>("x1");
        QTest::addColumn<QString>("dpi");
        QTest::newRow("1 inch") << 0 << 100 << 500 << QStringLiteral("400");
        QTest::newRow("half an inch") << 1 << 100 << 500 << QStringLiteral("800");
        QTest::newRow("half an inch leftwards") << 1 << 100 << 60 << QStringLiteral("80");
        QTest::newRow("quarter inch") << 2 << 300 << 100 << QStringLiteral("800");
    }
    void resolutionFromTwoClicks() {
        QFETCH(int, item);
        QFETCH(int, x0);
        QFETCH(int, x1);
        QFETCH(QString, dpi);
        showTab(f->tshMouseDPI);
        f->gbxResLength->setItemIndex(item);
        click(f->pbxMouseRes, {x0, 100});
        move(f->pbxMouseRes, {(x0 + x1) / 2, 120});
        QCOMPARE(f->lblMouseDPIx0->text(), QString::number(x0));
        click(f->pbxMouseRes, {x1, 140});
        QCOMPARE(f->lblMouseDPI->text(), QStringLiteral("0")); // shown at the next move
        move(f->pbxMouseRes, {x1 + 5, 150});
        QCOMPARE(f->lblMouseDPIx1->text(), QString::number(x1));
        QCOMPARE(f->lblMouseDPI->text(), dpi);
        QCOMPARE(f->resMeter.ResClickCount(), 0);
    }

    void aboutTabRunsTheTimer() {
        QVERIFY(!f->Timer1->isActive());
        showTab(f->tshAbout);
        QVERIFY(f->Timer1->isActive());
        QTRY_VERIFY(f->frameRate.FrameIndex > 0 || f->frameRate.FpsValue > 0);
        click(f->pbxBump, {100, 50});
        QVERIFY(!f->Timer1->isActive());
        showTab(f->tshMouseFR);
        QVERIFY(!f->Timer1->isActive());
        showTab(f->tshAbout);
        QVERIFY(f->Timer1->isActive()); // returning always animates again
        // The rule follows the about page, not its place among the tabs.
        for (QWidget* other : {f->tshAnalysis, f->tshButtons, f->tshSensor}) {
            showTab(other);
            QVERIFY(!f->Timer1->isActive());
        }
    }

    // Stopped by a click, the emblem is lit by one white light at the
    // pointer: the frame the renderer computes for that light.
    void pointerLightShowsTheRenderedFrame() {
        showTab(f->tshAbout);
        click(f->pbxBump, {10, 10});
        QVERIFY(!f->Timer1->isActive());
        move(f->pbxBump, {100, 50});
        QCOMPARE(f->lights.LightX, (std::array<std::int32_t, 3>{400, 400, 400}));
        QCOMPARE(f->lights.LightY, (std::array<std::int32_t, 3>{50, 50, 50}));

        measure::Surface expected(309, 402, measure::Black);
        about::RenderEmblem(f->emblem, f->lights.LightX.data(), f->lights.LightY.data(),
                            expected.bits(), expected.bytesPerLine(), 309, 402);
        const measure::Surface& shown = f->pbxBump->surface();
        int differing = 0;
        for (int y = 0; y < 402; ++y)
            for (int x = 0; x < 309; ++x)
                if (!(x >= 284 && y >= 387)) // the frame-rate readout's corner
                    differing += shown.pixel(x, y) != expected.pixel(x, y);
        QCOMPARE(differing, 0);
        const measure::Pixel centre = shown.pixel(100, 50);
        QCOMPARE(centre & 0xff, (centre >> 8) & 0xff); // white: equal channels
        QCOMPARE(centre & 0xff, (centre >> 16) & 0xff);

        // While the lights animate, the pointer changes nothing.
        click(f->pbxBump, {100, 50});
        move(f->pbxBump, {20, 20});
        QVERIFY(f->lights.LightX[0] != 80 || f->lights.LightY[0] != 20);
    }

    // The frame-rate readout is drawn in white after the frame, from
    // (width - 25, height - 15) on: outside that corner the bitmap shown is
    // the renderer's frame; inside it the pixels that differ have been
    // lightened evenly, channels that were equal staying equal (a white pen
    // over dark ground draws grey, over red ground pink), and the text's
    // strokes come close to white.
    void frameRateReadoutOnTheFrame_data() {
        QTest::addColumn<Lights>("lightX");
        QTest::addColumn<Lights>("lightY");
        constexpr std::int32_t far = -100000;
        QTest::newRow("dark corner") << Lights{400, 400, 400} << Lights{50, 50, 50};
        QTest::newRow("red light on the corner")
            << Lights{4 * 290, far, far} << Lights{390, far, far};
    }
    void frameRateReadoutOnTheFrame() {
        QFETCH(Lights, lightX);
        QFETCH(Lights, lightY);
        const int w = 309;
        const int h = 402;
        const QRect readout(w - 25, h - 15, 25, 15);
        showTab(f->tshAbout);
        f->Timer1->stop(); // no animation frame over this one
        f->Bump(lightX.data(), lightY.data());

        measure::Surface expected(w, h, measure::Black);
        about::RenderEmblem(f->emblem, lightX.data(), lightY.data(), expected.bits(),
                            expected.bytesPerLine(), w, h);
        const measure::Surface& shown = f->pbxBump->surface();
        QRect written;
        int nearlyWhite = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const measure::Pixel is = shown.pixel(x, y);
                const measure::Pixel was = expected.pixel(x, y);
                if (is == was)
                    continue;
                QVERIFY2(
                    readout.contains(x, y),
                    qPrintable(QString("pixel (%1, %2) differs from the frame").arg(x).arg(y)));
                const int blue = is & 0xff, green = is >> 8 & 0xff, red = is >> 16 & 0xff;
                QVERIFY(blue >= int(was & 0xff) && green >= int(was >> 8 & 0xff) &&
                        red >= int(was >> 16 & 0xff));
                if ((was & 0xff) == (was >> 8 & 0xff))
                    QCOMPARE(blue, green);
                if ((was >> 8 & 0xff) == (was >> 16 & 0xff))
                    QCOMPARE(green, red);
                nearlyWhite += std::min({blue, green, red}) >= 0xc0;
                written |= QRect(x, y, 1, 1);
            }
        QVERIFY(nearlyWhite > 0);
        // The text starts at the corner's left and near its top.
        QVERIFY2(written.left() <= readout.left() + 2 && written.top() <= readout.top() + 5,
                 qPrintable(QString("text at (%1, %2)").arg(written.left()).arg(written.top())));
    }

    // A readout wider than the corner ("977.0" at a thousand frames a
    // second) moves left so that it ends inside the emblem, whole.
    void wideFrameRateReadoutIsWhole() {
        const int w = 309;
        showTab(f->tshAbout);
        f->Timer1->stop();
        const std::array<std::int32_t, 3> dark{400, 400, 400};
        const std::array<std::int32_t, 3> top{50, 50, 50};
        f->Bump(dark.data(), top.data());
        measure::Surface plain(w, 402, measure::Black);
        about::RenderEmblem(f->emblem, dark.data(), top.data(), plain.bits(), plain.bytesPerLine(),
                            w, 402);
        f->frameRate.FpsValue = 977.0f;
        f->Bump(dark.data(), top.data());
        const measure::Surface& shown = f->pbxBump->surface();
        QRect written;
        for (int y = 387; y < 402; ++y)
            for (int x = 0; x < w; ++x)
                if (shown.pixel(x, y) != plain.pixel(x, y))
                    written |= QRect(x, y, 1, 1);
        const QFontMetrics metrics(ui::PixelFont(QStringLiteral("Tahoma"), 11));
        const int textWidth = metrics.horizontalAdvance(QStringLiteral("977.0"));
        QVERIFY2(textWidth > 25, "the readout fits the corner: nothing to test");
        // Its strokes span nearly the whole text, not just the 25 pixels
        // left to the edge.
        QVERIFY2(written.width() >= textWidth - 4,
                 qPrintable(QString("%1 of %2 pixels drawn").arg(written.width()).arg(textWidth)));
    }

    void linkStylesFollowThePointer() {
        showTab(f->tshAbout);
        QLabel* mail = f->lblEMail;
        QVERIFY(!mail->font().underline() && !mail->font().bold());
        QVERIFY(f->Label12->font().bold());
        move(mail, {5, 5});
        QVERIFY(mail->font().underline());
        press(mail, {5, 5});
        QVERIFY(mail->font().italic() && !mail->font().underline());
        release(mail, {5, 5});
        QVERIFY(!mail->font().italic() && !mail->font().underline());
        QCOMPARE(fixture.opened,
                 QList<QUrl>{QUrl(QStringLiteral("mailto:autor@example.org?Subject=Kestovan"))});

        move(f->Label12, {5, 5});
        QVERIFY(f->Label12->font().underline() && f->Label12->font().bold());
        move(f->Label9, {2, 2}); // another label: nothing changes
        QVERIFY(f->Label12->font().underline());
        move(f->tshAbout, {2, 2}); // the bare sheet resets both links
        QVERIFY(!f->Label12->font().underline() && f->Label12->font().bold());
    }

    void linksOpenOncePerClick() {
        showTab(f->tshAbout);
        QTest::mouseDClick(window(), Qt::LeftButton, {}, at(f->Label12, {5, 5}));
        QCOMPARE(fixture.opened, QList<QUrl>{QUrl(QStringLiteral("https://forum.example.org/"))});
        fixture.opened.clear();
        // Released outside, or with another button: nothing opens.
        press(f->Label12, {5, 5});
        move(f->tshAbout, {2, 2});
        release(f->tshAbout, {2, 2});
        click(f->Label12, {5, 5}, Qt::RightButton);
        QVERIFY(fixture.opened.isEmpty());
        QVERIFY(f->Label12->font().bold() && !f->Label12->font().italic());
    }
};

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    TestFormTabs test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_form_tabs.moc"
