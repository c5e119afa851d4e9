#pragma once

#include "capture/evemu_reader.h"

#include <cstdint>

namespace capture {

// Why reading a recording failed: the file could not be opened or read
// (`osError`: an errno, or NotAFile from file_error.h for a device or a
// socket, which is never read), or what the reader found wrong at `line`,
// or the reading was cancelled. Beside them, and no failure: `cutLine`, the
// line a recording cut off in mid-line ends in (EvemuReader::cutLine()),
// everything before which was read.
struct RecordingError {
    EvemuError error = EvemuError::None;
    std::uint64_t line = 0;
    int osError = 0;
    bool cancelled = false;
    std::uint64_t cutLine = 0;

    bool failed() const { return error != EvemuError::None || osError != 0 || cancelled; }
};

} // namespace capture
