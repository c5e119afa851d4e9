#include "capture/libinput_reader.h"

#include "capture/report_decoding.h"

#include <linux/input-event-codes.h>
#include <yaml.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>

namespace capture {

namespace {

// Where the pull parser stands in the file's structure between two events.
enum class Place : std::uint8_t {
    Start,   // before the top-level mapping
    Top,     // in the top-level mapping, before a key
    Devices, // in the `devices` list, before a device
    Device,  // in a device's mapping, before a key
    Events,  // in a device's `events` list, before an entry
    Group,   // in an entry's mapping, before a key (`evdev`, `libinput`)
    Frame,   // in an `evdev` list, before an event
    Done,
};

// A decimal integer, or hex after "0x" when `hex` is allowed, with an
// optional sign; false for anything else or a magnitude beyond `limit`.
bool ParseInteger(std::string_view s, std::int64_t& out, std::uint64_t limit, bool hex = false) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    unsigned base = 10;
    if (hex && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty() || s.size() > 16)
        return false;
    std::uint64_t v = 0;
    for (const char c : s) {
        unsigned d;
        if (c >= '0' && c <= '9')
            d = unsigned(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = unsigned(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = unsigned(c - 'A' + 10);
        else
            return false;
        v = v * base + d;
    }
    if (v > limit)
        return false;
    out = negative ? -std::int64_t(v) : std::int64_t(v);
    return true;
}

// The largest numbers of an evdev event: seconds as libinput writes them
// (unsigned microseconds over 10^6), microseconds, type, code and value.
constexpr std::uint64_t EventLimits[5] = {~std::uint64_t{0} / 1'000'000, 999'999, 0xffff, 0xffff,
                                          2147483648u};

// The event of the five numbers of an evdev entry. libinput counts times
// from the file's first event in unsigned microseconds, so an event stamped
// before it (another device's, a moment earlier) is written wrapped around
// 2^64 µs: such a time is read back as the negative time it stands for.
InputEvent EventOf(const std::int64_t (&v)[5]) {
    const auto us = std::int64_t(std::uint64_t(v[0]) * 1'000'000 + std::uint64_t(v[1]));
    InputEvent ev;
    ev.sec = us / 1'000'000 - (us % 1'000'000 < 0);
    ev.usec = us - ev.sec * 1'000'000;
    ev.type = std::uint16_t(v[2]);
    ev.code = std::uint16_t(v[3]);
    ev.value = std::int32_t(v[4]);
    return ev;
}

bool IsSpace(char c) {
    return c == ' ';
}

// An event line exactly as libinput writes it, "<indent>- [sec, usec, type,
// code, value] # comment" and its line end: the numbers as the parser would
// take them from YAML, the comment plain ASCII. False for anything else,
// which libyaml then reads (and says what is wrong with).
bool ParseEventLine(const char* p, const char* end, std::size_t& indent, InputEvent& ev) {
    const char* const start = p;
    while (p < end && IsSpace(*p))
        ++p;
    indent = std::size_t(p - start);
    if (end - p < 3 || p[0] != '-' || !IsSpace(p[1]))
        return false;
    p += 2;
    while (p < end && IsSpace(*p))
        ++p;
    if (p == end || *p++ != '[')
        return false;
    std::int64_t v[5];
    for (std::size_t i = 0; i < 5; ++i) {
        while (p < end && IsSpace(*p))
            ++p;
        const bool negative = p < end && *p == '-';
        if (negative)
            ++p;
        const char* const digits = p;
        std::uint64_t magnitude = 0;
        while (p < end && *p >= '0' && *p <= '9' && p - digits < 16)
            magnitude = magnitude * 10 + unsigned(*p++ - '0');
        if (p == digits || (p < end && *p >= '0' && *p <= '9') || magnitude > EventLimits[i] ||
            (negative && i < 4) || (!negative && i == 4 && magnitude > 2147483647))
            return false;
        v[i] = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
        while (p < end && IsSpace(*p))
            ++p;
        if (p == end || *p++ != (i < 4 ? ',' : ']'))
            return false;
    }
    const char* const afterList = p;
    while (p < end && IsSpace(*p))
        ++p;
    if (p < end && *p == '#') {
        // YAML takes a # for a comment only after a blank.
        if (p == afterList)
            return false;
        while (p < end && ((*p >= 0x20 && *p <= 0x7e) || *p == '\t'))
            ++p;
    }
    if (p < end && *p == '\r')
        ++p;
    if (p + 1 != end || *p != '\n')
        return false;
    ev = EventOf(v);
    return true;
}

// "<indent>- evdev:" and its line end, as libinput begins each frame.
bool ParseFrameLine(const char* p, const char* end, std::size_t& indent) {
    const char* const start = p;
    while (p < end && IsSpace(*p))
        ++p;
    indent = std::size_t(p - start);
    constexpr std::string_view Key = "- evdev:";
    if (std::size_t(end - p) < Key.size() || std::string_view(p, Key.size()) != Key)
        return false;
    p += Key.size();
    while (p < end && IsSpace(*p))
        ++p;
    if (p < end && *p == '\r')
        ++p;
    return p + 1 == end && *p == '\n';
}

// Whether the text from `next` on cannot carry on an item at `indent`
// (YAML would read a deeper line as more of it): the end of the input, or a
// line that is not blank and not deeper.
bool EndsItem(const char* next, const char* end, std::size_t indent, bool atEnd) {
    if (next == end)
        return atEnd;
    const char* p = next;
    while (p < end && IsSpace(*p))
        ++p;
    return p < end && std::size_t(p - next) <= indent && *p != '\n' && *p != '\r' && *p != '\t';
}

// Bytes read from the source ahead of libyaml: room for the longest line.
constexpr std::size_t RawSize = std::size_t{1} << 18;
static_assert(LibinputReader::MaxLineLength < RawSize);

} // namespace

struct LibinputReader::State {
    State(ByteSource src, unsigned choice)
        : source(std::move(src)), raw(new char[RawSize]), chosen(choice) {
        yaml_parser_initialize(&parser);
        yaml_parser_set_input(&parser, &State::Read, this);
    }
    ~State() {
        if (haveEvent)
            yaml_event_delete(&event);
        yaml_parser_delete(&parser);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    static int Read(void* data, unsigned char* buffer, std::size_t size, std::size_t* read);
    bool fillRaw();
    std::size_t give(unsigned char* out, std::size_t room);
    std::size_t giveFrames(unsigned char* out, std::size_t room);
    void shorten(unsigned char* out, std::size_t indent, std::size_t lines, std::size_t events);
    bool next();
    std::uint64_t eventLine() const { return event.start_mark.line + 1; }
    bool fail(LibinputError e, std::uint64_t atLine) {
        if (error == LibinputError::None) {
            error = e;
            // At the end of the input libyaml's marks stand on the line after
            // the last one when that has no line end.
            const std::uint64_t last = std::max<std::uint64_t>(newlines + (lineLength > 0), 1);
            errorLine = e == LibinputError::Read ? 0 : std::min(atLine, last);
        }
        place = Place::Done;
        return false;
    }
    bool failHere(LibinputError e) { return fail(e, eventLine()); }

    bool isScalar() const { return event.type == YAML_SCALAR_EVENT; }
    std::string_view scalar() const {
        return {reinterpret_cast<const char*>(event.data.scalar.value), event.data.scalar.length};
    }
    bool nextInteger(std::int64_t& out, std::uint64_t limit, bool hex = false) {
        return next() && isScalar() && ParseInteger(scalar(), out, limit, hex);
    }
    // Steps over the value after a key, however deep.
    bool skipValue();
    // The items of a flow or block list of integers, each handed to `take`.
    template <typename Take> bool integerList(std::uint64_t limit, bool hex, Take take);

    bool readTop();
    bool readDevice();
    bool readEvdev();
    bool readCodes();
    bool readHid();
    bool readUdev();
    void decide();
    // The events of the short item just parsed are given next.
    void claim() {
        shortPending = shortCount;
        shortCount = 0;
    }
    bool finish();
    bool nextEventLine(InputEvent& ev);
    bool readEvent(InputEvent& ev);

    ByteSource source;
    yaml_parser_t parser;
    yaml_event_t event;
    bool haveEvent = false;
    int depth = 0;

    // What the byte source has given, for the lengths of lines.
    std::unique_ptr<char[]> raw;
    std::size_t rawBegin = 0;
    std::size_t rawEnd = 0;
    bool rawEnded = false;
    std::uint64_t newlines = 0;
    std::size_t lineLength = 0;
    bool readFailed = false;
    bool lineTooLong = false;

    // Nearly all of a recording is frames of event lines, and libyaml would
    // take five events for each frame and seven and a scan of the comment
    // for each event line. So frames are read here as they go to libyaml:
    // a run of whole frames becomes one short item "- e" where the first
    // begins and empty lines for the rest, and an event line on its own
    // (in a frame that is not whole here) "- e" on its line. Lines keep
    // their numbers, and libyaml still checks the structure around them.
    // A short item is known by where it begins, counted in characters as
    // libyaml counts (its marks carry that count), so no text of the file
    // can pass for one; its events wait in `shortEvents`.
    struct ShortItem {
        std::uint64_t index;
        std::size_t events;
    };
    std::deque<ShortItem> shortItems;
    std::deque<InputEvent> shortEvents;
    std::uint64_t given = 0;      // characters handed to libyaml
    bool midLine = false;         // what was handed ends inside a line
    bool shortening = true;       // off for a file that begins with a byte-order mark
    std::size_t shortCount = 0;   // events of the short item just parsed, unclaimed
    std::size_t shortPending = 0; // events of a claimed short item still to give

    unsigned chosen;
    Place place = Place::Start;
    bool sawDevices = false;
    bool headerRead = false;
    bool havePending = false;
    bool finished = false;
    InputEvent pending;

    std::vector<RecordedDevice> devices;
    // The description of the device being read, and whether it is taken.
    DeviceInfo current;
    bool currentKeyboard = false;
    bool decided = false;
    bool reading = false;
    unsigned taken = 0; // its number, 0 until one is
    bool severalMice = false;
    DeviceInfo device;
    std::vector<std::uint8_t> hid;

    EventDecoder decoder;
    LibinputError error = LibinputError::None;
    std::uint64_t errorLine = 0;
    ChoiceError choice = ChoiceError::None;
};

bool LibinputReader::State::fillRaw() {
    if (rawBegin > 0) {
        std::memmove(raw.get(), raw.get() + rawBegin, rawEnd - rawBegin);
        rawEnd -= rawBegin;
        rawBegin = 0;
    }
    const bool first = rawEnd == 0 && newlines == 0 && lineLength == 0;
    const std::ptrdiff_t n = source(raw.get() + rawEnd, RawSize - rawEnd);
    if (n < 0) {
        readFailed = true;
        return false;
    }
    if (n == 0) {
        rawEnded = true;
        return true;
    }
    // libyaml does not count a byte-order mark, and reads UTF-16 in pairs.
    const auto b = static_cast<unsigned char>(raw[0]);
    if (first && (b == 0xef || b == 0xfe || b == 0xff || b == 0))
        shortening = false;
    // libyaml holds a whole scalar in memory: lines of bounded length keep
    // a damaged file from making it hold the file.
    const char* p = raw.get() + rawEnd;
    const char* const end = p + n;
    rawEnd += std::size_t(n);
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const std::size_t piece = std::size_t((nl ? nl : end) - p);
        if (lineLength + piece > MaxLineLength) {
            lineTooLong = true;
            return false;
        }
        if (!nl) {
            lineLength += piece;
            break;
        }
        lineLength = 0;
        ++newlines;
        p = nl + 1;
    }
    return true;
}

void LibinputReader::State::shorten(unsigned char* out, std::size_t indent, std::size_t lines,
                                    std::size_t events) {
    std::memset(out, ' ', indent);
    std::memcpy(out + indent, "- e", 3);
    std::memset(out + indent + 3, '\n', lines);
    shortItems.push_back({given + indent + 2, events});
    given += indent + 3 + lines;
}

// The whole frames from rawBegin on, as one short item; the characters
// written, 0 when not even the first frame is whole in the buffer.
std::size_t LibinputReader::State::giveFrames(unsigned char* out, std::size_t room) {
    const char* const begin = raw.get() + rawBegin;
    const char* const end = raw.get() + rawEnd;
    const std::size_t queued = shortEvents.size();
    std::size_t frameIndent = 0;
    std::size_t eventIndent = 0;
    std::size_t lines = 0;     // of the whole frames so far
    const char* taken = begin; // the end of the whole frames so far
    const char* p = begin;
    for (;;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        std::size_t indent = 0;
        if (!nl || !ParseFrameLine(p, nl + 1, indent) || (taken != begin && indent != frameIndent))
            break;
        frameIndent = indent;
        std::size_t frameLines = 1;
        std::size_t events = 0;
        const char* q = nl + 1;
        bool whole = false;
        for (;;) {
            const char* next = static_cast<const char*>(std::memchr(q, '\n', std::size_t(end - q)));
            InputEvent ev;
            if (!next) {
                whole = EndsItem(q, end, frameIndent, rawEnded);
                break;
            }
            if (!ParseEventLine(q, next + 1, indent, ev) || (events > 0 && indent != eventIndent) ||
                indent <= frameIndent) {
                whole = EndsItem(q, end, frameIndent, rawEnded);
                break;
            }
            eventIndent = indent;
            shortEvents.push_back(ev);
            ++events;
            ++frameLines;
            q = next + 1;
        }
        if (!whole || events == 0 || frameIndent + 3 + lines + frameLines > room) {
            shortEvents.resize(shortEvents.size() - events);
            break;
        }
        lines += frameLines;
        taken = q;
        p = q;
    }
    if (taken == begin)
        return 0;
    shorten(out, frameIndent, lines, shortEvents.size() - queued);
    rawBegin += std::size_t(taken - begin);
    return frameIndent + 3 + lines;
}

std::size_t LibinputReader::State::give(unsigned char* out, std::size_t room) {
    std::size_t written = 0;
    while (written < room) {
        const char* const line = raw.get() + rawBegin;
        const std::size_t available = rawEnd - rawBegin;
        const void* nl = std::memchr(line, '\n', available);
        if (!nl && !rawEnded) {
            if (!fillRaw())
                return written;
            continue;
        }
        if (available == 0)
            break;
        const std::size_t length =
            nl ? std::size_t(static_cast<const char*>(nl) - line) + 1 : available;
        if (nl && shortening && !midLine) {
            std::size_t indent = 0;
            InputEvent ev;
            if (ParseFrameLine(line, line + length, indent)) {
                if (const std::size_t n = giveFrames(out + written, room - written)) {
                    written += n;
                    continue;
                }
                // The frames may go on beyond the buffer: read on and look again.
                if (!rawEnded && rawBegin > 0) {
                    if (!fillRaw())
                        return written;
                    continue;
                }
            } else if (ParseEventLine(line, line + length, indent, ev) &&
                       room - written >= indent + 4 &&
                       EndsItem(line + length, raw.get() + rawEnd, indent, rawEnded)) {
                shortEvents.push_back(ev);
                shorten(out + written, indent, 1, 1);
                written += indent + 4;
                rawBegin += length;
                continue;
            }
        }
        const std::size_t n = std::min(length, room - written);
        std::memcpy(out + written, line, n);
        for (std::size_t i = 0; i < n; ++i)
            given += (static_cast<unsigned char>(line[i]) & 0xc0) != 0x80;
        midLine = line[n - 1] != '\n';
        written += n;
        rawBegin += n;
    }
    return written;
}

int LibinputReader::State::Read(void* data, unsigned char* buffer, std::size_t size,
                                std::size_t* read) {
    State& s = *static_cast<State*>(data);
    *read = s.give(buffer, size);
    return s.readFailed || s.lineTooLong ? 0 : 1;
}

bool LibinputReader::State::next() {
    if (haveEvent) {
        yaml_event_delete(&event);
        haveEvent = false;
    }
    if (!yaml_parser_parse(&parser, &event)) {
        if (readFailed)
            return fail(LibinputError::Read, 0);
        if (lineTooLong)
            return fail(LibinputError::LineTooLong, newlines + 1);
        return fail(LibinputError::BadYaml, parser.problem_mark.line + 1);
    }
    haveEvent = true;
    // The events of short items libyaml went past (inside something else)
    // or that were not where events belong are dropped.
    const auto drop = [this](std::size_t n) {
        shortEvents.erase(shortEvents.begin(), shortEvents.begin() + std::ptrdiff_t(n));
    };
    drop(shortCount);
    shortCount = 0;
    while (!shortItems.empty() && shortItems.front().index < event.start_mark.index) {
        drop(shortItems.front().events);
        shortItems.pop_front();
    }
    if (event.type == YAML_SCALAR_EVENT && event.data.scalar.length == 1 && !shortItems.empty() &&
        shortItems.front().index == event.start_mark.index) {
        shortCount = shortItems.front().events;
        shortItems.pop_front();
    }
    switch (event.type) {
    case YAML_MAPPING_START_EVENT:
    case YAML_SEQUENCE_START_EVENT:
        // Nesting is what libyaml's memory grows with.
        if (++depth > MaxDepth)
            return failHere(LibinputError::BadYaml);
        break;
    case YAML_MAPPING_END_EVENT:
    case YAML_SEQUENCE_END_EVENT:
        --depth;
        break;
    default:
        break;
    }
    return true;
}

bool LibinputReader::State::skipValue() {
    if (!next())
        return false;
    if (event.type != YAML_MAPPING_START_EVENT && event.type != YAML_SEQUENCE_START_EVENT)
        return true;
    const int outer = depth - 1;
    while (depth > outer)
        if (!next())
            return false;
    return true;
}

template <typename Take>
bool LibinputReader::State::integerList(std::uint64_t limit, bool hex, Take take) {
    if (!next())
        return false;
    if (event.type != YAML_SEQUENCE_START_EVENT)
        return failHere(LibinputError::BadHeader);
    for (;;) {
        if (!next())
            return false;
        if (event.type == YAML_SEQUENCE_END_EVENT)
            return true;
        std::int64_t v = 0;
        if (!isScalar() || !ParseInteger(scalar(), v, limit, hex) || !take(v))
            return failHere(LibinputError::BadHeader);
    }
}

bool LibinputReader::State::readTop() {
    if (!next())
        return false;
    if (event.type == YAML_MAPPING_END_EVENT)
        return finish();
    if (!isScalar())
        return failHere(LibinputError::BadYaml);
    const std::string_view key = scalar();
    if (key == "version") {
        std::int64_t version = 0;
        if (!nextInteger(version, 1000) || version != 1)
            return failHere(LibinputError::BadHeader);
        return true;
    }
    if (key == "devices") {
        if (!next())
            return false;
        if (event.type != YAML_SEQUENCE_START_EVENT)
            return failHere(LibinputError::NotRecording);
        sawDevices = true;
        place = Place::Devices;
        return true;
    }
    return skipValue();
}

bool LibinputReader::State::readCodes() {
    if (!next())
        return false;
    if (event.type != YAML_MAPPING_START_EVENT)
        return failHere(LibinputError::BadHeader);
    for (;;) {
        if (!next())
            return false;
        if (event.type == YAML_MAPPING_END_EVENT)
            return true;
        std::int64_t type = 0;
        if (!isScalar() || !ParseInteger(scalar(), type, EV_MAX))
            return failHere(LibinputError::BadHeader);
        // EV_SYN's codes would land in the type mask (Capabilities::mask).
        if (!integerList(0xffff, false, [&](std::int64_t code) {
                if (type != EV_SYN)
                    current.caps.set(std::uint16_t(type), std::uint16_t(code));
                return true;
            }))
            return false;
    }
}

bool LibinputReader::State::readEvdev() {
    if (!next())
        return false;
    if (event.type != YAML_MAPPING_START_EVENT)
        return failHere(LibinputError::BadHeader);
    for (;;) {
        if (!next())
            return false;
        if (event.type == YAML_MAPPING_END_EVENT)
            return true;
        if (!isScalar())
            return failHere(LibinputError::BadHeader);
        const std::string_view key = scalar();
        if (key == "name") {
            if (!next())
                return false;
            if (!isScalar())
                return failHere(LibinputError::BadHeader);
            current.name = std::string(scalar());
        } else if (key == "id") {
            std::int64_t id[4];
            std::size_t n = 0;
            if (!integerList(0xffff, false, [&](std::int64_t v) {
                    if (n == 4)
                        return false;
                    id[n++] = v;
                    return true;
                }))
                return false;
            if (n != 4)
                return failHere(LibinputError::BadHeader);
            current.bus = std::uint16_t(id[0]);
            current.vendor = std::uint16_t(id[1]);
            current.product = std::uint16_t(id[2]);
            current.version = std::uint16_t(id[3]);
        } else if (key == "codes") {
            if (!readCodes())
                return false;
        } else if (key == "properties") {
            const std::size_t bits = current.caps.properties.size() * 8;
            if (!integerList(0xffff, false, [&](std::int64_t p) {
                    if (std::size_t(p) < bits)
                        current.caps.properties[std::size_t(p) / 8] |= std::uint8_t(1u << (p % 8));
                    return true;
                }))
                return false;
        } else if (!skipValue()) {
            return false;
        }
    }
}

bool LibinputReader::State::readHid() {
    hid.clear();
    if (!integerList(0xff, true, [&](std::int64_t b) {
            hid.push_back(std::uint8_t(b));
            return b >= 0;
        }))
        return false;
    current.motion = ParseMotionFields(hid);
    return true;
}

bool LibinputReader::State::readUdev() {
    if (!next())
        return false;
    if (event.type != YAML_MAPPING_START_EVENT)
        return failHere(LibinputError::BadHeader);
    for (;;) {
        if (!next())
            return false;
        if (event.type == YAML_MAPPING_END_EVENT)
            return true;
        if (!isScalar())
            return failHere(LibinputError::BadHeader);
        if (scalar() != "properties") {
            if (!skipValue())
                return false;
            continue;
        }
        if (!next())
            return false;
        if (event.type != YAML_SEQUENCE_START_EVENT)
            return failHere(LibinputError::BadHeader);
        for (;;) {
            if (!next())
                return false;
            if (event.type == YAML_SEQUENCE_END_EVENT)
                break;
            if (!isScalar())
                return failHere(LibinputError::BadHeader);
            const std::string_view property = scalar();
            if (property == "ID_INPUT_KEYBOARD=1" || property == "ID_INPUT_KEY=1")
                currentKeyboard = true;
        }
    }
}

// The description is whole once the events begin (libinput writes them last)
// or the device's mapping ends.
void LibinputReader::State::decide() {
    if (decided)
        return;
    decided = true;
    const bool mouse =
        current.caps.has(EV_REL, REL_X) && current.caps.has(EV_REL, REL_Y) && !currentKeyboard;
    devices.push_back({current.name, mouse});
    const unsigned number = unsigned(devices.size());
    if (chosen != 0)
        reading = number == chosen;
    else if (mouse && taken != 0)
        severalMice = true;
    else
        reading = mouse;
    if (reading) {
        taken = number;
        device = current;
    }
}

bool LibinputReader::State::readDevice() {
    if (!next())
        return false;
    if (event.type == YAML_MAPPING_END_EVENT) {
        decide();
        reading = false;
        place = Place::Devices;
        return true;
    }
    if (!isScalar())
        return failHere(LibinputError::BadHeader);
    const std::string_view key = scalar();
    if (decided && key != "events")
        return skipValue();
    if (key == "evdev")
        return readEvdev();
    if (key == "hid")
        return readHid();
    if (key == "udev")
        return readUdev();
    if (key != "events")
        return skipValue();
    decide();
    if (!next())
        return false;
    if (event.type == YAML_SEQUENCE_START_EVENT) {
        place = Place::Events;
        return true;
    }
    // A device that sent nothing: `events:` with no list.
    if (isScalar() && (scalar().empty() || scalar() == "~" || scalar() == "null"))
        return true;
    return failHere(LibinputError::BadEvent);
}

bool LibinputReader::State::finish() {
    place = Place::Done;
    if (!sawDevices)
        return failHere(LibinputError::NotRecording);
    if (chosen > devices.size())
        choice = ChoiceError::NoSuchDevice;
    else if (chosen == 0 && severalMice)
        choice = ChoiceError::SeveralMice;
    else if (taken == 0)
        choice = ChoiceError::NoMouse;
    return false;
}

bool LibinputReader::State::readEvent(InputEvent& ev) {
    std::int64_t v[5];
    for (std::size_t i = 0; i < 5; ++i) {
        if (!next())
            return false;
        if (!isScalar() || !ParseInteger(scalar(), v[i], EventLimits[i]) || (i < 4 && v[i] < 0) ||
            (i == 4 && v[i] > 2147483647))
            return failHere(LibinputError::BadEvent);
    }
    if (!next())
        return false;
    if (event.type != YAML_SEQUENCE_END_EVENT)
        return failHere(LibinputError::BadEvent);
    ev = EventOf(v);
    return true;
}

bool LibinputReader::State::nextEventLine(InputEvent& ev) {
    while (error == LibinputError::None) {
        if (shortPending > 0) {
            ev = shortEvents.front();
            shortEvents.pop_front();
            --shortPending;
            if (reading)
                return true;
            continue;
        }
        switch (place) {
        case Place::Start:
            if (!next())
                return false;
            if (event.type == YAML_MAPPING_START_EVENT)
                place = Place::Top;
            else if (event.type == YAML_STREAM_END_EVENT)
                return fail(LibinputError::NotRecording, newlines + 1);
            else if (event.type != YAML_STREAM_START_EVENT &&
                     event.type != YAML_DOCUMENT_START_EVENT)
                return failHere(LibinputError::NotRecording);
            break;
        case Place::Top:
            if (!readTop())
                return false;
            break;
        case Place::Devices:
            if (!next())
                return false;
            if (event.type == YAML_SEQUENCE_END_EVENT) {
                place = Place::Top;
            } else if (event.type == YAML_MAPPING_START_EVENT) {
                current = DeviceInfo{};
                currentKeyboard = false;
                decided = false;
                reading = false;
                place = Place::Device;
            } else {
                return failHere(LibinputError::BadHeader);
            }
            break;
        case Place::Device:
            if (!readDevice())
                return false;
            break;
        case Place::Events:
            if (!next())
                return false;
            if (event.type == YAML_SEQUENCE_END_EVENT)
                place = Place::Device;
            else if (event.type == YAML_MAPPING_START_EVENT)
                place = Place::Group;
            else if (shortCount > 0)
                claim();
            else
                return failHere(LibinputError::BadEvent);
            break;
        case Place::Group:
            if (!next())
                return false;
            if (event.type == YAML_MAPPING_END_EVENT) {
                place = Place::Events;
            } else if (!isScalar()) {
                return failHere(LibinputError::BadEvent);
            } else if (scalar() == "evdev") {
                if (!next())
                    return false;
                if (event.type != YAML_SEQUENCE_START_EVENT)
                    return failHere(LibinputError::BadEvent);
                place = Place::Frame;
            } else if (!skipValue()) {
                return false;
            }
            break;
        case Place::Frame:
            if (!next())
                return false;
            if (event.type == YAML_SEQUENCE_END_EVENT) {
                place = Place::Group;
            } else if (shortCount > 0) {
                claim();
            } else if (event.type != YAML_SEQUENCE_START_EVENT) {
                return failHere(LibinputError::BadEvent);
            } else {
                if (!readEvent(ev))
                    return false;
                if (reading)
                    return true;
            }
            break;
        case Place::Done:
            return false;
        }
    }
    return false;
}

LibinputReader::LibinputReader(ByteSource source, unsigned chosen)
    : s_(std::make_unique<State>(std::move(source), chosen)) {}

LibinputReader::~LibinputReader() = default;

bool LibinputReader::readHeader() {
    if (!s_->headerRead) {
        s_->havePending = s_->nextEventLine(s_->pending);
        s_->headerRead = true;
    }
    return s_->error == LibinputError::None;
}

const DeviceInfo& LibinputReader::device() const {
    return s_->device;
}

bool LibinputReader::nextEvent(InputEvent& event) {
    if (!readHeader())
        return false;
    if (s_->havePending) {
        s_->havePending = false;
        event = s_->pending;
        return true;
    }
    return s_->nextEventLine(event);
}

std::size_t LibinputReader::nextReports(std::vector<Report>& out, std::size_t max) {
    return DecodeReports(
        s_->decoder, [this](InputEvent& event) { return nextEvent(event); },
        [this] { return s_->error == LibinputError::None; }, s_->finished, out, max);
}

const EventDecoder& LibinputReader::decoder() const {
    return s_->decoder;
}
LibinputError LibinputReader::error() const {
    return s_->error;
}
std::uint64_t LibinputReader::errorLine() const {
    return s_->errorLine;
}
ChoiceError LibinputReader::choiceError() const {
    return s_->choice;
}
const std::vector<RecordedDevice>& LibinputReader::devices() const {
    return s_->devices;
}

} // namespace capture
