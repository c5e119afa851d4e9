#pragma once

#include "capture/byte_stream.h"

namespace capture {

// Reads from an open descriptor (retrying after signals); the caller keeps
// and closes it.
ByteSource FdSource(int fd);

// Writes everything to an open descriptor, retrying after signals and short
// writes; the caller keeps and closes it.
ByteSink FdSink(int fd);

} // namespace capture
