#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ui {

class FramePacer;

// The numbers a RateListView shows, one per row, oldest first. The view only
// reads them; whoever owns the storage adapts it to this.
struct IntRows {
    virtual ~IntRows() = default;
    virtual std::size_t size() const = 0;
    virtual std::int32_t at(std::size_t row) const = 0;
};

// A list box over a growing column of integers: each row reads as the number
// in plain decimal followed by a suffix. Qt's item views lay out every row
// again on each insert, which does not keep up with thousands of appends a
// second over millions of rows; this view keeps nothing per row and paints
// only the rows in sight. It scrolls by whole rows: the vertical scroll bar's
// value is the top row.
class RateListView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int ItemHeight = 13;

    explicit RateListView(QWidget* parent = nullptr);

    // The view does not own the rows; they must outlive it or be replaced.
    void setRows(const IntRows* rows);

    void setSuffix(const QString& suffix);

    std::size_t rowCount() const;
    QString rowText(std::size_t row) const;
    std::optional<std::size_t> selectedRow() const { return selected_; }
    std::size_t topRow() const;

    // The row under a point of the viewport, if there is one.
    std::optional<std::size_t> rowAt(QPoint viewportPos) const;
    // The row's rectangle in viewport coordinates; empty when it is not in sight.
    QRect rowRect(std::size_t row) const;

    // Call after each append to the rows: selects the newest row and scrolls
    // it into view. The cost does not depend on the number of rows, and the
    // scroll bar and the screen catch up at most once per display frame,
    // paced by the display where it tells (ui::FramePacer::Pacing::Display).
    void rowsAppended();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int visibleRowCount() const;
    void updateScrollRange();
    void scrollToSelected();
    void selectByUser(std::size_t row);
    void showChanges();
    void announceSelection();
    const QPixmap* rowPicture(std::int32_t value);

    const IntRows* rows_ = nullptr;
    QString suffix_;
    std::optional<std::size_t> selected_;
    std::optional<std::size_t> announced_;
    FramePacer* pacer_;
    // Unselected rows as painted, by value (a null picture: met once): at
    // thousands of appends a second every row in sight is new on each
    // frame, and laying its text out again costs many times copying its
    // picture. Emptied when the font, the colours, the suffix or the width
    // change.
    QHash<std::int32_t, QPixmap> rowPictures_;
};

} // namespace ui
