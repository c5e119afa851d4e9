#pragma once

#include "capture/device_info.h"
#include "capture/recording_error.h"
#include "capture/event_decoder.h"
#include "capture/report.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace cli {

// `--device N`: which device of a recording to read, counted from 1 in the
// file's order, for a libinput record file that holds several mice. Every
// command that reads a recording takes it.
QCommandLineOption DeviceOption();
// The device asked for, 0 when none was; nothing (after printing why) when
// the value is not a number from 1.
std::optional<unsigned> ChosenDevice(const QCommandLineParser& parser);
// For a command of two recordings (--compare): `N` for both, or `N,M`.
std::optional<std::array<unsigned, 2>> ChosenDevices(const QCommandLineParser& parser);

// Prints why a recording could not be read (with its devices when one must
// be chosen) and returns the exit code ReadRecording() would.
int TellRecordingFailure(const capture::RecordingError& error, const QString& path);

// Reads a recording (evemu or libinput record) and hands over its reports in
// order, streaming, so a recording of any length needs the same memory.
// `path` is a name read by ArgumentText() (file_name.h); only a regular file
// or a pipe is read. `chosen` as ChosenDevice(). Returns Success, or the exit
// code once the one line that says why (with the line number) is printed:
// Failure when the file cannot be opened or is damaged, Usage when one of
// its devices must be chosen with --device (its devices listed below, one a
// line). A recording cut off in mid-line is read up to the cut, and one line
// on standard error says where it ends. `device`, when given, gets the device
// read before the first report; `decoded`, what the decoder counted, at the
// end.
int ReadRecording(const QString& path, unsigned chosen,
                  const std::function<void(const capture::Report&)>& take,
                  const std::function<void(const capture::DeviceInfo&)>& device = {},
                  const std::function<void(const capture::DecoderCounts&)>& decoded = {});

// Prints "kestovan: <message>" on standard error, as Fail() does, for what
// the user must know of a run that succeeds.
void Note(const QString& message);

} // namespace cli
