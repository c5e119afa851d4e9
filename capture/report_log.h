#pragma once

#include "capture/report.h"
#include "storage/chunked_store.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace capture {

// Every report of a run, oldest first, in 23 bytes a report (a Report is 40).
// The packed form holds the time in 56 bits, motion and high-resolution
// wheel in 16 bits, notches in 4 bits: what any mouse sends in one report.
// A report whose values do not fit (a damaged recording, a window event
// after a long jump) is kept whole in a side table and its packed entry
// marked, so nothing is ever saturated or lost. Reports live in fixed
// chunks, so an append never moves what is stored and costs the same at any
// length; past the capacity the oldest report is dropped (the same policy as
// measure::RateLog): measuring goes on for as long as the program runs while
// memory stays bounded. 100,000,000 reports (3.5 hours at 8000 Hz) hold
// about 2.3 GB.
class ReportLog {
public:
    static constexpr std::size_t DefaultCapacity = 100'000'000;
    static constexpr std::size_t ReportsPerChunk = std::size_t{1} << 14;

    // A capacity below 1 counts as 1.
    explicit ReportLog(std::size_t capacity = DefaultCapacity);

    void append(const Report& report);
    std::size_t size() const { return packed_.size(); }
    // Row 0 is the oldest report kept; `row` must be below size().
    Report at(std::size_t row) const;
    // Forgets every report; the capacity stays, dropped() starts again at 0.
    void clear();

    std::size_t capacity() const { return packed_.capacity(); }
    // Reports dropped at the old end: row r holds the report appended as
    // number r + dropped(), counting from 0.
    std::uint64_t dropped() const { return packed_.dropped(); }
    // Reports kept whole because their values do not fit the packed form.
    std::size_t sideTableSize() const;
    // Bytes held for the reports: chunks, spare chunk, chunk pointers and
    // the side table.
    std::size_t bytesHeld() const;

private:
    // The low 56 bits of timeAndFlags hold the time (two's complement), the
    // high 8 bits the report's flags; flag bit 7 marks a report kept whole in
    // the side table (a report carrying bit 7 itself goes there too, as does
    // one of more than one loss: flag::AfterLoss stands for one). The
    // notches of both wheels share a byte, -8..7 each: a wheel turns one
    // notch a report. 23 bytes, unaligned, so that the chunks' own overhead
    // still leaves a run under 24 bytes a report.
    struct [[gnu::packed]] Packed {
        std::uint64_t timeAndFlags;
        std::int16_t dx, dy;
        std::int16_t wheelHiRes, hwheelHiRes;
        std::uint32_t deviceTimeUs;
        std::uint8_t notches; // wheel in the low 4 bits, hwheel in the high 4
        std::uint8_t buttons, changed;
    };
    static_assert(sizeof(Packed) == 23);
    struct Wide {
        std::uint64_t number; // appended as report number `number`
        Report report;
    };

    storage::ChunkedStore<Packed, ReportsPerChunk> packed_;
    // Reports that do not fit, by their number since the start; ordered,
    // since reports are appended in order.
    std::deque<Wide> wide_;
};

} // namespace capture
