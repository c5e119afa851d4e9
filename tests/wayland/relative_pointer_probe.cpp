// A window that lists the compositor's relative motion as the edge's
// WaylandRelativePointer reads it on Qt's own connection: one line a report
// on the standard output, `motion time_us=T dx=X dy=Y`, and every 100 ms
// that something came, `source reports=N milliseconds=M`, M 1 once the
// source has judged its stamps whole milliseconds.

#include "edge/qt_wayland_display.h"
#include "edge/wayland_relative_pointer.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <stdexcept>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("relative pointer probe"));
    window.show();
    wl_display* display = edge::QtWaylandDisplay();
    if (!display) {
        std::fprintf(stderr, "probe: not on Wayland but on %s\n",
                     qPrintable(QGuiApplication::platformName()));
        return 2;
    }
    std::unique_ptr<edge::WaylandRelativePointer> source;
    try {
        source =
            std::make_unique<edge::WaylandRelativePointer>(display, [](const capture::Report& r) {
                std::printf("motion time_us=%lld dx=%d dy=%d\n", static_cast<long long>(r.timeUs),
                            r.dx, r.dy);
                std::fflush(stdout);
            });
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "probe: %s\n", e.what());
        return 2;
    }
    std::size_t said = 0;
    QTimer summary;
    QObject::connect(&summary, &QTimer::timeout, [&] {
        if (source->reports() == said)
            return;
        said = source->reports();
        std::printf("source reports=%zu milliseconds=%d\n", said,
                    source->millisecondStamps() ? 1 : 0);
        std::fflush(stdout);
    });
    summary.start(100);
    return application.exec();
}
