/*
 * Runs cli::RunCommandLine inside the test process with an argv built from byte strings,
 * redirecting descriptors 1 and 2 to the files "out" and "err" in a given directory for the call
 * and restoring them afterwards. It returns the exit code and both files' contents in a Run. The
 * second overload encodes QString arguments in the local 8-bit encoding and passes them to the
 * first.
 */
#pragma once

#include "cli/command_line.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

struct Run {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Runs the program's command line in this process, with its standard output
// and error caught in files. The arguments are bytes, as a shell passes them.
Run RunKestovan(std::vector<QByteArray> bytes, const QString& directory) {
    // The program name goes first as argv[0], so the caller passes only the arguments.
    bytes.insert(bytes.begin(), QByteArrayLiteral("kestovan"));
    std::vector<char*> argv;
    // argv points into the QByteArrays' own buffers, so bytes must stay alive and unchanged until
    // RunCommandLine returns.
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    // argv ends with a null pointer, which argc does not count.
    argv.push_back(nullptr);

    const QByteArray outPath = QFile::encodeName(directory + QStringLiteral("/out"));
    const QByteArray errPath = QFile::encodeName(directory + QStringLiteral("/err"));
    // Flushing first keeps output buffered before the call out of the capture files.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    // O_TRUNC starts each run with empty files even when the directory is reused.
    const int out = open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(out, 1);
    dup2(err, 2);
    Run run;
    run.exitCode = cli::RunCommandLine(int(argv.size() - 1), argv.data());
    // Flushing again before restoring sends the run's buffered output into the files, not to the
    // restored streams.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    // Descriptors 1 and 2 stay open, pointing back at their saved targets.
    for (int fd : {savedOut, savedErr, out, err})
        close(fd);
    QFile outFile(QFile::decodeName(outPath));
    QFile errFile(QFile::decodeName(errPath));
    // A file that cannot be opened leaves that field empty.
    if (outFile.open(QIODevice::ReadOnly))
        run.out = outFile.readAll();
    if (errFile.open(QIODevice::ReadOnly))
        run.err = errFile.readAll();
    return run;
}

Run RunKestovan(const QStringList& arguments, const QString& directory) {
    std::vector<QByteArray> bytes;
    for (const QString& a : arguments)
        bytes.push_back(a.toLocal8Bit());
    return RunKestovan(std::move(bytes), directory);
}
