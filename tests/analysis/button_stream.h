#pragma once

#include "capture/report.h"

#include <QString>
#include <QStringList>

#include <vector>

// A stream of reports written the short way, one report per comma:
// "<time µs> <item> <item> ...", where an item is
//   L+ L- R+ R- M+ M- S+ S- E+ E-  a button goes down or up (its change reported)
//   =L ...                         the button is down without its change reported
//   W+1 W-2                        wheel notches, H+120 H-60 high-resolution units
//   m                              motion only (one count right)
//   !                              the report follows a loss (SYN_DROPPED)
//   <                              the report's time went backwards
inline std::vector<capture::Report> ButtonStream(const QString& text) {
    static const QString Letters = QStringLiteral("LRMSE");
    std::vector<capture::Report> reports;
    std::uint8_t held = 0;
    for (const QString& entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList items = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        capture::Report r;
        r.timeUs = items.value(0).toLongLong();
        for (const QString& item : items.mid(1)) {
            const QChar head = item.at(0);
            if (head == QLatin1Char('W')) {
                r.wheel += item.mid(1).toInt();
            } else if (head == QLatin1Char('H')) {
                r.wheelHiRes += item.mid(1).toInt();
            } else if (head == QLatin1Char('m')) {
                r.dx = 1;
            } else if (head == QLatin1Char('!')) {
                r.flags |= capture::flag::AfterLoss;
            } else if (head == QLatin1Char('<')) {
                r.flags |= capture::flag::TimeWentBack;
            } else if (head == QLatin1Char('=')) {
                held |= std::uint8_t(1u << Letters.indexOf(item.at(1)));
            } else {
                const auto bit = std::uint8_t(1u << Letters.indexOf(head));
                r.changed |= bit;
                if (item.at(1) == QLatin1Char('+'))
                    held |= bit;
                else
                    held &= std::uint8_t(~bit);
            }
        }
        r.buttons = held;
        reports.push_back(r);
    }
    return reports;
}
