#pragma once

#include "analysis/button_timing.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace cli {

// --chatter-ms N: the chatter threshold of --analyze, 5 to 100 ms.
QCommandLineOption ChatterOption();

// The threshold the command line asks for, in microseconds; the default
// when the option is absent; nothing when it is not a whole number of
// milliseconds in range (a usage error, reported by the caller with
// ChatterError()).
std::optional<std::int64_t> ChatterUs(const QCommandLineParser& parser);
QString ChatterError();

// Adds the "buttons" and "wheel" members of --analyze's JSON:
//   "buttons": {"left" | "right" | "middle" | "side" | "extra":
//               {"presses", "chatter", "min_press_ms", "min_gap_ms"}},
//   "wheel": {"up", "down", "reversals"}
// Durations are milliseconds to the microsecond; null where none was measured.
void AddButtonsJson(QJsonObject& json, const analysis::ButtonTiming& timing);

// The same for a person: one labelled row a button, one for the wheel.
std::vector<std::pair<QString, QString>> ButtonRows(const analysis::ButtonTiming& timing);

} // namespace cli
