// Reading and writing evemu recordings: a generated recording of 1,000,000
// reports of an 8000 Hz mouse (about 2 minutes), read from a file through
// its descriptor and from memory, in MB/s.
#include "capture/evemu_reader.h"
#include "capture/evemu_writer.h"
#include "edge/fd_stream.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t Reports = 1'000'000;

// Builds report i of the 8000 Hz stream: stamps 125 us apart from one hour in, dx cycling from -11
// to 11 and dy from -6 to 6; every 500th report marks a button change, and every 97th a wheel
// click (report 0 gets both).
capture::Report NthReport(std::size_t i) {
    capture::Report r;
    r.timeUs = 3'600'000'000 + std::int64_t(i) * 125;
    r.dx = std::int32_t(i % 23) - 11;
    r.dy = std::int32_t(i % 13) - 6;
    if (i % 500 == 0) {
        r.changed = 1;
        r.buttons = std::uint8_t(i / 500 % 2);
    }
    if (i % 97 == 0) {
        r.wheel = 1;
        r.wheelHiRes = 120;
    }
    return r;
}

// The text is generated once, on first use, into memory through a sink that appends every chunk,
// and shared by the read benchmarks.
const std::string& Recording() {
    static const std::string text = [] {
        std::string out;
        capture::EvemuWriter writer([&](std::string_view bytes) {
            out.append(bytes);
            return true;
        });
        capture::DeviceInfo device;
        device.name = "Benchmark mouse";
        device.bus = 3;
        writer.writeHeader(device);
        std::uint8_t buttons = 0;
        for (std::size_t i = 0; i < Reports; ++i) {
            capture::Report r = NthReport(i);
            // XOR with the change flag makes the written button state alternate at each 500th
            // report: pressed from report 0, released at 500, pressed at 1000.
            buttons ^= r.changed;
            r.buttons = buttons;
            writer.writeReport(r);
        }
        writer.flush();
        return out;
    }();
    return text;
}

// Reads in batches of up to 4096 into one reused vector, so memory stays bounded; the first empty
// batch ends the read.
std::size_t ReadAll(capture::EvemuReader& reader) {
    std::vector<capture::Report> reports;
    reports.reserve(4096);
    std::size_t total = 0;
    for (;;) {
        reports.clear();
        const std::size_t n = reader.nextReports(reports, 4096);
        if (n == 0)
            break;
        total += n;
    }
    return total;
}

void BM_EvemuReadFile(benchmark::State& state) {
    const std::string& text = Recording();
    char path[] = "/tmp/kestovan-bench-evemu-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())) {
        state.SkipWithError("cannot write the recording to /tmp");
        return;
    }
    // Unlinked at once: the descriptor stays readable and the file goes away when it is closed.
    unlink(path);
    std::size_t reports = 0;
    for (auto _ : state) {
        // Each read leaves the offset at the end, so every iteration starts again from byte 0.
        lseek(fd, 0, SEEK_SET);
        capture::EvemuReader reader(capture::FdSource(fd));
        reports = ReadAll(reader);
    }
    close(fd);
    // A short count means the reader stopped early, which would make the MB/s figure meaningless.
    if (reports != Reports)
        state.SkipWithError("the recording did not read back whole");
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    state.counters["file_MB"] = double(text.size()) / 1e6;
    state.counters["reports"] = double(reports);
}
BENCHMARK(BM_EvemuReadFile)->Unit(benchmark::kMillisecond);

void BM_EvemuReadMemory(benchmark::State& state) {
    const std::string& text = Recording();
    for (auto _ : state) {
        capture::EvemuReader reader(capture::MemorySource(text));
        benchmark::DoNotOptimize(ReadAll(reader));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_EvemuReadMemory)->Unit(benchmark::kMillisecond);

void BM_EvemuWrite(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        // The sink only counts bytes, so this times the formatting without any I/O.
        capture::EvemuWriter writer([&](std::string_view b) {
            bytes += b.size();
            return true;
        });
        writer.writeHeader(capture::DeviceInfo{});
        for (std::size_t i = 0; i < Reports; ++i)
            writer.writeReport(NthReport(i));
        writer.flush();
    }
    // Every iteration writes the same text, so the last iteration's byte count serves for all.
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
    state.SetItemsProcessed(std::int64_t(state.iterations() * Reports));
}
BENCHMARK(BM_EvemuWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
