// Reading recordings in both formats the program opens: the same 1,000,000
// reports of an 8000 Hz mouse written as evemu and as `libinput record`
// YAML (with the comments libinput puts on every event line), read from
// memory through RecordingParser, which every command and the analysis tab
// read through. Bytes/s and reports/s (items) for each.
#include "capture/evemu_reader.h"
#include "capture/evemu_writer.h"
#include "capture/recording_parser.h"

#include <benchmark/benchmark.h>

#include <linux/input-event-codes.h>

#include <cstdio>
#include <string>

namespace {

constexpr std::size_t Reports = 1'000'000;

capture::Report NthReport(std::size_t i, std::uint8_t& buttons) {
    capture::Report r;
    r.timeUs = std::int64_t(i) * 125;
    r.dx = std::int32_t(i % 23) - 11;
    r.dy = std::int32_t(i % 13) - 6;
    if (i % 500 == 0) {
        r.changed = 1;
        buttons ^= 1;
    }
    r.buttons = buttons;
    if (i % 97 == 0) {
        r.wheel = 1;
        r.wheelHiRes = 120;
    }
    return r;
}

const std::string& Evemu() {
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
        for (std::size_t i = 0; i < Reports; ++i)
            writer.writeReport(NthReport(i, buttons));
        writer.flush();
        return out;
    }();
    return text;
}

// The evemu file's events, as libinput record 1.22 lays them out.
const std::string& Libinput() {
    static const std::string text = [] {
        std::string out = "# libinput record\nversion: 1\nndevices: 1\nlibinput:\n"
                          "  version: \"1.22.1\"\n  git: \"unknown\"\ndevices:\n"
                          "- node: /dev/input/event5\n  evdev:\n    name: \"Benchmark mouse\"\n"
                          "    id: [3, 0, 0, 0]\n    codes:\n      0: [0]\n"
                          "      1: [272, 273, 274]\n      2: [0, 1, 8, 11]\n"
                          "    properties: []\n  udev:\n    properties:\n"
                          "    - ID_INPUT_MOUSE=1\n  quirks:\n  events:\n";
        capture::EvemuReader reader(capture::MemorySource(Evemu()));
        bool open = false;
        char line[160];
        for (capture::InputEvent e; reader.nextEvent(e);) {
            if (!open)
                out += "  - evdev:\n";
            open = !(e.type == EV_SYN && e.code == SYN_REPORT);
            std::snprintf(line, sizeof line, "    - [%3lld, %6lld, %3d, %3d, %5d] # %s\n",
                          static_cast<long long>(e.sec), static_cast<long long>(e.usec), e.type,
                          e.code, e.value,
                          open ? "EV_REL / REL_X                   -11"
                               : "------------ SYN_REPORT (0) ---------- +0ms");
            out += line;
        }
        return out;
    }();
    return text;
}

void Read(benchmark::State& state, const std::string& text) {
    std::vector<capture::Report> reports;
    reports.reserve(4096);
    std::size_t total = 0;
    for (auto _ : state) {
        capture::RecordingParser parser(capture::MemorySource(text));
        total = 0;
        for (;;) {
            reports.clear();
            const std::size_t n = parser.nextReports(reports, 4096);
            if (n == 0)
                break;
            total += n;
        }
        if (parser.error().failed())
            state.SkipWithError("the recording did not read");
    }
    if (total != Reports)
        state.SkipWithError("the recording did not read back whole");
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    state.SetItemsProcessed(std::int64_t(state.iterations() * Reports));
    state.counters["file_MB"] = double(text.size()) / 1e6;
}

void BM_ReadEvemu(benchmark::State& state) {
    Read(state, Evemu());
}
BENCHMARK(BM_ReadEvemu)->Unit(benchmark::kMillisecond);

void BM_ReadLibinputRecord(benchmark::State& state) {
    Read(state, Libinput());
}
BENCHMARK(BM_ReadLibinputRecord)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
