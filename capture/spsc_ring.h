#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <deque>
#include <span>

namespace capture {

// A lock-free ring between exactly one producer thread (the capture thread)
// and one consumer thread (the window thread). Each index is written by one
// side only and published with release, read by the other with acquire, so
// an element is complete before the other side sees it. The two indices sit
// on separate cache lines; the producer keeps a private copy of the
// consumer's index, refreshed only when the ring looks full, and the consumer
// reads the producer's index once per drain, so that the two threads do not
// bounce one line between their cores on every report.
//
// N is a power of two; the ring holds N elements (the indices run freely and
// are reduced modulo N, so full and empty differ without a spare slot).
template <class T, std::size_t N> class SpscRing {
    static_assert(N >= 2 && (N & (N - 1)) == 0, "the ring's size is a power of two");

public:
    static constexpr std::size_t Capacity = N;

    // Producer side. Appends as many of `items` as fit, in order; returns how
    // many. Never waits.
    std::size_t push(std::span<const T> items) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        std::size_t room = N - (tail - headCache_);
        if (room < items.size()) {
            headCache_ = head_.load(std::memory_order_acquire);
            room = N - (tail - headCache_);
        }
        const std::size_t n = items.size() < room ? items.size() : room;
        for (std::size_t i = 0; i < n; ++i)
            slots_[(tail + i) & (N - 1)] = items[i];
        if (n > 0)
            tail_.store(tail + n, std::memory_order_release);
        return n;
    }
    bool push(const T& item) { return push(std::span<const T>(&item, 1)) == 1; }

    // Consumer side. Hands every element present now to `take` in at most two
    // contiguous spans (the ring's end and its start), oldest first, then
    // frees them; returns how many. `take` must not keep the spans.
    template <class Take> std::size_t drain(Take&& take) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t tail = tail_.load(std::memory_order_acquire);
        const std::size_t count = tail - head;
        if (count == 0)
            return 0;
        const std::size_t start = head & (N - 1);
        const std::size_t first = count < N - start ? count : N - start;
        take(std::span<const T>(slots_.data() + start, first));
        if (first < count)
            take(std::span<const T>(slots_.data(), count - first));
        head_.store(head + count, std::memory_order_release);
        return count;
    }

    // Either side: how many elements are in the ring now (a snapshot).
    std::size_t size() const {
        return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire);
    }

private:
    static constexpr std::size_t Line = 64;

    alignas(Line) std::atomic<std::size_t> head_{0}; // written by the consumer
    alignas(Line) std::atomic<std::size_t> tail_{0}; // written by the producer
    std::size_t headCache_ = 0;                      // the producer's copy of head_
    alignas(Line) std::array<T, N> slots_{};
};

// The producer's side of a ring that never drops an element. What does not
// fit into the ring waits here, in order, and goes in before anything newer
// as soon as the consumer has made room; the capture thread calls retry()
// whenever it wakes and, while pending() is not zero, wakes on a short
// timeout instead of only on input. The backlog grows as long as the
// consumer is away (a window thread that hangs): memory is the price of
// losing nothing, and peakBacklog() lets the owner say that it happened.
template <class T, std::size_t N> class RingSender {
public:
    explicit RingSender(SpscRing<T, N>& ring) : ring_(ring) {}

    void send(std::span<const T> items) {
        retry();
        if (backlog_.empty())
            items = items.subspan(ring_.push(items));
        if (items.empty())
            return;
        backlog_.insert(backlog_.end(), items.begin(), items.end());
        if (backlog_.size() > peak_)
            peak_ = backlog_.size();
    }
    void send(const T& item) { send(std::span<const T>(&item, 1)); }

    // Moves what it can of the backlog into the ring.
    void retry() {
        while (!backlog_.empty()) {
            // A deque's elements are contiguous only within one of its
            // blocks, so they go in one at a time; the backlog is the rare path.
            if (!ring_.push(backlog_.front()))
                return;
            backlog_.pop_front();
        }
    }

    std::size_t pending() const { return backlog_.size(); }
    std::size_t peakBacklog() const { return peak_; }

private:
    SpscRing<T, N>& ring_;
    std::deque<T> backlog_;
    std::size_t peak_ = 0;
};

} // namespace capture
