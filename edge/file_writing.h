#pragma once

#include "capture/byte_stream.h"

#include <cstdint>
#include <functional>
#include <string>

namespace capture {

// A file written in place of another: the bytes go to a new file beside the
// target, which replaces the target (by rename) only once it is complete and
// closed without error. A failure on the way leaves the old file as it was,
// and the new one is removed. A symbolic link is followed to the file it
// names, which is the one replaced. A target that is not a regular file (a
// pipe, /dev/stdout, a device) cannot be replaced and is written directly.
class ReplacingFile {
public:
    // Names are bytes, as the file system holds them. error() says why it
    // could not be opened.
    explicit ReplacingFile(const char* path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The descriptor to write to; -1 when opening failed.
    int fd() const { return fd_; }
    // 0, or the errno of opening.
    int error() const { return error_; }

    // A sink into the file that remembers the errno of its first failed
    // write (see writeError()) and where the last whole line ends.
    ByteSink sink();
    int writeError() const { return writeError_; }
    // Flushes the file to the disk, closes it and puts it in the target's
    // place. 0, or the errno that prevented it (a failed write among them);
    // then the target is as it was.
    int commit();
    // After a failed write: cuts the file back to its whole lines and puts
    // what they hold in the target's place, as commit() does. For a file
    // whose every line is worth keeping (a recording cut by a full disk).
    int commitWholeLines();

private:
    void discard();

    std::string target_;
    std::string temporary_; // empty when the target is written directly
    int fd_ = -1;
    int error_ = 0;
    int writeError_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t wholeLines_ = 0;
};

// Writes the file `path` through a ReplacingFile, handing `write` a sink
// into it. Returns 0 when `write` succeeded and the file took the target's
// place, else the errno that says why not, so that one message can name the
// cause (a full disk, no right to write there); the old file is then as it
// was.
int WriteFileThrough(const char* path, const std::function<bool(const ByteSink&)>& write);

// True when both names lead (through links) to one file, by device and
// inode: an output that would overwrite the input. False when either does
// not exist.
bool SameFile(const char* a, const char* b);

} // namespace capture
