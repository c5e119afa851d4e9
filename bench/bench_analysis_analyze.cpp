// What `kestovan --analyze` does with a recording of 1,000,000 reports, up
// to the printing: read the evemu text from a file, decode it, and feed the
// interval statistics, then take the exact summary.
#include "analysis/interval_stats.h"
#include "capture/byte_stream.h"
#include "capture/evemu_reader.h"
#include "edge/fd_stream.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

// A 1000 Hz mouse moving on both axes (three events a frame), written once
// and removed when the program ends.
struct Recording {
    std::string path;

    Recording() {
        char name[] = "/tmp/kestovan-bench-analyze-XXXXXX";
        std::FILE* file = fdopen(mkstemp(name), "w");
        path = name;
        std::fputs("# EVEMU 1.3\nN: Bench Mouse\nI: 0003 046d c077 0111\n", file);
        std::mt19937 random(5);
        std::uniform_int_distribution<int> polls(1, 3);
        std::int64_t t = 1'000'000;
        for (int i = 0; i < 1'000'000; ++i) {
            t += 1000 * polls(random);
            const long s = long(t / 1'000'000);
            const long us = long(t % 1'000'000);
            std::fprintf(file, "E: %ld.%06ld 0002 0000 %d\n", s, us, 1 + i % 5);
            std::fprintf(file, "E: %ld.%06ld 0002 0001 %d\n", s, us, -1 - i % 3);
            std::fprintf(file, "E: %ld.%06ld 0000 0000 0\n", s, us);
        }
        std::fclose(file);
    }
    ~Recording() { unlink(path.c_str()); }
};

void BM_AnalyzeMillionReports(benchmark::State& state) {
    static const Recording recording;
    const std::string& path = recording.path;
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        capture::EvemuReader reader(capture::FdSource(fd));
        analysis::IntervalStats stats;
        std::vector<capture::Report> reports;
        while (reader.nextReports(reports, 4096) > 0) {
            for (const capture::Report& r : reports)
                stats.add(r);
            reports.clear();
        }
        close(fd);
        const analysis::IntervalSummary s = stats.exactSummary();
        if (s.reports != 1'000'000)
            state.SkipWithError("the recording did not read whole");
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_AnalyzeMillionReports)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
