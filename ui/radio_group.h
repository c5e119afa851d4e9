#pragma once

#include <QGroupBox>

class QButtonGroup;

namespace ui {

// A captioned box of radio buttons in one column, read by index.
class RadioGroup : public QGroupBox {
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    int itemIndex() const;
    void setItemIndex(int index);

private:
    QButtonGroup* buttons_;
};

} // namespace ui
