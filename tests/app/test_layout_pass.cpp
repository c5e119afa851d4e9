/*
 * Checks `LayoutPass`, which turns the form's client size, the page insets and each control's
 * designed bounds into the bounds every control gets. The expected rows are traced from the design
 * input below. A data-driven test picks each control through a pointer to a `LayoutBounds` member,
 * so one row checks one control. Further tests cover how a negative centring difference is halved,
 * the gap between the e-mail label and address, and that running the pass again on its own output
 * changes nothing.
 */
#include "app/layout_pass.h"

#include <QtTest>

using app::Bounds;
using app::LayoutBounds;
using app::LayoutInput;
using app::LayoutPass;

using Control = Bounds LayoutBounds::*;
// Both types must be registered as metatypes so that QTest data columns can hold a `Bounds` and a
// pointer-to-member `Control`, and so that `QFETCH` can read them back.
Q_DECLARE_METATYPE(Bounds)
Q_DECLARE_METATYPE(Control)

namespace app {
// Declared in namespace `app` so that `QCOMPARE` finds it by argument-dependent lookup and prints
// a mismatched `Bounds` as "(left, top, width x height)". `QTest::toString` returns a heap string,
// which the test framework frees.
char* toString(const Bounds& b) {
    return QTest::toString(
        QString("(%1, %2, %3 x %4)").arg(b.left).arg(b.top).arg(b.width).arg(b.height));
}
} // namespace app

namespace {

// The window at the form description's design size: page control
// 1024 x 749, every sheet 1016 x 721, each control at its designed size.
LayoutInput designInput() {
    LayoutInput in;
    in.formClientWidth = 1024;
    // The expected page control is 1024 x 749, so 30 pixels of the client height go elsewhere.
    // Each sheet is the page control less the insets: 1024 - 8 = 1016 and 749 - 28 = 721.
    in.formClientHeight = 779;
    in.pageInsetWidth = 8;
    in.pageInsetHeight = 28;
    LayoutBounds& c = in.controls;
    // A zero height is not a designed size: the pass fills it in. The rows expect 721 for
    // `gbxMouseFR` and 678 for `lbxCurrMFR`.
    c.gbxMouseFR = {0, 0, 89, 0};
    c.lbxCurrMFR = {8, 16, 73, 0};
    c.Label4 = {5, 0, 26, 13};
    c.labMouseAvg = {35, 0, 50, 13};
    c.pbxAccZoom = {0, 0, 205, 205};
    c.gbxResResult = {0, 0, 201, 89};
    c.gbxResLength = {0, 0, 169, 89};
    // These widths drive the centred emblem row: 309 for `pbxBump`, a 10-pixel gap and 473 for
    // `Label5`, which totals 792.
    c.pbxBump = {0, 0, 309, 402};
    c.Label5 = {0, 0, 473, 55};
    c.Label6 = {0, 0, 55, 13};
    c.Label8 = {0, 0, 22, 25};
    c.Label1 = {0, 0, 393, 41};
    c.Label9 = {0, 0, 32, 13};
    c.lblEMail = {0, 0, 81, 13};
    c.GroupBox2 = {0, 0, 441, 89};
    return in;
}

} // namespace

class TestLayoutPass : public QObject {
    Q_OBJECT

private slots:
    void workedExample_data();
    void workedExample();
    void negativeDifferenceHalvesTowardZero();
    void eMailPairGap_data();
    void eMailPairGap();
    void secondPassMovesNothing_data();
    void secondPassMovesNothing();
};

void TestLayoutPass::workedExample_data() {
    QTest::addColumn<Control>("control");
    QTest::addColumn<Bounds>("bounds");
    QTest::newRow("pctrlTrevalo") << &LayoutBounds::pctrlTrevalo << Bounds{0, 0, 1024, 749};
    QTest::newRow("pnlMouseFR") << &LayoutBounds::pnlMouseFR << Bounds{0, 0, 922, 721};
    // 922 for the panel, a 5-pixel gap and 89 for the group box add up to the 1016-pixel sheet.
    QTest::newRow("gbxMouseFR") << &LayoutBounds::gbxMouseFR << Bounds{927, 0, 89, 721};
    QTest::newRow("lbxCurrMFR") << &LayoutBounds::lbxCurrMFR << Bounds{8, 16, 73, 678};
    QTest::newRow("Label4") << &LayoutBounds::Label4 << Bounds{5, 698, 26, 13};
    QTest::newRow("labMouseAvg") << &LayoutBounds::labMouseAvg << Bounds{35, 698, 50, 13};
    QTest::newRow("pnlMouseRes") << &LayoutBounds::pnlMouseRes << Bounds{0, 0, 1016, 620};
    QTest::newRow("pbxMouseRes") << &LayoutBounds::pbxMouseRes << Bounds{2, 2, 1012, 616};
    QTest::newRow("Panel2") << &LayoutBounds::Panel2 << Bounds{0, 0, 1016, 721};
    QTest::newRow("pbxAccArea") << &LayoutBounds::pbxAccArea << Bounds{2, 2, 1012, 717};
    QTest::newRow("pbxAccZoom") << &LayoutBounds::pbxAccZoom << Bounds{807, 512, 205, 205};
    QTest::newRow("gbxResResult") << &LayoutBounds::gbxResResult << Bounds{318, 625, 201, 89};
    QTest::newRow("gbxResLength") << &LayoutBounds::gbxResLength << Bounds{529, 625, 169, 89};
    // (1016 - 792) / 2 = 112 centres the 792-pixel row on the sheet.
    QTest::newRow("pbxBump") << &LayoutBounds::pbxBump << Bounds{112, 159, 309, 402};
    // 112 + 309 + 10 = 431.
    QTest::newRow("Label5") << &LayoutBounds::Label5 << Bounds{431, 179, 473, 55};
    QTest::newRow("Label6") << &LayoutBounds::Label6 << Bounds{834, 224, 55, 13};
    QTest::newRow("Label8") << &LayoutBounds::Label8 << Bounds{656, 254, 22, 25};
    QTest::newRow("Label1") << &LayoutBounds::Label1 << Bounds{471, 299, 393, 41};
    // 431 + (473 - (32 + 10 + 81)) / 2 = 431 + 175 = 606, which centres the label and address pair
    // under the title. The address then starts at 606 + 32 + 10 = 648.
    QTest::newRow("Label9") << &LayoutBounds::Label9 << Bounds{606, 360, 32, 13};
    QTest::newRow("lblEMail") << &LayoutBounds::lblEMail << Bounds{648, 360, 81, 13};
    QTest::newRow("GroupBox2") << &LayoutBounds::GroupBox2 << Bounds{447, 403, 441, 89};
}

void TestLayoutPass::workedExample() {
    QFETCH(Control, control);
    QFETCH(Bounds, bounds);
    // `.*` picks out the one member that this row checks.
    QCOMPARE(LayoutPass(designInput()).*control, bounds);
}

// A sheet 785 pixels wide leaves the emblem row 7 pixels short:
// half(785 - 792) is -3, not -4.
void TestLayoutPass::negativeDifferenceHalvesTowardZero() {
    LayoutInput in = designInput();
    // Adding the inset back makes the sheet itself exactly 785 pixels wide.
    in.formClientWidth = 785 + in.pageInsetWidth;
    const LayoutBounds out = LayoutPass(in);
    QCOMPARE(out.pbxBump.left, -3);
    // Even with a negative start, the title still follows the picture by its 309-pixel width and
    // the 10-pixel gap.
    QCOMPARE(out.Label5.left, -3 + 309 + 10);
}

void TestLayoutPass::eMailPairGap_data() {
    QTest::addColumn<int>("titleWidth");
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("addressWidth");
    QTest::addColumn<int>("labelOffset");
    QTest::addColumn<int>("gap");
    QTest::newRow("design") << 473 << 32 << 81 << 175 << 10;
    // A pair width of 32 + 10 + 432 = 474 exceeds the title by 1. The difference of -1 halves to
    // 0, so the label sits at the title's left edge.
    QTest::newRow("pair wider by 1") << 473 << 32 << 432 << 0 << 9;
    // A difference of -3 halves to -1.
    QTest::newRow("pair wider by 3") << 473 << 32 << 434 << -1 << 9;
    QTest::newRow("pair wider by 2") << 473 << 32 << 433 << -1 << 10;
    QTest::newRow("pair narrower by 1") << 473 << 32 << 430 << 0 << 10;
}

// Lines 28 and 30 halve separately toward zero: the gap is 10 pixels unless
// the pair is wider than the title by an odd number.
void TestLayoutPass::eMailPairGap() {
    QFETCH(int, titleWidth);
    QFETCH(int, labelWidth);
    QFETCH(int, addressWidth);
    QFETCH(int, labelOffset);
    QFETCH(int, gap);
    LayoutInput in = designInput();
    in.controls.Label5.width = titleWidth;
    in.controls.Label9.width = labelWidth;
    in.controls.lblEMail.width = addressWidth;
    const LayoutBounds out = LayoutPass(in);
    QCOMPARE(out.Label9.left - out.Label5.left, labelOffset);
    QCOMPARE(out.lblEMail.left - (out.Label9.left + out.Label9.width), gap);
    QCOMPARE(out.lblEMail.top, out.Label9.top);
}

void TestLayoutPass::secondPassMovesNothing_data() {
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("clientHeight");
    QTest::newRow("design size") << 1024 << 779;
    QTest::newRow("full HD") << 1920 << 1017;
    QTest::newRow("odd sizes") << 1365 << 737;
    QTest::newRow("smaller than the controls") << 120 << 90;
}

void TestLayoutPass::secondPassMovesNothing() {
    QFETCH(int, clientWidth);
    QFETCH(int, clientHeight);
    LayoutInput in = designInput();
    in.formClientWidth = clientWidth;
    in.formClientHeight = clientHeight;
    const LayoutBounds first = LayoutPass(in);
    // This guards against a trivial pass: if the first pass moved nothing, the second comparison
    // would prove nothing.
    QVERIFY(first != in.controls);
    // The first result becomes the designed bounds of the second run, with the same client size.
    in.controls = first;
    QCOMPARE(LayoutPass(in), first);
}

// No application object is created, so the layout pass is exercised without any widgets.
QTEST_APPLESS_MAIN(TestLayoutPass)
#include "test_layout_pass.moc"
