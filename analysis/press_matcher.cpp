#include "analysis/press_matcher.h"

#include <array>

namespace analysis {

std::vector<Seen> MatchPresses(std::span<const Press> device, std::span<const Press> window,
                               std::int64_t toleranceUs, std::int64_t nowUs) {
    std::vector<Seen> seen(device.size(), Seen::No);
    // Per button, the first window press not yet matched or passed over.
    std::array<std::size_t, capture::ButtonCount> next{};
    auto nextOf = [&](capture::Button b) -> std::size_t& {
        std::size_t& i = next[std::size_t(b)];
        while (i < window.size() && window[i].button != b)
            ++i;
        return i;
    };
    for (std::size_t d = 0; d < device.size(); ++d) {
        const Press& press = device[d];
        std::size_t& w = nextOf(press.button);
        // Window presses too early for this one match no later one either.
        while (w < window.size() && window[w].timeUs < press.timeUs - MatchEarlyUs) {
            ++w;
            nextOf(press.button);
        }
        if (w < window.size() && window[w].timeUs <= press.timeUs + toleranceUs) {
            seen[d] = Seen::Yes;
            ++w;
        } else if (nowUs - press.timeUs < toleranceUs) {
            seen[d] = Seen::Pending;
        }
    }
    return seen;
}

std::vector<bool> HiddenChatter(std::span<const Press> device, std::span<const Seen> seen) {
    std::vector<bool> hidden(device.size(), false);
    std::array<Seen, capture::ButtonCount> previous;
    previous.fill(Seen::No);
    for (std::size_t d = 0; d < device.size() && d < seen.size(); ++d) {
        const auto b = std::size_t(device[d].button);
        // A run of bounces after a press the window saw was watched whole.
        if (device[d].chatter && seen[d] == Seen::No && previous[b] == Seen::Yes)
            hidden[d] = true;
        else
            previous[b] = seen[d];
    }
    return hidden;
}

} // namespace analysis
