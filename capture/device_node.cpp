#include "capture/device_node.h"

#include "capture/report.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace capture {

OpenedNode OpenEventNode(const std::string& path) {
    OpenedNode node;
    node.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (node.fd < 0) {
        node.error = errno;
        return node;
    }
    int clock = CLOCK_MONOTONIC;
    node.monotonic = ::ioctl(node.fd, EVIOCSCLOCKID, &clock) == 0;
    return node;
}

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
    for (int i = 0; i < ButtonCount; ++i) {
        const int code = BTN_LEFT + i;
        if (keys[code / 8] & (1u << (code % 8)))
            buttons |= std::uint8_t(1u << i);
    }
    return buttons;
}

} // namespace capture
