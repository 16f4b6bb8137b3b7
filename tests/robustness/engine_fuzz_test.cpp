#include "tests/robustness/fuzz.h"
#include "tests/robustness/fuzzhost.h"

#include <gtest/gtest.h>

using namespace ondixtest;

namespace {

const QStringList engineMessages = {"Введите правильно данные", "Ошибка решения",
                                    "Ошибка в отчете ",
                                    "Эксперимент завершен: таблицы периодов заполнены"};

// Random inputs, modes, check boxes, answers, Stop at random steps and random
// sequences of Start, Continue and NC0 steps: every command ends with its own
// result or one of its messages, and nothing non-finite is ever stored.
TEST(EngineFuzz, EveryCommandEndsAndTheStateStaysFinite)
{
    guiApp();
    TextFuzzer fuzz(1);
    const int cases = TextFuzzer::cases(1500);
    DrawingSurface canvas(canvasWidth, canvasHeight);
    DrawingSurface panel(reportWidth, reportHeight);
    DrawGrid(canvas);
    SetUpReportPanel(panel);

    // What the cases reached, so that the test cannot quietly become vacuous.
    QHash<QString, int> seen;
    int frames = 0, closes = 0, reports = 0;

    for (int n = 0; n < cases; ++n) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        drawOn(host, canvas, panel);
        // Every box but NC0, in the reading order.
        for (InputBox box : inputReadingOrder)
            if (box != InputBox::Text10) host.inputs[box] = fuzz.boxText(host.inputs[box]);
        host.inputs[InputBox::Text10] = fuzz.chance(0.5) ? QString("20") : fuzz.nc0();
        const FormulaMode modes[] = {FormulaMode::ShockWave, FormulaMode::Retarded,
                                     FormulaMode::Lorentz};
        host.formula.mode = modes[fuzz.uniform(0, 2)];
        // Each box drawn alone: +К and +Л may both be on, as a host may say.
        for (bool* check : {&host.formula.check1, &host.formula.check2, &host.formula.check3})
            *check = fuzz.uniform(0, 1) == 1;
        for (int a = fuzz.uniform(0, 4); a > 0; --a)
            host.answers.push_back(fuzz.chance(0.7) ? Reply::Yes : Reply::No);

        int stopAt = 0, frameBudget = 0;
        host.onPump = [&](int pump) {
            // A click on a check box or an option button now and then.
            if (fuzz.chance(0.001)) host.formula.mode = modes[fuzz.uniform(0, 2)];
            if (fuzz.chance(0.001)) host.formula.check1 = !host.formula.check1;
            if (pump >= stopAt || host.frames >= frameBudget) StopExperiment(s);
        };

        const int actions = fuzz.uniform(1, 4);
        for (int a = 0; a < actions; ++a) {
            stopAt =
                host.pumps + (fuzz.chance(0.5) ? fuzz.uniform(1, 300) : fuzz.uniform(1000, 15000));
            frameBudget = host.frames + fuzz.uniform(1, 3);
            if (a > 0 && fuzz.chance(0.3)) host.inputs[InputBox::Text10] = fuzz.nc0();
            const int action = a == 0 && fuzz.chance(0.8) ? 0 : fuzz.uniform(0, 2);
            const size_t messagesBefore = host.messages.size();
            if (action == 0)
                StartExperiment(s, host);
            else if (action == 1)
                ContinueExperiment(s, host);
            else
                RunNC0Steps(s, host);

            ASSERT_LE(host.messages.size(), messagesBefore + 1) << "case " << n;
            for (const Message& m : host.messages) {
                ASSERT_TRUE(engineMessages.contains(m.prompt)) << m.prompt;
                ASSERT_EQ(m.title, "Ondix1");
            }
            ASSERT_TRUE(allFinite(s)) << "case " << n << " action " << a;
            // Each run is bounded by its Stop: at most one step after it.
            ASSERT_LE(host.pumps, stopAt) << "case " << n;
        }
        for (const Message& m : host.messages)
            ++seen[m.prompt];
        frames += host.frames;
        closes += int(host.questions.size());
        for (const Print& p : host.prints)
            reports += p.text.startsWith("№ периода");
    }
    for (const QString& m : engineMessages.mid(0, 3))
        EXPECT_GT(seen.value(m), 0) << m;
    EXPECT_GT(frames, cases / 2);
    EXPECT_GT(closes, cases / 50);
    EXPECT_GT(reports, cases / 10);
    RecordProperty("frames", frames);
    RecordProperty("questions", closes);
    RecordProperty("reports", reports);
}

} // namespace
