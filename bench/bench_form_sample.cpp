// One report-rate sample as the form handles it: the time stamp, the
// meter, the log, the list's selection and the label's pacing, with the
// real form shown and its list already holding 0, 1,000,000 or 10,000,000
// entries.
#include "app/frm_trevalo.h"
#include "ui/application.h"
#include "ui/panel.h"
#include "ui/rate_list_view.h"

#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

void BM_FormSample(benchmark::State& state) {
    TfrmTrevalo form;
    form.resize(1024, 779);
    form.show();
    QCoreApplication::processEvents();
    const std::size_t before = ResidentBytes();
    for (std::int64_t i = 0; i < state.range(0); ++i)
        form.rateLog.append(std::int32_t(1000 + i % 7));
    form.lbxCurrMFR->rowsAppended();
    QCoreApplication::processEvents();
    const std::size_t filled = ResidentBytes();

    for (auto _ : state)
        form.pnlMouseFRMouseMove(form.pnlMouseFR, {}, 10, 10);

    if (state.range(0) > 0)
        state.counters["bytes_per_entry"] = double(filled - before) / double(state.range(0));
    QCoreApplication::processEvents();
}
BENCHMARK(BM_FormSample)->Arg(0)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
