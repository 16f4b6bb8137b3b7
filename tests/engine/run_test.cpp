#include "scriptedhost.h"

#include <gtest/gtest.h>
#include <limits>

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

    explicit FirstClose(FormulaMode mode, std::deque<int> answers = {})
    {
        host.mode = mode;
        host.answers = std::move(answers);
        host.inputs["Text10"] = "0"; // no displays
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
    FirstClose run(FormulaMode::Retarded, {replyYes});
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
    EXPECT_EQ(run.host.lastOutput("Text20"), "2");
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
    host.mode = FormulaMode::ShockWave;
    host.checks["Check2"] = 1;
    host.inputs["Text10"] = "0";
    StartExperiment(s, host);
    EXPECT_NEAR(s.Q(1).value(), 30.0000002, 1e-6);
    EXPECT_EQ(s.Tn2(2).value(), s.Tk1(0).value()); // the shock-wave records stay
    EXPECT_EQ(s.Xn2(2).value(), s.Xk2(1).value());
}

TEST(RunExperiment, Check3IsNotReadByTheLoop)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.mode = FormulaMode::ShockWave;
    host.checks["Check3"] = 1;
    host.inputs["Text10"] = "0";
    StartExperiment(s, host);
    EXPECT_NEAR(s.Q(1).value(), 53.794, 1e-3);
}

TEST(RunExperiment, AutoAsksNothingAndStopMakesOneMoreStep)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.checks["Check1"] = 1;
    host.inputs["Text10"] = "0";
    host.stopAtPump(12000);
    StartExperiment(s, host);

    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(host.pumps, 12000);
    EXPECT_EQ(s.stepCount, 12001);          // the step after the click
    EXPECT_NEAR(s.t.value(), 12.001, 1e-9); // no jump in Auto
    EXPECT_GE(s.k, 3);                      // closes at 5 s, about 8.9 s, ...
    ASSERT_FALSE(host.prints.empty());
    EXPECT_TRUE(host.prints.back().text.startsWith("№ периода")); // the report ran
    EXPECT_EQ(host.prints.back().y, 601 - 10 * s.k);              // below k - 1 blocks
}

TEST(RunExperiment, AutoHoldsTheNextWavefrontUntilTheSourceReachesItsStart)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.checks["Check1"] = 1;
    host.inputs["Text10"] = "1";
    std::vector<std::pair<double, double>> seen; // (t, Rw) seen by the frames of period 3
    host.onFrame = [&] {
        if (s.k == 3) seen.emplace_back(s.t.value(), s.Rw.value());
    };
    host.stopAtPump(10500);
    StartExperiment(s, host);
    // Period 2 closes at about 8.9 s, but the source reaches Xn2(3) = 20 Tc only
    // at t = 2 Tc, about 10 s: until then wavefront 3 stays at radius 0.
    ASSERT_FALSE(seen.empty());
    int held = 0;
    for (auto [t, rw] : seen) {
        if (10 * t < s.Xn2(3).value()) {
            EXPECT_EQ(rw, 0) << t;
            ++held;
        } else {
            EXPECT_GT(rw, 0) << t;
        }
    }
    EXPECT_GT(held, 1000);
    EXPECT_GT(seen.back().second, 0);
}

TEST(RunExperiment, DisplayWritesBoxesInOrderThenDrawsTheFrame)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs["Text10"] = "20";
    int outputsAtFrame = -1;
    host.onFrame = [&] {
        if (outputsAtFrame < 0) outputsAtFrame = int(host.outputs.size());
    };
    host.stopAtPump(20);
    StartExperiment(s, host);

    ASSERT_GE(host.outputs.size(), 7u);
    const char* order[] = {"Text20", "Text13", "Text15", "Text14", "Text16", "Text17", "Text18"};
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
        host.inputs["Text10"] = nc0;
        host.stopAtPump(6000);
        host.answers = {replyYes};
        StartExperiment(s, host);
        EXPECT_EQ(host.frames, 0) << nc0;
        EXPECT_EQ(s.k, 2) << nc0; // periods still close
    }
}

TEST(RunExperiment, ZeroStepStandsStillUntilStop)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs["Text9"] = "0";
    host.stopAtPump(30000);
    StartExperiment(s, host);
    EXPECT_EQ(s.t.value(), 0);
    EXPECT_EQ(s.Rw.value(), 0);
    EXPECT_EQ(s.k, 1);
    EXPECT_EQ(host.pumps, 30000);
}

TEST(RunExperiment, NoThenContinueRegrowsWavefrontK)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs["Text10"] = "0";
    StartExperiment(s, host); // the first question is answered No
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(s.k, 1);
    EXPECT_EQ(s.Rw.value(), 0);
    const double firstArrival = s.Tk1(0).value();
    const double restart = s.t.value();
    // The report covers periods 1 to k - 1: none, so only the table header, at 591.
    EXPECT_EQ(host.prints.back().y, 591);
    EXPECT_EQ(host.prints.back().text,
              "№ периода      угол       наблюдаемая частота     расчетная частота \r\n");

    const int pumpsBefore = host.pumps;
    ContinueExperiment(s, host); // No again
    ASSERT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(s.k, 1);
    // Wavefront 1 grows again from Xn2(1), starting at the current time.
    EXPECT_GT(s.Tk1(0).value(), firstArrival);
    EXPECT_GT(host.pumps - pumpsBefore, 0);
    EXPECT_GT(s.Tk1(0).value(), restart);
}

TEST(RunExperiment, NC0StepsMakesExactlyOneStepAndKeepsTheNewNC0)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs["Text10"] = "0";
    host.checks["Check1"] = 1;
    host.stopAtPump(100);
    StartExperiment(s, host);
    const int steps = s.stepCount;
    const size_t printsBefore = host.prints.size();

    host.inputs["Text10"] = "1000000";
    RunNC0Steps(s, host);
    EXPECT_EQ(s.stepCount, steps + 1);
    EXPECT_EQ(s.NC0, 1000000);
    EXPECT_EQ(host.prints.size(), printsBefore + 1); // the report: header only
    EXPECT_EQ(host.pumps, 100);                      // no pump after a stopped step
}

TEST(RunExperiment, ContinueAndNC0StepsRejectAnNC0ThatIsNoInteger)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs["Text10"] = "двадцать";
    ContinueExperiment(s, host);
    RunNC0Steps(s, host);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].prompt, "Введите правильно данные");
    EXPECT_EQ(host.messages[1].prompt, "Введите правильно данные");
    EXPECT_EQ(s.t.value(), 0);
    EXPECT_EQ(host.pumps, 0);
}

TEST(RunExperiment, ContinueBeforeAnyStartFailsAtTheFirstFrame)
{
    ExperimentState s = loadedState(); // k 0, dt 0, scale 0
    ScriptedHost host(s);
    ContinueExperiment(s, host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, "Ошибка решения");
    EXPECT_EQ(host.frames, 1);
    EXPECT_EQ(host.pumps, 19); // the display of step 20 fails
    EXPECT_EQ(s.t.value(), 0);
    EXPECT_TRUE(host.prints.empty());
}

TEST(RunExperiment, FailingFrameEndsTheRunWithoutReport)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.frameFails = true;
    StartExperiment(s, host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, "Ошибка решения");
    EXPECT_EQ(host.prints.size(), 2u); // the legend only
    EXPECT_EQ(s.stepCount, 0);         // the display reset it before drawing
}

TEST(RunExperiment, ScaleZeroFailsAtTheFirstFrame)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs["Text19"] = "0";
    StartExperiment(s, host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, "Ошибка решения");
    EXPECT_EQ(host.pumps, 19);
}

TEST(RunExperiment, StepCounterOverflowIsAFailure)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.openWindows = 0;
    StartExperiment(s, host);
    s.stepCount = std::numeric_limits<std::int32_t>::max();
    const double t = s.t.value();
    host.inputs["Text10"] = "0";
    ContinueExperiment(s, host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, "Ошибка решения");
    EXPECT_EQ(s.t.value(), t + 0.001); // statement 1 was done before the failure
    EXPECT_EQ(s.stepCount, std::numeric_limits<std::int32_t>::max());
}

TEST(RunExperiment, NoWindowLeftEndsTheRunSilently)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.onPump = [&](int p) {
        if (p == 50) host.openWindows = 0;
    };
    StartExperiment(s, host);
    EXPECT_EQ(host.pumps, 50);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.prints.size(), 2u); // no report
}

// The close of period 100 needs index 101, so every mode ends there. With the
// defaults the shock-wave periods grow without bound (the source outruns the
// receiver), so that mode runs with both bodies at rest: a period of 5 s.
TEST(RunExperiment, PeriodHundredEndsWithAFailure)
{
    struct Case
    {
        FormulaMode mode;
        int auto_;
        std::int32_t k; // k when the run has failed
    };
    const Case cases[] = {{FormulaMode::Retarded, 1, 101},
                          {FormulaMode::Retarded, 0, 100},
                          {FormulaMode::Lorentz, 1, 100},
                          {FormulaMode::ShockWave, 1, 100}};
    for (const Case& c : cases) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.mode = c.mode;
        host.checks["Check1"] = c.auto_;
        host.answers = std::deque<int>(200, replyYes);
        host.inputs["Text10"] = "0";
        if (c.mode == FormulaMode::ShockWave)
            host.inputs["Text3"] = "0", host.inputs["Text4"] = "0";
        StartExperiment(s, host);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].prompt, "Ошибка решения");
        EXPECT_EQ(s.k, c.k);
        EXPECT_EQ(host.prints.size(), 2u); // no report
        EXPECT_GT(s.Tk1(99).value(), 0);   // the last close recorded its reception
        if (c.mode == FormulaMode::ShockWave) {
            EXPECT_EQ(s.Tn1(100).value(), s.Tk1(99).value()); // stored before Tn2(101)
        }
        if (c.k == 101) {
            EXPECT_EQ(host.lastOutput("Text20"), "101");
        }
    }
}

TEST(RunExperiment, NestedStartFromThePumpLeavesItsStateToTheOuterLoop)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.checks["Check1"] = 1;
    host.inputs["Text10"] = "0";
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
