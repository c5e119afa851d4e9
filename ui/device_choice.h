#pragma once

#include <QString>

class QComboBox;

namespace ui {

class DeviceFeed;

// The words of a device list, translated in the context of the page that
// shows it.
struct DeviceListTexts {
    QString noDevice; // the only entry when no mouse is present
    QString noAccess; // appended to a mouse this user may not read
};

// Fills `box` with the mice present now, "name (node)", each carrying its
// id. The mouse that was chosen stays chosen while it is present; otherwise
// the first one that can be read is, so a page never settles on a mouse it
// cannot measure while another one works. Emits no signal of the box.
void ListPresentDevices(QComboBox* box, const DeviceFeed* feed, int previous,
                        const DeviceListTexts& texts);

} // namespace ui
