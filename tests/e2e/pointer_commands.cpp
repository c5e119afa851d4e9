#include "pointer_commands.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace inject {
namespace {

using Nanos = std::int64_t;

// Sleeping is accurate to a few tens of microseconds at best; the final
// stretch before each deadline is spun instead so events leave on time.
constexpr Nanos kSpin = 200'000;

Nanos Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Nanos(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void WaitUntil(Nanos deadline) {
    if (deadline - Now() > kSpin) {
        const Nanos wake = deadline - kSpin;
        timespec ts{time_t(wake / 1'000'000'000), long(wake % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    while (Now() < deadline) {
    }
}

// The commands' view of the pointer: what the server is sent, and where the
// pointer is as far as the commands know.
class Session {
public:
    explicit Session(Pointer& pointer) : pointer_(pointer), at_(pointer.Position()) {}

    void Move(Point p) {
        pointer_.Move(p);
        at_ = p;
    }

    // Moves only if the pointer is elsewhere, so that positioning before a
    // timed run adds no event when the pointer is already in place.
    bool MoveIfAway(Point p) {
        if (at_ == p) {
            return false;
        }
        Move(p);
        return true;
    }

    void Button(unsigned button, bool down) { pointer_.Button(button, down); }
    void MoveBy(int dx, int dy) { pointer_.MoveBy(dx, dy); }
    void Sync() { pointer_.Sync(); }

    // Where the pointer went after relative moves.
    void Locate() {
        pointer_.Sync();
        at_ = pointer_.Position();
    }

    // Sends the moves, one at each deadline of a grid that starts one
    // interval from now, and tells what was achieved: the rate over the whole
    // run and over its last 100 intervals, which is the stretch that a meter
    // averaging its newest 100 samples sees at the end.
    std::string MoveAtRate(double rate, const std::vector<Point>& points) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (points[i] == points[i - 1]) {
                throw std::runtime_error("two consecutive moves to the same position");
            }
        }
        if (!points.empty() && at_ == points.front()) {
            throw std::runtime_error("the first move goes where the pointer already is");
        }
        const Nanos interval = Nanos(1e9 / rate + 0.5);
        std::vector<Nanos> sent;
        sent.reserve(points.size());
        const Nanos start = Now() + interval;
        Nanos lateSum = 0;
        Nanos lateMax = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Nanos deadline = start + Nanos(i) * interval;
            WaitUntil(deadline);
            Move(points[i]);
            sent.push_back(Now());
            lateSum += sent.back() - deadline;
            lateMax = std::max(lateMax, sent.back() - deadline);
        }
        const std::size_t n = sent.size();
        const auto rateOver = [&](std::size_t intervals) {
            if (intervals == 0) {
                return 0.0;
            }
            return double(intervals) * 1e9 / double(sent[n - 1] - sent[n - 1 - intervals]);
        };
        char text[256];
        std::snprintf(text, sizeof text,
                      "sent=%zu asked=%.3f rate=%.3f tail_rate=%.3f seconds=%.6f "
                      "late_mean_us=%.1f late_max_us=%.1f",
                      n, rate, rateOver(n ? n - 1 : 0),
                      rateOver(std::min<std::size_t>(n ? n - 1 : 0, 100)),
                      n ? double(sent[n - 1] - sent[0]) / 1e9 : 0.0,
                      n ? double(lateSum) / double(n) / 1e3 : 0.0, double(lateMax) / 1e3);
        return text;
    }

private:
    Pointer& pointer_;
    std::optional<Point> at_;
};

unsigned ParseButton(const std::string& name) {
    if (name == "left") {
        return 1;
    }
    if (name == "middle") {
        return 2;
    }
    if (name == "right") {
        return 3;
    }
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
        return unsigned(name[0] - '0');
    }
    throw std::runtime_error("unknown button: " + name);
}

class Words {
public:
    explicit Words(const std::string& line) {
        std::istringstream in(line);
        for (std::string w; in >> w;) {
            words_.push_back(w);
        }
    }
    bool Done() const { return next_ >= words_.size(); }
    std::string Text() {
        if (Done()) {
            throw std::runtime_error("missing argument");
        }
        return words_[next_++];
    }
    long Int() { return Number<long>(Text()); }
    double Real() { return Number<double>(Text()); }
    void End() const {
        if (!Done()) {
            throw std::runtime_error("unexpected argument: " + words_[next_]);
        }
    }

private:
    template <typename T> static T Number(const std::string& w) {
        std::istringstream in(w);
        T v{};
        if (!(in >> v) || !in.eof()) {
            throw std::runtime_error("not a number: " + w);
        }
        return v;
    }
    std::vector<std::string> words_;
    std::size_t next_ = 0;
};

double PositiveRate(Words& w) {
    const double rate = w.Real();
    if (!(rate > 0 && rate <= 1e6)) {
        throw std::runtime_error("rate out of range");
    }
    return rate;
}

void MoveRate(Session& inj, Words& w) {
    const double rate = PositiveRate(w);
    const long count = w.Int();
    const Point origin{int(w.Int()), int(w.Int())};
    if (count < 1) {
        throw std::runtime_error("count must be at least 1");
    }
    unsigned button = 0;
    Point step{0, 0};
    bool zigzag = true;
    while (!w.Done()) {
        const std::string opt = w.Text();
        if (opt == "--button") {
            button = ParseButton(w.Text());
        } else if (opt == "--step") {
            step = {int(w.Int()), int(w.Int())};
            zigzag = false;
            if (step == Point{0, 0}) {
                throw std::runtime_error("a step of (0, 0) would not move the pointer");
            }
        } else {
            throw std::runtime_error("unknown option: " + opt);
        }
    }
    std::vector<Point> points;
    points.reserve(std::size_t(count));
    for (long i = 0; i < count; ++i) {
        if (zigzag) {
            points.push_back({origin.x + int((i + 1) % 2), origin.y});
        } else {
            points.push_back({origin.x + int(i + 1) * step.x, origin.y + int(i + 1) * step.y});
        }
    }
    const bool positioned = inj.MoveIfAway(origin);
    if (button) {
        inj.Button(button, true);
    }
    const std::string sent = inj.MoveAtRate(rate, points);
    if (button) {
        inj.Button(button, false);
    }
    std::printf("move-rate positioned=%d %s\n", positioned ? 1 : 0, sent.c_str());
}

void Path(Session& inj, Words& w) {
    const double rate = PositiveRate(w);
    std::vector<Point> points;
    while (!w.Done()) {
        const int x = int(w.Int());
        points.push_back({x, int(w.Int())});
    }
    std::printf("path %s\n", inj.MoveAtRate(rate, points).c_str());
}

void Clicks(Session& inj, Words& w) {
    const unsigned button = ParseButton(w.Text());
    const long count = w.Int();
    const double hold = w.Real();
    const double gap = w.Real();
    w.End();
    if (count < 1 || !(hold > 0 && hold <= 60'000) || !(gap > 0 && gap <= 60'000)) {
        throw std::runtime_error("clicks needs COUNT >= 1 and times from 0 to 60000 ms");
    }
    const Nanos holdNs = Nanos(hold * 1e6 + 0.5);
    const Nanos gapNs = Nanos(gap * 1e6 + 0.5);
    Nanos deadline = Now() + 1'000'000;
    Nanos lateMax = 0;
    for (long i = 0; i < count; ++i) {
        for (bool down : {true, false}) {
            WaitUntil(deadline);
            inj.Button(button, down);
            lateMax = std::max(lateMax, Now() - deadline);
            deadline += down ? holdNs : gapNs;
        }
    }
    std::printf("clicks button=%u sent=%ld hold_ms=%.3f gap_ms=%.3f late_max_us=%.1f\n", button,
                count, hold, gap, double(lateMax) / 1e3);
}

void RelativeSteps(Session& inj, Words& w) {
    const double rate = PositiveRate(w);
    long num = 1;
    long den = 1;
    long threshold = 0;
    std::vector<Point> steps;
    while (!w.Done()) {
        const std::string word = w.Text();
        if (word == "--accel") {
            num = w.Int();
            den = w.Int();
            threshold = w.Int();
            if (num < 1 || den < 1 || threshold < 0) {
                throw std::runtime_error("--accel needs NUM >= 1, DEN >= 1, THRESHOLD >= 0");
            }
            continue;
        }
        std::istringstream in(word);
        int dx = 0;
        if (!(in >> dx) || !in.eof()) {
            throw std::runtime_error("not a number: " + word);
        }
        steps.push_back({dx, int(w.Int())});
    }
    const Nanos interval = Nanos(1e9 / rate + 0.5);
    const Nanos start = Now() + interval;
    double carryX = 0;
    double carryY = 0;
    long sent = 0;
    long pixels = 0;
    Nanos lateMax = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Point s = steps[i];
        if (s == Point{0, 0}) {
            continue;
        }
        const double factor =
            std::abs(s.x) + std::abs(s.y) > threshold ? double(num) / double(den) : 1.0;
        carryX += s.x * factor;
        carryY += s.y * factor;
        const int dx = int(carryX);
        const int dy = int(carryY);
        carryX -= dx;
        carryY -= dy;
        const Nanos deadline = start + Nanos(i) * interval;
        WaitUntil(deadline);
        if (dx != 0 || dy != 0) {
            inj.MoveBy(dx, dy);
            ++sent;
            pixels += std::abs(dx) + std::abs(dy);
        }
        lateMax = std::max(lateMax, Now() - deadline);
    }
    inj.Locate();
    std::printf("relative steps=%zu sent=%ld pixels=%ld seconds=%.6f late_max_us=%.1f\n",
                steps.size(), sent, pixels, double(steps.size()) / rate, double(lateMax) / 1e3);
}

void Run(Session& inj, const std::string& line) {
    Words w(line);
    if (w.Done()) {
        return;
    }
    const std::string cmd = w.Text();
    if (cmd == "move") {
        const int x = int(w.Int());
        const int y = int(w.Int());
        w.End();
        inj.Move({x, y});
        std::printf("move x=%d y=%d\n", x, y);
    } else if (cmd == "press" || cmd == "release") {
        const unsigned b = ParseButton(w.Text());
        w.End();
        inj.Button(b, cmd == "press");
        std::printf("%s button=%u\n", cmd.c_str(), b);
    } else if (cmd == "click") {
        const int x = int(w.Int());
        const int y = int(w.Int());
        const unsigned b = ParseButton(w.Text());
        w.End();
        inj.Move({x, y});
        inj.Button(b, true);
        inj.Button(b, false);
        std::printf("click x=%d y=%d button=%u\n", x, y, b);
    } else if (cmd == "sleep") {
        const long ms = w.Int();
        w.End();
        WaitUntil(Now() + Nanos(ms) * 1'000'000);
        std::printf("sleep ms=%ld\n", ms);
    } else if (cmd == "sync") {
        w.End();
        inj.Sync();
        std::printf("sync\n");
    } else if (cmd == "move-rate") {
        MoveRate(inj, w);
    } else if (cmd == "path") {
        Path(inj, w);
    } else if (cmd == "relative") {
        RelativeSteps(inj, w);
    } else if (cmd == "clicks") {
        Clicks(inj, w);
    } else {
        throw std::runtime_error("unknown command: " + cmd);
    }
    std::fflush(stdout);
}

} // namespace

int RunCommands(Pointer& pointer, int argc, char** argv, const char* name) {
    // The default slack of 50 us would put every wake-up late by that much.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const std::vector<std::string> commands(argv + 1, argv + argc);
    Session session(pointer);
    try {
        if (commands.empty()) {
            for (std::string line; std::getline(std::cin, line);) {
                Run(session, line);
            }
        } else {
            for (const std::string& c : commands) {
                Run(session, c);
            }
        }
        session.Sync();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}

} // namespace inject
