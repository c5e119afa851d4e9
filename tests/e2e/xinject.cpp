// xinject: pointer input for an X server through the XTest extension, in the
// command language of pointer_commands.h. Xvfb accelerates no XTest motion,
// whatever `xset m` says: `relative --accel` applies X's scheme itself.

#include "pointer_commands.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>

namespace {

class XTestPointer : public inject::Pointer {
public:
    explicit XTestPointer(Display* display) : display_(display) {}

    void Move(inject::Point p) override {
        // Screen -1 lets XTest use the screen the pointer is on, and CurrentTime sends the event
        // with no delay; XFlush pushes the request out at once, so the caller's deadlines pace
        // what the server gets rather than Xlib's output buffer.
        XTestFakeMotionEvent(display_, -1, p.x, p.y, CurrentTime);
        XFlush(display_);
    }

    void MoveBy(int dx, int dy) override {
        XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
        XFlush(display_);
    }

    void Button(unsigned button, bool down) override {
        XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
        XFlush(display_);
    }

    // XSync waits for a round trip, so every request sent before it has been handled; False keeps
    // any queued events.
    void Sync() override { XSync(display_, False); }

    std::optional<inject::Point> Position() override {
        Window root, child;
        inject::Point at{0, 0};
        int wx, wy;
        unsigned mask;
        // Only the root-window coordinates are kept; the window, child-relative coordinates and
        // button mask are filled only because the call requires them.
        XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &at.x, &at.y, &wx, &wy,
                      &mask);
        return at;
    }

private:
    Display* display_;
};

} // namespace

int main(int argc, char** argv) {
    // A null name opens the display named by the DISPLAY environment variable.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xinject: cannot open the display\n");
        // Status 2 marks a setup failure, kept apart from the 1 RunCommands returns after a failed
        // command.
        return 2;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "xinject: the X server has no XTEST extension\n");
        XCloseDisplay(display);
        return 2;
    }
    XTestPointer pointer(display);
    const int status = inject::RunCommands(pointer, argc, argv, "xinject");
    XCloseDisplay(display);
    return status;
}
