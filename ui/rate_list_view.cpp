#include "ui/rate_list_view.h"

#include "ui/frame_pacer.h"
#include "ui/rate_list_accessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <climits>

namespace ui {

namespace {

// Space between the frame and the text, as a list box leaves it.
constexpr int TextMargin = 2;

// The scroll bar counts rows in an int; rows beyond that can be selected and
// read, but not scrolled to.
int scrollValue(std::size_t row) {
    return static_cast<int>(std::min<std::size_t>(row, INT_MAX));
}

// The list's scroll bar. Appends move its range and value on every frame,
// and Qt repaints a scroll bar on each such change; this one repaints only
// when what it shows changes: the handle's place and size, or the value
// reaching an end. Where the style covers every one of its pixels, it is
// marked opaque, so that Qt does not repaint the widgets beneath it (the
// list's frame, the group box) first.
class RowScrollBar final : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

    // Makes the changes of `change` and repaints once after them if what
    // the bar shows differs: a new range re-bounds the value before the
    // value follows, and the bar in between would count as changed.
    template <class Change> void changeTogether(Change&& change) {
        holding_ = true;
        change();
        holding_ = false;
        if (look() != shown_)
            update();
    }

protected:
    void sliderChange(SliderChange change) override {
        if (holding_ && change != SliderOrientationChange)
            return;
        const Look now = look();
        if (change != SliderOrientationChange && now == shown_)
            return;
        shown_ = now;
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent* event) override {
        shown_ = look();
        QScrollBar::paintEvent(event);
    }

    void resizeEvent(QResizeEvent* event) override {
        QScrollBar::resizeEvent(event);
        checkCover();
    }

    void changeEvent(QEvent* event) override {
        QScrollBar::changeEvent(event);
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
            checkCover();
    }

private:
    struct Look {
        QRect handle;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };

    Look look() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        this),
                value() == minimum(), value() == maximum()};
    }

    // Painting the bar here would deliver its pending resizes, this one
    // among them: the check waits for the event loop.
    void checkCover() {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        if (coverDue_)
            return;
        coverDue_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                coverDue_ = false;
                setAttribute(Qt::WA_OpaquePaintEvent, coversItself());
            },
            Qt::QueuedConnection);
    }

    // Whether the style paints every pixel of the bar, its background not
    // counted.
    bool coversItself() {
        if (size().isEmpty())
            return false;
        QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(line[x]) != 255)
                    return false;
        }
        return true;
    }

    Look shown_;
    bool holding_ = false;
    bool coverDue_ = false;
};

} // namespace

RateListView::RateListView(QWidget* parent)
    : QAbstractScrollArea(parent),
      pacer_(new FramePacer(
          this, [this] { showChanges(); }, FramePacer::Pacing::Display)) {
    installRateListAccessibility();
    setVerticalScrollBar(new RowScrollBar(Qt::Vertical, this));
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(1);
    // Qt's scroll-bar menu runs a nested event loop; a list box's scroll bar
    // needs none, and nothing should hold up the meter's events.
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    updateScrollRange();
}

void RateListView::setRows(const IntRows* rows) {
    rows_ = rows;
    selected_.reset();
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void RateListView::setSuffix(const QString& suffix) {
    suffix_ = suffix;
    rowPictures_.clear();
    viewport()->update();
}

std::size_t RateListView::rowCount() const {
    return rows_ ? rows_->size() : 0;
}

QString RateListView::rowText(std::size_t row) const {
    return QString::number(rows_->at(row)) + suffix_;
}

std::size_t RateListView::topRow() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::optional<std::size_t> RateListView::rowAt(QPoint viewportPos) const {
    if (!viewport()->rect().contains(viewportPos))
        return std::nullopt;
    const std::size_t row = topRow() + static_cast<std::size_t>(viewportPos.y() / ItemHeight);
    if (row >= rowCount())
        return std::nullopt;
    return row;
}

QRect RateListView::rowRect(std::size_t row) const {
    const std::size_t top = topRow();
    if (row < top || row >= rowCount())
        return {};
    const std::size_t line = row - top;
    if (line > static_cast<std::size_t>(viewport()->height() / ItemHeight))
        return {};
    const QRect rect(0, static_cast<int>(line) * ItemHeight, viewport()->width(), ItemHeight);
    return rect.intersected(viewport()->rect());
}

void RateListView::rowsAppended() {
    const std::size_t count = rowCount();
    if (count == 0)
        return;
    selected_ = count - 1;
    pacer_->request();
}

void RateListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    const QRect dirty = event->rect();
    const std::size_t count = rowCount();
    const std::size_t top = topRow();
    const int width = viewport()->width();
    for (int y = dirty.top() / ItemHeight * ItemHeight; y <= dirty.bottom(); y += ItemHeight) {
        const std::size_t row = top + static_cast<std::size_t>(y / ItemHeight);
        if (row >= count)
            break;
        const QRect item(0, y, width, ItemHeight);
        const bool selected = row == selected_;
        if (!selected) {
            if (const QPixmap* picture = rowPicture(rows_->at(row))) {
                painter.drawPixmap(item.topLeft(), *picture);
                continue;
            }
        } else {
            painter.fillRect(item, colours.color(QPalette::Highlight));
        }
        painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(item.adjusted(TextMargin, 0, -TextMargin, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, rowText(row));
    }
}

// An unselected row as the viewport shows it, its background and then its
// text, from the second time its value is painted on: a value met once is
// drawn straight away, since making its picture costs more than its text,
// and a noisy stream meets most of its values once.
const QPixmap* RateListView::rowPicture(std::int32_t value) {
    auto found = rowPictures_.find(value);
    if (found == rowPictures_.end()) {
        // Enough for the values of a few runs; past it they start afresh.
        if (rowPictures_.size() >= 2048)
            rowPictures_.clear();
        rowPictures_.insert(value, QPixmap());
        return nullptr;
    }
    if (found->isNull()) {
        const QWidget* shown = viewport();
        const qreal ratio = shown->devicePixelRatioF();
        QPixmap picture(QSize(shown->width(), ItemHeight) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(shown->palette().color(shown->backgroundRole()));
        QPainter painter(&picture);
        painter.setFont(shown->font());
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(TextMargin, 0, shown->width() - 2 * TextMargin, ItemHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(value) + suffix_);
        *found = picture;
    }
    return &*found;
}

void RateListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    rowPictures_.clear();
    updateScrollRange();
}

void RateListView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        rowPictures_.clear();
        break;
    default:
        break;
    }
}

void RateListView::keyPressEvent(QKeyEvent* event) {
    const std::size_t count = rowCount();
    if (count == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const std::size_t last = count - 1;
    const std::size_t current = selected_.value_or(0);
    // Paging keeps the row at the far edge in sight, as a list box does.
    const auto page = static_cast<std::size_t>(std::max(1, visibleRowCount() - 1));
    std::size_t target = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current > 0 ? current - 1 : 0;
        break;
    case Qt::Key_Down:
        target = selected_ && current < last ? current + 1 : current;
        break;
    case Qt::Key_PageUp:
        target = current > page ? current - page : 0;
        break;
    case Qt::Key_PageDown:
        target = last - current > page ? current + page : last;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = last;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    selectByUser(target);
    event->accept();
}

// The list keeps every click to itself, as a list box does; only the left
// button selects, and dragging with it held moves the selection along.
void RateListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto row = rowAt(event->position().toPoint()))
        selectByUser(*row);
}

void RateListView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (const auto row = rowAt(event->position().toPoint()))
        selectByUser(*row);
}

void RateListView::mouseReleaseEvent(QMouseEvent*) {}

int RateListView::visibleRowCount() const {
    return std::max(1, viewport()->height() / ItemHeight);
}

void RateListView::updateScrollRange() {
    const auto page = static_cast<std::size_t>(visibleRowCount());
    const std::size_t count = rowCount();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, scrollValue(count > page ? count - page : 0));
    bar->setPageStep(static_cast<int>(page));
}

void RateListView::scrollToSelected() {
    if (!selected_)
        return;
    const std::size_t row = *selected_;
    const std::size_t top = topRow();
    const auto page = static_cast<std::size_t>(visibleRowCount());
    if (row < top)
        verticalScrollBar()->setValue(scrollValue(row));
    else if (row - top >= page)
        verticalScrollBar()->setValue(scrollValue(row - page + 1));
}

void RateListView::selectByUser(std::size_t row) {
    selected_ = row;
    showChanges();
}

void RateListView::showChanges() {
    static_cast<RowScrollBar*>(verticalScrollBar())->changeTogether([this] {
        updateScrollRange();
        scrollToSelected();
    });
    viewport()->update();
    announceSelection();
}

void RateListView::announceSelection() {
    if (!QAccessible::isActive() || selected_ == announced_)
        return;
    announced_ = selected_;
    if (!selected_ || *selected_ > static_cast<std::size_t>(INT_MAX))
        return;
    QAccessibleEvent event(this, QAccessible::Selection);
    event.setChild(static_cast<int>(*selected_));
    QAccessible::updateAccessibility(&event);
}

} // namespace ui
