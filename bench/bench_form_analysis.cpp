// The analysis tab through the real form: a redraw of every plot with
// 10,000,000 device reports and as many window events in the log, and the
// window source's handler for one pointer event beside the report-rate
// tab's handler for the same event.
#include "app/analysis_page.h"
#include "app/frm_trevalo.h"
#include "edge/monotonic_clock.h"
#include "ui/application.h"
#include "ui/panel.h"
#include "ui/plot.h"

#include <QEventLoop>
#include <QTabWidget>

#include <map>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

// A 8000 Hz mouse with a few skipped slots and some jitter, up to now (a
// mouse's reports come after it stamps them: later ones would look like
// another clock's).
std::vector<capture::Report> Reports(std::size_t count) {
    std::vector<capture::Report> reports(count);
    std::int64_t t = timing::MonotonicMicros() - 150 * std::int64_t(count);
    for (std::size_t i = 0; i < count; ++i) {
        t += (i % 5 == 4 ? 250 : 125) + std::int64_t(i % 7) - 3;
        reports[i].timeUs = t;
        reports[i].dx = int(i % 11) - 5;
        reports[i].dy = int(i % 3) - 1;
    }
    return reports;
}

struct Form {
    TfrmTrevalo form;
    AnalysisPage& page = *form.analysisPage;
    Form() {
        form.resize(1280, 900);
        form.show();
        form.pctrlTrevalo->setCurrentWidget(form.tshAnalysis);
        QCoreApplication::processEvents();
        page.startRecording();
    }
};

// The form with `count` device reports and as many window events recorded,
// built once per count: filling it takes far longer than what is measured.
Form& Loaded(std::size_t count) {
    static std::map<std::size_t, std::unique_ptr<Form>> forms;
    std::unique_ptr<Form>& f = forms[count];
    if (f)
        return *f;
    f = std::make_unique<Form>();
    const std::vector<capture::Report> reports = Reports(count);
    const int id = f->form.deviceFeed->devices().empty() ? 0 : f->form.deviceFeed->devices()[0].id;
    for (std::size_t at = 0; at < count; at += 1'000'000)
        emit f->form.deviceFeed->reportsArrived(
            id, std::span(reports).subspan(at, std::min<std::size_t>(1'000'000, count - at)));
    for (const capture::Report& r : reports)
        f->page.areaReport(r, 0);
    // The exact summary at stop comes back through the event loop.
    QEventLoop summarising;
    QObject::connect(&f->page, &AnalysisPage::runSummarised, &summarising, &QEventLoop::quit);
    f->page.stopRecording();
    summarising.exec();
    return *f;
}

std::vector<ui::Plot*> Plots(const AnalysisPage& page) {
    std::vector<ui::Plot*> plots;
    for (const char* name :
         {"pltAnInterval", "pltAnRate", "pltAnCounts", "pltAnVelocity", "pltAnHistogram"})
        plots.push_back(page.findChild<ui::Plot*>(QLatin1String(name)));
    return plots;
}

// Each plot asks its series again for the visible range; with `draw`, it is
// then painted at once, as a display frame would.
void Redraw(benchmark::State& state, const std::vector<ui::Plot*>& plots, bool draw) {
    for (auto _ : state)
        for (ui::Plot* plot : plots) {
            plot->refresh();
            if (draw)
                plot->replot(QCustomPlot::rpImmediateRefresh);
        }
}

void BM_RedrawEveryPlot(benchmark::State& state) {
    const Form& f = Loaded(std::size_t(state.range(0)));
    Redraw(state, Plots(f.page), true);
    state.counters["device_reports"] = double(f.page.session().source(AnalysisPage::Device).log.size());
    state.counters["window_reports"] = double(f.page.session().source(AnalysisPage::Window).log.size());
}
BENCHMARK(BM_RedrawEveryPlot)->Arg(100'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_ReduceEveryPlot(benchmark::State& state) {
    Redraw(state, Plots(Loaded(std::size_t(state.range(0))).page), false);
}
BENCHMARK(BM_ReduceEveryPlot)->Arg(100'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// One plot at a time with 10,000,000 reports, in the order of Plots().
void BM_RedrawOnePlot(benchmark::State& state) {
    ui::Plot* plot = Plots(Loaded(10'000'000).page)[std::size_t(state.range(0))];
    Redraw(state, {plot}, true);
    int points = 0;
    for (int g = 0; g < plot->graphCount(); ++g)
        points += plot->graph(g)->dataCount();
    state.counters["points"] = points;
    state.counters["width"] = plot->axisRect()->width();
}
BENCHMARK(BM_RedrawOnePlot)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// What the measuring area does for a move: both stamps, the report, the page's handler.
void BM_AnalysisWindowEvent(benchmark::State& state) {
    Form f;
    const capture::Report filler = Reports(1)[0];
    for (std::int64_t i = 0; i < state.range(0); ++i)
        f.page.areaReport(filler, 0);
    int x = 0;
    for (auto _ : state) {
        capture::Report r;
        r.timeUs = timing::MonotonicMicros();
        const timing::TimeStamp stamp = timing::ReadTimeStamp();
        r.dx = (x ^= 1) ? 1 : -1;
        f.page.areaReport(r, stamp);
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_AnalysisWindowEvent)->Arg(0)->Arg(1'000'000)->Unit(benchmark::kNanosecond);

// The report-rate tab's handler for the same move, for comparison.
void BM_ReportRateEvent(benchmark::State& state) {
    Form f;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        f.form.rateLog.append(1000);
    for (auto _ : state)
        f.form.pnlMouseFRMouseMove(f.form.pnlMouseFR, {}, 10, 10);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_ReportRateEvent)->Arg(0)->Arg(1'000'000)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
