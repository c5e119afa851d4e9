#pragma once

#include <QString>

#include <cstdint>

// One event of an evemu recording as evemu-record writes it:
// "E: <seconds>.<microseconds> <type> <code> <value>", type and code in hex.
inline QString EventLine(std::int64_t timeUs, int type, int code, int value) {
    return QStringLiteral("E: %1.%2 %3 %4 %5\n")
        .arg(timeUs / 1'000'000)
        .arg(timeUs % 1'000'000, 6, 10, QLatin1Char('0'))
        .arg(type, 4, 16, QLatin1Char('0'))
        .arg(code, 4, 16, QLatin1Char('0'))
        .arg(value);
}
