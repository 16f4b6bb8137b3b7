#include "tests/batch/batchscript.h"

#include <cmath>

namespace ondix::batch::test {
namespace {

const QString question = QStringLiteral("ask Ondix1: ПРОДОЛЖИТЬ ЭКСПЕРИМЕНТ -> ");
const QString tableHeader =
    QStringLiteral("| № периода      угол       наблюдаемая частота     расчетная частота ");

// The default conditional period: R0 / Vs = 100.000000672258 / 20.
constexpr double Tc = 5.0000000336129;

// A printed text becomes one "| " line per line: an empty first line too, and
// a final CR LF adds none.
TEST(BatchExperiment, PrintsSplitAtEveryLineBreak)
{
    guiApp();
    ExperimentState s;
    DrawingSurface canvas(10, 10);
    ExperimentOptions options;
    Transcript transcript;
    BatchHost host(s, canvas, options, transcript);
    host.printOnReport(ReportPart::block(60), "\r\nA\r\n\r\nB  \r\n"); // 601 - 10 * 60
    host.printOnReport(ReportPart::legendRest(), "C");
    EXPECT_EQ(linesOf(transcript.text()),
              (QStringList{"print 0 1", "| ", "| A", "| ", "| B  ", "print 0 599,3", "| C"}));
}

TEST(BatchExperiment, StartPrintsTheLegendAtItsTwoPositions)
{
    ExperimentScript run({"--answers", ""});
    const QStringList l = run.lines();
    ASSERT_GE(l.size(), 19);
    EXPECT_EQ(l[0], "press start");
    EXPECT_EQ(l[1], "print 0 599,9");
    EXPECT_EQ(l[2], "|         1- приемник  2- источник  i - нимер условного периода");
    EXPECT_EQ(l[3], "print 0 599,3");
    // Lines 2 to 15 of the legend, one "| " line each, trailing blanks kept.
    EXPECT_EQ(l[4], "|  Tn2(i)- время начала передачи сигнала i-го периода");
    EXPECT_EQ(l[6], "|  Tn1(i)- время при приеме сигнала i-го периода, когда источник ");
    EXPECT_EQ(l[7], "|                      начал передачу сигнала следующего периода");
    EXPECT_EQ(l[13], "|  QV1= 0 - угол между скоростью приемника и осью X");
    EXPECT_EQ(l[15], "|  QV2= 0 - угол между скоростью источника и осью X");
    EXPECT_EQ(l[17], "|  Nv0 - количество периодов передатчика в условном периоде ");
    // The default run closes period 1 and asks; No stops it with a report of
    // no period: the table header alone at y = 591.
    EXPECT_EQ(l.mid(18), (QStringList{question + "7", "print 0 591", tableHeader}));
}

TEST(BatchExperiment, RetardedTwoPeriodRunReportsPeriodOne)
{
    ExperimentScript run({"--answers", "y"});
    const QStringList l = run.lines();
    EXPECT_EQ(linesStartingWith(l, "ask "), (QStringList{question + "6", question + "7"}));
    EXPECT_EQ(linesStartingWith(l, "print "),
              (QStringList{"print 0 599,9", "print 0 599,3", "print 0 591", "print 0 581"}));

    const qsizetype block = l.indexOf("print 0 591");
    ASSERT_GE(block, 0);
    ASSERT_EQ(l.size(), block + 1 + 20 + 3);
    const QStringList b = l.mid(block + 1, 20);
    EXPECT_EQ(b[0], "|              обрабатываем сигналы условного периода № 1");
    EXPECT_EQ(b[1], "|  координаты и время источника и приемника для начала и конца");
    EXPECT_EQ(b[2], "|  Tn2(1) = 0        Xn2(1) = 0        Yn2(1) = 0");
    // Tn2(2) = Tc and Xn2(2) = 10 Tc, cut to six decimals.
    EXPECT_EQ(b[3], "|  Tk2(1) = 5       Xk2(1) = 50         Yk2(1) = 0");
    // First close at step 5000: t = 5.000000000000004, the receiver at
    // 56.6025397983226 + 6 t = 86.6025397983..., cut to 86.602539.
    EXPECT_EQ(b[4], "|  Tk1(0) = 5        Xk1(0) = 86,602539        Yk1(0) = 50");
    EXPECT_TRUE(b[5].startsWith("|  Tk1(1) = 8,90")) << b[5];
    EXPECT_EQ(b[6], "| ");
    EXPECT_NEAR(numberAfter(b[7], "|  угол луча зрения в начале приема условного периода = "),
                30.0000002, 1e-7);
    EXPECT_EQ(b[10], "| ");
    EXPECT_EQ(b[11], "|  наблюдаемый условный период на приемнике и реальная частота ");
    EXPECT_TRUE(b[12].startsWith("|  dT= Tk1(1) - Tk1(0) = 3,90")) << b[12];
    EXPECT_EQ(b[15], "|  расчетная реальная частота принимаемого сигнала  ");
    // The line of sight at 30 degrees, as in the calculator's retarded case.
    EXPECT_NEAR(numberAfter(b[16], "|  частота в начале условного периода v1n(1) = "), 0.261097,
                1e-6);
    EXPECT_TRUE(b[18].startsWith("|                         v1(1) = (v1n(i) + v1k(i)) / 2  = "));
    EXPECT_EQ(b[19], "| ");

    EXPECT_EQ(l[block + 21], "print 0 581");
    EXPECT_EQ(l[block + 22], tableHeader);
    EXPECT_TRUE(l[block + 23].startsWith("|    1         30         0,25")) << l[block + 23];

    const ExperimentState& s = run.state();
    EXPECT_EQ(s.k, 2);
    EXPECT_NEAR(s.Tk1(0).value(), 5.000000000000004, 1e-13);
    EXPECT_NEAR(s.Tk1(1).value(), 8.907, 1e-3);
    EXPECT_NEAR(s.Q(1).value(), 30.0000002, 1e-7);
    // After the second jump the model stands at the start of period 3.
    EXPECT_NEAR(s.t.value(), 2 * Tc, 1e-9);
    EXPECT_EQ(s.answer, 7);
    EXPECT_EQ(s.stopRequested, 1);
}

TEST(BatchExperiment, SameMomentFormulasSeeTheSourceAtFiftyMetres)
{
    // Lorentz and shock wave: Q(1) on the line from (50, 0) to (86.6, 50).
    for (const char* formula : {"lorentz", "shockwave"}) {
        ExperimentScript run({"--formula", formula, "--answers", "y"});
        const ExperimentState& s = run.state();
        EXPECT_NEAR(s.Q(1).value(), 53.794, 1e-3) << formula;
        EXPECT_EQ(linesStartingWith(run.lines(), "ask ").size(), 2) << formula;
    }
    ExperimentScript lorentz({"--formula", "lorentz", "--answers", "y"});
    // The calculator's Lorentz figure for the same line of sight.
    EXPECT_NEAR(lorentz.state().v1n(1).value(), 0.233531, 1e-6);
    EXPECT_NEAR(lorentz.state().Tn2(2).value(), Tc, 1e-12);
}

TEST(BatchExperiment, ShockWaveStartsTheNextPeriodAtTheArrival)
{
    ExperimentScript plain({"--formula", "shockwave", "--answers", "y"});
    const ExperimentState& s = plain.state();
    EXPECT_EQ(s.Tn2(2), s.Tk1(0));
    EXPECT_EQ(s.Tn1(1), s.Tk1(0));
    EXPECT_NEAR(s.Xn2(2).value(), 50, 1e-9);

    // +K: the angle follows the retarded rule, the records the shock wave.
    ExperimentScript plusK({"--formula", "shockwave", "--plus-k", "--answers", "y"});
    const ExperimentState& k = plusK.state();
    EXPECT_NEAR(k.Q(1).value(), 30.0000002, 1e-7);
    EXPECT_EQ(k.Tn2(2), k.Tk1(0));

    // +L: the shock-wave angles with the Doppler formula in the report, which
    // for this line of sight is the calculator's Lorentz figure; without it the
    // square-root form gives another frequency.
    ExperimentScript plusL({"--formula", "shockwave", "--plus-l", "--answers", "y"});
    EXPECT_NEAR(plusL.state().Q(1).value(), 53.794, 1e-3);
    EXPECT_NEAR(plusL.state().v1n(1).value(), 0.233531, 1e-6);
    EXPECT_GT(std::abs(s.v1n(1).value() - 0.233531), 0.01);
}

TEST(BatchExperiment, ReportFailureEndsTheRunWithItsMessage)
{
    // Shock wave with a receiver faster than the signal (25 > Vs 20) passing
    // 5 m from a source at rest: as it comes abreast of the source the sine of
    // its angle to the line of sight makes 1 - (s1 V1 / Vs)^2 negative. Periods
    // 1 and 2 report; period 3's end frequency takes the angle of period 4.
    ExperimentScript run({"--formula", "shockwave", "--set", "Text1=40", "--set", "Text5=5",
                          "--set", "Text3=-25", "--set", "Text4=0", "--answers", "yyy"});
    const ExperimentState& s = run.state();
    ASSERT_EQ(s.lastClosed, 4);
    const auto across = [&s](int j) {
        return std::abs(std::sin(s.Qn1(j).value() / s.degPerRad.value())) * 25 / 20;
    };
    ASSERT_LT(across(3), 1);
    ASSERT_GT(across(4), 1);

    const QStringList l = run.lines();
    EXPECT_EQ(l.last(), "message Ondix1: Ошибка в отчете "); // trailing blank kept
    // The legend and blocks 1 and 2: neither the failing block nor the table.
    EXPECT_EQ(linesStartingWith(l, "print ").size(), 4);
    // dT(3) and v1n(3) were stored before the failure, v1k(3) not.
    EXPECT_EQ(s.dT(3).value(), s.Tk1(3).value() - s.Tk1(2).value());
    EXPECT_GT(s.v1n(3).value(), 0);
    EXPECT_EQ(s.v1k(3).value(), 0);
}

TEST(BatchExperiment, AutoRunsWithoutQuestionsUntilStopped)
{
    ExperimentScript run({"--auto", "--stop-after", "7000"});
    const QStringList l = run.lines();
    EXPECT_TRUE(linesStartingWith(l, "ask ").isEmpty());
    EXPECT_TRUE(linesStartingWith(l, "message ").isEmpty());
    // Period 1 closed at step 5000; Stop after step 7000 makes one more step.
    const ExperimentState& s = run.state();
    EXPECT_EQ(s.k, 2);
    EXPECT_NEAR(s.t.value(), 7.001, 1e-9);
    EXPECT_EQ(s.stepCount, 1); // 7001 steps, a display at every 20th
    EXPECT_EQ(s.stopRequested, 1);
    // Period 1 is closed, but its reception ends with the arrival of wavefront
    // 2: nothing to report yet, the table header alone.
    EXPECT_EQ(s.lastClosed, 1);
    EXPECT_EQ(linesStartingWith(l, "print "),
              (QStringList{"print 0 599,9", "print 0 599,3", "print 0 591"}));
}

// --periods ends the run at that close, in Auto and in manual mode: no
// question there, the blocks of the periods before it.
TEST(BatchExperiment, PeriodsEndsTheRunAtThatClose)
{
    for (const bool autoMode : {true, false}) {
        QStringList args{"--periods", "4", "--answers", "yyyyyyyy", "--set", "Text10=0"};
        if (autoMode) args << "--auto";
        ExperimentScript run(args);
        const QStringList l = run.lines();
        EXPECT_EQ(linesStartingWith(l, "ask ").size(), autoMode ? 0 : 3);
        EXPECT_EQ(run.state().k, 4);
        EXPECT_EQ(run.state().lastClosed, 4);
        // The legend's two prints, the blocks of periods 1..3, the table.
        EXPECT_EQ(linesStartingWith(l, "print ").size(), 2 + 3 + 1);
    }
}

TEST(BatchExperiment, StepsCountAgainInEveryRun)
{
    ExperimentScript run({"--run", "start,continue", "--stop-after", "100"});
    const QStringList l = run.lines();
    // Each run stops after its own step 101: no period closes, two reports.
    EXPECT_EQ(linesStartingWith(l, "press "), (QStringList{"press start", "press continue"}));
    EXPECT_TRUE(linesStartingWith(l, "ask ").isEmpty());
    EXPECT_EQ(l.mid(l.indexOf("press continue")),
              (QStringList{"press continue", "print 0 591", tableHeader}));
    EXPECT_NEAR(run.state().t.value(), 0.202, 1e-12);
    EXPECT_EQ(run.state().stepCount, 2);
}

TEST(BatchExperiment, StopAfterZeroNeverStops)
{
    ExperimentScript run({"--auto", "--stop-after", "0", "--set", "Text10=0"});
    // Without Stop the auto run goes on to the close of period 99, the last the
    // tables hold, and reports periods 1 to 98.
    const QStringList l = run.lines();
    EXPECT_TRUE(linesStartingWith(l, "message ").isEmpty());
    const QStringList prints = linesStartingWith(l, "print ");
    ASSERT_EQ(prints.size(), 2 + 98 + 1);
    EXPECT_EQ(prints.last(), "print 0 -389"); // 601 - 10 * 99
    EXPECT_TRUE(l.last().startsWith("|    98         ")) << l.last();
    EXPECT_EQ(run.state().k, 99);
    EXPECT_EQ(run.state().lastClosed, 99);
}

TEST(BatchExperiment, ContinueAfterNoGoesOnWithTheNextPeriod)
{
    // No at the first close, then Continue: the run goes on with period 2 as if
    // Yes had been answered, so its report is that of the Yes run.
    ExperimentScript run({"--run", "start,continue", "--outputs"});
    ExperimentScript yes({"--answers", "y", "--outputs"});
    const QStringList l = run.lines();
    EXPECT_EQ(linesStartingWith(l, "ask "), (QStringList{question + "7", question + "7"}));
    const QStringList afterContinue = l.mid(l.indexOf("press continue") + 1);
    ASSERT_FALSE(afterContinue.isEmpty());
    EXPECT_EQ(afterContinue[0], "output Text20 2"); // k advanced before the run
    const QStringList y = yes.lines();
    EXPECT_EQ(afterContinue.mid(1), y.mid(y.indexOf(question + "6") + 2));
    EXPECT_EQ(run.state().k, 2);
    EXPECT_NEAR(run.state().Tk1(1).value(), 8.907, 1e-3);
}

TEST(BatchExperiment, NC0StepsMakesNC0StepsAndReports)
{
    // Before any start: the all-zero state, nothing moves, and the display of
    // step 20 fails in the frame at scale 0.
    ExperimentScript idle({"--run", "nc0"});
    EXPECT_EQ(idle.lines(), (QStringList{"press nc0", "message Ondix1: Ошибка решения"}));
    EXPECT_EQ(idle.state().NC0, 20);
    EXPECT_EQ(idle.state().k, 0);

    // After a start stopped by No: k advances to 2, seven steps with one
    // display, then a report of period... none yet: the header.
    ExperimentScript after({"--run", "start,nc0", "--set", "Text10=7", "--outputs"});
    const QStringList l = after.lines();
    const QStringList tail = l.mid(l.indexOf("press nc0"));
    EXPECT_EQ(linesStartingWith(tail, "frame").size(), 1);
    EXPECT_EQ(tail.mid(tail.size() - 2), (QStringList{"print 0 591", tableHeader}));
    EXPECT_NEAR(after.state().t.value(), Tc + 7 * 0.001, 1e-12);
    EXPECT_EQ(after.state().NC0, 7);
    EXPECT_EQ(after.state().k, 2);
}

TEST(BatchExperiment, FirstDisplayOnTheZeroStateFailsInTheFrame)
{
    ExperimentScript run({"--run", "nc0", "--set", "Text10=1", "--outputs"});
    EXPECT_EQ(run.lines(),
              (QStringList{"press nc0", "output Text13 0", "output Text15 0", "output Text14 0",
                           "output Text16 0", "output Text17 0", "output Text18 0", "frame",
                           "message Ondix1: Ошибка решения"}));
}

TEST(BatchExperiment, ScaleZeroFailsAtTheFirstFrame)
{
    ExperimentScript run({"--set", "Text19=0", "--outputs"});
    const QStringList l = run.lines();
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l[l.size() - 2], "frame");
    EXPECT_EQ(l.last(), "message Ondix1: Ошибка решения");
    EXPECT_EQ(linesStartingWith(l, "frame").size(), 1);
    EXPECT_EQ(linesStartingWith(l, "print ").size(), 2); // no report
    EXPECT_TRUE(l.contains("output Text17 0,02"));
    EXPECT_EQ(run.state().stepCount, 0);
    EXPECT_EQ(run.state().k, 1);
}

TEST(BatchExperiment, OutputsRecordEveryDisplayAndClose)
{
    ExperimentScript run({"--outputs"});
    const QStringList l = run.lines();
    ASSERT_GE(l.size(), 26);
    // The setup writes k after the legend.
    EXPECT_EQ(l[18], "output Text20 1");
    // The display of step 20, in the order of the display block, then the frame.
    EXPECT_TRUE(l[19].startsWith("output Text13 56,72")) << l[19];
    EXPECT_EQ(l[20], "output Text15 50");
    EXPECT_EQ(l[21], "output Text14 0,2");
    EXPECT_EQ(l[22], "output Text16 0");
    EXPECT_EQ(l[23], "output Text17 0,02");
    EXPECT_TRUE(l[24].startsWith("output Text18 ")) << l[24];
    EXPECT_EQ(l[25], "frame");
    // One display every 20 steps up to the close at step 5000, which displays
    // first; after the No, k is written again.
    EXPECT_EQ(linesStartingWith(l, "frame").size(), 250);
    const qsizetype ask = l.indexOf(question + "7");
    ASSERT_GT(ask, 0);
    EXPECT_EQ(l[ask - 1], "frame");
    EXPECT_EQ(l[ask + 1], "output Text20 1");
}

TEST(BatchExperiment, InputFailureStopsBeforeTheSetup)
{
    const struct
    {
        const char* setting;
        double X1; // stored when Text1 was read before the failing box
    } cases[] = {{"Text9=abc", 86.60254},  {"Text1=", 0},           {"Text10=3000000000", 86.60254},
                 {"Text12=inf", 86.60254}, {"Text5=nan", 86.60254}, {"Text19=1e400", 86.60254}};
    for (const auto& c : cases) {
        ExperimentScript run({"--set", c.setting, "--state"});
        EXPECT_EQ(run.lines(),
                  (QStringList{"press start", "message Ondix1: Введите правильно данные"}))
            << c.setting;
        EXPECT_EQ(run.state().X1.value(), c.X1) << c.setting;
        EXPECT_EQ(run.state().k, 0) << c.setting;
    }
}

TEST(BatchExperiment, SignalSpeedZeroIsRefusedAsInput)
{
    ExperimentScript run({"--set", "Text12=0", "--set", "Text10=20,5"});
    EXPECT_EQ(run.lines(),
              (QStringList{"press start", "message Ondix1: Введите правильно данные"}));
    const ExperimentState& s = run.state();
    EXPECT_EQ(s.scale.value(), 5); // read before Text12
    EXPECT_EQ(s.Vs.value(), 0);    // the refused box and the later ones are not stored
    EXPECT_EQ(s.NC0, 0);
    EXPECT_EQ(s.Tc.value(), 0);
    EXPECT_EQ(s.k, 0);
}

TEST(BatchExperiment, InputsComeFromSetOverTheDefaults)
{
    // The last --set of a box wins; the other boxes keep their defaults.
    ExperimentScript run({"--set", "Text4=3", "--set", "Text4=4", "--set", "Text8=3", "--set",
                          "Text9=1E-4", "--stop-after", "1"});
    const ExperimentState& s = run.state();
    EXPECT_EQ(s.VX2.value(), 4);
    EXPECT_EQ(s.V2.value(), 5);
    EXPECT_NEAR(s.QV2.value(), 36.8698976458416, 1e-12);
    // Stop after step 1 makes one more step: two steps of 1E-4 s at 6 m/s.
    EXPECT_NEAR(s.X1.value(), 56.6025397983226 + 2 * 6e-4, 1e-12);
    EXPECT_EQ(s.Nv0.value(), 1);
    // The legend shows the angle cut to two decimals.
    EXPECT_TRUE(run.lines().contains("|  QV2= 36,86 - угол между скоростью источника и осью X"));
}

} // namespace
} // namespace ondix::batch::test
