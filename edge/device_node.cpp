/*
 * Opens evdev nodes non-blocking and close-on-exec and asks for monotonic stamps. It also probes
 * whether a node can be opened and reads the mouse buttons held. The static asserts tie the core's
 * InputEvent layout to the kernel's input_event.
 */
#include "edge/device_node.h"

#include "capture/input_event.h"
#include "capture/report.h"

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace capture {

// Event nodes are read straight into InputEvent, the core's copy of the
// kernel's record: a machine whose layout differs must not build.
static_assert(sizeof(InputEvent) == sizeof(input_event));
static_assert(offsetof(InputEvent, sec) == offsetof(input_event, input_event_sec));
static_assert(offsetof(InputEvent, usec) == offsetof(input_event, input_event_usec));
static_assert(offsetof(InputEvent, type) == offsetof(input_event, type));
static_assert(offsetof(InputEvent, code) == offsetof(input_event, code));
static_assert(offsetof(InputEvent, value) == offsetof(input_event, value));
static_assert(sizeof(InputEvent::sec) == sizeof(input_event::input_event_sec));
static_assert(sizeof(InputEvent::usec) == sizeof(input_event::input_event_usec));

OpenedNode OpenEventNode(const std::string& path) {
    OpenedNode node;
    node.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (node.fd < 0) {
        node.error = errno;
        return node;
    }
    int clock = CLOCK_MONOTONIC;
    // When EVIOCSCLOCKID is refused, the node stays open with monotonic false, and the caller
    // treats its stamps as realtime.
    node.monotonic = ::ioctl(node.fd, EVIOCSCLOCKID, &clock) == 0;
    return node;
}

// Returns 0 when the node opens, else the open's errno. The descriptor is closed at once.
int TryOpen(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

std::optional<std::uint8_t> HeldButtons(int fd) {
    unsigned char keys[KEY_MAX / 8 + 1] = {};
    if (::ioctl(fd, EVIOCGKEY(sizeof keys), keys) < 0)
        return std::nullopt;
    std::uint8_t buttons = 0;
    // Button i is key code BTN_LEFT + i. BTN_LEFT (272) is byte 34, bit 0, and becomes bit 0 of
    // the result.
    for (int i = 0; i < ButtonCount; ++i) {
        const int code = BTN_LEFT + i;
        if (keys[code / 8] & (1u << (code % 8)))
            buttons |= std::uint8_t(1u << i);
    }
    return buttons;
}

} // namespace capture
