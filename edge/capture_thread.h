#pragma once

#include "capture/report.h"
#include "capture/scheduling.h"
#include "capture/spsc_ring.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace capture {

// What the capture thread hands to the window thread.
struct CaptureItem {
    enum class Kind : std::uint8_t {
        Report,  // report holds one report of the device
        Lost,    // the kernel lost events of the device `count` times since the last Lost
        Gone,    // the device's node ended (unplugged: ENODEV; a closed pipe: 0); no more items
        Removed, // the node was closed by remove(); no more items
    };
    Kind kind = Kind::Report;
    int deviceId = 0;
    // Which of the nodes handed over under deviceId the item came from (see add()).
    std::uint32_t generation = 0;
    std::uint32_t count = 0; // Lost: losses; Gone: the errno that ended reading, or 0
    Report report;
};

// One thread that reads every open event node (epoll) and passes the decoded
// reports on through a lock-free ring, so reading never waits for the
// window. The descriptors come from outside (an event node, or a pipe in a
// test); the thread owns each from add() on and closes it when the device is
// removed, gone, or the thread ends. Commands (add, remove, stop) are passed
// through a second ring and an eventfd that wakes the thread. A full ring
// never drops a report: the rest waits on the thread's side and goes in as
// soon as the window thread has drained. Every node added ends with exactly
// one Gone or Removed item, so the window thread knows when nothing more of
// it can come. One thread may call add(), remove() and drain(): the window
// thread.
class CaptureThread {
public:
    static constexpr std::size_t RingSize = std::size_t{1} << 13;
    using RaiseScheduling = std::function<Scheduling()>;

    // Starts the thread, which first asks for its scheduling through `raise`
    // (by default SCHED_FIFO, RealtimeKit, then nice: see RaiseScheduling).
    // Throws std::system_error when what the thread waits on cannot be made
    // (no descriptors left); no thread is started then.
    explicit CaptureThread(RaiseScheduling raise = {});
    ~CaptureThread();
    CaptureThread(const CaptureThread&) = delete;
    CaptureThread& operator=(const CaptureThread&) = delete;

    // `fd` must be non-blocking. `deviceId` must not be in use. The device's
    // items carry `generation`: a device unplugged and plugged back comes
    // under the same id, and the window thread tells the items of its old
    // node, read before the removal, from those of the new one by it.
    void add(int deviceId, int fd, std::uint32_t generation = 0);
    // Closes the device's node; nothing when its node has already ended.
    void remove(int deviceId);

    // Hands what the thread has sent so far to `take`, in up to two spans,
    // oldest first; returns how many items.
    template <class Take> std::size_t drain(Take&& take) {
        return items_.drain(std::forward<Take>(take));
    }

    // What the thread got, once it has asked (false before).
    bool schedulingKnown() const { return schedulingKnown_.load(std::memory_order_acquire); }
    Scheduling scheduling() const { return scheduling_; }
    // CPU time the thread has used so far, in nanoseconds.
    std::int64_t cpuTimeNs() const;
    // Most items that had to wait beside a full ring at one time.
    std::size_t peakBacklog() const { return peakBacklog_.load(std::memory_order_relaxed); }

private:
    struct Command {
        enum class Kind : std::uint8_t { Add, Remove, Stop };
        Kind kind = Kind::Stop;
        int deviceId = 0;
        int fd = -1;
        std::uint32_t generation = 0;
    };

    class Loop;

    void send(const Command& command);
    void run(const RaiseScheduling& raise);

    SpscRing<CaptureItem, RingSize> items_;
    SpscRing<Command, 256> commands_;
    int wakeFd_ = -1;
    int epollFd_ = -1;
    Scheduling scheduling_;
    std::atomic<bool> schedulingKnown_{false};
    std::atomic<std::size_t> peakBacklog_{0};
    std::thread thread_;
};

} // namespace capture
