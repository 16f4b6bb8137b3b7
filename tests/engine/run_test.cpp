#include "engine/records.h"
#include "tests/support/scriptedhost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace ondixtest;

namespace {

// The default experiment in the given mode; the state at the first question is
// captured before it is answered.
struct FirstClose
{
    ExperimentState s = loadedState();
    ScriptedHost host{s};
    ExperimentState atQuestion;
    int stepsBeforeQuestion = -1;

    explicit FirstClose(FormulaMode mode, std::deque<Reply> answers = {})
    {
        host.formula.mode = mode;
        host.answers = std::move(answers);
        host.inputs[InputBox::Text10] = "0"; // no displays
        host.onAsk = [this] {
            if (stepsBeforeQuestion < 0) {
                atQuestion = s;
                stepsBeforeQuestion = host.pumps;
            }
        };
        StartExperiment(s, host);
    }
};

TEST(RunExperiment, RetardedFirstCloseAndBoundaryJump)
{
    FirstClose run(FormulaMode::Retarded, {Reply::Yes});
    const ExperimentState& q = run.atQuestion;

    EXPECT_EQ(run.stepsBeforeQuestion, 4999); // the close comes in step 5000
    EXPECT_NEAR(q.Tk1(0).value(), 5.000000000000004, 1e-12);
    EXPECT_NEAR(q.Xk1(0).value(), 86.6025397983226, 1e-9);
    EXPECT_NEAR(q.Q(1).value(), 30.0000002, 1e-6);
    EXPECT_EQ(q.Qn1(1).value(), q.Q(1).value());
    // After the jump the model stands at the scheduled start of period 2.
    EXPECT_NEAR(q.t.value(), 5.0000000336129, 1e-12);
    EXPECT_EQ(q.tPrev.value(), q.t.value());
    EXPECT_EQ(q.X1.value(), q.Xn1(1).value());
    EXPECT_EQ(q.X2.value(), q.Xn2(2).value());
    ASSERT_FALSE(run.host.questions.empty());
    EXPECT_EQ(run.host.questions[0].prompt, "ПРОДОЛЖИТЬ ЭКСПЕРИМЕНТ");
    EXPECT_EQ(run.host.questions[0].title, "Ondix1");

    // Yes, then No at the second close, about 8.907 s.
    ASSERT_EQ(run.host.questions.size(), 2u);
    EXPECT_EQ(run.s.k, 2);
    EXPECT_NEAR(run.s.Tk1(1).value(), 8.907, 1e-3);
    EXPECT_EQ(run.s.stopRequested, 1);
    EXPECT_EQ(run.s.arrived, 0);
    EXPECT_EQ(run.s.Rw.value(), 0);
    EXPECT_EQ(run.host.lastOutput(OutputBox::Text20), "2");
    // The host hears of each close when it is complete, and of the report.
    EXPECT_EQ(run.host.closedAt, (std::vector<int>{1, 2}));
    EXPECT_EQ(run.host.reports, 1);
}

// The jump is computed as (Tc + t) - tGap, which rounds differently from
// tPrev + Tc: the clock keeps the rounding of the arrival time it jumps from.
TEST(RunExperiment, BoundaryJumpIsTcPlusTheArrivalLessTheGap)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text10] = "0";
    host.answers = std::deque<Reply>(12, Reply::Yes);
    double tPrev = 0;
    int differs = 0;
    host.onAsk = [&] {
        const double arrival = s.Tk1(s.k - 1).value();
        const double tc = s.Tc.value();
        EXPECT_EQ(s.tGap.value(), arrival - tPrev) << s.k;
        EXPECT_EQ(s.t.value(), (tc + arrival) - (arrival - tPrev)) << s.k;
        differs += s.t.value() != tPrev + tc;
        tPrev = s.t.value();
    };
    StartExperiment(s, host);
    EXPECT_EQ(host.questions.size(), 13u);
    EXPECT_GT(differs, 0); // the cases tell the two orders apart
}

TEST(RunExperiment, LorentzAndShockWaveTakeTheSameMomentLineOfSight)
{
    for (FormulaMode mode : {FormulaMode::Lorentz, FormulaMode::ShockWave}) {
        FirstClose run(mode);
        const ExperimentState& q = run.atQuestion;
        EXPECT_EQ(run.stepsBeforeQuestion, 4999);
        EXPECT_NEAR(q.Q(1).value(), 53.794, 1e-3);
        if (mode == FormulaMode::ShockWave) {
            // No jump: the next period starts at the arrival, from where the bodies are.
            EXPECT_EQ(q.t.value(), q.Tk1(0).value());
            EXPECT_EQ(q.Tn2(2).value(), q.Tk1(0).value());
            EXPECT_EQ(q.Tn1(1).value(), q.Tk1(0).value());
            EXPECT_EQ(q.Xn2(2).value(), q.X2.value());
            EXPECT_NEAR(q.Xn2(2).value(), 50, 1e-9);
            EXPECT_EQ(q.tPrev.value(), 0);
        } else {
            EXPECT_NEAR(q.t.value(), q.Tc.value(), 1e-12);
        }
    }
}

TEST(RunExperiment, ShockWaveWithCheck2TakesTheRetardedAngle)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.formula.mode = FormulaMode::ShockWave;
    host.formula.check2 = 1;
    host.inputs[InputBox::Text10] = "0";
    StartExperiment(s, host);
    EXPECT_NEAR(s.Q(1).value(), 30.0000002, 1e-6);
    EXPECT_EQ(s.Tn2(2).value(), s.Tk1(0).value()); // the shock-wave records stay
    EXPECT_EQ(s.Xn2(2).value(), s.Xk2(1).value());
}

TEST(RunExperiment, Check3IsNotReadByTheLoop)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.formula.mode = FormulaMode::ShockWave;
    host.formula.check3 = 1;
    host.inputs[InputBox::Text10] = "0";
    StartExperiment(s, host);
    EXPECT_NEAR(s.Q(1).value(), 53.794, 1e-3);
}

TEST(RunExperiment, AutoAsksNothingAndStopMakesOneMoreStep)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.formula.check1 = 1;
    host.inputs[InputBox::Text10] = "0";
    host.stopAtPump(12000);
    StartExperiment(s, host);

    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(host.pumps, 12000);
    EXPECT_EQ(s.stepCount, 12001);          // the step after the click
    EXPECT_NEAR(s.t.value(), 12.001, 1e-9); // no jump in Auto
    EXPECT_GE(s.k, 3);                      // closes at 5 s, about 8.9 s, ...
    // Stopped between closes: period k - 1 is closed, but its reception ends only
    // with the arrival of wavefront k, so the report covers 1..k-2.
    EXPECT_EQ(s.lastClosed, s.k - 1);
    ASSERT_FALSE(host.prints.empty());
    EXPECT_TRUE(host.prints.back().text.startsWith("№ периода"));          // the report ran
    EXPECT_EQ(host.prints.back().part, ReportPart::closingTable(s.k - 2)); // below k - 2 blocks
}

// A host that shows no report (a sweep) gets no legend either, and the run
// goes as for one that does: the same state, table for table, and the same
// stop.
TEST(RunExperiment, AHostWithoutAReportGetsNoLegendAndTheSameRun)
{
    const auto run = [](bool report) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.report = report;
        host.formula.check1 = 1;
        host.inputs[InputBox::Text10] = "0";
        host.stopAtPump(12000);
        StartExperiment(s, host);
        return std::make_pair(s, host.prints.size());
    };
    const auto [shown, shownPrints] = run(true);
    const auto [hidden, hiddenPrints] = run(false);
    EXPECT_GT(shownPrints, 2u);
    EXPECT_EQ(hiddenPrints, 0u);
    for (const StateField& f : stateFields()) {
        if (f.isReal())
            EXPECT_EQ(f.real(hidden).value(), f.real(shown).value()) << f.name;
        else
            EXPECT_EQ(f.integer(hidden), f.integer(shown)) << f.name;
    }
    for (const TableColumn& c : tableColumns())
        for (int i = 0; i < PeriodTable::size; ++i)
            EXPECT_EQ((hidden.*c.table)(i).value(), (shown.*c.table)(i).value()) << c.name << i;
}

// In Auto mode on the fixed schedule, wavefront k leaves the source at Tn2(k):
// its radius is the distance the signal has run since then, and 0 before.
TEST(RunExperiment, AutoWavefrontStartsAtItsEmissionTime)
{
    struct Case
    {
        const char* name;
        FormulaMode mode;
        const char* VX2;
    };
    // The source recedes at 10 m/s (period 3 is emitted after period 2 closes,
    // at about 8.9 s), or stands still (every period is emitted before the
    // previous one arrives).
    const Case cases[] = {{"receding", FormulaMode::Retarded, "10"},
                          {"at rest", FormulaMode::Retarded, "0"},
                          {"lorentz", FormulaMode::Lorentz, "10"}};
    for (const Case& c : cases) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.formula.mode = c.mode;
        host.formula.check1 = 1;
        host.inputs[InputBox::Text10] = "1";
        host.inputs[InputBox::Text4] = c.VX2;
        int checked = 0, before = 0;
        host.onFrame = [&] {
            const double emitted = s.Tn2(s.k).value();
            const double expected = s.t.value() > emitted ? 20 * (s.t.value() - emitted) : 0;
            // A frame after a close sees the new period's radius reset to 0.
            if (s.Rw.value() != 0 || expected == 0 || s.arrived == 0) {
                EXPECT_EQ(s.Rw.value(), expected) << c.name << " t " << s.t.value();
                ++checked;
                before += expected == 0;
            }
        };
        host.stopAtPump(25000);
        StartExperiment(s, host);
        EXPECT_GT(checked, 20000) << c.name;
        EXPECT_GE(s.k, 4) << c.name;
        if (std::string(c.VX2) == "10") {
            EXPECT_GT(before, 500) << c.name; // waiting for the emission of period 3
        }
    }
}

// Manual mode and the shock wave grow the wavefront step by step.
TEST(RunExperiment, WavefrontGrowsByOneStepOutsideAutoSchedule)
{
    for (FormulaMode mode : {FormulaMode::Retarded, FormulaMode::ShockWave}) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.formula.mode = mode;
        host.formula.check1 = mode == FormulaMode::ShockWave;
        host.inputs[InputBox::Text10] = "0";
        host.stopAtPump(3);
        StartExperiment(s, host);
        // Four steps of 20 m/s * 1 ms, added one by one.
        EXPECT_EQ(s.Rw.value(), 20 * 0.001 + (20 * 0.001 + (20 * 0.001 + (20 * 0.001 + 0))));
    }
}

// The mode and Check1 are read at every step: switching Auto on during a period
// of the fixed schedule puts the radius at the emission-time distance at once.
TEST(RunExperiment, AutoIsReadAtEveryStep)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text10] = "0";
    host.answers = {Reply::Yes};
    double rwBefore = -1;
    host.onPump = [&](int p) {
        if (p == 6000) {
            rwBefore = s.Rw.value();
            host.formula.check1 = 1;
        }
        if (p == 6001) StopExperiment(s);
    };
    StartExperiment(s, host);
    // After the first close the manual jump put t at Tc and Rw at 0; 1000 steps
    // later the front grown step by step is a little off the exact distance.
    EXPECT_NEAR(rwBefore, 20.0, 1e-9);
    EXPECT_EQ(s.Rw.value(), 20 * (s.t.value() - s.Tn2(2).value()));
}

TEST(RunExperiment, DisplayWritesBoxesInOrderThenDrawsTheFrame)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text10] = "20";
    int outputsAtFrame = -1;
    host.onFrame = [&] {
        if (outputsAtFrame < 0) outputsAtFrame = int(host.outputs.size());
    };
    host.stopAtPump(20);
    StartExperiment(s, host);

    ASSERT_GE(host.outputs.size(), 7u);
    const OutputBox order[] = {OutputBox::Text20, OutputBox::Text13, OutputBox::Text15,
                               OutputBox::Text14, OutputBox::Text16, OutputBox::Text17,
                               OutputBox::Text18};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(host.outputs[i].first, order[i]);
    EXPECT_EQ(outputsAtFrame, 7);
    EXPECT_EQ(host.outputs[5].second, "0,02"); // t after 20 steps
    EXPECT_EQ(host.frames, 1);                 // step 21 makes no display
    EXPECT_EQ(s.stepCount, 1);
}

TEST(RunExperiment, NC0OfZeroOrLessNeverDisplays)
{
    for (const char* nc0 : {"0", "-5"}) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.inputs[InputBox::Text10] = nc0;
        host.stopAtPump(6000);
        host.answers = {Reply::Yes};
        StartExperiment(s, host);
        EXPECT_EQ(host.frames, 0) << nc0;
        EXPECT_EQ(s.k, 2) << nc0; // periods still close
    }
}

TEST(RunExperiment, ContinueAfterNoGoesOnWithTheNextPeriod)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text10] = "0";
    host.answers = {Reply::Yes, Reply::No}; // No at the close of period 2
    StartExperiment(s, host);
    ASSERT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(s.k, 2);
    EXPECT_EQ(s.lastClosed, 2);
    const double clock = s.t.value();
    EXPECT_NEAR(clock, 2 * s.Tc.value(), 1e-9); // the jump put the clock at the start of period 3
    // The report covers period 1, the one whose reception has ended.
    EXPECT_EQ(host.prints.back().part, ReportPart::closingTable(1));

    host.answers = {Reply::No};
    ContinueExperiment(s, host);
    // As if Yes had been answered: period 3 runs from its emission at 2 Tc, so
    // the clock and the bodies stay together, and it closes once.
    ASSERT_EQ(host.questions.size(), 3u);
    EXPECT_EQ(s.k, 3);
    EXPECT_EQ(s.lastClosed, 3);
    EXPECT_EQ(host.lastOutput(OutputBox::Text20), "3");
    EXPECT_GT(s.Tk1(2).value(), clock);
    EXPECT_EQ(s.Tk1(1).value(), s.Tk1(1).value());
    EXPECT_NEAR(s.t.value(), 3 * s.Tc.value(), 1e-9);
    EXPECT_EQ(host.prints.back().part, ReportPart::closingTable(2)); // periods 1 and 2 reported
}

TEST(RunExperiment, ContinueAfterAStopBetweenClosesKeepsThePeriod)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text10] = "0";
    host.formula.check1 = 1;
    host.stopAtPump(7000); // in period 2, closed at about 8.9 s
    StartExperiment(s, host);
    ASSERT_EQ(s.k, 2);
    EXPECT_EQ(s.lastClosed, 1);
    // Nothing reported yet: the header alone.
    EXPECT_EQ(host.prints.back().part, ReportPart::closingTable(0));

    int kAtFirstPump = 0;
    const int pumpsBefore = host.pumps;
    host.onPump = [&](int p) {
        if (p == pumpsBefore + 1) kAtFirstPump = s.k;
        if (s.k == 3) StopExperiment(s);
    };
    ContinueExperiment(s, host);
    // Period 2 was not closed: Continue grows on with it and closes it.
    EXPECT_EQ(kAtFirstPump, 2);
    EXPECT_EQ(s.lastClosed, 2);
    EXPECT_NEAR(s.Tk1(1).value(), 8.907, 1e-3);
    EXPECT_EQ(host.prints.back().part, ReportPart::closingTable(1)); // period 1 reported
}

// Stopped before the first close, nothing is closed: Continue and NC0 steps go
// on with period 1.
TEST(RunExperiment, ContinueBeforeTheFirstCloseKeepsPeriodOne)
{
    for (auto press : {ContinueExperiment, RunNC0Steps}) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.inputs[InputBox::Text10] = "0";
        host.stopAtPump(100);
        StartExperiment(s, host);
        ASSERT_EQ(s.k, 1);
        EXPECT_EQ(s.lastClosed, 0);
        host.onPump = nullptr;
        const std::size_t outputs = host.outputs.size();
        press(s, host);
        EXPECT_EQ(s.k, 1);
        // No k was written before the run: the first output comes from the run.
        for (std::size_t i = outputs; i < host.outputs.size(); ++i) {
            if (host.outputs[i].first == OutputBox::Text20) {
                EXPECT_NE(host.outputs[i].second, "2");
            }
        }
    }
}

// The angles of the close are the line of sight less each velocity's angle.
TEST(RunExperiment, CloseAnglesAreTheLineOfSightLessTheVelocityAngles)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text10] = "0";
    host.inputs[InputBox::Text7] = "3"; // the receiver's velocity at atan(3/6)
    host.inputs[InputBox::Text8] = "4"; // the source's at atan(4/10)
    StartExperiment(s, host);
    ASSERT_GE(s.lastClosed, 1);
    ASSERT_GT(s.QV1.value(), 20);
    ASSERT_GT(s.QV2.value(), 20);
    EXPECT_EQ(s.Qn1(1).value(), (s.Q(1) - s.QV1).value());
    EXPECT_EQ(s.Qn2(1).value(), (s.Q(1) - s.QV2).value());
    EXPECT_NE(s.Qn1(1).value(), s.Qn2(1).value());
}

TEST(RunExperiment, NC0StepsMakesNC0StepsThenReports)
{
    struct Case
    {
        const char* nc0;
        int steps; // made by the press
    };
    const Case cases[] = {{"20", 20}, {"1", 1}, {"0", 1}, {"-3", 1}, {"2500", 2500}};
    for (const Case& c : cases) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.inputs[InputBox::Text10] = "0";
        host.formula.check1 = 1;
        host.stopAtPump(100);
        StartExperiment(s, host);
        const int stepsBefore = s.stepCount;
        const int pumpsBefore = host.pumps;
        const int framesBefore = host.frames;
        const std::size_t printsBefore = host.prints.size();

        host.inputs[InputBox::Text10] = c.nc0;
        RunNC0Steps(s, host);
        const int nc0 = QString(c.nc0).toInt();
        EXPECT_EQ(s.NC0, nc0) << c.nc0;
        EXPECT_EQ(host.prints.size(), printsBefore + 1) << c.nc0;  // the report: header only
        EXPECT_EQ(host.pumps - pumpsBefore, c.steps - 1) << c.nc0; // none after the last step
        if (nc0 > 0) {
            // The counter carried 101 steps: a display at the first step, then
            // every NC0 steps.
            EXPECT_EQ(host.frames - framesBefore, 1 + (c.steps - 1) / nc0) << c.nc0;
        } else {
            EXPECT_EQ(host.frames, framesBefore) << c.nc0;
            EXPECT_EQ(s.stepCount, stepsBefore + 1) << c.nc0;
        }
    }
}

TEST(RunExperiment, NC0StepsEndsEarlierOnStopAndCountsNoNestedSteps)
{
    // A Stop inside the press: one more step, then the report.
    {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.inputs[InputBox::Text10] = "0";
        host.formula.check1 = 1;
        host.stopAtPump(10);
        StartExperiment(s, host);
        host.inputs[InputBox::Text10] = "1000";
        const int pumps = host.pumps;
        host.stopAtPump(pumps + 30);
        RunNC0Steps(s, host);
        EXPECT_EQ(host.pumps - pumps, 30);
        EXPECT_EQ(s.stepCount, 11 + 31);
    }
    // An NC0-steps press nested in its pump makes its own steps and leaves the
    // stop set; the outer press then makes one more step of its own and reports.
    {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.inputs[InputBox::Text10] = "0";
        host.formula.check1 = 1;
        host.stopAtPump(1);
        StartExperiment(s, host); // two steps, one pump
        host.inputs[InputBox::Text10] = "50";
        host.onPump = [&](int p) {
            if (p == 5) {
                host.inputs[InputBox::Text10] = "7";
                RunNC0Steps(s, host);
            }
        };
        RunNC0Steps(s, host);
        // Outer steps 1-4 pump 2-5; the nested press makes seven steps (six
        // pumps); the outer's fifth step then stops.
        EXPECT_NEAR(s.t.value(), (2 + 4 + 7 + 1) * 0.001, 1e-12);
        EXPECT_EQ(host.pumps, 11);
        int reports = 0;
        for (const Print& p : host.prints)
            reports += p.text.startsWith("№ периода");
        EXPECT_EQ(reports, 3);
    }
}

// Period 99 is the last that every mode can close within the tables 0..100:
// its close stops the run without a question, and the report covers 1..98.
// With the defaults the shock-wave periods grow without bound (the source
// outruns the receiver), so that mode runs with both bodies at rest.
TEST(RunExperiment, TheCloseOfPeriod99EndsTheRunWithItsReport)
{
    struct Case
    {
        FormulaMode mode;
        int auto_;
    };
    const Case cases[] = {{FormulaMode::Retarded, 1},  {FormulaMode::Retarded, 0},
                          {FormulaMode::Lorentz, 1},   {FormulaMode::Lorentz, 0},
                          {FormulaMode::ShockWave, 1}, {FormulaMode::ShockWave, 0}};
    for (const Case& c : cases) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.formula.mode = c.mode;
        host.formula.check1 = c.auto_;
        host.answers = std::deque<Reply>(200, Reply::Yes);
        host.inputs[InputBox::Text10] = "0";
        if (c.mode == FormulaMode::ShockWave)
            host.inputs[InputBox::Text3] = "0", host.inputs[InputBox::Text4] = "0";
        StartExperiment(s, host);
        const int mode = int(c.mode);
        EXPECT_TRUE(host.messages.empty()) << mode;
        EXPECT_EQ(s.k, 99) << mode;
        EXPECT_EQ(s.lastClosed, 99) << mode;
        EXPECT_EQ(s.answer, replyCode(Reply::No)) << mode;
        // Questions at the closes of periods 1..98 in manual mode, none at 99.
        EXPECT_EQ(host.questions.size(), c.auto_ ? 0u : 98u) << mode;
        ASSERT_EQ(host.prints.size(), 2u + 98u + 1u) << mode; // legend, blocks, table
        EXPECT_EQ(host.prints.back().part, ReportPart::closingTable(98)) << mode;
        EXPECT_GT(s.Tk1(98).value(), 0) << mode; // the close of 99 recorded its reception

        // Continue and NC0 steps: the tables are full, nothing runs.
        const int pumps = host.pumps;
        ContinueExperiment(s, host);
        RunNC0Steps(s, host);
        ASSERT_EQ(host.messages.size(), 2u) << mode;
        EXPECT_EQ(host.messages[0].prompt, "Эксперимент завершен: таблицы периодов заполнены");
        EXPECT_EQ(host.messages[1].title, "Ondix1");
        EXPECT_EQ(host.pumps, pumps) << mode;
        EXPECT_EQ(s.k, 99) << mode;
    }
}

// A setup's periods ends the run at that close as period 99's close does: no
// question there, the report of the periods before it. Continue then goes on
// past it, and a later close of the same number does not end the run again.
TEST(RunExperiment, PeriodsEndsTheRunAtItsClose)
{
    struct Case
    {
        FormulaMode mode;
        int auto_;
        std::int32_t periods;
    };
    const Case cases[] = {{FormulaMode::Retarded, 1, 2},  {FormulaMode::Retarded, 0, 5},
                          {FormulaMode::Lorentz, 1, 7},   {FormulaMode::Lorentz, 0, 3},
                          {FormulaMode::ShockWave, 1, 4}, {FormulaMode::ShockWave, 0, 6}};
    for (const Case& c : cases) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.formula.mode = c.mode;
        host.formula.check1 = c.auto_;
        host.closing = c.periods;
        host.answers = std::deque<Reply>(200, Reply::Yes);
        host.inputs[InputBox::Text10] = "0";
        host.inputs[InputBox::Text3] = "0", host.inputs[InputBox::Text4] = "0";
        StartExperiment(s, host);
        const int mode = int(c.mode);
        EXPECT_TRUE(host.messages.empty()) << mode;
        EXPECT_EQ(s.k, c.periods) << mode;
        EXPECT_EQ(s.lastClosed, c.periods) << mode;
        EXPECT_EQ(s.stopRequested, 1) << mode;
        EXPECT_EQ(host.questions.size(), c.auto_ ? 0u : size_t(c.periods - 1)) << mode;
        // Legend, the blocks of 1..periods-1, the closing table.
        EXPECT_EQ(host.prints.size(), 2u + size_t(c.periods - 1) + 1u) << mode;
        EXPECT_EQ(host.reports, 1) << mode;

        // Continue goes on with the next period, asking again in manual mode.
        host.answers = {Reply::No};
        ContinueExperiment(s, host);
        EXPECT_EQ(s.lastClosed, c.auto_ ? 99 : c.periods + 1) << mode;
    }
}

// «Следующий период»: to the next close, no question, the report; before any
// experiment it starts one; during a run the running loop stops at its close.
TEST(RunExperiment, RunToNextCloseStopsAtTheNextClose)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text10] = "0";
    RunToNextClose(s, host);
    EXPECT_EQ(s.lastClosed, 1);
    EXPECT_EQ(s.k, 1);
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(host.reports, 1);
    EXPECT_FALSE(s.stopAtNextClose);

    RunToNextClose(s, host);
    EXPECT_EQ(s.lastClosed, 2);
    EXPECT_EQ(s.k, 2);
    EXPECT_EQ(host.reports, 2);

    // Pressed during an Auto run: that run stops at its next close.
    host.formula.check1 = 1;
    int base = host.pumps;
    host.onPump = [&](int p) {
        if (p == base + 100) RunToNextClose(s, host);
    };
    StartExperiment(s, host);
    EXPECT_EQ(s.lastClosed, 1);
    EXPECT_EQ(host.reports, 3);
    EXPECT_TRUE(host.questions.empty());

    // A Stop before the close: the request ends with that run.
    base = host.pumps;
    host.onPump = [&](int p) {
        if (p == base + 10) RunToNextClose(s, host), StopExperiment(s);
    };
    StartExperiment(s, host);
    EXPECT_EQ(s.lastClosed, 0);
    EXPECT_FALSE(s.stopAtNextClose);
}

// Stopped between closes of period 99, Continue finishes it.
TEST(RunExperiment, ContinueInsidePeriod99RunsToItsClose)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text10] = "0";
    host.inputs[InputBox::Text3] = "0", host.inputs[InputBox::Text4] = "0"; // 5000 steps a period
    host.formula.check1 = 1;
    host.stopAtPump(98 * 5000 + 100);
    StartExperiment(s, host);
    ASSERT_EQ(s.k, 99);
    ASSERT_EQ(s.lastClosed, 98);
    host.onPump = nullptr;
    ContinueExperiment(s, host);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(s.lastClosed, 99);
    EXPECT_EQ(host.prints.back().part, ReportPart::closingTable(98));
}

TEST(RunExperiment, PressesBeyondTheRunLimitDoNothing)
{
    struct Press
    {
        const char* name;
        void (*press)(ExperimentState&, ExperimentHost&);
    };
    const Press presses[] = {
        {"start", StartExperiment}, {"continue", ContinueExperiment}, {"nc0", RunNC0Steps}};
    for (const Press& press : presses) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.inputs[InputBox::Text10] = "1000000"; // no display, and NC0 steps runs long enough
        host.formula.check1 = 1;
        int deepest = 0;
        std::vector<QString> statuses;
        host.onStatus = [&](const QString& text) { statuses.push_back(text); };
        // Every pump presses again, as a user hammering the button would.
        host.onPump = [&](int) {
            deepest = std::max(deepest, s.runDepth);
            if (s.runDepth <= maxRunDepth && statuses.empty())
                press.press(s, host);
            else
                StopExperiment(s);
        };
        StartExperiment(s, host);
        EXPECT_EQ(deepest, 64) << press.name;
        ASSERT_EQ(statuses.size(), 1u) << press.name;
        EXPECT_TRUE(statuses[0].startsWith("Нажатие пропущено")) << press.name;
        EXPECT_EQ(s.runDepth, 0) << press.name;
        EXPECT_TRUE(host.messages.empty()) << press.name;
    }
}

TEST(RunExperiment, NestedStartFromThePumpLeavesItsStateToTheOuterLoop)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.formula.check1 = 1;
    host.inputs[InputBox::Text10] = "0";
    int reports = 0;
    host.onPump = [&](int p) {
        if (p == 10) {
            StartExperiment(s, host); // Start clicked during the run
        }
        if (p == 20) StopExperiment(s);
    };
    const auto countReports = [&] {
        reports = 0;
        for (const Print& p : host.prints)
            reports += p.text.startsWith("№ периода");
        return reports;
    };
    StartExperiment(s, host);

    // Outer: 10 steps; nested: steps to pump 20 and the one after the stop, then
    // its report; outer: stopRequested is still set, so one more step and a
    // second report.
    EXPECT_EQ(countReports(), 2);
    EXPECT_EQ(s.stepCount, 10 + 11 + 1);
    EXPECT_NEAR(s.t.value(), 12 * 0.001, 1e-15);      // the nested setup reset the time
    EXPECT_EQ(host.prints.size(), 2u + 2u + 1u + 1u); // two legends, two reports
}

} // namespace
