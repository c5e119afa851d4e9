/*
 * Refills a device combo box, keeping the previous choice while present, else choosing the first
 * readable mouse.
 */
#include "ui/device_choice.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

namespace ui {

void ListPresentDevices(QComboBox* box, std::span<const DeviceEntry> present, int previous,
                        const DeviceListTexts& texts) {
    const QSignalBlocker block(box);
    box->clear();
    int kept = -1;
    int firstReadable = -1;
    for (const DeviceEntry& d : present) {
        box->addItem(d.readable ? d.name : d.name + QStringLiteral(" — ") + d.why, d.id);
        if (d.id == previous)
            kept = box->count() - 1;
        if (firstReadable < 0 && d.readable)
            firstReadable = box->count() - 1;
    }
    if (box->count() == 0)
        box->addItem(texts.noDevice, 0);
    // With neither a kept nor a readable mouse the index is 0: the first, unreadable mouse, or the
    // no-device entry with id 0.
    box->setCurrentIndex(std::max(kept >= 0 ? kept : firstReadable, 0));
}

} // namespace ui
