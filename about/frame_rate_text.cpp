#include "about/frame_rate_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace about {

namespace {

constexpr int Precision = 3;

// The value as 0.d1d2d3... x 10^exponent with the digits cut after `count`
// (not rounded). Enough digits are asked for to write any float exactly.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits LeadingDigits(double magnitude, int count) {
    char text[160];
    const auto result =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 120);
    // "d.ddd...e+XX"
    const std::string_view written(text, std::size_t(result.ptr - text));
    const std::size_t e = written.find('e');
    Digits d;
    d.digits.push_back(written[0]);
    for (std::size_t i = 2; i < e && int(d.digits.size()) < count; ++i)
        d.digits.push_back(written[i]);
    d.exponent = std::atoi(std::string(written.substr(e + 1)).c_str()) + 1;
    return d;
}

} // namespace

std::string FormatFrameRate(float value, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    const std::string sign = std::signbit(value) && value != 0.0f ? "-" : "";
    if (std::isinf(value))
        return sign + "INF";

    std::string kept; // the digits kept, trailing zeros dropped
    int exponent = 0;
    if (value != 0.0f) {
        // One digit beyond what may be kept decides the rounding.
        const Digits d = LeadingDigits(std::fabs(double(value)), Precision + 1);
        exponent = d.exponent;
        const int keep = std::min(Precision, exponent + 1);
        if (keep >= 0 && d.digits.size() > std::size_t(keep)) {
            kept = d.digits.substr(0, std::size_t(keep));
            if (d.digits[std::size_t(keep)] >= '5') {
                int i = keep - 1;
                for (; i >= 0 && kept[std::size_t(i)] == '9'; --i)
                    kept[std::size_t(i)] = '0';
                if (i >= 0) {
                    ++kept[std::size_t(i)];
                } else {
                    // Carried out of the first digit (or nothing was kept):
                    // one digit 1, a place further up.
                    kept = "1";
                    ++exponent;
                }
            }
        }
        while (!kept.empty() && kept.back() == '0')
            kept.pop_back();
    }
    if (kept.empty())
        return "0" + std::string(1, decimalSeparator) + "0";

    if (exponent > Precision) {
        std::string text = sign + kept.substr(0, 1);
        if (kept.size() > 1)
            text += decimalSeparator + kept.substr(1);
        return text + "E" + std::to_string(exponent - 1);
    }
    std::string text = sign;
    if (exponent <= 0)
        text += '0';
    for (int i = 0; i < exponent; ++i)
        text += std::size_t(i) < kept.size() ? kept[std::size_t(i)] : '0';
    text += decimalSeparator;
    const int decimal = std::max(exponent, 0);
    text += exponent >= 0 && std::size_t(decimal) < kept.size() ? kept[std::size_t(decimal)] : '0';
    return text;
}

} // namespace about
