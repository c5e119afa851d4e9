/*
 * Compares ui::BackdropLabel with a plain QLabel placed the same way in a group box. Three things
 * are checked: both windows grab to identical images, new text repaints the label and not the box,
 * and the picture still matches after the label is moved. Before grabbing or counting, each test
 * waits until the backdrop label has WA_OpaquePaintEvent set. That is the state in which it paints
 * all of its own pixels and the parent need not be painted beneath it.
 */
#include "ui/backdrop_label.h"

#include <QGroupBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts paint events through an event filter; returning false lets every event go on to the
// widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// A window with a group box holding a label of type Label, as the report
// tab's average sits in its result box.
template <class Label> struct Boxed {
    // Declared before box and box before label, because the member initialisers use window and box
    // as parents.
    QWidget window;
    QGroupBox* box = new QGroupBox(QStringLiteral("Wynik pomiaru:"), &window);
    Label* label = new Label(QStringLiteral("pomiar..."), box);

    Boxed() {
        window.resize(200, 120);
        box->setGeometry(10, 10, 120, 90);
        // Inside the box's client area, from x 20 to 70 and y 60 to 73 in box coordinates.
        label->setGeometry(20, 60, 50, 13);
        window.show();
    }
};

} // namespace

class TestBackdropLabel : public QObject {
    Q_OBJECT

private slots:
    void looksLikePlainLabel_data();
    void looksLikePlainLabel();
    void newTextRepaintsOnlyTheLabel();
    void movedLabelTakesNewBackdrop();
};

void TestBackdropLabel::looksLikePlainLabel_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("at start") << QString();
    QTest::newRow("a rate") << QStringLiteral("7995 Hz");
    // Longer than the 50-pixel label can show, so clipping must look the same as well.
    QTest::newRow("wider than the label") << QStringLiteral("2147483647 Hz");
}

void TestBackdropLabel::looksLikePlainLabel() {
    QFETCH(QString, text);
    Boxed<QLabel> plain;
    Boxed<ui::BackdropLabel> backdrop;
    QVERIFY(QTest::qWaitForWindowExposed(&plain.window));
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop.window));
    QTRY_VERIFY(backdrop.label->testAttribute(Qt::WA_OpaquePaintEvent));
    // The null row keeps the constructor's text "pomiar...".
    if (!text.isNull()) {
        plain.label->setText(text);
        backdrop.label->setText(text);
    }
    QCOMPARE(backdrop.window.grab().toImage(), plain.window.grab().toImage());
}

void TestBackdropLabel::newTextRepaintsOnlyTheLabel() {
    Boxed<ui::BackdropLabel> boxed;
    QVERIFY(QTest::qWaitForWindowExposed(&boxed.window));
    QTRY_VERIFY(boxed.label->testAttribute(Qt::WA_OpaquePaintEvent));
    // Flushes pending paints, so the counters installed next only see what setText causes.
    QCoreApplication::processEvents();
    const PaintCounter box(boxed.box);
    const PaintCounter label(boxed.label);
    boxed.label->setText(QStringLiteral("8000 Hz"));
    // Exactly one paint of the label, with none of the box, shows the label repainted over its own
    // backdrop without the box being redrawn.
    QTRY_COMPARE(label.paints, 1);
    QCOMPARE(box.paints, 0);
}

void TestBackdropLabel::movedLabelTakesNewBackdrop() {
    Boxed<QLabel> plain;
    Boxed<ui::BackdropLabel> backdrop;
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop.window));
    QTRY_VERIFY(backdrop.label->testAttribute(Qt::WA_OpaquePaintEvent));
    // Onto the box's frame and title, where the picture beneath differs.
    for (QLabel* label : {static_cast<QLabel*>(plain.label), static_cast<QLabel*>(backdrop.label)})
        label->move(0, 0);
    QTRY_VERIFY(backdrop.label->testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(backdrop.window.grab().toImage(), plain.window.grab().toImage());
}

QTEST_MAIN(TestBackdropLabel)
#include "test_backdrop_label.moc"
