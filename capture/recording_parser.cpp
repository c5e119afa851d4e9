/*
 * Reads the first bytes of a byte source until its lines decide between a libinput record and an
 * evemu recording, then builds a reader of that format over a source that serves those bytes again
 * before the rest. RecordingParser passes readHeader, device, nextReports and the error queries on
 * to whichever of the two readers it built. The shared State records a failed read, both during
 * detection and later from inside the replaying source. For evemu, a chosen device above 1 is
 * refused once the header is read.
 */
#include "capture/recording_parser.h"

#include "capture/evemu_reader.h"
#include "capture/libinput_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace capture {

namespace {

// The keys `libinput record` writes at the top of its file.
constexpr std::string_view LibinputKeys[] = {
    "version:", "ndevices:", "libinput:", "system:", "devices:"};

// What a whole line says of the format; nothing for a blank line or a
// comment that says nothing.
std::optional<RecordingFormat> LineFormat(std::string_view line) {
    // A CRLF line is judged without its carriage return, so "# libinput record\r" still names the
    // format.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.starts_with("# libinput record"))
        return RecordingFormat::LibinputRecord;
    // Blank lines and other comments leave the decision to the following lines.
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    for (const std::string_view key : LibinputKeys)
        if (line.starts_with(key))
            return RecordingFormat::LibinputRecord;
    // Any other content line means evemu: the evemu reader then says whether the file is a
    // recording at all.
    return RecordingFormat::Evemu;
}

// Decides from the whole lines of `head`; nothing while they say nothing.
std::optional<RecordingFormat> Decide(std::string_view head, bool whole) {
    while (!head.empty()) {
        const std::size_t nl = head.find('\n');
        // Before the stream ended, a last line without a newline may still be growing (e.g. "vers"
        // could become "version:"), so nothing is decided until more bytes come.
        if (nl == std::string_view::npos && !whole)
            return std::nullopt;
        if (const std::optional<RecordingFormat> f = LineFormat(head.substr(0, nl)))
            return f;
        // With `whole`, the unterminated last line was just judged and nothing follows it.
        if (nl == std::string_view::npos)
            break;
        head.remove_prefix(nl + 1);
    }
    return std::nullopt;
}

} // namespace

RecordingFormat DetectFormat(std::string_view head) {
    // A head of only blank lines and comments falls back to evemu.
    return Decide(head, true).value_or(RecordingFormat::Evemu);
}

struct RecordingParser::State {
    RecordingFormat format = RecordingFormat::Evemu;
    unsigned chosen = 0;
    bool readFailed = false;
    bool refused = false; // an evemu recording asked for a device beyond its one
    std::unique_ptr<EvemuReader> evemu;
    std::unique_ptr<LibinputReader> libinput;
};

RecordingParser::RecordingParser(ByteSource source, unsigned chosen)
    : s_(std::make_unique<State>()) {
    s_->chosen = chosen;
    // The first bytes are read here to tell the format and then served to
    // the reader ahead of the rest.
    auto head = std::make_shared<std::string>();
    bool ended = false;
    std::optional<RecordingFormat> format;
    // Stops at a decision, at the source's end or failure, or at DetectLimit bytes still
    // undecided, which then means evemu.
    while (!format && !ended && head->size() < DetectLimit) {
        const std::size_t at = head->size();
        head->resize(DetectLimit);
        const std::ptrdiff_t n = source(head->data() + at, DetectLimit - at);
        // A negative result adds no bytes: the buffer shrinks back to what was there before this
        // read.
        head->resize(at + std::size_t(std::max<std::ptrdiff_t>(n, 0)));
        if (n < 0)
            s_->readFailed = true;
        // A failure ends the head as an end does, so Decide also judges the last, unterminated
        // line.
        ended = n <= 0;
        format = Decide(*head, ended);
    }
    s_->format = format.value_or(RecordingFormat::Evemu);
    // The lambda shares ownership of the head and keeps a raw pointer to State, which s_ owns
    // together with the reader that holds this lambda; `offset` counts the head bytes already
    // served.
    ByteSource rest = [st = s_.get(), head, offset = std::size_t{0}, ended,
                       source = std::move(source)](char* buffer,
                                                   std::size_t size) mutable -> std::ptrdiff_t {
        if (offset < head->size()) {
            const std::size_t n = std::min(size, head->size() - offset);
            std::memcpy(buffer, head->data() + offset, n);
            offset += n;
            return std::ptrdiff_t(n);
        }
        // After any failure, whether during detection or later, every further call returns -1 and
        // the source is not asked again.
        if (st->readFailed)
            return -1;
        // The source already returned 0 during detection, so it is not read again.
        if (ended)
            return 0;
        const std::ptrdiff_t n = source(buffer, size);
        if (n < 0)
            st->readFailed = true;
        return n;
    };
    if (s_->format == RecordingFormat::LibinputRecord)
        s_->libinput = std::make_unique<LibinputReader>(std::move(rest), chosen);
    else
        s_->evemu = std::make_unique<EvemuReader>(std::move(rest));
}

RecordingParser::~RecordingParser() = default;

bool RecordingParser::readHeader() {
    if (s_->libinput)
        return s_->libinput->readHeader() && s_->libinput->choiceError() == ChoiceError::None;
    if (!s_->evemu->readHeader())
        return false;
    // An evemu recording holds one device, so 0 and 1 both read it and any higher number is
    // refused.
    s_->refused = s_->chosen > 1;
    return !s_->refused;
}

const DeviceInfo& RecordingParser::device() const {
    return s_->libinput ? s_->libinput->device() : s_->evemu->device();
}

std::size_t RecordingParser::nextReports(std::vector<Report>& out, std::size_t max) {
    if (s_->libinput)
        return s_->libinput->nextReports(out, max);
    // Every call goes through readHeader, so a refused device choice yields no reports.
    if (!readHeader())
        return 0;
    return s_->evemu->nextReports(out, max);
}

RecordingFormat RecordingParser::format() const {
    return s_->format;
}

RecordingError RecordingParser::error() const {
    RecordingError e;
    e.format = s_->format;
    if (s_->libinput) {
        const LibinputReader& r = *s_->libinput;
        e.libinput = r.error();
        e.line = r.errorLine();
        e.choice = r.choiceError();
        // The device names are listed only when the choice failed, for the user to choose from.
        if (e.choice != ChoiceError::None)
            for (const RecordedDevice& d : r.devices())
                e.devices.push_back(d.name);
        return e;
    }
    e.error = s_->evemu->error();
    e.line = s_->evemu->errorLine();
    // cutLine is reported only when no error stopped the reading.
    if (e.error == EvemuError::None)
        e.cutLine = s_->evemu->cutLine();
    if (s_->refused) {
        e.choice = ChoiceError::NoSuchDevice;
        e.devices.push_back(s_->evemu->device().name);
    }
    return e;
}

const DecoderCounts& RecordingParser::decoderCounts() const {
    return s_->libinput ? s_->libinput->decoder().counts() : s_->evemu->decoder().counts();
}

bool RecordingParser::readFailed() const {
    return s_->readFailed;
}

} // namespace capture
