#pragma once

#include "capture/event_decoder.h"
#include "capture/input_event.h"
#include "capture/report.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace capture {

// A recording reader's nextReports(): decodes the events `next` hands over
// (false when it has none left) into at most `max` reports appended to
// `out`. When the events end and `endedCleanly()` says no error ended them,
// the frame still open is flushed, once: `finished` remembers it.
template <class Next, class EndedCleanly>
std::size_t DecodeReports(EventDecoder& decoder, Next&& next, EndedCleanly&& endedCleanly,
                          bool& finished, std::vector<Report>& out, std::size_t max) {
    std::size_t count = 0;
    InputEvent ev;
    while (count < max) {
        if (!next(ev)) {
            if (!finished && endedCleanly()) {
                finished = true;
                if (const std::optional<Report> last = decoder.flush()) {
                    out.push_back(*last);
                    ++count;
                }
            }
            break;
        }
        if (decoder.push(ev)) {
            out.push_back(decoder.report());
            ++count;
        }
    }
    return count;
}

} // namespace capture
