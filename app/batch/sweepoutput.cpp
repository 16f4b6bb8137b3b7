/*
 * Carries the CSV text to a ReplacingFile or to standard output. An empty reason_ means that all
 * has gone well; the first failure fills it, and from then on write and finish do nothing but
 * return false. The caller writes the rows in order and then calls finish once, or calls fail to
 * give the file up.
 */
#include "app/batch/sweepoutput.h"

#include "app/batch/batchoptions.h"

#include <cerrno>

namespace ondix::batch {

SweepOutput::SweepOutput(const QString& name, std::FILE* standardOutput) : name_(name)
{
    if (name == u"-") {
        standardOutput_ = standardOutput;
        return;
    }
    file_ = std::make_unique<ReplacingFile>(name);
    if (!*file_) reason_ = file_->reason();
}

bool SweepOutput::write(std::string_view text)
{
    if (!reason_.isEmpty()) return false;
    if (file_) {
        if (!file_->write(text)) reason_ = file_->reason();
    } else {
        // Cleared first, so that an old error code is not reported as the cause of this one.
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), standardOutput_) != text.size())
            reason_ = errno != 0 ? systemErrorText(errno) : QStringLiteral("write error");
    }
    return reason_.isEmpty();
}

bool SweepOutput::finish()
{
    if (!reason_.isEmpty()) return false;
    if (file_) {
        if (const SaveResult committed = file_->commit(); !committed) reason_ = committed.reason();
    } else {
        errno = 0;
        // ferror also catches an error that the stream recorded before this flush.
        if (std::fflush(standardOutput_) != 0 || std::ferror(standardOutput_))
            reason_ = errno != 0 ? systemErrorText(errno) : QStringLiteral("write error");
    }
    return reason_.isEmpty();
}

void SweepOutput::fail(const QString& reason)
{
    // The first reason is kept, as later ones are often its consequences. The reason given must
    // not be empty, or a later write would go on without a file.
    if (reason_.isEmpty()) {
        reason_ = reason;
        writeError_ = false;
    }
    // The temporary file goes now, not when the program ends.
    file_.reset();
}

QString SweepOutput::failureLine() const
{
    // A write that failed on standard output is told as every other is.
    const QString what = !standardOutput_ ? QStringLiteral("the sweep to ") + quotedArgument(name_)
                         : writeError_    ? QStringLiteral("standard output")
                                          : QStringLiteral("the sweep to standard output");
    return QStringLiteral("ondix-batch: cannot write ") + what + QStringLiteral(": ") +
           escapedForMessage(reason_);
}

QString SweepOutput::shownName() const
{
    return standardOutput_ ? QStringLiteral("standard output") : quotedArgument(name_);
}

} // namespace ondix::batch
