/*
 * Shows a non-editable combo-box question, window-modal through open(), and calls back with the
 * picked item's index. If a dialog with the same object name is already open under the parent,
 * that dialog is raised instead.
 */
#include "ui/item_question.h"

#include <QInputDialog>

namespace ui {

void AskForItem(QWidget* parent, const QString& title, const QString& label,
                const QStringList& items, std::function<void(int)> chosen) {
    const QString name = QStringLiteral("itemQuestion");
    if (auto* open = parent->findChild<QInputDialog*>(name, Qt::FindDirectChildrenOnly)) {
        open->raise();
        return;
    }
    auto* dialog = new QInputDialog(parent);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    dialog->setComboBoxItems(items);
    dialog->setComboBoxEditable(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QInputDialog::textValueSelected, parent,
                     [items, chosen = std::move(chosen)](const QString& text) {
                         // The index is found by the item's text, so when items repeat, the first
                         // match's index is given.
                         chosen(int(items.indexOf(text)));
                     });
    dialog->open();
}

} // namespace ui
