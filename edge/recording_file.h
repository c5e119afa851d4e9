#pragma once

#include <atomic>

namespace capture {

// A recording's file opened by name: the descriptor, or -1 and why (an
// errno, or NotAFile from file_error.h), and for a regular file opened to
// read, its size (-1 for a pipe, whose length is never known beforehand).
struct OpenedFile {
    int fd = -1;
    int error = 0;
    long long size = -1;
};

// Opens a recording to read it. Only a regular file or a pipe is opened:
// a device or a socket may never end (/dev/zero) and is refused before it
// is opened; a directory fails with EISDIR. Names are bytes, as the file
// system holds them. A named pipe is opened without waiting for a writer,
// which would hold the thread where nothing can cancel it: see
// WaitForWriter() before reading it.
OpenedFile OpenRecordingToRead(const char* path);

// For a named pipe opened by OpenRecordingToRead(): waits until a writer has
// written or come and gone, as reading from a pipe does from the shell, and
// looks at `cancel` (when given) every tenth of a second meanwhile. Without
// the wait, a pipe whose writer has not opened it yet would read as empty.
// At once for a regular file. False when cancelled.
bool WaitForWriter(int fd, const std::atomic<bool>* cancel);

// Creates or replaces a file to write a recording to (mode 0644 before the
// umask), as evemu-record does.
OpenedFile OpenRecordingToWrite(const char* path);

} // namespace capture
