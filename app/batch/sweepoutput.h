#pragma once

#include "engine/safefile.h"

#include <QString>
#include <cstdio>
#include <memory>
#include <string_view>

namespace ondix::batch {

// Where a sweep's CSV goes (--out): a file that the sweep's rows replace whole
// when it ends (by the rules of saveFile, so that a failure or a second sweep
// to the same file never leaves a cut or mixed file), or standard output for
// the name "-".
class SweepOutput
{
public:
    SweepOutput(const QString& name, std::FILE* standardOutput);

    // Whether every write so far has succeeded.
    explicit operator bool() const { return reason_.isEmpty(); }

    // False when the text could not be written; nothing is written after.
    bool write(std::string_view text);
    // Puts the rows in place: the file renamed over the old one, standard
    // output flushed. False when that failed.
    bool finish();
    // Fails the output for another reason (no worker could be started): the
    // old file stays as it was.
    void fail(const QString& reason);

    // The one line that tells why the output failed, escaped:
    // "ondix-batch: cannot write the sweep to 'out.csv': No space left on device".
    QString failureLine() const;
    // The output as a message names it: 'out.csv' or standard output.
    QString shownName() const;

private:
    QString name_;
    std::FILE* standardOutput_ = nullptr; // null for a file
    std::unique_ptr<ReplacingFile> file_;
    QString reason_;
    bool writeError_ = true; // whether reason_ is that of a write
};

} // namespace ondix::batch
