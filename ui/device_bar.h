#pragma once

#include "ui/device_choice.h"

#include <QObject>
#include <QString>

#include <span>

class QBoxLayout;
class QComboBox;
class QLabel;
class QWidget;

namespace ui {

// The mouse chooser of a page that measures one mouse: a caption, the list
// of the mice plugged in now (one this user may not read is marked) and the
// sentence saying why a mouse cannot be read, which takes the room left. It
// knows no device: the page hands it the mice as DeviceEntry values with that
// sentence whenever they change, and hears which mouse is chosen. Its texts
// come from the page, translated in the page's own context.
//
// Its widgets go into a row of the page's own, beside the page's other
// controls, rather than into a box of their own: so they share out the
// row's room with those controls as any of them does when the window is
// narrow. They are the page's children; by object name, the list
// cbx<page>Device (each item's data is the mouse's id, 0 for the only item
// when no mouse is present) and the line lbl<page>Access.
class DeviceBar : public QObject {
    Q_OBJECT
public:
    struct Texts {
        QString caption;    // before the list, whose buddy it is ("Mysz:")
        QString listName;   // the list's accessible name
        QString accessName; // the access line's accessible name
        DeviceListTexts list;
    };

    // Adds the caption, the list and the line to `row`, as children of
    // `parent`; `page` names them, as above.
    DeviceBar(const QString& page, const Texts& texts, QBoxLayout* row, QWidget* parent);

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
