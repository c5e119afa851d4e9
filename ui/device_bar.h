#pragma once

#include "ui/device_choice.h"

#include <QString>
#include <QWidget>

#include <span>

class QComboBox;
class QLabel;

namespace ui {

// The mouse chooser of a page that measures one mouse, in a row: a caption,
// the list of the mice plugged in now (one this user may not read is marked)
// and the sentence saying why a mouse cannot be read, which takes the room
// left. It knows no device: the page hands it the mice as DeviceEntry values
// with that sentence whenever they change, and hears which mouse is chosen.
// Its texts come from the page, translated in the page's own context.
//
// Children, by object name: the list cbx<page>Device (each item's data is
// the mouse's id, 0 for the only item when no mouse is present) and the
// line lbl<page>Access.
class DeviceBar : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString caption;    // before the list, whose buddy it is ("Mysz:")
        QString listName;   // the list's accessible name
        QString accessName; // the access line's accessible name
        DeviceListTexts list;
    };

    // `page` names the children, as above.
    DeviceBar(const QString& page, const Texts& texts, QWidget* parent);

    // Lists the mice present now and shows `accessProblem` (empty when every
    // mouse can be read). The chosen mouse stays chosen while present, else
    // the first readable one is chosen (see ListPresentDevices); then
    // deviceChosen tells the choice, changed or not.
    void setDevices(std::span<const DeviceEntry> present, const QString& accessProblem);
    // The chosen mouse's id; 0 for none.
    int chosenId() const;

signals:
    // The mouse chosen now, after each listing and each choice of the user;
    // 0 for none.
    void deviceChosen(int id);

private:
    QComboBox* list_;
    QLabel* access_;
    DeviceListTexts listTexts_;
};

} // namespace ui
