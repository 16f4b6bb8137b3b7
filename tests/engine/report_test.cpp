#include "engine/report.h"
#include "tests/support/scriptedhost.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

using namespace ondixtest;

namespace {

const QString header = "№ периода      угол       наблюдаемая частота     расчетная частота ";

QString six(Real x)
{
    return numberText(cutDecimals(x, 1000000));
}

TEST(BuildReport, TwoPeriodRunPrintsTheExactBlockAndTable)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.inputs[InputBox::Text10] = "0";
    host.answers = {Reply::Yes}; // the second question is answered No
    StartExperiment(s, host);
    ASSERT_EQ(s.k, 2);
    ASSERT_EQ(host.prints.size(), 4u); // the legend's two parts, one block, the table

    // Reasoned figures: the schedule gives Tn2(2) = Tc and Xn2(2) = 10 Tc, both
    // cut to whole numbers; the first arrival is at t = 5.000000000000004 with the
    // receiver at 86.6025397983...; wavefront 2 reaches it about 3.907 s after Tc.
    EXPECT_NEAR(s.Tk1(1).value(), 8.9068, 1e-3);
    const double dT = s.Tk1(1).value() - s.Tk1(0).value();
    EXPECT_EQ(s.dT(1).value(), dT);
    // The transmitter periods emitted between wavefronts 1 and 2 (one
    // conditional period, Tc = 5.0000000336129 s at 0.2 Hz) over dT.
    const double observed = (0.2 * (s.Tc.value() - 0)) / dT;
    EXPECT_EQ(s.Tn2(2).value(), s.Tc.value());
    // v1k(1) takes the angles recorded at the close of period 2.
    const double dpr = s.degPerRad.value();
    EXPECT_EQ(s.v1k(1).value(), ((1 - std::cos(s.Qn1(2).value() / dpr) * 6 / 20) * 0.2) /
                                    (1 - std::cos(s.Qn2(2).value() / dpr) * 10 / 20));
    EXPECT_NEAR(s.v1n(1).value(), 0.261097, 1e-5);
    EXPECT_EQ(s.v1(1).value(), (s.v1n(1).value() + s.v1k(1).value()) / 2);

    const QStringList block = {
        "             обрабатываем сигналы условного периода № 1",
        " координаты и время источника и приемника для начала и конца",
        " Tn2(1) = 0        Xn2(1) = 0        Yn2(1) = 0",
        " Tk2(1) = 5       Xk2(1) = 50         Yk2(1) = 0",
        " Tk1(0) = 5        Xk1(0) = 86,602539        Yk1(0) = 50",
        " Tk1(1) = " + six(s.Tk1(1)) + "        Xk1(1) = " + six(s.Xk1(1)) + "        Yk1(1) = 50",
        "",
        " угол луча зрения в начале приема условного периода = " + numberText(s.Q(1)),
        " отклонение скорости приемника Qn1(1) = " + numberText(s.Qn1(1)),
        " отклонение скорости источника  Qn2(1) = " + numberText(s.Qn2(1)),
        "",
        " наблюдаемый условный период на приемнике и реальная частота ",
        " dT= Tk1(1) - Tk1(0) = " + numberText(dT),
        " v(1) = Nv0/dT= " + numberText(observed),
        "",
        " расчетная реальная частота принимаемого сигнала  ",
        " частота в начале условного периода v1n(1) = " + numberText(s.v1n(1)),
        " частота в конце условного периода   v1k(1) = " + numberText(s.v1k(1)),
        "                        v1(1) = (v1n(i) + v1k(i)) / 2  = " + numberText(s.v1(1)),
        "",
    };
    EXPECT_EQ(host.prints[2].part, ReportPart::block(1));
    EXPECT_EQ(host.prints[2].text, block.join("\r\n") + "\r\n");
    EXPECT_NEAR(s.Xk1(1).value(), 86.60254 + 6 * (s.Tk1(1).value() - s.Tc.value()), 1e-6);

    // The angle 30.0000002 is cut to "30" in the table.
    EXPECT_EQ(host.prints[3].part, ReportPart::closingTable(1));
    EXPECT_EQ(host.prints[3].text, header + "\r\n" + "   1         30         " +
                                       numberText(observed) + "        " + numberText(s.v1(1)) +
                                       "\r\n");
}

// A stopped experiment of two reported periods with chosen angles.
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
    return s;
}

struct Frequencies
{
    double v1n, v1k;
};

Frequencies reportWith(FormulaMode mode, int check2, int check3)
{
    ExperimentState s = recordedState();
    ScriptedHost host(s);
    host.formula.mode = mode;
    host.formula.check2 = check2;
    host.formula.check3 = check3;
    BuildReport(s, host);
    EXPECT_TRUE(host.messages.empty());
    return {s.v1n(2).value(), s.v1k(2).value()};
}

TEST(BuildReport, FormulaChoice)
{
    const double dpr = 180 / 3.14159265359;
    // The Doppler formula for period 2: angles of periods 2 and 3.
    const double dopplerN =
        ((1 - std::cos(40 / dpr) * 6 / 20) * 0.2) / (1 - std::cos(20 / dpr) * 10 / 20);
    // The shock-wave form: sqrt(1 - (s V / Vs)^2) - c V / Vs for each body.
    const auto w = [dpr](double angle, double v) {
        const double a = std::sin(angle / dpr) * v / 20;
        return std::sqrt(1 - a * a) - std::cos(angle / dpr) * v / 20;
    };
    const double shockN = w(40, 6) * 0.2 / w(20, 10);
    const double shockK = w(50, 6) * 0.2 / w(25, 10);

    const Frequencies retarded = reportWith(FormulaMode::Retarded, 0, 0);
    EXPECT_EQ(retarded.v1n, dopplerN);
    const Frequencies lorentz = reportWith(FormulaMode::Lorentz, 1, 1);
    EXPECT_EQ(lorentz.v1n, retarded.v1n);
    EXPECT_EQ(lorentz.v1k, retarded.v1k);

    const Frequencies shock = reportWith(FormulaMode::ShockWave, 0, 0);
    EXPECT_EQ(shock.v1n, shockN);
    EXPECT_EQ(shock.v1k, shockK);
    EXPECT_NE(shock.v1n, retarded.v1n);
    for (auto [c2, c3] : {std::pair{1, 0}, std::pair{0, 1}}) {
        const Frequencies f = reportWith(FormulaMode::ShockWave, c2, c3);
        EXPECT_EQ(f.v1n, retarded.v1n);
        EXPECT_EQ(f.v1k, retarded.v1k);
    }
}

TEST(BuildReport, BlocksFallTenUnitsApartAndTheTableCutsAngles)
{
    ExperimentState s = recordedState();
    ScriptedHost host(s);
    BuildReport(s, host);
    ASSERT_EQ(host.prints.size(), 3u);
    EXPECT_EQ(host.prints[0].part, ReportPart::block(1));
    EXPECT_EQ(host.prints[1].part, ReportPart::block(2));
    EXPECT_EQ(host.prints[2].part, ReportPart::closingTable(2));
    EXPECT_TRUE(host.prints[1].text.contains(" Tk1(1) = 9        Xk1(1) = 0"));
    EXPECT_TRUE(host.prints[1].text.contains(" dT= Tk1(2) - Tk1(1) = 3,5\r\n"));
    const QStringList rows = host.prints[2].text.split("\r\n");
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[1].startsWith("   1         53,79         0,25        ")) << rows[1];
    EXPECT_TRUE(rows[2].startsWith("   2         53,79         ")) << rows[2];
    EXPECT_EQ(s.dT(1).value(), 4);
    EXPECT_EQ(s.dT(2).value(), 3.5);
}

TEST(BuildReport, NothingToReportPrintsTheHeaderAlone)
{
    for (std::int32_t k : {0, 1}) {
        ExperimentState s = recordedState();
        s.lastClosed = k;
        s.dT(1) = 7;
        ScriptedHost host(s);
        BuildReport(s, host);
        ASSERT_EQ(host.prints.size(), 1u);
        EXPECT_EQ(host.prints[0].part, ReportPart::closingTable(0));
        EXPECT_EQ(host.prints[0].text, header + "\r\n");
        EXPECT_EQ(s.dT(1).value(), 7); // no entry written
    }
}

TEST(BuildReport, ShockWaveSquareRootFailureEndsTheReport)
{
    // The receiver is faster than the signal and crosses the line of sight at
    // period 3: the square root's argument is 1 - (30 / 20)^2 < 0.
    ExperimentState s = recordedState();
    s.V1 = 30;
    s.Qn1(1) = 0, s.Qn1(2) = 0, s.Qn1(3) = 90;
    s.v1k(2) = 123, s.v1(2) = 456;
    ScriptedHost host(s);
    host.formula.mode = FormulaMode::ShockWave;
    BuildReport(s, host);

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, "Ошибка в отчете ");
    EXPECT_EQ(host.messages[0].title, "Ondix1");
    ASSERT_EQ(host.prints.size(), 1u); // block 1 only, no table
    EXPECT_EQ(host.reports, 0);        // not built in full
    EXPECT_EQ(host.prints[0].part, ReportPart::block(1));
    EXPECT_EQ(s.dT(2).value(), 3.5);  // stored before the failure
    EXPECT_NE(s.v1n(2).value(), 0);   // so was the start frequency
    EXPECT_EQ(s.v1k(2).value(), 123); // the failing statement stores nothing
    EXPECT_EQ(s.v1(2).value(), 456);
}

TEST(BuildReport, ShockWaveWithEitherBoxSkipsTheSquareRootForm)
{
    // The geometry above, whose square-root form fails at period 3: +К or +Л
    // replaces that form by the Doppler formula, so it is not computed and the
    // report is built in full with the Doppler values.
    for (CheckBox box : {CheckBox::Check2, CheckBox::Check3}) {
        ExperimentState s = recordedState();
        s.V1 = 30;
        s.Qn1(1) = 0, s.Qn1(2) = 0, s.Qn1(3) = 90;
        ScriptedHost host(s);
        host.formula.mode = FormulaMode::ShockWave;
        host.formula.setChecked(box, true);
        BuildReport(s, host);

        EXPECT_TRUE(host.messages.empty()) << checkBoxName(box);
        EXPECT_EQ(host.reports, 1) << checkBoxName(box);
        const double dpr = s.degPerRad.value();
        const double V2 = s.V2.value();
        // cos(90°) with the 12-digit Pi is not quite 0.
        const double c1 = std::cos(90 / dpr), c2 = std::cos(s.Qn2(3).value() / dpr);
        EXPECT_EQ(s.v1k(2).value(), ((1 - c1 * 30 / 20) * 0.2) / (1 - c2 * V2 / 20))
            << checkBoxName(box);
    }
}

// A host that shows no report gets none of its text, yet the periods are
// evaluated and stored as for one that does, and fail the same way.
TEST(BuildReport, AHostWithoutAReportGetsTheSameStateAndFailuresWithoutItsText)
{
    const auto build = [](bool report, bool failing) {
        ExperimentState s = recordedState();
        if (failing) {
            s.V1 = 30;
            s.Qn1(1) = 0, s.Qn1(2) = 0, s.Qn1(3) = 90;
        }
        ScriptedHost host(s);
        host.report = report;
        host.formula.mode = failing ? FormulaMode::ShockWave : FormulaMode::Retarded;
        BuildReport(s, host);
        return std::make_tuple(s, host.prints.size(), host.reports, host.messages.size());
    };
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing" : "whole");
        const auto [shown, shownPrints, shownReports, shownMessages] = build(true, failing);
        const auto [quiet, quietPrints, quietReports, quietMessages] = build(false, failing);
        EXPECT_GT(shownPrints, 0u);
        EXPECT_EQ(quietPrints, 0u);
        EXPECT_EQ(quietReports, shownReports);
        EXPECT_EQ(quietMessages, shownMessages);
        EXPECT_EQ(quietMessages, failing ? 1u : 0u);
        for (std::int32_t i = 0; i <= 4; ++i) {
            EXPECT_EQ(quiet.dT(i).value(), shown.dT(i).value()) << i;
            EXPECT_EQ(quiet.v1n(i).value(), shown.v1n(i).value()) << i;
            EXPECT_EQ(quiet.v1k(i).value(), shown.v1k(i).value()) << i;
            EXPECT_EQ(quiet.v1(i).value(), shown.v1(i).value()) << i;
        }
    }
}

TEST(BuildReport, EqualReceptionTimesFailAfterStoringTheZeroPeriod)
{
    ExperimentState s = recordedState();
    s.Tk1(1) = 5;
    s.dT(1) = 9;
    ScriptedHost host(s);
    BuildReport(s, host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, "Ошибка в отчете ");
    EXPECT_TRUE(host.prints.empty());
    EXPECT_EQ(s.dT(1).value(), 0);
}

TEST(BuildReport, ASignalSpeedOfZeroFails)
{
    ExperimentState s = recordedState();
    s.Vs = 0;
    ScriptedHost host(s);
    BuildReport(s, host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].prompt, "Ошибка в отчете ");
}

} // namespace
