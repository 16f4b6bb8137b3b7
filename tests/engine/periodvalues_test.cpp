#include "engine/periodvalues.h"
#include "engine/records.h"
#include "engine/report.h"
#include "tests/support/scriptedhost.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ondixtest;

namespace {

using Step = PeriodValues::Step;

// Everything of a state that the runner writes: its fields and its tables.
std::string snapshot(const ExperimentState& s)
{
    std::string text = tablesCsv(s).toStdString();
    for (const StateField& f : stateFields())
        text += f.isReal() ? cNumber(f.real(s).value()) : std::to_string(f.integer(s));
    return text;
}

struct ModeCase
{
    const char* name;
    FormulaChoice formula;
};

const ModeCase modes[] = {
    {"Retarded", {FormulaMode::Retarded, false, false}},
    {"Lorentz", {FormulaMode::Lorentz, false, false}},
    {"ShockWave", {FormulaMode::ShockWave, false, false}},
    {"ShockWavePlusK", {FormulaMode::ShockWave, true, false}},
    {"ShockWavePlusL", {FormulaMode::ShockWave, false, true}},
};

// A manual run of five closes in the mode, stopped by the fifth No: its report
// covers periods 1..4. With a source velocity along Y (Text8), the records of
// neighbouring periods differ in both coordinates.
struct FiveCloses
{
    explicit FiveCloses(FormulaChoice f, const char* sourceVY = "0") : host(s)
    {
        host.inputs[InputBox::Text10] = "0";
        host.inputs[InputBox::Text8] = sourceVY;
        host.formula = f;
        host.answers = {Reply::Yes, Reply::Yes, Reply::Yes, Reply::Yes};
        StartExperiment(s, host);
    }
    ExperimentState s = loadedState();
    ScriptedHost host;
};

TEST(EvaluatePeriods, GivesWhatTheReportStoredAndPrintedInEveryMode)
{
    for (const ModeCase& m : modes) {
        SCOPED_TRACE(m.name);
        FiveCloses run(m.formula, "4");
        ASSERT_EQ(run.s.lastClosed, 5);
        ASSERT_TRUE(run.host.messages.empty());
        const std::string before = snapshot(run.s);
        const std::vector<PeriodValues> rows = EvaluatePeriods(run.s, m.formula);
        EXPECT_EQ(snapshot(run.s), before); // the state is left alone

        ASSERT_EQ(rows.size(), 4u);
        // The prints: the legend's two parts, four blocks, the table.
        ASSERT_EQ(run.host.prints.size(), 7u);
        for (int i = 1; i <= 4; ++i) {
            const PeriodValues& r = rows[std::size_t(i - 1)];
            EXPECT_EQ(r.i, i);
            EXPECT_FALSE(r.failed());
            EXPECT_EQ(r.dT, run.s.dT(i));
            EXPECT_EQ(r.v1n, run.s.v1n(i));
            EXPECT_EQ(r.v1k, run.s.v1k(i));
            EXPECT_EQ(r.v1, run.s.v1(i));
            EXPECT_EQ(r.v, observedFrequency(run.s, i));
            EXPECT_EQ(r.Q, run.s.Q(i));
            EXPECT_EQ(r.recorded.arrival, (TimePlace{run.s.Tk1(i), run.s.Xk1(i), run.s.Yk1(i)}));
            EXPECT_EQ(r.recorded.emissionEnd,
                      (TimePlace{run.s.Tn2(i + 1), run.s.Xn2(i + 1), run.s.Yn2(i + 1)}));
            EXPECT_NE(run.s.Yn2(i + 1), run.s.Yn2(i)); // else the check above could not tell
            EXPECT_EQ(r.printed.arrival.T, cutDecimals(run.s.Tk1(i), 1000000));
            // The block of period i prints the same digits.
            const QString block = run.host.prints[std::size_t(i + 1)].text;
            const QString n = QString::number(i);
            EXPECT_TRUE(block.contains(" v(" + n + ") = Nv0/dT= " + numberText(r.v) + "\r\n"));
            EXPECT_TRUE(block.contains(" Tk1(" + n + ") = " + numberText(r.printed.arrival.T) +
                                       "        Xk1(" + n +
                                       ") = " + numberText(r.printed.arrival.X)));
            EXPECT_TRUE(block.contains(
                "v1(" + n + ") = (v1n(i) + v1k(i)) / 2  = " + numberText(r.v1) + "\r\n"));
        }
    }
}

TEST(EvaluatePeriods, TheFormulaIsTheOneGivenNotTheOneOfTheRun)
{
    FiveCloses run({FormulaMode::Retarded, false, false});
    const std::vector<PeriodValues> shock =
        EvaluatePeriods(run.s, {FormulaMode::ShockWave, false, false});
    ASSERT_EQ(shock.size(), 4u);
    // v1n(1) by the square-root form from the recorded angles (Qn2 = Q - QV2 with
    // QV2 = 0, V2 = 10, Vs = 20, V1 = 6).
    const double dpr = 180 / 3.14159265359;
    const auto w = [dpr](double angle, double v) {
        const double a = std::sin(angle / dpr) * v / 20;
        return std::sqrt(1 - a * a) - std::cos(angle / dpr) * v / 20;
    };
    const double qn1 = run.s.Qn1(1).value(), qn2 = run.s.Qn2(1).value();
    EXPECT_EQ(shock[0].v1n.value(), w(qn1, 6) * 0.2 / w(qn2, 10));
    EXPECT_NE(shock[0].v1n, run.s.v1n(1));
    // The observed frequency does not depend on the formula.
    EXPECT_EQ(shock[0].v, observedFrequency(run.s, 1));
    // +К and +Л give the Doppler formula, as in the report.
    for (FormulaChoice f : {FormulaChoice{FormulaMode::ShockWave, true, false},
                            FormulaChoice{FormulaMode::ShockWave, false, true}}) {
        const std::vector<PeriodValues> rows = EvaluatePeriods(run.s, f);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[3].v1k, run.s.v1k(4));
    }
}

// A stopped experiment of two reported periods with chosen angles (as in the
// report's tests): Tk1 = 5, 9, 12.5; Tn2 = 0, 5, 10.
ExperimentState recordedState()
{
    ExperimentState s = loadedState();
    s.k = 3, s.lastClosed = 3;
    s.V1 = 6, s.V2 = 10, s.Vs = 20, s.v0 = 0.2, s.Nv0 = 1;
    s.Tn2(1) = 0, s.Tn2(2) = 5, s.Tn2(3) = 10;
    s.Tk1(0) = 5, s.Tk1(1) = 9, s.Tk1(2) = 12.5;
    const double qn1[] = {0, 30, 40, 50}, qn2[] = {0, 10, 20, 25};
    for (int i = 1; i <= 3; ++i)
        s.Qn1(i) = qn1[i], s.Qn2(i) = qn2[i], s.Q(i) = 53.799;
    s.v1n(2) = 111, s.v1k(2) = 123, s.v1(2) = 456, s.dT(2) = 789;
    return s;
}

// The report on a copy of the state, and what the evaluation says of it.
struct Failing
{
    ExperimentState reported;
    ScriptedHost host;
    std::vector<PeriodValues> rows;

    Failing(const ExperimentState& s, FormulaChoice f) : reported(s), host(reported)
    {
        host.formula = f;
        BuildReport(reported, host);
        rows = EvaluatePeriods(s, f);
    }
};

TEST(EvaluatePeriods, StopsWhereTheReportFails)
{
    const double dpr = 180 / 3.14159265359;
    struct Case
    {
        const char* name;
        void (*change)(ExperimentState&);
        FormulaChoice formula;
        std::size_t rows;
        Step reached; // of the last row
        int blocks;   // printed before the failure
    };
    const Case cases[] = {
        // The receiver (V1 = 30 > Vs) across the line of sight at the end of
        // period 2: sqrt(1 - (30/20)^2) fails for v1k(2).
        {"SquareRootOfTheEnd",
         [](ExperimentState& s) { s.V1 = 30, s.Qn1(1) = 0, s.Qn1(2) = 0, s.Qn1(3) = 90; },
         {FormulaMode::ShockWave, false, false},
         2,
         Step::v1k,
         1},
        // W2(1) = sqrt(1) - 20/20 = 0 with the source at the signal's speed
        // along the line: the division of v1n(1) fails.
        {"DivisionByW2",
         [](ExperimentState& s) { s.V2 = 20, s.Qn2(1) = 0; },
         {FormulaMode::ShockWave, false, false},
         1,
         Step::v1n,
         0},
        // Two equal reception times: dT(1) = 0, v(1) divides by it.
        {"EqualReceptionTimes",
         [](ExperimentState& s) { s.Tk1(1) = 5; },
         {FormulaMode::Retarded, false, false},
         1,
         Step::v,
         0},
        // A reception time too large to cut to six decimals.
        {"UncuttableTime",
         [](ExperimentState& s) { s.Tk1(2) = 1e303; },
         {FormulaMode::Lorentz, false, false},
         2,
         Step::Records,
         1},
        // Vs = 0 in the Doppler formula's first bracket.
        {"SignalSpeedZero",
         [](ExperimentState& s) { s.Vs = 0; },
         {FormulaMode::Lorentz, false, false},
         1,
         Step::v1n,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExperimentState s = recordedState();
        c.change(s);
        const std::string before = snapshot(s);
        const Failing f(s, c.formula);
        EXPECT_EQ(snapshot(s), before);

        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].prompt, "Ошибка в отчете ");
        EXPECT_EQ(int(f.host.prints.size()), c.blocks);
        ASSERT_EQ(f.rows.size(), c.rows);
        const PeriodValues& last = f.rows.back();
        EXPECT_TRUE(last.failed());
        EXPECT_EQ(last.reached, c.reached);
        for (std::size_t k = 0; k + 1 < f.rows.size(); ++k)
            EXPECT_FALSE(f.rows[k].failed());
        // What the report stored of the failing period before it failed.
        const std::int32_t i = last.i;
        if (last.has(Step::dT)) {
            EXPECT_EQ(f.reported.dT(i), last.dT);
        }
        if (last.has(Step::v1n)) {
            EXPECT_EQ(f.reported.v1n(i), last.v1n);
        }
        EXPECT_EQ(f.reported.v1(i), s.v1(i)); // v1 never reached
    }

    // The failing statement of the shock-wave form stores nothing; the one
    // before it stays: W1(1) v0 when the division by W2(1) fails.
    ExperimentState s = recordedState();
    s.V2 = 20, s.Qn2(1) = 0, s.v1k(1) = 77;
    const Failing f(s, {FormulaMode::ShockWave, false, false});
    const double a = std::sin(30 / dpr) * 6 / 20;
    EXPECT_EQ(f.reported.v1n(1).value(),
              (std::sqrt(1 - a * a) - std::cos(30 / dpr) * 6 / 20) * 0.2);
    EXPECT_EQ(f.reported.v1k(1).value(), 77);
    EXPECT_EQ(f.reported.dT(1).value(), 4);
}

TEST(EvaluatePeriods, CoversThePeriodsWhoseReceptionHasEnded)
{
    for (std::int32_t lastClosed : {-5, 0, 1, 2, 3}) {
        ExperimentState s = recordedState();
        s.lastClosed = lastClosed;
        const auto rows = EvaluatePeriods(s, {});
        EXPECT_EQ(rows.size(), std::size_t(std::max(0, lastClosed - 1))) << lastClosed;
    }
    // As in the report, lastClosed - 1 that overflows gives nothing.
    ExperimentState s = recordedState();
    s.lastClosed = std::numeric_limits<std::int32_t>::min();
    EXPECT_TRUE(EvaluatePeriods(s, {}).empty());
}

// +К and +Л exclude each other: checking one clears the other; clearing one,
// or checking Auto, leaves the rest as it was.
TEST(FormulaChoice, CheckingPlusKOrPlusLClearsTheOther)
{
    struct Case
    {
        FormulaChoice before;
        CheckBox box;
        bool on;
        FormulaChoice after;
    };
    const FormulaMode S = FormulaMode::ShockWave;
    const Case cases[] = {
        {{S, false, true, false}, CheckBox::Check2, true, {S, true, false, false}},
        {{S, true, false, false}, CheckBox::Check3, true, {S, false, true, false}},
        {{S, true, false, true}, CheckBox::Check2, false, {S, false, false, true}},
        {{S, false, true, false}, CheckBox::Check3, false, {S, false, false, false}},
        {{S, false, false, false}, CheckBox::Check2, true, {S, true, false, false}},
        {{S, false, true, false}, CheckBox::Check2, false, {S, false, true, false}},
        {{S, true, false, false}, CheckBox::Check3, false, {S, true, false, false}},
        {{S, true, false, false}, CheckBox::Check1, true, {S, true, false, true}},
        {{S, false, true, true}, CheckBox::Check1, false, {S, false, true, false}},
    };
    for (const Case& c : cases) {
        FormulaChoice choice = c.before;
        choice.setChecked(c.box, c.on);
        EXPECT_EQ(choice, c.after) << checkBoxName(c.box).toStdString() << " " << c.on;
        EXPECT_TRUE(choice.consistent());
        for (CheckBox box : checkBoxes)
            EXPECT_EQ(choice.checked(box), box == CheckBox::Check1   ? c.after.check1
                                           : box == CheckBox::Check2 ? c.after.check2
                                                                     : c.after.check3);
    }
    EXPECT_FALSE((FormulaChoice{S, true, true, false}).consistent());
}

// The report asks the host for the formula once for each period, and in the
// shock wave for the two boxes (+К, +Л) once more before the formula.
class ReadingHost : public ScriptedHost
{
public:
    using ScriptedHost::ScriptedHost;
    QStringList reads;
    FormulaChoice formulaChoice() override
    {
        reads << "choice";
        return ScriptedHost::formulaChoice();
    }
    void printOnReport(const ReportPart& part, const QString& text) override
    {
        reads << "print";
        ScriptedHost::printOnReport(part, text);
    }
    void showMessage(const QString& prompt, const QString& title) override
    {
        reads << "message";
        ScriptedHost::showMessage(prompt, title);
    }
};

TEST(BuildReport, AsksForTheFormulaAsItEvaluates)
{
    struct Case
    {
        FormulaMode mode;
        bool failAtTheEndOfPeriod2;
        QStringList reads;
    };
    const Case cases[] = {
        {FormulaMode::Retarded, false, {"choice", "print", "choice", "print", "print"}},
        {FormulaMode::ShockWave,
         false,
         {"choice", "choice", "print", "choice", "choice", "print", "print"}},
        // The boxes are asked before the square-root form, which then fails.
        {FormulaMode::ShockWave,
         true,
         {"choice", "choice", "print", "choice", "choice", "message"}},
    };
    for (const Case& c : cases) {
        ExperimentState s = recordedState();
        if (c.failAtTheEndOfPeriod2) s.V1 = 30, s.Qn1(1) = 0, s.Qn1(2) = 0, s.Qn1(3) = 90;
        ReadingHost host(s);
        host.formula.mode = c.mode;
        BuildReport(s, host);
        EXPECT_EQ(host.reads, c.reads);
    }
}

} // namespace
