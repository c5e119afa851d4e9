#pragma once

#include <string_view>

namespace analysis {

// Why a travel text was refused.
enum class TravelError { None, Empty, NoNumber, NoUnit, UnknownUnit, NotPositive };

// A travel length as typed on a command line or chosen on the tab.
struct Travel {
    double inches = 0;
    TravelError error = TravelError::None;

    bool valid() const { return error == TravelError::None; }
};

inline constexpr double MillimetresPerInch = 25.4;

// The resolutions a mouse is taken to have when speeds are turned into m/s:
// those the sensor tab's box for the maker's CPI offers (its 0 is "not
// given"), and the command line's --cpi takes for --sensor.
inline constexpr int MinCpi = 1;
inline constexpr int MaxCpi = 100'000;

// "10cm", "100mm", "4in", "2.5 in": a decimal number (a point, not a comma,
// since the text is machine input) and a unit of cm, mm or in, in any case.
// Anything else, and a length of zero, is refused with the reason.
Travel ParseTravel(std::string_view text);

} // namespace analysis
