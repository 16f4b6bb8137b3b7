#include "engine/records.h"
#include "tests/support/scriptedhost.h"

#include <gtest/gtest.h>

using namespace ondixtest;

namespace {

// Runs the setup and lets the loop make a single step: the pump then reports
// that no window is open, which ends the run silently.
void startAndLeave(ExperimentState& s, ScriptedHost& host)
{
    host.openWindows = 0;
    StartExperiment(s, host);
}

TEST(StartExperiment, DerivesTheDefaultFigures)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    startAndLeave(s, host);

    EXPECT_TRUE(host.messages.empty());
    EXPECT_NEAR(s.R0.value(), 100.000000672258, 1e-12);
    EXPECT_NEAR(s.Tc.value(), 5.0000000336129, 1e-13);
    EXPECT_EQ(s.Nv0.value(), 1);
    EXPECT_EQ(s.V1.value(), 6);
    EXPECT_EQ(s.V2.value(), 10);
    EXPECT_EQ(s.QV1.value(), 0);
    EXPECT_EQ(s.QV2.value(), 0);
    EXPECT_NEAR(s.Xn1(0).value(), 56.6025397983226, 1e-12);
    EXPECT_EQ(s.Yn1(0).value(), 50);
    EXPECT_EQ(s.Xn2(1).value(), 0);
    EXPECT_EQ(s.NC0, 20);
    EXPECT_EQ(s.k, 1);
    EXPECT_EQ(host.lastOutput(OutputBox::Text20), "1");
    EXPECT_EQ(s.sgnVX1, 1);
    EXPECT_EQ(s.sgnVX2, 1);
    EXPECT_EQ(s.sgnVY2, 1); // a zero component gives +1
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(s.Tn1(i).value(), (i * s.Tc).value());
        EXPECT_EQ(s.Tn2(i).value(), ((i - 1) * s.Tc).value());
        EXPECT_EQ(s.Xn1(i).value(), (i * s.Tc * s.VX1 + s.Xn1(0)).value());
        EXPECT_EQ(s.Xn2(i).value(), ((i - 1) * s.Tc * s.VX2).value());
        EXPECT_EQ(s.Qn1(i).value(), 0);
    }
    // The schedule puts the receiver back at its input position at time Tc.
    EXPECT_NEAR(s.Xn1(1).value(), 86.60254, 1e-12);
    // One step was made before the pump ended the run.
    EXPECT_EQ(s.t.value(), 0.001);
}

TEST(StartExperiment, PrintsTheLegendInTwoParts)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text3] = "4"; // receiver velocity (4, 3): 36.8698976458416 degrees
    host.inputs[InputBox::Text7] = "3";
    startAndLeave(s, host);

    ASSERT_EQ(host.prints.size(), 2u);
    EXPECT_EQ(host.prints[0].part, ReportPart::legendFirstLine());
    EXPECT_EQ(host.prints[0].text,
              "        1- приемник  2- источник  i - нимер условного периода\r\n");
    EXPECT_EQ(host.prints[1].part, ReportPart::legendRest());
    const QStringList lines = host.prints[1].text.split("\r\n");
    ASSERT_EQ(lines.size(), 15); // fourteen lines, each ending in CR LF
    EXPECT_EQ(lines.last(), "");
    EXPECT_EQ(lines[0], " Tn2(i)- время начала передачи сигнала i-го периода");
    EXPECT_EQ(lines[2], " Tn1(i)- время при приеме сигнала i-го периода, когда источник ");
    EXPECT_EQ(lines[3], QString(21, ' ') + "начал передачу сигнала следующего периода");
    EXPECT_EQ(lines[7], QString(27, ' ') + "начала i-го периода достиг приемника");
    // Cut to two decimals, not rounded to 36,87.
    EXPECT_EQ(lines[9], " QV1= 36,86 - угол между скоростью приемника и осью X");
    EXPECT_EQ(lines[10], " Qn1(i) - угол между лучом зрения с источника и скоростью приемника ");
    EXPECT_EQ(lines[11], " QV2= 0 - угол между скоростью источника и осью X");
    EXPECT_EQ(lines[13], " Nv0 - количество периодов передатчика в условном периоде ");
}

TEST(StartExperiment, InputFailureKeepsWhatWasReadBefore)
{
    ExperimentState s = loadedState();
    s.Tn2(5) = 42; // a table of an earlier experiment
    s.Vs = 7;
    ScriptedHost host(s);
    host.inputs[InputBox::Text12] = "двадцать"; // Vs, read eleventh
    host.inputs[InputBox::Text9] = "0,5";
    StartExperiment(s, host);

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, "Введите правильно данные");
    EXPECT_EQ(host.messages[0].title, "Ondix1");
    EXPECT_EQ(s.dt.value(), 0.5); // read before the failing box
    EXPECT_EQ(s.scale.value(), 5);
    EXPECT_EQ(s.Vs.value(), 7);      // the failing box stores nothing
    EXPECT_EQ(s.Tn2(5).value(), 42); // the tables are untouched
    EXPECT_EQ(s.k, 0);
    EXPECT_TRUE(host.prints.empty());
}

TEST(StartExperiment, InputFailures)
{
    struct Case
    {
        InputBox box;
        const char* text;
    };
    const Case cases[] = {{InputBox::Text1, ""},      {InputBox::Text5, "nan"},
                          {InputBox::Text9, "1E400"}, {InputBox::Text10, "3000000000"},
                          {InputBox::Text10, "x"},    {InputBox::Text11, "1 000"},
                          {InputBox::Text12, "2,0.5"}};
    for (const Case& c : cases) {
        ExperimentState s = loadedState();
        ScriptedHost host(s);
        host.inputs[c.box] = QString::fromUtf8(c.text);
        StartExperiment(s, host);
        ASSERT_EQ(host.messages.size(), 1u) << inputBox(c.box).name;
        EXPECT_EQ(host.messages[0].prompt, "Введите правильно данные") << inputBox(c.box).name;
        EXPECT_EQ(host.pumps, 0);
        // After the message the failing box is handed back to the user.
        EXPECT_EQ(host.selected, QList<InputBox>{c.box}) << inputBox(c.box).name;
    }
}

// A step, a signal speed or a transmitter frequency of zero or less is refused
// as a text that is no number: the boxes read before it hold their values, it
// and the later ones keep the old ones, and the box is handed back.
TEST(StartExperiment, NonPositiveStepSpeedOrFrequencyIsAnInputFailure)
{
    struct Case
    {
        InputBox box;
        const char* text;
    };
    const Case cases[] = {{InputBox::Text9, "0"},    {InputBox::Text9, "-1E-3"},
                          {InputBox::Text9, "-0"},   {InputBox::Text12, "0"},
                          {InputBox::Text12, "-20"}, {InputBox::Text11, "0"},
                          {InputBox::Text11, "-0,2"}};
    for (const Case& c : cases) {
        ExperimentState s = loadedState();
        s.dt = 7, s.scale = 7, s.Vs = 7, s.v0 = 7, s.NC0 = 7;
        s.Tn2(5) = 42;
        ScriptedHost host(s);
        host.inputs[c.box] = QString::fromUtf8(c.text);
        StartExperiment(s, host);
        const std::string what = std::string(inputBox(c.box).name) + " = " + c.text;
        ASSERT_EQ(host.messages.size(), 1u) << what;
        EXPECT_EQ(host.messages[0].prompt, "Введите правильно данные") << what;
        EXPECT_EQ(host.selected, QList<InputBox>{c.box}) << what;
        EXPECT_EQ(host.pumps, 0) << what;
        EXPECT_TRUE(host.prints.empty()) << what;
        EXPECT_EQ(s.Tn2(5).value(), 42) << what;
        EXPECT_EQ(s.X1.value(), 86.60254) << what; // read first
        // Reading order: Text9 dt, Text19 scale, Text12 Vs, Text11 v0, Text10 NC0.
        const InputBox box = c.box;
        EXPECT_EQ(s.dt.value(), box == InputBox::Text9 ? 7 : 0.001) << what;
        EXPECT_EQ(s.scale.value(), box == InputBox::Text9 ? 7 : 5) << what;
        EXPECT_EQ(s.Vs.value(), box == InputBox::Text11 ? 20 : 7) << what;
        EXPECT_EQ(s.v0.value(), 7) << what;
        EXPECT_EQ(s.NC0, 7) << what;
    }
}

TEST(StartExperiment, FractionalNC0IsRounded)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text10] = "20,5";
    startAndLeave(s, host);
    EXPECT_EQ(s.NC0, 20);
}

// Both bodies moving in both axes from points off the origin: the schedule in
// Y follows the same rules as in X, with the products formed left to right.
TEST(StartExperiment, ScheduleInBothAxes)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text1] = "30", host.inputs[InputBox::Text5] = "-40"; // receiver
    host.inputs[InputBox::Text3] = "-2", host.inputs[InputBox::Text7] = "3";   // its velocity
    host.inputs[InputBox::Text2] = "7", host.inputs[InputBox::Text6] = "11";   // source
    host.inputs[InputBox::Text4] = "4,5", host.inputs[InputBox::Text8] = "-6"; // its velocity
    startAndLeave(s, host);
    ASSERT_TRUE(host.messages.empty());
    const Real Tc = s.Tc;
    EXPECT_EQ(s.Yn1(0).value(), (Real(-40) - Real(3) * Tc).value()); // moved back
    EXPECT_EQ(s.Xn2(0).value(), 7);
    EXPECT_EQ(s.Yn2(0).value(), 11);
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(s.Xn1(i).value(), (i * Tc * Real(-2) + s.Xn1(0)).value()) << i;
        EXPECT_EQ(s.Yn1(i).value(), (i * Tc * Real(3) + s.Yn1(0)).value()) << i;
        EXPECT_EQ(s.Xn2(i).value(), ((i - 1) * Tc * Real(4.5) + Real(7)).value()) << i;
        EXPECT_EQ(s.Yn2(i).value(), ((i - 1) * Tc * Real(-6) + Real(11)).value()) << i;
    }
    EXPECT_NEAR(s.Yn1(1).value(), -40, 1e-12); // back at its input point at Tc
    EXPECT_EQ(s.sgnVY2, -1);
}

// A start clears every record of the previous experiment, but not the
// report's tables.
TEST(StartExperiment, ClearsEveryRecordTable)
{
    ExperimentState s = loadedState();
    for (const TableColumn& c : tableColumns())
        (s.*c.table).fill(42);
    ScriptedHost host(s);
    startAndLeave(s, host);
    const QStringList kept = {"dT", "v1n", "v1k", "v1"};
    const QStringList scheduled = {"Tn1", "Tn2", "Xn1", "Yn1", "Xn2", "Yn2", "Qn1", "Qn2"};
    for (const TableColumn& c : tableColumns()) {
        const QString name = QString::fromLatin1(c.name.data(), c.name.size());
        for (int i = 0; i <= 100; ++i) {
            const double v = (s.*c.table)(i).value();
            if (kept.contains(name)) {
                EXPECT_EQ(v, 42) << c.name << i;
            } else if (!scheduled.contains(name)) {
                EXPECT_EQ(v, 0) << c.name << i; // Tk1, Xk1, Yk1, Xk2, Yk2, Q
            }
        }
    }
    // Index 0 of the schedule: the start of the experiment; the schedule starts
    // at 1, so Tn2(0) and Tn1(0) have only the clearing.
    EXPECT_EQ(s.Tn2(0).value(), 0);
    EXPECT_EQ(s.Tn1(0).value(), 0);
}

TEST(StartExperiment, StartsTheWavefrontAndTimeAfresh)
{
    // What a stopped run leaves; the first step then starts from zero.
    ExperimentState s = loadedState();
    s.Rw = 7, s.RwPrev = 7, s.t = 7, s.tPrev = 7;
    ScriptedHost host(s);
    startAndLeave(s, host);
    EXPECT_EQ(s.t.value(), 0.001);
    EXPECT_EQ(s.Rw.value(), 20 * 0.001); // Vs dt + 0
    EXPECT_EQ(s.RwPrev.value(), 0);      // no frame yet at NC0 = 20
    EXPECT_EQ(s.tPrev.value(), 0);
}

TEST(StartExperiment, ConditionalPeriodOverflowFailsAfterClearingTheTables)
{
    ExperimentState s = loadedState();
    s.Tn2(5) = 42;
    s.dT(3) = 9;
    s.Tc = 3;
    ScriptedHost host(s);
    host.inputs[InputBox::Text1] = "1E150";
    host.inputs[InputBox::Text12] = "1E-200"; // Tc = R0 / Vs overflows
    StartExperiment(s, host);

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, "Ошибка решения");
    EXPECT_EQ(s.Tn2(5).value(), 0); // cleared before the failure
    EXPECT_EQ(s.dT(3).value(), 9);  // the report tables are never cleared
    EXPECT_EQ(s.V1.value(), 6);
    EXPECT_DOUBLE_EQ(s.R0.value(), 1e150 * 1.00000001);
    EXPECT_EQ(s.Tc.value(), 3); // the failing division stores nothing
    EXPECT_EQ(s.k, 0);
    EXPECT_TRUE(host.prints.empty());
    EXPECT_EQ(host.pumps, 0);
}

TEST(StartExperiment, OverflowInDirectionAngleIsAComputingFailure)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text3] = "1E-300";
    host.inputs[InputBox::Text7] = "1E+10"; // y / x overflows
    StartExperiment(s, host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, "Ошибка решения");
    EXPECT_EQ(host.prints.size(), 1u); // the first legend line is out
}

TEST(StartExperiment, SamePointGivesAZeroPeriod)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text1] = "0";
    host.inputs[InputBox::Text5] = "0";
    startAndLeave(s, host);
    EXPECT_EQ(s.R0.value(), 0);
    EXPECT_EQ(s.Tc.value(), 0);
    EXPECT_EQ(s.Xn1(0).value(), 0); // the receiver does not move back
    EXPECT_EQ(s.Tn1(50).value(), 0);
}

TEST(StartExperiment, NegativeComponentsGiveSignMinusOne)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text3] = "-6";
    host.inputs[InputBox::Text4] = "-10";
    host.inputs[InputBox::Text8] = "-1E-9";
    startAndLeave(s, host);
    EXPECT_EQ(s.sgnVX1, -1);
    EXPECT_EQ(s.sgnVX2, -1);
    EXPECT_EQ(s.sgnVY2, -1);
}

TEST(StartExperiment, KeepsStepCountAndReportTables)
{
    ExperimentState s = loadedState();
    s.stepCount = 7;
    s.v1(4) = 3;
    ScriptedHost host(s);
    startAndLeave(s, host);
    EXPECT_EQ(s.stepCount, 8); // carried over, plus the one step
    EXPECT_EQ(s.v1(4).value(), 3);
}

} // namespace
