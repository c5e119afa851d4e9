/*
 * Opens at most one non-blocking file dialog per parent, found again by its object name and
 * deleted on close.
 */
#include "ui/file_question.h"

namespace ui {

void AskForFile(QWidget* parent, const QString& title, const QString& filter,
                QFileDialog::AcceptMode mode, std::function<void(const QString&)> chosen) {
    const QString name = QStringLiteral("fileQuestion");
    // Only direct children count, so a dialog of a child widget does not block this one.
    if (auto* open = parent->findChild<QFileDialog*>(name, Qt::FindDirectChildrenOnly)) {
        open->raise();
        return;
    }
    auto* dialog = new QFileDialog(parent, title, {}, filter);
    dialog->setObjectName(name);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With the parent as context, the callback never runs once the parent is gone.
    QObject::connect(dialog, &QFileDialog::fileSelected, parent, std::move(chosen));
    dialog->open();
}

} // namespace ui
