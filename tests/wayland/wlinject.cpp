// wlinject: pointer input for a wlroots compositor through its virtual-pointer
// protocol, in the command language of pointer_commands.h. Every request is
// closed by a frame, as a real device's events are, and flushed at once so
// that it leaves at its deadline.
//
// `move X Y` is an absolute motion over the extent of the first output, which
// maps it to that output's pixels. Buttons 4 to 7, X's wheel, become one
// wheel notch (an axis event with its discrete step) when pressed, and
// nothing when released. The compositor keeps the pointer's position to
// itself, so positions are known only after absolute moves.

#include "pointer_commands.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>
#include <poll.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// One notch as libinput reports a wheel's: 15 degrees.
constexpr double kNotch = 15.0;

std::uint32_t Milliseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint32_t(std::uint64_t(ts.tv_sec) * 1000 + std::uint64_t(ts.tv_nsec) / 1'000'000);
}

struct Globals {
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    int width = 0;
    int height = 0;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    auto* g = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g->seat) {
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && !g->output) {
        g->output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        g->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistry{OnGlobal, OnGlobalRemove};

void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
            std::int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        auto* g = static_cast<Globals*>(data);
        g->width = width;
        g->height = height;
    }
}

void OnGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t) {}
void OnDone(void*, wl_output*) {}
void OnScale(void*, wl_output*, std::int32_t) {}
void OnText(void*, wl_output*, const char*) {}

const wl_output_listener kOutput{OnGeometry, OnMode, OnDone, OnScale, OnText, OnText};

class VirtualPointer : public inject::Pointer {
public:
    VirtualPointer(wl_display* display, const Globals& globals)
        : display_(display), globals_(globals),
          pointer_(zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager,
                                                                          globals.seat)) {}

    ~VirtualPointer() override {
        zwlr_virtual_pointer_v1_destroy(pointer_);
        wl_display_roundtrip(display_);
    }

    void Move(inject::Point p) override {
        if (p.x < 0 || p.y < 0 || p.x >= globals_.width || p.y >= globals_.height) {
            throw std::runtime_error("a position outside the output");
        }
        zwlr_virtual_pointer_v1_motion_absolute(pointer_, Milliseconds(), std::uint32_t(p.x),
                                                std::uint32_t(p.y), std::uint32_t(globals_.width),
                                                std::uint32_t(globals_.height));
        Frame();
    }

    void MoveBy(int dx, int dy) override {
        zwlr_virtual_pointer_v1_motion(pointer_, Milliseconds(), wl_fixed_from_int(dx),
                                       wl_fixed_from_int(dy));
        Frame();
    }

    void Button(unsigned button, bool down) override {
        if (button >= 4 && button <= 7) {
            if (down) {
                Notch(button);
            }
            return;
        }
        zwlr_virtual_pointer_v1_button(pointer_, Milliseconds(), LinuxButton(button),
                                       down ? WL_POINTER_BUTTON_STATE_PRESSED
                                            : WL_POINTER_BUTTON_STATE_RELEASED);
        Frame();
    }

    void Sync() override {
        if (wl_display_roundtrip(display_) < 0) {
            throw std::runtime_error("the compositor closed the connection");
        }
    }

    std::optional<inject::Point> Position() override { return std::nullopt; }

private:
    static std::uint32_t LinuxButton(unsigned button) {
        switch (button) {
        case 1:
            return BTN_LEFT;
        case 2:
            return BTN_MIDDLE;
        case 3:
            return BTN_RIGHT;
        case 8:
            return BTN_SIDE;
        case 9:
            return BTN_EXTRA;
        }
        throw std::runtime_error("no such button: " + std::to_string(button));
    }

    // X's wheel buttons: 4 up, 5 down, 6 left, 7 right. Wayland's axis
    // values grow downwards and to the right.
    void Notch(unsigned button) {
        const bool vertical = button <= 5;
        const int sign = button == 4 || button == 6 ? -1 : 1;
        zwlr_virtual_pointer_v1_axis_source(pointer_, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(pointer_, Milliseconds(),
                                              vertical ? WL_POINTER_AXIS_VERTICAL_SCROLL
                                                       : WL_POINTER_AXIS_HORIZONTAL_SCROLL,
                                              wl_fixed_from_double(sign * kNotch), sign);
        Frame();
    }

    // Closes the event and sends it now. A full socket is waited out: the
    // event is late, never lost.
    void Frame() {
        zwlr_virtual_pointer_v1_frame(pointer_);
        while (wl_display_flush(display_) < 0) {
            if (errno != EAGAIN) {
                throw std::runtime_error(std::string("sending: ") + std::strerror(errno));
            }
            pollfd out{wl_display_get_fd(display_), POLLOUT, 0};
            poll(&out, 1, -1);
        }
    }

    wl_display* display_;
    const Globals& globals_;
    zwlr_virtual_pointer_v1* pointer_;
};

} // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wlinject: cannot connect to the compositor\n");
        return 2;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager || !globals.seat || !globals.output) {
        std::fprintf(stderr, "wlinject: the compositor offers no virtual pointer, seat or "
                             "output\n");
        wl_display_disconnect(display);
        return 2;
    }
    wl_output_add_listener(globals.output, &kOutput, &globals);
    wl_display_roundtrip(display);
    int status = 0;
    {
        VirtualPointer pointer(display, globals);
        status = inject::RunCommands(pointer, argc, argv, "wlinject");
    }
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    wl_output_destroy(globals.output);
    wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
