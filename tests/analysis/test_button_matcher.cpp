/*
 * Checks how MatchPresses pairs presses seen at the device with presses seen by a window, and how
 * HiddenChatter picks out chatter the window never got. Presses parses the short text form of each
 * side, Letters turns the per-press result into a string of Y, N and P, and each row gives both
 * sides, a current time and the expected hidden counts for left and right.
 */
#include "analysis/press_matcher.h"

#include <QtTest>

using analysis::Press;
using analysis::Seen;

namespace {

// "<time µs> <button letter>[*]" per press, comma-separated; * marks chatter.
std::vector<Press> Presses(const QString& text) {
    // A letter's index in this string is cast straight to capture::Button, so the order must
    // follow that enum.
    static const QString Letters = QStringLiteral("LRMSE");
    std::vector<Press> presses;
    for (const QString& entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        presses.push_back({parts[0].toLongLong(), capture::Button(Letters.indexOf(parts[1].at(0))),
                           parts[1].endsWith(QLatin1Char('*'))});
    }
    return presses;
}

QString Letters(const std::vector<Seen>& seen) {
    QString out;
    // Any value other than Yes or No prints as P.
    for (Seen s : seen)
        out += s == Seen::Yes  ? QLatin1Char('Y')
               : s == Seen::No ? QLatin1Char('N')
                               : QLatin1Char('P');
    return out;
}

// Ten seconds, late enough that no press in any row is left undecided.
constexpr qint64 Later = 10'000'000;

} // namespace

class TestButtonMatcher : public QObject {
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
};

void TestButtonMatcher::matches_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("window");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<int>("hiddenLeft");
    QTest::addColumn<int>("hiddenRight");

    QTest::newRow("every click delivered late") << "0 L, 200000 L"
                                                << "800 L, 200900 L" << Later << "YY" << 0 << 0;
    QTest::newRow("bounce swallowed by debouncing") << "0 L, 80000 L*"
                                                    << "700 L" << Later << "YN" << 1 << 0;
    QTest::newRow("bounce delivered too") << "0 L, 80000 L*"
                                          << "700 L, 80600 L" << Later << "YY" << 0 << 0;
    // If the window saw none of the presses, the missed chatter is not counted as hidden.
    QTest::newRow("clicks outside the window's area") << "0 L, 80000 L*"
                                                      << "" << Later << "NN" << 0 << 0;
    // With now at 90000 the chatter press is only 10 ms old, inside the 25 ms tolerance, so it
    // stays undecided and is not yet hidden.
    QTest::newRow("too young to tell") << "0 L, 80000 L*"
                                       << "700 L" << 90000ll << "YP" << 0 << 0;
    QTest::newRow("another button is no match") << "0 L, 80000 L*"
                                                << "700 L, 80600 R" << Later << "YN" << 1 << 0;
    // Delivery up to 25 ms after the device press still matches; the next row shows one
    // microsecond more fails, and the two after show window stamps may run up to 1 ms early.
    QTest::newRow("delivered exactly at the tolerance")
        << "0 L, 80000 L*"
        << "700 L, 105000 L" << Later << "YY" << 0 << 0;
    QTest::newRow("delivered 1 us after the tolerance")
        << "0 L, 80000 L*"
        << "700 L, 105001 L" << Later << "YN" << 1 << 0;
    QTest::newRow("window stamp 1 ms before") << "10000 L"
                                              << "9000 L" << Later << "Y" << 0 << 0;
    QTest::newRow("window stamp over 1 ms before") << "10000 L"
                                                   << "8999 L" << Later << "N" << 0 << 0;
    // A window press matches at most one device press; the first one takes it.
    QTest::newRow("one window press for one device press") << "0 L, 2000 L*"
                                                           << "2500 L" << Later << "YN" << 1 << 0;
    QTest::newRow("a run of bounces") << "0 L, 50000 L*, 52000 L*"
                                      << "500 L" << Later << "YNN" << 2 << 0;
    QTest::newRow("window's own extra press skipped")
        << "100000 L, 180000 L*"
        << "20000 L, 100400 L" << Later << "YN" << 1 << 0;
    QTest::newRow("two buttons interleaved")
        << "0 L, 1000 R, 60000 L*, 61000 R*"
        << "300 L, 1200 R, 61300 R" << Later << "YYNY" << 1 << 0;
    // Chatter counts as hidden only after a press the window did see: the bounce at 30000 follows
    // an unseen press, the one at 310000 follows a seen one.
    QTest::newRow("chatter after a press the window missed")
        << "0 R, 30000 R*, 300000 R, 310000 R*"
        << "300500 R" << Later << "NNYN" << 0 << 1;
}

void TestButtonMatcher::matches() {
    QFETCH(QString, device);
    QFETCH(QString, window);
    QFETCH(qint64, now);
    const std::vector<Press> d = Presses(device);
    const std::vector<Press> w = Presses(window);
    const std::vector<Seen> seen =
        analysis::MatchPresses(d, w, analysis::DefaultMatchToleranceUs, now);
    QTEST(Letters(seen), "seen");
    const std::vector<bool> hidden = analysis::HiddenChatter(d, seen);
    // HiddenChatter returns one flag per device press, in the same order.
    QCOMPARE(hidden.size(), d.size());
    int left = 0;
    int right = 0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        // Only chatter is ever hidden.
        QVERIFY(!hidden[i] || d[i].chatter);
        left += hidden[i] && d[i].button == capture::Button::Left;
        right += hidden[i] && d[i].button == capture::Button::Right;
    }
    QTEST(left, "hiddenLeft");
    QTEST(right, "hiddenRight");
}

QTEST_APPLESS_MAIN(TestButtonMatcher)
#include "test_button_matcher.moc"
