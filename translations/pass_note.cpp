/*
 * Adds one word per reason, loss before diagonal, and joins them with a comma. A pass with neither
 * gives an empty string.
 */
#include "translations/pass_note.h"

#include <QCoreApplication>
#include <QStringList>

namespace translations {

QString LeftOutReason(const analysis::Pass& pass) {
    QStringList reasons;
    if (pass.losses > 0)
        reasons << QCoreApplication::translate("pass", "utrata danych");
    if (pass.diagonal)
        reasons << QCoreApplication::translate("pass", "ukośny");
    return reasons.join(QStringLiteral(", "));
}

} // namespace translations
