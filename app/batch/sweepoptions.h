#pragma once

#include "app/batch/batchoptions.h"
#include "engine/setupfile.h" // formulaToken, the names of the command line and the CSV

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The command line of `ondix-batch sweep`.
namespace ondix::batch {

// One --vary BOX=FROM:TO:COUNT: COUNT values from FROM to TO, both included.
struct VaryRange
{
    InputBox box = InputBox::Text1;
    double from = 0;
    double to = 0;
    std::int64_t count = 1;
};

struct SweepOptions
{
    // The experiment of every grid point: box texts, formula, check boxes and
    // the step budget (--stop-after). Auto mode and Text10 = 0 are the sweep's own.
    ExperimentOptions experiment;
    // The language of the program's messages in the failure column (--lang).
    Language language = Language::Russian;
    QList<VaryRange> ranges; // the first varies slowest
    QString outFile;
    int jobs = 1; // worker threads; the parser's default is every core
    std::int64_t shardIndex = 0;
    std::int64_t shardCount = 1;
    QList<FormulaMode> formulas; // in this order for every point
    int periods = 20;            // each point runs to the close of this period
    // --exact: every point in closed form only, without stepping.
    bool exact = false;
};

// The most periods a sweep point can run to: the tables hold 100 periods, and
// the run ends by itself at the close of period 99.
inline constexpr int maxSweepPeriods = 99;

struct SweepCommandLine
{
    enum class Kind { Sweep, Help, Version, Error };
    Kind kind = Kind::Sweep;
    SweepOptions options;
    QString error; // one line, for Kind::Error
};

// What the sweep's options apply to while they are read: its own options, and
// the single run's options it passes on to every point, applied once all are
// read, as the single run applies them.
struct SweepParse
{
    SweepOptions options;
    QList<GivenOption> run;
};

// The sweep's options, in the order of the usage. Of the single run's options
// it takes those the single run's table marks inSweep, and refuses the others.
OptionTable<SweepParse> sweepOptions();

// The arguments after "sweep".
SweepCommandLine parseSweepCommandLine(const QStringList& args);

// The sweep's part of --help.
QString sweepUsageText();

} // namespace ondix::batch
