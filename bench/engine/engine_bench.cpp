#include "defaults.h"
#include "experiment.h"

#include <QHash>
#include <QLocale>
#include <benchmark/benchmark.h>

using namespace ondix;

namespace {

// A host whose pump and frame cost nothing: the loop alone is measured.
class IdleHost : public ExperimentHost
{
public:
    QHash<QString, QString> inputs = [] {
        QHash<QString, QString> texts = defaultInputTexts();
        texts["Text10"] = "0";
        return texts;
    }();
    int failures = 0;

    QString inputText(const QString& box) override { return inputs.value(box); }
    void setOutputText(const QString&, const QString&) override {}
    FormulaMode formulaMode() override { return FormulaMode::Retarded; }
    int checkValue(const QString& box) override { return box == QLatin1String("Check1"); }
    int askYesNo(const QString&, const QString&) override { return replyYes; }
    void showMessage(const QString&, const QString&) override { ++failures; }
    int pumpEvents() override { return 1; }
    void printOnReport(double, double, const QString&) override {}
    void DrawFrame() override {}
};

// The default experiment, Retarded, Auto, NC0 = 0, to its end at the close of
// period 99 and the report: about 780,000 steps.
void BM_RunToTheLastPeriod(benchmark::State& bs)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    std::int64_t steps = 0;
    for (auto _ : bs) {
        ExperimentState s;
        s.setConstants();
        IdleHost host;
        StartExperiment(s, host);
        if (host.failures != 0 || s.lastClosed != 99) bs.SkipWithError("the run did not end at period 99");
        steps += s.stepCount;
        benchmark::DoNotOptimize(s.t);
    }
    bs.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    bs.counters["steps"] = double(steps) / double(bs.iterations());
}
BENCHMARK(BM_RunToTheLastPeriod)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
