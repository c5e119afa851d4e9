#pragma once

#include "analysis/interval_stats.h"
#include "analysis/plot_series.h"
#include "capture/device_info.h"
#include "capture/evemu_reader.h"
#include "capture/report_log.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// One source of the analysis tab: its reports, their statistics and the
// series its plots draw, kept in step as reports come.
struct AnalysisSource {
    capture::DeviceInfo device;
    capture::ReportLog log;
    analysis::IntervalStats stats;
    analysis::PlotSeries series;
    analysis::IntervalSummary summary;
    // Plot times are seconds since this.
    std::int64_t originUs = 0;
    // Reports already in the statistics and series, counted from the first
    // report ever appended (the log's dropped() plus its row).
    std::uint64_t analysed = 0;

    // Brings the statistics and series up to the log's newest report;
    // returns the row of the first report it analysed.
    std::size_t analyse();
    void clear();
    bool empty() const { return log.size() == 0; }
};

// Why opening a recording failed: the reader's error and line, or that the
// file could not be opened at all (`osError`: an errno, or capture::NotAFile
// for a device or a socket, which is never read), or that it was cancelled.
struct RecordingError {
    capture::EvemuError error = capture::EvemuError::None;
    std::uint64_t line = 0;
    int osError = 0;
    bool cancelled = false;
    bool failed() const {
        return error != capture::EvemuError::None || osError != 0 || cancelled;
    }
};

// How far a load has come: the bytes read so far and the file's size, -1
// when it is not known (a pipe).
using LoadProgress = std::function<void(std::uint64_t read, long long size)>;

// Reads a whole evemu recording into `into`, with exact statistics; `path`
// is the file's name as bytes, and only a regular file or a pipe is read
// (see capture::OpenRecordingToRead). Meant for a thread of its own:
// `cancel` is looked at between pieces of the file and `progress` called
// after each, on the calling thread. On failure or cancellation `into` is
// left as it was.
RecordingError LoadRecording(const std::string& path, AnalysisSource& into,
                             const std::atomic<bool>& cancel, const LoadProgress& progress);

// The device's reports as an evemu recording; false with errno set when the
// file cannot be written.
bool SaveEvemu(const std::string& path, const AnalysisSource& source);

// Both live sources, merged in time order, one line a report:
// time_us,source,dx,dy,buttons,wheel.
bool SaveCsv(const std::string& path, const AnalysisSource& device, const AnalysisSource& window);
