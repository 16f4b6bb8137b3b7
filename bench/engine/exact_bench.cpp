#include "engine/exactexperiment.h"
#include "engine/inputboxes.h"

#include <QLocale>
#include <benchmark/benchmark.h>

using namespace ondix;

namespace {

// The window's default inputs, Auto checked, nothing shown.
class InputsHost : public ExperimentHost
{
public:
    InputTexts inputs = defaultInputTexts();
    FormulaChoice formula{FormulaMode::Retarded, false, false, true};

    QString inputText(InputBox box) override { return inputs[box]; }
    void setOutputText(OutputBox, const QString&) override {}
    FormulaChoice formulaChoice() override { return formula; }
    Reply askYesNo(const QString&, const QString&) override { return Reply::No; }
    void showMessage(const QString&, const QString&) override {}
    int pumpEvents() override { return 1; }
    void printOnReport(const ReportPart&, const QString&) override {}
    void DrawFrame() override {}
};

// The exact experiment of the default inputs, from the reading of the boxes
// to the report's values of N periods, in each formula mode. The time is
// linear in the periods; point_periods/s is the rate of one core.
void BM_ExactRun(benchmark::State& bs)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    InputsHost host;
    host.formula.mode = FormulaMode(bs.range(0));
    const auto periods = std::int32_t(bs.range(1));
    for (auto _ : bs) {
        const ExactExperiment run = ExactRun(host, periods);
        if (run.failed()) bs.SkipWithError("the exact experiment failed");
        benchmark::DoNotOptimize(run.rows.back().v1);
    }
    bs.counters["point_periods/s"] =
        benchmark::Counter(double(bs.iterations()) * periods, benchmark::Counter::kIsRate);
}

} // namespace

// Modes: 0 ShockWave, 1 Retarded, 2 Lorentz.
BENCHMARK(BM_ExactRun)
    ->ArgNames({"mode", "periods"})
    ->Args({1, 5})
    ->Args({1, 19})
    ->Args({1, 80})
    ->Args({2, 19})
    ->Args({0, 19});

BENCHMARK_MAIN();
