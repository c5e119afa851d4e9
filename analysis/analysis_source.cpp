/*
 * Keeps one analysis source's statistics and plot series in step with its report log, and writes
 * sources out as evemu or CSV. analyse() walks the log by absolute report number, so a capped log
 * that drops old rows still feeds each new report exactly once. finish() then fixes the plot
 * origin and takes the exact summary for a recording read whole. The writers stream to a ByteSink
 * and return false when it fails.
 */
#include "analysis/analysis_source.h"

#include "capture/evemu_writer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace analysis {

std::size_t AnalysisSource::analyse() {
    // Counted by report number, not by row: once the log is at its cap its
    // size stays put while the oldest rows go, and every new report must
    // still reach the statistics and the plots.
    const std::uint64_t end = log.dropped() + log.size();
    // Reports dropped before they were analysed never reach the statistics, and skipping them
    // keeps analysed minus dropped() from going below zero. For example, with analysed 10, dropped
    // 25 and size 100, analysis resumes at report 25 (row 0) and runs up to report 125.
    analysed = std::max(analysed, log.dropped());
    const std::size_t first = std::size_t(analysed - log.dropped());
    for (; analysed < end; ++analysed) {
        const capture::Report r = log.at(std::size_t(analysed - log.dropped()));
        stats.add(r);
        series.add(r);
    }
    return first;
}

void AnalysisSource::finish() {
    if (!empty())
        originUs = log.at(0).timeUs;
    analyse();
    // Taken after the last analyse(), so the summary covers every report in the log.
    summary = stats.exactSummary();
}

void AnalysisSource::clear() {
    log.clear();
    stats.clear();
    series.clear();
    summary = {};
    analysed = 0;
}

bool WriteEvemu(const AnalysisSource& source, const capture::ByteSink& sink) {
    capture::EvemuWriter writer(sink);
    bool ok = writer.writeHeader(source.device);
    for (std::size_t row = 0; ok && row < source.log.size(); ++row)
        ok = writer.writeReport(source.log.at(row));
    // The flush runs even after a failed write, and its result is combined, so the whole write
    // fails if the header, any report or the flush failed.
    return writer.flush() && ok;
}

bool WriteCsv(std::initializer_list<CsvSource> sources, const capture::ByteSink& sink) {
    // Lines go to the sink in pieces of about this many bytes.
    constexpr std::size_t Piece = 1 << 16;
    std::string out = "time_us,source,dx,dy,buttons,wheel\n";
    std::vector<std::size_t> next(sources.size(), 0);
    char line[128];
    // Each round writes the source whose next unwritten row is earliest. The strict less-than
    // keeps ties with the source listed first: with rows at 5 µs in A and in B, A's row goes out
    // first.
    for (;;) {
        const CsvSource* earliest = nullptr;
        std::size_t* row = nullptr;
        std::size_t i = 0;
        for (const CsvSource& s : sources) {
            if (next[i] < s.source.log.size() &&
                (!earliest || s.source.log.at(next[i]).timeUs <
                                  earliest->source.log.at(*row).timeUs)) {
                earliest = &s;
                row = &next[i];
            }
            ++i;
        }
        if (!earliest)
            break;
        const capture::Report r = earliest->source.log.at((*row)++);
        const int n = std::snprintf(line, sizeof line, "%lld,%.*s,%d,%d,%u,%d\n",
                                    static_cast<long long>(r.timeUs),
                                    int(earliest->name.size()), earliest->name.data(), r.dx, r.dy,
                                    unsigned(r.buttons), r.wheel);
        out.append(line, std::size_t(n));
        // Sent in pieces of about 64 KiB so the string stays bounded for long logs. The rest goes
        // in the final call, which is the header alone when every log is empty.
        if (out.size() >= Piece) {
            if (!sink(out))
                return false;
            out.clear();
        }
    }
    return sink(out);
}

} // namespace analysis
