#pragma once

#include "app/batch/sweepoptions.h"
#include "engine/experimentstate.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

// `ondix-batch sweep`: the experiment over a grid of input values, on every
// core, into one CSV file.
namespace ondix::batch {

class SweepProgress;

// Value j of a range: FROM + j * (TO - FROM) / (COUNT - 1), in that order; the
// last value is TO itself and a range of one value is FROM.
double rangeValue(const VaryRange& range, std::int64_t j);

// The Cartesian product of the ranges. Points are numbered from 0 in row-major
// order: the last range varies fastest.
class SweepGrid
{
public:
    explicit SweepGrid(const QList<VaryRange>& ranges);

    std::int64_t pointCount() const { return pointCount_; }
    const QList<VaryRange>& ranges() const { return ranges_; }
    // The value of every range at a point, in the order of the ranges.
    QList<double> values(std::int64_t point) const;

private:
    QList<VaryRange> ranges_;
    std::int64_t pointCount_ = 1;
};

// A value as a box text: the shortest C-locale form that reads back to the
// same double, with the user's locale's decimal separator and an upper-case
// exponent, as the program writes numbers ("0,25", "1E-05").
QString boxText(double v);

// The CSV header: point, the varied boxes, formula, i, Q, v, v1n, v1k, v1,
// (v1-v)/v, failure.
std::string sweepCsvHeader(const SweepOptions& options);

// Takes the CSV text in order; false when it could not be written.
using SweepWriter = std::function<bool(std::string_view)>;

struct SweepOutcome
{
    std::int64_t points = 0;  // of this shard
    std::int64_t written = 0; // points whose rows were written, in order
    std::int64_t steps = 0;   // model steps of every run
    int workers = 0;          // the threads that ran
    bool writeFailed = false;
    // Why the sweep could not be done (no worker thread could be started, a
    // worker ran out of memory); empty otherwise. Its rows are incomplete.
    QString failure;
};

// Starts a worker thread; throws std::system_error when the system has none
// to give, as std::thread does.
using StartThread = std::function<std::thread(std::function<void()>)>;
std::thread startThread(std::function<void()> work);

// The header, then the rows of the shard's points in order, computed on
// options.jobs threads. Raising stop (from a signal handler too) ends the sweep
// after the rows of the points finished in order; progress may be null. With
// fewer threads than asked the sweep goes on with those (progress says so);
// with none it fails.
SweepOutcome runSweep(const SweepOptions& options, const SweepWriter& write,
                      std::atomic<bool>& stop, SweepProgress* progress,
                      const StartThread& startWorker = startThread);

// `ondix-batch sweep ARGS`: the exit status (0 done, 1 the file or standard
// output cannot be written or the sweep cannot be done, 2 bad usage, 130
// after SIGINT, 143 after SIGTERM). The CSV goes to a temporary file that
// replaces --out when the sweep ends or is stopped; on a failure the old
// file stays as it was.
int sweepMain(const QStringList& args, std::FILE* out, std::FILE* err);

} // namespace ondix::batch
