/*
 * Gives assistive technology a list interface for each RateListView, built by a factory installed
 * on the first call of installRateListAccessibility. Row interfaces are made only when a row is
 * asked for, registered with QAccessible and kept by row index, the oldest made deleted past
 * MaxRowInterfaces. A row holds just a guarded view pointer and its index and reads text,
 * rectangle and state from the view on every call. Indices are clamped to INT_MAX because Qt
 * counts children in int.
 */
#include "ui/rate_list_accessible.h"

#include "ui/rate_list_view.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <deque>

namespace ui {

namespace {

// Row interfaces are made when assistive technology asks for a row. Only the
// ones made last are kept, so a reader walking millions of rows, or following
// the selection for a whole run, does not make memory grow with the list.
constexpr std::size_t MaxRowInterfaces = 1024;

// It wraps no QObject, since object() returns null, so Qt knows it only by its registered id.
class RateRowAccessible final : public QAccessibleInterface {
public:
    RateRowAccessible(RateListView* view, std::size_t row) : view_(view), row_(row) {}

    RateListView* view() const { return view_; }
    std::size_t row() const { return row_; }

    // Both checks are needed: QPointer turns null when the view is destroyed, and setRows can
    // shorten the list under a live interface.
    bool isValid() const override { return view_ && row_ < view_->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return view_->rowText(row_);
    }

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect local = view_->rowRect(row_);
        if (local.isEmpty())
            return {};
        // rowRect is in viewport coordinates while accessibility wants screen ones, so only the
        // corner is mapped and the size kept.
        return {view_->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = view_->selectedRow() == row_;
        state.focused = state.selected && view_->hasFocus();
        // A row scrolled out of the viewport has an empty rowRect.
        state.offscreen = view_->rowRect(row_).isEmpty();
        return state;
    }

private:
    QPointer<RateListView> view_;
    std::size_t row_;
};

class RateListAccessible final : public QAccessibleWidget {
public:
    explicit RateListAccessible(RateListView* view) : QAccessibleWidget(view, QAccessible::List) {}

    // Only ids still cached are deleted here; evicted ones were deleted when dropped.
    ~RateListAccessible() override {
        for (const QAccessible::Id id : std::as_const(rowIds_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        return static_cast<int>(std::min<std::size_t>(view()->rowCount(), INT_MAX));
    }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A cached row returns its existing interface, so repeated queries give the same object
        // and id.
        if (const auto found = rowIds_.constFind(index); found != rowIds_.cend())
            return QAccessible::accessibleInterface(*found);
        auto* row = new RateRowAccessible(view(), static_cast<std::size_t>(index));
        rowIds_.insert(index, QAccessible::registerAccessibleInterface(row));
        made_.push_back(index);
        // Eviction goes by order of making, not of use: with 1024 cached, making a 1025th deletes
        // the first made even if it was just asked for again.
        if (made_.size() > MaxRowInterfaces) {
            QAccessible::deleteAccessibleInterface(rowIds_.take(made_.front()));
            made_.pop_front();
        }
        return row;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const RateRowAccessible*>(child);
        // Rejects rows of another view and rows past the current count.
        if (!row || row->view() != view() || !row->isValid() || row->row() > INT_MAX)
            return -1;
        return static_cast<int>(row->row());
    }

    // Looks the row up by position instead of asking every child, as the
    // base class would.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const auto row = view()->rowAt(local);
        if (!row || *row > INT_MAX)
            return nullptr;
        return child(static_cast<int>(*row));
    }

    QAccessibleInterface* focusChild() const override {
        const auto selected = view()->selectedRow();
        if (!view()->hasFocus() || !selected || *selected > INT_MAX)
            return nullptr;
        return child(static_cast<int>(*selected));
    }

private:
    RateListView* view() const { return static_cast<RateListView*>(widget()); }

    // Mutable because the const child() fills this cache.
    mutable QHash<int, QAccessible::Id> rowIds_;
    mutable std::deque<int> made_;
};

QAccessibleInterface* makeRateListAccessible(const QString& key, QObject* object) {
    // The factory is consulted for other classes too and declines anything but RateListView.
    if (key != QLatin1String(RateListView::staticMetaObject.className()))
        return nullptr;
    auto* view = qobject_cast<RateListView*>(object);
    return view ? new RateListAccessible(view) : nullptr;
}

} // namespace

void installRateListAccessibility() {
    // A function-local static is initialised once, so the factory is installed on the first call
    // only.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(makeRateListAccessible);
        return true;
    }();
}

} // namespace ui
