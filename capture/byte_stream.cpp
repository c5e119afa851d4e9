#include "capture/byte_stream.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

namespace capture {

ByteSource StreamSource(std::istream& in) {
    return [&in](char* buffer, std::size_t size) -> std::ptrdiff_t {
        in.read(buffer, std::streamsize(size));
        const std::streamsize n = in.gcount();
        if (n == 0 && in.bad())
            return -1;
        return n;
    };
}

ByteSource MemorySource(std::string_view data, std::size_t piece) {
    piece = std::max<std::size_t>(piece, 1);
    return [data, piece](char* buffer, std::size_t size) mutable -> std::ptrdiff_t {
        const std::size_t n = std::min({size, piece, data.size()});
        if (n > 0)
            std::memcpy(buffer, data.data(), n);
        data.remove_prefix(n);
        return std::ptrdiff_t(n);
    };
}

ByteSink StreamSink(std::ostream& out) {
    return [&out](std::string_view bytes) {
        out.write(bytes.data(), std::streamsize(bytes.size()));
        return bool(out);
    };
}

} // namespace capture
