#pragma once

#include "capture/report.h"

#include <QString>

#include <functional>

namespace cli {

// Reads an evemu recording and hands over its reports in order, streaming,
// so a recording of any length needs the same memory. `path` is a name read
// by ArgumentText() (file_name.h); only a regular file or a pipe is read.
// False when the file cannot be opened or is damaged; the one line that
// says why (with the line number) is printed by then.
bool ReadRecording(const QString& path, const std::function<void(const capture::Report&)>& take);

} // namespace cli
