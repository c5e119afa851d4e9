/*
 * Builds the user's locale without thousands separators and formats fixed-point numbers with it.
 */
#include "cli/table_number.h"

namespace cli {

QLocale UngroupedLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString UngroupedNumber(double value, int decimals) {
    return UngroupedLocale().toString(value, 'f', decimals);
}

} // namespace cli
