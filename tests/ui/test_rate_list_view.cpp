#include "ui/rate_list_view.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cstdint>
#include <limits>
#include <optional>

using ui::RateListView;
using Row = std::optional<std::size_t>;

namespace QTest {
template <> char* toString(const Row& row) {
    return qstrdup(row ? QByteArray::number(qulonglong(*row)).constData() : "none");
}
} // namespace QTest

namespace {

// Row r holds the number r; the view's reads are counted.
class IndexRows final : public ui::IntRows {
public:
    explicit IndexRows(std::size_t count = 0) : count(count) {}

    std::size_t size() const override { return count; }
    std::int32_t at(std::size_t row) const override {
        ++reads;
        lowestRead = std::min(lowestRead, row);
        return static_cast<std::int32_t>(row);
    }

    std::size_t count;
    mutable std::size_t reads = 0;
    mutable std::size_t lowestRead = std::numeric_limits<std::size_t>::max();
};

class OneValue final : public ui::IntRows {
public:
    explicit OneValue(std::int32_t value) : value(value) {}
    std::size_t size() const override { return 1; }
    std::int32_t at(std::size_t) const override { return value; }
    std::int32_t value;
};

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

constexpr int VisibleRows = 10;

// A shown view with room for exactly VisibleRows rows.
void showView(RateListView& view, const ui::IntRows& rows) {
    view.setSuffix(" Hz");
    view.setRows(&rows);
    view.resize(89, VisibleRows * RateListView::ItemHeight + 2 * view.frameWidth());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

void append(RateListView& view, IndexRows& rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        ++rows.count;
        view.rowsAppended();
    }
}

QPoint lineCentre(int line) {
    return {10, line * RateListView::ItemHeight + RateListView::ItemHeight / 2};
}

} // namespace

class TestRateListView : public QObject {
    Q_OBJECT

private slots:
    void rowText_data();
    void rowText();
    void appendSelectsAndShowsNewest_data();
    void appendSelectsAndShowsNewest();
    void appendWithoutRowsSelectsNothing();
    void appendsRepaintOncePerFrame();
    void paintsOnlyRowsInSight();
    void rowsLookAsTheirText_data();
    void rowsLookAsTheirText();
    void scrollBarRepaintsWhenItsHandleMoves_data();
    void scrollBarRepaintsWhenItsHandleMoves();
    void click_data();
    void click();
    void nextAppendReplacesUserSelection();
    void keys_data();
    void keys();
    void wheelScrollsWithoutSelecting_data();
    void wheelScrollsWithoutSelecting();
    void accessibleRows();
    void accessibleSelectionFollowsClick();
};

void TestRateListView::rowText_data() {
    QTest::addColumn<std::int32_t>("value");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousand") << 1000 << " Hz"
                              << "1000 Hz";
    QTest::newRow("zero") << 0 << " Hz"
                          << "0 Hz";
    QTest::newRow("negative") << -12 << " Hz"
                              << "-12 Hz";
    QTest::newRow("lowest") << std::numeric_limits<std::int32_t>::min() << " Hz"
                            << "-2147483648 Hz";
    QTest::newRow("highest") << std::numeric_limits<std::int32_t>::max() << " Hz"
                             << "2147483647 Hz";
    QTest::newRow("no suffix") << 1000000 << ""
                               << "1000000";
}

void TestRateListView::rowText() {
    QFETCH(std::int32_t, value);
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    const OneValue rows(value);
    RateListView view;
    view.setRows(&rows);
    view.setSuffix(suffix);
    QCOMPARE(view.rowText(0), text);
}

void TestRateListView::appendSelectsAndShowsNewest_data() {
    QTest::addColumn<int>("appends");
    QTest::addColumn<int>("top");
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("a full view") << VisibleRows << 0;
    QTest::newRow("one more than fits") << VisibleRows + 1 << 1;
    QTest::newRow("many") << 1000 << 1000 - VisibleRows;
}

void TestRateListView::appendSelectsAndShowsNewest() {
    QFETCH(int, appends);
    QFETCH(int, top);
    IndexRows rows;
    RateListView view;
    showView(view, rows);
    append(view, rows, appends);
    QCOMPARE(view.selectedRow(), Row(appends - 1));
    QTRY_COMPARE(view.topRow(), std::size_t(top));
    QCOMPARE(view.verticalScrollBar()->maximum(), top);
    QVERIFY(!view.rowRect(appends - 1).isEmpty());
}

void TestRateListView::appendWithoutRowsSelectsNothing() {
    IndexRows rows;
    RateListView view;
    view.setRows(&rows);
    view.rowsAppended();
    QCOMPARE(view.selectedRow(), Row());
    view.setRows(nullptr);
    view.rowsAppended();
    QCOMPARE(view.selectedRow(), Row());
    QCOMPARE(view.rowCount(), std::size_t(0));
}

void TestRateListView::appendsRepaintOncePerFrame() {
    IndexRows rows(100);
    RateListView view;
    showView(view, rows);
    view.rowsAppended();
    QTRY_COMPARE(view.topRow(), std::size_t(100 - VisibleRows));
    QCoreApplication::processEvents();

    const PaintCounter counter(view.viewport());
    append(view, rows, 500);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(view.topRow(), std::size_t(100 - VisibleRows));

    QTRY_COMPARE(view.topRow(), std::size_t(600 - VisibleRows));
    QTRY_COMPARE(counter.paints, 1);
    QTest::qWait(100);
    QCOMPARE(counter.paints, 1);
}

void TestRateListView::paintsOnlyRowsInSight() {
    constexpr std::size_t count = 10'000'000;
    IndexRows rows(count);
    RateListView view;
    showView(view, rows);
    view.rowsAppended();
    QTRY_COMPARE(view.topRow(), count - VisibleRows);
    QCOMPARE(view.verticalScrollBar()->maximum(), int(count - VisibleRows));
    QCOMPARE(view.verticalScrollBar()->pageStep(), VisibleRows);

    rows.reads = 0;
    rows.lowestRead = count;
    const QImage shown = view.viewport()->grab().toImage();
    QCOMPARE(rows.reads, std::size_t(VisibleRows));
    QCOMPARE(rows.lowestRead, count - VisibleRows);
    const QColor highlight = view.palette().color(QPalette::Highlight);
    const QPoint newestRight(shown.width() - 3, lineCentre(VisibleRows - 1).y());
    QCOMPARE(shown.pixelColor(newestRight), highlight);
    QVERIFY(shown.pixelColor(shown.width() - 3, lineCentre(0).y()) != highlight);
}

// The rows hold values in turn from `values`; after `font`, if set, the
// view shows in it. Every row must look as its text drawn in the row:
// unselected on the base colour, the newest selected.
void TestRateListView::rowsLookAsTheirText_data() {
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("distinct") << QList<int>{7995, 8000, 8012, -3, 0, 125, 2147483647} << 0;
    QTest::newRow("repeated") << QList<int>{8000, 7999, 8000, 8000, 7999, 8000, 8000} << 0;
    QTest::newRow("font changed after the first paint") << QList<int>{8000, 7999, 8000} << 14;
}

void TestRateListView::rowsLookAsTheirText() {
    QFETCH(QList<int>, values);
    QFETCH(int, fontSize);
    class Cycle final : public ui::IntRows {
    public:
        explicit Cycle(const QList<int>& values) : values(values) {}
        std::size_t size() const override { return count; }
        std::int32_t at(std::size_t row) const override { return values[row % values.size()]; }
        QList<int> values;
        std::size_t count = 0;
    } rows(values);
    RateListView view;
    showView(view, rows);
    rows.count = 3 * VisibleRows / 2;
    view.rowsAppended();
    QTRY_COMPARE(view.topRow(), rows.count - VisibleRows);
    view.viewport()->grab();
    if (fontSize > 0) {
        QFont font = view.font();
        font.setPixelSize(fontSize);
        view.setFont(font);
    }

    QWidget* shown = view.viewport();
    QImage expected(shown->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(shown->palette().color(shown->backgroundRole()));
    QPainter painter(&expected);
    painter.setFont(shown->font());
    for (int line = 0; line < VisibleRows; ++line) {
        const std::size_t row = view.topRow() + std::size_t(line);
        const QRect item(0, line * RateListView::ItemHeight, shown->width(),
                         RateListView::ItemHeight);
        const bool selected = row == rows.count - 1;
        if (selected)
            painter.fillRect(item, view.palette().color(QPalette::Highlight));
        painter.setPen(view.palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(item.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         view.rowText(row));
    }
    painter.end();
    QCOMPARE(shown->grab().toImage().convertToFormat(expected.format()), expected);
}

// Appends move the scroll bar's range and value on every frame; its handle
// moves on the screen only when enough rows come for a pixel.
void TestRateListView::scrollBarRepaintsWhenItsHandleMoves_data() {
    QTest::addColumn<qulonglong>("rowsBefore");
    QTest::addColumn<int>("appends");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("few rows: the handle shrinks") << 12ULL << 4 << true;
    QTest::newRow("more rows, at the handle's least length") << 100ULL << 100 << false;
    QTest::newRow("ten million rows: it stays") << 10'000'000ULL << 1 << false;
}

void TestRateListView::scrollBarRepaintsWhenItsHandleMoves() {
    QFETCH(qulonglong, rowsBefore);
    QFETCH(int, appends);
    QFETCH(bool, repaints);
    IndexRows rows(rowsBefore);
    RateListView view;
    showView(view, rows);
    view.rowsAppended();
    QTRY_COMPARE(view.topRow(), rowsBefore - VisibleRows);
    QCoreApplication::processEvents();

    const PaintCounter counter(view.verticalScrollBar());
    append(view, rows, std::size_t(appends));
    QTRY_COMPARE(view.topRow(), rows.count - VisibleRows);
    QTest::qWait(100);
    QCOMPARE(counter.paints > 0, repaints);
}

void TestRateListView::click_data() {
    QTest::addColumn<int>("appends");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("selected");
    QTest::newRow("a row in sight") << 1000 << Qt::LeftButton << 2 << 1000 - VisibleRows + 2;
    QTest::newRow("the top row") << 1000 << Qt::LeftButton << 0 << 1000 - VisibleRows;
    QTest::newRow("below the last row") << 3 << Qt::LeftButton << 5 << 2;
    QTest::newRow("right button") << 1000 << Qt::RightButton << 2 << 999;
}

void TestRateListView::click() {
    QFETCH(int, appends);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, line);
    QFETCH(int, selected);
    IndexRows rows;
    RateListView view;
    showView(view, rows);
    append(view, rows, appends);
    QTRY_VERIFY(!view.rowRect(appends - 1).isEmpty());
    const std::size_t top = view.topRow();

    QTest::mouseClick(view.viewport(), button, {}, lineCentre(line));
    QCOMPARE(view.selectedRow(), Row(selected));
    QCOMPARE(view.topRow(), top);
}

void TestRateListView::nextAppendReplacesUserSelection() {
    IndexRows rows;
    RateListView view;
    showView(view, rows);
    append(view, rows, 1000);
    QTRY_COMPARE(view.topRow(), std::size_t(1000 - VisibleRows));
    QTest::keyClick(&view, Qt::Key_Home);
    QCOMPARE(view.selectedRow(), Row(0));
    QCOMPARE(view.topRow(), std::size_t(0));

    append(view, rows, 1);
    QCOMPARE(view.selectedRow(), Row(1000));
    QTRY_COMPARE(view.topRow(), std::size_t(1001 - VisibleRows));
}

void TestRateListView::keys_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("top");
    using K = QList<int>;
    QTest::newRow("down selects the first row") << K{Qt::Key_Down} << 0 << 0;
    QTest::newRow("up at the first row") << K{Qt::Key_Up} << 0 << 0;
    QTest::newRow("end") << K{Qt::Key_End} << 999 << 990;
    QTest::newRow("down at the last row") << K{Qt::Key_End, Qt::Key_Down} << 999 << 990;
    QTest::newRow("up in sight") << K{Qt::Key_End, Qt::Key_Up} << 998 << 990;
    QTest::newRow("page up") << K{Qt::Key_End, Qt::Key_PageUp} << 990 << 990;
    QTest::newRow("page up twice") << K{Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageUp} << 981 << 981;
    QTest::newRow("home") << K{Qt::Key_End, Qt::Key_Home} << 0 << 0;
    QTest::newRow("page down") << K{Qt::Key_PageDown} << 9 << 0;
    QTest::newRow("page down twice") << K{Qt::Key_PageDown, Qt::Key_PageDown} << 18 << 9;
    QTest::newRow("down past the bottom") << K{Qt::Key_PageDown, Qt::Key_Down} << 10 << 1;
    QTest::newRow("page down near the end")
        << K{Qt::Key_End, Qt::Key_Up, Qt::Key_PageDown} << 999 << 990;
}

void TestRateListView::keys() {
    QFETCH(QList<int>, keys);
    QFETCH(int, selected);
    QFETCH(int, top);
    IndexRows rows(1000);
    RateListView view;
    showView(view, rows);
    for (const int key : keys)
        QTest::keyClick(&view, Qt::Key(key));
    QCOMPARE(view.selectedRow(), Row(selected));
    QCOMPARE(view.topRow(), std::size_t(top));
}

void TestRateListView::wheelScrollsWithoutSelecting_data() {
    QTest::addColumn<int>("notchesUp");
    QTest::addColumn<int>("lines");
    const int step = QApplication::wheelScrollLines();
    QTest::newRow("one up") << 1 << step;
    QTest::newRow("two up") << 2 << 2 * step;
    QTest::newRow("down at the bottom") << -1 << 0;
}

void TestRateListView::wheelScrollsWithoutSelecting() {
    QFETCH(int, notchesUp);
    QFETCH(int, lines);
    IndexRows rows;
    RateListView view;
    showView(view, rows);
    append(view, rows, 1000);
    QTRY_COMPARE(view.topRow(), std::size_t(1000 - VisibleRows));

    const QPointF at = lineCentre(1);
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), {}, {0, 120 * notchesUp}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    QCOMPARE(view.topRow(), std::size_t(1000 - VisibleRows - lines));
    QCOMPARE(view.selectedRow(), Row(999));
}

void TestRateListView::accessibleRows() {
    constexpr int count = 10'000'000;
    IndexRows rows(count);
    RateListView view;
    showView(view, rows);
    view.rowsAppended();
    QTRY_COMPARE(view.topRow(), std::size_t(count - VisibleRows));

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), count);
    QVERIFY(!list->child(-1));
    QVERIFY(!list->child(count));

    for (const int row : {0, 12345, count - 2, count - 1}) {
        QAccessibleInterface* item = list->child(row);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), QString::number(row) + " Hz");
        QCOMPARE(item->state().selected, row == count - 1);
        QCOMPARE(item->state().offscreen, row < count - VisibleRows);
        QCOMPARE(item->parent(), list);
        QCOMPARE(list->indexOfChild(item), row);
        QCOMPARE(list->child(row), item);
    }

    // More rows than are ever kept as interfaces at once.
    for (int row = 0; row < 3000; ++row)
        QCOMPARE(list->child(row)->text(QAccessible::Name), QString::number(row) + " Hz");
    QCOMPARE(list->child(0)->text(QAccessible::Name), "0 Hz");

    const QRect newest = list->child(count - 1)->rect();
    QCOMPARE(newest.height(), RateListView::ItemHeight);
    QCOMPARE(list->childAt(newest.center().x(), newest.center().y()), list->child(count - 1));
}

void TestRateListView::accessibleSelectionFollowsClick() {
    IndexRows rows;
    RateListView view;
    showView(view, rows);
    append(view, rows, 5);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    QCOMPARE(list->childCount(), 5);
    QVERIFY(list->child(4)->state().selected);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, lineCentre(1));
    QVERIFY(list->child(1)->state().selected);
    QVERIFY(!list->child(4)->state().selected);

    append(view, rows, 1);
    QCOMPARE(list->childCount(), 6);
    QVERIFY(!list->child(1)->state().selected);
    QVERIFY(list->child(5)->state().selected);
}

QTEST_MAIN(TestRateListView)
#include "test_rate_list_view.moc"
