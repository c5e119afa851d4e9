/*
 * Builds a page's mouse chooser from a caption, a combo box and a wrapping access line, and
 * reports the chosen mouse's id through deviceChosen.
 */
#include "ui/device_bar.h"

#include "ui/named.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

namespace ui {

DeviceBar::DeviceBar(const QString& page, const Texts& texts, QBoxLayout* row, QWidget* parent)
    : QObject(parent), listTexts_(texts.list) {
    list_ = Named(new QComboBox(parent), QStringLiteral("cbx%1Device").arg(page));
    list_->setAccessibleName(texts.listName);
    list_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    access_ = Named(new QLabel(parent), QStringLiteral("lbl%1Access").arg(page));
    access_->setWordWrap(true);
    access_->setAccessibleName(texts.accessName);

    auto* caption = new QLabel(texts.caption, parent);
    caption->setBuddy(list_);
    row->addWidget(caption);
    row->addWidget(list_);
    row->addWidget(access_, 1);

    // ListPresentDevices blocks the box's signals, so this fires on the user's choices rather than
    // on refills; setDevices emits the choice itself afterwards.
    connect(list_, &QComboBox::currentIndexChanged, this,
            [this](int index) { emit deviceChosen(list_->itemData(index).toInt()); });
}

void DeviceBar::setDevices(std::span<const DeviceEntry> present, const QString& accessProblem) {
    // The current choice is passed as the one to keep, so it survives the refill while its mouse
    // is present.
    ListPresentDevices(list_, present, chosenId(), listTexts_);
    access_->setText(accessProblem);
    emit deviceChosen(chosenId());
}

int DeviceBar::chosenId() const {
    return list_->currentData().toInt();
}

} // namespace ui
