#include "analysis/speed_bands.h"

#include "analysis/cpi_travel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace analysis {

namespace {

double PathLength(const capture::Report& r) {
    return std::hypot(double(r.dx), double(r.dy));
}

struct Slice {
    double counts = 0;
    double pixels = 0;
    double mmPerS = 0;
};

// Sums the window's motion in (startUs, endUs]; `next` walks forward
// through the window events as the stretches do.
struct WindowSum {
    std::span<const capture::Report> events;
    std::size_t next = 0;

    // Pixels and number of events in (startUs, endUs].
    std::pair<double, std::size_t> take(std::int64_t startUs, std::int64_t endUs) {
        while (next < events.size() && events[next].timeUs <= startUs)
            ++next;
        double pixels = 0;
        std::size_t count = 0;
        for (; next < events.size() && events[next].timeUs <= endUs; ++next) {
            pixels += PathLength(events[next]);
            ++count;
        }
        return {pixels, count};
    }
};

std::vector<Slice> Slices(std::span<const capture::Report> device,
                          std::span<const capture::Report> window, double cpi) {
    std::vector<Slice> slices;
    WindowSum windowSum{window};
    bool open = false;
    std::int64_t startUs = 0;
    std::int64_t lastUs = 0;
    double counts = 0;
    for (const capture::Report& r : device) {
        // The lost reports' counts are missing while the pointer moved by
        // them: a stretch across a loss would read too many pixels a count.
        if (r.flags & capture::flag::AfterLoss)
            open = false;
        if (!r.moved())
            continue;
        // The first report after a pause moved over an unknown time: it only
        // marks where the next stretch starts.
        if (!open || r.timeUs - lastUs > SliceBreakUs || r.timeUs < lastUs) {
            open = true;
            startUs = lastUs = r.timeUs;
            counts = 0;
            continue;
        }
        counts += PathLength(r);
        lastUs = r.timeUs;
        if (lastUs - startUs < SliceUs)
            continue;
        const auto [pixels, events] = windowSum.take(startUs, lastUs);
        if (events > 0) {
            const double seconds = double(lastUs - startUs) / 1e6;
            slices.push_back({counts, pixels, counts / seconds / cpi * MillimetresPerInch});
        }
        startUs = lastUs;
        counts = 0;
    }
    return slices;
}

int BandOf(double mmPerS) {
    if (mmPerS >= FastFromMmPerS)
        return int(SpeedBand::Fast);
    if (mmPerS >= MediumFromMmPerS)
        return int(SpeedBand::Medium);
    if (mmPerS >= SlowFromMmPerS)
        return int(SpeedBand::Slow);
    return -1;
}

double Median(std::vector<double>& values) {
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(mid), values.end());
    if (values.size() % 2)
        return values[mid];
    const double upper = values[mid];
    const double lower = *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(mid));
    return (lower + upper) / 2;
}

AccelVerdict Judge(const std::vector<double>& ratios, double& growth) {
    if (ratios.size() < 2)
        return AccelVerdict::NotEnoughData;
    growth = ratios.back() / ratios.front();
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    if (*high <= *low * (1 + FlatTolerance))
        return AccelVerdict::Flat;
    // Growing: faster is never clearly below slower, and the fastest is
    // clearly above the slowest.
    for (std::size_t i = 1; i < ratios.size(); ++i)
        if (ratios[i] * (1 + FlatTolerance) < ratios[i - 1])
            return AccelVerdict::Irregular;
    return growth > 1 + FlatTolerance ? AccelVerdict::Accelerated : AccelVerdict::Irregular;
}

} // namespace

AccelerationCheck CheckAcceleration(std::span<const capture::Report> device,
                                    std::span<const capture::Report> window, double cpi) {
    AccelerationCheck check;
    if (!(cpi > 0))
        cpi = AssumedCpi;
    std::array<std::vector<double>, SpeedBandCount> ratios;
    for (const Slice& s : Slices(device, window, cpi)) {
        const int band = BandOf(s.mmPerS);
        if (band < 0 || s.counts <= 0)
            continue;
        BandRatio& b = check.bands[std::size_t(band)];
        ++b.slices;
        b.counts += s.counts;
        b.pixels += s.pixels;
        ratios[std::size_t(band)].push_back(s.pixels / s.counts);
    }
    std::vector<double> judged;
    for (int i = 0; i < SpeedBandCount; ++i) {
        BandRatio& b = check.bands[std::size_t(i)];
        if (ratios[std::size_t(i)].empty())
            continue;
        b.ratio = Median(ratios[std::size_t(i)]);
        if (b.judged())
            judged.push_back(b.ratio);
    }
    check.verdict = Judge(judged, check.growth);
    return check;
}

} // namespace analysis
