#include "capture/evemu_reader.h"

#include "capture/report_decoding.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

namespace capture {

namespace {

// Reads of 256 kB make a quarter of the system calls of 64 kB, a twentieth
// less time for a long recording, and the buffer still fits the second-level
// cache.
constexpr std::size_t BufferSize = std::size_t{1} << 18;
static_assert(EvemuReader::MaxLineLength < BufferSize);

// What a line is, from its first characters.
enum class Kind { Blank, Comment, Name, Id, Property, Bits, Event, Unused, Unknown };

Kind Classify(std::string_view line) {
    if (line.empty())
        return Kind::Blank;
    if (line[0] == '#')
        return Kind::Comment;
    if (line.size() < 2 || line[1] != ':')
        return Kind::Unknown;
    switch (line[0]) {
    case 'E':
        return Kind::Event;
    case 'N':
        return Kind::Name;
    case 'I':
        return Kind::Id;
    case 'P':
        return Kind::Property;
    case 'B':
        return Kind::Bits;
    case 'A': // absolute axes, LEDs and switches: not a mouse's business
    case 'L':
    case 'S':
        return Kind::Unused;
    default:
        return Kind::Unknown;
    }
}

// A cursor over one line for the small strict parsers below.
class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}

    // At least one blank.
    bool blanks() {
        const std::size_t before = i_;
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t'))
            ++i_;
        return i_ > before;
    }
    bool take(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // 1..maxDigits hex digits.
    bool hex(std::size_t maxDigits, std::uint32_t& out) {
        std::size_t n = 0;
        std::uint32_t v = 0;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = unsigned(c - 'A' + 10);
            else
                break;
            if (++n > maxDigits)
                return false;
            v = v * 16 + d;
            ++i_;
        }
        out = v;
        return n > 0;
    }
    // 1..maxDigits decimal digits, exactly `exact` of them when not 0.
    bool decimal(std::size_t maxDigits, std::uint64_t& out, std::size_t exact = 0) {
        std::size_t n = 0;
        std::uint64_t v = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            if (++n > maxDigits)
                return false;
            v = v * 10 + unsigned(s_[i_] - '0');
            ++i_;
        }
        out = v;
        return n > 0 && (exact == 0 || n == exact);
    }
    bool int32(std::int32_t& out) {
        const bool negative = take('-');
        if (!negative)
            take('+');
        std::uint64_t magnitude = 0;
        // Leading zeros are allowed (evemu pads values), so the digit count
        // alone does not bound the value.
        if (!decimal(16, magnitude))
            return false;
        if (magnitude > (negative ? 2147483648u : 2147483647u))
            return false;
        out = negative ? std::int32_t(-std::int64_t(magnitude)) : std::int32_t(magnitude);
        return true;
    }
    // The end of the line, or a comment after blanks.
    bool end() {
        blanks();
        return i_ == s_.size() || s_[i_] == '#';
    }
    std::string_view rest() const { return s_.substr(i_); }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

// E: <sec>.<usec> <type> <code> <value>. Twelve digits of seconds (31,000
// years) keep every stamp inside 64-bit microseconds.
bool ParseEvent(std::string_view line, InputEvent& ev) {
    Cursor c(line.substr(2));
    std::uint64_t sec = 0;
    std::uint64_t usec = 0;
    std::uint32_t type = 0;
    std::uint32_t code = 0;
    if (!(c.blanks() && c.decimal(12, sec) && c.take('.') && c.decimal(6, usec, 6) && c.blanks() &&
          c.hex(4, type) && c.blanks() && c.hex(4, code) && c.blanks() && c.int32(ev.value) &&
          c.end()))
        return false;
    ev.sec = std::int64_t(sec);
    ev.usec = std::int64_t(usec);
    ev.type = std::uint16_t(type);
    ev.code = std::uint16_t(code);
    return true;
}

// The fast path below reads bytes up to the first one that cannot continue
// what it reads, without a bound: the buffer holds a 0 after its last byte,
// which nothing it reads takes for a digit, a blank or a line end. It also
// reads a few bytes at once where they are usually there; the buffer goes on
// for Slack bytes beyond the 0 so that such a read never leaves it, and the 0
// still stops it.
constexpr std::size_t Slack = 32;

// The text of a stamp, "<sec>.<usec>" (at most 19 bytes), and its numbers.
// The text is compared as three words, the bytes beyond it masked off: a
// call to memcmp would cost more than the digits it saves.
struct LastStamp {
    std::uint64_t text[3] = {};
    std::uint64_t mask[3] = {};
    std::size_t length = 0; // none yet
    std::uint64_t sec = 0;
    std::uint32_t usec = 0;

    bool matches(const char* p) const {
        std::uint64_t w[3];
        std::memcpy(w, p, sizeof w);
        return length > 0 && (((w[0] ^ text[0]) & mask[0]) | ((w[1] ^ text[1]) & mask[1]) |
                              ((w[2] ^ text[2]) & mask[2])) == 0;
    }
    // Words and masks made in registers: bytes copied one by one and read
    // back as words would wait for the stores.
    void keep(const char* p, std::size_t n) {
        length = n;
        std::uint64_t w[3];
        std::memcpy(w, p, sizeof w);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t bytes = std::min<std::size_t>(n > 8 * i ? n - 8 * i : 0, 8);
            const std::size_t shift = 8 * (8 - bytes);
            const std::uint64_t all = ~std::uint64_t{0};
            // The first byte in memory is the word's lowest, or its highest.
            mask[i] = 0;
            if (bytes > 0)
                mask[i] = std::endian::native == std::endian::little ? all >> shift : all << shift;
            text[i] = w[i] & mask[i];
        }
    }
};
static_assert(sizeof LastStamp::text <= Slack);

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

constexpr std::array<std::int8_t, 256> HexValues = [] {
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    for (int i = 0; i < 10; ++i)
        t[std::size_t('0' + i)] = std::int8_t(i);
    for (int i = 0; i < 6; ++i) {
        t[std::size_t('a' + i)] = std::int8_t(10 + i);
        t[std::size_t('A' + i)] = std::int8_t(10 + i);
    }
    return t;
}();

// 1..4 hex digits, then a blank.
[[gnu::always_inline]] inline bool FastHex4(const char*& p, std::uint32_t& out) {
    // evemu pads every type and code to four digits.
    const int d0 = HexValues[static_cast<unsigned char>(p[0])];
    const int d1 = HexValues[static_cast<unsigned char>(p[1])];
    const int d2 = HexValues[static_cast<unsigned char>(p[2])];
    const int d3 = HexValues[static_cast<unsigned char>(p[3])];
    if ((d0 | d1 | d2 | d3) >= 0 && IsBlank(p[4])) {
        out = std::uint32_t(d0 << 12 | d1 << 8 | d2 << 4 | d3);
        p += 4;
        return true;
    }
    std::uint32_t v = 0;
    int n = 0;
    for (int h; (h = HexValues[static_cast<unsigned char>(*p)]) >= 0; ++p) {
        if (++n > 4)
            return false;
        v = v * 16 + std::uint32_t(h);
    }
    out = v;
    return n > 0 && IsBlank(*p);
}

// An E: line that lies whole at `p`, read without Cursor's bounds and
// without looking for its end first: at 8000 reports a second of three or
// four lines each, this line is nearly all a recording holds. It takes only
// lines that ParseEvent takes, and gives what ParseEvent gives; it returns
// the start of the next line, or nullptr for anything else (a line not
// whole in the buffer, an error, a line too long) so that the general path
// reads it and says what is wrong with it. The events of one frame share
// their stamp, so the text of the last stamp read is kept in `last` with
// its numbers, and a line that starts with the same text takes them.
const char* FastEvent(const char* p, const char* end, LastStamp& last, InputEvent& ev) {
    const char* const start = p;
    if (p[0] != 'E' || p[1] != ':' || !IsBlank(p[2]))
        return nullptr;
    p += 3;
    while (IsBlank(*p))
        ++p;

    std::uint64_t sec = 0;
    std::uint32_t usec = 0;
    // The kept text is digits and a point: it cannot match across the 0.
    if (last.matches(p) && IsBlank(p[last.length])) {
        sec = last.sec;
        usec = last.usec;
        p += last.length;
    } else {
        const char* const secStart = p;
        for (unsigned d; (d = unsigned(*p) - '0') < 10; ++p)
            sec = sec * 10 + d;
        if (p == secStart || p - secStart > 12 || *p != '.')
            return nullptr;
        ++p;
        for (int i = 0; i < 6; ++i) {
            const unsigned d = unsigned(p[i]) - '0';
            if (d >= 10)
                return nullptr;
            usec = usec * 10 + d;
        }
        p += 6;
        if (!IsBlank(*p))
            return nullptr;
        last.keep(secStart, std::size_t(p - secStart));
        last.sec = sec;
        last.usec = usec;
    }
    while (IsBlank(*p))
        ++p;

    std::uint32_t type = 0;
    std::uint32_t code = 0;
    if (!FastHex4(p, type))
        return nullptr;
    while (IsBlank(*p))
        ++p;
    if (!FastHex4(p, code))
        return nullptr;
    while (IsBlank(*p))
        ++p;

    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    std::uint64_t magnitude = 0;
    const char* const valueStart = p;
    for (unsigned d; (d = unsigned(*p) - '0') < 10; ++p)
        magnitude = magnitude * 10 + d;
    if (p == valueStart || p - valueStart > 16 ||
        magnitude > (negative ? 2147483648u : 2147483647u))
        return nullptr;

    while (IsBlank(*p))
        ++p;
    const char* newline = p;
    if (*p == '\r')
        ++newline;
    else if (*p == '#')
        newline = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    if (!newline || *newline != '\n' || std::size_t(newline - start) > EvemuReader::MaxLineLength)
        return nullptr;

    ev.sec = std::int64_t(sec);
    ev.usec = std::int64_t(usec);
    ev.type = std::uint16_t(type);
    ev.code = std::uint16_t(code);
    ev.value = negative ? std::int32_t(-std::int64_t(magnitude)) : std::int32_t(magnitude);
    return newline + 1;
}

// `count` hex numbers of at most `digits` digits each, then the end.
template <std::size_t Count>
bool ParseHexFields(Cursor& c, std::size_t digits, std::uint32_t (&out)[Count]) {
    for (std::uint32_t& v : out)
        if (!(c.blanks() && c.hex(digits, v)))
            return false;
    return c.end();
}

void ParseVersion(std::string_view comment, int& major, int& minor) {
    constexpr std::string_view Mark = "# EVEMU ";
    if (comment.substr(0, Mark.size()) != Mark)
        return;
    Cursor c(comment.substr(Mark.size()));
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (c.decimal(4, a) && c.take('.') && c.decimal(4, b)) {
        major = int(a);
        minor = int(b);
    }
}

// "# kestovan: <what> <values>": the notes EvemuWriter adds.
void ParseNote(std::string_view comment, DeviceInfo& device) {
    constexpr std::string_view Mark = "# kestovan: ";
    if (!comment.starts_with(Mark))
        return;
    const std::string_view note = comment.substr(Mark.size());
    if (note == "clock monotonic" || note == "clock realtime") {
        device.clock = note.ends_with("monotonic") ? StampClock::Monotonic : StampClock::Realtime;
        return;
    }
    const std::size_t space = note.find(' ');
    const std::string_view axes = note.substr(0, space);
    if (space == std::string_view::npos ||
        (axes != "xy-range" && axes != "x-range" && axes != "y-range"))
        return;
    Cursor c(note.substr(space));
    MotionRange range;
    std::uint64_t bits = 0;
    if (!(c.blanks() && c.int32(range.min) && c.blanks() && c.int32(range.max) && c.blanks() &&
          c.decimal(2, bits) && bits >= 1 && bits <= 32 && c.blanks() &&
          c.rest() == "descriptor" && range.min < range.max))
        return;
    range.bits = int(bits);
    if (axes != "y-range")
        device.motion.x = range;
    if (axes != "x-range")
        device.motion.y = range;
}

std::string_view TrimName(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

} // namespace

struct EvemuReader::State {
    // Beyond the pieces read, the 0 that FastEvent stops at and its Slack.
    explicit State(ByteSource src)
        : source(std::move(src)), buffer(new char[BufferSize + 1 + Slack]()) {}

    // The next line without its end; false at the end of input or when the
    // source failed. A line longer than MaxLineLength comes back cut to that
    // length with `tooLong` set, and the rest of it is skipped.
    bool nextLine(std::string_view& line, bool& tooLong);
    bool fill();
    bool skipRestOfLine();
    // Reads lines up to the next event, handling the others; false at the end
    // or on an error.
    bool nextEventLine(InputEvent& ev);
    bool handleHeaderLine(Kind kind, std::string_view line);
    void fail(EvemuError e) {
        error = e;
        errorLine = e == EvemuError::Read ? 0 : std::max<std::uint64_t>(line, 1);
    }

    ByteSource source;
    std::unique_ptr<char[]> buffer;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool atEnd = false;
    bool skipPending = false;
    std::uint64_t consumed = 0; // bytes taken from the source
    LastStamp lastStamp;

    std::uint64_t line = 0;
    std::uint64_t skipped = 0;
    std::uint64_t cutLine = 0;
    bool recognised = false;
    bool headerRead = false;
    bool havePending = false;
    bool finished = false;
    InputEvent pending;
    DeviceInfo device;
    int major = 0;
    int minor = 0;
    std::size_t propertyBytes = 0;
    std::size_t maskBytes[EV_CNT] = {};
    EventDecoder decoder;
    EvemuError error = EvemuError::None;
    std::uint64_t errorLine = 0;
};

bool EvemuReader::State::fill() {
    if (atEnd || error != EvemuError::None)
        return false;
    // Bytes that have gone by without one line of the format are not a
    // recording, and an endless source of them (/dev/zero) must not be read
    // for ever.
    if (!recognised && consumed - (end - begin) >= EvemuReader::SearchLimit) {
        fail(EvemuError::NotRecording);
        return false;
    }
    if (begin > 0) {
        std::memmove(buffer.get(), buffer.get() + begin, end - begin);
        end -= begin;
        begin = 0;
        buffer[end] = 0;
    }
    const std::ptrdiff_t n = source(buffer.get() + end, BufferSize - end);
    if (n < 0) {
        fail(EvemuError::Read);
        return false;
    }
    if (n == 0) {
        atEnd = true;
        return false;
    }
    end += std::size_t(n);
    buffer[end] = 0;
    consumed += std::uint64_t(n);
    return true;
}

bool EvemuReader::State::skipRestOfLine() {
    for (;;) {
        const void* nl = std::memchr(buffer.get() + begin, '\n', end - begin);
        if (nl) {
            begin = std::size_t(static_cast<const char*>(nl) - buffer.get()) + 1;
            return true;
        }
        begin = end = 0;
        buffer[0] = 0;
        if (!fill())
            return error == EvemuError::None;
    }
}

bool EvemuReader::State::nextLine(std::string_view& out, bool& tooLong) {
    if (skipPending) {
        skipPending = false;
        if (!skipRestOfLine())
            return false;
    }
    tooLong = false;
    std::size_t length = 0;
    std::size_t next = 0;
    for (;;) {
        const void* nl = std::memchr(buffer.get() + begin, '\n', end - begin);
        if (nl) {
            length = std::size_t(static_cast<const char*>(nl) - (buffer.get() + begin));
            next = begin + length + 1;
            break;
        }
        if (end - begin > EvemuReader::MaxLineLength) {
            // The line goes on beyond the buffer: what is here is enough to
            // tell what it is, the rest is skipped before the next line.
            length = end - begin;
            next = end;
            skipPending = true;
            break;
        }
        if (!fill()) {
            if (error != EvemuError::None || begin == end)
                return false;
            length = end - begin; // the last line, without its end
            next = end;
            break;
        }
    }
    ++line;
    if (next == end && atEnd && buffer[end - 1] != '\n')
        cutLine = line;
    if (length > EvemuReader::MaxLineLength) {
        length = EvemuReader::MaxLineLength;
        tooLong = true;
    }
    out = std::string_view(buffer.get() + begin, length);
    if (!tooLong && !out.empty() && out.back() == '\r')
        out.remove_suffix(1);
    begin = next;
    return true;
}

bool EvemuReader::State::nextEventLine(InputEvent& ev) {
    if (error != EvemuError::None)
        return false;
    if (!skipPending) {
        if (const char* next = FastEvent(buffer.get() + begin, buffer.get() + end, lastStamp, ev)) {
            ++line;
            recognised = true;
            begin = std::size_t(next - buffer.get());
            return true;
        }
    }
    std::string_view text;
    bool tooLong = false;
    while (nextLine(text, tooLong)) {
        const Kind kind = Classify(text);
        switch (kind) {
        case Kind::Event:
            recognised = true;
            if (tooLong) {
                fail(EvemuError::LineTooLong);
                return false;
            }
            if (!ParseEvent(text, ev)) {
                // The last line, cut off by a writer that stopped: the
                // recording ends before it.
                if (cutLine != line)
                    fail(EvemuError::BadEvent);
                return false;
            }
            return true;
        case Kind::Name:
        case Kind::Id:
        case Kind::Property:
        case Kind::Bits:
            recognised = true;
            if (headerRead) {
                ++skipped; // a second description in one file is not read
                break;
            }
            if (tooLong) {
                fail(EvemuError::LineTooLong);
                return false;
            }
            if (!handleHeaderLine(kind, text)) {
                if (cutLine != line)
                    fail(EvemuError::BadHeader);
                return false;
            }
            break;
        case Kind::Comment:
            if (!headerRead && !tooLong && text.starts_with("# EVEMU ")) {
                recognised = true;
                ParseVersion(text, major, minor);
            } else if (!headerRead && !tooLong) {
                ParseNote(text, device);
            }
            break;
        case Kind::Blank:
        case Kind::Unused:
            break;
        case Kind::Unknown:
            ++skipped;
            break;
        }
    }
    if (error == EvemuError::None && !recognised)
        fail(EvemuError::NotRecording);
    return false;
}

bool EvemuReader::State::handleHeaderLine(Kind kind, std::string_view text) {
    Cursor c(text.substr(2));
    switch (kind) {
    case Kind::Name:
        device.name = std::string(TrimName(c.rest()));
        return true;
    case Kind::Id: {
        std::uint32_t id[4];
        if (!ParseHexFields(c, 4, id))
            break;
        device.bus = std::uint16_t(id[0]);
        device.vendor = std::uint16_t(id[1]);
        device.product = std::uint16_t(id[2]);
        device.version = std::uint16_t(id[3]);
        return true;
    }
    case Kind::Property: {
        std::uint32_t bytes[8];
        if (!ParseHexFields(c, 2, bytes))
            break;
        // Bytes beyond the properties a device can have are not kept.
        for (std::uint32_t b : bytes)
            if (propertyBytes < device.caps.properties.size())
                device.caps.properties[propertyBytes++] = std::uint8_t(b);
        return true;
    }
    case Kind::Bits: {
        std::uint32_t type = 0;
        std::uint32_t bytes[8];
        if (!(c.blanks() && c.hex(2, type) && type < EV_CNT && ParseHexFields(c, 2, bytes)))
            break;
        // Each line of a type holds its next 8 bytes; types and bytes that
        // are not kept are read and left.
        const std::span<std::uint8_t> mask = device.caps.mask(std::uint16_t(type));
        std::size_t& at = maskBytes[type];
        for (std::uint32_t b : bytes) {
            if (at < mask.size())
                mask[at] = std::uint8_t(b);
            ++at;
        }
        return true;
    }
    default:
        return true;
    }
    return false;
}

EvemuReader::EvemuReader(ByteSource source) : s_(std::make_unique<State>(std::move(source))) {}

EvemuReader::~EvemuReader() = default;

bool EvemuReader::readHeader() {
    if (!s_->headerRead) {
        s_->havePending = s_->nextEventLine(s_->pending);
        s_->headerRead = true;
    }
    return s_->error == EvemuError::None;
}

const DeviceInfo& EvemuReader::device() const {
    return s_->device;
}
int EvemuReader::versionMajor() const {
    return s_->major;
}
int EvemuReader::versionMinor() const {
    return s_->minor;
}

bool EvemuReader::nextEvent(InputEvent& event) {
    if (!readHeader())
        return false;
    if (s_->havePending) {
        s_->havePending = false;
        event = s_->pending;
        return true;
    }
    return s_->nextEventLine(event);
}

std::size_t EvemuReader::nextReports(std::vector<Report>& out, std::size_t max) {
    return DecodeReports(
        s_->decoder, [this](InputEvent& event) { return nextEvent(event); },
        [this] { return s_->error == EvemuError::None; }, s_->finished, out, max);
}

const EventDecoder& EvemuReader::decoder() const {
    return s_->decoder;
}
EvemuError EvemuReader::error() const {
    return s_->error;
}
std::uint64_t EvemuReader::errorLine() const {
    return s_->errorLine;
}
std::uint64_t EvemuReader::lines() const {
    return s_->line;
}
std::uint64_t EvemuReader::skippedLines() const {
    return s_->skipped;
}
std::uint64_t EvemuReader::cutLine() const {
    return s_->cutLine;
}

} // namespace capture
