#include "tests/physics/exactdoppler.h"
#include "tests/physics/inputtexts.h"
#include "tests/support/scriptedhost.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ondixtest;

namespace {

using exact::Vec;

// ---------------------------------------------------------------------------
// The exact solver itself, against textbook figures.

TEST(ExactDoppler, LongitudinalArrivalsGiveTheTextbookFrequency)
{
    // Fronts leave a source moving along X at v_s every 5 s (0.2 Hz) towards or
    // away from a receiver moving along X at v_r: the arrivals come
    // 5 (Vs - v_s) / (Vs - v_r) apart, so f = f0 (Vs - v_r) / (Vs - v_s), with
    // the velocities counted positive towards +X and the receiver on +X.
    struct Case
    {
        double vr, vs, f;
    };
    const Case cases[] = {{-6, 0, 0.2 * 26 / 20},
                          {6, 0, 0.2 * 14 / 20},
                          {0, 6, 0.2 * 20 / 14},
                          {0, -6, 0.2 * 20 / 26},
                          {5, 5, 0.2}};
    for (const Case& c : cases) {
        const Vec P{300, 0}, V{c.vr, 0};
        const double a1 = exact::arrival(P, V, 20, 0, {0, 0});
        const double a2 = exact::arrival(P, V, 20, 5, {c.vs * 5, 0});
        EXPECT_NEAR(0.2 * 5 / (a2 - a1), c.f, 1e-12) << c.vr << " " << c.vs;
    }
}

TEST(ExactDoppler, ArrivalLiesOnTheFront)
{
    const Vec P{-40, 60}, V{8, -3}, E{5, -7};
    const double t = exact::arrival(P, V, 20, 2.5, E);
    const double dx = P.x + V.x * t - E.x, dy = P.y + V.y * t - E.y;
    EXPECT_NEAR(std::hypot(dx, dy), 20 * (t - 2.5), 1e-9);
    // A receiver outrunning the signal straight away is never reached.
    EXPECT_TRUE(std::isnan(exact::arrival({10, 0}, {30, 0}, 20, 0, {0, 0})));
}

// ---------------------------------------------------------------------------
// The engine against the exact solution.

enum class Mode { ManualRetarded, Auto, AutoDisplayed, ShockWave };

const char* runName(Mode r)
{
    switch (r) {
    case Mode::ManualRetarded:
        return "manual retarded";
    case Mode::Auto:
        return "auto, NC0 0";
    case Mode::AutoDisplayed:
        return "auto, NC0 20";
    case Mode::ShockWave:
        return "shock wave";
    }
    return "";
}

struct Geometry
{
    const char* name;
    Inputs in;
};

const Geometry geometries[] = {
    {"receiver approaches a source at rest", "100", "0", "-6", "0", "0", "0", "0", "0"},
    {"receiver recedes from a source at rest", "100", "0", "6", "0", "0", "0", "0", "0"},
    {"source approaches a receiver at rest", "100", "0", "0", "0", "0", "0", "6", "0"},
    {"source recedes from a receiver at rest", "100", "0", "0", "0", "0", "0", "-6", "0"},
    {"receiver crosses the line of sight", "-30", "60", "8", "0", "0", "0", "0", "0"},
    {"source crosses the line of sight", "0", "80", "0", "0", "-30", "0", "8", "0"},
    {"oblique, both moving", "86,60254", "50", "6", "0", "0", "0", "10", "0"},
    {"oblique in Y as well", "40", "-70", "-3", "4", "5", "10", "2", "-5"},
    {"receiver flies by the source", "40", "5", "-12", "0", "0", "0", "0", "0"},
    {"supersonic source receding", "100", "0", "0", "0", "0", "0", "-30", "0"},
    {"both at rest, 200 m apart", "200", "0", "0", "0", "0", "0", "0", "0"},
};

// One engine run of a geometry: the state and the frequencies its reports printed.
struct EngineRun
{
    ExperimentState s = loadedState();
    ScriptedHost host{s};

    EngineRun(const Geometry& g, Mode run)
    {
        setPositionTexts(host.inputs, g.in);
        host.inputs[InputBox::Text10] = run == Mode::AutoDisplayed ? "20" : "0";
        host.formula.mode = run == Mode::ShockWave ? FormulaMode::ShockWave : FormulaMode::Retarded;
        host.formula.check1 = run == Mode::ManualRetarded ? 0 : 1;
    }

    // Runs until `periods` periods can be reported: until the close of period
    // periods + 1, which ends the reception of period `periods`.
    void startAndReport(int periods)
    {
        host.answers = std::deque<Reply>(periods, Reply::Yes); // then No
        host.onPump = [this, periods](int) {
            if (s.lastClosed > periods) StopExperiment(s);
        };
        StartExperiment(s, host);
    }

    // The v(i) printed in the last report, block by block.
    std::vector<double> reportedFrequencies() const
    {
        std::vector<double> v;
        for (const Print& p : host.prints) {
            const qsizetype at = p.text.indexOf(") = Nv0/dT= ");
            if (at < 0) continue;
            const qsizetype from = at + 12;
            const qsizetype end = p.text.indexOf("\r\n", from);
            const QString head = p.text.left(p.text.indexOf("\r\n"));
            const int i = head.mid(head.lastIndexOf(' ') + 1).toInt();
            if (int(v.size()) < i) v.resize(i);
            v[i - 1] = readNumber(p.text.mid(from, end - from)).value();
        }
        return v;
    }
};

// The exact arrival of wavefront i, from the emission time and point the engine
// recorded for it and the receiver's straight path from its starting point.
double exactArrival(const ExperimentState& s, int i)
{
    const Vec P{s.Xn1(0).value(), s.Yn1(0).value()};
    const Vec V{s.VX1.value(), s.VY1.value()};
    return exact::arrival(P, V, s.Vs.value(), s.Tn2(i).value(),
                          {s.Xn2(i).value(), s.Yn2(i).value()});
}

// Every reported v(i) against v0 (te(i+1) - te(i)) / (A(i+1) - A(i)) with the
// exact arrivals A: within the first-order bound of the stepping, a few dt over
// the period. Also the recorded arrivals against the exact ones: a detection
// comes at most one step late.
void expectExactPhysics(const EngineRun& run, int periods, const std::string& what)
{
    const ExperimentState& s = run.s;
    const std::vector<double> reported = run.reportedFrequencies();
    ASSERT_EQ(int(reported.size()), periods) << what;
    EXPECT_TRUE(run.host.messages.empty()) << what;
    const double dt = s.dt.value();
    // Where the bodies were: the source from its input point at time 0, the
    // receiver from its moved-back start.
    const Vec P2{s.Xn2(0).value(), s.Yn2(0).value()}, V2{s.VX2.value(), s.VY2.value()};
    const Vec P1{s.Xn1(0).value(), s.Yn1(0).value()}, V1{s.VX1.value(), s.VY1.value()};
    const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-7 * (1 + std::abs(b));
    };
    for (int i = 1; i <= periods + 1; ++i) {
        // Each wavefront starts where the source is at its emission time, and
        // each reception is recorded where the receiver is at that moment.
        const double te = s.Tn2(i).value(), ta = s.Tk1(i - 1).value();
        EXPECT_TRUE(near(s.Xn2(i).value(), P2.x + V2.x * te)) << what << " Xn2 " << i;
        EXPECT_TRUE(near(s.Yn2(i).value(), P2.y + V2.y * te)) << what << " Yn2 " << i;
        EXPECT_TRUE(near(s.Xk1(i - 1).value(), P1.x + V1.x * ta)) << what << " Xk1 " << i;
        EXPECT_TRUE(near(s.Yk1(i - 1).value(), P1.y + V1.y * ta)) << what << " Yk1 " << i;
        EXPECT_TRUE(near(s.Xk2(i).value(), P2.x + V2.x * ta)) << what << " Xk2 " << i;
        EXPECT_TRUE(near(s.Yk2(i).value(), P2.y + V2.y * ta)) << what << " Yk2 " << i;
    }
    for (int i = 1; i <= periods; ++i) {
        const double a = exactArrival(s, i), b = exactArrival(s, i + 1);
        ASSERT_TRUE(std::isfinite(a) && std::isfinite(b)) << what << " period " << i;
        EXPECT_GE(s.Tk1(i - 1).value(), a - 1e-9) << what << " period " << i;
        EXPECT_LE(s.Tk1(i - 1).value(), a + dt + 1e-9) << what << " period " << i;
        const double dT = b - a;
        const double truth = s.v0.value() * (s.Tn2(i + 1).value() - s.Tn2(i).value()) / dT;
        const double v = reported[i - 1];
        ASSERT_TRUE(std::isfinite(v) && v > 0) << what << " period " << i << ": " << v;
        EXPECT_LE(std::abs(v - truth) / truth, 3 * dt / dT)
            << what << " period " << i << ": v " << v << ", exact " << truth;
    }
}

TEST(Physics, ObservedFrequencyMatchesTheExactSolutionInEveryMode)
{
    const int periods = 4;
    for (const Geometry& g : geometries) {
        for (Mode r : {Mode::ManualRetarded, Mode::Auto, Mode::AutoDisplayed, Mode::ShockWave}) {
            EngineRun run(g, r);
            run.startAndReport(periods);
            expectExactPhysics(run, periods, std::string(g.name) + ", " + runName(r));
        }
    }
}

// Worked figures: the 0.2 Hz transmitter as heard from 200 m with both bodies
// at rest (Tc 10 s: one front every 10 s arrives every 10 s), and a receiver
// receding at 6 m/s from a source at rest in the shock-wave mode, where every
// period is (Vs - v) / Vs = 14 / 20 of 0.2 Hz.
TEST(Physics, WorkedFigures)
{
    struct Case
    {
        Mode run;
        Geometry g;
        double f;
    };
    const Case cases[] = {
        {Mode::ManualRetarded, {"at rest", "200", "0", "0", "0", "0", "0", "0", "0"}, 0.2},
        {Mode::ShockWave, {"receding", "100", "0", "6", "0", "0", "0", "0", "0"}, 0.14},
        // The default experiment in Auto: period 2 is heard at 0.2414 Hz
        // (the exact arrivals are 8.9068 s and 13.0489 s, a Tc apart in emission).
        {Mode::Auto, {"default", "86,60254", "50", "6", "0", "0", "0", "10", "0"}, 0},
    };
    for (const Case& c : cases) {
        EngineRun run(c.g, c.run);
        run.startAndReport(3);
        const std::vector<double> v = run.reportedFrequencies();
        ASSERT_EQ(v.size(), 3u) << c.g.name;
        if (c.f == 0) {
            EXPECT_NEAR(v[1], 0.2414, 5e-5) << c.g.name;
            continue;
        }
        for (double f : v)
            EXPECT_NEAR(f, c.f, c.f * 1e-3) << c.g.name;
    }
}

// A stop between two closes reports only the periods whose reception has ended,
// and Continue then goes on with the same period; No at a close and Continue
// go on with the next period: both reports stay exact.
TEST(Physics, StopsAndContinuesKeepTheReportExact)
{
    for (const Geometry& g : geometries) {
        {
            EngineRun run(g, Mode::Auto);
            // Stop 100 steps after period 2 has closed, well before period 3 does.
            int closedAt = 0;
            run.host.onPump = [&run, &closedAt](int pump) {
                if (run.s.lastClosed == 2 && closedAt == 0) closedAt = pump;
                if (closedAt > 0 && pump == closedAt + 100) StopExperiment(run.s);
            };
            StartExperiment(run.s, run.host);
            ASSERT_EQ(run.s.lastClosed, 2) << g.name;
            ASSERT_EQ(run.s.k, 3) << g.name;
            // Period 2's reception ends only with the arrival of front 3.
            expectExactPhysics(run, 1, std::string(g.name) + ", stopped between closes");
            run.host.onPump = [&run](int) {
                if (run.s.lastClosed > 4) StopExperiment(run.s);
            };
            ContinueExperiment(run.s, run.host);
            expectExactPhysics(run, 4, std::string(g.name) + ", continued after a stop");
        }
        {
            EngineRun run(g, Mode::ManualRetarded);
            run.host.answers = {Reply::Yes, Reply::No}; // No at the close of period 2
            StartExperiment(run.s, run.host);
            ASSERT_EQ(run.s.lastClosed, 2) << g.name;
            run.host.answers = {Reply::Yes, Reply::Yes}; // then No at the close of 5
            ContinueExperiment(run.s, run.host);
            expectExactPhysics(run, 4, std::string(g.name) + ", continued after No");
        }
    }
}

} // namespace
