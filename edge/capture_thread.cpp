#include "edge/capture_thread.h"
#include "edge/thread_scheduling.h"

#include "capture/event_decoder.h"
#include "edge/device_node.h"

#include <array>
#include <cerrno>
#include <ctime>
#include <memory>
#include <optional>
#include <pthread.h>
#include <span>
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

// The thread's side: the open nodes, the reports read from them and what
// waits beside a full ring. It lives for one run() on the thread's stack.
class CaptureThread::Loop {
public:
    explicit Loop(CaptureThread& owner) : owner_(owner), sender_(owner.items_) {}

    void run() {
        while (running_) {
            const std::optional<std::span<const epoll_event>> ready = wait();
            if (!ready)
                return;
            sender_.retry();
            // Commands come after the reads, so a source removed by one is
            // never read through a stale pointer from the same batch.
            if (readReady(*ready))
                handleCommands();
            notePeakBacklog();
        }
    }

private:
    // The descriptors that have something to read, the wake-up among them;
    // nothing when the epoll set is broken, every node then refused.
    std::optional<std::span<const epoll_event>> wait() {
        // While reports wait beside a full ring, look again every millisecond.
        const int timeoutMs = sender_.pending() ? 1 : -1;
        const int ready =
            ::epoll_wait(owner_.epollFd_, events_.data(), int(events_.size()), timeoutMs);
        if (ready >= 0)
            return std::span<const epoll_event>(events_).first(std::size_t(ready));
        if (errno == EINTR)
            return std::span<const epoll_event>();
        // Only a broken epoll set fails here; waiting again would spin.
        const int error = errno;
        for (const auto& source : sources_)
            refuse(*source, error);
        sources_.clear();
        return std::nullopt;
    }

    // Reads every ready node; true when the window thread has sent commands.
    bool readReady(std::span<const epoll_event> ready) {
        bool woken = false;
        for (const epoll_event& event : ready) {
            auto* source = static_cast<Source*>(event.data.ptr);
            if (!source)
                woken = true;
            else if (!readNode(*source))
                drop(*source);
        }
        return woken;
    }

    // Reads the node and passes on what it held; false when it has ended.
    bool readNode(Source& source) {
        const std::optional<int> ended = readUntilEmpty(source);
        if (ended)
            if (const std::optional<Report> last = source.decoder.flush())
                reports_.push_back(*last);
        passOn(source, ended);
        return !ended;
    }

    // Decodes into reports_ until the node has nothing more; the errno that
    // ended the node (0 for a closed pipe) when it has ended.
    std::optional<int> readUntilEmpty(Source& source) {
        reports_.clear();
        const std::size_t capacity = buffer_.size() * sizeof(InputEvent);
        for (;;) {
            const ssize_t n = ::read(source.fd, buffer_.data(), capacity);
            if (n > 0) {
                source.decoder.feed(
                    std::span<const std::byte>(reinterpret_cast<const std::byte*>(buffer_.data()),
                                               std::size_t(n)),
                    reports_);
                if (std::size_t(n) < capacity)
                    return std::nullopt;
            } else if (n == 0) {
                return 0;
            } else if (errno != EINTR) {
                if (errno == EAGAIN)
                    return std::nullopt;
                return errno;
            }
        }
    }

    // Sends the node's new losses, then its reports, then its end if it has
    // ended, in one go.
    void passOn(Source& source, std::optional<int> ended) {
        out_.clear();
        const std::uint64_t losses = source.decoder.counts().losses;
        if (losses > source.lossesSent) {
            out_.push_back({CaptureItem::Kind::Lost,
                            source.deviceId,
                            source.generation,
                            std::uint32_t(losses - source.lossesSent),
                            {}});
            source.lossesSent = losses;
        }
        for (const Report& report : reports_)
            out_.push_back(
                {CaptureItem::Kind::Report, source.deviceId, source.generation, 0, report});
        if (ended)
            out_.push_back({CaptureItem::Kind::Gone,
                            source.deviceId,
                            source.generation,
                            std::uint32_t(*ended),
                            {}});
        sender_.send(out_);
    }

    void handleCommands() {
        std::uint64_t count;
        [[maybe_unused]] const ssize_t got = ::read(owner_.wakeFd_, &count, sizeof count);
        owner_.commands_.drain([this](std::span<const Command> commands) {
            for (const Command& command : commands)
                handle(command);
        });
    }

    void handle(const Command& command) {
        switch (command.kind) {
        case Command::Kind::Stop:
            running_ = false;
            break;
        case Command::Kind::Add:
            add(command);
            break;
        case Command::Kind::Remove:
            remove(command.deviceId);
            break;
        }
    }

    void add(const Command& command) {
        sources_.push_back(
            std::make_unique<Source>(command.deviceId, command.generation, command.fd));
        epoll_event watch{};
        watch.events = EPOLLIN;
        watch.data.ptr = sources_.back().get();
        if (::epoll_ctl(owner_.epollFd_, EPOLL_CTL_ADD, command.fd, &watch) != 0) {
            refuse(*sources_.back(), errno);
            sources_.pop_back();
        }
    }

    void remove(int deviceId) {
        for (const auto& source : sources_)
            if (source->deviceId == deviceId) {
                sender_.send(CaptureItem{
                    CaptureItem::Kind::Removed, source->deviceId, source->generation, 0, {}});
                drop(*source);
                return;
            }
    }

    // A node that cannot be watched is gone at once, with the reason.
    void refuse(const Source& source, int error) {
        out_.clear();
        out_.push_back({CaptureItem::Kind::Gone,
                        source.deviceId,
                        source.generation,
                        std::uint32_t(error),
                        {}});
        sender_.send(out_);
    }

    void drop(Source& source) {
        ::epoll_ctl(owner_.epollFd_, EPOLL_CTL_DEL, source.fd, nullptr);
        std::erase_if(sources_, [&source](const auto& s) { return s.get() == &source; });
    }

    void notePeakBacklog() {
        if (sender_.peakBacklog() > owner_.peakBacklog_.load(std::memory_order_relaxed))
            owner_.peakBacklog_.store(sender_.peakBacklog(), std::memory_order_relaxed);
    }

    CaptureThread& owner_;
    RingSender<CaptureItem, RingSize> sender_;
    std::vector<std::unique_ptr<Source>> sources_;
    std::vector<InputEvent> buffer_ = std::vector<InputEvent>(EventsPerRead);
    std::vector<Report> reports_;
    std::vector<CaptureItem> out_;
    std::array<epoll_event, 16> events_{};
    bool running_ = true;
};

void CaptureThread::run(const RaiseScheduling& raise) {
    scheduling_ = raise();
    schedulingKnown_.store(true, std::memory_order_release);
    Loop(*this).run();
}

} // namespace capture
