#include "engine/exactexperiment.h"
#include "engine/periodvalues.h"
#include "tests/physics/exactdoppler.h"
#include "tests/physics/inputtexts.h"
#include "tests/support/scriptedhost.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace ondixtest;

namespace {

// The formula and the check boxes of a run; the other boxes keep the window's
// defaults.
struct Formula
{
    FormulaMode mode = FormulaMode::Retarded;
    bool autoMode = false;
    bool plusK = false;
    bool plusL = false;
};

void setInputs(ScriptedHost& host, const Inputs& in, const Formula& f)
{
    setPositionTexts(host.inputs, in);
    host.inputs[InputBox::Text10] = "0";
    host.formula.mode = f.mode;
    host.formula.check1 = f.autoMode;
    host.formula.check2 = f.plusK;
    host.formula.check3 = f.plusL;
}

ExactExperiment exactRun(const Inputs& in, const Formula& f, int periods)
{
    ExperimentState unused = loadedState();
    ScriptedHost host(unused);
    setInputs(host, in, f);
    return ExactRun(host, periods);
}

// ---------------------------------------------------------------------------
// Hand-derived cases.

// Along the X axis, fronts leave every Tc; with the receiver on +X and the
// velocities counted positive towards +X, they arrive Tc (Vs - v_s) / (Vs - v_r)
// apart, so every period is heard at f0 (Vs - v_r) / (Vs - v_s), and the
// Doppler formula on the exact angles (0 and 180 degrees) gives the same.
TEST(ExactExperiment, LongitudinalCasesGiveTheTextbookFrequency)
{
    struct Case
    {
        const char* name;
        Inputs in;
        double vr, vs;
    };
    const Case cases[] = {
        {"both at rest, 200 m apart", {"200", "0", "0", "0", "0", "0", "0", "0"}, 0, 0},
        {"receiver approaches", {"100", "0", "-6", "0", "0", "0", "0", "0"}, -6, 0},
        {"receiver recedes", {"100", "0", "6", "0", "0", "0", "0", "0"}, 6, 0},
        {"source approaches", {"100", "0", "0", "0", "0", "0", "6", "0"}, 0, 6},
        {"source recedes", {"100", "0", "0", "0", "0", "0", "-6", "0"}, 0, -6},
        // The source overtakes the receiver at 5 Tc.
        {"both moving", {"200", "0", "5", "0", "0", "0", "8", "0"}, 5, 8},
        // Near the signal's speed the arrival is the root that cancels in the
        // textbook form of the quadratic; the speed's square is exact.
        {"receiver recedes near the signal's speed",
         {"100", "0", "19,9375", "0", "0", "0", "0", "0"},
         19.9375,
         0},
    };
    for (const Formula f : {Formula{FormulaMode::Retarded}, Formula{FormulaMode::Lorentz},
                            Formula{FormulaMode::Retarded, true}}) {
        for (const Case& c : cases) {
            const ExactExperiment run = exactRun(c.in, f, 2);
            const std::string what = std::string(c.name) + ", mode " + std::to_string(int(f.mode));
            ASSERT_FALSE(run.failed()) << what << ": " << run.failure.toStdString();
            ASSERT_EQ(run.rows.size(), 2u) << what;
            const double textbook = 0.2 * (20 - c.vr) / (20 - c.vs);
            for (const PeriodValues& row : run.rows) {
                EXPECT_NEAR(row.v.value(), textbook, 1e-14 * textbook)
                    << what << " period " << row.i;
                // cos 180 degrees with the 12-digit Pi is -1 to about 1e-23.
                EXPECT_NEAR(row.v1.value(), textbook, 1e-12) << what << " period " << row.i;
            }
            // The first front, from the source's start, meets the receiver
            // where it is: Vs ta = |X1(ta) - 0| on the X axis.
            const ExperimentState& s = run.s;
            EXPECT_NEAR(20 * s.Tk1(0).value(), std::abs(s.Xk1(0).value()), 1e-12) << what;
        }
    }
}

// A source at 12 m/s along y = 0 passes under a receiver at rest at (0, 40):
// fronts leave at (j - 1) Tc from (-30 + 12 te, 0) and arrive
// te + hypot(-30 + 12 te, 40) / 20 later; front 2 leaves from below the
// receiver (12 Tc = 30.0000003), so its line of sight is at 90 degrees to the
// source's velocity and the Doppler formula gives no shift.
TEST(ExactExperiment, TransversePassOfTheSource)
{
    const ExactExperiment run = exactRun({"0", "40", "0", "0", "-30", "0", "12", "0"}, {}, 2);
    ASSERT_FALSE(run.failed()) << run.failure.toStdString();
    const double Tc = run.s.Tc.value();
    EXPECT_DOUBLE_EQ(Tc, 50 * 1.00000001 / 20);
    auto arrival = [Tc](int j) {
        const double te = (j - 1) * Tc;
        return te + std::hypot(-30 + 12 * te, 40) / 20;
    };
    for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(run.s.Tk1(j - 1).value(), arrival(j), 1e-13) << "front " << j;
    for (int i = 1; i <= 2; ++i)
        EXPECT_NEAR(run.rows[i - 1].v.value(), 0.2 * Tc / (arrival(i + 1) - arrival(i)), 1e-13);
    EXPECT_NEAR(run.s.Q(2).value(), 90, 1e-5);
    EXPECT_NEAR(run.rows[1].v1n.value(), 0.2, 1e-7);
    // Approaching, then receding: 0.25 and 0.1667 Hz, near enough.
    EXPECT_NEAR(run.rows[0].v.value(), 0.25, 1e-6);
    EXPECT_NEAR(run.rows[1].v.value(), 0.2 * 2.5 / 3, 1e-6);
}

// In the shock wave each front leaves at the arrival of the one before, from
// where the source is then: for a receiver receding at 6 m/s from a source at
// rest every arrival interval is 20 / 14 of the one before, and every period
// is heard at 14 / 20 of 0.2 Hz.
TEST(ExactExperiment, ShockWaveChainsEachEmissionToThePreviousArrival)
{
    const ExactExperiment run =
        exactRun({"100", "0", "6", "0", "0", "0", "0", "0"}, {FormulaMode::ShockWave}, 4);
    ASSERT_FALSE(run.failed()) << run.failure.toStdString();
    const ExperimentState& s = run.s;
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(s.Tn2(j + 1).value(), s.Tk1(j - 1).value()) << j;
        EXPECT_EQ(s.Tn1(j).value(), s.Tk1(j - 1).value()) << j;
        EXPECT_EQ(s.Xn2(j + 1).value(), s.Xk2(j).value()) << j;
        EXPECT_EQ(s.Xn1(j).value(), s.Xk1(j - 1).value()) << j;
    }
    // The first arrival: 20 t = x0 + 6 t from the moved-back start x0.
    EXPECT_NEAR(s.Tk1(0).value(), s.Xn1(0).value() / 14, 1e-12);
    for (const PeriodValues& row : run.rows)
        EXPECT_NEAR(row.v.value(), 0.14, 1e-12) << row.i;
}

// Every mode's records at the exact moments: the line of sight of Retarded
// joins the emission point and the receiver at the arrival, that of Lorentz
// the bodies at Tn1(j) = j Tc, and the positions are start + velocity t.
TEST(ExactExperiment, RecordsFollowEachModesDefinition)
{
    const Inputs oblique = {"40", "-70", "-3", "4", "5", "10", "2", "-5"};
    for (FormulaMode mode : {FormulaMode::Retarded, FormulaMode::Lorentz, FormulaMode::ShockWave}) {
        for (bool plusK : {false, true}) {
            const ExactExperiment run = exactRun(oblique, {mode, false, plusK}, 3);
            ASSERT_FALSE(run.failed());
            const ExperimentState& s = run.s;
            const double X1 = s.Xn1(0).value(), Y1 = s.Yn1(0).value();
            for (int j = 1; j <= 4; ++j) {
                const std::string what = "mode " + std::to_string(int(mode)) +
                                         (plusK ? " +K" : "") + " front " + std::to_string(j);
                const double te = s.Tn2(j).value(), ta = s.Tk1(j - 1).value();
                const double ex = 5 + 2 * te, ey = 10 - 5 * te;
                EXPECT_NEAR(s.Xn2(j).value(), ex, 1e-12) << what;
                EXPECT_NEAR(s.Yn2(j).value(), ey, 1e-12) << what;
                const double rx = X1 - 3 * ta, ry = Y1 + 4 * ta;
                EXPECT_NEAR(s.Xk1(j - 1).value(), rx, 1e-12) << what;
                EXPECT_NEAR(s.Yk1(j - 1).value(), ry, 1e-12) << what;
                EXPECT_NEAR(std::hypot(rx - ex, ry - ey), 20 * (ta - te), 1e-10) << what;
                EXPECT_NEAR(s.Xk2(j).value(), 5 + 2 * ta, 1e-12) << what;
                double lx = rx - ex, ly = ry - ey; // Retarded
                const bool retarded =
                    mode == FormulaMode::Retarded || (mode == FormulaMode::ShockWave && plusK);
                if (!retarded) {
                    const double T = mode == FormulaMode::Lorentz ? j * s.Tc.value() : ta;
                    lx = (X1 - 3 * T) - (5 + 2 * T), ly = (Y1 + 4 * T) - (10 - 5 * T);
                }
                double q = std::atan2(ly, lx) * 180 / M_PI;
                if (q < 0) q += 360;
                EXPECT_NEAR(s.Q(j).value(), q, 1e-8) << what; // the 12-digit Pi
                EXPECT_EQ(s.Qn1(j).value(), s.Q(j).value() - s.QV1.value()) << what;
                EXPECT_EQ(s.Qn2(j).value(), s.Q(j).value() - s.QV2.value()) << what;
            }
        }
    }
}

// The failures: a front that never reaches the receiver names its period;
// the others carry the stepped experiment's messages.
TEST(ExactExperiment, FailuresCarryTheirMessages)
{
    struct Case
    {
        const char* name;
        Inputs in;
        Formula f;
        const char* box; // a text to set, or null
        const char* text;
        const char* message;
        std::size_t rows;
        int periods = 2;
    };
    const Case cases[] = {
        // A receiver at 25 m/s, faster than the signal, meets fronts 1 and 2
        // while it comes towards the source, passes it at t = 9 s and outruns
        // front 3, emitted at t = 10 s.
        {"outrun",
         {"100", "0", "-25", "0", "0", "0", "0", "0"},
         {},
         nullptr,
         nullptr,
         "Сигнал периода № 3 никогда не достигает приемника",
         0},
        // Front 1 always meets the receiver, which is at its input position,
        // R0 / 1.00000001 from the source's start, at Tc; a receiver that
        // recedes faster than the signal outruns front 2.
        {"outrun after the first front",
         {"100", "0", "30", "0", "0", "0", "0", "0"},
         {},
         nullptr,
         nullptr,
         "Сигнал периода № 2 никогда не достигает приемника",
         0},
        // A receiver at exactly the signal's speed across the line of sight:
        // front 2 leaves at Tc from 100 m straight beside it and never gains.
        {"at the signal's speed across",
         {"100", "0", "0", "20", "0", "0", "0", "0"},
         {},
         nullptr,
         nullptr,
         "Сигнал периода № 2 никогда не достигает приемника",
         0},
        // Bodies at one point: Tc = 0, every front arrives at time 0, dT = 0.
        {"one point",
         {"0", "0", "6", "0", "0", "0", "10", "0"},
         {},
         nullptr,
         nullptr,
         "Ошибка в отчете ",
         1},
        {"no number",
         {"100", "0", "6", "0", "0", "0", "0", "0"},
         {},
         "Text4",
         "x",
         "Введите правильно данные",
         0},
        {"zero step",
         {"100", "0", "6", "0", "0", "0", "0", "0"},
         {},
         "Text9",
         "0",
         "Введите правильно данные",
         0},
        // Tc = R0 / Vs overflows.
        {"overflow",
         {"1E150", "0", "6", "0", "0", "0", "0", "0"},
         {},
         "Text12",
         "1E-200",
         "Ошибка решения",
         0},
        // A receiver at 30 m/s passing 100 m from the source: fronts 1 to 4
        // meet it at x = 1000, 391, 137 and -15, where sin Qn1 * 30 / 20 is
        // about 1.5, so the square root of the shock-wave form fails for
        // v1k(3). +Л replaces that form.
        {"square root",
         {"1000", "100", "-30", "0", "0", "0", "0", "0"},
         {FormulaMode::ShockWave},
         nullptr,
         nullptr,
         "Ошибка в отчете ",
         3,
         3},
        {"square root replaced",
         {"1000", "100", "-30", "0", "0", "0", "0", "0"},
         {FormulaMode::ShockWave, false, false, true},
         nullptr,
         nullptr,
         "",
         3,
         3},
    };
    for (const Case& c : cases) {
        ExperimentState unused = loadedState();
        ScriptedHost host(unused);
        setInputs(host, c.in, c.f);
        if (c.box) host.inputs[*inputBoxNamed(c.box)] = c.text;
        const ExactExperiment run = ExactRun(host, c.periods);
        EXPECT_EQ(run.failure, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(run.rows.size(), c.rows) << c.name;
        if (!run.rows.empty()) {
            EXPECT_EQ(run.rows.back().failed(), run.failed()) << c.name;
        }
        EXPECT_TRUE(host.messages.empty()) << c.name; // no message box
        EXPECT_TRUE(host.prints.empty()) << c.name;   // no legend
    }
}

// The exact experiment is the same wherever the geometry stands: the default
// geometry with values a double holds exactly, moved by 0, 1e6 and 1e7 m.
TEST(ExactExperiment, OffsetFromTheOriginLosesNoDigits)
{
    const auto shifted = [](double x, double offset) {
        return QString::number(x + offset, 'g', 17).toStdString();
    };
    for (FormulaMode mode : {FormulaMode::Retarded, FormulaMode::Lorentz, FormulaMode::ShockWave}) {
        std::vector<double> reference;
        for (double offset : {0.0, 1e6, 1e7}) {
            const std::string X1 = shifted(86.5, offset), Y1 = shifted(50, offset);
            const std::string X2 = shifted(0, offset), Y2 = shifted(0, offset);
            const ExactExperiment run = exactRun(
                {X1.c_str(), Y1.c_str(), "6", "0", X2.c_str(), Y2.c_str(), "10", "0"}, {mode}, 8);
            ASSERT_FALSE(run.failed()) << offset;
            for (std::size_t i = 0; i < run.rows.size(); ++i) {
                const double v = run.rows[i].v.value();
                if (reference.size() <= i) {
                    reference.push_back(v);
                }
                EXPECT_NEAR(v, reference[i], 1e-12 * reference[i])
                    << "mode " << int(mode) << " offset " << offset << " period " << i + 1;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The exact experiment as the limit of the stepped one.

struct Stepped
{
    ExperimentState s = loadedState();
    std::vector<double> v; // the observed frequencies the report computed

    Stepped(const Inputs& in, const Formula& f, const char* dt, int periods)
    {
        ScriptedHost host(s);
        setInputs(host, in, f);
        host.inputs[InputBox::Text9] = dt;
        host.report = false;
        host.answers = std::deque<Reply>(periods, Reply::Yes);
        host.onPump = [this, periods](int) {
            if (s.lastClosed > periods) StopExperiment(s);
        };
        StartExperiment(s, host);
        EXPECT_TRUE(host.messages.empty());
        for (int i = 1; i <= periods; ++i)
            v.push_back(observedFrequency(s, i).value());
    }
};

const Inputs limitGeometries[] = {
    {"100", "0", "-6", "0", "0", "0", "0", "0"},
    {"100", "0", "0", "0", "0", "0", "6", "0"},
    {"-30", "60", "8", "0", "0", "0", "0", "0"},
    {"0", "80", "0", "0", "-30", "0", "8", "0"},
    {"86,60254", "50", "6", "0", "0", "0", "10", "0"},
    {"40", "-70", "-3", "4", "5", "10", "2", "-5"},
    {"40", "5", "-12", "0", "0", "0", "0", "0"},
    {"100", "0", "0", "0", "0", "0", "-30", "0"},
};

// For every geometry and mode, the stepped v(i) tends to v*(i) at first order
// as dt halves: the relative error stays under a few dt / dT(i) and shrinks
// with the step. On the fixed schedule every record of the stepped tables
// lies within a step of the exact one (a detection is at most one step late).
TEST(ExactExperiment, IsTheLimitOfTheSteppedExperiment)
{
    const int periods = 3;
    const Formula formulas[] = {{FormulaMode::Retarded},
                                {FormulaMode::Lorentz},
                                {FormulaMode::Retarded, true},
                                {FormulaMode::ShockWave},
                                {FormulaMode::ShockWave, false, true}};
    const char* const steps[] = {"4E-3", "1E-3", "2,5E-4"};
    for (const Inputs& g : limitGeometries) {
        for (const Formula& f : formulas) {
            const ExactExperiment exact = exactRun(g, f, periods);
            const std::string what = std::string(g.X1) + " " + g.Y1 + " " + g.VX1 + " " + g.VX2 +
                                     ", mode " + std::to_string(int(f.mode)) +
                                     (f.autoMode ? " auto" : "");
            ASSERT_FALSE(exact.failed()) << what << ": " << exact.failure.toStdString();
            for (const char* dt : steps) {
                const Stepped run(g, f, dt, periods);
                const double step = readNumber(dt).value();
                for (int i = 1; i <= periods; ++i) {
                    const double truth = exact.rows[i - 1].v.value();
                    const double e = std::abs(run.v[i - 1] - truth) / truth;
                    // In the shock wave each late detection delays every later
                    // emission: the bound grows with the period.
                    const double few = f.mode == FormulaMode::ShockWave ? 3.0 * (i + 1) : 3.0;
                    EXPECT_LE(e, few * step / exact.s.dT(i).value())
                        << what << " dt " << dt << " period " << i;
                }
                if (f.mode == FormulaMode::ShockWave) continue;
                const ExperimentState& s = run.s;
                const ExperimentState& x = exact.s;
                for (int j = 1; j <= periods + 1; ++j) {
                    EXPECT_EQ(s.Tn2(j), x.Tn2(j)) << what << " front " << j;
                    const double late = s.Tk1(j - 1).value() - x.Tk1(j - 1).value();
                    EXPECT_GE(late, -1e-9) << what << " dt " << dt << " front " << j;
                    EXPECT_LE(late, step + 1e-9) << what << " dt " << dt << " front " << j;
                    const double moved = 30 * step + 1e-9; // no body is faster than 30 m/s
                    EXPECT_NEAR(s.Xk1(j - 1).value(), x.Xk1(j - 1).value(), moved) << what;
                    EXPECT_NEAR(s.Yk1(j - 1).value(), x.Yk1(j - 1).value(), moved) << what;
                    EXPECT_NEAR(s.Xk2(j).value(), x.Xk2(j).value(), moved) << what;
                    EXPECT_NEAR(s.Yk2(j).value(), x.Yk2(j).value(), moved) << what;
                    // Lorentz joins the bodies at the scheduled Tn1(j), which
                    // no step moves; Retarded ends its line where the receiver
                    // was detected, at most `moved` from the exact point and
                    // Vs (ta - te) from the emission point.
                    double turn = 1e-9;
                    if (f.mode == FormulaMode::Retarded) {
                        const double R = 20 * (x.Tk1(j - 1).value() - x.Tn2(j).value());
                        turn += moved / R * 180 / M_PI;
                    }
                    double dQ = std::abs(s.Q(j).value() - x.Q(j).value());
                    dQ = std::min(dQ, 360 - dQ); // across 0 degrees
                    EXPECT_LE(dQ, turn) << what << " dt " << dt << " front " << j;
                }
            }
        }
    }
}

// The exact arrivals against the independent solver of the test suite.
TEST(ExactExperiment, ArrivalsAgreeWithTheIndependentSolver)
{
    for (const Inputs& g : limitGeometries) {
        for (FormulaMode mode : {FormulaMode::Retarded, FormulaMode::ShockWave}) {
            const ExactExperiment run = exactRun(g, {mode}, 4);
            ASSERT_FALSE(run.failed());
            const ExperimentState& s = run.s;
            for (int j = 1; j <= 5; ++j) {
                const double oracle = exact::arrival(
                    {s.Xn1(0).value(), s.Yn1(0).value()}, {s.VX1.value(), s.VY1.value()}, 20,
                    s.Tn2(j).value(), {s.Xn2(j).value(), s.Yn2(j).value()});
                EXPECT_NEAR(s.Tk1(j - 1).value(), oracle, 1e-11 * (1 + oracle))
                    << g.X1 << " " << g.VX1 << " mode " << int(mode) << " front " << j;
            }
        }
    }
}

} // namespace
