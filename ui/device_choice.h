#pragma once

#include <QString>

#include <span>

class QComboBox;

namespace ui {

// A mouse as a device list shows it.
struct DeviceEntry {
    int id;
    QString name; // "name (node)"
    bool readable;
    QString why; // why it cannot be read, in a few words; empty when it can
};

// The words of a device list, translated in the context of the page that
// shows it.
struct DeviceListTexts {
    QString noDevice; // the only entry when no mouse is present
};

// Fills `box` with the mice present now, each carrying its id; one that cannot be read says why.
// The mouse that was chosen stays chosen while it is present; otherwise the first one that can be
// read is, so a page never settles on a mouse it cannot measure while another one works. Emits no
// signal of the box.
void ListPresentDevices(QComboBox* box, std::span<const DeviceEntry> present, int previous,
                        const DeviceListTexts& texts);

} // namespace ui
