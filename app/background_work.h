#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

// Runs one piece of long work at a time (reading a recording, the exact
// summary of a long run) on a thread of its own, as Qt's mandelbrot example
// renders off its window, so that the window is never held up by it.
//
// The work talks back only through queued calls to this object's thread: it
// posts what it has to show as it goes, and returns what is to be done with
// its result. A call from work that was cancelled or replaced in between is
// dropped on arrival, so nothing of it is seen once cancel() returned.
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    using Call = std::function<void()>;
    using Post = std::function<void(Call)>;
    // Looks at `cancel` as it goes and returns early once it is set.
    using Work = std::function<Call(const std::atomic<bool>& cancel, const Post& post)>;

    explicit BackgroundWork(QObject* parent);
    ~BackgroundWork() override;

    // Cancels the work under way, if any, and begins `work`.
    void start(Work work);
    // Stops the work under way and waits for its thread; false when there
    // was none still to finish.
    bool cancel();
    // Work has begun whose result has not yet been handed back.
    bool busy() const { return busy_; }

private:
    void deliver(std::uint64_t generation, const Call& call, bool last);

    std::jthread worker_;
    std::atomic<bool> cancel_ = false;
    // Which work the queued calls belong to; only this object's thread
    // touches it.
    std::uint64_t generation_ = 0;
    bool busy_ = false;
};
