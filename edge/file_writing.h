#pragma once

#include "capture/byte_stream.h"

#include <functional>

namespace capture {

// Creates or replaces the file `path` (a name as bytes, see
// OpenRecordingToWrite) and hands `write` a sink into it. Returns 0 when
// `write` succeeded and the file was closed, else the errno that says why
// not, so that one message can name the cause (a full disk, no right to
// write there).
int WriteFileThrough(const char* path, const std::function<bool(const ByteSink&)>& write);

} // namespace capture
