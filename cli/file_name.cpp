#include "cli/file_name.h"

#include <cstdint>

namespace cli {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// The length of the well-formed UTF-8 sequence that `s` begins with (the
// Unicode standard's table of them: no overlong forms, no surrogates,
// nothing past U+10FFFF), or 0 when it does not begin with one.
std::size_t SequenceLength(std::string_view s) {
    const auto byte = [s](std::size_t i) { return std::uint8_t(s[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80; // the range of the second byte
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// An escaped byte: a low surrogate of the escape range that is not the
// second half of a pair.
bool IsEscapedByte(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF &&
           (i == 0 || !text[i - 1].isHighSurrogate());
}

} // namespace

QString ArgumentText(std::string_view argument) {
    QString text;
    std::size_t i = 0;
    while (i < argument.size()) {
        std::size_t valid = 0;
        while (i + valid < argument.size())
            if (const std::size_t length = SequenceLength(argument.substr(i + valid)))
                valid += length;
            else
                break;
        text += QString::fromUtf8(argument.data() + i, qsizetype(valid));
        i += valid;
        if (i < argument.size())
            text += QChar(char16_t(EscapeBase + std::uint8_t(argument[i++])));
    }
    return text;
}

QByteArray FileName(const QString& argument) {
    QByteArray bytes;
    qsizetype i = 0;
    while (i < argument.size()) {
        qsizetype plain = i;
        while (plain < argument.size() && !IsEscapedByte(argument, plain))
            ++plain;
        bytes += QStringView(argument).mid(i, plain - i).toUtf8();
        i = plain;
        if (i < argument.size())
            bytes += char(argument[i++].unicode() - EscapeBase);
    }
    return bytes;
}

} // namespace cli
