/*
 * Drives about::LightAnimation and checks its three lights' coordinates in LightX and LightY.
 * Fixed positions after one to three tick(616, 201) calls pin the motion, phases set near powers
 * of two show float steps being lost, and pointerLight rows check how a pointer position in a box
 * is scaled onto the picture. The last test checks that pointerLight leaves the phases that tick
 * advances untouched.
 */
#include "about/light_animation.h"

#include <QTest>

#include <array>
#include <limits>

using about::LightAnimation;
using Positions = std::array<std::int32_t, 3>;

Q_DECLARE_METATYPE(Positions)

class TestLightAnimation : public QObject {
    Q_OBJECT

private slots:
    void ticks_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<Positions>("x");
        QTest::addColumn<Positions>("y");
        // Each light has its own phase, so the three coordinates differ after a single tick.
        QTest::newRow("first") << 1 << Positions{1226, 1224, 1227} << Positions{223, 231, 229};
        QTest::newRow("second") << 2 << Positions{1211, 1200, 1214} << Positions{244, 260, 256};
        QTest::newRow("third") << 3 << Positions{1185, 1162, 1192} << Positions{266, 288, 282};
    }
    void ticks() {
        QFETCH(int, ticks);
        LightAnimation lights;
        for (int i = 0; i < ticks; ++i)
            lights.tick(616, 201);
        QTEST(lights.LightX, "x");
        QTEST(lights.LightY, "y");
    }

    // Phases are single precision and never reduced: once a step is less
    // than half the float spacing at the phase, that coordinate stands still.
    void phasesStopGrowing_data() {
        // At 2^21 the float spacing is 0.25, so a step must exceed 0.125 to move the phase: 0.13
        // does and 0.11 does not. Just below 2^21 the spacing is 0.125, so both move, and at 2^22
        // it is 0.5, so neither does.
        QTest::addColumn<float>("phase");
        QTest::addColumn<bool>("yMoves"); // LightPhaseY[0], step 0.11
        QTest::addColumn<bool>("xMoves"); // LightPhaseX[0], step 0.13
        QTest::newRow("below 2^21") << 2097151.75f << true << true;
        QTest::newRow("2^21") << 2097152.0f << false << true;
        QTest::newRow("2^22") << 4194304.0f << false << false;
    }
    void phasesStopGrowing() {
        QFETCH(float, phase);
        QFETCH(bool, yMoves);
        QFETCH(bool, xMoves);
        LightAnimation lights;
        lights.LightPhaseY[0] = phase;
        lights.LightPhaseX[0] = phase;
        lights.tick(616, 201);
        QCOMPARE(lights.LightPhaseY[0] != phase, yMoves);
        QCOMPARE(lights.LightPhaseX[0] != phase, xMoves);
    }

    void pointer_data() {
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("py");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<int>("boxHeight");
        QTest::addColumn<int>("lightX");
        QTest::addColumn<int>("lightY");
        // Taken from the rows, x is 4 * (px * 309 / boxWidth) and y is py * 402 / boxHeight in int
        // arithmetic: 100 * 309 / 309 * 4 = 400. Positions outside the box are not clamped.
        QTest::newRow("over the emblem") << 100 << 50 << 309 << 402 << 400 << 50;
        QTest::newRow("left of it, captured") << -7 << -3 << 309 << 402 << -28 << -3;
        QTest::newRow("beyond it, captured") << 5000 << 900 << 309 << 402 << 20000 << 900;
        // 101 * 309 / 618 = 50.5 truncates to 50, times 4 gives 200; 51 * 402 / 804 = 25.5 gives
        // 25.
        QTest::newRow("box twice the size") << 101 << 51 << 618 << 804 << 200 << 25;
        // -1.5 truncates to -1 on both axes, giving -4 for x after the factor of 4.
        QTest::newRow("truncated toward zero") << -3 << -3 << 618 << 804 << -4 << -1;
        // 309 * 7000000 wraps in 32 bits to -2131967296.
        QTest::newRow("product wraps")
            << 7000000 << 0 << 309 << 402 << 4 * (-2131967296 / 309) << 0;
    }
    void pointer() {
        QFETCH(int, px);
        QFETCH(int, py);
        QFETCH(int, boxWidth);
        QFETCH(int, boxHeight);
        QFETCH(int, lightX);
        QFETCH(int, lightY);
        LightAnimation lights;
        lights.tick(616, 201);
        lights.pointerLight(px, py, boxWidth, boxHeight, 309, 402);
        // The pointer puts all three lights on the same point.
        QCOMPARE(lights.LightX, (Positions{lightX, lightX, lightX}));
        QCOMPARE(lights.LightY, (Positions{lightY, lightY, lightY}));
    }

    // The pointer light moves no phase: the next tick goes on from the last.
    void pointerKeepsPhases() {
        LightAnimation lights;
        lights.tick(616, 201);
        lights.pointerLight(10, 10, 309, 402, 309, 402);
        lights.tick(616, 201);
        // These are the "second" row's values, as if the pointer call had never happened.
        QCOMPARE(lights.LightX, (Positions{1211, 1200, 1214}));
        QCOMPARE(lights.LightY, (Positions{244, 260, 256}));
    }
};

QTEST_APPLESS_MAIN(TestLightAnimation)
#include "test_light_animation.moc"
