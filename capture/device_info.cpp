#include "capture/device_info.h"

#include <linux/input-event-codes.h>

namespace capture {

std::span<std::uint8_t> Capabilities::mask(std::uint16_t type) {
    switch (type) {
    case EV_SYN:
        return types;
    case EV_KEY:
        return keys;
    case EV_REL:
        return rel;
    case EV_MSC:
        return msc;
    default:
        return {};
    }
}

std::span<const std::uint8_t> Capabilities::mask(std::uint16_t type) const {
    return const_cast<Capabilities*>(this)->mask(type);
}

bool Capabilities::has(std::uint16_t type, std::uint16_t code) const {
    const std::span<const std::uint8_t> m = mask(type);
    return code / 8u < m.size() && (m[code / 8u] >> (code % 8u) & 1u);
}

void Capabilities::set(std::uint16_t type, std::uint16_t code) {
    const std::span<std::uint8_t> m = mask(type);
    if (code / 8u >= m.size())
        return;
    m[code / 8u] |= std::uint8_t(1u << (code % 8u));
    // The kernel gives every device EV_SYN when it registers it.
    types[0] |= 1u << EV_SYN;
    types[type / 8u] |= std::uint8_t(1u << (type % 8u));
}

} // namespace capture
