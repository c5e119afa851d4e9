#pragma once

#include "capture/device_info.h"
#include "capture/event_decoder.h"
#include "capture/report.h"

#include <QString>

#include <functional>

namespace cli {

// Reads an evemu recording and hands over its reports in order, streaming,
// so a recording of any length needs the same memory. `path` is a name read
// by ArgumentText() (file_name.h); only a regular file or a pipe is read.
// False when the file cannot be opened or is damaged; the one line that
// says why (with the line number) is printed by then. A recording cut off in
// mid-line is read up to the cut, and one line on standard error says where
// it ends. `device`, when given, gets the device its header describes before
// the first report; `decoded`, what the decoder counted, at the end.
bool ReadRecording(const QString& path, const std::function<void(const capture::Report&)>& take,
                   const std::function<void(const capture::DeviceInfo&)>& device = {},
                   const std::function<void(const capture::DecoderCounts&)>& decoded = {});

// Prints "kestovan: <message>" on standard error, as Fail() does, for what
// the user must know of a run that succeeds.
void Note(const QString& message);

} // namespace cli
