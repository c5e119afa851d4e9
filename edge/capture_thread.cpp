#include "edge/capture_thread.h"
#include "edge/thread_scheduling.h"

#include "capture/event_decoder.h"
#include "edge/device_node.h"

#include <cerrno>
#include <ctime>
#include <memory>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace capture {

namespace {

// One open node and the decoder of its stream.
struct Source {
    Source(int id, std::uint32_t nodeGeneration, int descriptor)
        : deviceId(id), generation(nodeGeneration), fd(descriptor),
          decoder([descriptor] { return HeldButtons(descriptor); }) {
        if (const std::optional<std::uint8_t> held = HeldButtons(fd))
            decoder.setButtons(*held);
    }
    ~Source() { ::close(fd); }

    int deviceId;
    std::uint32_t generation;
    int fd;
    EventDecoder decoder;
    std::uint64_t lossesSent = 0;
};

// A read takes up to this many events: 42 ms of an 8000 Hz mouse's frames,
// so a thread woken late still empties the kernel's buffer in one call.
constexpr std::size_t EventsPerRead = 1024;

} // namespace

CaptureThread::CaptureThread(RaiseScheduling raise) {
    // Everything the thread waits on is made here, where a failure can still
    // be thrown to the owner: a thread left without them would spin, at
    // real-time priority if it got it, and never hear the stop.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (epollFd_ < 0) {
        const int error = errno;
        ::close(wakeFd_);
        throw std::system_error(error, std::generic_category(), "epoll_create1");
    }
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.ptr = nullptr;
    if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake) != 0) {
        const int error = errno;
        ::close(epollFd_);
        ::close(wakeFd_);
        throw std::system_error(error, std::generic_category(), "epoll_ctl");
    }
    if (!raise)
        raise = [] { return capture::RaiseScheduling(ThisThreadScheduling()); };
    thread_ = std::thread([this, raise] { run(raise); });
}

CaptureThread::~CaptureThread() {
    send({Command::Kind::Stop, 0, -1});
    thread_.join();
    ::close(epollFd_);
    ::close(wakeFd_);
}

void CaptureThread::add(int deviceId, int fd, std::uint32_t generation) {
    send({Command::Kind::Add, deviceId, fd, generation});
}

void CaptureThread::remove(int deviceId) {
    send({Command::Kind::Remove, deviceId, -1});
}

void CaptureThread::send(const Command& command) {
    // 256 commands waiting means the thread has not run for a long time;
    // the window thread then waits for it rather than forgetting a device.
    while (!commands_.push(command))
        std::this_thread::yield();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

std::int64_t CaptureThread::cpuTimeNs() const {
    clockid_t clock;
    timespec used{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0)
        return 0;
    return std::int64_t(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

void CaptureThread::run(const RaiseScheduling& raise) {
    scheduling_ = raise();
    schedulingKnown_.store(true, std::memory_order_release);

    const int epoll = epollFd_;
    RingSender<CaptureItem, RingSize> sender(items_);
    std::vector<std::unique_ptr<Source>> sources;
    std::vector<InputEvent> buffer(EventsPerRead);
    std::vector<Report> reports;
    std::vector<CaptureItem> out;

    const auto drop = [&](Source* source) {
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, source->fd, nullptr);
        std::erase_if(sources, [source](const auto& s) { return s.get() == source; });
    };

    // Reads until the node has nothing more; false when the node has ended.
    const auto readSource = [&](Source& source) {
        reports.clear();
        int ended = -1;
        for (;;) {
            const ssize_t n = ::read(source.fd, buffer.data(), buffer.size() * sizeof(InputEvent));
            if (n > 0) {
                source.decoder.feed(
                    std::span<const std::byte>(reinterpret_cast<const std::byte*>(buffer.data()),
                                               std::size_t(n)),
                    reports);
                if (std::size_t(n) < buffer.size() * sizeof(InputEvent))
                    break;
            } else if (n == 0) {
                ended = 0;
                break;
            } else if (errno == EINTR) {
                continue;
            } else {
                if (errno != EAGAIN)
                    ended = errno;
                break;
            }
        }
        if (ended >= 0)
            if (const std::optional<Report> last = source.decoder.flush())
                reports.push_back(*last);
        out.clear();
        const std::uint64_t losses = source.decoder.counts().losses;
        if (losses > source.lossesSent) {
            out.push_back({CaptureItem::Kind::Lost,
                           source.deviceId,
                           source.generation,
                           std::uint32_t(losses - source.lossesSent),
                           {}});
            source.lossesSent = losses;
        }
        for (const Report& report : reports)
            out.push_back(
                {CaptureItem::Kind::Report, source.deviceId, source.generation, 0, report});
        if (ended >= 0)
            out.push_back({CaptureItem::Kind::Gone,
                           source.deviceId,
                           source.generation,
                           std::uint32_t(ended),
                           {}});
        sender.send(out);
        return ended < 0;
    };

    // A node that cannot be watched is gone at once, with the reason.
    const auto refuse = [&](const Source& source, int error) {
        out.clear();
        out.push_back({CaptureItem::Kind::Gone,
                       source.deviceId,
                       source.generation,
                       std::uint32_t(error),
                       {}});
        sender.send(out);
    };

    bool running = true;
    epoll_event events[16];
    while (running) {
        // While reports wait beside a full ring, look again every millisecond.
        const int timeout = sender.pending() ? 1 : -1;
        const int ready = ::epoll_wait(epoll, events, 16, timeout);
        if (ready < 0 && errno != EINTR) {
            // Only a broken epoll set fails here; waiting again would spin.
            const int error = errno;
            for (const auto& source : sources)
                refuse(*source, error);
            sources.clear();
            break;
        }
        sender.retry();
        bool woken = false;
        for (int i = 0; i < ready; ++i) {
            auto* source = static_cast<Source*>(events[i].data.ptr);
            if (!source)
                woken = true;
            else if (!readSource(*source))
                drop(source);
        }
        // Commands come after the reads, so a source removed by one is never
        // read through a stale pointer from the same batch.
        if (woken) {
            std::uint64_t count;
            [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &count, sizeof count);
            commands_.drain([&](std::span<const Command> commands) {
                for (const Command& command : commands) {
                    if (command.kind == Command::Kind::Stop) {
                        running = false;
                    } else if (command.kind == Command::Kind::Add) {
                        sources.push_back(std::make_unique<Source>(command.deviceId,
                                                                   command.generation, command.fd));
                        epoll_event watch{};
                        watch.events = EPOLLIN;
                        watch.data.ptr = sources.back().get();
                        if (::epoll_ctl(epoll, EPOLL_CTL_ADD, command.fd, &watch) != 0) {
                            refuse(*sources.back(), errno);
                            sources.pop_back();
                        }
                    } else {
                        for (const auto& s : sources)
                            if (s->deviceId == command.deviceId) {
                                sender.send(CaptureItem{
                                    CaptureItem::Kind::Removed, s->deviceId, s->generation, 0, {}});
                                drop(s.get());
                                break;
                            }
                    }
                }
            });
        }
        if (sender.peakBacklog() > peakBacklog_.load(std::memory_order_relaxed))
            peakBacklog_.store(sender.peakBacklog(), std::memory_order_relaxed);
    }
    sources.clear();
}

} // namespace capture
