/*
 * Runs one job at a time on a std::jthread and delivers its calls back on this object's thread
 * through queued invocations. Each start cancels and joins any previous job and raises
 * generation_, and deliver drops calls tagged with an older generation, so a replaced or cancelled
 * job's late calls never run. The job gets the cancel flag and a post function for calls along the
 * way, and its returned call is delivered last, after the thread is joined.
 */
#include "app/background_work.h"

BackgroundWork::BackgroundWork(QObject* parent) : QObject(parent) {}

BackgroundWork::~BackgroundWork() {
    cancel();
}

void BackgroundWork::start(Work work) {
    cancel();
    cancel_ = false;
    busy_ = true;
    const std::uint64_t generation = ++generation_;
    worker_ = std::jthread([this, generation, work = std::move(work)] {
        const Post post = [this, generation](Call call) {
            QMetaObject::invokeMethod(
                this, [this, generation, call] { deliver(generation, call, false); },
                Qt::QueuedConnection);
        };
        const Call result = work(cancel_, post);
        QMetaObject::invokeMethod(
            this, [this, generation, result] { deliver(generation, result, true); },
            Qt::QueuedConnection);
    });
}

void BackgroundWork::deliver(std::uint64_t generation, const Call& call, bool last) {
    if (generation != generation_)
        return;
    if (last) {
        // The final delivery clears busy_ and joins the thread before running the result.
        busy_ = false;
        // The thread has nothing left to do but end.
        worker_.join();
    }
    if (call)
        call();
}

bool BackgroundWork::cancel() {
    if (!worker_.joinable())
        return false;
    cancel_ = true;
    worker_.join();
    // What the thread queued before it saw the flag is dropped on arrival.
    ++generation_;
    const bool wasBusy = busy_;
    busy_ = false;
    return wasBusy;
}
