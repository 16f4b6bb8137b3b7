#include "app/batch/sweep.h"

#include "app/batch/batchrun.h"
#include "app/batch/orderedrows.h"
#include "app/batch/sweepoutput.h"
#include "app/batch/sweepprogress.h"
#include "engine/exactexperiment.h"
#include "engine/experiment.h"
#include "engine/experimenthost.h"
#include "engine/inputboxes.h"
#include "engine/numbertext.h"
#include "engine/periodvalues.h"
#include "engine/safefile.h"

#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ondix::batch {

double rangeValue(const VaryRange& range, std::int64_t j)
{
    if (range.count == 1) return range.from;
    // The formula need not land exactly on TO; the range promises its end.
    if (j == range.count - 1) return range.to;
    return range.from + (double(j) * (range.to - range.from)) / double(range.count - 1);
}

SweepGrid::SweepGrid(const QList<VaryRange>& ranges) : ranges_(ranges)
{
    for (const VaryRange& r : ranges_)
        pointCount_ *= r.count;
}

QList<double> SweepGrid::values(std::int64_t point) const
{
    QList<double> values(ranges_.size());
    for (qsizetype r = ranges_.size() - 1; r >= 0; --r) {
        const std::int64_t count = ranges_[r].count;
        values[r] = rangeValue(ranges_[r], point % count);
        point /= count;
    }
    return values;
}

QString boxText(double v)
{
    // The shortest digits that read back to v: "0.1", not "0.10000000000000001".
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    QString text = QString::fromLatin1(buf, end - buf).toUpper();
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) text.replace(point, 1, QLocale().decimalPoint());
    return text;
}

std::string sweepCsvHeader(const SweepOptions& options)
{
    std::string header = "point";
    for (const VaryRange& r : options.ranges)
        header += ',' + inputBoxName(r.box).toStdString();
    return header + ",formula,i,Q,v,v1n,v1k,v1,(v1-v)/v,v_exact,v1_exact,"
                    "(v1_exact-v_exact)/v_exact,failure\n";
}

namespace {

// A CSV field as it stands, or quoted when a reader could take it apart or
// trim it ("Ошибка в отчете " ends in a blank).
std::string csvField(const QString& text)
{
    const std::string utf8 = text.toStdString();
    const bool plain = utf8.find_first_of(",\"\r\n") == std::string::npos &&
                       (utf8.empty() || (utf8.front() != ' ' && utf8.back() != ' '));
    if (plain) return utf8;
    std::string field = "\"";
    for (char c : utf8) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + '"';
}

// The main window of one grid point and formula, with no display: the input
// boxes hold the point's texts, Auto (Check1) is checked, NC0 is 0 so that no
// frame or output box is ever asked for, and the run is stopped at the close
// of the last period, when out of steps, or when the sweep is stopped.
class SweepHost final : public ExperimentHost
{
public:
    SweepHost(ExperimentState& state, const InputTexts& inputs, FormulaMode mode,
              const SweepOptions& options, const std::atomic<bool>& stop)
        : state_(state), inputs_(inputs), formula_(options.experiment.formula), options_(options),
          stop_(stop)
    {
        formula_.mode = mode;
        formula_.check1 = true;
    }

    QString inputText(InputBox box) override { return inputs_[box]; }
    void setOutputText(OutputBox, const QString&) override {}
    FormulaChoice formulaChoice() override { return formula_; }
    // Auto mode asks nothing.
    Reply askYesNo(const QString&, const QString&) override { return Reply::No; }
    void showMessage(const QString& prompt, const QString&) override { message_ = prompt; }
    int pumpEvents() override
    {
        ++steps_;
        if (stop_.load(std::memory_order_relaxed)) {
            interrupted_ = true;
            StopExperiment(state_);
        } else if (state_.lastClosed >= options_.periods ||
                   steps_ == options_.experiment.stopAfter) {
            StopExperiment(state_);
        }
        return 1;
    }
    // Nothing happens in a pump before the close of the last period or the end
    // of the step budget but a Ctrl+C, which the next close or stretch end
    // sees: a stretch is short enough for a stop to be seen at once.
    std::int64_t idlePumps() override
    {
        if (stop_.load(std::memory_order_relaxed) || state_.lastClosed >= options_.periods)
            return 0;
        constexpr std::int64_t longestStretch = std::int64_t(1) << 16;
        const std::int64_t budget = options_.experiment.stopAfter;
        if (budget <= 0 || steps_ >= budget) return longestStretch;
        return std::min(longestStretch, budget - steps_ - 1);
    }
    void skipPumps(std::int64_t count) override { steps_ += count; }
    void printOnReport(const ReportPart&, const QString&) override {}
    // The rows come from the evaluated periods, not from the report's text.
    bool showsReport() override { return false; }
    void DrawFrame() override {}

    const QString& message() const { return message_; }
    bool interrupted() const { return interrupted_; }

private:
    ExperimentState& state_;
    const InputTexts& inputs_;
    FormulaChoice formula_;
    const SweepOptions& options_;
    const std::atomic<bool>& stop_;
    std::int64_t steps_ = 0;
    QString message_;
    bool interrupted_ = false;
};

// The texts every point starts from: the window's defaults, the --set texts,
// and NC0 = 0.
InputTexts baseInputs(const ExperimentOptions& experiment)
{
    InputTexts inputs = defaultInputTexts();
    for (const auto& [box, text] : experiment.texts)
        inputs[box] = text;
    inputs[InputBox::Text10] = QStringLiteral("0");
    return inputs;
}

// The CSV rows of grid points, one point at a time, on one thread: each run
// starts from the state as the window's Load leaves it.
class PointRunner
{
public:
    PointRunner(const SweepOptions& options, const SweepGrid& grid, const InputTexts& base)
        : options_(options), grid_(grid), base_(base)
    {
    }

    // Model steps of every run so far.
    std::int64_t steps() const { return steps_; }

    std::optional<std::string> rows(std::int64_t point, const std::atomic<bool>& stop)
    {
        const QList<double> values = grid_.values(point);
        InputTexts inputs = base_;
        std::string prefix = std::to_string(point);
        QString unwritable;
        for (qsizetype r = 0; r < values.size(); ++r) {
            const QString text = boxText(values[r]);
            if (!readsBackAs(text, values[r])) unwritable = text;
            inputs[grid_.ranges()[r].box] = text;
            prefix += ',' + cNumber(values[r]);
        }
        std::string rows;
        for (FormulaMode mode : options_.formulas) {
            const std::string head = prefix + ',' + formulaToken(mode).toStdString();
            if (!unwritable.isEmpty()) {
                rows += failureRow(head, QStringLiteral("the value ") + unwritable +
                                             QStringLiteral(" does not read back in this locale"));
            } else if (!run(mode, inputs, head, stop, rows)) {
                return std::nullopt;
            }
        }
        return rows;
    }

private:
    static bool readsBackAs(const QString& text, double v)
    {
        try {
            return readNumber(text).value() == v;
        } catch (const Failure&) {
            return false;
        }
    }

    static std::string failureRow(const std::string& head, const QString& message)
    {
        return head + ",,,,,,,,,,," + csvField(message) + '\n';
    }

    // The exact experiment of the point, with the inputs and boxes of its run.
    ExactExperiment exactRun(FormulaMode mode, const InputTexts& inputs,
                             const std::atomic<bool>& stop)
    {
        SweepHost host(*state_, inputs, mode, options_, stop);
        return ExactRun(host, options_.periods - 1);
    }

    // The point in closed form only: its rows carry the exact values in the
    // observed and computed columns as well.
    void exactRows(FormulaMode mode, const InputTexts& inputs, const std::string& head,
                   const std::atomic<bool>& stop, std::string& rows)
    {
        const ExactExperiment exact = exactRun(mode, inputs, stop);
        if (exact.failed()) {
            rows += failureRow(head, exact.failure);
            return;
        }
        for (const PeriodValues& row : exact.rows) {
            rows += head;
            rows += ',';
            rows += std::to_string(row.i);
            for (Real x : {row.Q, row.v, row.v1n, row.v1k, row.v1})
                addNumber(rows, x);
            addRelativeDifference(rows, row.v1, row.v);
            addExactColumns(rows, &row);
            rows += ",\n";
        }
    }

    // One run; false when the sweep was stopped during it.
    bool run(FormulaMode mode, const InputTexts& inputs, const std::string& head,
             const std::atomic<bool>& stop, std::string& rows)
    {
        if (options_.exact) {
            exactRows(mode, inputs, head, stop, rows);
            return true;
        }
        ExperimentState& s = *state_;
        s = ExperimentState{};
        s.setConstants();
        SweepHost host(s, inputs, mode, options_, stop);
        StartExperiment(s, host);
        steps_ += s.stepCount; // with NC0 = 0 no display resets it
        if (host.interrupted()) return false;
        if (!host.message().isEmpty()) {
            rows += failureRow(head, host.message());
            return true;
        }
        const std::int32_t closed = s.lastClosed;
        if (closed < options_.periods) {
            rows += failureRow(head, QStringLiteral("stopped after step %1 before the close of "
                                                    "period %2")
                                         .arg(options_.experiment.stopAfter)
                                         .arg(options_.periods));
            return true;
        }
        const ExactExperiment exact = exactRun(mode, inputs, stop);
        // The run can close a period more in the step after the stop (when one
        // closes at every step); the rows are those of periods 1..P-1 still.
        const std::int32_t last = std::min(closed, std::int32_t(options_.periods));
        for (std::int32_t i = 1; i < last; ++i) {
            const PeriodValues* row = nullptr;
            if (std::size_t(i) <= exact.rows.size() && !exact.rows[std::size_t(i) - 1].failed())
                row = &exact.rows[std::size_t(i) - 1];
            addPeriodRow(rows, s, head, i);
            addExactColumns(rows, row);
            rows += ",\n";
        }
        return true;
    }

    static void addNumber(std::string& row, Real x)
    {
        row += ',';
        appendCNumber(row, x.value());
    }

    // (v1 - v) / v, empty where v is 0 (no transmitter period between two
    // fronts) and so has no relative difference.
    static void addRelativeDifference(std::string& row, Real v1, Real v)
    {
        row += ',';
        try {
            appendCNumber(row, ((v1 - v) / v).value());
        } catch (const Failure&) {
        }
    }

    // The exact columns of a period, empty where the exact experiment has none.
    static void addExactColumns(std::string& row, const PeriodValues* exact)
    {
        if (!exact) {
            row += ",,,";
            return;
        }
        addNumber(row, exact->v);
        addNumber(row, exact->v1);
        addRelativeDifference(row, exact->v1, exact->v);
    }

    // A period's stepped columns up to (v1-v)/v.
    static void addPeriodRow(std::string& rows, const ExperimentState& s, const std::string& head,
                             std::int32_t i)
    {
        // The report has computed every one of these for the periods it covers.
        const Real v = observedFrequency(s, i);
        rows += head;
        rows += ',';
        rows += std::to_string(i);
        for (Real x : {s.Q(i), v, s.v1n(i), s.v1k(i), s.v1(i)})
            addNumber(rows, x);
        addRelativeDifference(rows, s.v1(i), v);
    }

    const SweepOptions& options_;
    const SweepGrid& grid_;
    const InputTexts& base_;
    std::unique_ptr<ExperimentState> state_ = std::make_unique<ExperimentState>();
    std::int64_t steps_ = 0;
};

std::int64_t shardPointCount(const SweepOptions& options)
{
    const std::int64_t total = SweepGrid(options.ranges).pointCount();
    if (options.shardIndex >= total) return 0;
    return (total - options.shardIndex - 1) / options.shardCount + 1;
}

} // namespace

SweepOutcome runSweep(const SweepOptions& options, const SweepWriter& write,
                      std::atomic<bool>& stop, SweepProgress* progress,
                      const StartThread& startWorker)
{
    // Every worker reads and writes numbers in the user's locale at every
    // point: without the system's lock they do not wait for one another.
    pinNumberLocale();
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const SweepGrid grid(options.ranges);
    // Built here, once, before any worker starts: the workers only read it, and
    // the default locale has been set up by the time they read it too.
    const InputTexts base = baseInputs(options.experiment);
    SweepOutcome outcome;
    outcome.points = shardPointCount(options);
    if (!write(sweepCsvHeader(options))) {
        outcome.writeFailed = true;
        return outcome;
    }

    const int jobs =
        int(std::max<std::int64_t>(1, std::min<std::int64_t>(options.jobs, outcome.points)));
    const std::int64_t points = outcome.points;
    OrderedRows results(std::max(64, 32 * jobs), points);
    std::atomic<std::int64_t> nextIndex{0}, steps{0};
    std::mutex failureMutex;
    const auto fail = [&](const QString& reason) {
        const std::lock_guard lock(failureMutex);
        if (outcome.failure.isEmpty()) outcome.failure = reason;
        stop.store(true);
    };
    // A point of --exact takes microseconds: a worker claims a run of them at a
    // time and hands them over together, so that the writer wakes once a run
    // rather than once a point. The window holds a run.
    const std::int64_t claim = options.exact ? 32 : 1;
    const auto work = [&] {
        try {
            PointRunner runner(options, grid, base);
            std::vector<std::string> done;
            for (bool stopped = false; !stopped;) {
                const std::int64_t first = nextIndex.fetch_add(claim);
                if (first >= points) break;
                const std::int64_t end = std::min(points, first + claim);
                if (!results.waitForRoom(end - 1)) break;
                done.clear();
                for (std::int64_t index = first; index < end && !stopped; ++index) {
                    const std::int64_t point = options.shardIndex + index * options.shardCount;
                    std::optional<std::string> rows = runner.rows(point, stop);
                    if (rows)
                        done.push_back(std::move(*rows));
                    else
                        stopped = true;
                }
                // The first of the run last: the writer, waiting for it, then
                // takes them all at once.
                for (std::size_t k = done.size(); k-- > 0;)
                    results.put(first + std::int64_t(k), std::move(done[k]));
            }
            steps += runner.steps();
        } catch (const std::bad_alloc&) {
            fail(QStringLiteral("out of memory"));
        }
    };
    std::vector<std::thread> workers;
    QString notStarted;
    for (int w = 0; w < jobs; ++w) {
        try {
            workers.push_back(startWorker(work));
        } catch (const std::system_error& e) {
            notStarted = systemErrorText(e.code().value());
            break;
        }
    }
    outcome.workers = int(workers.size());
    if (workers.empty())
        fail(QStringLiteral("no worker thread could be started: ") + notStarted);
    else if (!notStarted.isEmpty() && progress)
        progress->fewerWorkers(outcome.workers, jobs, notStarted.toStdString());

    // Writes what is ready in order; false on a write failure.
    const auto writeReady = [&](std::chrono::milliseconds wait) {
        std::string ready;
        const std::int64_t taken = results.take(ready, wait);
        if (taken > 0 && !write(ready)) return false;
        outcome.written += taken;
        return true;
    };
    while (outcome.written < outcome.points && !stop.load() && !workers.empty()) {
        if (!writeReady(std::chrono::milliseconds(100))) {
            outcome.writeFailed = true;
            stop.store(true);
        }
        if (progress) progress->update(outcome.written, elapsed());
    }
    results.close();
    for (std::thread& worker : workers)
        worker.join();
    outcome.steps = steps.load();
    // Points finished before the stop took effect.
    if (outcome.failure.isEmpty() && !outcome.writeFailed &&
        !writeReady(std::chrono::milliseconds(0)))
        outcome.writeFailed = true;
    if (progress) {
        progress->update(outcome.written, elapsed());
        progress->finish(outcome.written, elapsed());
    }
    return outcome;
}

std::thread startThread(std::function<void()> work)
{
    return std::thread(std::move(work));
}

namespace {

std::atomic<bool> stopSweep{false};
volatile std::sig_atomic_t caughtSignal = 0;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void onStopSignal(int signal)
{
    caughtSignal = signal;
    stopSweep.store(true);
}

// Ctrl+C (and a scheduler's SIGTERM) stop the sweep cleanly; a second one ends
// the program at once.
class StopSignals
{
public:
    StopSignals()
    {
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopSignals()
    {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousInt_ = {}, previousTerm_ = {};
};

// After a stop by a signal: what the output holds.
void reportInterrupted(std::FILE* err, const SweepOutput& output, const SweepOutcome& outcome)
{
    const QByteArray name = output.shownName().toUtf8();
    if (outcome.written == outcome.points)
        std::fprintf(err, "ondix-batch: interrupted; %s holds the rows of all %lld points\n",
                     name.constData(), static_cast<long long>(outcome.points));
    else
        std::fprintf(err,
                     "ondix-batch: interrupted; %s holds the rows of the first %lld "
                     "of %lld points\n",
                     name.constData(), static_cast<long long>(outcome.written),
                     static_cast<long long>(outcome.points));
}

} // namespace

int sweepMain(const QStringList& args, std::FILE* out, std::FILE* err)
{
    const SweepCommandLine line = parseSweepCommandLine(args);
    if (line.kind == SweepCommandLine::Kind::Help) return printChecked(usageText(), out, err);
    if (line.kind == SweepCommandLine::Kind::Version) return printChecked(versionText(), out, err);
    if (line.kind == SweepCommandLine::Kind::Error) {
        reportUsageError(err, line.error);
        return 2;
    }
    const SweepOptions& options = line.options;
    // The failure column in the language of --lang.
    const LanguageTexts texts(options.language);
    if (!texts.installed()) return reportMissingTexts(err);
    SweepOutput output(options.outFile, out);
    if (!output) {
        std::fprintf(err, "%s\n", output.failureLine().toUtf8().constData());
        return 1;
    }
    SweepOutcome outcome;
    {
        StopSignals stopSignals;
        SweepProgress progress(err, isatty(fileno(err)) == 1, shardPointCount(options));
        outcome = runSweep(
            options, [&output](std::string_view text) { return output.write(text); }, stopSweep,
            &progress);
    }
    // A stop by a signal keeps the rows written; any failure keeps the old file.
    if (!outcome.failure.isEmpty()) output.fail(outcome.failure);
    if (!output.finish()) {
        std::fprintf(err, "%s\n", output.failureLine().toUtf8().constData());
        return 1;
    }
    if (caughtSignal != 0) {
        reportInterrupted(err, output, outcome);
        return 128 + caughtSignal;
    }
    return 0;
}

} // namespace ondix::batch
