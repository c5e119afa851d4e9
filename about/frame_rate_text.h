#pragma once

#include <string>

namespace about {

// The readout text of a frame rate: at most three significant digits and at
// most one more than the digits before the decimal point, rounded half up
// from the float's exact value; then fixed with exactly one decimal ("59.9",
// "60.0", "123.0", "0.1", "0.0"), or from 1000 on the exponent form ("1E3",
// "1.23E4"). `decimalSeparator` stands for the decimal point in both forms.
// Infinity and not-a-number read "INF" and "NAN".
std::string FormatFrameRate(float value, char decimalSeparator);

} // namespace about
