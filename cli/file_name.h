#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

namespace cli {

// Command-line arguments are bytes, and a file's name need not be UTF-8
// (an old Latin-1 é is the byte 0xE9). An argument is read as UTF-8 where it
// is valid; every byte that is not becomes the lone surrogate U+DC80 + its
// value (as Python's "surrogateescape" does), so that the name the file
// system gave comes back byte for byte through FileName(), and reaches the
// same file.
QString ArgumentText(std::string_view argument);

// The bytes of a name read by ArgumentText(), for opening the file.
QByteArray FileName(const QString& argument);

} // namespace cli
