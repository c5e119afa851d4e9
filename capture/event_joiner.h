#pragma once

#include "capture/input_event.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

namespace capture {

// Cuts a stream of bytes in the kernel's 24-byte event layout into events.
// A read may end inside an event (a pipe, or umockdev handing a backlog over
// in 4,095-byte pieces): the part is kept and joined to the next chunk, so no
// event is ever lost or misread because of where a read stopped.
class EventJoiner {
public:
    // Calls take(const InputEvent&) for every event completed by `bytes`, in
    // order.
    template <class Take> void feed(std::span<const std::byte> bytes, Take&& take) {
        InputEvent event;
        if (partialSize_ > 0) {
            const std::size_t part = std::min(sizeof(InputEvent) - partialSize_, bytes.size());
            std::memcpy(partial_ + partialSize_, bytes.data(), part);
            partialSize_ += part;
            bytes = bytes.subspan(part);
            if (partialSize_ < sizeof(InputEvent))
                return;
            std::memcpy(&event, partial_, sizeof event);
            partialSize_ = 0;
            take(std::as_const(event));
        }
        const std::size_t whole = bytes.size() / sizeof(InputEvent);
        for (std::size_t i = 0; i < whole; ++i) {
            std::memcpy(&event, bytes.data() + i * sizeof(InputEvent), sizeof event);
            take(std::as_const(event));
        }
        partialSize_ = bytes.size() - whole * sizeof(InputEvent);
        std::memcpy(partial_, bytes.data() + whole * sizeof(InputEvent), partialSize_);
    }

    // Bytes of an event held back until the rest of it arrives.
    std::size_t partialBytes() const { return partialSize_; }
    // Forgets a held part (the stream has ended).
    void clear() { partialSize_ = 0; }

private:
    std::byte partial_[sizeof(InputEvent)];
    std::size_t partialSize_ = 0;
};

} // namespace capture
