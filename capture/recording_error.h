#pragma once

#include "capture/evemu_reader.h"
#include "capture/libinput_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace capture {

// The formats a recording is read in, told apart by their content.
enum class RecordingFormat : std::uint8_t { Evemu, LibinputRecord };

// Why reading a recording failed: the file could not be opened or read
// (`osError`: an errno, or NotAFile from file_error.h for a device or a
// socket, which is never read), or what the reader of its format found wrong
// at `line`, or no device of it could be chosen (`choice`, with the names of
// its devices in file order), or the reading was cancelled. Beside them, and
// no failure: `cutLine`, the line a recording cut off in mid-line ends in
// (EvemuReader::cutLine()), everything before which was read.
struct RecordingError {
    RecordingFormat format = RecordingFormat::Evemu;
    EvemuError error = EvemuError::None;
    LibinputError libinput = LibinputError::None;
    std::uint64_t line = 0;
    ChoiceError choice = ChoiceError::None;
    std::vector<std::string> devices;
    int osError = 0;
    bool cancelled = false;
    std::uint64_t cutLine = 0;

    bool failed() const {
        return error != EvemuError::None || libinput != LibinputError::None ||
               choice != ChoiceError::None || osError != 0 || cancelled;
    }
};

} // namespace capture
