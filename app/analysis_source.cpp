/*
 * Keeps a source's statistics and plot series in step with its capped report log, and moves
 * sources to and from files. LoadRecording decodes an evemu recording in pieces into a new
 * AnalysisSource, checks cancel between pieces, and moves the result into the caller's source only
 * on success. SaveEvemu writes one source's log in the same format, and SaveCsv merges two logs by
 * time. Fd closes each opened descriptor on every return path.
 */
#include "app/analysis_source.h"
#include "edge/fd_stream.h"

#include "capture/evemu_writer.h"
#include "edge/recording_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <vector>

// Example: dropped 100 and size 50 give end 150; with analysed 120, rows 20 to 49 are added and 20
// is returned.
std::size_t AnalysisSource::analyse() {
    // Counted by report number, not by row: once the log is at its cap its
    // size stays put while the oldest rows go, and every new report must
    // still reach the statistics and the plots.
    const std::uint64_t end = log.dropped() + log.size();
    // Reports that were dropped before being analysed are skipped and never reach the statistics.
    analysed = std::max(analysed, log.dropped());
    const std::size_t first = std::size_t(analysed - log.dropped());
    for (; analysed < end; ++analysed) {
        const capture::Report r = log.at(std::size_t(analysed - log.dropped()));
        stats.add(r);
        series.add(r);
    }
    // When nothing is new this equals the log's size.
    return first;
}

void AnalysisSource::clear() {
    log.clear();
    stats.clear();
    series.clear();
    summary = {};
    analysed = 0;
}

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

RecordingError LoadRecording(const std::string& path, AnalysisSource& into,
                             const std::atomic<bool>& cancel, const LoadProgress& progress) {
    // Reports decoded between two looks at `cancel`: a few hundred kilobytes
    // of text, so that cancelling is felt at once.
    constexpr std::size_t Piece = 8192;
    RecordingError result;
    const capture::OpenedFile opened = capture::OpenRecordingToRead(path.c_str());
    if (opened.fd < 0) {
        result.osError = opened.error;
        return result;
    }
    const Fd file{opened.fd};
    std::uint64_t read = 0;
    capture::EvemuReader reader(
        [&read, source = capture::FdSource(file.fd)](char* buffer, std::size_t size) {
            const std::ptrdiff_t n = source(buffer, size);
            if (n > 0)
                read += std::uint64_t(n);
            return n;
        });
    AnalysisSource loaded;
    if (reader.readHeader()) {
        loaded.device = reader.device();
        std::vector<capture::Report> batch;
        // Each pass decodes up to Piece reports, and the loop ends when cancel is set or
        // nextReports yields none.
        while (!cancel && reader.nextReports(batch, Piece) > 0) {
            for (const capture::Report& r : batch)
                loaded.log.append(r);
            batch.clear();
            progress(read, opened.size);
        }
    }
    // Checked before the reader's error, so a cancelled load reports only the cancellation.
    if (cancel) {
        result.cancelled = true;
        return result;
    }
    if (reader.error() != capture::EvemuError::None) {
        result.error = reader.error();
        result.line = reader.errorLine();
        return result;
    }
    // Plot time starts at 0 at the first report.
    if (!loaded.empty())
        loaded.originUs = loaded.log.at(0).timeUs;
    // The whole log is analysed once, then the summary is taken exactly from the full statistics.
    loaded.analyse();
    loaded.summary = loaded.stats.exactSummary();
    // The only write to `into`, so any earlier return leaves it as it was.
    into = std::move(loaded);
    return result;
}

bool SaveEvemu(const std::string& path, const AnalysisSource& source) {
    const capture::OpenedFile opened = capture::OpenRecordingToWrite(path.c_str());
    if (opened.fd < 0) {
        // errno carries the open's error to the caller, as the false return promises.
        errno = opened.error;
        return false;
    }
    const Fd file{opened.fd};
    capture::EvemuWriter writer(capture::FdSink(file.fd));
    bool ok = writer.writeHeader(source.device);
    // Stops at the first failed write; flush still runs and its result counts too.
    for (std::size_t row = 0; ok && row < source.log.size(); ++row)
        ok = writer.writeReport(source.log.at(row));
    return writer.flush() && ok;
}

bool SaveCsv(const std::string& path, const AnalysisSource& device, const AnalysisSource& window) {
    // "e" asks glibc to open the file close-on-exec.
    std::FILE* out = std::fopen(path.c_str(), "we");
    if (!out)
        return false;
    std::fputs("time_us,source,dx,dy,buttons,wheel\n", out);
    std::size_t d = 0;
    std::size_t w = 0;
    while (d < device.log.size() || w < window.log.size()) {
        // A two-way merge by time: device first on equal times, and device rows whenever the
        // window log is used up.
        const bool fromDevice =
            w == window.log.size() ||
            (d < device.log.size() && device.log.at(d).timeUs <= window.log.at(w).timeUs);
        const capture::Report r = fromDevice ? device.log.at(d++) : window.log.at(w++);
        std::fprintf(out, "%lld,%s,%d,%d,%u,%d\n", static_cast<long long>(r.timeUs),
                     fromDevice ? "device" : "window", r.dx, r.dy, unsigned(r.buttons), r.wheel);
    }
    const bool written = !std::ferror(out);
    // Fails on an earlier write error or a failed close.
    return std::fclose(out) == 0 && written;
}
