#include "app/batch/batchoptions.h"
#include "app/batch/batchrun.h"
#include "app/batch/transcript.h"

#include <QGuiApplication>
#include <QLocale>
#include <benchmark/benchmark.h>

using namespace ondix;
using namespace ondix::batch;

namespace {

// One script as ondix-batch runs it, in-process, the transcript kept in memory.
void runScript(benchmark::State& bs, const QStringList& args, std::int32_t expectedK)
{
    const CommandLine line = parseCommandLine(args);
    std::int64_t steps = 0;
    for (auto _ : bs) {
        Transcript transcript;
        ExperimentBatch batch(line.experiment, transcript);
        batch.runActions();
        if (batch.state().k != expectedK) bs.SkipWithError("the run did not end where expected");
        steps += std::int64_t(batch.state().t.value() / batch.state().dt.value() + 0.5);
        benchmark::DoNotOptimize(transcript.text().data());
    }
    bs.SetItemsProcessed(steps);
}

// The default experiment in Auto with no display, to its end at the close of
// period 99: about 780,000 steps through the runner's host.
void BM_AutoToTheLastPeriodNoFrames(benchmark::State& bs)
{
    runScript(bs, {"--auto", "--set", "Text10=0"}, 99);
}
BENCHMARK(BM_AutoToTheLastPeriodNoFrames)->Unit(benchmark::kMillisecond);

// The first five periods with a frame every 20 steps: 1250 frames.
void BM_AutoFivePeriodsWithFrames(benchmark::State& bs)
{
    runScript(bs, {"--auto", "--stop-after", "25000"}, 6);
}
BENCHMARK(BM_AutoFivePeriodsWithFrames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
