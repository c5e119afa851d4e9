#pragma once

#include "capture/device_access.h"

#include <QString>

#include <span>

namespace translations {

// A mouse as the access texts name it.
struct MouseAccess {
    QString name;
    QString node;
    capture::DeviceAccess access;
    int error; // the errno of a failed open (DeviceAccess::Failed)
};

// Why a mouse cannot be read, in a few words for a device list: "brak
// uprawnień", "pominięta: to też klawiatura"; empty for a readable one.
QString AccessReason(capture::DeviceAccess access, int error);

// What the user should know and do when a mouse cannot be read, as one or
// two sentences naming the mouse and giving the command for this case;
// empty when every mouse present can be read. `mice` are the mice present
// now; `rulePath` is where udev reads the program's mouse rule from, empty
// when it is not installed. With no mouse at all it says so.
QString AccessAdvice(std::span<const MouseAccess> mice, const QString& rulePath);

} // namespace translations
