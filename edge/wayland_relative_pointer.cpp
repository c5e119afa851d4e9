/*
 * Reads unaccelerated relative motion from a Wayland compositor on a private event queue with a
 * thread of its own. The constructor binds the seat and the relative-pointer manager through a
 * display wrapper on that queue. Two round trips let the seat's capabilities create the pointer
 * before read() starts. Each relative_motion event goes through the shared RelativeMotion into a
 * Report, which take() counts and passes to the sink. The destructor stops the thread through an
 * eventfd before the objects are destroyed on the caller's thread.
 */
#include "edge/wayland_relative_pointer.h"

#include "relative-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace edge {

struct WaylandRelativePointer::Objects {
    WaylandRelativePointer* owner = nullptr;
    wl_event_queue* queue = nullptr;
    // The display as a proxy on `queue`: what is made through it, and what
    // that makes in turn, sends its events to `queue`.
    wl_display* wrapper = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwp_relative_pointer_manager_v1* manager = nullptr;
    wl_pointer* pointer = nullptr;
    zwp_relative_pointer_v1* relative = nullptr;
    capture::RelativeMotion motion;

    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t) {
        auto* o = static_cast<Objects*>(data);
        // Only the first seat announced is bound; later ones are ignored.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !o->seat) {
            o->seat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            wl_seat_add_listener(o->seat, &kSeat, o);
        } else if (std::strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0) {
            o->manager = static_cast<zwp_relative_pointer_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_relative_pointer_manager_v1_interface, 1));
        }
    }

    static void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

    // The seat's pointer comes and goes with its devices; a relative
    // pointer made while the seat has none would stay silent.
    static void OnCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
        auto* o = static_cast<Objects*>(data);
        const bool has = capabilities & WL_SEAT_CAPABILITY_POINTER;
        // The manager was bound by the globals of the first round trip, before this event arrives
        // in the second. Without a manager no pointer is made, and the constructor throws.
        if (has && !o->pointer && o->manager) {
            o->pointer = wl_seat_get_pointer(o->seat);
            o->relative =
                zwp_relative_pointer_manager_v1_get_relative_pointer(o->manager, o->pointer);
            zwp_relative_pointer_v1_add_listener(o->relative, &kRelative, o);
        } else if (!has && o->pointer) {
            o->dropPointer();
        }
    }

    static void OnSeatName(void*, wl_seat*, const char*) {}

    static void OnRelativeMotion(void* data, zwp_relative_pointer_v1*, std::uint32_t utimeHi,
                                 std::uint32_t utimeLo, wl_fixed_t, wl_fixed_t,
                                 wl_fixed_t dxUnaccelerated, wl_fixed_t dyUnaccelerated) {
        auto* o = static_cast<Objects*>(data);
        // Only the unaccelerated deltas are passed on; utimeHi and utimeLo are the halves of the
        // event's microsecond stamp.
        const capture::Report report =
            o->motion.take(utimeHi, utimeLo, dxUnaccelerated, dyUnaccelerated);
        o->owner->take(report, o->motion.millisecondStamps());
    }

    void dropPointer() {
        zwp_relative_pointer_v1_destroy(relative);
        wl_pointer_destroy(pointer);
        relative = nullptr;
        pointer = nullptr;
    }

    // Children go before what made them, and the queue goes last, after every proxy assigned to
    // it.
    ~Objects() {
        if (pointer)
            dropPointer();
        if (manager)
            zwp_relative_pointer_manager_v1_destroy(manager);
        if (seat)
            wl_seat_destroy(seat);
        if (registry)
            wl_registry_destroy(registry);
        if (wrapper)
            wl_proxy_wrapper_destroy(wrapper);
        if (queue)
            wl_event_queue_destroy(queue);
    }

    static constexpr wl_registry_listener kRegistry{OnGlobal, OnGlobalRemove};
    static constexpr wl_seat_listener kSeat{OnCapabilities, OnSeatName};
    static constexpr zwp_relative_pointer_v1_listener kRelative{OnRelativeMotion};
};

WaylandRelativePointer::WaylandRelativePointer(wl_display* display, Sink sink)
    : display_(display), sink_(std::move(sink)), objects_(std::make_unique<Objects>()) {
    Objects& o = *objects_;
    o.owner = this;
    o.queue = wl_display_create_queue(display_);
    o.wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(o.wrapper), o.queue);
    o.registry = wl_display_get_registry(o.wrapper);
    wl_registry_add_listener(o.registry, &Objects::kRegistry, &o);
    // The globals, then the seat's capabilities, which make the pointer.
    for (int i = 0; i < 2; ++i) {
        if (wl_display_roundtrip_queue(display_, o.queue) < 0)
            throw std::runtime_error("the Wayland connection failed");
    }
    // The thread has not started yet, so a throw here or above leaves objects_ to be released by
    // the members' destructors.
    if (!o.manager || !o.seat)
        throw std::runtime_error(!o.manager ? "the compositor offers no relative pointer"
                                            : "the compositor offers no seat");
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0)
        throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
    // Started last, so read() finds the queue and wake_ in place.
    thread_ = std::thread([this] { read(); });
}

WaylandRelativePointer::~WaylandRelativePointer() {
    if (thread_.joinable()) {
        // The eventfd write makes poll() in read() return, and the loop then sees stop_ and ends.
        stop_.store(true, std::memory_order_release);
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
        thread_.join();
    }
    if (wake_ >= 0)
        close(wake_);
    // Destroyed only after the join, so no callback runs on objects being destroyed. The flush
    // sends the destroy requests, since no reading thread is left to flush them.
    objects_.reset();
    wl_display_flush(display_);
}

void WaylandRelativePointer::take(const capture::Report& report, bool milliseconds) {
    reports_.fetch_add(1, std::memory_order_release);
    milliseconds_.store(milliseconds, std::memory_order_release);
    if (sink_)
        sink_(report);
}

void WaylandRelativePointer::read() {
    wl_event_queue* queue = objects_->queue;
    while (!stop_.load(std::memory_order_acquire)) {
        // A non-zero return means events already sit on the queue, and they must be dispatched
        // before a read can be prepared. Any dispatch error ends the thread.
        while (wl_display_prepare_read_queue(display_, queue) != 0) {
            if (wl_display_dispatch_queue_pending(display_, queue) < 0)
                return;
        }
        wl_display_flush(display_);
        pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            wl_display_cancel_read(display_);
            return;
        }
        // A prepared read must end in read_events or cancel_read; otherwise other threads reading
        // this connection stay held back.
        if (fds[0].revents & POLLIN) {
            if (wl_display_read_events(display_) < 0)
                return;
        } else {
            // A wake-up or an interrupted poll cancels the read, and the loop rechecks stop_ after
            // the dispatch below.
            wl_display_cancel_read(display_);
        }
        if (wl_display_dispatch_queue_pending(display_, queue) < 0)
            return;
    }
}

} // namespace edge
