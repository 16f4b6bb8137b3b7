#pragma once

#include "app/batch/batchoptions.h"
#include "app/batch/batchrun.h"
#include "app/batch/sweepoptions.h"
#include "app/batch/transcript.h"
#include "tests/support/guiapp.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace ondix::batch::test {

// The transcript split into its lines (the final LF ends the last line).
inline QStringList linesOf(const std::string& text)
{
    QStringList lines = QString::fromUtf8(text.data(), qsizetype(text.size())).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// An experiment script given by its command line, run in-process.
class ExperimentScript
{
public:
    explicit ExperimentScript(const QStringList& args)
    {
        guiApp();
        const CommandLine line = parseCommandLine(args);
        EXPECT_EQ(line.kind, CommandLine::Kind::Experiment) << line.error.toStdString();
        options_ = line.experiment;
        batch_ = std::make_unique<ExperimentBatch>(options_, transcript_);
        batch_->runActions();
    }

    QStringList lines() const { return linesOf(transcript_.text()); }
    const ExperimentState& state() const { return batch_->state(); }
    const ExperimentBatch& batch() const { return *batch_; }
    const ExperimentOptions& options() const { return options_; }
    Transcript& transcript() { return transcript_; }

private:
    ExperimentOptions options_;
    Transcript transcript_;
    std::unique_ptr<ExperimentBatch> batch_;
};

// Lines that begin with the prefix, in order.
inline QStringList linesStartingWith(const QStringList& lines, const QString& prefix)
{
    QStringList found;
    for (const QString& l : lines)
        if (l.startsWith(prefix)) found.append(l);
    return found;
}

// The number after the prefix of a line, read with a decimal comma.
inline double numberAfter(const QString& line, const QString& prefix)
{
    EXPECT_TRUE(line.startsWith(prefix)) << line.toStdString();
    QString rest = line.mid(prefix.size()).trimmed();
    rest.replace(u',', u'.');
    bool ok = false;
    const double v = rest.toDouble(&ok);
    EXPECT_TRUE(ok) << line.toStdString();
    return v;
}

// The options of a sweep command line (with an --out it never writes).
inline SweepOptions sweepOptions(QStringList args)
{
    args << "--out"
         << "unused.csv";
    const SweepCommandLine line = parseSweepCommandLine(args);
    EXPECT_EQ(line.kind, SweepCommandLine::Kind::Sweep) << line.error.toStdString();
    return line.options;
}

// Reads a running program's standard error until it shows text or the
// program ends; what was read.
inline QByteArray standardErrorUntil(QProcess& process, const QByteArray& text)
{
    process.setReadChannel(QProcess::StandardError);
    QByteArray err;
    while (!err.contains(text) && process.state() == QProcess::Running) {
        process.waitForReadyRead(1000);
        err += process.readAllStandardError();
    }
    return err;
}

} // namespace ondix::batch::test
