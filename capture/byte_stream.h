#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string_view>

namespace capture {

// Where a reader gets its bytes: fills `buffer` with up to `size` bytes and
// returns how many, 0 at the end, -1 when reading failed. A file descriptor,
// a stream or a block of memory can stand behind it; the core never opens or
// reads a file itself (edge/fd_stream.h reads and writes descriptors).
using ByteSource = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;
// Where a writer puts its bytes: false when they could not all be written.
using ByteSink = std::function<bool(std::string_view bytes)>;

ByteSource StreamSource(std::istream& in);
// Serves the bytes of `data`, which must outlive the source, in pieces of at
// most `piece` bytes (tests use small pieces to split lines between reads).
ByteSource MemorySource(std::string_view data, std::size_t piece = 65536);

ByteSink StreamSink(std::ostream& out);

} // namespace capture
