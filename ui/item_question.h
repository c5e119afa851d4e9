#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

namespace ui {

// Asks for one of `items` as AskForFile asks for a file: without a nested
// event loop, modal for its window; `chosen` runs with the index of the one
// picked. While such a question of `parent` is open, asking again only
// brings it forward.
void AskForItem(QWidget* parent, const QString& title, const QString& label,
                const QStringList& items, std::function<void(int)> chosen);

} // namespace ui
