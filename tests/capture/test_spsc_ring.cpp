#include "capture/spsc_ring.h"

#include <QtTest>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

using capture::RingSender;
using capture::SpscRing;

class TestSpscRing : public QObject {
    Q_OBJECT

private slots:
    void pushesWhatFitsAndDrainsInOrder();
    void senderKeepsWhatDoesNotFit();
    void twoThreadsLoseNothing_data();
    void twoThreadsLoseNothing();
};

void TestSpscRing::pushesWhatFitsAndDrainsInOrder() {
    SpscRing<int, 8> ring;
    const std::vector<int> first{1, 2, 3, 4, 5, 6};
    QCOMPARE(ring.push(first), std::size_t{6});
    std::vector<int> got;
    const auto take = [&](std::span<const int> part) {
        got.insert(got.end(), part.begin(), part.end());
    };
    QCOMPARE(ring.drain(take), std::size_t{6});
    // The next batch wraps round the ring's end: two spans, still in order.
    const std::vector<int> second{7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    QCOMPARE(ring.push(second), std::size_t{8});
    QCOMPARE(ring.size(), std::size_t{8});
    QVERIFY(!ring.push(99));
    int spans = 0;
    QCOMPARE(ring.drain([&](std::span<const int> part) {
        ++spans;
        take(part);
    }),
             std::size_t{8});
    QCOMPARE(spans, 2);
    QCOMPARE(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    QCOMPARE(ring.drain(take), std::size_t{0});
}

void TestSpscRing::senderKeepsWhatDoesNotFit() {
    SpscRing<int, 4> ring;
    RingSender<int, 4> sender(ring);
    std::vector<int> got;
    const auto take = [&](std::span<const int> part) {
        got.insert(got.end(), part.begin(), part.end());
    };

    sender.send(std::vector<int>{1, 2, 3, 4, 5, 6});
    QCOMPARE(sender.pending(), std::size_t{2});
    // Nothing newer overtakes the backlog, even when the ring has room.
    ring.drain(take);
    sender.send(7);
    QCOMPARE(sender.pending(), std::size_t{0});
    sender.send(std::vector<int>{8, 9});
    QCOMPARE(sender.pending(), std::size_t{1});
    ring.drain(take);
    sender.retry();
    ring.drain(take);
    QCOMPARE(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(sender.pending(), std::size_t{0});
    QCOMPARE(sender.peakBacklog(), std::size_t{2});
}

void TestSpscRing::twoThreadsLoseNothing_data() {
    QTest::addColumn<int>("batch");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("frames of 3") << 3;
    QTest::newRow("batches larger than the ring") << 1500;
}

// The producer sends sequence numbers as fast as it can into a small ring;
// the consumer checks that every number arrives once and in order.
void TestSpscRing::twoThreadsLoseNothing() {
    QFETCH(int, batch);
    constexpr std::uint64_t Count = 2'000'000;
    SpscRing<std::uint64_t, 1024> ring;
    std::atomic<bool> producerDone{false};

    std::thread producer([&] {
        RingSender<std::uint64_t, 1024> sender(ring);
        std::vector<std::uint64_t> items;
        for (std::uint64_t next = 0; next < Count;) {
            items.clear();
            for (int i = 0; i < batch && next < Count; ++i)
                items.push_back(next++);
            sender.send(items);
        }
        while (sender.pending() > 0) {
            sender.retry();
            std::this_thread::yield();
        }
        producerDone.store(true, std::memory_order_release);
    });

    std::uint64_t expected = 0;
    bool inOrder = true;
    const auto check = [&](std::span<const std::uint64_t> part) {
        for (std::uint64_t v : part)
            inOrder = inOrder && v == expected++;
    };
    while (!producerDone.load(std::memory_order_acquire))
        if (ring.drain(check) == 0)
            std::this_thread::yield();
    ring.drain(check);
    producer.join();

    QVERIFY(inOrder);
    QCOMPARE(expected, Count);
    QCOMPARE(ring.size(), std::size_t{0});
}

QTEST_GUILESS_MAIN(TestSpscRing)
#include "test_spsc_ring.moc"
