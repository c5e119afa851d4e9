/*
 * A captioned column of exclusive radio buttons whose ids are their positions in `items`, so the
 * checked one is read and set by index.
 */
#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 2, 8, 4);
    column->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The id is the item's index, so checkedId() gives that index, or -1 while no button is
        // checked.
        buttons_->addButton(button, i);
        column->addWidget(button);
    }
}

int RadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    // An index with no button is ignored and leaves the current choice.
    if (auto* button = buttons_->button(index))
        button->setChecked(true);
}

} // namespace ui
