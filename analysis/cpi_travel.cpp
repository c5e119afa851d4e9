/*
 * Parses a typed length into inches, naming why a text was refused.
 */
#include "analysis/cpi_travel.h"

#include <cctype>
#include <charconv>
#include <string>

namespace analysis {

namespace {

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

Travel ParseTravel(std::string_view text) {
    text = Trim(text);
    if (text.empty())
        return {0, TravelError::Empty};
    // Only plain decimals: from_chars would also take "inf", "nan" and
    // exponents, none of which is a length someone measures with a ruler.
    std::size_t end = 0;
    bool digits = false;
    bool point = false;
    // The scan takes digits and one point; a second point ends it, so "1.2.3cm" reads 1.2 with the
    // unit ".3cm", refused as unknown.
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return {0, TravelError::NoNumber};
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + end, value);
    // from_chars must use the whole scanned span; anything short of it is no number.
    if (ec != std::errc() || ptr != text.data() + end)
        return {0, TravelError::NoNumber};
    // Trimming allows a space between number and unit, as in "2.5 in", and lowering lets "CM" or
    // "In" match.
    const std::string unit = Lower(Trim(text.substr(end)));
    if (unit.empty())
        return {0, TravelError::NoUnit};
    double inches = 0;
    if (unit == "in")
        inches = value;
    else if (unit == "cm")
        inches = value * 10 / MillimetresPerInch;
    else if (unit == "mm")
        inches = value / MillimetresPerInch;
    else
        return {0, TravelError::UnknownUnit};
    // "0mm" and "0.0in" end here; the negated > also refuses a NaN.
    if (!(inches > 0))
        return {0, TravelError::NotPositive};
    return {inches, TravelError::None};
}

} // namespace analysis
