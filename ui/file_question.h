#pragma once

#include <QFileDialog>

#include <functional>

namespace ui {

// Asks for a file to open or save without a nested event loop: the dialog
// is modal for its window but the program goes on measuring, and `chosen`
// runs with the file once the user picks one. While a dialog of `parent`
// is open, asking again only brings it forward.
void AskForFile(QWidget* parent, const QString& title, const QString& filter,
                QFileDialog::AcceptMode mode, std::function<void(const QString&)> chosen);

} // namespace ui
