#include "app/batch/sweep.h"
#include "app/batch/sweepoptions.h"

#include <QLocale>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <thread>

using namespace ondix;
using namespace ondix::batch;

namespace {

int allCores()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// The receiver's start on a side × side grid over 100 m × 90 m, the rest the
// default experiment: the angle of approach and the distance sweep together.
SweepOptions receiverGrid(int side, int periods, int jobs, bool exact = false)
{
    const QString count = QString::number(side);
    QStringList args = {"--vary",    "Text1=20:120:" + count,
                        "--vary",    "Text5=10:100:" + count,
                        "--periods", QString::number(periods),
                        "--jobs",    QString::number(jobs),
                        "--out",     "unused"};
    if (exact) args << "--exact";
    return parseSweepCommandLine(args).options;
}

struct Measured
{
    SweepOutcome outcome;
    std::size_t bytes = 0;
};

Measured sweep(const SweepOptions& options)
{
    Measured m;
    std::atomic<bool> stop{false};
    m.outcome = runSweep(
        options,
        [&m](std::string_view text) {
            m.bytes += text.size();
            return true;
        },
        stop, nullptr);
    return m;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024; // kilobytes on Linux
}

// One iteration, timed by the wall clock: the sweep's own threads do the work.
void runGrid(benchmark::State& bs, const SweepOptions& options)
{
    std::int64_t points = 0, steps = 0;
    for (auto _ : bs) {
        const Measured m = sweep(options);
        if (m.outcome.written != m.outcome.points) bs.SkipWithError("the sweep did not end");
        points += m.outcome.written;
        steps += m.outcome.steps;
        benchmark::DoNotOptimize(m.bytes);
    }
    // The reported periods of every point: P - 1 each.
    const double periods = double(points) * double(options.periods - 1);
    bs.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
    bs.counters["point_periods/s"] = benchmark::Counter(periods, benchmark::Counter::kIsRate);
    bs.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    bs.counters["steps/point"] = double(steps) / double(points);
    bs.counters["time/step"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate |
                                                                     benchmark::Counter::kInvert);
    bs.counters["peak_MB"] = peakMegabytes();
}

// The time of one single-threaded sweep of the 400 points: the best of three,
// measured once, so that a busy moment of the machine counts less.
double singleThreadSeconds()
{
    static const double seconds = [] {
        double best = 1e300;
        for (int n = 0; n < 3; ++n) {
            const auto start = std::chrono::steady_clock::now();
            sweep(receiverGrid(20, 20, 1));
            best = std::min(
                best,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    }();
    return seconds;
}

// 400 points of the default experiment to the close of period 20 (19 reported
// periods each) on N threads. Efficiency: the single-threaded time over N times
// this one; the memory budget is 50 MB and 2 MB a thread.
void BM_Sweep400Points(benchmark::State& bs)
{
    const int jobs = int(bs.range(0));
    const SweepOptions options = receiverGrid(20, 20, jobs);
    const double single = singleThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    runGrid(bs, options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(bs.iterations());
    bs.counters["efficiency_%"] = 100 * single / (jobs * seconds);
    bs.counters["budget_MB"] = 50 + 2 * jobs;
}

// How the time grows: with the number of points (side × side, 20 periods) and
// with the number of periods (400 points), on one thread, so that the time is
// the work's and not the share of the machine the threads get.
void BM_SweepGridGrowth(benchmark::State& bs)
{
    runGrid(bs, receiverGrid(int(bs.range(0)), 20, 1));
}

void BM_SweepPeriodGrowth(benchmark::State& bs)
{
    runGrid(bs, receiverGrid(20, int(bs.range(0)), 1));
}

} // namespace

// The same 400 points in closed form only (--exact), on one thread: the
// speed-up is the stepped sweep's single-threaded time over this one.
void BM_SweepExact400Points(benchmark::State& bs)
{
    const SweepOptions options = receiverGrid(20, 20, 1, true);
    const double stepped = singleThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    runGrid(bs, options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(bs.iterations());
    bs.counters["speedup_x"] = stepped / seconds;
}

// How the time of --exact grows with the points and with the periods.
void BM_SweepExactGridGrowth(benchmark::State& bs)
{
    runGrid(bs, receiverGrid(int(bs.range(0)), 20, 1, true));
}

void BM_SweepExactPeriodGrowth(benchmark::State& bs)
{
    runGrid(bs, receiverGrid(20, int(bs.range(0)), 1, true));
}

int main(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto* sweep400 = benchmark::RegisterBenchmark("BM_Sweep400Points", BM_Sweep400Points);
    sweep400->ArgName("jobs");
    // One thread, every core, and the powers of two between.
    for (int jobs = 1; jobs < allCores(); jobs *= 2)
        sweep400->Arg(jobs);
    sweep400->Arg(allCores())->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_SweepGridGrowth", BM_SweepGridGrowth)
        ->ArgName("side")
        ->Arg(10)
        ->Arg(20)
        ->Arg(40)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SweepPeriodGrowth", BM_SweepPeriodGrowth)
        ->ArgName("periods")
        ->Arg(5)
        ->Arg(10)
        ->Arg(20)
        ->Arg(40)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SweepExact400Points", BM_SweepExact400Points)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SweepExactGridGrowth", BM_SweepExactGridGrowth)
        ->ArgName("side")
        ->Arg(20)
        ->Arg(40)
        ->Arg(80)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SweepExactPeriodGrowth", BM_SweepExactPeriodGrowth)
        ->ArgName("periods")
        ->Arg(5)
        ->Arg(20)
        ->Arg(80)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
