/*
 * Tests ChunkedStore, which keeps at most `capacity` of its newest entries in chunks of PerChunk
 * slots and counts the entries it has dropped. It keeps one emptied chunk as a spare and reuses
 * it, and it can carry an extra with each chunk. Run drives a store through a short script. The
 * tests then check the counters, the chunk count measured through bytesHeld, element positions
 * through offset, and chunk identity after a drop.
 */
#include "storage/chunked_store.h"

#include <QtTest>

#include <cstddef>
#include <cstdint>
#include <limits>

using storage::ChunkedStore;

namespace {

// Four slots keep the scripts short while still crossing many chunk boundaries.
constexpr std::size_t PerChunk = 4;
// The largest size_t as capacity, so these scripts never drop an entry for lack of room.
constexpr qulonglong Unbounded = std::numeric_limits<std::size_t>::max();

// A chunk far larger than the vector of chunk pointers, so that bytesHeld()
// divided by the size of a chunk counts the chunks held.
struct Ballast {
    std::byte bytes[4096];
};
using Store = ChunkedStore<std::uint64_t, PerChunk, Ballast>;

// A report packed to 23 bytes, as the report log packs them.
struct [[gnu::packed]] Odd {
    std::uint64_t a;
    std::uint8_t b[15];
};
// 1000 packed entries of 23 bytes must come to exactly 23000 bytes, so the chunk adds no padding
// or bookkeeping around them.
static_assert(sizeof(ChunkedStore<Odd, 1000>::Chunk) == 1000 * sizeof(Odd),
              "a chunk without an extra holds its entries and nothing else");

// Runs a script of steps on `store`: "a5" appends 5 entries, "d2" drops the
// two oldest, "c" the oldest chunk, "x" clears. The entries appended are
// numbered from 0, again from 0 after a clear, so that entry i holds
// i + dropped() whatever was dropped.
void Run(Store& store, const QString& script) {
    std::uint64_t next = 0;
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
        // "a5" repeats five times and a bare letter once; a suffix that toInt cannot read gives 0
        // repeats.
        const int times = step.size() > 1 ? step.mid(1).toInt() : 1;
        for (int i = 0; i < times; ++i) {
            switch (step[0].toLatin1()) {
            case 'a':
                store.append(next++);
                break;
            case 'd':
                store.dropOldest();
                break;
            case 'c':
                store.dropOldestChunk();
                break;
            case 'x':
                store.clear();
                next = 0;
                break;
            default:
                QFAIL(qPrintable("unknown step " + step));
            }
        }
    }
}

} // namespace

class TestChunkedStore : public QObject {
    Q_OBJECT

private slots:
    void holdsTheNewestEntriesInOrder_data();
    void holdsTheNewestEntriesInOrder();
    void reusesTheChunkItDropped_data();
    void reusesTheChunkItDropped();
    void anExtraGoesWithItsChunk();
};

void TestChunkedStore::holdsTheNewestEntriesInOrder_data() {
    QTest::addColumn<qulonglong>("capacity");
    QTest::addColumn<QString>("script");
    QTest::addColumn<qulonglong>("size");
    QTest::addColumn<qulonglong>("dropped");
    // Chunks held, the spare included.
    QTest::addColumn<qulonglong>("chunks");

    QTest::newRow("empty") << Unbounded << "" << 0ull << 0ull << 0ull;
    QTest::newRow("part of a chunk") << Unbounded << "a3" << 3ull << 0ull << 1ull;
    QTest::newRow("exactly a chunk") << Unbounded << "a4" << 4ull << 0ull << 1ull;
    QTest::newRow("across chunk boundaries") << Unbounded << "a9" << 9ull << 0ull << 3ull;
    // With capacity 1, six appends keep only entry 5, with five dropped.
    QTest::newRow("capacity 1") << 1ull << "a6" << 1ull << 5ull << 1ull;
    QTest::newRow("capacity 0 counts as 1") << 0ull << "a3" << 1ull << 2ull << 1ull;
    QTest::newRow("full at exactly a chunk") << 4ull << "a4" << 4ull << 0ull << 1ull;
    // Entries 1 to 4 straddle two chunks: slots 1 to 3 of the first and slot 0 of the second.
    QTest::newRow("one past a chunk's capacity") << 4ull << "a5" << 4ull << 1ull << 2ull;
    // Entries 8..11 fill one chunk; the chunk of 4..7 waits as the spare.
    QTest::newRow("full, a spare waiting") << 4ull << "a12" << 4ull << 8ull << 2ull;
    QTest::newRow("full, the spare taken") << 4ull << "a13" << 4ull << 9ull << 2ull;
    // Entries 34 to 39 sit in the chunks of 32..35 and 36..39, and the third chunk held is the
    // spare.
    QTest::newRow("full for many chunks") << 6ull << "a40" << 6ull << 34ull << 3ull;
    QTest::newRow("oldest entries dropped") << Unbounded << "a5 d2" << 3ull << 2ull << 2ull;
    QTest::newRow("emptied inside a chunk, then appended")
        << Unbounded << "a2 d2 a1" << 1ull << 2ull << 1ull;
    // Dropping the chunk of 0..3 leaves 4..8 and keeps that chunk as the spare, so three are still
    // held.
    QTest::newRow("oldest chunk dropped") << Unbounded << "a9 c" << 5ull << 4ull << 3ull;
    // The chunk drop counts only the three entries still in it, so 1 + 3 = 4 are dropped.
    QTest::newRow("partly dropped chunk dropped") << Unbounded << "a9 d1 c" << 5ull << 4ull << 3ull;
    QTest::newRow("only chunk dropped, partly filled")
        << Unbounded << "a3 c" << 0ull << 3ull << 1ull;
    QTest::newRow("only chunk dropped, then appended")
        << Unbounded << "a3 c a2" << 2ull << 3ull << 1ull;
    QTest::newRow("chunk dropped when none held") << Unbounded << "c" << 0ull << 0ull << 0ull;
    // The fourth 'c' finds no chunk held, and of the three chunks dropped only one stays as the
    // spare.
    QTest::newRow("every chunk dropped, one spare kept")
        << Unbounded << "a9 c4" << 0ull << 9ull << 1ull;
    QTest::newRow("emptied chunk dropped") << Unbounded << "a2 d2 c a1" << 1ull << 2ull << 1ull;
    // Clearing resets the drop count and frees every chunk, the spare included.
    QTest::newRow("clear") << 4ull << "a9 x" << 0ull << 0ull << 0ull;
    QTest::newRow("clear, then full again") << 4ull << "a9 x a5" << 4ull << 1ull << 2ull;
}

void TestChunkedStore::holdsTheNewestEntriesInOrder() {
    QFETCH(qulonglong, capacity);
    QFETCH(QString, script);
    QFETCH(qulonglong, size);
    QFETCH(qulonglong, dropped);
    QFETCH(qulonglong, chunks);
    Store store{std::size_t(capacity)};
    Run(store, script);
    QCOMPARE(store.size(), std::size_t(size));
    QCOMPARE(store.empty(), size == 0);
    QCOMPARE(store.dropped(), std::uint64_t(dropped));
    QCOMPARE(store.capacity(), std::max(std::size_t(capacity), std::size_t{1}));
    QCOMPARE(store.full(), store.size() == store.capacity());
    QCOMPARE(store.bytesHeld() / sizeof(Store::Chunk), std::size_t(chunks));
    // offset() is the slot of the oldest entry within chunk 0. After "a5 d2" it is 2, so store[2]
    // (entry 4) is at position 4: chunk 1, slot 0.
    std::size_t at = store.offset();
    for (std::size_t i = 0; i < store.size(); ++i, ++at) {
        QCOMPARE(store[i], dropped + i);
        QCOMPARE(store.chunk(at / PerChunk).entries[at % PerChunk], dropped + i);
    }
    // entries(c) yields only the live entries of chunk c, so walking every chunk must give exactly
    // size entries, in order.
    std::uint64_t expected = dropped;
    for (std::size_t c = 0; c < store.chunkCount(); ++c)
        for (std::uint64_t entry : store.entries(c))
            QCOMPARE(entry, expected++);
    QCOMPARE(expected, dropped + size);
}

void TestChunkedStore::reusesTheChunkItDropped_data() {
    QTest::addColumn<qulonglong>("capacity");
    // Run after the first entry: its chunk is dropped by the end of the
    // script or on the way to the next chunk boundary.
    QTest::addColumn<QString>("script");
    QTest::newRow("entry by entry, capacity a chunk") << 4ull << "a7";
    QTest::newRow("entry by entry, across chunks") << 8ull << "a10";
    QTest::newRow("capacity 1") << 1ull << "a3";
    QTest::newRow("a whole chunk") << Unbounded << "a5 c";
    QTest::newRow("the only chunk") << Unbounded << "a1 c";
    QTest::newRow("an emptied chunk") << Unbounded << "a1 d2 c";
}

void TestChunkedStore::reusesTheChunkItDropped() {
    QFETCH(qulonglong, capacity);
    QFETCH(QString, script);
    Store store{std::size_t(capacity)};
    Run(store, "a1");
    // Address of the chunk holding the first entry, which the script drops.
    const Store::Chunk* oldest = &store.chunk(0);
    Run(store, script);
    // Up to the next chunk boundary, then across it.
    const std::size_t bytes = store.bytesHeld();
    while ((store.offset() + store.size()) % PerChunk != 0)
        store.append(0);
    store.append(1);
    // The newest chunk is the very one dropped earlier.
    QCOMPARE(&store.chunk(store.chunkCount() - 1), oldest);
    QCOMPARE(store.bytesHeld(), bytes);
}

void TestChunkedStore::anExtraGoesWithItsChunk() {
    struct Tag {
        std::size_t chunk;
    };
    ChunkedStore<float, PerChunk, Tag> store;
    for (std::size_t i = 0; i < 3 * PerChunk; ++i) {
        store.append(float(i));
        // Each chunk's Tag records the index the chunk had when it was filled.
        store.chunk(i / PerChunk).extra.chunk = i / PerChunk;
    }
    store.dropOldestChunk();
    QCOMPARE(store.chunkCount(), std::size_t{2});
    // The extras moved down with their chunks, so chunk 0 is now the one tagged 1.
    QCOMPARE(store.chunk(0).extra.chunk, std::size_t{1});
    QCOMPARE(store.chunk(1).extra.chunk, std::size_t{2});
    // The first entry held is 4, the first entry of the old chunk 1.
    QCOMPARE(store[0], float(PerChunk));
}

QTEST_APPLESS_MAIN(TestChunkedStore)
#include "test_chunked_store.moc"
