// bare_receiver: a window that does nothing but stamp the pointer moves it
// is given, with Qt's merging of queued moves off, as the program does. Put
// beside the program on the same display server and fed the same stream, it
// shows what the delivery itself does to the spacing of the moves; whatever
// the program shows beyond that is its own.
//
//   bare_receiver X Y WIDTH HEIGHT
//
// The window asks for that place and size and is titled "bare receiver".
// Commands on standard input, one a line, each answered with one line:
//   reset   forgets the moves stamped so far ("reset")
//   take    "take moves=N newest_hz=HZ max_gap_us=US gaps_us=G1,G2,...": the
//           moves stamped since the reset, the rate of the newest 100
//           intervals (how many over the time they took, as the program's
//           AVG), the longest interval and every interval in order.
// The commands are read between moves, when the window thread is idle: the
// stamps of a stream are never delayed by them.

#include <QApplication>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

class Receiver : public QWidget {
public:
    Receiver() {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        // A run's stamps never grow the vector while moves arrive.
        stamps_.reserve(1 << 22);
    }

    void reset() { stamps_.clear(); }

    std::string take() const {
        std::string gaps;
        double longest = 0;
        for (std::size_t i = 1; i < stamps_.size(); ++i) {
            const double us = double(stamps_[i] - stamps_[i - 1]) / 1000.0;
            longest = std::max(longest, us);
            char part[32];
            std::snprintf(part, sizeof part, "%s%.1f", i > 1 ? "," : "", us);
            gaps += part;
        }
        double newest = 0;
        if (const std::size_t n = stamps_.size(); n > 100)
            newest = 100e9 / double(stamps_[n - 1] - stamps_[n - 101]);
        char head[128];
        std::snprintf(head, sizeof head,
                      "take moves=%zu newest_hz=%.1f max_gap_us=%.1f gaps_us=", stamps_.size(),
                      newest, longest);
        return head + gaps;
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->spontaneous())
            stamps_.push_back(MonotonicNs());
    }

private:
    std::vector<std::int64_t> stamps_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bare_receiver X Y WIDTH HEIGHT\n");
        return 2;
    }
    QApplication application(argc, argv);
    // Set after the application object, whose X11 platform switches it on.
    application.setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    Receiver receiver;
    receiver.setWindowTitle(QStringLiteral("bare receiver"));
    receiver.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]),
                         std::atoi(argv[4]));
    receiver.show();

    std::string line;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QApplication::quit();
            return;
        }
        line.append(buffer, std::size_t(got));
        for (std::size_t end; (end = line.find('\n')) != std::string::npos;
             line.erase(0, end + 1)) {
            const std::string command = line.substr(0, end);
            if (command == "reset") {
                receiver.reset();
                std::puts("reset");
            } else if (command == "take") {
                std::puts(receiver.take().c_str());
            } else {
                std::printf("unknown command=%s\n", command.c_str());
            }
            std::fflush(stdout);
        }
    });
    return application.exec();
}
