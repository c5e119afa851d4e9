#include "capture/relative_motion.h"

#include <QtTest>

#include <vector>

using capture::FixedCounts;
using capture::RelativeMotion;

using Fixeds = std::vector<int>;
Q_DECLARE_METATYPE(Fixeds)

namespace {

constexpr int kUnit = 256; // one count in wl_fixed

} // namespace

class TestRelativeMotion : public QObject {
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void stamps();
    void millisecondStamps_data();
    void millisecondStamps();
};

void TestRelativeMotion::counts_data() {
    QTest::addColumn<Fixeds>("deltas");
    QTest::addColumn<Fixeds>("counts");

    QTest::newRow("whole counts pass as they are")
        << Fixeds{kUnit, -3 * kUnit, 0} << Fixeds{1, -3, 0};
    QTest::newRow("halves: one count, the rest carried")
        << Fixeds{kUnit / 2, kUnit / 2, kUnit / 2, kUnit / 2} << Fixeds{1, 0, 1, 0};
    QTest::newRow("quarters: the second makes a half, which rounds up")
        << Fixeds{kUnit / 4, kUnit / 4, kUnit / 4, kUnit / 4} << Fixeds{0, 1, 0, 0};
    QTest::newRow("negative halves") << Fixeds{-kUnit / 2, -kUnit / 2} << Fixeds{-1, 0};
    QTest::newRow("a turn back takes the carry with it")
        << Fixeds{kUnit / 2, -kUnit / 4, -kUnit / 4} << Fixeds{1, -1, 0};
    QTest::newRow("2.75 then 0.25") << Fixeds{11 * kUnit / 4, kUnit / 4} << Fixeds{3, 0};
    QTest::newRow("the smallest steps") << Fixeds(512, 1) << [] {
        Fixeds c(512, 0);
        c[127] = 1; // 128/256 rounds up, then 256 more steps make the next
        c[383] = 1;
        return c;
    }();
}

void TestRelativeMotion::counts() {
    QFETCH(Fixeds, deltas);
    QFETCH(Fixeds, counts);
    FixedCounts fixedCounts;
    Fixeds got;
    long long sum = 0;
    for (int d : deltas) {
        got.push_back(fixedCounts.take(d));
        sum += d;
    }
    QCOMPARE(got, counts);
    long long countSum = 0;
    for (int c : got)
        countSum += c;
    QVERIFY(std::abs(countSum * kUnit - sum) <= kUnit / 2);
}

void TestRelativeMotion::stamps() {
    RelativeMotion motion;
    const capture::Report r = motion.take(0x1, 0x2345'6789, 2 * kUnit, -kUnit);
    QCOMPARE(r.timeUs, 0x1'2345'6789LL);
    QCOMPARE(r.dx, 2);
    QCOMPARE(r.dy, -1);
    QCOMPARE(r.buttons, std::uint8_t(0));
    QCOMPARE(motion.take(0xffff'ffff, 0xffff'ffff, 0, 0).timeUs, -1LL);
    QCOMPARE(motion.reports(), std::size_t(2));
}

void TestRelativeMotion::millisecondStamps_data() {
    QTest::addColumn<Fixeds>("stampsUs");
    QTest::addColumn<bool>("milliseconds");

    Fixeds whole;
    Fixeds micro;
    for (int i = 0; i < int(RelativeMotion::kStampsToJudge); ++i) {
        whole.push_back(5'000'000 + 1000 * i);
        micro.push_back(5'000'000 + 125 * i);
    }
    Fixeds oneOff = whole;
    oneOff.back() += 1;
    Fixeds tooFew(whole.begin(), whole.end() - 1);
    QTest::newRow("whole milliseconds") << whole << true;
    QTest::newRow("microseconds, some whole") << micro << false;
    QTest::newRow("one stamp off the grid") << oneOff << false;
    QTest::newRow("too few to tell") << tooFew << false;
}

void TestRelativeMotion::millisecondStamps() {
    QFETCH(Fixeds, stampsUs);
    QFETCH(bool, milliseconds);
    RelativeMotion motion;
    for (int us : stampsUs)
        motion.take(0, std::uint32_t(us), kUnit, 0);
    QCOMPARE(motion.millisecondStamps(), milliseconds);
}

QTEST_APPLESS_MAIN(TestRelativeMotion)
#include "test_relative_motion.moc"
