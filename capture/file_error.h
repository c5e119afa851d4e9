#pragma once

#include <cstdint>
#include <string_view>

namespace capture {

// What a recording's file was being used for when it failed.
enum class FileUse : std::uint8_t { Read, Write };

// Not an errno: the name is neither a regular file nor a pipe (a device such
// as /dev/zero, a socket), and reading it might never end.
inline constexpr int NotAFile = -1;

// Why a recording's file failed, as its user would say it.
struct FileErrorText {
    // Polish, with %1 for the file's name; translated in the context "file".
    std::string_view text;
    // True when the text only says what failed: the system's own words for
    // the error (strerror) should follow it.
    bool generic = false;
};

// The words for `error` (an errno value, or NotAFile) met while opening,
// reading or writing a recording's file. The one place that words these
// failures, for the command line and the window alike.
FileErrorText DescribeFileError(int error, FileUse use);

} // namespace capture
