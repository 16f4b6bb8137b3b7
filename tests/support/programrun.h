#pragma once

#include <QByteArray>
#include <QProcess>

namespace ondixtest {

// What a program started in a child process gave: its exit status (-1 when it
// ended by a signal, or was still running at the deadline and was killed) and
// what it wrote on its two streams.
struct ProgramResult
{
    int status = -1;
    QByteArray out, err;
};

// Waits up to `milliseconds` for the started process to end.
ProgramResult finishedProgram(QProcess& process, int milliseconds);

} // namespace ondixtest
