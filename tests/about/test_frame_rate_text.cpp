/*
 * Checks about::FormatFrameRate against a table of floats and the exact text each must give, once
 * with a point and once with a comma as the separator. The rows pin down the rules: below 1000 the
 * text keeps one decimal and at most three significant digits, at 1000 or more after rounding it
 * switches to an exponent with trailing zeros dropped, and rounding follows the float's exact
 * binary value.
 */
#include "about/frame_rate_text.h"

#include <QTest>

#include <limits>

class TestFrameRateText : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a float with its expected text written with a point; readout derives the
    // comma form from it.
    void readout_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0f << "0.0";
        QTest::newRow("59.94") << 59.94f << "59.9";
        // 59.96 as a float is 59.9599990845..., whose fourth digit is a 5.
        QTest::newRow("59.96") << 59.96f << "60.0";
        QTest::newRow("62.5") << 62.5f << "62.5";
        QTest::newRow("100.04") << 100.04f << "100.0";
        // Three significant digits leave nothing after the point, so 123.45 is shown as 123 with a
        // zero decimal.
        QTest::newRow("123.45") << 123.45f << "123.0";
        QTest::newRow("999.4") << 999.4f << "999.0";
        // At three digits 999.5 rounds to 1000, which crosses into the exponent form and drops its
        // trailing zeros.
        QTest::newRow("999.5") << 999.5f << "1E3";
        QTest::newRow("1234.5") << 1234.5f << "1.23E3";
        QTest::newRow("2000") << 2000.0f << "2E3";
        QTest::newRow("12345") << 12345.0f << "1.23E4";
        QTest::newRow("0.04") << 0.04f << "0.0";
        // 0.05f lies just above 0.05 (0.0500000007...), so it rounds up, while 0.04f lies below
        // and gives 0.0.
        QTest::newRow("0.05") << 0.05f << "0.1";
        // More of the rules.
        QTest::newRow("0.5") << 0.5f << "0.5";
        QTest::newRow("0.96 carries to 1") << 0.96f << "1.0";
        QTest::newRow("9.96 carries to 10") << 9.96f << "10.0";
        QTest::newRow("99.96 carries to 100") << 99.96f << "100.0";
        // 1.15 as a float is 1.1499999761...: the exact digits decide, not
        // the shortest ones that read back as the same float.
        QTest::newRow("1.15") << 1.15f << "1.1";
        QTest::newRow("1.45") << 1.45f << "1.5";
        QTest::newRow("0.009") << 0.009f << "0.0";
        QTest::newRow("1204") << 1204.0f << "1.2E3";
        QTest::newRow("9996 carries to 1E4") << 9996.0f << "1E4";
        QTest::newRow("1000000") << 1000000.0f << "1E6";
        // The largest float, about 3.4028E38, rounds to 3.40E38, and the trailing zero is dropped.
        QTest::newRow("largest float") << std::numeric_limits<float>::max() << "3.4E38";
        QTest::newRow("smallest float") << std::numeric_limits<float>::denorm_min() << "0.0";
        QTest::newRow("negative") << -62.5f << "-62.5";
        // A negative zero loses its sign.
        QTest::newRow("negative zero") << -0.0f << "0.0";
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << "INF";
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << "NAN";
    }
    void readout() {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(about::FormatFrameRate(value, '.')), text);
        // The locale's separator stands wherever the point does.
        QString withComma = text;
        // Texts without a point, such as "1E3" or "INF", come out unchanged.
        withComma.replace('.', ',');
        QCOMPARE(QString::fromStdString(about::FormatFrameRate(value, ',')), withComma);
    }
};

QTEST_APPLESS_MAIN(TestFrameRateText)
#include "test_frame_rate_text.moc"
