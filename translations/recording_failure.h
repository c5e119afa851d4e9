#pragma once

#include "capture/recording_error.h"

#include <QString>
#include <QStringList>

namespace translations {

// Why the recording at `path` could not be read, in the user's language: the
// words of FileFailure() when the file could not be opened or read, else
// what is wrong inside it, in which format and on which line, or that one
// of its devices must be chosen (DeviceLines() lists them). One line, lower case after the
// name, without a full stop, as the command line prints it; the analysis
// tab makes it a sentence. Empty when `error` says nothing failed.
QString RecordingFailure(const capture::RecordingError& error, const QString& path);

// The devices of a recording whose device must be chosen, one line each:
// "<number>: <name>", numbered from 1 as --device counts them.
QStringList DeviceLines(const capture::RecordingError& error);

// Where a recording cut off in mid-line ends (`error.cutLine`) and that the
// figures go up to there, as one line in the manner of RecordingFailure();
// empty when the recording ends with a whole line.
QString RecordingCut(const capture::RecordingError& error, const QString& path);

// A line of RecordingFailure() or FileFailure() as a sentence of a status
// line: capitalised unless it begins with the file's name, with a full stop.
QString AsSentence(QString line, const QString& path);

} // namespace translations
