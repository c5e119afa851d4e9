#pragma once

#include "analysis/interval_stats.h"
#include "analysis/plot_series.h"
#include "capture/byte_stream.h"
#include "capture/device_info.h"
#include "capture/report_log.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace analysis {

// One source of the analysis tab: its reports, their statistics and the
// series its plots draw, kept in step as reports come.
struct AnalysisSource {
    capture::DeviceInfo device;
    capture::ReportLog log;
    IntervalStats stats;
    PlotSeries series;
    IntervalSummary summary;
    // Plot times are seconds since this.
    std::int64_t originUs = 0;
    // Reports already in the statistics and series, counted from the first
    // report ever appended (the log's dropped() plus its row).
    std::uint64_t analysed = 0;

    // Brings the statistics and series up to the log's newest report;
    // returns the row of the first report it analysed.
    std::size_t analyse();
    // Everything appended is in: analyses the rest, starts the plots' time
    // at the first report and takes the exact summary. For a recording read
    // whole.
    void finish();
    void clear();
    bool empty() const { return log.size() == 0; }
};

// The source's reports as an evemu recording of its device; false when the
// sink failed.
bool WriteEvemu(const AnalysisSource& source, const capture::ByteSink& sink);

// A source of a CSV file and the name its lines carry in the `source` column.
struct CsvSource {
    std::string_view name;
    const AnalysisSource& source;
};

// The sources merged in time order, one line a report, under the header
// `time_us,source,dx,dy,buttons,wheel`; a tie goes to the source listed
// first. False when the sink failed.
bool WriteCsv(std::initializer_list<CsvSource> sources, const capture::ByteSink& sink);

} // namespace analysis
