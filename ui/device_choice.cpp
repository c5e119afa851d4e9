#include "ui/device_choice.h"

#include "ui/device_feed.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

namespace ui {

void ListPresentDevices(QComboBox* box, const DeviceFeed* feed, int previous,
                        const DeviceListTexts& texts) {
    const QSignalBlocker block(box);
    box->clear();
    int kept = -1;
    int firstReadable = -1;
    if (feed)
        for (const DeviceFeed::Device& d : feed->devices()) {
            if (!d.present)
                continue;
            QString text = QString::fromStdString(d.info.name) + QStringLiteral(" (") +
                           QString::fromStdString(d.info.node) + QLatin1Char(')');
            if (!d.readable)
                text += texts.noAccess;
            box->addItem(text, d.id);
            if (d.id == previous)
                kept = box->count() - 1;
            if (firstReadable < 0 && d.readable)
                firstReadable = box->count() - 1;
        }
    if (box->count() == 0)
        box->addItem(texts.noDevice, 0);
    box->setCurrentIndex(std::max(kept >= 0 ? kept : firstReadable, 0));
}

} // namespace ui
