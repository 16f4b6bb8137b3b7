#include "engine/experiment.h"
#include "engine/inputboxes.h"

#include <QLocale>
#include <benchmark/benchmark.h>
#include <limits>

using namespace ondix;

namespace {

// A host whose pump and frame cost nothing: the loop alone is measured.
class IdleHost : public ExperimentHost
{
public:
    InputTexts inputs = [] {
        InputTexts texts = defaultInputTexts();
        texts[InputBox::Text10] = "0";
        return texts;
    }();
    int failures = 0;

    QString inputText(InputBox box) override { return inputs[box]; }
    void setOutputText(OutputBox, const QString&) override {}
    FormulaChoice formulaChoice() override { return {FormulaMode::Retarded, false, false, true}; }
    Reply askYesNo(const QString&, const QString&) override { return Reply::Yes; }
    void showMessage(const QString&, const QString&) override { ++failures; }
    // Stop is clicked in pump number stopAt (0: never).
    int pumpEvents() override
    {
        if (++pumps == stopAt) StopExperiment(*state);
        return 1;
    }
    std::int64_t idlePumps() override
    {
        if (!idle) return 0;
        if (stopAt == 0 || pumps >= stopAt) return std::numeric_limits<std::int64_t>::max();
        return stopAt - pumps - 1;
    }
    void skipPumps(std::int64_t n) override { pumps += n; }
    bool idle = true;
    ExperimentState* state = nullptr;
    std::int64_t pumps = 0, stopAt = 0;
    void printOnReport(const ReportPart&, const QString&) override {}
    void DrawFrame() override {}
};

// The default experiment, Retarded, Auto, NC0 = 0, to its end at the close of
// period 99 and the report: about 780,000 steps.
void BM_RunToTheLastPeriod(benchmark::State& bs)
{
    const bool idle = bs.range(0) == 1;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    std::int64_t steps = 0;
    for (auto _ : bs) {
        ExperimentState s;
        s.setConstants();
        IdleHost host;
        host.idle = idle;
        host.state = &s;
        StartExperiment(s, host);
        if (host.failures != 0 || s.lastClosed != 99)
            bs.SkipWithError("the run did not end at period 99");
        steps += s.stepCount;
        benchmark::DoNotOptimize(s.t);
    }
    bs.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    bs.counters["steps"] = double(steps) / double(bs.iterations());
}
// Arg 1: the host promises idle pumps, so the steps between closes take the
// quiet path; arg 0: every step is the checked one, with the host's reads.
BENCHMARK(BM_RunToTheLastPeriod)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Steps alone, without closes or a long report: a signal so slow that no
// wavefront arrives within the ten million steps before Stop.
void BM_StepsBetweenCloses(benchmark::State& bs)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    std::int64_t steps = 0;
    for (auto _ : bs) {
        ExperimentState s;
        s.setConstants();
        IdleHost host;
        host.idle = bs.range(0) == 1;
        host.state = &s;
        host.stopAt = 10'000'000;
        host.inputs[InputBox::Text12] = "0,0001";
        StartExperiment(s, host);
        if (host.failures != 0 || s.lastClosed != 0) bs.SkipWithError("a period closed");
        steps += s.stepCount;
        benchmark::DoNotOptimize(s.t);
    }
    bs.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepsBetweenCloses)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
