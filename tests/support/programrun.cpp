/*
 * Waits for a process and collects its exit status and output, or kills it at the deadline and
 * gives status -1 with no output.
 */
#include "tests/support/programrun.h"

namespace ondixtest {

ProgramResult finishedProgram(QProcess& process, int milliseconds)
{
    ProgramResult r;
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

} // namespace ondixtest
