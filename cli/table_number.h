#pragma once

#include <QLocale>
#include <QString>

namespace cli {

// The user's decimal separator, without thousands separators: a table lines
// its numbers up, and a grouped "1 973" reads as two values.
QLocale UngroupedLocale();

// `value` with `decimals` decimals in UngroupedLocale().
QString UngroupedNumber(double value, int decimals);

} // namespace cli
