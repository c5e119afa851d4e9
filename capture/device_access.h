#pragma once

namespace capture {

// Whether this user can read a mouse's event node, and if not, why: what the
// device lists and the access advice tell the user.
enum class DeviceAccess {
    Readable,
    // The node belongs to root:input and no rule gives this user access.
    NotPermitted,
    // udev also calls the node a keyboard or a device with keys: it is never
    // opened, since reading it would read what is typed.
    KeyboardToo,
    // The node went before or while it was opened (the mouse was unplugged).
    Gone,
    // Any other failure to open it; its errno says what.
    Failed,
};

// The access that opening a mouse's node gave: `error` is 0 when it opened,
// else the errno of the failure.
DeviceAccess AccessAfterOpen(int error);

} // namespace capture
